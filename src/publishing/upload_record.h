#pragma once

#include "support/result.h"
#include "support/sha256.h"

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zembra {

class Database;

// A file as it was sent to a server: its size and the hash of the bytes sent.
using UploadedFile = FileDigest;

// What earlier publishes put on each destination: for a destination (server, port, user and
// site folder, as uploadDestination() writes it) the server path of every file with its size
// and hash. A publish skips a file whose local bytes have the recorded hash, and may remove
// files it put there earlier that the site no longer has. Used by one thread at a time.
class UploadRecord
{
public:
    std::optional<UploadedFile> find(const QString& destination, const QString& path) const;
    void setUploaded(const QString& destination, const QString& path, const UploadedFile& file);
    void remove(const QString& destination, const QString& path);
    bool isEmpty() const { return m_files.isEmpty(); }
    // The recorded server paths of a destination, sorted.
    QStringList pathsOf(const QString& destination) const;
    // The destinations changed since the record was read.
    const QSet<QString>& changedDestinations() const { return m_changed; }
    // The record now matches what is stored.
    void markWritten() { m_changed.clear(); }

private:
    QHash<QString, QHash<QString, UploadedFile>> m_files; // destination -> path -> file
    QSet<QString> m_changed;
};

// The key of a destination: "user@host:port/folder/" (":port" when one is given).
QString uploadDestination(const QString& user, const QString& host, int port, const QString& folder);

// The record kept in a site file; an older file without the table gives an empty record.
Result<UploadRecord> readUploadRecord(const Database& site);
// Writes the changed destinations of record into the site file (the table is created when
// missing), in one transaction: the file holds the old record or the new one, never a mix.
Status writeUploadRecord(Database& site, const UploadRecord& record);

} // namespace zembra
