/*
 * Splits paths at "/" or "\", checks for files, with or without * and ? patterns, and turns paths
 * into file URLs. FileExists(path) splits the path with FolderOf and FileNameOf, so both split at
 * the same separator.
 */
#include "support/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace zembra {

namespace {

qsizetype lastSeparator(const QString& path)
{
    // Either index is -1 when that separator is absent; the larger one is the last separator, -1
    // when there is none.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

bool hasPattern(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

QString FileNameOf(const QString& path)
{
    // With no separator, -1 + 1 starts at 0 and gives the whole text.
    return path.mid(lastSeparator(path) + 1);
}

QString FolderOf(const QString& path)
{
    const qsizetype separator = lastSeparator(path);
    if (separator < 0)
        return QString();
    // A path such as "/a" has its separator at 0 and gives "/" rather than an empty folder.
    if (separator == 0)
        return path.left(1);
    return path.left(separator);
}

bool FileExists(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty() || fileName.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists())
        return false;
    if (hasPattern(fileName))
        return !dir.entryList({fileName}, QDir::Files | QDir::Hidden | QDir::System).isEmpty();
    return QFileInfo(dir.filePath(fileName)).isFile();
}

bool FileExists(const QString& path)
{
    return FileExists(FolderOf(path), FileNameOf(path));
}

QString ToFileUrl(const QString& pathOrAddress)
{
    QString text = pathOrAddress;
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype scheme = text.indexOf(QLatin1String("file:"), 0, Qt::CaseInsensitive);
    if (scheme < 0)
        return text;
    QString path = text.mid(scheme + 5);
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return QUrl::fromLocalFile(QLatin1Char('/') + path).toString();
}

QString withSlash(const QString& folder)
{
    // An empty folder gives "/".
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace zembra
