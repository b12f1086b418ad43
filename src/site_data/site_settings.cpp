#include "site_data/site_settings.h"

#include "site_data/settings_strings.h"

namespace zembra {

namespace {
const QString OtherValueField = QStringLiteral("Other_Value");
}

SiteSettings SiteSettings::fromRow(const Row& row)
{
    SiteSettings settings;
    for (int i = 0; i < row.count(); ++i)
        settings.m_fields.insert(row.fieldName(i).toLower(), Field{row.fieldName(i), row.value(i)});
    return settings;
}

QVariant SiteSettings::value(const QString& field) const
{
    const auto it = m_fields.constFind(field.toLower());
    return it == m_fields.cend() ? QVariant() : it->value;
}

qint64 SiteSettings::number(const QString& field, qint64 fallback) const
{
    const QVariant stored = value(field);
    bool ok = false;
    const qint64 result = stored.toLongLong(&ok);
    return ok ? result : fallback;
}

void SiteSettings::setValue(const QString& field, const QVariant& value)
{
    const QString key = field.toLower();
    auto it = m_fields.find(key);
    if (it == m_fields.end())
        it = m_fields.insert(key, Field{field, QVariant()});
    if (it->value == value && it->value.isNull() == value.isNull())
        return;
    it->value = value;
    m_changed.insert(key);
}

QStringList SiteSettings::changedFields() const
{
    QStringList names;
    for (const QString& key : m_changed)
        names << m_fields.value(key).name;
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString SiteSettings::otherValue(const QString& key, const QString& defaultValue) const
{
    return GetKeyValue(text(OtherValueField), key, defaultValue);
}

void SiteSettings::setOtherValue(const QString& key, const QString& value)
{
    setValue(OtherValueField, SetKeyValue(text(OtherValueField), key, value));
}

} // namespace zembra
