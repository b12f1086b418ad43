// Builds the shared pieces of 10,000 pages (head, banner, Topic panel, footer, a page text
// with two pictures) in one build context over a site of 100 Topics, as a whole-site build
// does. Prints the time, the text made and the warnings shown (none: every picture exists).
#include "common/site_fixture.h"
#include "generation/html_builders.h"
#include "generation/list_panel.h"
#include "generation/text_filters.h"

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace zembra;

namespace {

// Fixed; unlike the other benchmarks, the page count is not read from the command line.
constexpr int PageCount = 10000;

// Writes only the six-byte GIF header, enough for the file to exist. Gives the path back so it can
// go straight into a setting or the page text; a short write stops the program.
QString writePicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("GIF89a") != 6)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("site/images"));

    auto site = Database::open(test::copyTemplate(folder.path()), FileKind::SiteFile);
    if (!site)
        qFatal("%s", qPrintable(site.error()));
    // All pages go in one transaction. Category i % 100 gives each of the 100 Topics 100 pages.
    const Status added = site->transaction([&]() -> Status {
        for (int i = 0; i < PageCount; ++i)
            test::addPage(*site,
                          {{QStringLiteral("Title"), QStringLiteral("Page %1").arg(i)},
                           {QStringLiteral("Category"), QStringLiteral("Topic %1").arg(i % 100)},
                           {QStringLiteral("Show_Page"), -1}});
        return {};
    });
    if (!added)
        qFatal("%s", qPrintable(added.error()));

    SiteSettings settings;
    settings.setValue(QStringLiteral("Site_Name"), QStringLiteral("Bench"));
    // The banner points to a file that exists, so it raises no missing-picture warning.
    settings.setValue(QStringLiteral("Banner"), writePicture(folder.path() + QStringLiteral("/banner.gif")));
    settings.setValue(QStringLiteral("TotalWidth"), QStringLiteral("700"));
    // Both pictures are named by their full paths and both files exist.
    const QString pageText = QStringLiteral("<P>Text <img src=\"") +
                             writePicture(folder.path() + QStringLiteral("/a.gif")) +
                             QStringLiteral("\"> more <img src=\"") +
                             writePicture(folder.path() + QStringLiteral("/b.gif")) + QStringLiteral("\"></P>");

    ScriptedMessages messages;
    // One context serves every page, as in a whole-site build, and is given the site's database.
    BuildContext context(settings, folder.path() + QStringLiteral("/site"), messages, &*site);
    const Panel_Style style{QStringLiteral("WIDTH=150"),
                            QStringLiteral("FFFFCC"),
                            QStringLiteral("<BR>\r\n"),
                            QStringLiteral("Topics"),
                            1,
                            QStringLiteral("Size=10 ")};

    QElapsedTimer timer;
    timer.start();
    qsizetype bytes = 0;
    for (int i = 0; i < PageCount; ++i) {
        // Set before each page because the pieces below read the page title from the context.
        context.pageTitle = QStringLiteral("Page %1").arg(i);
        // The Topic panel with the current page's Topic, i % 100; an error stops the program.
        auto panel = List_Panel_HTML(
            context, style, {QStringLiteral("List_Categories"), {}}, QStringLiteral("Topic %1").arg(i % 100), false);
        if (!panel)
            qFatal("%s", qPrintable(panel.error()));
        // Only the page's length is kept, so bytes counts QString characters, and the printout
        // divides that count by a million.
        const QString page = Document_Head_HTML(context, Crumb_Text(0, QStringLiteral("Topic"), {}, {})) +
                             Home_Link_HTML(context) + *panel + Fix_Image_Paths(context, pageText, context.pageTitle) +
                             Footer_Advert_HTML(context) + Document_End_HTML();
        bytes += page.size();
    }
    // The time covers only the page loop, not creating the site and pictures.
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d pages' pieces built in %.3f s (%.1f MB of text), %lld messages\n",
                PageCount,
                seconds,
                bytes / 1e6,
                static_cast<long long>(messages.shown().size()));
    return 0;
}
