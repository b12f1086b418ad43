#include "generation/page_file.h"

#include "support/file_copy.h"
#include "support/plain_files.h"

#include <array>
#include <memory>

#include <QtEndian>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zembra {

namespace {

// The code page's byte for the characters it holds in 0x80-0x9F, or 0.
char windows1252High(char32_t code)
{
    switch (code) {
    case 0x20AC:
        return char(0x80);
    case 0x201A:
        return char(0x82);
    case 0x0192:
        return char(0x83);
    case 0x201E:
        return char(0x84);
    case 0x2026:
        return char(0x85);
    case 0x2020:
        return char(0x86);
    case 0x2021:
        return char(0x87);
    case 0x02C6:
        return char(0x88);
    case 0x2030:
        return char(0x89);
    case 0x0160:
        return char(0x8A);
    case 0x2039:
        return char(0x8B);
    case 0x0152:
        return char(0x8C);
    case 0x017D:
        return char(0x8E);
    case 0x2018:
        return char(0x91);
    case 0x2019:
        return char(0x92);
    case 0x201C:
        return char(0x93);
    case 0x201D:
        return char(0x94);
    case 0x2022:
        return char(0x95);
    case 0x2013:
        return char(0x96);
    case 0x2014:
        return char(0x97);
    case 0x02DC:
        return char(0x98);
    case 0x2122:
        return char(0x99);
    case 0x0161:
        return char(0x9A);
    case 0x203A:
        return char(0x9B);
    case 0x0153:
        return char(0x9C);
    case 0x017E:
        return char(0x9E);
    case 0x0178:
        return char(0x9F);
    default:
        return 0;
    }
}

// The characters of the code page's bytes 0x80-0x9F, found from windows1252High once; a
// byte the code page leaves undefined stands for the control character of its own number.
const std::array<char16_t, 32>& windows1252HighCharacters()
{
    static const std::array<char16_t, 32> characters = [] {
        std::array<char16_t, 32> table{};
        for (char16_t byte = 0; byte < 32; ++byte)
            table[byte] = char16_t(0x80 + byte);
        for (char32_t code = 0x100; code <= 0x2122; ++code) {
            if (const char byte = windows1252High(code); byte != 0)
                table[uchar(byte) - 0x80] = char16_t(code);
        }
        return table;
    }();
    return characters;
}

void appendReference(QByteArray& out, char32_t code)
{
    out.append("&#");
    out.append(QByteArray::number(quint32(code)));
    out.append(';');
}

// The bits set in four UTF-16 units, read as one little-endian word, when any of them is
// not ASCII.
constexpr quint64 NotAsciiBits = 0xFF80FF80FF80FF80ULL;

quint64 wordAt(const char16_t* units)
{
    return qFromLittleEndian<quint64>(units);
}

// The four bytes of four ASCII units in a word, in the units' order.
void putAsciiWord(char* target, quint64 word)
{
    const auto bytes =
        quint32((word & 0xFF) | ((word >> 8) & 0xFF00) | ((word >> 16) & 0xFF0000) | ((word >> 24) & 0xFF000000));
    qToLittleEndian(bytes, target);
}

bool isSingleByte(char16_t unit)
{
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF);
}

// Appends the character starting at data[i], which is not a single byte of its own; gives
// how many UTF-16 units it took.
qsizetype appendSpecial(QByteArray& out, const char16_t* data, qsizetype i, qsizetype length)
{
    const char16_t unit = data[i];
    char32_t code = unit;
    qsizetype used = 1;
    if (QChar::isHighSurrogate(unit) && i + 1 < length && QChar::isLowSurrogate(data[i + 1])) {
        code = QChar::surrogateToUcs4(unit, data[i + 1]);
        used = 2;
    } else if (QChar::isSurrogate(unit)) {
        code = 0xFFFD; // a lone half of a pair names no character
    }
    if (const char byte = windows1252High(code); byte != 0)
        out.append(byte);
    else
        appendReference(out, code);
    return used;
}

void appendEncoded(QByteArray& out, const QString& text)
{
    const qsizetype length = text.size();
    const char16_t* data = QStringView(text).utf16();
    // Room for one byte per unit; a character written as a reference makes more room.
    qsizetype written = out.size();
    out.resize(written + length);
    char* target = out.data() + written;
    qsizetype i = 0;
    while (i < length) {
#if defined(__SSE2__)
        // Sixteen ASCII units at a time, the common case.
        const __m128i notAscii = _mm_set1_epi16(qint16(0xFF80));
        while (i + 16 <= length) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 8));
            const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), notAscii);
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF)
                break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(low, high));
            target += 16;
            i += 16;
        }
#endif
        // Four ASCII units at a time.
        while (i + 4 <= length) {
            const quint64 word = wordAt(data + i);
            if ((word & NotAsciiBits) != 0)
                break;
            putAsciiWord(target, word);
            target += 4;
            i += 4;
        }
        if (i == length)
            break;
        if (isSingleByte(data[i])) {
            *target++ = char(data[i++]);
            continue;
        }
        out.truncate(target - out.constData());
        i += appendSpecial(out, data, i, length);
        written = out.size();
        out.resize(written + (length - i));
        target = out.data() + written;
    }
    out.truncate(target - out.constData());
}

} // namespace

QByteArray encodePageText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() + 16);
    appendEncoded(out, text);
    return out;
}

QString decodePageText(const QByteArray& bytes)
{
    QString text = QString::fromLatin1(bytes);
    const auto& high = windows1252HighCharacters();
    for (QChar& c : text) {
        if (c.unicode() >= 0x80 && c.unicode() <= 0x9F)
            c = QChar(high[c.unicode() - 0x80]);
    }
    return text;
}

// Enough pages waiting to even out pages of different sizes, few enough to keep memory low.
constexpr int PagesWaiting = 64;

PageFileWriter::PageFileWriter() : m_worker(PagesWaiting) {}

Status PageFileWriter::writePage(const QString& path, const QString& html)
{
    return m_worker.add([this, path, html]() -> Status {
        m_buffer.truncate(0); // keeps the buffer's memory for the next page
        if (m_buffer.capacity() < html.size() + 64)
            m_buffer.reserve(html.size() + html.size() / 8 + 64);
        appendEncoded(m_buffer, html);
        m_buffer.append("\r\n");
        return writeWholeFile(path, m_buffer);
    });
}

Status PageFileWriter::copyFile(ReadableFile source, const QString& target)
{
    auto opened = std::make_shared<ReadableFile>(std::move(source));
    return m_worker.add([opened, target] { return opened->copyTo(target); });
}

Status PageFileWriter::finish()
{
    return m_worker.finish();
}

Status replaceTextFile(const QString& path, const QString& text)
{
    return writeFileReplacing(path, encodePageText(text));
}

} // namespace zembra
