#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace zembra {

// The files of one server folder by name, with their sizes in bytes.
using RemoteListing = QHash<QString, qint64>;

// Reads an MLSD answer ("type=file;size=120;modify=...; name" lines); folders and links are left out.
RemoteListing parseMlsdListing(const QByteArray& text);

// Reads a LIST answer in the "ls -l" form that FTP servers and SFTP give
// ("-rw-r--r--   1 owner group    120 Jan 01 12:00 name"); only plain files are taken.
RemoteListing parseLsListing(const QByteArray& text);

} // namespace zembra
