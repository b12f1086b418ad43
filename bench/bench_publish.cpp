// Publishing an N-page site (default 2,000) with the built-in FTP runner to a local pyftpdlib
// server on 127.0.0.1, in one run: the first publish into an empty folder, the republish of the
// unchanged site, the republish after one page's body changed, and `lftp mirror -R` of the same
// folder to a second local server; the first publish, the unchanged republish and the mirror
// run ROUNDS times (3 unless given) into new folders, taking turns. DELAY_MS=n makes both servers wait n ms before each
// answer, as a distant server does. CONNECTIONS=n uploads on n connections at once (default: the runner's own).
// BENCH_LOG=1 prints the FTP log to stderr, each line after the milliseconds it came at.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "generation/generation_context.h"
#include "generation/site_build.h"
#include "publishing/publish.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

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

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// The processor time of this process so far (the servers and lftp run in processes of their
// own), or with RUSAGE_CHILDREN of its children that ended (lftp).
double processorSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& time) {
        return double(time.tv_sec) + double(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Mirrors folder to the server's folder remote with lftp; gives the seconds, or -1.
double lftpMirror(const QString& folder, const Server& server, const QString& remote)
{
    QProcess lftp;
    lftp.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lftp.setStandardOutputFile(QProcess::nullDevice());
    const QString commands = QStringLiteral("set ftp:ssl-allow no; open -u %1,'%2' -p %3 ftp://127.0.0.1; "
                                            "mirror -R --no-perms %4 %5")
                                 .arg(User, Password)
                                 .arg(server.port())
                                 .arg(folder, remote);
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
    (*session)->settings().setValue(QStringLiteral("Other_Value"), QStringLiteral("FtpSecurity=Plain"));
    // Each round publishes into a new folder of the server: a first publish.
    const auto useFolder = [&](int round) {
        (*session)->settings().setValue(QStringLiteral("Ftp_Dir"), QStringLiteral("site%1/").arg(round));
        if (!(*session)->saveSettings())
            qFatal("the settings could not be saved");
    };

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
        const double cpuBefore = processorSeconds();
        const Status published = CreateAndPublish(User, Password, environment);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!published)
            qFatal("the publish failed: %s", qPrintable(published.error()));
        std::printf("%-34s %8.3f s   %s (Zembra's processor time %.2f s)\n",
                    what,
                    seconds,
                    qPrintable(summary),
                    processorSeconds() - cpuBefore);
        std::fflush(stdout);
        return seconds;
    };

    std::printf("%d pages, %zu files to publish, %d ms before each server answer, %d connections\n",
                pages,
                static_cast<size_t>(fingerprints(context.TempFolder()).size()),
                delayMs,
                environment.runnerOptions.connections);
    // The first publish and lftp's mirror take turns, so that both meet the machine's ups and
    // downs alike; their medians are compared.
    const int rounds = std::max(1, qEnvironmentVariableIsSet("ROUNDS") ? qEnvironmentVariableIntValue("ROUNDS") : 3);
    QList<double> firsts;
    QList<double> mirrors;
    QList<double> unchangedRepublishes;
    for (int round = 1; round <= rounds; ++round) {
        useFolder(round);
        firsts << publishOnce(qPrintable(QStringLiteral("first publish, round %1").arg(round)));
        unchangedRepublishes << publishOnce(qPrintable(QStringLiteral("republish unchanged, round %1").arg(round)));
        const double lftpBefore = processorSeconds(RUSAGE_CHILDREN);
        const double mirror = lftpMirror(context.TempFolder(), mirrorServer, QStringLiteral("mirror%1").arg(round));
        if (mirror < 0) {
            std::printf("lftp mirror -R failed (is lftp installed?)\n");
            return 1;
        }
        mirrors << mirror;
        std::printf("%-34s %8.3f s   (lftp's processor time %.2f s)\n",
                    qPrintable(QStringLiteral("lftp mirror -R, round %1").arg(round)),
                    mirror,
                    processorSeconds(RUSAGE_CHILDREN) - lftpBefore);
    }
    const double first = median(firsts);
    const double mirror = median(mirrors);
    const double unchanged = median(unchangedRepublishes);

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

    std::printf("medians of %d rounds: first publish %.3f s, lftp mirror -R %.3f s, unchanged republish %.3f s\n",
                rounds,
                first,
                mirror,
                unchanged);
    std::printf("first publish / lftp mirror: %.2f; unchanged republish / first publish: %.1f%%\n",
                first / mirror,
                100.0 * unchanged / first);
    return 0;
}
