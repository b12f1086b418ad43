// Publishing an N-page site (default 2,000) with the built-in FTP runner to a local pyftpdlib
// server on 127.0.0.1, in one run: the first publish into an empty folder, the republish of the
// unchanged site, the republish after one page's body changed, and `lftp mirror -R` of the same
// folder to a second local server. DELAY_MS=n makes both servers wait n ms before each answer,
// as a distant server does. CONNECTIONS=n uploads on n connections at once (default: the
// runner's own). BENCH_LOG=1 prints the FTP log to stderr, each line after the milliseconds it came at.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "generation/generation_context.h"
#include "generation/site_build.h"
#include "publishing/publish.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <cstdio>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

using namespace zembra;

namespace {

const QString User = QStringLiteral("bench");
const QString Password = QStringLiteral("bench pw");

// The test suite's pyftpdlib server, serving home for User.
class Server
{
public:
    ~Server()
    {
        m_process.closeWriteChannel(); // the server ends when its input closes
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool start(const QString& home, int delayMs)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice()); // its log of every command is not read
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(ZEMBRA_FTP_TEST_SERVER),
                         QStringLiteral("--user"),
                         User + QLatin1Char(':') + Password + QLatin1Char(':') + home,
                         QStringLiteral("--delay-ms"),
                         QString::number(delayMs)});
        if (!m_process.waitForStarted(10000))
            return false;
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return false;
        }
        const QByteArray line = m_process.readLine().trimmed();
        m_port = line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
        return m_port > 0;
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    int port() const { return m_port; }

private:
    QProcess m_process;
    int m_port = 0;
};

// Every file under folder by relative path, with the SHA-256 of its bytes.
QHash<QString, QByteArray> fingerprints(const QString& folder)
{
    QHash<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly) && hash.addData(&file))
            files.insert(QDir(folder).relativeFilePath(file.fileName()), hash.result());
    }
    return files;
}

int changedFiles(const QHash<QString, QByteArray>& before, const QHash<QString, QByteArray>& after)
{
    int changed = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        changed += before.value(it.key()) != it.value() ? 1 : 0;
    return changed;
}

// Mirrors folder to the server's "site" folder with lftp; gives the seconds, or -1.
double lftpMirror(const QString& folder, const Server& server)
{
    QProcess lftp;
    lftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lftp.setStandardOutputFile(QProcess::nullDevice());
    const QString commands = QStringLiteral("set ftp:ssl-allow no; open -u %1,'%2' -p %3 ftp://127.0.0.1; "
                                            "mirror -R --no-perms %4 site")
                                 .arg(User, Password)
                                 .arg(server.port())
                                 .arg(folder);
    QElapsedTimer timer;
    timer.start();
    lftp.start(QStringLiteral("lftp"), {QStringLiteral("-c"), commands});
    if (!lftp.waitForFinished(-1) || lftp.exitStatus() != QProcess::NormalExit || lftp.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const int delayMs = qEnvironmentVariableIntValue("DELAY_MS");
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site.zbs"));
    if (!bench::generateSite(pages, site))
        return 1;
    QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
    const QString serverHome = dir.filePath(QStringLiteral("server"));
    const QString mirrorHome = dir.filePath(QStringLiteral("mirror"));
    QDir().mkpath(serverHome);
    QDir().mkpath(mirrorHome);
    Server server;
    Server mirrorServer;
    if (!server.start(serverHome, delayMs) || !mirrorServer.start(mirrorHome, delayMs)) {
        std::fprintf(stderr, "the FTP servers did not start\n");
        return 1;
    }

    ProgramContext context(test::programFolder(), dir.path());
    context.setTempFolder(dir.filePath(QStringLiteral("out/")));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QDir().mkpath(context.BaseFolder()); // where the script and batch file go
    RunState runState;
    ScriptedMessages messages{Answer::Yes};
    auto session = SiteSession::load(site, runState);
    if (!session)
        qFatal("%s", qPrintable(session.error()));
    const auto build = [&] {
        const ViewResult built = ViewSite(**session, context, messages, {});
        if (built.outcome != ViewResult::Outcome::Built)
            qFatal("the build failed: %s", qPrintable(built.error));
    };
    build();
    (*session)->settings().setValue(QStringLiteral("Ftp_Destination"), server.host());
    (*session)->settings().setValue(QStringLiteral("Ftp_Dir"), QStringLiteral("site/"));
    (*session)->settings().setValue(QStringLiteral("Other_Value"), QStringLiteral("FtpSecurity=Plain"));
    if (!(*session)->saveSettings())
        qFatal("the settings could not be saved");

    PublishEnvironment environment{**session, context, messages, {}, {}, {}, {}, {}};
    QString summary;
    const bool logAll = qEnvironmentVariableIsSet("BENCH_LOG");
    QElapsedTimer logClock;
    logClock.start();
    environment.progress = [&summary, logAll, &logClock](const QString& line, int) {
        if (line.contains(QLatin1String(" files sent, ")))
            summary = line;
        if (logAll)
            std::fprintf(stderr, "%8.3f %s\n", double(logClock.nsecsElapsed()) / 1e6, qPrintable(line));
    };
    if (const int connections = qEnvironmentVariableIntValue("CONNECTIONS"); connections > 0)
        environment.runnerOptions.connections = connections;
    environment.rebuildSite = [] {
        return Status();
    };
    environment.writeIndexRedirect = [&](const QString& address) {
        const BuildContext buildContext((*session)->settings(), context.TempFolder(), messages);
        return WriteIndexRedirect(buildContext, address);
    };
    const auto publishOnce = [&](const char* what) {
        (*session)->gSiteChanged = false;
        QElapsedTimer timer;
        timer.start();
        const Status published = CreateAndPublish(User, Password, environment);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!published)
            qFatal("the publish failed: %s", qPrintable(published.error()));
        std::printf("%-34s %8.3f s   %s\n", what, seconds, qPrintable(summary));
        std::fflush(stdout);
        return seconds;
    };

    std::printf("%d pages, %zu files to publish, %d ms before each server answer, %d connections\n",
                pages,
                static_cast<size_t>(fingerprints(context.TempFolder()).size()),
                delayMs,
                environment.runnerOptions.connections);
    const double first = publishOnce("first publish");
    const double unchanged = publishOnce("republish, nothing changed");

    const QHash<QString, QByteArray> before = fingerprints(context.TempFolder());
    if (!(*session)->database().execute(
            QStringLiteral("UPDATE Articles SET Body = Body || ' Changed.' WHERE ArtID = (SELECT MIN(ArtID) FROM "
                           "Articles WHERE Show_Page <> 0)")) ||
        !(*session)->pages().refresh())
        qFatal("the page could not be changed");
    build();
    const int changed = changedFiles(before, fingerprints(context.TempFolder()));
    std::printf("one page's body changed: the build changed %d file(s)\n", changed);
    publishOnce("republish, one page changed");

    const double mirror = lftpMirror(context.TempFolder(), mirrorServer);
    if (mirror < 0) {
        std::printf("lftp mirror -R failed (is lftp installed?)\n");
        return 1;
    }
    std::printf("%-34s %8.3f s\n", "lftp mirror -R, same folder", mirror);
    std::printf("first publish / lftp mirror: %.2f; unchanged republish / first publish: %.1f%%\n",
                first / mirror,
                100.0 * unchanged / first);
    return 0;
}
