#include "site_data/site_settings.h"

#include "support/settings_strings.h"

namespace zembra {

namespace {
const QString OtherValueField = QStringLiteral("Other_Value");
}

SiteSettings SiteSettings::fromRow(const Row& row)
{
    SiteSettings settings;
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

} // namespace zembra
