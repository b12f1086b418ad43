/*
 * Writes whole files and copies files through raw POSIX descriptors, retrying calls that EINTR
 * interrupts. writeWholeFile creates or empties the target, writes every byte and reports a
 * failure of either the writing or the close. ReadableFile opens its file once when constructed,
 * classifies it as Missing, Unreadable or Open and records its size. copyTo copies from that
 * descriptor, up to that size, so the copy matches the file as it was opened even if the name is
 * replaced later. The descriptor belongs to one ReadableFile at a time: moves hand it over, and
 * the destructor closes it.
 */
#include "support/plain_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <QFile>

namespace zembra {

namespace {

QString systemError()
{
    // strerror reads errno, so this has to run before any other call can change it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

int createForWriting(const QString& path)
{
    int fd = -1;
    // O_TRUNC empties an existing file before anything is written; the 0666 mode is narrowed by
    // the process's umask.
    do
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    // write may take only part of the data: of 100000 bytes, a write of 65536 leaves 34464 for the
    // next round.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Copies from the offset on by reading and writing, where copy_file_range is not offered.
bool copyByReading(int from, off_t offset, int to)
{
    char buffer[1 << 16];
    while (true) {
        // pread reads at an explicit offset and leaves the source's file position alone; the 64
        // KiB buffer lives on the stack.
        const ssize_t got = ::pread(from, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!writeAll(to, buffer, got))
            return false;
        offset += got;
    }
}

// Copies the whole source, of the size it had when opened, from its start.
bool copyContents(int from, int to, qint64 size)
{
    off_t offset = 0;
    while (offset < size) {
        // copy_file_range moves offset forward itself; the target uses its own file position,
        // which starts at 0 after O_TRUNC.
        const ssize_t moved = ::copy_file_range(from, &offset, to, nullptr, size_t(size - offset), 0);
        if (moved < 0 && errno == EINTR)
            continue;
        // Falling back is only done while nothing has been copied, so the read-and-write copy can
        // start again from offset 0; these errors mean the kernel or file system does not offer
        // the call.
        if (moved < 0 && offset == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL))
            return copyByReading(from, 0, to);
        if (moved < 0)
            return false;
        if (moved == 0) // the source got shorter meanwhile; what is there is copied
            return true;
    }
    return true;
}

// Closes a file written to; gives the reason the writing failed, or closing it did (a write
// that did not land), or "" when all went well.
QString closeWritten(int fd, bool written)
{
    // The write error is captured before close can change errno.
    const QString writeError = written ? QString() : systemError();
    // An error from close is reported only when the writes succeeded; otherwise the earlier write
    // error wins.
    if (::close(fd) != 0 && written)
        return systemError();
    return writeError;
}

} // namespace

Status writeWholeFile(const QString& path, QByteArrayView bytes)
{
    const int fd = createForWriting(path);
    if (fd < 0)
        return Failure{QStringLiteral("The file %1 could not be written: %2").arg(path, systemError())};
    if (const QString problem = closeWritten(fd, writeAll(fd, bytes.data(), bytes.size())); !problem.isEmpty())
        return Failure{QStringLiteral("The file %1 could not be written: %2").arg(path, problem)};
    return {};
}

ReadableFile::ReadableFile(const QString& path) : m_path(path)
{
    // Not blocking: a named pipe given as a picture must not stop the build.
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        // Only a missing file or path gives Missing; any other open error, such as EACCES, gives
        // Unreadable.
        m_state = errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Unreadable;
        return;
    }
    struct stat status
    {};
    if (::fstat(m_fd, &status) != 0)
        m_state = State::Unreadable;
    else if (!S_ISREG(status.st_mode))
        m_state = State::Missing;
    else
        m_state = State::Open;
    // status was zero-initialised, so a failed fstat records size 0.
    m_size = status.st_size;
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : m_path(std::move(other.m_path)), m_fd(std::exchange(other.m_fd, -1)), m_size(other.m_size), m_state(other.m_state)
{}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept
{
    // Moving onto itself is skipped; otherwise the descriptor held here is closed before the other
    // one is taken over.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_fd = std::exchange(other.m_fd, -1);
        m_size = other.m_size;
        m_state = other.m_state;
    }
    return *this;
}

ReadableFile::~ReadableFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Status ReadableFile::copyTo(const QString& target) const
{
    // Missing and Unreadable files fail here, before the target is created or emptied.
    if (m_state != State::Open)
        return Failure{QStringLiteral("The file %1 could not be read.").arg(m_path)};
    const int fd = createForWriting(target);
    if (fd < 0)
        return Failure{QStringLiteral("The file %1 could not be written: %2").arg(target, systemError())};
    // m_size is the size taken when the file was opened; a file that has grown since is copied
    // only up to that size.
    if (const QString problem = closeWritten(fd, copyContents(m_fd, fd, m_size)); !problem.isEmpty())
        return Failure{QStringLiteral("%1 could not be copied to %2: %3").arg(m_path, target, problem)};
    return {};
}

} // namespace zembra
