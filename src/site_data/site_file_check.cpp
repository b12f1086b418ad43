/*
 * Checks a site file before its data is used. Tables and the settings row are checked before a
 * damage scan of the whole file. openSiteForChange chains the format version, the tables and the
 * damage scan, in that order, and returns the open database only when all three pass.
 * SiteHasNoPages opens the file read-only on its own.
 */
#include "site_data/site_file_check.h"

#include "site_data/site_upgrade.h"

namespace zembra {

Status checkSiteTables(const Database& site)
{
    for (const QString& table : {QStringLiteral("Articles"), QStringLiteral("Options")}) {
        // A read failure and an absent table are told apart: the first reports the error, the
        // second says the file is damaged or incomplete.
        auto present = site.hasTable(table);
        if (!present)
            return Failure{QStringLiteral("%1 could not be read: %2").arg(site.path(), present.error())};
        if (!*present)
            return Failure{QStringLiteral("%1 has no %2 table: it is damaged or not a complete site file.")
                               .arg(site.path(), table)};
    }
    auto settings = site.selectFirst(QStringLiteral("SELECT 1 FROM [Options]"));
    if (!settings)
        return Failure{QStringLiteral("The settings of %1 could not be read: %2").arg(site.path(), settings.error())};
    if (!settings->has_value())
        return Failure{QStringLiteral("%1 has no settings row: its Options table is empty.").arg(site.path())};
    return {};
}

Status checkNotDamaged(const Database& site)
{
    auto check = site.selectFirst(QStringLiteral("PRAGMA quick_check"));
    if (!check)
        return Failure{QStringLiteral("%1 could not be read: %2").arg(site.path(), check.error())};
    // SQLite's first quick_check row is "ok" for a sound file; no row at all gives an empty
    // verdict, which fails with an empty reason.
    const QString verdict = check->has_value() ? (*check)->value(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        return Failure{QStringLiteral("The site file %1 is damaged: %2").arg(site.path(), verdict)};
    return {};
}

Result<Database> openSiteForChange(const QString& path)
{
    auto site = Database::open(path, FileKind::SiteFile);
    if (!site)
        return site.failure();
    // The version is checked before the tables, so an old file is sent to conversion rather than
    // reported as missing tables its format may not have.
    auto version = SiteFileVersion(*site);
    if (!version)
        return version.failure();
    if (*version < ProgramVersion())
        return Failure{QStringLiteral("%1 was made by an older version of Zembra (format %2) and must be converted "
                                      "first: open it in Zembra, or build it with zembra-cli build --upgrade.")
                           .arg(path, formatVersionText(*version))};
    if (*version > ProgramVersion())
        return Failure{QStringLiteral("%1 needs a newer version of Zembra (format %2); it was left unchanged.")
                           .arg(path, formatVersionText(*version))};
    if (auto tables = checkSiteTables(*site); !tables)
        return tables.failure();
    // A change written into a damaged file can spread the damage: the whole file is read first.
    if (auto sound = checkNotDamaged(*site); !sound)
        return sound.failure();
    return site;
}

Result<bool> SiteHasNoPages(const QString& sitePath)
{
    auto site = Database::open(sitePath, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!site)
        return site.failure();
    // One row is enough to know; counting them all would read the whole table.
    auto first = site->selectFirst(QStringLiteral("select 1 from Articles limit 1"));
    if (!first)
        return Failure{QStringLiteral("The pages of %1 could not be read: %2").arg(sitePath, first.error())};
    return !first->has_value();
}

} // namespace zembra
