// First build of an N-page site (default 10,000: 100 Topics x 5 Subjects, unnumbered, so the
// numbering pass runs too), timed against Hugo on the same content and the file-writing
// floor, both measured by the shared bench scripts in the same run. Every run starts from
// an empty output folder with the disk synced, as theirs do.
// Targets: at most half of Hugo's time, within 4x the floor, peak memory under 150 MB.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "generation/site_build.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zembra;

namespace {

double firstNumberAfter(const QString& text, const QString& pattern)
{
    const auto match = QRegularExpression(pattern).match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

long peakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One first build of a fresh copy of the generated site; gives its seconds.
double timeOneBuild(const QString& generated, const QString& work)
{
    const QString site = work + QStringLiteral("/site.zbs");
    QFile::remove(site);
    QFile::copy(generated, site);
    QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
    ProgramContext context(test::programFolder(), work);
    context.setTempFolder(work + QStringLiteral("/out/"));
    QDir(work + QStringLiteral("/out")).removeRecursively();
    QDir().mkpath(work + QStringLiteral("/out"));
    // As the Hugo and floor scripts do: the last run's files reach the disk before the clock
    // starts, so no run pays for writing back the one before.
    ::sync();
    RunState runState;
    ScriptedMessages messages;
    QElapsedTimer timer;
    timer.start();
    auto session = SiteSession::load(site, runState);
    if (!session)
        qFatal("%s", qPrintable(session.error()));
    const ViewResult result = ViewSite(**session, context, messages, {});
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (result.outcome != ViewResult::Outcome::Built)
        qFatal("the build failed: %s", qPrintable(result.error));
    if (!messages.shown().isEmpty())
        std::fprintf(stderr,
                     "build warnings: %lld, first: %s\n",
                     qlonglong(messages.shown().size()),
                     qPrintable(messages.shown().first().text));
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int runs = qEnvironmentVariableIsSet("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 5;
    QTemporaryDir dir;
    const QString generated = dir.filePath(QStringLiteral("generated.zbs"));
    if (!bench::generateSite(pages, generated))
        return 1;

    QList<double> times;
    std::printf("zembra runs (s):");
    for (int i = 0; i < runs; ++i) {
        times << timeOneBuild(generated, dir.path());
        std::printf(" %.3f", times.last());
        std::fflush(stdout);
    }
    std::printf("\n");
    std::sort(times.begin(), times.end());
    const double zembra = times.at(times.size() / 2);
    const long memoryKb = peakMemoryKb();
    std::printf("zembra build: %d pages, first build (numbering included), median of %d: %.3f s, peak RSS %.0f MB "
                "(target < 150 MB)\n",
                pages,
                runs,
                zembra,
                double(memoryKb) / 1024.0);

    const QString hugo = bench::runProgram(
        QStringLiteral("bash"), {bench::benchScripts() + QStringLiteral("/run_hugo.sh"), QString::number(pages)});
    const double hugoSeconds = firstNumberAfter(hugo, QStringLiteral("median wall ([0-9.]+) s"));
    const QString floor = bench::runProgram(
        QStringLiteral("bash"), {bench::benchScripts() + QStringLiteral("/run_floor.sh"), QString::number(pages)});
    const double floorSeconds = firstNumberAfter(floor, QStringLiteral("mirror .*median ([0-9.]+) s"));
    std::printf("%s%s", qPrintable(hugo), qPrintable(floor));
    if (hugoSeconds > 0)
        std::printf("zembra / hugo: %.2f (target <= 0.50)\n", zembra / hugoSeconds);
    else
        std::printf("hugo: not measured\n");
    if (floorSeconds > 0)
        std::printf("zembra / floor: %.2f (target <= 4.0)\n", zembra / floorSeconds);
    else
        std::printf("floor: not measured\n");
    return 0;
}
