#include "app/cli_publish_command.h"
#include "common/site_fixture.h"
#include "publish_fixture.h"

#include <QDir>
#include <QTest>

using namespace zembra;

namespace {

struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The scene's small site in place of the generator.
cli::SiteBuilders smallSiteBuilders(test::PublishScene& scene)
{
    return cli::SiteBuilders{
        [&scene](SiteSession&, const ProgramContext&, MessageSink&, const ProgressCallback&) {
            return scene.writeSmallSite();
        },
        [&scene](SiteSession&, const ProgramContext&, MessageSink&, const QString& address) {
            return scene.writeIndexRedirect(address);
        },
    };
}

// Runs "zembra-cli publish" in-process on the scene's site.
CliRun runPublish(test::PublishScene& scene,
                  const QStringList& options,
                  const QString& input,
                  const cli::SiteBuilders& builders)
{
    const cli::PublishCommandSetup setup{scene.programFolder, scene.root.filePath("home"), builders};
    CliRun run;
    QString inputText = input;
    QTextStream in(&inputText);
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = cli::publishSite(QStringList{scene.session->sitePath()} + options, {out, err}, in, setup);
    out.flush();
    err.flush();
    return run;
}

// A server for user alice (password "pw 1") serving home, and the scene's site set to
// publish into its folder club/ without TLS.
bool startServerFor(test::PublishScene& scene, test::FtpTestServer& server, const QString& home)
{
    if (!QDir().mkpath(home) || !server.start({"--user", "alice:pw 1:" + home}))
        return false;
    scene.setSettings({{"Ftp_Destination", server.host()}, {"Ftp_Dir", "club/"}, {"Other_Value", "FtpSecurity=Plain"}});
    return true;
}

} // namespace

class TestCliPublish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publish_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // in out for 0, else in err
        const QStringList login{"--user", "alice", "--password-stdin"};
        QTest::newRow("published") << login + QStringList{"--yes"} << "pw 1" << 0 << "> PASS ********";
        QTest::newRow("not confirmed online") << login << "pw 1" << 1 << "(answered No)";
        QTest::newRow("wrong password") << login + QStringList{"--yes"} << "nope" << 1 << "refused the user name";
        QTest::newRow("no user name") << QStringList{"--yes"} << "" << 2 << "--user";
        QTest::newRow("unknown option") << QStringList{"--fast"} << "" << 2 << "usage: zembra-cli publish";
    }

    void publish()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        test::PublishScene scene;
        const QString home = scene.root.filePath("server");
        test::FtpTestServer server;
        QVERIFY(startServerFor(scene, server, home));
        const CliRun run = runPublish(scene, options, password + "\n", smallSiteBuilders(scene));
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        const QStringList uploaded = test::filesUnder(home + "/club");
        if (exitCode != 0) {
            QCOMPARE(uploaded, QStringList());
            return;
        }
        QVERIFY(uploaded.contains("index.htm") && uploaded.contains("images/photo.jpg"));
        QVERIFY(!run.out.contains("pw 1"));
        // The password was used, not remembered.
        auto site = Database::open(scene.session->sitePath(), FileKind::SiteFile, Database::Access::ReadOnly);
        auto row = site->selectFirst("select Ftp_Username, Ftp_Password from Options");
        QCOMPARE((*row)->text("Ftp_Username"), "alice");
        QCOMPARE((*row)->text("Ftp_Password"), "");
    }

    // The program's own generator builds the site that is uploaded.
    void publishesTheGeneratedSite()
    {
        test::PublishScene scene;
        const QString home = scene.root.filePath("server");
        test::FtpTestServer server;
        QVERIFY(startServerFor(scene, server, home));
        const CliRun run =
            runPublish(scene, {"--user", "alice", "--password-stdin", "--yes"}, "pw 1\n", cli::programSiteBuilders());
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QVERIFY2(run.out.contains("Done: In "), qPrintable(run.out));
        const QString page = QStringLiteral("articles/art-%1.htm").arg(scene.homePage);
        QVERIFY2(test::filesUnder(home + "/club").contains(page),
                 qPrintable(test::filesUnder(home + "/club").join(' ')));
        QCOMPARE(test::fileBytes(home + "/club/" + page), test::fileBytes(scene.temp() + page));
        QVERIFY(test::fileBytes(home + "/club/index.htm").contains(page.toLatin1()));
    }
};

QTEST_GUILESS_MAIN(TestCliPublish)
#include "test_cli_publish.moc"
