#pragma once

#include "app/cli_commands.h"

namespace zembra::cli {

// zembra-cli build SITE.zbs [--output DIR] [--upgrade]: writes the whole generated site and
// its Index.htm into the working folder (or DIR).
int buildSite(const QStringList& arguments, Console console);

} // namespace zembra::cli
