/*
 * Helpers the benchmarks share: locating the bench scripts, running a program to its end for its
 * standard output, and generating an N-page site from the program's blank site with the
 * zembra_site.py script.
 */
#include "bench_sites.h"

#include "common/site_fixture.h"

#include <cstdio>

#include <QProcess>

namespace zembra::bench {

QString benchScripts()
{
    // An unset or empty ZEMBRA_BENCH_SCRIPTS falls back to the fixed folder.
    const QByteArray fromEnvironment = qgetenv("ZEMBRA_BENCH_SCRIPTS");
    return fromEnvironment.isEmpty() ? QStringLiteral("/work/shared/bench") : QString::fromLocal8Bit(fromEnvironment);
}

QString runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // The wait has no time limit. A failed start, a crash or a nonzero exit prints the program's
    // error output and gives an empty string, which callers cannot tell from a run that printed
    // nothing.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool generateSite(int pages, const QString& target)
{
    // Success is judged only by non-empty output, so a script that succeeds silently counts as a
    // failure.
    return !runProgram(QStringLiteral("/usr/bin/python3"),
                       {benchScripts() + QStringLiteral("/zembra_site.py"),
                        QString::number(pages),
                        test::programFolder() + QStringLiteral("/Blnk_Ste.zbs"),
                        target})
                .isEmpty();
}

} // namespace zembra::bench
