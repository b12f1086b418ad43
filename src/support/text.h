#pragma once

#include <QString>
#include <QVariant>

namespace zembra {

// text.indexOf(searched, from, Qt::CaseInsensitive), faster for the short texts of settings
// strings and tags: the comparison starts only where the first character matches.
qsizetype indexOfNoCase(QStringView text, QStringView searched, qsizetype from = 0);

// Replaces every occurrence of find, compared without regard to case, scanning left to
// right; the replacement is not scanned again. An empty find changes nothing.
QString ReplaceText(const QString& text, const QString& find, const QString& replacement);

// Replaces every occurrence of one character (exact case).
QString ReplaceChar(const QString& text, QChar character, const QString& replacement);

// The default when the value is Null, else the value.
QVariant NullTo(const QVariant& value, const QVariant& defaultValue);

// Yes when the text before the first "@" has at least 2 characters and the text after it,
// cut at its first ".", has at least 2 characters in its first piece.
bool IsValidEmail(const QString& text);

// Keeps letters a-z and A-Z, digits and the characters ? = . \ / : ~ _ @ -; every other
// character becomes "-". The length never changes. Used for file names and link addresses.
QString Safe_Chars(const QString& text);

} // namespace zembra
