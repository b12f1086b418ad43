#pragma once

#include "support/sha256.h"

#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The local files a publish script sends: which exist, their sizes and their digests. A site's
// script names thousands of files, and each system call costs, so folders are read once and
// the files are measured on the machine's processors.
namespace zembra {

// The files of a put line.
struct PutFiles
{
    QString local; // absolute; empty when the argument names none
    QString remote;
    // Of the local file once measured; -1 when there is no such file or it cannot be read.
    qint64 size = 0;
    std::optional<FileDigest> digest; // when measured with digests
};

// The regular files of the local folders asked about, each folder read once.
class LocalFiles final
{
public:
    bool isFile(const QString& path);

private:
    QHash<QString, QSet<QString>> m_folders; // folder -> the names of its regular files
};

// Reads the size of each existing local file of puts, with its SHA-256 when withDigests; the
// files are shared among the processors, as most of the time goes on system calls.
void measureFiles(QList<PutFiles>& puts, bool withDigests);

} // namespace zembra
