#pragma once

#include "site_data/field_record.h"

#include <QMap>

namespace zembra {

// The open site's settings row (table Options, key ID) with the edits not yet saved.
// The generator and the dialogs read it as a value; GetOtherValue reads it here.
class SiteSettings : public FieldRecord
{
public:
    SiteSettings() = default;
    static SiteSettings fromRow(const Row& row);

    // A key of Other_Value, as GetKeyValue reads it.
    QString otherValue(const QString& key, const QString& defaultValue = QString()) const;
    void setOtherValue(const QString& key, const QString& value);

    Status save(Database& site) { return saveChanges(site, QStringLiteral("Options"), QStringLiteral("ID")); }
    // Saves the named fields' changes alone; the other edits stay pending.
    Status saveFields(Database& site, const QStringList& fields)
    {
        return saveChanges(site, QStringLiteral("Options"), QStringLiteral("ID"), fields);
    }
};

// What a settings dialog edits: a copy of the live settings taken when it opens. Applying it
// writes back only the fields the user changed in it and the Other_Value keys it set, and
// saves just those: a field it did not change keeps whatever the live record holds, so a
// change made elsewhere is never overwritten by this copy. Dropping it stores nothing.
class SettingsEdit
{
public:
    explicit SettingsEdit(const SiteSettings& live);

    QVariant value(const QString& field) const { return m_edited.value(field); }
    QString text(const QString& field) const { return m_edited.text(field); }
    bool yes(const QString& field) const { return m_edited.yes(field); }
    void setValue(const QString& field, const QVariant& value) { m_edited.setValue(field, value); }
    void setYes(const QString& field, bool yes) { m_edited.setYes(field, yes); }

    // A key of the copy's Other_Value.
    QString otherValue(const QString& key, const QString& defaultValue = QString()) const;
    // Sets one key of Other_Value; applying sets that key alone in the live text.
    void setOtherValue(const QString& key, const QString& value);

    // The fields whose value differs from the copy's start (Other_Value keys not included).
    QStringList changedFields() const;

    // Writes the changed fields and the keys set into the live settings and saves them.
    Status applyTo(SiteSettings& live, Database& site) const;

private:
    SiteSettings m_opened;
    SiteSettings m_edited;
    QMap<QString, QString> m_otherValues; // by lower-case key
    QMap<QString, QString> m_otherKeys;   // lower-case key -> the key as given
};

} // namespace zembra
