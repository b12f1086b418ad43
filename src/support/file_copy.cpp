/*
 * Builds the file-replacing steps on QSaveFile and the POSIX link, open, fsync and rename calls.
 * Each returns a Status: empty on success, otherwise a Failure naming the path and the system's
 * error text. copyFileReplacing combines a copy under a temporary name beside the target with
 * moveFileReplacing, so readers never see a half-copied target.
 */
#include "support/file_copy.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zembra {

namespace {

QString systemError()
{
    // Reads errno, so it has to be called straight after the failing call, before anything else
    // can change it.
    return QString::fromStdString(std::error_code(errno, std::generic_category()).message());
}

} // namespace

Status writeFileReplacing(const QString& path, QByteArrayView bytes, FileAccess access)
{
    QSaveFile file(path);
    const auto failed = [&] {
        return Failure{QStringLiteral("%1 could not be written: %2").arg(path, file.errorString())};
    };
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // The permissions are set on the still-empty temporary file, so no byte is ever readable by
    // others.
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return failed();
    // A short write counts as failure; without commit, QSaveFile drops the temporary file and the
    // old file stays.
    if (file.write(bytes.constData(), bytes.size()) != bytes.size())
        return failed();
    if (!file.commit())
        return failed();
    return {};
}

Status linkWithoutReplacing(const QString& from, const QString& to)
{
    // link fails when the new name already exists, which is what keeps an existing file from being
    // overwritten.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failure{QStringLiteral("%1 could not be written: %2").arg(to, systemError())};
    return {};
}

Status flushToDisk(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return Failure{QStringLiteral("%1 could not be opened: %2").arg(path, systemError())};
    const bool flushed = ::fsync(descriptor) == 0;
    // The error text is taken before close, which could change errno.
    const QString error = flushed ? QString() : systemError();
    ::close(descriptor);
    if (!flushed)
        return Failure{QStringLiteral("%1 could not be written to the disk: %2").arg(path, error)};
    return {};
}

Status moveFileReplacing(const QString& from, const QString& to)
{
    // On POSIX, rename replaces an existing target in one step when both names are on the same
    // file system.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failure{QStringLiteral("%1 could not be replaced: %2").arg(to, systemError())};
    return {};
}

Status copyFileReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        return Failure{QStringLiteral("The file %1 could not be found.").arg(from)};
    // A name of this process's own, so that two programs copying to one target at once do
    // not write into each other's copy.
    static std::atomic<quint64> copies{0};
    // For the target "/s/a.zsf" in process 4242, the first copy goes to "/s/a.zsf.part-4242-1";
    // the atomic counter keeps threads of one process apart too.
    const QString temporary = to + QStringLiteral(".part-%1-%2").arg(QCoreApplication::applicationPid()).arg(++copies);
    // QFile::copy does not overwrite, so a temporary file left behind earlier is removed first.
    QFile::remove(temporary);
    QFile source(from);
    if (!source.copy(temporary))
        return Failure{QStringLiteral("%1 could not be copied to %2: %3").arg(from, to, source.errorString())};
    // The copy keeps the source's permissions; adding owner write lets a copy of a read-only file
    // still be replaced later.
    QFile::setPermissions(temporary, QFile::permissions(temporary) | QFile::WriteOwner);
    if (auto moved = moveFileReplacing(temporary, to); !moved) {
        // The temporary copy is removed so a failed move leaves nothing beside the target.
        QFile::remove(temporary);
        return moved;
    }
    return {};
}

} // namespace zembra
