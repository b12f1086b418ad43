#pragma once

#include "site_data/field_record.h"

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
};

} // namespace zembra
