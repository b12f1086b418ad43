#pragma once

#include "generation/generation_context.h"

#include <QString>
#include <QStringList>

// Filters a page's HTML passes through before it goes into a generated page. They work on
// the HTML as plain text; tag names are matched without regard to case.
namespace zembra {

// Where a tag pattern such as "<img " first occurs in text at or after from, letters compared
// without case: the same result as QString::indexOf with Qt::CaseInsensitive, found faster.
qsizetype indexOfTagNoCase(const QString& text, QStringView pattern, qsizetype from = 0);

// Finds the first "<" + tag + " ". Gives the tag's attribute text (attributesOnly) or the
// whole tag, cuts html down to the text before the tag and puts the text after it in rest.
// A tag without ">" runs to the end of the text with an empty rest. No match: "" and
// html and rest untouched.
QString Split_At_Tag(const QString& tag, QString& html, QString& rest, bool attributesOnly);

// The text between the first "<" + tag ...">" and the next "</" + tag (or the end);
// a single blank when that is empty or the tag is absent.
QString Inner_HTML(const QString& tag, const QString& html);

// Removes the first <P> and its </P>; the result always ends in two blanks.
QString Unwrap_First_Paragraph(const QString& text);

// A short intro cut out of a page body: the first 350 visible characters continued to the
// end of the sentence, or cut after 400 with " ..."; pictures left out, a table ends it.
QString Auto_Intro_Text(const QString& body);

// An attribute value with the character entities it may hold for the characters of a file
// name or address decoded: &quot; &apos; &amp; &lt; &gt; and numeric ones; any other stays
// as written.
QString decodeAttributeEntities(const QString& value);

// The picture an IMG tag's attributes name in src: without its quotes, its character entities
// decoded, a file address turned into its local path; a web address as written.
QString pictureSource(const QString& attributes);

// Whether a picture's source is an address on the web (http: or https:), left as it is.
bool isWebAddress(const QString& source);

// The sources of the pictures of a page text that the build copies into the site (every IMG
// but those on the web), as pictureSource gives them.
QStringList localPictureSources(const QString& text);

// Points every local picture of a page text into the generated site's images folder and
// copies it there; a missing or uncopyable picture is reported with the page's title.

QString Fix_Image_Paths(BuildContext& context, const QString& text, const QString& title);

// The warning shown for a page picture that cannot be put on the site.
QString missingImageWarning(const QString& source, const QString& title);

} // namespace zembra
