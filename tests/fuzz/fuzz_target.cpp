#include "fuzz_target.h"

#include <cstdio>
#include <cstdlib>

namespace zembra::fuzz {

namespace {

// The text with every character outside printable ASCII written as \uXXXX, so that the
// failure message shows blanks, control characters and NULs as they are.
QByteArray shown(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('\\'))
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

} // namespace

void checkFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void checkEqualFailed(const QString& actual, const QString& expected, const char* condition, const char* file, int line)
{
    std::fprintf(stderr,
                 "%s:%d: check failed: %s\n  actual:   \"%s\"\n  expected: \"%s\"\n",
                 file,
                 line,
                 condition,
                 shown(actual).constData(),
                 shown(expected).constData());
    std::abort();
}

FuzzInput::FuzzInput(const std::uint8_t* data, std::size_t size)
    : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size))
{}

QByteArray FuzzInput::nextPart()
{
    if (atEnd())
        return {};
    qsizetype end = m_bytes.indexOf('\x1f', m_next);
    if (end < 0)
        end = m_bytes.size();
    const QByteArray part = m_bytes.mid(m_next, end - m_next);
    m_next = end + 1;
    return part;
}

QString FuzzInput::text()
{
    return QString::fromUtf8(nextPart());
}

qint64 FuzzInput::number(qint64 low, qint64 high)
{
    bool numeric = false;
    const qint64 value = nextPart().trimmed().toLongLong(&numeric);
    const qint64 read = numeric ? value : 0;
    if (read >= low && read <= high)
        return read;
    // Outside the range, so the range is not the whole of qint64 and its width fits.
    const quint64 width = quint64(high) - quint64(low) + 1;
    return qint64(quint64(low) + (quint64(read) - quint64(low)) % width);
}

} // namespace zembra::fuzz
