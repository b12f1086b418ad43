#pragma once

#include "site_data/database.h"
#include "support/result.h"

#include <QString>

namespace zembra {

// What a site file must hold before its pages and settings are read or written: the pages
// table, the settings table and its row. Gives the reason, naming the file, when one is missing.
Status checkSiteTables(const Database& site);

// Reads every page of the file to find damage (SQLite's quick check); names the file and the
// first fault found.
Status checkNotDamaged(const Database& site);

// Opens a site file for a command that changes it without opening it in the editor: only a
// file of this program's format that holds its tables. An older file is left for the
// conversion and a newer one is left alone, both with a message saying so.
Result<Database> openSiteForChange(const QString& path);

// Whether the site file holds no page. A file that cannot be read is a failure with its
// reason, never "no pages".
Result<bool> SiteHasNoPages(const QString& sitePath);

} // namespace zembra
