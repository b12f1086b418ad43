#pragma once

#include <cstddef>
#include <cstdint>

#include <QByteArray>
#include <QString>

// What every fuzz target shares: the entry point libFuzzer and the corpus replay driver call,
// a check that fails loudly, and the cutting of the raw input into texts.

// One input; returns 0. A broken invariant aborts, which both drivers report as a failure.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace zembra::fuzz {

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);
[[noreturn]] void
checkEqualFailed(const QString& actual, const QString& expected, const char* condition, const char* file, int line);

inline void
checkEqual(const QString& actual, const QString& expected, const char* condition, const char* file, int line)
{
    if (actual != expected)
        checkEqualFailed(actual, expected, condition, file, line);
}

inline void checkEqual(qint64 actual, qint64 expected, const char* condition, const char* file, int line)
{
    if (actual != expected)
        checkEqualFailed(QString::number(actual), QString::number(expected), condition, file, line);
}

// The input cut at the byte 0x1F (the ASCII unit separator, which no product text holds)
// into parts, each read as UTF-8 the way texts come out of a site file. Parts past the last
// one are empty, so every input, even an empty one, gives every text a target asks for.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size);

    bool atEnd() const { return m_next >= m_bytes.size(); }
    // The next part as text.
    QString text();
    // The next part read as a decimal number (0 when it is none), folded into [low, high];
    // a number inside the range is kept as written.
    qint64 number(qint64 low, qint64 high);

private:
    QByteArray nextPart();

    QByteArray m_bytes;
    qsizetype m_next = 0;
};

} // namespace zembra::fuzz

#define FUZZ_CHECK(condition) ((condition) ? void() : ::zembra::fuzz::checkFailed(#condition, __FILE__, __LINE__))
#define FUZZ_CHECK_EQUAL(actual, expected)                                                                             \
    ::zembra::fuzz::checkEqual((actual), (expected), #actual " == " #expected, __FILE__, __LINE__)
