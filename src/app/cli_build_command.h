#pragma once

#include "app/cli_commands.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <functional>

namespace zembra::cli {

// zembra-cli build SITE.zbs [--output DIR] [--upgrade]: writes the whole generated site and
// its Index.htm into the working folder (or DIR).
int buildSite(const QStringList& arguments, Console console);

struct SiteBuildRequest
{
    QString sitePath;
    bool upgrade = false;      // an older site file is converted (else it is not opened)
    bool progressToOut = true; // the build's progress lines on out, else on err
};

// What runs on the site once it is built; gives the exit code.
using AfterBuild = std::function<int(SiteSession& session)>;

// Opens the site and writes the whole generated site and its Index.htm into the context's
// working folder, as `build` does, then runs then. A site that is not opened or not built
// gives 1, with the reason on err.
int buildThen(const SiteBuildRequest& request, ProgramContext& context, Console console, const AfterBuild& then);

} // namespace zembra::cli
