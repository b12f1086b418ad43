#pragma once

#include "support/result.h"

#include <QByteArrayView>
#include <QString>

namespace zembra {

// Whole-file writes and copies straight through the system's calls, for the thousands of
// files a site build writes into its own folder: open, write, close and nothing more.
// Neither is atomic; a failure can leave a partial target behind.

// Creates or overwrites the file with the bytes.
Status writeWholeFile(const QString& path, QByteArrayView bytes);

// A file opened for reading as it is found, so that whether it can be copied is known at
// once, while the copy itself may be made later (and in another thread).
class ReadableFile
{
public:
    enum class State
    {
        Open,
        Missing,    // it does not exist or is not a regular file
        Unreadable, // it exists but could not be opened or examined
    };

    explicit ReadableFile(const QString& path);
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

    State state() const { return m_state; }
    const QString& path() const { return m_path; }

    // Copies the whole file over the target, the bytes moved by the kernel where it can.
    Status copyTo(const QString& target) const;

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    State m_state = State::Missing;
};

} // namespace zembra
