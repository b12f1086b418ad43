#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

namespace zembra {

// What one server folder holds.
struct RemoteListing
{
    QHash<QString, qint64> files; // its plain files by name, with their sizes in bytes
    QSet<QString> folders;        // the names of the folders in it
};

// Reads an MLSD answer ("type=file;size=120;modify=...; name" lines); links and other
// entries are left out.
RemoteListing parseMlsdListing(const QByteArray& text);

// Reads a LIST answer in the "ls -l" form that FTP servers and SFTP give
// ("-rw-r--r--   1 owner group    120 Jan 01 12:00 name"); only plain files and folders are taken.
RemoteListing parseLsListing(const QByteArray& text);

} // namespace zembra
