/*
 * Carries out the small site-file commands. new creates a site through the core, with
 * ConsoleMessages answering No to every question. info reads a site file read-only, straight from
 * its tables, and prints a summary. renumber opens the file for change and assigns order numbers.
 * Each command takes exactly one argument and gives 2 for any other count, 1 on failure and 0 on
 * success.
 */
#include "app/cli_site_commands.h"

#include "ordering/order_numbers.h"
#include "site_data/database.h"
#include "site_data/program_context.h"
#include "site_data/site_file_check.h"
#include "site_data/site_lifecycle.h"
#include "site_data/site_session.h"
#include "site_data/site_upgrade.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace zembra::cli {

namespace {

// The query must name its count column NumRows. No row gives 0, and a query failure is passed on.
Result<qint64> countOf(const Database& site, const QString& sql)
{
    auto row = site.selectFirst(sql);
    if (!row)
        return row.failure();
    return row->has_value() ? (*row)->number(QStringLiteral("NumRows")) : 0;
}

// Writes the core's messages to the console; questions are answered No.
class ConsoleMessages final : public MessageSink
{
public:
    explicit ConsoleMessages(QTextStream& err) : m_err(err) {}
    void inform(const QString& text, const QString&, MessageIcon) override { m_err << text << '\n'; }
    Answer ask(const QString& text, const QString&, MessageButtons, MessageIcon) override
    {
        // Every question is declined, so nothing the core asks about during creation is agreed to.
        m_err << text << " (answered No)\n";
        return Answer::No;
    }

private:
    QTextStream& m_err;
};

} // namespace

int createSite(const QStringList& arguments, Console console)
{
    if (arguments.size() != 1) {
        console.err << "usage: zembra-cli new PATH\n";
        return 2;
    }
    ProgramContext context(thisProgramFolder());
    RunState runState;
    ConsoleMessages messages(console.err);
    // A relative path is made absolute against the current folder before the site is created.
    OpenedSite created = CreateNewSite(QFileInfo(arguments.front()).absoluteFilePath(), context, runState, messages);
    if (!created.session)
        return 1;
    console.out << "Created " << created.session->sitePath() << '\n';
    return 0;
}

int showSiteInfo(const QStringList& arguments, Console console)
{
    if (arguments.size() != 1) {
        console.err << "usage: zembra-cli info SITE.zbs\n";
        return 2;
    }
    const QString path = arguments.front();
    // Opened read-only and not through OpenSite, so info never converts or writes the file.
    auto site = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!site) {
        console.err << site.error() << '\n';
        return 1;
    }
    const auto version = SiteFileVersion(*site);
    // The tables are checked only once the version has been read; either failure ends the command
    // with 1.
    Status readable = version ? checkSiteTables(*site) : Status(version.failure());
    if (!readable) {
        console.err << readable.error() << '\n';
        return 1;
    }
    auto settings = site->selectFirst(QStringLiteral("select * from [Options]"));
    auto pages = countOf(*site, QStringLiteral("select count(*) as NumRows from Articles"));
    auto published = countOf(*site, QStringLiteral("select count(*) as NumRows from Pages_Article"));
    // All three queries run before any of them is checked, and the first one that failed is
    // reported. A query that succeeded is taken to give an empty error text.
    for (const QString& error : {settings.error(), pages.error(), published.error()}) {
        if (!error.isEmpty()) {
            console.err << path << " could not be read: " << error << '\n';
            return 1;
        }
    }
    // A file that passes the table check is still refused when its Options table has no row.
    if (!settings->has_value()) {
        console.err << path << " has no settings row: its Options table is empty.\n";
        return 1;
    }
    const Row& options = **settings;
    // The given default number is used when the settings row has no Homepage_ArtID.
    auto home = resolveHomePage(*site, options.number(QStringLiteral("Homepage_ArtID"), 99999));
    // A file older than ProgramVersion is marked as older. The home page is shown as
    // articles/art-N.htm (for example art-12.htm when it resolves to 12) and as (none) when
    // resolving fails or finds no page.
    console.out << "Site file:      " << path << '\n'
                << "Format version: " << formatVersionText(*version)
                << (*version < ProgramVersion() ? " (older: opening it offers the conversion)" : "") << '\n'
                << "Site name:      " << options.text(QStringLiteral("Site_Name")) << '\n'
                << "Pages:          " << *pages << '\n'
                << "Published:      " << *published << '\n'
                << "Home page:      "
                << (home && *home ? QStringLiteral("articles/art-%1.htm").arg(**home) : QStringLiteral("(none)"))
                << '\n'
                << "Layout:         " << options.text(QStringLiteral("Site_Layout")) << '\n'
                << "Navigate by:    " << options.text(QStringLiteral("File_Under")) << '\n';
    return 0;
}

int renumberSite(const QStringList& arguments, Console console)
{
    if (arguments.size() != 1) {
        console.err << "usage: zembra-cli renumber SITE.zbs\n";
        return 2;
    }
    // Opened with openSiteForChange rather than OpenSite, so no session is made; an open failure
    // is printed and gives 1.
    auto site = openSiteForChange(arguments.front());
    if (!site) {
        console.err << site.error() << '\n';
        return 1;
    }
    if (auto status = Assign_Order_Numbers(*site); !status) {
        console.err << status.error() << '\n';
        return 1;
    }
    console.out << "Order numbers are up to date.\n";
    return 0;
}

} // namespace zembra::cli
