#include "site_data/database.h"

#include <atomic>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QtEndian>

namespace zembra {

namespace {

constexpr qsizetype SqliteHeaderSize = 100;
constexpr qsizetype ApplicationIdOffset = 68;

QString newConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("zembra-db-%1").arg(++counter);
}

QString describe(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

QString notOurFileMessage(const QString& path, FileKind kind)
{
    if (kind == FileKind::SiteFile)
        return QStringLiteral("%1 is not a site file this version of Zembra can read.").arg(path);
    return QStringLiteral("%1 is not a Zembra configuration file.").arg(path);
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
    return index < 0 ? QVariant() : m_record.value(index);
}

qint64 Row::number(const QString& name, qint64 fallback) const
{
    const QVariant field = value(name);
    if (field.isNull())
        return fallback;
    bool ok = false;
    const qint64 result = field.toLongLong(&ok);
    return ok ? result : fallback;
}

std::optional<QString> checkDatabaseHeader(const QString& path, FileKind kind)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The file %1 could not be found.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file %1 could not be read: %2").arg(path, file.errorString());
    const QByteArray header = file.read(SqliteHeaderSize);
    if (header.size() < SqliteHeaderSize || !header.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return notOurFileMessage(path, kind);
    const auto applicationId = qFromBigEndian<qint32>(header.constData() + ApplicationIdOffset);
    if (applicationId != applicationIdOf(kind))
        return notOurFileMessage(path, kind);
    return std::nullopt;
}

Result<Database> Database::open(const QString& path, FileKind kind, Access access)
{
    if (const auto problem = checkDatabaseHeader(path, kind))
        return Failure{*problem};

    const QString name = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
        if (access == Access::ReadOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        db.setConnectOptions(options);
        if (!db.open()) {
            const QString message = describe(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return Failure{QStringLiteral("The file %1 could not be opened: %2").arg(path, message)};
        }
    }
    return Database(path, name);
}

Database::Database(QString path, QString connectionName)
    : m_path(std::move(path)), m_connectionName(std::move(connectionName))
{}

Database::Database(Database&& other) noexcept
    : m_path(std::move(other.m_path)), m_connectionName(std::exchange(other.m_connectionName, QString()))
{}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        close();
        m_path = std::move(other.m_path);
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
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::newQuery() const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    return query;
}

Status Database::run(QSqlQuery& query, const QVariantList& parameters)
{
    for (qsizetype i = 0; i < parameters.size(); ++i)
        query.bindValue(int(i), parameters.at(i));
    if (!query.exec())
        return Failure{describe(query.lastError())};
    return {};
}

namespace {

Result<QSqlQuery> prepareAndRun(const Database& database, const QString& sql, const QVariantList& parameters)
{
    QSqlQuery query = database.newQuery();
    if (!query.prepare(sql))
        return Failure{describe(query.lastError())};
    if (auto status = Database::run(query, parameters); !status)
        return status.failure();
    return query;
}

} // namespace

Result<Rows> Database::select(const QString& sql, const QVariantList& parameters) const
{
    auto query = prepareAndRun(*this, sql, parameters);
    if (!query)
        return query.failure();
    Rows rows;
    QStringList names;
    while (query->next()) {
        if (rows.isEmpty())
            names = Row::fieldNamesOf(query->record());
        rows.append(Row(query->record(), names));
    }
    if (query->lastError().isValid())
        return Failure{describe(query->lastError())};
    return rows;
}

Result<std::optional<Row>> Database::selectFirst(const QString& sql, const QVariantList& parameters) const
{
    auto query = prepareAndRun(*this, sql, parameters);
    if (!query)
        return query.failure();
    if (query->next())
        return std::optional<Row>(Row(query->record()));
    if (query->lastError().isValid())
        return Failure{describe(query->lastError())};
    return std::optional<Row>();
}

Result<qint64> Database::execute(const QString& sql, const QVariantList& parameters)
{
    auto query = prepareAndRun(*this, sql, parameters);
    if (!query)
        return query.failure();
    return qint64(query->numRowsAffected());
}

Result<qint64> Database::insert(const QString& sql, const QVariantList& parameters)
{
    auto query = prepareAndRun(*this, sql, parameters);
    if (!query)
        return query.failure();
    return query->lastInsertId().toLongLong();
}

Status Database::transaction(const std::function<Status()>& work)
{
    QSqlDatabase db = connection();
    if (!db.transaction())
        return Failure{describe(db.lastError())};
    Status status = work();
    if (!status) {
        db.rollback();
        return status;
    }
    if (!db.commit()) {
        const QString message = describe(db.lastError());
        db.rollback();
        return Failure{message};
    }
    return {};
}

} // namespace zembra
