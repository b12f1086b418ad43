#pragma once

#include "app/cli_commands.h"

namespace zembra::cli {

// zembra-cli check SITE.zbs [--upgrade]: builds the site into the working folder, as a
// publish does, and prints one line per problem found before publishing. Exit code 0 with no
// problem, 1 with problems or when the site could not be opened, built or checked.
int checkSiteBeforePublishing(const QStringList& arguments, Console console);

} // namespace zembra::cli
