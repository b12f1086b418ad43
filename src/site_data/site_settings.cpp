/*
 * Keeps the open site's settings record and the copy a settings dialog edits. SiteSettings reads
 * and writes single keys inside the Other_Value text through GetKeyValue and SetKeyValue.
 * SettingsEdit holds two copies of the live record: one left as it was when the dialog opened, one
 * edited. It also records the Other_Value keys the dialog set. applyTo compares the two copies to
 * find the plain fields that really changed, writes those and the set keys into the live record,
 * and saves only the fields that moved.
 */
#include "site_data/site_settings.h"

#include "support/settings_strings.h"

namespace zembra {

namespace {
const QString OtherValueField = QStringLiteral("Other_Value");

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Some values compare equal even when one is null, such as a null and an empty text, so
    // null-ness is checked as well; a field cleared to null still counts as changed.
    return a.isNull() == b.isNull() && a == b;
}
} // namespace

SiteSettings SiteSettings::fromRow(const Row& row)
{
    SiteSettings settings;
    // The header declares no fields of SiteSettings itself, so assigning the FieldRecord part
    // fills the whole record.
    static_cast<FieldRecord&>(settings) = FieldRecord::fromRow(row);
    return settings;
}

QString SiteSettings::otherValue(const QString& key, const QString& defaultValue) const
{
    return GetKeyValue(text(OtherValueField), key, defaultValue);
}

void SiteSettings::setOtherValue(const QString& key, const QString& value)
{
    setValue(OtherValueField, SetKeyValue(text(OtherValueField), key, value));
}

SettingsEdit::SettingsEdit(const SiteSettings& live) : m_opened(live), m_edited(live)
{
    // Both copies start with no pending changes, so edits still unsaved in the live record are not
    // taken as the dialog's own.
    m_opened.clearChanges();
    m_edited.clearChanges();
}

QString SettingsEdit::otherValue(const QString& key, const QString& defaultValue) const
{
    return m_edited.otherValue(key, defaultValue);
}

void SettingsEdit::setOtherValue(const QString& key, const QString& value)
{
    m_edited.setOtherValue(key, value);
    // Keys match without regard to case: setting "Theme" and then "theme" keeps the last value and
    // the spelling given last.
    m_otherValues.insert(key.toLower(), value);
    m_otherKeys.insert(key.toLower(), key);
}

QStringList SettingsEdit::changedFields() const
{
    QStringList fields;
    for (const QString& field : m_edited.changedFields()) {
        // Other_Value is left out because applyTo merges it key by key; a field set back to its
        // opening value is not reported.
        if (field.compare(OtherValueField, Qt::CaseInsensitive) != 0 &&
            !sameValue(m_edited.value(field), m_opened.value(field)))
            fields << field;
    }
    return fields;
}

Status SettingsEdit::applyTo(SiteSettings& live, Database& site) const
{
    QStringList fields = changedFields();
    for (const QString& field : fields)
        live.setValue(field, m_edited.value(field));
    const QString otherBefore = live.text(OtherValueField);
    for (auto it = m_otherValues.cbegin(); it != m_otherValues.cend(); ++it) {
        const QString& key = m_otherKeys.value(it.key());
        if (live.otherValue(key) != it.value())
            live.setOtherValue(key, it.value());
    }
    // Other_Value is saved only when its live text actually changed, and it keeps any keys that
    // were edited elsewhere.
    if (live.text(OtherValueField) != otherBefore)
        fields << OtherValueField;
    return live.saveFields(site, fields);
}

} // namespace zembra
