#pragma once

#include "site_data/file_kinds.h"
#include "support/result.h"

#include <functional>
#include <optional>

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace zembra {

// One row of a query result. Fields are found by name without regard to case;
// a Null field reads as a null QVariant, as "" through text() and 0 through number().
class Row
{
public:
    Row() = default;
    explicit Row(QSqlRecord record) : Row(record, fieldNamesOf(record)) {}
    // names: the record's field names, read once for all the rows of one result.
    Row(QSqlRecord record, QStringList names) : m_record(std::move(record)), m_names(std::move(names)) {}
    static QStringList fieldNamesOf(const QSqlRecord& record);

    bool has(const QString& name) const { return indexOf(name) >= 0; }
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString text(const QString& name) const { return value(name).toString(); }
    qint64 number(const QString& name, qint64 fallback = 0) const;
    // A yes/no field: yes is any value other than 0 (stored as -1).
    bool yes(const QString& name) const { return number(name) != 0; }

    // Replaces a field's value in this copy of the row (a found name only).
    void setValue(const QString& name, const QVariant& value);

    int count() const { return m_record.count(); }
    QString fieldName(int index) const { return m_record.fieldName(index); }
    QVariant value(int index) const { return m_record.value(index); }

private:
    int indexOf(const QString& name) const;

    QSqlRecord m_record;
    QStringList m_names;
};

using Rows = QList<Row>;

// An open connection to one site file or configuration database (SQLite through QtSql).
// Every value reaches SQL as a bound parameter. Each open has its own connection,
// closed when the object goes away.
class Database final
{
public:
    enum class Access
    {
        ReadWrite,
        ReadOnly,
    };

    // Opens an existing file. A missing file, a file that is not an SQLite database,
    // or one made by another program is refused with a message, and never written to.
    // A journal left beside it by a program that stopped mid-change is played back first
    // (even for a read-only open), unless it belongs to another database.
    static Result<Database> open(const QString& path, FileKind kind, Access access = Access::ReadWrite);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    const QString& path() const { return m_path; }

    Result<Rows> select(const QString& sql, const QVariantList& parameters = {}) const;
    // The first row, or no row.
    Result<std::optional<Row>> selectFirst(const QString& sql, const QVariantList& parameters = {}) const;
    // Runs a statement that changes data; gives the number of rows it changed.
    Result<qint64> execute(const QString& sql, const QVariantList& parameters = {});
    // Runs an INSERT and gives the key of the new row.
    Result<qint64> insert(const QString& sql, const QVariantList& parameters = {});

    // Whether the file holds a table or stored query of that name (letter case ignored).
    Result<bool> hasTable(const QString& name) const;

    // Runs work inside a transaction: committed when it succeeds, rolled back when it fails.
    Status transaction(const std::function<Status()>& work);

    // A query on this connection, for statements prepared once and run many times.
    QSqlQuery newQuery() const;
    // Binds the parameters to a prepared query and runs it.
    Status run(QSqlQuery& query, const QVariantList& parameters = {}) const;

    // Writes a consistent copy of the whole database into a new file (SQLite's backup API:
    // read in one transaction, so the copy never holds half of a change), synced to disk.
    Status backupTo(const QString& target) const;

    void close();

private:
    Database(QString path, FileKind kind, QString connectionName);

    QSqlDatabase connection() const;
    Result<QSqlQuery> prepareAndRun(const QString& sql, const QVariantList& parameters) const;
    // A failure in words that say so when the file itself is the cause (callers name the file).
    Failure failureOf(const QSqlError& error) const;

    QString m_path;
    FileKind m_kind = FileKind::SiteFile;
    QString m_connectionName;
};

// Why a file could not be opened as the given kind, or nothing when it looks right.
// Reads only the file's first bytes; never changes it.
std::optional<QString> checkDatabaseHeader(const QString& path, FileKind kind);

} // namespace zembra
