#pragma once

#include "site_data/database.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zembra {

// One row of a table held in memory with the edits not yet saved. Field names match
// without regard to case; a Null field is a null QVariant.
class FieldRecord
{
public:
    FieldRecord() = default;
    static FieldRecord fromRow(const Row& row);

    bool has(const QString& field) const { return m_fields.contains(field.toLower()); }
    QVariant value(const QString& field) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    QString text(const QString& field) const { return value(field).toString(); }
    qint64 number(const QString& field, qint64 fallback = 0) const;
    // A yes/no field: yes is any value other than 0 (stored as -1).
    bool yes(const QString& field) const { return number(field) != 0; }

    // Changes a field; the change is pending until saved.
    void setValue(const QString& field, const QVariant& value);
    void setYes(const QString& field, bool yes) { setValue(field, yes ? -1 : 0); }
    // The fields changed since loading or the last clearChanges(), by their stored names.
    QStringList changedFields() const;
    bool isChanged() const { return !m_changed.isEmpty(); }
    // Tells one state of the fields from another: it changes with every change of a value,
    // and records with equal revisions hold equal fields, so readers may keep what they read.
    quint64 revision() const { return m_revision; }
    void clearChanges() { m_changed.clear(); }

    // Writes the changed fields into the row of table whose keyField equals the record's
    // key, then forgets the changes. Nothing is written when nothing changed.
    Status saveChanges(Database& database, const QString& table, const QString& keyField);
    // The same for the named fields alone (letter case ignored): the record's other changes
    // stay pending.
    Status saveChanges(Database& database, const QString& table, const QString& keyField, const QStringList& fields);

private:
    struct Field
    {
        QString name;
        QVariant value;
    };
    static quint64 nextRevision();
    Status writeFields(Database& database, const QString& table, const QString& keyField, const QStringList& fields);

    QMap<QString, Field> m_fields; // by lower-case name
    QSet<QString> m_changed;
    quint64 m_revision = nextRevision();
};

} // namespace zembra
