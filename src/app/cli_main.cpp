/*
 * Starts zembra-cli: sets the program name and the version text that help and --version print,
 * then runs one command on stdout and stderr and returns its exit code as the process's.
 */
#include "app/cli_commands.h"
#include "site_data/site_upgrade.h"
#include "support/program_names.h"

#include <cstdio>

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(zembra::ProgramTitle);
    QCoreApplication::setApplicationVersion(zembra::formatVersionText(zembra::ProgramVersion()));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return zembra::cli::runCommand(QCoreApplication::arguments().mid(1), {out, err});
}
