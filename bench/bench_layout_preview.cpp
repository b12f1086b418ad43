// The layout dialog's preview on an N-page site (default 10,000: 100 Topics x 5 Subjects):
// every click in the dialog saves the settings, numbers the pages and writes the home page
// and its three panel previews. The first preview numbers the whole (unnumbered) site; the
// later ones, one per layout and "Navigate by", have nothing to number. The dialog reads the
// navigation lists once per opening, so the first preview of a new opening is timed too.
// Target: one preview well under a second.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "generation/layout_preview.h"
#include "site_data/layout_settings.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace zembra;

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir work;
    const QString site = work.path() + QStringLiteral("/site.zbs");
    if (!bench::generateSite(pages, site))
        return 1;
    ProgramContext context(test::programFolder(), work.path());
    context.setTempFolder(work.path() + QStringLiteral("/out/"));
    RunState runState;
    ScriptedMessages messages;
    auto session = SiteSession::load(site, runState);
    if (!session)
        qFatal("%s", qPrintable(session.error()));
    LayoutPreview preview(**session, context, messages);

    QElapsedTimer timer;
    timer.start();
    if (preview.PreviewLayout1() != LayoutPreview::Outcome::Written)
        qFatal("the first preview was not written");
    const double first = timer.nsecsElapsed() / 1e9;

    timer.restart();
    {
        LayoutPreview opening(**session, context, messages);
        if (opening.PreviewLayout1() != LayoutPreview::Outcome::Written)
            qFatal("the preview of a new opening was not written");
    }
    const double opened = timer.nsecsElapsed() / 1e9;

    struct Case
    {
        QString fileUnder;
        QString layout;
    };
    const QList<Case> cases{{FileUnderTopicSubject, LayoutLeftEdge},
                            {FileUnderTopicSubject, LayoutChannel},
                            {FileUnderTopicSubject, LayoutIndexed},
                            {FileUnderTopicSubject, LayoutLayered},
                            {FileUnderPageTitle, LayoutIndexed},
                            {FileUnderPageTitle, LayoutLayered}};
    constexpr int Rounds = 5;
    std::printf("layout preview, %d pages\n", pages);
    std::printf("  first preview (numbers the whole site): %.3f s\n", first);
    std::printf("  first preview of a new opening (site numbered): %.3f s\n", opened);
    double worst = 0;
    for (const Case& one : cases) {
        (*session)->settings().setValue(QStringLiteral("File_Under"), one.fileUnder);
        chooseLayout((*session)->settings(), one.layout);
        QList<double> seconds;
        for (int round = 0; round < Rounds; ++round) {
            timer.restart();
            if (preview.PreviewLayout1() != LayoutPreview::Outcome::Written)
                qFatal("a preview was not written");
            seconds << timer.nsecsElapsed() / 1e9;
        }
        std::sort(seconds.begin(), seconds.end());
        worst = std::max(worst, seconds.last());
        std::printf("  %-13s %-9s median %.3f s, slowest %.3f s\n",
                    qPrintable(one.fileUnder),
                    qPrintable(one.layout),
                    seconds[Rounds / 2],
                    seconds.last());
    }
    std::printf("  slowest preview: %.3f s (target: well under 1 s)\n", worst);
    if (!messages.shown().isEmpty())
        std::printf("  messages: %s\n", qPrintable(messages.shown().first().text));
    return 0;
}
