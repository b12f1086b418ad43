/*
 * Starts the desktop program. --help and --version are answered from the raw arguments before any
 * display is needed. Otherwise the whole command line is first offered to an instance already
 * running for this user and home folder, and this process ends if that instance takes it. If not,
 * this process listens for later starts itself, creates ZembraApplication, and opens each command
 * line handed over through InstanceHandover's signal.
 */
#include "app/instance_handover.h"
#include "app/zembra_application.h"
#include "site_data/site_upgrade.h"
#include "support/program_names.h"

#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QIcon>

namespace {

const char* const Usage =
    "usage: zembra [SITE | /r]\n"
    "\n"
    "Zembra, the desktop web-site builder.\n"
    "  SITE       a site file (.zbs) to open: its full path, or its path inside the\n"
    "             WebSites folder of the working folder (~/Zembra/WebSites/ unless set otherwise)\n"
    "  /r         start without the start dialog\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "When Zembra is already running for this user, SITE is opened in that window.\n"
    "The headless tools (build, publish, ...) are in zembra-cli; see zembra-cli --help.\n";

// --help and --version are answered before the application (and its display) exists.
bool answeredFromArguments(int argc, char* argv[], int& exitCode)
{
    // The first --help, -h or --version found anywhere in the arguments is answered, and every
    // other argument is then ignored.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            exitCode = 0;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Zembra %s\n", qPrintable(zembra::formatVersionText(zembra::ProgramVersion())));
            exitCode = 0;
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    int exitCode = 0;
    if (answeredFromArguments(argc, argv, exitCode))
        return exitCode;
    // The embedded browsers share one OpenGL context; this must be said before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(zembra::ProgramTitle);
    QApplication::setApplicationVersion(zembra::formatVersionText(zembra::ProgramVersion()));
    QApplication::setDesktopFileName(QStringLiteral("zembra"));
    // The arguments after the program name are joined with single spaces into one line, the form
    // taken by both ZembraApplication and the handover.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));

    const QString serverName = zembra::InstanceHandover::serverName(QDir::homePath());
    // Tried before listening, so a live instance is never displaced; listen later removes only a
    // socket that nobody answered on.
    if (zembra::InstanceHandover::handToRunningInstance(serverName, commandLine)) {
        std::fputs("Zembra is already running; it was given the command line.\n", stdout);
        return 0;
    }
    zembra::InstanceHandover handover;
    // A failed listen is only reported, and this instance runs on without receiving later starts.
    if (!handover.listen(serverName))
        std::fprintf(stderr, "zembra: a later start cannot reach this one: %s\n", qPrintable(handover.error()));

    // The program's own windows decide when it ends (closing the main window, Exit).
    QApplication::setQuitOnLastWindowClosed(false);
    const QString programFolder = zembra::thisProgramFolder();
    QApplication::setWindowIcon(QIcon(programFolder + QLatin1Char('/') + zembra::LogoFileName));
    // ZembraApplication gets this start's own command line; lines from later starts arrive through
    // openFromCommandLine.
    zembra::ZembraApplication zembra(zembra::ProgramContext(programFolder), commandLine);
    QObject::connect(&handover,
                     &zembra::InstanceHandover::commandLineReceived,
                     &zembra,
                     &zembra::ZembraApplication::openFromCommandLine);
    zembra.start();
    // Handed-over lines are read only while this event loop runs, so they are delivered after
    // start has returned.
    return QApplication::exec();
}
