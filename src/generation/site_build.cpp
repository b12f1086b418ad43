/*
 * Runs the whole-site build. ViewSite rejects a second request, locks the menus and checks for
 * pages, then calls UpdateSite. UpdateSite times the run, turns on memory-mapped reads, renumbers
 * the pages and calls CreateAllPages. That prepares the folders, writes every article page
 * (gathering highlight entries when filed under Topic/Subject), writes the highlight pages and
 * copies pictures. One BuildContext and one PageFileWriter carry settings and output through these
 * steps, and writer.finish ends them. WriteIndexRedirect writes, or removes, the index file that
 * forwards to the home page.
 */
#include "generation/site_build.h"

#include "generation/article_page.h"
#include "generation/counter_script.h"
#include "generation/highlight_pages.h"
#include "generation/page_file.h"
#include "generation/page_list.h"
#include "generation/page_settings.h"
#include "generation/site_files.h"
#include "ordering/order_numbers.h"
#include "site_data/site_file_check.h"
#include "support/dates.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDateTime>
#include <QFile>

namespace zembra {

namespace {

const QString CrLfText = QStringLiteral("\r\n");

// Both readings in UpdateSite go through here, so a fixed clock gives a fixed duration: readings
// of 100 and then 107 report 7 seconds.
qint64 nowSeconds(const BuildHooks& hooks)
{
    return hooks.clockSeconds ? hooks.clockSeconds() : QDateTime::currentSecsSinceEpoch();
}

// A percent of -1 is passed where no percentage is known; an unset callback makes the report do
// nothing.
void report(const ProgressCallback& callback, const QString& text, int percent = -1)
{
    if (callback)
        callback(text, percent);
}

// Every line, the last included, ends with CR LF, so the text ends with a line break.
QString linesWithCrLf(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + CrLfText;
    return text;
}

// Copies a picture that a setting names into the images folder; a blank, a colour or a
// missing file is passed over silently.
void copySettingPicture(BuildContext& buildContext, const QString& value)
{
    if (value.trimmed().isEmpty())
        return;
    buildContext.copyPicture(value);
}

// selectFirst gives an optional row; with no row the count is 0, which Create_All_Article_Pages
// turns into a -1 percentage.
Result<qint64> publishedPageCount(const Database& site)
{
    auto row = site.selectFirst(QStringLiteral("select count(*) as NumRows from Pages_Article"));
    if (!row)
        return row.failure();
    return row->has_value() ? (*row)->number(QStringLiteral("NumRows")) : 0;
}

// A build reads the whole site file several times over; through a memory map each read
// takes the page straight from the system's cache instead of copying it out each time.
// Only while the build runs: reading a mapped file that fails ends the program instead of
// giving an error, a risk worth taking for the seconds of a build but not for a whole session.
class MappedReads
{
public:
    explicit MappedReads(Database& site) : m_site(site)
    {
        (void)m_site.execute(QStringLiteral("PRAGMA mmap_size = %1").arg(MappedBytes));
    }
    MappedReads(const MappedReads&) = delete;
    MappedReads& operator=(const MappedReads&) = delete;
    ~MappedReads() { (void)m_site.execute(QStringLiteral("PRAGMA mmap_size = 0")); }

private:
    static constexpr qint64 MappedBytes = qint64(1) << 30;
    Database& m_site;
};

} // namespace

// The flag follows the menus: while they are off an operation runs, and ViewSite's guard turns
// away any request until they are on again.
void EnableMainMenus(SiteSession& session, const BuildHooks& hooks, bool on)
{
    if (hooks.enableMenus)
        hooks.enableMenus(on);
    session.gOperationRunning = !on;
}

ViewResult ViewSite(SiteSession& session, const ProgramContext& context, MessageSink& messages, const BuildHooks& hooks)
{
    TraceProc(QStringLiteral("ViewSite, Functions, Module"));
    ViewResult result;
    // Window events run during a build, so a second request can arrive; it is ignored.
    if (session.gOperationRunning) {
        result.outcome = ViewResult::Outcome::AlreadyRunning;
        return result;
    }
    // Every return after this point turns the menus back on before returning.
    EnableMainMenus(session, hooks, false);
    // An error from SiteHasNoPages is shown and returned with the default outcome, Failed.
    const auto noPages = SiteHasNoPages(session.sitePath());
    if (!noPages) {
        result.error = noPages.error();
        messages.inform(
            QStringLiteral("The site could not be built.\n\n") + result.error, ProgramTitle, MessageIcon::Critical);
        EnableMainMenus(session, hooks, true);
        return result;
    }
    if (*noPages) {
        messages.inform(NoPagesMessage, ProgramTitle, MessageIcon::None);
        EnableMainMenus(session, hooks, true);
        result.outcome = ViewResult::Outcome::NoPages;
        return result;
    }
    Status built = UpdateSite(session, context, messages, hooks);
    // A failed build is carried into home as its failure, so both failures share the error path
    // below.
    Result<QString> home =
        built ? session.HomepageAddress(true, context.TempFolder()) : Result<QString>(built.failure());
    if (!home) {
        result.error = home.error();
        messages.inform(
            QStringLiteral("The site could not be built.\n\n") + result.error, ProgramTitle, MessageIcon::Critical);
        EnableMainMenus(session, hooks, true);
        return result;
    }
    result.homeAddress = *home;
    // An empty address still counts as Built; only the extra message differs.
    if (home->isEmpty())
        messages.inform(QStringLiteral("No page of this site is published, so there is nothing to show. Tick "
                                       "'Publish this page' on the pages that belong on the web site."),
                        ProgramTitle,
                        MessageIcon::Information);
    // gSiteChanged is cleared and Last_Updated is stamped even when no page is published; a failed
    // save only warns, and the outcome stays Built.
    session.gSiteChanged = false;
    const QDate today = hooks.today ? hooks.today() : QDate::currentDate();
    session.settings().setValue(QStringLiteral("Last_Updated"), mediumDate(today));
    if (auto saved = session.saveSettings(); !saved)
        messages.inform(QStringLiteral("The date of this update could not be saved: ") + saved.error(),
                        ProgramTitle,
                        MessageIcon::Warning);
    EnableMainMenus(session, hooks, true);
    result.outcome = ViewResult::Outcome::Built;
    return result;
}

Status UpdateSite(SiteSession& session, const ProgramContext& context, MessageSink& messages, const BuildHooks& hooks)
{
    const qint64 started = nowSeconds(hooks);
    report(hooks.progress, QStringLiteral("Updating site, please wait ..."));
    // mapped lives until UpdateSite returns, so the map covers the numbering and all the page
    // writing, and it is undone on failure too.
    const MappedReads mapped(session.database());
    Status built = Refresh_Order_Numbers(session);
    if (built)
        built = CreateAllPages(session, context, messages, hooks.status);
    // The status label is cleared whatever the outcome; on failure the progress label is cleared
    // as well, so no "Done" appears.
    report(hooks.status, QString());
    if (!built) {
        report(hooks.progress, QString());
        return built;
    }
    const qint64 seconds = nowSeconds(hooks) - started;
    report(hooks.progress, QStringLiteral("Done: In %1 seconds").arg(seconds));
    return {};
}

Status CreateAllPages(SiteSession& session,
                      const ProgramContext& context,
                      MessageSink& messages,
                      const ProgressCallback& status)
{
    TraceProc(QStringLiteral("CreateAllPages, Functions, Module"));
    const QString tempFolder = withSlash(context.TempFolder());
    // A build into a folder of its own (outside the base folder) leaves the base folder alone.
    const QString baseFolder = tempFolder.startsWith(context.BaseFolder()) ? context.BaseFolder() : tempFolder;
    if (auto prepared = PrepareOutputFolders(baseFolder, tempFolder); !prepared)
        return Failure{QStringLiteral("The folders of the generated site could not be prepared: ") + prepared.error()};

    BuildContext buildContext(session.settings(), tempFolder, messages, &session.database());
    buildContext.setPictureFolder(context.LocalImagesFolder());
    PageFileWriter writer;
    buildContext.setFileWriter(&writer);
    // Highlight entries are gathered, and highlight pages written, only when pages are filed under
    // Topic/Subject.
    const bool withHighlights = fileUnderOf(buildContext) == FileUnderTopicSubject;
    HighlightIndex highlights;
    if (auto written =
            Create_All_Article_Pages(session, buildContext, writer, status, withHighlights ? &highlights : nullptr);
        !written)
        return written;
    if (withHighlights) {
        if (auto written = Create_All_CatSect_Pages(buildContext, writer, status, &highlights); !written)
            return written;
    }
    // Pictures are copied after all pages are written and before writer.finish; copySettingPicture
    // skips blank values.
    copySettingPicture(buildContext, context.programFolder() + QLatin1Char('/') + LogoFileName);
    for (const QString& field : {QStringLiteral("Background_Image"),
                                 QStringLiteral("CatPanel0"),
                                 QStringLiteral("CatPanel2"),
                                 QStringLiteral("CatPanel1")})
        copySettingPicture(buildContext, buildContext.setting(field));
    // The build's status is that of finish, so a failure there fails the build even after every
    // page was written.
    return writer.finish();
}

Status Create_All_Article_Pages(SiteSession& session,
                                BuildContext& buildContext,
                                PageFileWriter& writer,
                                const ProgressCallback& status,
                                HighlightIndex* highlights)
{
    TraceProc(QStringLiteral("Create_All_Article_Pages, BuildArticles, Module"));
    const QString fileUnder = fileUnderOf(buildContext);
    if (fileUnder != FileUnderTopicSubject)
        highlights = nullptr; // the build list is in another order
    // Filed under page title or none, pages come in descending pageorder; otherwise the statement
    // has no order by, and the rows come as Pages_Article gives them.
    const QString sql = fileUnder == FileUnderPageTitle || fileUnder == FileUnderNone
                            ? QStringLiteral("select * from Pages_Article order by pageorder desc")
                            : QStringLiteral("select * from Pages_Article");
    // Repairs the home page first, so that every page links to an existing one; the Home
    // links lead to a published page.
    qint64 homePage = 0;
    // A failure to get the home page stops the build before any page is written; a home id of 0 or
    // less leaves the context unchanged.
    if (auto home = session.HomepageAddress(false, buildContext.tempFolder(), &homePage); !home)
        return home.failure();
    if (homePage > 0)
        buildContext.setHomePageId(homePage);
    // The count is taken once, before the walk, and serves only the percentages.
    auto count = publishedPageCount(session.database());
    if (!count)
        return count.failure();
    auto pages = PageList::open(session.database(), sql);
    if (!pages)
        return pages.failure();
    const QString layout = layoutOf(buildContext);
    ArticlePageState state;
    qint64 written = 0;
    while (true) {
        auto more = pages->next();
        if (!more)
            return more.failure();
        if (!*more)
            break;
        const Row& page = pages->current();
        // The percentage is pages written so far over the count: with 40 pages, the eleventh
        // reports 10 * 100 / 40 = 25. A count of 0 gives -1.
        report(status,
               QStringLiteral("Creating '") + page.text(QStringLiteral("Title")) + QLatin1Char('\''),
               *count > 0 ? int(written * 100 / *count) : -1);
        // The next page's ArtID comes from the list's look-ahead, so no second query is needed;
        // the same state object is passed for every page.
        auto html = Article_Page_HTML(buildContext, state, {page, pages->nextArtId()}, layout);
        if (!html)
            return html.failure();
        const QString path = buildContext.tempFolder() + articleFileName(page.number(QStringLiteral("ArtID")));
        if (auto saved = writer.writePage(path, html->html); !saved)
            return saved;
        // A page joins the highlight index only after its file is written.
        if (highlights)
            highlights->add(page);
        ++written;
    }
    return {};
}

Result<QString> WriteIndexRedirect(const BuildContext& buildContext, const QString& address)
{
    // The file name is appended directly, so the context's tempFolder must end with a separator,
    // as withSlash gives it in CreateAllPages.
    const QString path = buildContext.tempFolder() + IndexFileName;
    if (address.isEmpty()) {
        // Without a page to forward to, an index left by an earlier build would lead nowhere.
        if (QFile::exists(path) && !QFile::remove(path))
            return Failure{QStringLiteral("%1 could not be removed.").arg(path)};
        return QString();
    }
    // The meta refresh with a delay of 0 sends the browser straight on to the address.
    const QString text = linesWithCrLf({
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"REFRESH\" content=\"0; URL=") + address + QStringLiteral("\">"),
        QStringLiteral("<title>Homepage</title>"),
        Counter_Script_HTML(buildContext),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    });
    // A failed write gives the failure and no path.
    if (auto written = replaceTextFile(path, text); !written)
        return written.failure();
    return path;
}

} // namespace zembra
