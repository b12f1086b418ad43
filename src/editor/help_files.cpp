/*
 * Finds or builds the program's help pages. builtHelpContents looks through helpFolders for a
 * contents page that is at least as new as the help site file. When there is none, HelpContents
 * asks the user, then buildHelpInto builds the site into helpBuildFolder. It copies the site file
 * into a temporary folder, loads the copy as a session, disables the main menus and points the
 * context's temp folder at the target while UpdateSite runs. Afterwards it restores both.
 */
#include "editor/help_files.h"

#include "site_data/run_state.h"
#include "site_data/site_session.h"
#include "support/file_copy.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zembra {

namespace {

QString contentsPageIn(const QString& folder)
{
    // folder must already end in '/', as helpFolders and helpBuildFolder give it; for "/u/help/"
    // this yields "/u/help/articles/" followed by HelpContentsFile.
    return folder + QStringLiteral("articles/") + HelpContentsFile;
}

QString helpSitePath(const ProgramContext& context)
{
    return context.programFolder() + QLatin1Char('/') + HelpSiteFileName;
}

// Builds the help site into folder. Every failure is given back with its reason.
Status buildHelpInto(ProgramContext& context, const QString& folder, MessageSink& messages, const BuildHooks& hooks)
{
    // Checked before mkpath, so a missing site file leaves no empty folder behind.
    if (!QFileInfo::exists(helpSitePath(context)))
        return Failure{QStringLiteral("The help site ") + helpSitePath(context) + QStringLiteral(" is missing.")};
    if (!QDir().mkpath(folder))
        return Failure{QStringLiteral("The folder ") + folder + QStringLiteral(" could not be made.")};
    // The build numbers the pages and stamps the site: it works on a copy.
    const QTemporaryDir work;
    if (!work.isValid())
        return Failure{QStringLiteral("No temporary folder: ") + work.errorString()};
    const QString copy = work.filePath(HelpSiteFileName);
    if (auto copied = copyFileReplacing(helpSitePath(context), copy); !copied)
        return copied;
    // Gives the owner read and write on the copy, whatever permissions the copy came with, because
    // the build writes into it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    RunState runState;
    auto session = SiteSession::load(copy, runState);
    if (!session)
        return session.failure();
    // Reached only once the session has loaded; from here on the menus are enabled again and the
    // temp folder reset, whatever UpdateSite returns.
    EnableMainMenus(**session, hooks, false);
    context.setTempFolder(folder);
    const Status built = UpdateSite(**session, context, messages, hooks);
    context.resetTempFolder();
    EnableMainMenus(**session, hooks, true);
    return built;
}

} // namespace

QString configureHelpQuestion()
{
    return QStringLiteral("As you have not run Help before your help files need to be configured.") +
           QStringLiteral("\n\n") + QStringLiteral("Do you want to do this now (this should take about 1 minute)?");
}

QStringList helpFolders(const ProgramContext& context)
{
    return {context.userDataFolder() + QStringLiteral("help/"), withSlash(context.programFolder())};
}

QString builtHelpContents(const ProgramContext& context)
{
    const QFileInfo site(helpSitePath(context));
    for (const QString& folder : helpFolders(context)) {
        const QString page = contentsPageIn(folder);
        if (!FileExists(page))
            continue;
        // A page older than the site file was built from an earlier site, so the search moves on
        // to the next folder. If the site file is missing, any existing page is accepted.
        if (site.exists() && QFileInfo(page).lastModified() < site.lastModified())
            continue;
        return page;
    }
    return QString();
}

QString helpBuildFolder(const ProgramContext& context)
{
    // An installed program, or a program folder that takes no new files, keeps the help per user.
    const QString programFolder = withSlash(context.programFolder());
    // True only when the per-user program folder is the program folder itself and that folder is
    // writable; otherwise the build goes under the user data folder.
    const bool besideProgram =
        context.userProgramFolder() == context.programFolder() && FolderIsWritable(programFolder);
    return besideProgram ? programFolder : context.userDataFolder() + QStringLiteral("help/");
}

QString HelpContents(ProgramContext& context,
                     MessageSink& messages,
                     const BuildHooks& hooks,
                     const std::function<void(bool busy)>& busy)
{
    TraceProc(QStringLiteral("HelpContents, mnuHelpContents, Menu Command"));
    // Help that is already built opens without any question.
    if (const QString page = builtHelpContents(context); !page.isEmpty())
        return page;
    if (messages.ask(configureHelpQuestion(), ConfigureHelpTitle, MessageButtons::YesNo, MessageIcon::Question) !=
        Answer::Yes)
        return QString();

    const QString folder = helpBuildFolder(context);
    // busy is optional; an empty function is simply not called.
    if (busy)
        busy(true);
    const Status built = buildHelpInto(context, folder, messages, hooks);
    // Resetting here covers every return of buildHelpInto, including the ones that happen before
    // it set the folder.
    context.resetTempFolder();
    if (busy)
        busy(false);
    const QString page = contentsPageIn(folder);
    // A build that reports success but leaves no contents page also counts as failed; only a real
    // error is written to the log.
    if (!built || !FileExists(page)) {
        if (!built)
            qCWarning(zembraLog).noquote() << "help not built:" << built.error();
        messages.inform(HelpFailedMessage, ProgramTitle, MessageIcon::Critical);
        return QString();
    }
    return page;
}

} // namespace zembra
