#pragma once

#include "generation/generation_context.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/progress.h"

#include <functional>

#include <QDate>
#include <QString>

// The whole-site build: the generated site's pages under the working folder, written in one
// pass from the open site, its live settings included.
namespace zembra {

class PageFileWriter;

// What a build tells the windows (or the command line) while it runs.
struct BuildHooks
{
    // The progress labels: "Updating site, please wait ...", then "Done: In n seconds".
    ProgressCallback progress;
    // The status labels: "Creating '<title>'" once per page (the GUI lets window events run
    // there), "" when the build ends.
    ProgressCallback status;
    // Enables or disables the main window's menus (EnableMainMenus).
    std::function<void(bool on)> enableMenus;
    // Seconds since the epoch and today's date; the system clock when unset (tests fix them).
    std::function<qint64()> clockSeconds;
    std::function<QDate()> today;
};

// Enables or disables the main menus; gOperationRunning is set while they are disabled.
void EnableMainMenus(SiteSession& session, const BuildHooks& hooks, bool on);

struct ViewResult
{
    enum class Outcome
    {
        Built,
        NoPages,        // the no-pages message was shown; nothing was written
        AlreadyRunning, // another build runs; this request was ignored
        Failed,         // the failure was shown; the menus are usable again
    };
    Outcome outcome = Outcome::Failed;
    QString homeAddress; // Built: the file:/// address of the home page to show
    QString error;       // Failed: why
};

inline const QString NoPagesMessage = QStringLiteral(
    "You have not created any pages yet. Use Page Content to enter pages and then return to this screen.");

// The user's request to see the site: builds it with the menus locked, clears gSiteChanged
// and stamps Last_Updated. The caller shows the home page (and its View Site tab).
ViewResult
ViewSite(SiteSession& session, const ProgramContext& context, MessageSink& messages, const BuildHooks& hooks);

// The timed build: numbers the pages, writes every page, reports "Done: In n seconds".
// A failure is given back without "Done".
Status UpdateSite(SiteSession& session, const ProgramContext& context, MessageSink& messages, const BuildHooks& hooks);

// The build itself: empties the four output folders, writes the article pages, the highlight
// pages (navigated by "Topic/Subject") and copies the logo and background pictures.
Status CreateAllPages(SiteSession& session,
                      const ProgramContext& context,
                      MessageSink& messages,
                      const ProgressCallback& status);

// One file per published page, articles/art-<ArtID>.htm, in the order of the build list
// (descending page order when navigated by page title). highlights, when given, gathers the
// entries of the highlight pages from the same walk (navigated by "Topic/Subject" only,
// where the build list is in Mini_Articles' order).
class HighlightIndex;
Status Create_All_Article_Pages(SiteSession& session,
                                BuildContext& buildContext,
                                PageFileWriter& writer,
                                const ProgressCallback& status,
                                HighlightIndex* highlights = nullptr);

// Index.htm in the generated site's folder, forwarding to the address (the home page's
// relative address), with the hit-counter script in its head. Gives the file's path, or ""
// when the address is empty: then no index is written and one left by an earlier build is removed.
Result<QString> WriteIndexRedirect(const BuildContext& buildContext, const QString& address);

} // namespace zembra
