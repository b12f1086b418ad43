#pragma once

#include <QString>

// Line breaks and the comment markers that every generated page carries. Generated HTML
// ends its lines in CR LF.
namespace zembra {

// CR LF.
inline constexpr QStringView CrLf = u"\r\n";

// "" when the text ends in CR LF, else CR LF: builders append New_Line(x) after x so that
// every block ends with exactly one line break. Without a text it is CR LF.
QString New_Line(const QString& text = QString());

// The maker's web address, named in the generated-site marker and the footer box.
QString makersWebAddress();

// Each marker is CR LF, an HTML comment, CR LF.
const QString& Marker_Generated_Site();
const QString& Marker_Indexed_Links();
const QString& Marker_Category_Links();
const QString& Marker_Section_Links();
const QString& Marker_Content();
const QString& Marker_Links();
const QString& Marker_Email();
const QString& Marker_Advert_Box();
const QString& Marker_Base_Nav_Bar();

} // namespace zembra
