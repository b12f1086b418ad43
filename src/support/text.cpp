/*
 * String helpers for matching and replacing without regard to case, null-to-default, a rough
 * e-mail check and reduction of names to a fixed set of characters.
 */
#include "support/text.h"

#include "support/settings_strings.h"

#include <algorithm>

namespace zembra {

qsizetype indexOfNoCase(QStringView text, QStringView searched, qsizetype from)
{
    // A negative start counts back from the end, as in QString::indexOf: -2 in a text of 10 starts
    // at 8.
    if (from < 0)
        from = std::max<qsizetype>(0, from + text.size());
    // Cases the quick scan does not handle, among them a first character that is half of a
    // surrogate pair, go to Qt's own search.
    if (searched.isEmpty() || searched.size() > text.size() || searched.front().isSurrogate())
        return text.indexOf(searched, from, Qt::CaseInsensitive);
    const char32_t first = QChar::toCaseFolded(char32_t(searched.front().unicode()));
    const qsizetype last = text.size() - searched.size();
    for (qsizetype at = from; at <= last; ++at) {
        // Example: "WIDTH=" in "a width=5" is compared in full only at 2, where "w" equals the
        // folded "W".
        if (QChar::toCaseFolded(char32_t(text[at].unicode())) == first &&
            text.sliced(at, searched.size()).compare(searched, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

QString ReplaceText(const QString& text, const QString& find, const QString& replacement)
{
    // An empty text gives a null string.
    if (text.isEmpty())
        return QString();
    QString result = text;
    if (!find.isEmpty())
        result.replace(find, replacement, Qt::CaseInsensitive);
    return result;
}

QString ReplaceChar(const QString& text, QChar character, const QString& replacement)
{
    if (text.isEmpty())
        return QString();
    QString result = text;
    result.replace(character, replacement, Qt::CaseSensitive);
    return result;
}

QVariant NullTo(const QVariant& value, const QVariant& defaultValue)
{
    return value.isNull() ? defaultValue : value;
}

bool IsValidEmail(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QString user = GetField(text, QStringLiteral("@"), 0);
    const QString domain = GetField(GetField(text, QStringLiteral("@"), 1), QStringLiteral("."), 0);
    return text.contains(QLatin1Char('@')) && user.size() >= 2 && domain.size() >= 2;
}

QString Safe_Chars(const QString& text)
{
    static const QString kept = QStringLiteral("?=.\\/:~_@-");
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        // Only ASCII letters and digits count as plain; "é" becomes "-".
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!plain && !kept.contains(c))
            c = QLatin1Char('-');
    }
    return result;
}

} // namespace zembra
