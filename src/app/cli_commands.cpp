/*
 * Dispatches zembra-cli's first argument to a command. A static table maps each command name to
 * its usage line, its help text and the function that runs it, and runCommand looks the name up
 * and passes the remaining arguments on. The same table produces the help text, so every command
 * in it is listed, in the map's sorted order of names. help, --help and --version are answered
 * before the lookup. With no arguments at all, help goes to err and the exit code is 2.
 */
#include "app/cli_commands.h"

#include "app/cli_build_command.h"
#include "app/cli_check_command.h"
#include "app/cli_publish_command.h"
#include "app/cli_site_commands.h"

#include <functional>
#include <map>

#include <QCoreApplication>
#include <QDir>

namespace zembra::cli {

namespace {

// One entry of the command table; usage and summary are read only by printHelp.
struct Command
{
    QString usage;
    QString summary;
    std::function<int(const QStringList&, Console)> run;
};

const std::map<QString, Command>& commands()
{
    // A function-local static, built on first use and shared by every later call; std::map keeps
    // the help listing sorted by command name.
    static const std::map<QString, Command> table{
        {QStringLiteral("build"),
         {QStringLiteral("build SITE.zbs [--output DIR] [--upgrade]"),
          QStringLiteral("write the whole site and its Index.htm into the working folder (or DIR); --upgrade "
                         "converts an older site file first"),
          buildSite}},
        {QStringLiteral("check"),
         {QStringLiteral("check SITE.zbs [--upgrade]"),
          QStringLiteral("build the site into the working folder and list what would be wrong with it on the web, "
                         "one line each (links and pictures, unpublished pages, name, description, home page); "
                         "exit code 0 with no problem, 1 with problems"),
          checkSiteBeforePublishing}},
        {QStringLiteral("info"),
         {QStringLiteral("info SITE.zbs"),
          QStringLiteral("show a site file's format version, pages, home page, layout and navigation"),
          showSiteInfo}},
        {QStringLiteral("new"),
         {QStringLiteral("new PATH"),
          QStringLiteral("create a site file from the blank template (\".ZBS\" is added unless the name ends in .zbs)"),
          createSite}},
        {QStringLiteral("publish"),
         {QStringLiteral("publish SITE.zbs [--user NAME] [--password-stdin] [--yes] [--submit] [--ca-file FILE] "
                         "[--full] [--prune] [--connections N] [--trust-new-host-key]"),
          QStringLiteral("build the site and upload what changed to its FTP server (the password is read from "
                         "standard input; --yes answers \"Are you online?\"; --submit also sends the site to the "
                         "directory; --full sends every file; --prune removes pages deleted from the site; "
                         "--connections sends on N connections at once, 1 to 8, 4 unless given; "
                         "--trust-new-host-key trusts an SFTP server not yet in known_hosts)"),
          [](const QStringList& arguments, Console console) {
              // A new stream on standard input for each publish run; publishSite reads the
              // password from it only with --password-stdin.
              QTextStream input(stdin);
              // The program folder, the user's home folder and the generator's builders are fixed
              // here, since publishSite takes them as a parameter.
              return publishSite(
                  arguments, console, input, {thisProgramFolder(), QDir::homePath(), programSiteBuilders()});
          }}},
        {QStringLiteral("renumber"),
         {QStringLiteral("renumber SITE.zbs"),
          QStringLiteral("give every unnumbered page its order numbers"),
          renumberSite}},
    };
    return table;
}

void printHelp(QTextStream& stream)
{
    stream << "Zembra " << QCoreApplication::applicationVersion() << ", headless tools\n\nusage:\n";
    for (const auto& [name, command] : commands())
        stream << "  zembra-cli " << command.usage << "\n      " << command.summary << '\n';
    stream << "  zembra-cli --version\n";
}

} // namespace

int runCommand(const QStringList& arguments, Console console)
{
    // No arguments is a usage error, with help on err and code 2; asking for help is not, with
    // help on out and code 0.
    if (arguments.isEmpty() || arguments.front() == QLatin1String("help") ||
        arguments.front() == QLatin1String("--help")) {
        printHelp(arguments.isEmpty() ? console.err : console.out);
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.front() == QLatin1String("--version")) {
        console.out << "Zembra " << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }
    // Command names are matched exactly, so for example 'Build' is reported as unknown.
    const auto found = commands().find(arguments.front());
    if (found == commands().end()) {
        console.err << "zembra-cli: unknown command '" << arguments.front() << "'\n";
        printHelp(console.err);
        return 2;
    }
    // The command name is dropped, so each command sees only its own arguments.
    return found->second.run(arguments.mid(1), console);
}

} // namespace zembra::cli
