#include "app/cli_commands.h"
#include "support/program_names.h"

#include <cstdio>

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(zembra::ProgramTitle);
    QCoreApplication::setApplicationVersion(QStringLiteral("4.00"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return zembra::cli::runCommand(QCoreApplication::arguments().mid(1), {out, err});
}
