#pragma once

#include "app/cli_commands.h"

namespace zembra::cli {

// zembra-cli info SITE.zbs: the site's format version, pages, home page, layout, navigation.
int showSiteInfo(const QStringList& arguments, Console console);

// zembra-cli new PATH: creates a site file from the blank template.
int createSite(const QStringList& arguments, Console console);

// zembra-cli renumber SITE.zbs: gives every unnumbered page its order numbers.
int renumberSite(const QStringList& arguments, Console console);

} // namespace zembra::cli
