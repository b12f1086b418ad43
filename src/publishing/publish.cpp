#include "publishing/publish.h"

#include "publishing/ftp_script.h"
#include "publishing/publish_settings.h"
#include "site_data/site_file_check.h"
#include "support/dates.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

namespace zembra {

namespace {} // namespace

Status CreateAndPublish(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("CreateAndPublish, FTP, Module"));
    SiteSession& session = environment.session;
    const auto noPages = SiteHasNoPages(session.sitePath());
    if (!noPages) {
        environment.messages.inform(noPages.error(), ProgramTitle, MessageIcon::Critical);
        return noPages.failure();
    }
    if (*noPages) {
        const QString message = QStringLiteral("There are no pages in your site. Use Page Content to enter pages "
                                               "and then return to this screen.");
        environment.messages.inform(message, ProgramTitle, MessageIcon::None);
        return Failure{message};
    }
    if (auto saved = session.pages().saveCurrent(); !saved)
        return saved;
    if (auto saved = session.saveSettings(); !saved)
        return saved;
    if (session.gSiteChanged) {
        // A failed build may leave the working folder half written: nothing of it is uploaded,
        // and the site stays marked as changed so that the next publish builds it again.
        if (auto built = environment.rebuildSite(); !built)
            return Failure{QStringLiteral("The site could not be built: ") + built.error()};
    }
    const Status published = PublishSite(user, password, environment);
    session.gSiteChanged = false;
    if (!published)
        return published;
    session.settings().setValue(QStringLiteral("Last_Published"), mediumDate(environment.clock().date()));
    return session.saveSettings();
}

Status PublishSite(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("PublishSite, FTP, Module"));
    const QString sitePath = environment.session.sitePath();
    if (sitePath.isEmpty())
        return Failure{QStringLiteral("No site is open.")};
    if (!FileExists(FolderOf(sitePath), FileNameOf(sitePath)))
        return Failure{sitePath + QStringLiteral(" does not exist.")};
    const Answer online =
        environment.messages.ask(QStringLiteral("Zembra will now publish your web site to the internet,\n"
                                                "you need to be online to do this.\n\n"
                                                "Are you connected to the internet?"),
                                 QStringLiteral("Are you online?"),
                                 MessageButtons::YesNo,
                                 MessageIcon::None);
    if (online != Answer::Yes)
        return Failure{QStringLiteral("The site was not published.")};
    auto files = WriteFtpScripts(user, password, environment);
    if (!files)
        return files.failure();
    FtpRunnerOptions options = environment.runnerOptions;
    options.security = getFtpSecurity(environment.session);
    if (environment.runBatch)
        return environment.runBatch(files->batchPath, options);
    return runFtpBatch(files->batchPath, options, environment.progress);
}

} // namespace zembra
