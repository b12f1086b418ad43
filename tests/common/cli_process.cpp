/*
 * Starts zembra-cli as a child process, waits up to two minutes and collects its exit code,
 * standard output and standard error.
 */
#include "common/cli_process.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zembra::test {

CliRun runZembraCli(const QString& programFolder, const QStringList& arguments, const QString& home)
{
    QProcess process;
    // An empty home keeps the inherited environment unchanged.
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(programFolder + QStringLiteral("/zembra-cli"), arguments);
    // Closing input at once makes any prompt read end-of-file rather than wait.
    process.closeWriteChannel();
    CliRun run;
    // On timeout the default CliRun is returned: exit code -1 and empty output.
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace zembra::test
