#include "support/settings_strings.h"

#include "support/text.h"

#include <QStringList>

namespace zembra {

namespace {

// Where a value starts and where the text after its terminator starts.
struct ValueSpan
{
    qsizetype itemStart = -1; // start of the key
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;  // one past the value's last character
    qsizetype restStart = 0; // first character after the terminator
    bool quoted = false;
};

ValueSpan findValue(const QString& text, const QString& searched)
{
    ValueSpan span;
    span.itemStart = indexOfNoCase(text, searched);
    if (span.itemStart < 0)
        return span;
    qsizetype start = span.itemStart + searched.size();
    if (start < text.size() && text.at(start) == QLatin1Char('"')) {
        span.quoted = true;
        ++start;
        const qsizetype close = text.indexOf(QLatin1Char('"'), start);
        span.valueStart = start;
        span.valueEnd = close < 0 ? text.size() : close;
        span.restStart = close < 0 ? text.size() : close + 1;
        return span;
    }
    const qsizetype blank = text.indexOf(QLatin1Char(' '), start);
    span.valueStart = start;
    span.valueEnd = blank < 0 ? text.size() : blank;
    span.restStart = blank < 0 ? text.size() : blank + 1;
    return span;
}

QString valueAt(const QString& text, const QString& searched, const QString& defaultValue)
{
    const ValueSpan span = findValue(text, searched);
    if (span.itemStart < 0)
        return defaultValue;
    return text.mid(span.valueStart, span.valueEnd - span.valueStart);
}

} // namespace

QString GetKeyValue(const QString& text, const QString& key, const QString& defaultValue)
{
    return valueAt(text, key + QLatin1Char('='), defaultValue);
}

bool hasKey(const QString& text, const QString& key)
{
    return findValue(text, key + QLatin1Char('=')).itemStart >= 0;
}

QString GetStyleValue(const QString& text, const QString& key, const QString& defaultValue)
{
    return valueAt(text, key, defaultValue);
}

QString SetKeyValue(const QString& text, const QString& key, const QString& value)
{
    const ValueSpan span = findValue(text, key + QLatin1Char('='));
    if (span.itemStart < 0) {
        if (value.isEmpty())
            return text;
        return key + QLatin1Char('=') + value + QLatin1Char(' ') + text;
    }
    const QString before = text.left(span.itemStart);
    const QString rest = text.mid(span.restStart);
    if (value.isEmpty())
        return before + rest;
    // An unquoted value's terminating blank was consumed and is put back; after a quoted
    // value the blank that followed the closing quote is still in the rest.
    const QString separator = span.quoted ? QString() : QStringLiteral(" ");
    return before + key + QLatin1Char('=') + value + separator + rest;
}

QString GetField(const QString& text, const QString& delimiter, int n)
{
    if (n < 0)
        return QString();
    const QStringList fields = text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return n < fields.size() ? fields.at(n) : QString();
}

int CountOf(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty())
        return 0;
    // The places GetField cuts at: found from the left, none overlapping the one before
    // (QString::count would also count "aa" twice in "aaa").
    int count = 0;
    for (qsizetype at = text.indexOf(delimiter, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(delimiter, at + delimiter.size(), Qt::CaseInsensitive))
        ++count;
    return count;
}

QString StyleToSizeAttributes(const QString& attributes)
{
    const QString style = GetKeyValue(attributes, QStringLiteral("style"), QString());
    const QString width = GetField(GetStyleValue(style, QStringLiteral("WIDTH: ")), QStringLiteral("px"), 0);
    const QString height = GetField(GetStyleValue(style, QStringLiteral("HEIGHT: ")), QStringLiteral("px"), 0);
    QString result = SetKeyValue(attributes, QStringLiteral("style"), QStringLiteral("0 WIDTH=0 HEIGHT=0 "));
    result = SetKeyValue(result, QStringLiteral("style"), QString());
    result = SetKeyValue(result, QStringLiteral("WIDTH"), width);
    return SetKeyValue(result, QStringLiteral("HEIGHT"), height);
}

} // namespace zembra
