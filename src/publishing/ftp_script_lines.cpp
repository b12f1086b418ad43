/*
 * Reads FTP scripts the way the runner acts on them: readScriptLines splits a file into lines,
 * scriptLineOf cuts each into a lower-cased command and the rest, and the other helpers follow
 * where the commands point. changedFolder tracks the remote folder by path arithmetic alone,
 * changedLocalFolder follows lcd, and putFilesOf turns a put argument into a local path and a
 * remote name, checking existence through LocalFiles.
 */
#include "publishing/ftp_script_lines.h"

#include "support/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zembra {

namespace {

// The path of name, taken from folder unless it is absolute.
QString localPathOf(const QString& folder, const QString& name)
{
    // Only a leading "/" makes a name absolute.
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

ScriptLine scriptLineOf(const QString& text)
{
    const QString line = text.trimmed();
    // The split is at the first blank only: "put My Photo.jpg x" gives command "put" and argument
    // "My Photo.jpg x".
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return ScriptLine{(blank < 0 ? line : line.left(blank)).toLower(), blank < 0 ? QString() : line.mid(blank + 1)};
}

Result<QStringList> readScriptLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    QString text = QString::fromUtf8(file.readAll());
    // CR LF becomes LF before the split; a final line end leaves an empty last line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

QString firstWord(const QString& argument)
{
    return argument.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
}

QString changedFolder(const QString& current, const QString& target)
{
    // An absolute target starts from the root; ".." at the root stays there, so current "/a/" and
    // target "../../b" give "/b/".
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
    // An lcd to something that is not a folder keeps the current one and is no failure.
    if (target.isEmpty() || !QFileInfo(QDir(folder), target).isDir())
        return folder;
    return QFileInfo(QDir(folder), target).absoluteFilePath();
}

PutFiles putFilesOf(LocalFiles& files, const QString& localFolder, const QString& argument)
{
    QString local = argument.trimmed();
    QString remote;
    bool exists = !local.isEmpty() && files.isFile(localPathOf(localFolder, local));
    if (!exists) {
        qsizetype blank = local.lastIndexOf(QLatin1Char(' '));
        const qsizetype lastBlank = blank;
        // Tries the blanks from the last one back: "My Photo.jpg My Photo.jpg" first tests "My
        // Photo.jpg My", then "My Photo.jpg", which exists and becomes the local name.
        while (blank > 0 && !(exists = files.isFile(localPathOf(localFolder, local.left(blank).trimmed()))))
            blank = local.lastIndexOf(QLatin1Char(' '), blank - 1);
        // When no split names an existing file, the last word is the remote name and exists stays
        // false, so the size is -1.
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
    // Size 0 only marks that the local file exists; put rejects a size below zero.
    return PutFiles{QDir::cleanPath(localPathOf(localFolder, local)), remote, exists ? 0 : -1, std::nullopt};
}

} // namespace zembra
