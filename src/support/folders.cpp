/*
 * Folder helpers built on QDir and QFile; ClearFolder checks writability first with the same probe
 * FolderIsWritable uses.
 */
#include "support/folders.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace zembra {

Status EnsureFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return {};
    if (info.exists())
        return Failure{QStringLiteral("%1 is a file, not a folder.").arg(folder)};
    if (!QDir().mkdir(folder))
        return Failure{QStringLiteral("The folder %1 could not be created.").arg(folder)};
    return {};
}

bool FolderIsWritable(const QString& folder)
{
    // A file already named "temp.fle" in the folder is overwritten and removed by the probe.
    QFile probe(QDir(folder).filePath(QStringLiteral("temp.fle")));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    return probe.remove();
}

void ClearFolder(const QString& folder)
{
    if (!FolderIsWritable(folder))
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The first file that cannot be removed ends the clearing; files listed after it stay.
        if (!QFile::remove(dir.filePath(name)))
            return;
    }
}

void WaitTenths(int tenths, int tenthMilliseconds)
{
    QEventLoop loop;
    // Negative counts or durations become 0; the loop still runs and handles pending events until
    // the timer quits it.
    QTimer::singleShot(std::max(0, tenths) * std::max(0, tenthMilliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace zembra
