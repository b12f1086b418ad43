/*
 * Runs a publish as a chain of steps that share the SiteSession held in the PublishEnvironment.
 * prepareToPublish checks the site and saves pending edits. CreateAndPublish rebuilds the site
 * when gSiteChanged is set. writePublishRun asks whether the user is online and writes the scripts
 * into a PublishRun. runPublishBatch uploads, and finishPublish saves the upload record and, after
 * a full upload, stamps Last_Published. A failing step returns its Status at once, but PublishSite
 * always ends in finishPublish, even when no run could be written.
 */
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

Status prepareToPublish(const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("CreateAndPublish, FTP, Module"));
    SiteSession& session = environment.session;
    // SiteHasNoPages gives a Result<bool>: a failed check is shown as critical and returned, while
    // true means an empty site, refused with a plain message.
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
    // The current page and the settings are saved before the FTP server check, so pending edits
    // are stored even when the publish is then refused.
    if (auto saved = session.pages().saveCurrent(); !saved)
        return saved;
    if (auto saved = session.saveSettings(); !saved)
        return saved;
    // Without a server there is nothing to connect to: said before the site is built and the
    // user is asked to go online.
    if (session.settings().text(QStringLiteral("Ftp_Destination")).trimmed().isEmpty())
        return Failure{QStringLiteral("The site has no FTP server to publish to. Choose your Internet Provider, or "
                                      "enter its Destination Address in the advanced FTP settings.")};
    return {};
}

Result<PublishRun> writePublishRun(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("PublishSite, FTP, Module"));
    const QString sitePath = environment.session.sitePath();
    if (sitePath.isEmpty())
        return Failure{QStringLiteral("No site is open.")};
    // The site file itself must exist on disk, not only have a path.
    if (!FileExists(FolderOf(sitePath), FileNameOf(sitePath)))
        return Failure{sitePath + QStringLiteral(" does not exist.")};
    const Answer online =
        environment.messages.ask(QStringLiteral("Zembra will now publish your web site to the internet,\n"
                                                "you need to be online to do this.\n\n"
                                                "Are you connected to the internet?"),
                                 QStringLiteral("Are you online?"),
                                 MessageButtons::YesNo,
                                 MessageIcon::None);
    // Any answer but Yes fails with NotPublishedText before a script is written, so nothing is
    // uploaded.
    if (online != Answer::Yes)
        return Failure{NotPublishedText};
    auto files = WriteFtpScripts(user, password, environment);
    if (!files)
        return files.failure();
    // The runner's settings start as a copy of the environment's, then take this site's security,
    // script path and password, and a fresh counts object for each run.
    PublishRun run{files->batchPath, environment.runnerOptions};
    run.options.security = getFtpSecurity(environment.session);
    run.options.siteScript = files->scriptPath;
    run.options.password = password;
    run.options.siteCounts = std::make_shared<FtpSiteCounts>();
    // Without a readable record every file is sent, as on a first publish.
    if (auto record = readUploadRecord(environment.session.database()))
        run.options.uploads = std::make_shared<UploadRecord>(std::move(*record));
    else if (environment.progress)
        environment.progress(
            QStringLiteral("The record of earlier uploads could not be read, so every file is sent: ") + record.error(),
            -1);
    return run;
}

namespace {

// What arrived is recorded also when the upload failed or was stopped, so that the next
// publish sends only what is still missing or changed.
Status saveUploadRecord(SiteSession& session, const PublishRun* run)
{
    // A null run (writePublishRun failed) or a run without a record has nothing to save, which
    // counts as success.
    if (!run || !run->options.uploads)
        return {};
    if (auto recorded = writeUploadRecord(session.database(), *run->options.uploads); !recorded)
        return Failure{QStringLiteral("The record of the uploaded files could not be saved, so the next publish "
                                      "may send files that the server has already: ") +
                       recorded.error()};
    return {};
}

} // namespace

Status finishPublish(const Status& uploaded, const PublishEnvironment& environment, const PublishRun* run)
{
    SiteSession& session = environment.session;
    // The site stops counting as changed after every upload attempt, successful or not; only a
    // failed build in CreateAndPublish returns before reaching here.
    session.gSiteChanged = false;
    const Status recorded = saveUploadRecord(session, run);
    if (!uploaded)
        return recorded ? uploaded : Failure{uploaded.error() + QLatin1Char('\n') + recorded.error()};
    session.settings().setValue(QStringLiteral("Last_Published"), mediumDate(environment.clock().date()));
    if (auto saved = session.saveSettings(); !saved)
        return Failure{QStringLiteral("The date of the publish could not be stored: ") + saved.error()};
    // After a full upload, a record that could not be saved still makes the publish fail.
    return recorded;
}

Status CreateAndPublish(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    if (auto prepared = prepareToPublish(environment); !prepared)
        return prepared;
    if (environment.session.gSiteChanged) {
        // A failed build may leave the working folder half written: nothing of it is uploaded,
        // and the site stays marked as changed so that the next publish builds it again.
        if (auto built = environment.rebuildSite(); !built)
            return Failure{QStringLiteral("The site could not be built: ") + built.error()};
    }
    return PublishSite(user, password, environment);
}

Status PublishSite(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    auto run = writePublishRun(user, password, environment);
    if (!run)
        return finishPublish(run.failure(), environment);
    // The run is passed by pointer so that finishPublish can save the record of what this run
    // uploaded.
    return finishPublish(runPublishBatch(*run, environment), environment, &*run);
}

Status runPublishBatch(const PublishRun& run, const PublishEnvironment& environment)
{
    // A runBatch supplied by the caller replaces the built-in FTP runner entirely.
    if (environment.runBatch)
        return environment.runBatch(run.batchPath, run.options);
    return runFtpBatch(run.batchPath, run.options, environment.progress);
}

} // namespace zembra
