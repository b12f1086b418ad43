#pragma once

#include "site_data/database.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zembra {

// The open site's settings row (table Options) with the edits not yet saved. Field names
// match without regard to case. The generator and the dialogs read it as a value.
class SiteSettings
{
public:
    SiteSettings() = default;
    static SiteSettings fromRow(const Row& row);

    bool has(const QString& field) const { return m_fields.contains(field.toLower()); }
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    qint64 number(const QString& field, qint64 fallback = 0) const;
    bool yes(const QString& field) const { return number(field) != 0; }

    // Changes a field; the change is pending until saved.
    void setValue(const QString& field, const QVariant& value);
    // The fields changed since loading or the last clearChanges(), by their stored names.
    QStringList changedFields() const;
    void clearChanges() { m_changed.clear(); }

    // A key of Other_Value, as GetKeyValue reads it (GetOtherValue).
    QString otherValue(const QString& key, const QString& defaultValue = QString()) const;
    void setOtherValue(const QString& key, const QString& value);

private:
    struct Field
    {
        QString name;
        QVariant value;
    };
    QMap<QString, Field> m_fields; // by lower-case name
    QSet<QString> m_changed;
};

} // namespace zembra
