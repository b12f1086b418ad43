/*
 * Keeps, for each destination string, the remote paths uploaded there, with each file's size and
 * SHA-256. It loads and saves them in the site database's Published_Files table. UploadRecord
 * holds the paths by destination and notes every destination changed through setUploaded or
 * remove. readUploadRecord fills a record from the table. writeUploadRecord rewrites only the
 * changed destinations, inside one site.transaction.
 */
#include "publishing/upload_record.h"

#include "site_data/database.h"

#include <algorithm>

namespace zembra {

namespace {

const QString RecordTable = QStringLiteral("Published_Files");

Status createTable(Database& site)
{
    const auto created = site.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Published_Files ("
                                                     "Destination TEXT NOT NULL, Remote_Path TEXT NOT NULL, "
                                                     "File_Size INTEGER NOT NULL, Sha256 BLOB NOT NULL, "
                                                     "PRIMARY KEY (Destination, Remote_Path))"));
    if (!created)
        return created.failure();
    return {};
}

} // namespace

std::optional<UploadedFile> UploadRecord::find(const QString& destination, const QString& path) const
{
    const auto files = m_files.constFind(destination);
    if (files == m_files.constEnd())
        return std::nullopt;
    const auto file = files->constFind(path);
    if (file == files->constEnd())
        return std::nullopt;
    return *file;
}

void UploadRecord::setUploaded(const QString& destination, const QString& path, const UploadedFile& file)
{
    // Replaces any earlier entry for the path and marks the destination for rewriting.
    m_files[destination].insert(path, file);
    m_changed.insert(destination);
}

void UploadRecord::remove(const QString& destination, const QString& path)
{
    // Only a path that was actually there marks the destination changed.
    if (m_files[destination].remove(path))
        m_changed.insert(destination);
}

QStringList UploadRecord::pathsOf(const QString& destination) const
{
    QStringList paths = m_files.value(destination).keys();
    // Sorted, so that writeUploadRecord and other callers get the paths in the same order every
    // time.
    std::sort(paths.begin(), paths.end());
    return paths;
}

QString uploadDestination(const QString& user, const QString& host, int port, const QString& folder)
{
    QString destination = user + QLatin1Char('@') + host.toLower();
    if (port > 0)
        destination += QStringLiteral(":%1").arg(port);
    return destination + folder;
}

Result<UploadRecord> readUploadRecord(const Database& site)
{
    UploadRecord record;
    const auto present = site.hasTable(RecordTable);
    if (!present)
        return present.failure();
    // A site that never published has no table yet, so it gets an empty record.
    if (!*present)
        return record;
    // Read by column number: a site's record has a row for each of its thousands of files.
    QSqlQuery rows = site.newQuery();
    if (!rows.prepare(QStringLiteral("SELECT Destination, Remote_Path, File_Size, Sha256 FROM Published_Files")))
        return Failure{rows.lastError().text()};
    if (auto ran = site.run(rows); !ran)
        return ran.failure();
    while (rows.next()) {
        const QVariant sizeField = rows.value(2);
        bool number = false;
        const qint64 size = sizeField.toLongLong(&number);
        // A NULL or non-numeric size becomes -1.
        const UploadedFile file{number && !sizeField.isNull() ? size : -1, rows.value(3).toByteArray()};
        record.setUploaded(rows.value(0).toString(), rows.value(1).toString(), file);
    }
    if (rows.lastError().isValid())
        return Failure{rows.lastError().text()};
    // Called after every row is added, because each setUploaded above marks its destination
    // changed.
    record.markWritten();
    return record;
}

Status writeUploadRecord(Database& site, const UploadRecord& record)
{
    // With nothing changed, no transaction is opened and the table is not created.
    if (record.changedDestinations().isEmpty())
        return {};
    return site.transaction([&]() -> Status {
        // The table is made on the first write only.
        if (auto created = createTable(site); !created)
            return created;
        QSqlQuery insert = site.newQuery();
        if (!insert.prepare(QStringLiteral("INSERT INTO Published_Files (Destination, Remote_Path, File_Size, "
                                           "Sha256) VALUES (?, ?, ?, ?)")))
            return Failure{insert.lastError().text()};
        // Each changed destination is rewritten whole: its rows are deleted and all its current
        // paths inserted again, so removed paths leave the table.
        for (const QString& destination : record.changedDestinations()) {
            const auto removed =
                site.execute(QStringLiteral("DELETE FROM Published_Files WHERE Destination = ?"), {destination});
            if (!removed)
                return removed.failure();
            for (const QString& path : record.pathsOf(destination)) {
                // find always succeeds here, since path comes from pathsOf of the same
                // destination.
                const UploadedFile file = *record.find(destination, path);
                if (auto inserted = site.run(insert, {destination, path, file.size, file.sha256}); !inserted)
                    return inserted;
            }
        }
        return {};
    });
}

} // namespace zembra
