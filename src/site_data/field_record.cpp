/*
 * Keeps one table row in memory, keyed by lower-case field name, with the set of fields changed
 * since loading, and writes only those back with one UPDATE run inside a transaction. fromRow
 * fills the map, and setValue adds the field's key to the changed set and takes a fresh revision
 * from a counter shared by all records. Both saveChanges overloads choose the names to write and
 * hand them to writeFields. The changed set is cleared only after a successful write, so a failed
 * save leaves every edit pending for another try.
 */
#include "site_data/field_record.h"

#include <atomic>

namespace zembra {

quint64 FieldRecord::nextRevision()
{
    // Shared by every record and atomic, so records made or edited on different threads still get
    // distinct numbers; the first revision handed out is 1.
    static std::atomic<quint64> last{0};
    return ++last;
}

FieldRecord FieldRecord::fromRow(const Row& row)
{
    FieldRecord record;
    // The map key is lower-case while each field keeps its stored name for writing; two columns
    // differing only in case would leave the later one.
    for (int i = 0; i < row.count(); ++i)
        record.m_fields.insert(row.fieldName(i).toLower(), Field{row.fieldName(i), row.value(i)});
    return record;
}

QVariant FieldRecord::value(const QString& field) const
{
    const auto it = m_fields.constFind(field.toLower());
    // A missing field reads as a null QVariant, so isNull gives true and text gives "".
    return it == m_fields.cend() ? QVariant() : it->value;
}

qint64 FieldRecord::number(const QString& field, qint64 fallback) const
{
    const QVariant stored = value(field);
    bool ok = false;
    // A missing field or a text such as "abc" fails the conversion and gives the fallback; "12"
    // gives 12.
    const qint64 result = stored.toLongLong(&ok);
    return ok ? result : fallback;
}

void FieldRecord::setValue(const QString& field, const QVariant& value)
{
    const QString key = field.toLower();
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        it = m_fields.insert(key, Field{field, QVariant()});
    // The isNull comparison makes a switch between Null and a value that compares equal to it
    // count as a change. An equal value keeps the revision, so readers keep what they read.
    if (it->value == value && it->value.isNull() == value.isNull())
        return;
    it->value = value;
    m_changed.insert(key);
    m_revision = nextRevision();
}

QStringList FieldRecord::changedFields() const
{
    QStringList names;
    // Keys are lower-case, so the stored names are looked up; sorting makes the order independent
    // of the set's iteration.
    for (const QString& key : m_changed)
        names << m_fields.value(key).name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

Status FieldRecord::saveChanges(Database& database, const QString& table, const QString& keyField)
{
    const Status status = writeFields(database, table, keyField, changedFields());
    if (status)
        clearChanges();
    return status;
}

Status
FieldRecord::saveChanges(Database& database, const QString& table, const QString& keyField, const QStringList& fields)
{
    QStringList names;
    for (const QString& field : fields) {
        // A listed field that was not changed is skipped, and one listed twice in different case
        // is written once.
        if (m_changed.contains(field.toLower()) && !names.contains(field, Qt::CaseInsensitive))
            names << m_fields.value(field.toLower()).name;
    }
    const Status status = writeFields(database, table, keyField, names);
    if (status) {
        // Only the written fields leave the changed set; the others stay pending.
        for (const QString& name : names)
            m_changed.remove(name.toLower());
    }
    return status;
}

Status
FieldRecord::writeFields(Database& database, const QString& table, const QString& keyField, const QStringList& fields)
{
    if (fields.isEmpty())
        return {};
    QStringList assignments;
    QVariantList values;
    for (const QString& field : fields) {
        // For Title and Body with key ArtID: UPDATE "Articles" SET "Title" = ?, "Body" = ? WHERE
        // "ArtID" = ?, the key's value bound last.
        assignments << QLatin1Char('"') + field + QStringLiteral("\" = ?");
        values << value(field);
    }
    values << value(keyField);
    const QString sql = QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"%3\" = ?")
                            .arg(table, assignments.join(QStringLiteral(", ")), keyField);
    return database.transaction([&]() -> Status {
        auto changed = database.execute(sql, values);
        // The count of changed rows is not checked, so a key matching no row still counts as
        // success.
        return changed ? Status() : changed.failure();
    });
}

} // namespace zembra
