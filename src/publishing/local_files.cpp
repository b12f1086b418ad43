#include "publishing/local_files.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>

namespace zembra {

namespace {

// The size of the regular file at path; -1 when there is none.
qint64 regularFileSize(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    return static_cast<qint64>(status.st_size);
}

// The names of the regular files in folder (links followed); none when it cannot be read.
QSet<QString> regularFilesIn(const QString& folder)
{
    QSet<QString> names;
    DIR* directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory)) {
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat status = {};
            regular = ::fstatat(::dirfd(directory), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode);
        }
        if (regular)
            names.insert(QFile::decodeName(entry->d_name));
    }
    ::closedir(directory);
    return names;
}

void measure(PutFiles& put, bool withDigest)
{
    if (put.local.isEmpty() || put.size < 0)
        return;
    if (!withDigest) {
        put.size = regularFileSize(put.local);
        return;
    }
    put.digest = sha256OfFile(put.local);
    put.size = put.digest ? put.digest->size : -1;
}

// The threads that share work on files: the machine's processors (at most four), and one for
// a short list.
qsizetype threadsFor(qsizetype files)
{
    constexpr qsizetype FilesPerThread = 256;
    const qsizetype processors = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    return std::clamp<qsizetype>(files / FilesPerThread, 1, processors);
}

} // namespace

bool LocalFiles::isFile(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slash == clean.size() - 1)
        return false;
    const QString folder = slash == 0 ? QStringLiteral("/") : clean.left(slash);
    auto found = m_folders.find(folder);
    if (found == m_folders.end())
        found = m_folders.insert(folder, regularFilesIn(folder));
    return found->contains(clean.mid(slash + 1));
}

void measureFiles(QList<PutFiles>& puts, bool withDigests)
{
    PutFiles* files = puts.data();
    const qsizetype count = puts.size();
    const auto measureEvery = [files, count, withDigests](qsizetype first, qsizetype step) {
        for (qsizetype index = first; index < count; index += step)
            measure(files[index], withDigests);
    };
    const qsizetype threads = threadsFor(count);
    std::vector<std::thread> helpers;
    for (qsizetype thread = 1; thread < threads; ++thread) {
        try {
            helpers.emplace_back(measureEvery, thread, threads);
        } catch (const std::system_error&) {
            measureEvery(thread, threads); // no thread to spare: this one does its share
        }
    }
    measureEvery(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zembra
