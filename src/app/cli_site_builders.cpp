#include "app/cli_publish_command.h"

namespace zembra::cli {

// The site generator is wired in here once it is part of the program.
SiteBuilders programSiteBuilders()
{
    const QString missing = QStringLiteral("this zembra-cli cannot build sites yet (the site generator is not part "
                                           "of this build)");
    return SiteBuilders{
        [missing](SiteSession&, const ProgramContext&, const ProgressCallback&) { return Status(Failure{missing}); },
        [missing](SiteSession&, const ProgramContext&, const QString&) { return Result<QString>(Failure{missing}); },
    };
}

} // namespace zembra::cli
