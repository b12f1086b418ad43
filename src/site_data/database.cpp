/*
 * Owns one Qt SQLite connection to a site file or a configuration file. open checks the file's
 * header and application id, plays back any journal left by a crash, then makes a named connection
 * and tests it by reading the schema. Database owns that connection name: a move hands it over,
 * and close or the destructor removes it. Queries are prepared, bound by position and read
 * forward-only, and their errors are worded by describe. Row looks fields up by name, without case
 * as a fallback. backupTo copies the file through SQLite's backup API on the driver's raw handle.
 */
#include "site_data/database.h"

#include "site_data/leftover_journal.h"

#include <atomic>
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QtEndian>

namespace zembra {

namespace {

// SQLite's file header is 100 bytes long; its application_id is a big-endian 32-bit integer at
// byte 68.
constexpr qsizetype SqliteHeaderSize = 100;
constexpr qsizetype ApplicationIdOffset = 68;

QString newConnectionName()
{
    // An atomic counter gives each call a new number, starting at 1, so no two connections share a
    // Qt connection name.
    static std::atomic<quint64> counter{0};
    return QStringLiteral("zembra-db-%1").arg(++counter);
}

// SQLite's primary result codes that say something about the file rather than the statement.
enum SqliteCode
{
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoError = 10,
    Corrupt = 11,
    Full = 13,
    CannotOpen = 14,
    NotADatabase = 26,
};

QString errorText(const QSqlError& error)
{
    // The driver's own text is preferred; Qt's general text is used only when the driver text is
    // empty.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // An extended code carries its primary code in its low byte. For example, 261 gives 5, which
    // is Busy. A code that is not a number gives 0, which falls to describe's default case.
    return ok ? code & 0xff : 0;
}

QString fileNoun(FileKind kind)
{
    return kind == FileKind::SiteFile ? QStringLiteral("The site file") : QStringLiteral("The configuration file");
}

// A failure that concerns the whole file (locked, damaged, disk full) is said in those words;
// any other gives SQLite's own text. With a path the words name the file ("The site file
// x.zbs is damaged: ..."), without one they say "the file", for callers that name it.
QString describe(const QSqlError& error, const QString& path, FileKind kind)
{
    const QString text = errorText(error);
    // For example, a damaged site file a.zbs gives "The site file a.zbs is damaged: ...".
    const QString file = path.isEmpty() ? QStringLiteral("the file") : fileNoun(kind) + QLatin1Char(' ') + path;
    switch (primaryCode(error)) {
    case Busy:
    case Locked:
        return QStringLiteral("%1 is in use by another program (%2). Close it there and try again.").arg(file, text);
    case Corrupt:
    case NotADatabase:
        return QStringLiteral("%1 is damaged: %2").arg(file, text);
    case Full:
        return QStringLiteral("%1 could not be written: the disk is full (%2)").arg(file, text);
    case ReadOnly:
    case IoError:
    case CannotOpen:
        return QStringLiteral("%1 could not be read or written: %2").arg(file, text);
    default:
        return text;
    }
}

QString notOurFileMessage(const QString& path, FileKind kind)
{
    if (kind == FileKind::SiteFile)
        return QStringLiteral("%1 is not a site file this version of Zembra can read.").arg(path);
    return QStringLiteral("%1 is not a Zembra configuration file.").arg(path);
}

// One connection to the file, checked by reading its schema: SQLite opens files lazily, so a
// lock, damage or a journal it cannot play back shows only at the first read.
Result<QString> connect(const QString& path, FileKind kind, Database::Access access)
{
    const QString name = newConnectionName();
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The connection waits up to 5000 ms for another program's lock before it reports Busy.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (access == Database::Access::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            failure = QStringLiteral("The file %1 could not be opened: %2").arg(path, errorText(db.lastError()));
        } else {
            QSqlQuery probe(db);
            // The schema read is the first real access, so a lock, damage or a journal that fails
            // to play back shows here.
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                failure = describe(probe.lastError(), path, kind);
        }
        if (!failure.isEmpty())
            db.close();
    }
    if (failure.isEmpty())
        return name;
    // After a failure, the connection name is dropped so nothing is left registered under it.
    QSqlDatabase::removeDatabase(name);
    return Failure{failure};
}

// Plays a journal left by a crash back into the file, through a read-write connection that
// is closed again at once.
Status recoverLeftoverJournal(const QString& path, FileKind kind)
{
    // A journal of another database is refused rather than played into this file.
    switch (inspectLeftoverJournal(path, applicationIdOf(kind))) {
    case LeftoverJournal::None:
        return {};
    case LeftoverJournal::Foreign:
        return Failure{QStringLiteral("%1 %2 cannot be opened: the journal file %3 beside it belongs to another "
                                      "database. Move %3 to another folder and try again.")
                           .arg(fileNoun(kind), path, journalPathOf(path))};
    case LeftoverJournal::Own:
        break;
    }
    // This connection is read-write even when the file is later opened read-only, because playing
    // a journal back writes to the file. connect's schema probe is the read that triggers the
    // playback.
    auto name = connect(path, kind, Database::Access::ReadWrite);
    if (!name)
        return Failure{QStringLiteral("%1 %2 was left unfinished by a program that stopped, and could not be "
                                      "recovered from its journal: %3")
                           .arg(fileNoun(kind), path, name.error())};
    // The connection is closed and removed at once; open then makes its own connection with the
    // access it was asked for.
    QSqlDatabase::database(*name, false).close();
    QSqlDatabase::removeDatabase(*name);
    return {};
}

} // namespace

QStringList Row::fieldNamesOf(const QSqlRecord& record)
{
    QStringList names;
    names.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

// Names are looked up for every field of every page a build writes: the name as the code
// spells it is tried first, which is nearly always the name as the site file spells it.
int Row::indexOf(const QString& name) const
{
    // The exact spelling is tried first. Only when that fails is a case-blind match searched, for
    // example "site_name" for "Site_Name". The size test skips the comparison for names of
    // different length.
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i) == name)
            return i;
    }
    for (int i = 0; i < m_names.size(); ++i) {
        const QString& field = m_names.at(i);
        if (field.size() == name.size() && field.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Row::value(const QString& name) const
{
    const int index = indexOf(name);
    // An unknown name gives a null QVariant rather than an error.
    return index < 0 ? QVariant() : m_record.value(index);
}

void Row::setValue(const QString& name, const QVariant& value)
{
    // A name the row does not have is ignored.
    if (const int index = indexOf(name); index >= 0)
        m_record.setValue(index, value);
}

qint64 Row::number(const QString& name, qint64 fallback) const
{
    const QVariant field = value(name);
    // A null field, a missing field or text that is not a number, such as "abc", all give the
    // fallback.
    if (field.isNull())
        return fallback;
    bool ok = false;
    const qint64 result = field.toLongLong(&ok);
    return ok ? result : fallback;
}

std::optional<QString> checkDatabaseHeader(const QString& path, FileKind kind)
{
    const QFileInfo info(path);
    // The checks run from cheapest to most specific: existence, then file rather than folder, then
    // readability, then header.
    if (!info.exists())
        return QStringLiteral("The file %1 could not be found.").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is a folder, not a file.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString());
    const QByteArray header = file.read(SqliteHeaderSize);
    // The first 16 bytes must be SQLite's magic string, including its closing NUL byte, and the
    // header must be complete.
    if (header.size() < SqliteHeaderSize || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return notOurFileMessage(path, kind);
    const auto applicationId = qFromBigEndian<qint32>(header.constData() + ApplicationIdOffset);
    // A genuine SQLite file that belongs to the other kind, or to another program, is refused with
    // the same message.
    if (applicationId != applicationIdOf(kind))
        return notOurFileMessage(path, kind);
    return std::nullopt;
}

Result<Database> Database::open(const QString& path, FileKind kind, Access access)
{
    // The header is checked before any journal is played back, so that a file that is not ours is
    // never written to.
    if (const auto problem = checkDatabaseHeader(path, kind))
        return Failure{*problem};
    if (auto recovered = recoverLeftoverJournal(path, kind); !recovered)
        return recovered.failure();
    auto name = connect(path, kind, access);
    if (!name)
        return name.failure();
    return Database(path, kind, *name);
}

Database::Database(QString path, FileKind kind, QString connectionName)
    : m_path(std::move(path)), m_kind(kind), m_connectionName(std::move(connectionName))
{}

Database::Database(Database&& other) noexcept
    : m_path(std::move(other.m_path)), m_kind(other.m_kind),
      m_connectionName(std::exchange(other.m_connectionName, QString()))
{}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        // Any connection this object already holds is released before the other's is taken over.
        close();
        m_path = std::move(other.m_path);
        m_kind = other.m_kind;
        m_connectionName = std::exchange(other.m_connectionName, QString());
    }
    return *this;
}

Database::~Database()
{
    close();
}

void Database::close()
{
    // An empty name means the object was moved from or already closed, so there is nothing to
    // release.
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

QSqlDatabase Database::connection() const
{
    // Passing false returns the connection as it is, without trying to reopen it.
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::newQuery() const
{
    QSqlQuery query(connection());
    // Forward-only queries read their rows once, without caching them for going back.
    query.setForwardOnly(true);
    return query;
}

Status Database::run(QSqlQuery& query, const QVariantList& parameters) const
{
    for (qsizetype i = 0; i < parameters.size(); ++i)
        query.bindValue(int(i), parameters.at(i));
    if (!query.exec())
        return failureOf(query.lastError());
    return {};
}

Failure Database::failureOf(const QSqlError& error) const
{
    return Failure{describe(error, QString(), m_kind)};
}

Result<QSqlQuery> Database::prepareAndRun(const QString& sql, const QVariantList& parameters) const
{
    QSqlQuery query = newQuery();
    if (!query.prepare(sql))
        return failureOf(query.lastError());
    if (auto status = run(query, parameters); !status)
        return status.failure();
    return query;
}

Result<Rows> Database::select(const QString& sql, const QVariantList& parameters) const
{
    auto query = prepareAndRun(sql, parameters);
    if (!query)
        return query.failure();
    Rows rows;
    QStringList names;
    while (query->next()) {
        // The field names are taken once, from the first row, and shared by every row after it.
        if (rows.isEmpty())
            names = Row::fieldNamesOf(query->record());
        rows.append(Row(query->record(), names));
    }
    // An error while stepping through rows is told apart from a normal end of the rows.
    if (query->lastError().isValid())
        return failureOf(query->lastError());
    return rows;
}

Result<std::optional<Row>> Database::selectFirst(const QString& sql, const QVariantList& parameters) const
{
    auto query = prepareAndRun(sql, parameters);
    if (!query)
        return query.failure();
    // Only the first row is read. No row gives an empty optional rather than a failure.
    if (query->next())
        return std::optional<Row>(Row(query->record()));
    if (query->lastError().isValid())
        return failureOf(query->lastError());
    return std::optional<Row>();
}

Result<qint64> Database::execute(const QString& sql, const QVariantList& parameters)
{
    auto query = prepareAndRun(sql, parameters);
    if (!query)
        return query.failure();
    // Gives the count of rows the statement changed.
    return qint64(query->numRowsAffected());
}

Result<qint64> Database::insert(const QString& sql, const QVariantList& parameters)
{
    auto query = prepareAndRun(sql, parameters);
    if (!query)
        return query.failure();
    // Gives the rowid that the insert created.
    return query->lastInsertId().toLongLong();
}

Result<bool> Database::hasTable(const QString& name) const
{
    // Views count as tables, and the name is matched without case.
    auto found = selectFirst(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') "
                                            "AND name = ? COLLATE NOCASE"),
                             {name});
    if (!found)
        return found.failure();
    return found->has_value();
}

Status Database::transaction(const std::function<Status()>& work)
{
    QSqlDatabase db = connection();
    // The work runs only inside an open transaction; if BEGIN fails, the work is not run at all.
    if (!db.transaction())
        return failureOf(db.lastError());
    Status status = work();
    if (!status) {
        // When the work fails, its own status is returned after the rollback.
        db.rollback();
        return status;
    }
    if (!db.commit()) {
        Failure failure = failureOf(db.lastError());
        // After a failed commit, a rollback is attempted so the connection does not stay inside
        // the transaction.
        db.rollback();
        return failure;
    }
    return {};
}

namespace {

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    // Gives null unless the driver's handle really is a sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString sqliteMessage(sqlite3* db, int code)
{
    // The connection's own message is used when there is one; otherwise the text for the bare
    // result code.
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

} // namespace

Status Database::backupTo(const QString& target) const
{
    sqlite3* source = handleOf(connection());
    if (!source)
        return Failure{QStringLiteral("%1 could not be copied: it is not open.").arg(m_path)};
    // An existing file is never overwritten.
    if (QFileInfo::exists(target))
        return Failure{QStringLiteral("%1 could not be written: a file of that name exists.").arg(target)};
    sqlite3* copy = nullptr;
    int code = sqlite3_open_v2(
        QFile::encodeName(target).constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString failure;
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", source, "main");
        if (!backup) {
            code = sqlite3_errcode(copy);
        } else {
            // A count of -1 copies every page in one step, and success is SQLITE_DONE. The finish
            // call's code is then the result, so DONE followed by OK counts as success.
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? finished : code;
        }
    }
    if (code != SQLITE_OK)
        failure = sqliteMessage(copy, code);
    // The target connection is closed on every path, including when opening it failed.
    sqlite3_close(copy);
    if (!failure.isEmpty()) {
        // After any failure, the partial copy and its journal are deleted.
        QFile::remove(target);
        QFile::remove(journalPathOf(target));
        return Failure{QStringLiteral("%1 could not be written: %2").arg(target, failure)};
    }
    return {};
}

} // namespace zembra
