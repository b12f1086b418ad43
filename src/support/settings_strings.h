#pragma once

#include <QString>

// Settings strings: items "key=value" separated by single blanks, keys matched without
// regard to case. A value that starts with a double quote runs to the next double quote,
// any other value to the next blank. The first place where key + "=" occurs is taken, even
// inside a longer key or a value. A null text behaves as an empty one.
namespace zembra {

QString GetKeyValue(const QString& text, const QString& key, const QString& defaultValue = QString());

// Whether the text holds an item for the key, that is whether GetKeyValue finds one.
bool hasKey(const QString& text, const QString& key);

// Replaces, removes (empty value) or adds (in front, followed by a blank) the key's item.
// The value is written exactly as passed: a caller that wants quotes passes them.
QString SetKeyValue(const QString& text, const QString& key, const QString& value);

// The n-th field, counted from 0, of the text cut at the delimiter; "" past the last one.
QString GetField(const QString& text, const QString& delimiter, int n);

// How often the delimiter occurs in the text, counted where GetField cuts: from the left,
// without overlaps. Fields 0 to CountOf are all the fields there are.
int CountOf(const QString& text, const QString& delimiter);

// As GetKeyValue, but the key is searched exactly as passed ("WIDTH: ") with no "=" added.
QString GetStyleValue(const QString& text, const QString& key, const QString& defaultValue = QString());

// Moves an img tag's inline style size ("WIDTH: 120px; HEIGHT: 80px") into plain
// WIDTH= and HEIGHT= attributes; a size missing from the style is left out.
QString StyleToSizeAttributes(const QString& attributes);

} // namespace zembra
