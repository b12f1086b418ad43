// Publishing an N-page site (default 500) with the built-in FTP runner to a local pyftpdlib
// server on 127.0.0.1: the first publish into an empty folder and the republish over the tree
// now on the server, each repeated RUNS times (default 3) with a fresh server folder. Prints
// every run, the median, and the files a second that makes. BENCH_LOG=1 prints the FTP log to
// stderr.
#include "bench_sites.h"
#include "common/site_fixture.h"
#include "generation/generation_context.h"
#include "generation/site_build.h"
#include "publishing/publish.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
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
    bool start(const QString& home)
    {
        m_process.setStandardErrorFile(QProcess::nullDevice()); // its log of every command is not read
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral(ZEMBRA_FTP_TEST_SERVER),
                         QStringLiteral("--user"),
                         User + QLatin1Char(':') + Password + QLatin1Char(':') + home});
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

private:
    QProcess m_process;
    int m_port = 0;
};

int filesUnder(const QString& folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const int runs = qEnvironmentVariableIsSet("RUNS") ? qEnvironmentVariableIntValue("RUNS") : 3;
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("site.zbs"));
    if (!bench::generateSite(pages, site))
        return 1;
    QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
    const QString serverHome = dir.filePath(QStringLiteral("server"));
    QDir().mkpath(serverHome);
    Server server;
    if (!server.start(serverHome)) {
        std::fprintf(stderr, "the FTP server did not start\n");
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
    const ViewResult built = ViewSite(**session, context, messages, {});
    if (built.outcome != ViewResult::Outcome::Built)
        qFatal("the build failed: %s", qPrintable(built.error));
    (*session)->settings().setValue(QStringLiteral("Ftp_Destination"), server.host());
    (*session)->settings().setValue(QStringLiteral("Ftp_Dir"), QStringLiteral("site/"));
    (*session)->settings().setValue(QStringLiteral("Other_Value"), QStringLiteral("FtpSecurity=Plain"));
    if (!(*session)->saveSettings())
        qFatal("the settings could not be saved");

    PublishEnvironment environment{**session, context, messages, {}, {}, {}, {}, {}};
    if (qEnvironmentVariableIsSet("BENCH_LOG"))
        environment.progress = [](const QString& line, int) {
            std::fprintf(stderr, "%s\n", qPrintable(line));
        };
    environment.rebuildSite = [] {
        return Status();
    };
    environment.writeIndexRedirect = [&](const QString& address) {
        const BuildContext buildContext((*session)->settings(), context.TempFolder(), messages);
        return WriteIndexRedirect(buildContext, address);
    };
    const auto publishOnce = [&]() {
        (*session)->gSiteChanged = false;
        QElapsedTimer timer;
        timer.start();
        const Status published = CreateAndPublish(User, Password, environment);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!published)
            qFatal("the publish failed: %s", qPrintable(published.error()));
        return seconds;
    };

    QList<double> first;
    QList<double> again;
    int files = 0;
    for (int run = 0; run < runs; ++run) {
        QDir(serverHome + QStringLiteral("/site")).removeRecursively();
        first << publishOnce();
        files = filesUnder(serverHome + QStringLiteral("/site"));
        again << publishOnce();
        std::printf("run %d: first publish %.3f s, republish %.3f s\n", run + 1, first.last(), again.last());
        std::fflush(stdout);
    }
    const double firstMedian = median(first);
    const double againMedian = median(again);
    std::printf("zembra publish: %d pages, %d files on the server, median of %d runs: first publish %.3f s "
                "(%.0f files/s), republish %.3f s (%.0f files/s)\n",
                pages,
                files,
                runs,
                firstMedian,
                files / firstMedian,
                againMedian,
                files / againMedian);
    return 0;
}
