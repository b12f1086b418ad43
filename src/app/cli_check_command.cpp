#include "app/cli_check_command.h"

#include "app/cli_build_command.h"
#include "generation/site_check.h"
#include "support/program_names.h"

namespace zembra::cli {

int checkSiteBeforePublishing(const QStringList& arguments, Console console)
{
    SiteBuildRequest request;
    // The build's progress goes to err, so that out holds the problems alone.
    request.progressToOut = false;
    bool understood = true;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--upgrade"))
            request.upgrade = true;
        else if (!argument.startsWith(QLatin1String("--")) && request.sitePath.isEmpty())
            request.sitePath = argument;
        else
            understood = false;
    }
    if (!understood || request.sitePath.isEmpty()) {
        console.err << "usage: zembra-cli check SITE.zbs [--upgrade]\n";
        return 2;
    }
    // What is checked is what a publish would upload: a fresh build in the working folder.
    ProgramContext context(thisProgramFolder());
    return buildThen(request, context, console, [&](SiteSession& session) {
        auto problems = checkSite(session, context);
        if (!problems) {
            console.err << "The site could not be checked: " << problems.error() << '\n';
            return 1;
        }
        for (const QString& line : problemLines(*problems))
            console.out << line << '\n';
        console.out.flush();
        if (problems->isEmpty())
            console.err << "No problems found.\n";
        else
            console.err << problems->size() << (problems->size() == 1 ? " problem" : " problems") << " found.\n";
        return problems->isEmpty() ? 0 : 1;
    });
}

} // namespace zembra::cli
