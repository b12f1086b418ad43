#include "publishing/ftp_script_lines.h"

#include "support/paths.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zembra {

namespace {

// The path of name, taken from folder unless it is absolute.
QString localPathOf(const QString& folder, const QString& name)
{
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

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

} // namespace

ScriptLine scriptLineOf(const QString& text)
{
    const QString line = text.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return ScriptLine{(blank < 0 ? line : line.left(blank)).toLower(), blank < 0 ? QString() : line.mid(blank + 1)};
}

Result<QStringList> readScriptLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

QString firstWord(const QString& argument)
{
    return argument.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
}

QString changedFolder(const QString& current, const QString& target)
{
    QStringList parts =
        target.startsWith(QLatin1Char('/')) ? QStringList() : current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String(".")) {
            parts.append(part);
        }
    }
    return parts.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

QString changedLocalFolder(const QString& folder, const QString& argument)
{
    const QString target = argument.trimmed();
    if (target.isEmpty() || !QFileInfo(QDir(folder), target).isDir())
        return folder;
    return QFileInfo(QDir(folder), target).absoluteFilePath();
}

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

PutFiles putFilesOf(LocalFiles& files, const QString& localFolder, const QString& argument)
{
    QString local = argument.trimmed();
    QString remote;
    bool exists = !local.isEmpty() && files.isFile(localPathOf(localFolder, local));
    if (!exists) {
        qsizetype blank = local.lastIndexOf(QLatin1Char(' '));
        const qsizetype lastBlank = blank;
        while (blank > 0 && !(exists = files.isFile(localPathOf(localFolder, local.left(blank).trimmed()))))
            blank = local.lastIndexOf(QLatin1Char(' '), blank - 1);
        const qsizetype split = blank > 0 ? blank : lastBlank;
        if (split > 0) {
            remote = local.mid(split + 1).trimmed();
            local = local.left(split).trimmed();
        }
    }
    if (remote.isEmpty())
        remote = FileNameOf(local);
    if (local.isEmpty())
        return PutFiles{QString(), remote, -1, std::nullopt};
    return PutFiles{QDir::cleanPath(localPathOf(localFolder, local)), remote, exists ? 0 : -1, std::nullopt};
}

void measureFiles(QList<PutFiles>& puts, bool withDigests)
{
    PutFiles* files = puts.data();
    const qsizetype count = puts.size();
    const auto measureEvery = [files, count, withDigests](qsizetype first, qsizetype step) {
        for (qsizetype index = first; index < count; index += step)
            measure(files[index], withDigests);
    };
    constexpr qsizetype FilesPerThread = 256;
    const qsizetype threads =
        std::clamp<qsizetype>(count / FilesPerThread, 1, std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> helpers;
    for (qsizetype thread = 1; thread < threads; ++thread)
        helpers.emplace_back(measureEvery, thread, threads);
    measureEvery(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace zembra
