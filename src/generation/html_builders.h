#pragma once

#include "generation/generation_context.h"
#include "generation/markers.h"
#include "support/text.h" // Safe_Chars, the filter for file names and link addresses

#include <optional>

#include <QString>

// The small builders every generated page is assembled from. Each returns one HTML fragment;
// lines end in CR LF and nested blocks are indented by the builders. An attributes argument
// is the text placed, after one blank, between a tag name and its ">".
namespace zembra {

// The text with n blanks in front of every line; no blanks after a final CR LF.
QString Indent_Text(const QString& text, int n);
// Appends Indent_Text(text, n) to out.
void appendIndentedText(QString& out, QStringView text, int n);

// TABLE element with a TBODY, the body indented by 2.
QString Table_HTML(const QString& attributes, const QString& body);
// Appends Indent_Text(Table_HTML(attributes, body), n) to out in one pass over the body.
void appendIndentedTable(QString& out, const QString& attributes, const QString& body, int n);
// The lines Table_HTML puts before and after its body.
QString tableHead(const QString& attributes);
QStringView tableTail();
// The lines Row_HTML without attributes puts before and after its content.
QStringView rowHead();
QStringView rowTail();
// TR element (VALIGN=TOP), the content indented by 1.
QString Row_HTML(const QString& content, const QString& attributes = QString());
// TD element, the content indented by 1.
QString Cell_HTML(const QString& content, const QString& attributes = QString());
// CENTER element, not indented.
QString Center_HTML(const QString& text);

// HTML font size 1-7 for a point size; 4 when the size is not a number.
int Font_Size_Number(const QString& size);

// The text wrapped in FONT (and i, b) from a font settings string (keys italic, bold, Size,
// Color, Face); an empty settings string leaves the text as it is.
QString Font_HTML(const QString& fontSettings, const QString& text);

// A element around Font_HTML; the address passes through Safe_Chars. With the
// chkUseActiveLinkColors option the text takes the BODY tag's link colours.
QString
Link_HTML(const BuildContext& context, const QString& fontSettings, const QString& text, const QString& address);

// The address of a picture of the images folder from an article page: "../images/" and the
// file name, percent-encoded where a character would break the address.
QString imagesAddress(const QString& fileName);

// The picture that a page's picture field or the banner names: a "file://" in front is left out.
QString imageFieldPath(const QString& source);

// IMG element pointing into the site's images folder, linked when an address is given, and
// followed by CR LF; copies the picture there. A missing or uncopyable picture keeps its tag
// and is reported once per build.
QString Image_HTML(BuildContext& context,
                   const QString& source,
                   const QString& attributes = QString(),
                   const QString& link = QString());

// " BGCOLOR=" + colour, or " BACKGROUND=" with the picture copied into the images folder.
// A single blank means "no background of its own": "" without a fallback, else the fallback.
QString Background_Attribute(BuildContext& context,
                             const QString& value,
                             const std::optional<QString>& fallback = std::nullopt);

// One NAME="value" attribute (surrounded by blanks) from the Other_Value key "txt" + key.
QString Attribute_HTML(const BuildContext& context,
                       const QString& key,
                       const QString& defaultValue,
                       const QString& name = QString());

// Title suffix: level 0 " : Topic", 1 adds " > Subject", 2 adds " > title"; "" otherwise.
QString Crumb_Text(int level, const QString& topic, const QString& subject, const QString& title);

// Everything from <HTML> to the BODY start tag (and the CENTER of a centred site).
// Without a suffix (layout previews) the margins are fixed at 0.
QString Document_Head_HTML(const BuildContext& context, const std::optional<QString>& suffix = std::nullopt);

// The banner picture linked to the home page, then CR LF.
QString Home_Link_HTML(BuildContext& context);

// The box at the foot of every page, or a comment when the user turned it off.
QString Footer_Advert_HTML(const BuildContext& context);

// The BODY and HTML end.
QString Document_End_HTML();

// BODY start tag of the rich-text editors' documents, showing the content panel's background
// (a site background picture is copied and shown from the generated site's images folder).
QString Body_Tag_HTML(BuildContext& context);

// Style element of the rich-text editors' documents, from the detail font.
QString Style_Block_HTML(const BuildContext& context);

} // namespace zembra
