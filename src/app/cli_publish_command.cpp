/*
 * Carries out zembra-cli publish. parse turns the options into PublishArguments. publishSite then
 * starts the web engine, opens the site and fills the login from the site's defaults and the
 * command line. It then hands CreateAndPublish an environment whose rebuild and index steps come
 * from the given builders. PublishMessages answers the core's questions, and the trustNewHostKey
 * callback decides on unknown SFTP host keys from the flag. Exit code 2 for a bad command line or
 * a missing user name, 1 for any later failure, 0 once the publish succeeds.
 */
#include "app/cli_publish_command.h"

#include "publishing/publish.h"
#include "publishing/publish_settings.h"
#include "site_data/site_lifecycle.h"

#include <QFileInfo>

namespace zembra::cli {

namespace {

// Printed on err with exit code 2 when parse refuses the command line.
const QString Usage = QStringLiteral(
    "usage: zembra-cli publish SITE.zbs [--user NAME] [--password-stdin] [--yes] [--submit] [--ca-file FILE]\n"
    "                          [--full] [--prune] [--connections N] [--trust-new-host-key]\n");

// The options as parsed; connections stays DefaultFtpConnections unless --connections gives a
// valid number.
struct PublishArguments
{
    QString sitePath;
    QString user;
    bool passwordFromInput = false;
    bool online = false;
    bool submit = false;
    bool trustNewHostKey = false;
    QString caFile;
    bool fullUpload = false;
    bool prune = false;
    int connections = DefaultFtpConnections;
};

// "--connections N": a whole number from 1 to MaxFtpConnections.
std::optional<int> connectionsOf(const QString& text)
{
    bool number = false;
    const int connections = text.toInt(&number);
    // Text that is not a whole number, such as 'four', fails, and so do 0 and any number above
    // MaxFtpConnections.
    if (!number || connections < 1 || connections > MaxFtpConnections)
        return std::nullopt;
    return connections;
}

std::optional<PublishArguments> parse(const QStringList& arguments)
{
    PublishArguments parsed;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments.at(index);
        // An option that needs a value but comes last, or --connections with an invalid number,
        // skips its own branch and reaches the final else; it starts with --, so parse fails.
        const bool hasValue = index + 1 < arguments.size();
        // A repeated option overwrites its earlier value, but a second site path fails. The site
        // path and the --ca-file path are made absolute against the current folder.
        if (argument == QLatin1String("--user") && hasValue)
            parsed.user = arguments.at(++index);
        else if (argument == QLatin1String("--ca-file") && hasValue)
            parsed.caFile = QFileInfo(arguments.at(++index)).absoluteFilePath();
        else if (argument == QLatin1String("--password-stdin"))
            parsed.passwordFromInput = true;
        else if (argument == QLatin1String("--yes"))
            parsed.online = true;
        else if (argument == QLatin1String("--submit"))
            parsed.submit = true;
        else if (argument == QLatin1String("--full"))
            parsed.fullUpload = true;
        else if (argument == QLatin1String("--prune"))
            parsed.prune = true;
        else if (argument == QLatin1String("--connections") && hasValue && connectionsOf(arguments.at(index + 1)))
            parsed.connections = *connectionsOf(arguments.at(++index));
        else if (argument == QLatin1String("--trust-new-host-key"))
            parsed.trustNewHostKey = true;
        else if (!argument.startsWith(QLatin1String("--")) && parsed.sitePath.isEmpty())
            parsed.sitePath = QFileInfo(argument).absoluteFilePath();
        else
            return std::nullopt;
    }
    if (parsed.sitePath.isEmpty())
        return std::nullopt;
    return parsed;
}

// Prints the core's messages; "Are you online?" is answered Yes with --yes, every other question No.
class PublishMessages final : public MessageSink
{
public:
    PublishMessages(QTextStream& err, bool online) : m_err(err), m_online(online) {}
    // Qt::endl flushes each message as soon as it is written.
    void inform(const QString& text, const QString&, MessageIcon) override { m_err << text << Qt::endl; }
    Answer ask(const QString& text, const QString& title, MessageButtons, MessageIcon) override
    {
        // Only a question whose title is exactly this text can get Yes, and only with --yes.
        const bool yes = m_online && title == QLatin1String("Are you online?");
        m_err << text << (yes ? " (answered Yes)" : " (answered No)") << Qt::endl;
        return yes ? Answer::Yes : Answer::No;
    }

private:
    QTextStream& m_err;
    bool m_online;
};

} // namespace

int publishSite(const QStringList& arguments, Console console, QTextStream& input, const PublishCommandSetup& setup)
{
    const auto parsed = parse(arguments);
    if (!parsed) {
        console.err << Usage;
        return 2;
    }
    ProgramContext context(setup.programFolder, setup.homeFolder);
    // The web engine is started before the site is opened; if it fails, its error is printed and
    // the run ends with 1.
    if (auto started = InitialiseWebEngine(context, QStringLiteral("/r")); !started) {
        console.err << started.error() << '\n';
        return 1;
    }
    PublishMessages messages(console.err, parsed->online);
    RunState runState;
    OpenedSite opened = OpenSite(parsed->sitePath, context, runState, messages);
    if (!opened.session)
        return 1;
    SiteSession& session = *opened.session;

    // The login starts from the site's saved defaults. --user replaces the user name, and the
    // password is replaced only with --password-stdin, by the first line of input.
    LoginEntry entry = loginDefaults(session);
    if (!parsed->user.isEmpty())
        entry.user = parsed->user;
    if (parsed->passwordFromInput)
        entry.password = input.readLine();
    entry.submit = parsed->submit;
    // Checked after the overrides, so a site with no stored user can still be published when
    // --user is given.
    if (entry.user.isEmpty()) {
        console.err << "zembra-cli publish: the site has no FTP user name; give one with --user\n";
        return 2;
    }
    if (auto accepted = acceptLogin(session, context, entry); !accepted) {
        console.err << accepted.error() << '\n';
        return 1;
    }

    // Each progress line goes to out and is flushed at once; the int argument is ignored.
    const ProgressCallback progress = [&console](const QString& text, int) {
        console.out << text << Qt::endl;
    };
    // The lambdas below capture session, context, messages, progress and setup by reference, all
    // of which live only for this call, so the environment must not be used after publishSite
    // returns.
    PublishEnvironment environment{session, context, messages, progress, {}, {}, {}, {}};
    environment.rebuildSite = [&] {
        return setup.builders.rebuildSite(session, context, messages, progress);
    };
    environment.writeIndexRedirect = [&](const QString& address) {
        return setup.builders.writeIndexRedirect(session, context, messages, address);
    };
    environment.runnerOptions.caFile = parsed->caFile;
    environment.runnerOptions.fullUpload = parsed->fullUpload;
    environment.runnerOptions.prune = parsed->prune;
    environment.runnerOptions.connections = parsed->connections;
    // An SFTP server whose host key is not known yet is trusted only when the user said so.
    environment.runnerOptions.trustNewHostKey = [&console, trust = parsed->trustNewHostKey](const SshHostKey& key) {
        // Prints the key question, naming the user's known_hosts file, then returns the answer
        // fixed by --trust-new-host-key; the flag is copied into the lambda.
        console.err << newHostKeyQuestion(key, knownHostsFile(userSshFolder()))
                    << (trust ? " (answered Yes: --trust-new-host-key)" : " (answered No)") << Qt::endl;
        if (!trust)
            console.err << "zembra-cli publish: compare the fingerprint with your provider's, then publish again "
                           "with --trust-new-host-key\n";
        return trust;
    };
    // The working folder may hold another site's build: always build before uploading.
    session.gSiteChanged = true;
    // The user and password are passed separately from entry, after acceptLogin has accepted them.
    if (auto published = CreateAndPublish(entry.user, entry.password, environment); !published) {
        console.err << "zembra-cli publish: " << published.error() << '\n';
        return 1;
    }
    console.out << "Published " << session.sitePath() << '\n';
    return 0;
}

} // namespace zembra::cli
