#include "publishing/ftp_script_lines.h"

#include "support/paths.h"

#include <optional>
#include <sys/stat.h>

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

// The size of the regular file at path; none when there is no such file. One system call:
// a site's script names thousands of files.
std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return static_cast<qint64>(status.st_size);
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

PutFiles putFilesOf(const QString& localFolder, const QString& argument)
{
    QString local = argument.trimmed();
    QString remote;
    std::optional<qint64> size = local.isEmpty() ? std::nullopt : regularFileSize(localPathOf(localFolder, local));
    if (!size) {
        qsizetype blank = local.lastIndexOf(QLatin1Char(' '));
        const qsizetype lastBlank = blank;
        while (blank > 0 && !(size = regularFileSize(localPathOf(localFolder, local.left(blank).trimmed()))))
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
        return PutFiles{QString(), remote};
    return PutFiles{QDir::cleanPath(localPathOf(localFolder, local)), remote, size.value_or(0)};
}

} // namespace zembra
