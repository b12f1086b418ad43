/*
 * Tests the command-line publish command in-process against local FTP and SFTP test servers, built
 * on PublishScene. runPublish feeds the password through an in-memory standard input and collects
 * the command's output and error text with its exit code; smallSiteBuilders swaps the generator
 * for the scene's small fixed site, and programSiteBuilders uses the program's own. Cases cover
 * option parsing and exit codes, login, counts reported on republishing, pruning, names of
 * uploaded pictures and trust of a new SFTP host key. Each test builds its own scene and server,
 * so nothing carries over between cases.
 */
#include "app/cli_publish_command.h"
#include "common/site_fixture.h"
#include "publish_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

using namespace zembra;

namespace {

struct CliRun
{
    // -1 until publishSite has returned.
    int exitCode = -1;
    QString out;
    QString err;
};

// The scene's small site in place of the generator.
cli::SiteBuilders smallSiteBuilders(test::PublishScene& scene)
{
    // The lambdas hold scene by reference, so the scene must outlive every publish that uses these
    // builders.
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
    // The site path goes first, then the options; input stands in for the command's standard
    // input.
    run.exitCode = cli::publishSite(QStringList{scene.session->sitePath()} + options, {out, err}, in, setup);
    // Flushing makes sure out and err hold all the text before run is returned.
    out.flush();
    err.flush();
    return run;
}

// A server for user alice (password "pw 1") serving home, and the scene's site set to
// publish into its folder club/ without TLS.
bool startServerFor(test::PublishScene& scene, test::FtpTestServer& server, const QString& home)
{
    // The server's account is "alice:pw 1:home"; a folder that cannot be made or a server that
    // fails to start makes the caller's check fail.
    if (!QDir().mkpath(home) || !server.start({"--user", "alice:pw 1:" + home}))
        return false;
    scene.setSettings({{"Ftp_Destination", server.host()}, {"Ftp_Dir", "club/"}, {"Other_Value", "FtpSecurity=Plain"}});
    return true;
}

// The relative addresses (SRC=, HREF=, BACKGROUND=) of a generated page, quoted or not.
QStringList relativeAddresses(const QByteArray& page)
{
    // Values may be double-quoted, single-quoted or bare; only one of the three groups captures in
    // each match.
    static const QRegularExpression attribute(
        QStringLiteral("(?:SRC|HREF|BACKGROUND)\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList addresses;
    auto matches = attribute.globalMatch(QString::fromLatin1(page));
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString address = match.captured(1) + match.captured(2) + match.captured(3);
        // Empty values, absolute addresses (any with a colon), in-page anchors and rooted paths
        // are skipped, leaving addresses relative to the page's folder.
        if (!address.isEmpty() && !address.contains(':') && !address.startsWith('#') && !address.startsWith('/'))
            addresses << address;
    }
    return addresses;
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
        // Exit codes in the rows: 0 for a publish, 1 for a refused login or an unconfirmed
        // publish, 2 for an option error.
        const QStringList login{"--user", "alice", "--password-stdin"};
        // The FTP log echoes the PASS command with the password masked.
        QTest::newRow("published") << login + QStringList{"--yes"} << "pw 1" << 0 << "> PASS ********";
        QTest::newRow("not confirmed online") << login << "pw 1" << 1 << "(answered No)";
        QTest::newRow("wrong password") << login + QStringList{"--yes"} << "nope" << 1 << "refused the user name";
        QTest::newRow("no user name") << QStringList{"--yes"} << "" << 2 << "--user";
        QTest::newRow("unknown option") << QStringList{"--fast"} << "" << 2 << "usage: zembra-cli publish";
        QTest::newRow("one connection") << login + QStringList{"--yes", "--connections", "1"} << "pw 1" << 0
                                        << "> PASS ********";
        QTest::newRow("too many connections")
            << login + QStringList{"--yes", "--connections", "9"} << "pw 1" << 2 << "usage: zembra-cli publish";
        QTest::newRow("connections not a number")
            << login + QStringList{"--yes", "--connections", "all"} << "pw 1" << 2 << "usage: zembra-cli publish";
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
        // The expected text is searched in out for a publish and in err for any failure.
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        const QStringList uploaded = test::filesUnder(home + "/club");
        if (exitCode != 0) {
            // A failed run must leave nothing in the publish folder.
            QCOMPARE(uploaded, QStringList());
            return;
        }
        QVERIFY(uploaded.contains("index.htm") && uploaded.contains("images/Photo.JPG"));
        QVERIFY(!run.out.contains("pw 1"));
        // A second connection shows in the log as "[2] > ...".
        QCOMPARE(run.out.contains("[2] > "), !options.contains("--connections"));
        // The password was used, not remembered.
        auto site = Database::open(scene.session->sitePath(), FileKind::SiteFile, Database::Access::ReadOnly);
        // Read from the site file itself: the user name is kept, the password given on standard
        // input is not.
        auto row = site->selectFirst("select Ftp_Username, Ftp_Password from Options");
        QCOMPARE((*row)->text("Ftp_Username"), "alice");
        QCOMPARE((*row)->text("Ftp_Password"), "");
    }

    // A republish sends what changed; --full sends everything; --prune removes the page the
    // site no longer has.
    void republishOptions()
    {
        test::PublishScene scene;
        const QString home = scene.root.filePath("server");
        test::FtpTestServer server;
        QVERIFY(startServerFor(scene, server, home));
        bool withoutTopicPage = false;
        cli::SiteBuilders builders = smallSiteBuilders(scene);
        // Same small site, except that once withoutTopicPage is set the Topic page is deleted from
        // the build.
        builders.rebuildSite = [&](SiteSession&, const ProgramContext&, MessageSink&, const ProgressCallback&) {
            const Status written = scene.writeSmallSite();
            if (written && withoutTopicPage)
                QFile::remove(scene.temp() + "categories/cat-club.htm");
            return written;
        };
        const QStringList login{"--user", "alice", "--password-stdin", "--yes"};
        const auto publish = [&](const QStringList& options) {
            const CliRun run = runPublish(scene, login + options, "pw 1\n", builders);
            // A failed run comes back as its error text, so the counts check below shows why.
            return run.exitCode == 0 ? run.out : "failed: " + run.err;
        };
        const QString first = publish({});
        // The file count is taken from the first build, which still has the Topic page.
        const qsizetype files = test::expectedUploads(scene.temp()).size();
        // Empty when the counts line is found; otherwise the whole output, which QCOMPARE then
        // prints.
        const auto said = [](const QString& out, const QString& counts) {
            return out.contains(counts) ? QString() : out;
        };
        QCOMPARE(said(first, QString("%1 files sent, 0 unchanged, 0 removed").arg(files)), QString());
        QCOMPARE(said(publish({}), QString("0 files sent, %1 unchanged, 0 removed").arg(files)), QString());
        QCOMPARE(said(publish({"--full"}), QString("%1 files sent, 0 unchanged, 0 removed").arg(files)), QString());
        withoutTopicPage = true;
        // Without --prune the page missing from the build stays on the server and is counted
        // nowhere: files - 1 unchanged, 0 removed.
        QCOMPARE(said(publish({}), QString("0 files sent, %1 unchanged, 0 removed").arg(files - 1)), QString());
        QVERIFY(QFileInfo::exists(home + "/club/categories/cat-club.htm"));
        // --prune removes it, and the report counts 1 removed.
        QCOMPARE(said(publish({"--prune"}), QString("0 files sent, %1 unchanged, 1 removed").arg(files - 1)),
                 QString());
        QVERIFY(!QFileInfo::exists(home + "/club/categories/cat-club.htm"));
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
        // The home page on the server is byte for byte the one the generator built.
        QCOMPARE(test::fileBytes(home + "/club/" + page), test::fileBytes(scene.temp() + page));
        QVERIFY(test::fileBytes(home + "/club/index.htm").contains(page.toLatin1()));
    }

    // Pictures with capitals and blanks in their names, as cameras and users name them, arrive
    // under exactly the names the pages use: on a server that tells letter case apart (this
    // one does) every picture and link of every page is found.
    void picturesKeepTheirNamesOnTheServer()
    {
        test::PublishScene scene;
        const QString home = scene.root.filePath("server");
        test::FtpTestServer server;
        QVERIFY(startServerFor(scene, server, home));
        const QString pictures = scene.context->LocalImagesFolder();
        for (const char* name : {"DSC_0042.JPG", "My Photo.Gif"}) {
            QFile picture(QDir(pictures).filePath(name));
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write(QByteArray("GIF89a ") + name);
        }
        // DSC_0042.JPG goes to the home page and My Photo.Gif to the other page.
        QVERIFY(scene.session->database().execute("UPDATE Articles SET Image = ?, autointro = 0 WHERE ArtID = ?",
                                                  {"DSC_0042.JPG", scene.homePage}));
        QVERIFY(scene.session->database().execute("UPDATE Articles SET Image = ?, autointro = 0 WHERE ArtID <> ?",
                                                  {"My Photo.Gif", scene.homePage}));
        // The session's pages are reloaded so the generator sees the new image names.
        QVERIFY(scene.session->pages().refresh());
        const CliRun run =
            runPublish(scene, {"--user", "alice", "--password-stdin", "--yes"}, "pw 1\n", cli::programSiteBuilders());
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        const QString site = home + "/club/";
        const QStringList uploaded = test::filesUnder(site);
        QVERIFY2(uploaded.contains("images/DSC_0042.JPG") && uploaded.contains("images/My Photo.Gif"),
                 qPrintable(uploaded.join(' ')));
        QCOMPARE(test::fileBytes(site + "images/DSC_0042.JPG"), QByteArray("GIF89a DSC_0042.JPG"));
        // Every address of a page that finds its file in the built site finds it on the server.
        QStringList pictureAddresses;
        for (const QString& file : uploaded) {
            if (!file.endsWith(".htm"))
                continue;
            const QString folder = QFileInfo(file).path();
            for (const QString& address : relativeAddresses(test::fileBytes(site + file))) {
                const QString target =
                    QDir::cleanPath(folder + '/' + QUrl::fromPercentEncoding(address.section('#', 0, 0).toUtf8()));
                // Addresses whose file is not in the local build are skipped; every other one must
                // find its file on the server under the same name.
                if (!QFileInfo(scene.temp() + target).isFile())
                    continue; // not part of the build (a stock picture this test has not got)
                QVERIFY2(QFileInfo(site + target).isFile(), qPrintable(file + " -> " + address));
                if (target.startsWith("images/"))
                    pictureAddresses << address;
            }
        }
        // Both pictures are linked as the pages write them, the blank percent-escaped.
        QVERIFY2(pictureAddresses.contains("../images/DSC_0042.JPG") &&
                     pictureAddresses.contains("../images/My%20Photo.Gif"),
                 qPrintable(pictureAddresses.join(' ')));
        QVERIFY(uploaded.contains("index.htm"));
    }

    // An SFTP server whose host key is not known is refused, with its fingerprint and the way
    // to trust it, unless --trust-new-host-key is given: then its key joins known_hosts.
    void sftpHostKeyTrust_data()
    {
        QTest::addColumn<bool>("trust");
        QTest::newRow("refused without the option") << false;
        QTest::newRow("trusted with the option") << true;
    }

    void sftpHostKeyTrust()
    {
        QFETCH(bool, trust);
        test::PublishScene scene;
        // HOME in the scene: the user's real ~/.ssh is not touched.
        const QString home = scene.root.filePath("user");
        QDir().mkpath(home);
        // HOME stays changed for the rest of this process.
        qputenv("HOME", QFile::encodeName(home));
        const QString server = scene.root.filePath("server");
        QDir().mkpath(server);
        test::SftpTestServer sftp;
        // The host key is made in the scene's root folder; the log says why when the server fails
        // to start.
        QVERIFY2(sftp.startPython(scene.root.path(), "alice", "pw 1", server), qPrintable(sftp.log()));
        scene.setSettings({{"Ftp_Destination", sftp.destination()}, {"Ftp_Dir", "club/"}});
        QStringList options{"--user", "alice", "--password-stdin", "--yes"};
        if (trust)
            options << "--trust-new-host-key";
        const CliRun run = runPublish(scene, options, "pw 1\n", smallSiteBuilders(scene));
        const QString knownHosts = home + "/.ssh/known_hosts";
        const QStringList words = sftp.publicKeyLine().split(' ');
        // Both runs report the unknown host with its SHA256 fingerprint.
        QVERIFY2(run.err.contains("The SFTP server [127.0.0.1]:" + QString::number(sftp.port()) + " is not known yet"),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains("SHA256:"), qPrintable(run.err));
        if (!trust) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("publish again with --trust-new-host-key"), qPrintable(run.err));
            // Refused: exit code 1, no known_hosts file written and nothing uploaded.
            QVERIFY(!QFileInfo::exists(knownHosts));
            QCOMPARE(test::filesUnder(server), QStringList());
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(test::fileBytes(knownHosts),
                 QString("[127.0.0.1]:%1 %2 %3\n").arg(sftp.port()).arg(words.value(0), words.value(1)).toUtf8());
        // QMap keys and filesUnder are both sorted, so the uploads compare as equal lists.
        QCOMPARE(QStringList(test::expectedUploads(scene.temp()).keys()), test::filesUnder(server + "/club"));
    }
};

QTEST_GUILESS_MAIN(TestCliPublish)
#include "test_cli_publish.moc"
