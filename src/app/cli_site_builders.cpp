/*
 * Supplies the two generator steps that publish needs: a full UpdateSite run that reports progress
 * through the given callback, and the Index.htm redirect, written into the context's working
 * folder with the site's settings.
 */
#include "app/cli_publish_command.h"
#include "generation/generation_context.h"
#include "generation/site_build.h"

namespace zembra::cli {

SiteBuilders programSiteBuilders()
{
    return SiteBuilders{
        [](SiteSession& session,
           const ProgramContext& context,
           MessageSink& messages,
           const ProgressCallback& progress) {
            // Only the progress hook is set; every other hook keeps BuildHooks' default.
            BuildHooks hooks;
            hooks.progress = progress;
            return UpdateSite(session, context, messages, hooks);
        },
        [](SiteSession& session, const ProgramContext& context, MessageSink& messages, const QString& address) {
            const BuildContext buildContext(session.settings(), context.TempFolder(), messages);
            return WriteIndexRedirect(buildContext, address);
        },
    };
}

} // namespace zembra::cli
