#pragma once

#include <optional>
#include <utility>

#include <QString>
#include <QtGlobal>

namespace zembra {

// The reason an operation failed, in words a user can read.
struct Failure
{
    QString message;
};

// The outcome of an operation that can fail: a value, or a Failure with its message.
template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_error(std::move(failure.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    // Reading the value of a failure is a programming error: it stops the program at once
    // instead of reading an empty value.
    const T& value() const& { return checked(); }
    T& value() & { return checked(); }
    T&& value() && { return std::move(checked()); }
    const T* operator->() const { return &checked(); }
    T* operator->() { return &checked(); }
    const T& operator*() const& { return checked(); }
    T& operator*() & { return checked(); }

    const QString& error() const { return m_error; }
    Failure failure() const { return Failure{m_error}; }

private:
    const T& checked() const
    {
        if (!m_value)
            qFatal("The value of a failed result was read: %s", qUtf8Printable(m_error));
        return *m_value;
    }
    T& checked() { return const_cast<T&>(std::as_const(*this).checked()); }

    std::optional<T> m_value;
    QString m_error;
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_error(std::move(failure.message)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }
    Failure failure() const { return Failure{m_error}; }

private:
    bool m_failed = false;
    QString m_error;
};

using Status = Result<void>;

} // namespace zembra
