/*
 * Runs the FTP publishing path end to end against a local test FTP server and checks what arrives,
 * what is logged and what is recorded. Each case builds a ServerScene, starts its server, points
 * the site's settings at it and publishes. It then inspects the files under the server's home
 * folder, the log lines, the script left in the base folder, the upload record in the site
 * database and the Last_Published setting. verifyPublishedTree is the shared check that the server
 * holds exactly the expected uploads. Each _data function feeds rows to the test of the same name,
 * and initTestCase makes the certificates that the TLS cases use.
 */
#include "common/site_fixture.h"
#include "publish_fixture.h"
#include "publishing/background_upload.h"
#include "publishing/ftp_runner.h"
#include "publishing/publish.h"
#include "publishing/upload_record.h"
#include "site_data/database.h"
#include "support/dates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace zembra;

namespace {

// start() uses this account on the server, and every publish logs in with it unless a case passes
// another password.
const QString User = QStringLiteral("alice");
// Tests search the log and the script for this exact text to prove it was masked, so it must not
// occur in them by any other route.
const QString Password = QStringLiteral("s3cret pass");

// The folder the server gives the user, holding the site's folder "club/".
struct ServerScene
{
    // Owns the temporary root, the working site and the session that the other members and helpers
    // read.
    test::PublishScene scene;
    // Members are initialised in declaration order, so scene must stay above this line; home is
    // read from its root.
    QString home = scene.root.filePath("server/alice");
    // Ends in a slash, so relative server paths such as "images/Large.jpg" are appended to it
    // directly.
    QString site = home + "/club/";
    // Serves home to the account that start() declares.
    test::FtpTestServer server;

    // Extra options are appended after the account, so a case can add a second "--user" entry or
    // any server switch.
    bool start(const QStringList& extra = {})
    {
        // The folder must exist before the server starts, because the account is rooted at it.
        QDir().mkpath(home);
        // The account is given as user, password and home folder joined by colons.
        return server.start(QStringList{"--user", User + ':' + Password + ':' + home} + extra);
    }
    void useServer(const QString& host, const QString& security = "Plain")
    {
        // The security mode travels inside Other_Value as a quoted FtpSecurity entry. The site
        // folder is always "club/", which is what site and recorded() expect.
        scene.setSettings({{"Ftp_Destination", host},
                           {"Ftp_Dir", "club/"},
                           {"Other_Value", QString("FtpSecurity=\"" + security + '"')}});
        // Marks the site as changed. A good publish clears the flag (publishesTheWholeSite), and a
        // failed build leaves it set (failedBuildIsNotUploaded).
        scene.session->gSiteChanged = true;
    }
    Status publish(const QString& password = Password) { return publishWith(scene.environment(), password); }
    // Lets a case pass an environment whose runner options or rebuild step it has altered.
    Status publishWith(const PublishEnvironment& environment, const QString& password = Password)
    {
        return CreateAndPublish(User, password, environment);
    }
    // A file already on the server from an earlier publish.
    void placeLiveFile(const QString& relative, const QByteArray& bytes)
    {
        // Creates the parent folders so that a nested path like "images/Large.jpg" can be written.
        QDir().mkpath(QFileInfo(site + relative).path());
        QFile file(site + relative);
        // QVERIFY returns only from this helper. The test goes on, but it is already marked
        // failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString logText() const { return scene.log.join('\n'); }
    // The run's summary line, "n files sent, m unchanged, k removed on HOST".
    QString summary() const
    {
        // Returns the first matching line, so callers must clear the log between runs or they
        // would read an older summary.
        for (const QString& line : scene.log) {
            if (line.contains(" files sent, "))
                return line;
        }
        return QString();
    }
    // Builds the summary line that a run should log. For example, counts(3, 10, 0) gives "3 files
    // sent, 10 unchanged, 0 removed on " followed by the server's host.
    QString counts(int sent, int unchanged, int removed) const
    {
        return QString("%1 files sent, %2 unchanged, %3 removed on %4")
            .arg(sent)
            .arg(unchanged)
            .arg(removed)
            .arg(server.host());
    }
    // Publishes again with the site as it is in the working folder.
    Status republish(PublishEnvironment environment)
    {
        // Without this, summary() would still find the previous run's line first.
        scene.log.clear();
        // Unlike useServer, this leaves the site flagged as unchanged for the next run.
        scene.session->gSiteChanged = false;
        return publishWith(environment);
    }
    // The server paths recorded in the site file for this server and the site's folder.
    QStringList recorded() const
    {
        // If there is no record, the result is an empty list rather than a failure.
        auto record = readUploadRecord(scene.session->database());
        // The key joins user, address, port and the "/club/" folder. A record written under any
        // other destination, such as "club2/", does not appear here.
        return record ? record->pathsOf(uploadDestination(User, "127.0.0.1", server.port(), "/club/")) : QStringList();
    }
    // The publish script as the run left it.
    QString script() const
    {
        // Zembra_ftp.txt is the script the run wrote into the base folder. It is read after the
        // run, so it shows whatever masking was applied at the end.
        return QString::fromUtf8(test::fileBytes(scene.context->BaseFolder() + "Zembra_ftp.txt"));
    }
};

// Checks that the server's site folder holds exactly the expected files with identical bytes, and
// that the four content folders exist even when empty.
void verifyPublishedTree(const ServerScene& s)
{
    // Maps each remote path, relative to the site folder, to the local file that should have been
    // sent there.
    const QMap<QString, QString> uploads = test::expectedUploads(s.scene.temp());
    // QMap keys come out sorted, so this requires filesUnder to list in the same order. Any extra
    // or missing file on the server fails here.
    QCOMPARE(test::filesUnder(s.site), QStringList(uploads.keys()));
    // The failure message names the file whose bytes differ.
    for (auto it = uploads.cbegin(); it != uploads.cend(); ++it)
        QVERIFY2(test::fileBytes(s.site + it.key()) == test::fileBytes(it.value()), qPrintable(it.key()));
    // sections holds no files (see publishesTheWholeSite), so only this check proves the folder
    // was made.
    for (const char* folder : {"articles", "categories", "sections", "images"})
        QVERIFY(QFileInfo(s.site + folder).isDir());
}

} // namespace

class TestFtpPublish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before all cases. The certificates stay in m_certificates for every TLS row.
    void initTestCase()
    {
        QVERIFY(m_certificates.isValid());
        QVERIFY(test::makeCertificates(m_certificates.path()));
    }

    void publishesTheWholeSite()
    {
        ServerScene s;
        // If the server will not start, its own log is shown.
        QVERIFY2(s.start(), qPrintable(s.server.log()));
        s.useServer(s.server.host());
        const Status published = s.publish();
        QVERIFY2(published, qPrintable(published.error() + '\n' + s.logText()));
        verifyPublishedTree(s);
        // The upper-case name must arrive as it is, not folded to lower case.
        QVERIFY(test::filesUnder(s.site).contains("images/Photo.JPG"));
        // The folder is made even though no file goes into it.
        QCOMPARE(QDir(s.site + "sections").entryList(QDir::Files), QStringList());
        QVERIFY(!s.scene.session->gSiteChanged);
        // A successful publish stamps today's date in the medium format.
        QCOMPARE(s.scene.session->settings().text("Last_Published"), mediumDate(QDate::currentDate()));
        // Every command and answer is shown; the password never is.
        QVERIFY(s.logText().contains("> PASS ********"));
        QVERIFY(s.logText().contains("< 230 "));
        QVERIFY(s.logText().contains("Your web site has been published to " + s.server.host()));
        QVERIFY(!s.logText().contains(Password));
        // The password stays in memory: the script shows what was run, without it.
        QVERIFY(s.script().startsWith("alice\r\n********\r\nbinary\r\nlcd "));
        QVERIFY(!s.script().contains(Password));
        const QList<ShownMessage>& shown = s.scene.messages.shown();
        // Exactly one question is asked before the upload, and the run goes ahead after it.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.front().title, "Are you online?");
        QCOMPARE(shown.front().text,
                 "Zembra will now publish your web site to the internet,\nyou need to be online "
                 "to do this.\n\nAre you connected to the internet?");

        // Again, over the tree now on the server, with one page changed and the site unchanged
        // otherwise: the folders exist already, the files are replaced.
        QFile page(s.scene.temp() + "articles/art-1.htm");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<HTML>Welcome back</HTML>\r\n");
        page.close();
        // Clears the first run's lines so the second run's failure message shows only its own log.
        s.scene.log.clear();
        QVERIFY2(s.publish(), qPrintable(s.logText()));
        verifyPublishedTree(s);
        // The changed page must replace the earlier copy on the server.
        QCOMPARE(test::fileBytes(s.site + "articles/art-1.htm"), QByteArray("<HTML>Welcome back</HTML>\r\n"));
    }

    // In every row, reason is text that must occur somewhere in the publish error.
    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << "password"
                                        << "refused the user name or password";
        QTest::newRow("refused folder") << "refused"
                                        << "cd images: the server answered 550";
        QTest::newRow("nobody listening") << "unreachable"
                                          << "login: ";
        QTest::newRow("connection dropped mid-upload") << "dropped"
                                                       << "put Large.jpg: ";
        QTest::newRow("server never answers") << "silent"
                                              << "login: the server did not answer in time";
    }

    // Each row sets up one kind of failure. In every row the old live picture must stay intact, no
    // temporary upload may remain, and nothing may be stamped.
    void failuresAreReported()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        ServerScene s;
        QStringList options;
        // The server answers 550 when the client enters images, so the run fails at "cd images".
        if (failure == "refused")
            options << "--refuse"
                    << "images";
        // The server drops the connection once 200000 bytes have come in, which lands inside the
        // large picture.
        if (failure == "dropped")
            options << "--drop-after"
                    << "200000";
        // The server accepts connections but never answers.
        if (failure == "silent")
            options << "--silent";
        QVERIFY(s.start(options));
        const QByteArray old("an older picture, still live");
        // This is placed before the run, so any partial overwrite of Large.jpg would show as
        // changed bytes.
        s.placeLiveFile("images/Large.jpg", old);
        // The host is read before stop() so the settings still name the port that is now closed.
        QString host = s.server.host();
        if (failure == "unreachable")
            s.server.stop(); // its port is now closed
        s.useServer(host);
        PublishEnvironment environment = s.scene.environment();
        // The dropped row expects the error at "put Large.jpg", so the rebuilt site must contain
        // that picture; every row uses the same build.
        environment.rebuildSite = [&s] {
            return s.scene.writeSmallSite(true);
        };
        if (failure == "silent")
            environment.runnerOptions.connectTimeoutSeconds = environment.runnerOptions.stallTimeoutSeconds = 2;
        // Only the password row logs in with a wrong password.
        const Status published = s.publishWith(environment, failure == "password" ? "wrong" : Password);
        QVERIFY(!published);
        QVERIFY2(published.error().contains(reason), qPrintable(published.error() + '\n' + s.logText()));
        // The live file is whole; no half upload is left under the live name, nor under its
        // temporary one.
        QCOMPARE(test::fileBytes(s.site + "images/Large.jpg"), old);
        // Uploads go to names containing ".zembra-upload-". None may be left behind after a
        // failure.
        QCOMPARE(test::filesUnder(s.site).filter(".zembra-upload-"), QStringList());
        QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());
        QVERIFY(!s.logText().contains("Your web site has been published"));
        // The script is still written on failure, and the password in it is masked.
        QVERIFY(s.script().startsWith("alice\r\n********\r\n"));
    }

    // A password the site remembers is in the script while the run needs it, and no longer
    // once the run has ended, whether it was done or stopped.
    void rememberedPasswordIsMaskedAfterTheRun_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("done") << false;
        QTest::newRow("stopped") << true;
    }

    // In the stopped row, the stop is allowed only after the script has been captured. This makes
    // sure the capture really happens mid-run.
    void rememberedPasswordIsMaskedAfterTheRun()
    {
        QFETCH(bool, stopped);
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        // The site keeps the password, so the script holds it while the upload is running.
        s.scene.setSettings({{"Save_Password", -1}, {"Ftp_Password", Password}});
        PublishEnvironment environment = s.scene.environment();
        QString scriptDuringTheRun;
        // The first progress report comes while the upload is under way, so the script read here
        // is the one the run is using.
        environment.runnerOptions.uploadProgress = [&](const FtpUploadProgress&) {
            if (scriptDuringTheRun.isEmpty())
                scriptDuringTheRun = s.script();
        };
        environment.runnerOptions.stopRequested = [&] {
            // It stays false until the script has been captured, so the stopped row stops partway
            // through the upload.
            return stopped && !scriptDuringTheRun.isEmpty();
        };
        const Status published = s.publishWith(environment);
        QCOMPARE(bool(published), !stopped);
        // During the run, the second script line is the real password.
        QVERIFY(scriptDuringTheRun.startsWith("alice\r\n" + Password + "\r\n"));
        // After the run, the script must match the captured one with only the password line
        // replaced by asterisks.
        QCOMPARE(s.script(), QString(scriptDuringTheRun).replace("\r\n" + Password + "\r\n", "\r\n********\r\n"));
    }

    // serverTls sets what the server offers, and security is the site's setting. An empty caFile
    // leaves the runner's default trust, which is enough for the rows where TLS is never used.
    void secureConnections_data()
    {
        QTest::addColumn<QString>("serverTls");
        QTest::addColumn<QString>("security");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<QString>("reason"); // empty: published
        QTest::newRow("explicit TLS, trusted") << "required"
                                               << "Require TLS"
                                               << "ca.pem"
                                               << "";
        QTest::newRow("TLS if available, offered") << "offered"
                                                   << "TLS if available"
                                                   << "ca.pem"
                                                   << "";
        QTest::newRow("TLS if available, none offered") << "none"
                                                        << "TLS if available"
                                                        << ""
                                                        << "";
        QTest::newRow("implicit TLS, trusted") << "implicit"
                                               << "Implicit TLS"
                                               << "ca.pem"
                                               << "";
        QTest::newRow("untrusted certificate") << "offered"
                                               << "TLS if available"
                                               << "other-ca.pem"
                                               << "the server's certificate is not trusted: ";
        QTest::newRow("TLS required, none offered") << "none"
                                                    << "Require TLS"
                                                    << ""
                                                    << "the server does not offer TLS";
    }

    // The failing rows must stop before login, which the server's own log and the empty home
    // folder confirm.
    void secureConnections()
    {
        QFETCH(QString, serverTls);
        QFETCH(QString, security);
        QFETCH(QString, caFile);
        QFETCH(QString, reason);
        ServerScene s;
        // All rows start the server with the same certificate; only its TLS mode changes.
        QVERIFY(s.start({"--tls", serverTls, "--cert", m_certificates.filePath("server.pem")}));
        s.useServer(s.server.host(), security);
        PublishEnvironment environment = s.scene.environment();
        if (!caFile.isEmpty())
            environment.runnerOptions.caFile = m_certificates.filePath(caFile);
        const Status published = s.publishWith(environment);
        if (reason.isEmpty()) {
            QVERIFY2(published, qPrintable(published.error() + '\n' + s.logText()));
            verifyPublishedTree(s);
            // Only the offered row upgrades an open connection, so only there must "AUTH TLS"
            // appear in the log.
            if (serverTls == "offered")
                QVERIFY(s.logText().contains("> AUTH TLS"));
            return;
        }
        QVERIFY(!published);
        // A prefix match is used because each failure message ends with details that vary.
        QVERIFY2(published.error().startsWith(reason), qPrintable(published.error()));
        // Nothing was sent: no login reached the server and no file arrived.
        QVERIFY(!s.server.log().contains("logged in"));
        // Not even the club folder may appear under home.
        QCOMPARE(test::filesUnder(s.home), QStringList());
    }

    // A second account on the same server acts as the directory. After the site is published, one
    // details page must land in that account's pub folder.
    void directorySubmission()
    {
        ServerScene s;
        const QString directoryHome = s.scene.root.filePath("server/directory");
        QDir().mkpath(directoryHome + "/pub");
        // This account's home is directoryHome, kept apart from the site's home.
        QVERIFY(s.start({"--user", "zb_glintsites:hopsack3:" + directoryHome}));
        {
            // The block ends the configuration handle's lifetime before the publish runs.
            auto config = Database::open(s.scene.context->ConfigPath(), FileKind::Configuration);
            QVERIFY(config->execute("UPDATE Options SET Directory_Ftp_Host = ?, Directory_Address = ?",
                                    {s.server.host(), "http://127.0.0.1/directory/"}));
        }
        s.useServer(s.server.host());
        // Sets the submission flag inside Other_Value, together with the details that go into the
        // submitted page's name.
        s.scene.setSettings({{"Site_Email", "club@walkers.example"},
                             {"Provider", "Meadow Net"},
                             {"Ftp_Username", "alice"},
                             {"Other_Value", "FtpSecurity=Plain SubmitToGlintsites=1"}});
        QVERIFY2(s.publish(), qPrintable(s.logText()));
        verifyPublishedTree(s);
        // The expected name is built from the provider, the user name, "Club" and the scene's home
        // page. The local copy with that name in the temp folder must match byte for byte.
        const QString details = QString("Meadow-Net-alice_Club_%1.htm").arg(s.scene.homePage);
        // The submission sends only the details page; no site file goes to the directory account.
        QCOMPARE(test::filesUnder(directoryHome), QStringList{"pub/" + details});
        QCOMPARE(test::fileBytes(directoryHome + "/pub/" + details), test::fileBytes(s.scene.temp() + details));
        QVERIFY(s.logText().contains("Your web site submitted to Tollwick Glintsites (http://127.0.0.1/directory/)"));
    }

    // The files of a folder go out on several connections at once. A server that takes fewer
    // connections from one address is used with those it takes; every file arrives whole.
    void severalConnections_data()
    {
        QTest::addColumn<int>("connections");
        QTest::addColumn<int>("serverLimit"); // 0: the server takes any number
        QTest::newRow("one at a time") << 1 << 0;
        QTest::newRow("four at once") << 4 << 0;
        QTest::newRow("server takes two") << 4 << 2;
        QTest::newRow("server takes one") << 4 << 1;
    }

    // The number of distinct connection prefixes on STOR lines must equal the number of
    // connections the server actually allowed.
    void severalConnections()
    {
        QFETCH(int, connections);
        QFETCH(int, serverLimit);
        ServerScene s;
        // A limit of 0 passes "0", which the server takes as no limit.
        QVERIFY(s.start({"--max-connections-per-ip", QString::number(serverLimit)}));
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        // This asks for the number of simultaneous uploads. The server may accept fewer.
        environment.runnerOptions.connections = connections;
        environment.rebuildSite = [&s]() -> Status {
            if (auto written = s.scene.writeSmallSite(); !written)
                return written;
            // Adds thirty pages, art-100 to art-129, sized 1000 × (page − 99). For example,
            // art-100 is 1000 bytes and art-129 is 30000 bytes, which gives several connections
            // work in one folder.
            for (int page = 100; page < 130; ++page) {
                if (!test::writeFile(s.scene.temp() + QString("articles/art-%1.htm").arg(page),
                                     QByteArray(1000 * (page - 99), char('a' + page % 26))))
                    return Failure{"a page could not be written"};
            }
            return {};
        };
        const Status published = s.publishWith(environment);
        QVERIFY2(published, qPrintable(published.error() + '\n' + s.logText()));
        verifyPublishedTree(s);
        // The log tells the connections apart: "[2] > STOR ..." for the second.
        static const QRegularExpression store(R"(^(\[\d+\] )?> STOR )");
        QSet<QString> senders;
        for (const QString& line : s.scene.log) {
            if (const QRegularExpressionMatch match = store.match(line); match.hasMatch())
                senders << match.captured(1);
        }
        // For example, 4 requested against a limit of 2 gives 2 senders and a 421 notice. A limit
        // of 0 gives all 4 and no notice.
        const int taken = serverLimit > 0 ? std::min(connections, serverLimit) : connections;
        QCOMPARE(senders.size(), taken);
        QCOMPARE(s.logText().contains("The server took no further connection (421 "), taken < connections);
    }

    // Files whose names differ only in letter case would become one file on a server that
    // ignores case: they are never on their way at the same time.
    void namesThatDifferInCaseGoOneAfterTheOther()
    {
        ServerScene s;
        // The throttle is in bytes per second.
        QVERIFY(s.start({"--throttle", "65536"})); // each photo takes a second to arrive
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        environment.rebuildSite = [&s]() -> Status {
            if (auto written = s.scene.writeSmallSite(); !written)
                return written;
            // The two pictures differ in content, so verifyPublishedTree would catch one
            // overwriting the other.
            if (!test::writeFile(s.scene.temp() + "images/Photo.JPG", QByteArray(70000, 'P')) ||
                !test::writeFile(s.scene.temp() + "images/photo.jpg", QByteArray(70000, 'p')))
                return Failure{"the pictures could not be written"};
            return {};
        };
        QVERIFY2(s.publishWith(environment), qPrintable(s.logText()));
        verifyPublishedTree(s);
        const auto lineOf = [&s](const QString& text) {
            for (qsizetype index = 0; index < s.scene.log.size(); ++index) {
                if (s.scene.log.at(index).contains(text))
                    return index;
            }
            return qsizetype(-1);
        };
        // Each upload is stored under a temporary name first and renamed afterwards. The log index
        // shows when each upload began.
        const qsizetype upper = lineOf("> STOR .zembra-upload-Photo.JPG");
        const qsizetype lower = lineOf("> STOR .zembra-upload-photo.jpg");
        QVERIFY(upper >= 0 && lower >= 0);
        // Whichever file's STOR came first must be renamed into place before the other's STOR
        // begins.
        const QString first = upper < lower ? "Photo.JPG" : "photo.jpg";
        const qsizetype renamed = lineOf("> RNTO /club/images/" + first);
        // The check fails if the rename is missing or comes after the second upload started.
        QVERIFY2(renamed >= 0 && renamed < std::max(upper, lower), qPrintable(s.logText()));
    }

    // Progress names each file on its way to the server and counts files and bytes.
    void progressCountsFilesAndBytes()
    {
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        // Every report is kept so the totals and the order can be checked afterwards.
        QList<FtpUploadProgress> seen;
        environment.runnerOptions.uploadProgress = [&seen](const FtpUploadProgress& progress) {
            seen << progress;
        };
        QVERIFY2(s.publishWith(environment), qPrintable(s.logText()));
        const QMap<QString, QString> uploads = test::expectedUploads(s.scene.temp());
        // The byte total is the sum of the sizes of the local files to be sent.
        qint64 bytes = 0;
        for (const QString& local : uploads)
            bytes += QFileInfo(local).size();
        QVERIFY(!seen.isEmpty());
        for (const FtpUploadProgress& progress : seen) {
            // Every report carries the same totals from the first one onward.
            QCOMPARE(progress.filesTotal, uploads.size());
            QCOMPARE(progress.bytesTotal, bytes);
        }
        // The first report names /club/index.htm with no file done yet.
        QCOMPARE(seen.front().file, "/club/index.htm");
        QCOMPARE(seen.front().filesDone, 0);
        // The last report shows every file and every byte done.
        QCOMPARE(seen.back().filesDone, uploads.size());
        QCOMPARE(seen.back().bytesDone, bytes);
        // Files go out several at once: the counts only grow, and every file is named.
        QSet<QString> files;
        for (qsizetype index = 0; index < seen.size(); ++index) {
            files << seen.at(index).file;
            // With uploads running in parallel, a report may come from any connection, but the
            // counts must never go back.
            QVERIFY(seen.at(index).bytesDone <= bytes);
            if (index > 0) {
                QVERIFY(seen.at(index).filesDone >= seen.at(index - 1).filesDone);
                QVERIFY(seen.at(index).bytesDone >= seen.at(index - 1).bytesDone);
            }
        }
        QSet<QString> expected;
        for (const QString& remote : uploads.keys())
            expected << "/club/" + remote;
        // Each file is named in at least one report, and no other name appears.
        QCOMPARE(files, expected);
    }

    // A stop asked for while a file is on its way ends the publish within moments: the file is
    // abandoned, the live copy on the server stays whole, nothing further is sent and the
    // publish is not stamped.
    void stopDuringAnUpload()
    {
        ServerScene s;
        // The throttle keeps the large picture on its way long enough to be stopped.
        QVERIFY(s.start({"--throttle", "65536"}));
        const QByteArray old("an older picture, still live");
        s.placeLiveFile("images/Large.jpg", old);
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        // The rebuilt site includes the large picture at which the stop is requested.
        environment.rebuildSite = [&s] {
            return s.scene.writeSmallSite(true);
        };
        // The helper requests the stop during the large picture; sinceStop times from that moment.
        test::StopAtLargePicture stop;
        stop.attachTo(environment);
        const Status published = s.publishWith(environment);
        QVERIFY(!published);
        QVERIFY2(isStopped(published.error()), qPrintable(published.error() + '\n' + s.logText()));
        // The error reads "… of N files were uploaded". The part after " of " must name the full
        // upload count, just as in "stopped: 0 of N files were uploaded".
        QCOMPARE(published.error().section(" of ", 1),
                 QString("%1 files were uploaded").arg(test::expectedUploads(s.scene.temp()).size()));
        // This yields the files that reached the server, based on the error's count, the site
        // folder and the old picture's bytes.
        const QStringList arrived = stop.arrivedFiles(published.error(), s.site, old);
        // arrivedFiles checks with Qt's macros, so a failure there ends the test here.
        if (QTest::currentTestFailed())
            return;
        // The run must end within five seconds of the stop request.
        QVERIFY2(stop.sinceStop.elapsed() < 5000, qPrintable(QString::number(stop.sinceStop.elapsed())));
        QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());
        // A stopped run also masks the password in the script.
        QVERIFY(!s.script().contains(Password));
        // Exactly the files that arrived are recorded, so the next publish sends the rest.
        QStringList recorded;
        for (const QString& file : arrived)
            recorded << "/club/" + file;
        // The order follows arrivedFiles, so the record must list the same paths in the same
        // order.
        QCOMPARE(s.recorded(), recorded);
    }

    // Republishing sends only what changed: the record in the site file and one listing per
    // folder say what the server has; anything in doubt is sent.
    void republishSendsOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<bool>("skips");
        // skips says whether the listing lets unchanged files be skipped. With no listing, every
        // file is sent.
        QTest::newRow("MLSD") << "mlsd" << true;
        QTest::newRow("only LIST") << "list" << true;
        QTest::newRow("no listing") << "none" << false;
    }

    void republishSendsOnlyWhatChanged()
    {
        QFETCH(QString, listing);
        QFETCH(bool, skips);
        ServerScene s;
        QVERIFY(s.start({"--listing", listing}));
        s.useServer(s.server.host());
        const PublishEnvironment environment = s.scene.environment();
        QVERIFY2(s.publishWith(environment), qPrintable(s.logText()));
        const int files = int(test::expectedUploads(s.scene.temp()).size());
        // The first run sends every file, because there is no record yet.
        QCOMPARE(s.summary(), s.counts(files, 0, 0));
        // Each sent file has one entry in the record.
        QCOMPARE(s.recorded().size(), files);

        // Nothing changed: no file is sent (or, without a listing, every file is).
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        // A record alone is not enough to skip a file. Without a listing to confirm it, every file
        // goes out again.
        QCOMPARE(s.summary(), skips ? s.counts(0, files, 0) : s.counts(files, 0, 0));
        QCOMPARE(s.logText().contains("> STOR "), !skips);
        // The listing of the site's folder shows its folders: they are not made again.
        QCOMPARE(s.logText().contains("> MKD /club/articles"), !skips);
        // The remaining steps depend on skipping, so the no-listing row ends here.
        if (!skips)
            return;
        // One page changed, one picture removed on the server and one replaced there by a file
        // of another size: those three are sent, nothing else.
        QVERIFY(test::writeFile(s.scene.temp() + "articles/art-1.htm", "<HTML>Changed</HTML>\r\n"));
        // This file is deleted on the server; the listing shows it is missing, so it is sent
        // again.
        QVERIFY(QFile::remove(s.site + "images/logo.gif"));
        // This file has a different size on the server, so it does not match the record and is
        // sent.
        QVERIFY(test::writeFile(s.site + "images/Photo.JPG", "someone else's picture"));
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        // The three files named above are sent, and the rest are counted as unchanged.
        QCOMPARE(s.summary(), s.counts(3, files - 3, 0));
        verifyPublishedTree(s);
        // A full upload sends everything; the record survives reopening the site.
        PublishEnvironment full = environment;
        // fullUpload ignores the record and the listing.
        full.runnerOptions.fullUpload = true;
        QVERIFY2(s.republish(full), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(files, 0, 0));
        // Another destination (the site's folder moved) has no record: everything is sent there.
        s.scene.setSettings({{"Ftp_Dir", "club2/"}});
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(files, 0, 0));
        // The new folder receives the same tree as the old one.
        QCOMPARE(test::filesUnder(s.home + "/club2"), test::filesUnder(s.site));
    }

    // Pages deleted from the site are removed from the server only when asked, and only files
    // that earlier publishes put there; never after an upload that failed.
    void pruneRemovesOnlyWhatWasPublished()
    {
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        QVERIFY2(s.publishWith(environment), qPrintable(s.logText()));
        const int files = int(test::expectedUploads(s.scene.temp()).size());
        // This file is on the server but not in the record, so pruning must never touch it.
        s.placeLiveFile("articles/mine.htm", "the user's own page");
        // The page is removed locally only. It is still on the server and still in the record.
        QVERIFY(QFile::remove(s.scene.temp() + "articles/art-1.htm"));

        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        // Without prune, the removed page is simply left out: 0 sent, files − 1 unchanged, 0
        // removed.
        QCOMPARE(s.summary(), s.counts(0, files - 1, 0));
        QVERIFY(QFileInfo::exists(s.site + "articles/art-1.htm"));

        // A record naming a file outside the site's folder (a site file from elsewhere) does not
        // reach it.
        {
            auto record = readUploadRecord(s.scene.session->database());
            QVERIFY(record);
            const QString destination = uploadDestination(User, "127.0.0.1", s.server.port(), "/club/");
            // Two entries point outside the site's folder, one directly and one through "..". Both
            // get a size of 4 and a 32-byte hash, and pruning must not reach either.
            record->setUploaded(destination, "/elsewhere/keep.htm", {4, QByteArray(32, 'k')});
            record->setUploaded(destination, "/club/../elsewhere/keep.htm", {4, QByteArray(32, 'k')});
            QVERIFY(writeUploadRecord(s.scene.session->database(), *record));
            QDir().mkpath(s.home + "/elsewhere");
            QVERIFY(test::writeFile(s.home + "/elsewhere/keep.htm", "keep"));
        }
        // Now pruning is on, so the recorded page that is no longer in the site should be deleted.
        environment.runnerOptions.prune = true;
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        // Only art-1.htm is removed.
        QCOMPARE(s.summary(), s.counts(0, files - 1, 1));
        QVERIFY(QFileInfo::exists(s.home + "/elsewhere/keep.htm"));
        QVERIFY(!QFileInfo::exists(s.site + "articles/art-1.htm"));
        QCOMPARE(test::fileBytes(s.site + "articles/mine.htm"), QByteArray("the user's own page"));
        QVERIFY(!s.recorded().contains("/club/articles/art-1.htm"));
        // That is files − 1 site pages plus the two outside entries, which comes to files + 1.
        QCOMPARE(s.recorded().size(), files + 1); // the site's files and the two from elsewhere
    }

    // The server refuses images, so the upload fails partway. Prune must not run, and the record
    // must keep both old and new entries.
    void noPruneAfterAFailedUpload()
    {
        ServerScene s;
        QVERIFY(s.start({"--refuse", "images"}));
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        // A record of an earlier publish that had one more page.
        UploadRecord earlier;
        const QString destination = uploadDestination(User, "127.0.0.1", s.server.port(), "/club/");
        earlier.setUploaded(destination, "/club/articles/art-9.htm", {5, QByteArray(32, 'x')});
        QVERIFY(writeUploadRecord(s.scene.session->database(), earlier));
        // The page is placed on the server, so a prune would visibly remove it.
        s.placeLiveFile("articles/art-9.htm", "older");
        environment.runnerOptions.prune = true;
        QVERIFY(!s.publishWith(environment));
        QVERIFY(QFileInfo::exists(s.site + "articles/art-9.htm"));
        // What arrived before the failure is recorded beside the earlier record.
        QVERIFY(s.recorded().contains("/club/articles/art-9.htm"));
        // index.htm is sent before the refused images folder, so it is in the record.
        QVERIFY(s.recorded().contains("/club/index.htm"));
        QVERIFY(!s.recorded().contains("/club/images/logo.gif"));
    }

    // A record that cannot be saved does not hide that the site was uploaded.
    void recordThatCannotBeSaved()
    {
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        // The table is created with the columns the record uses, and a trigger aborts every
        // insert. Saving the record therefore fails after the files are uploaded.
        QVERIFY(s.scene.session->database().execute(
            "CREATE TABLE Published_Files (Destination TEXT, Remote_Path TEXT, File_Size INTEGER, Sha256 BLOB)"));
        QVERIFY(s.scene.session->database().execute("CREATE TRIGGER full BEFORE INSERT ON Published_Files "
                                                    "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const Status published = s.publish();
        // The publish reports failure even though every file arrived.
        QVERIFY(!published);
        QVERIFY2(published.error().startsWith("The record of the uploaded files could not be saved, so the next "
                                              "publish may send files that the server has already: "),
                 qPrintable(published.error()));
        verifyPublishedTree(s);
        // The site is still stamped as published, and the record stays empty.
        QCOMPARE(s.scene.session->settings().text("Last_Published"), mediumDate(QDate::currentDate()));
        QVERIFY(s.recorded().isEmpty());
    }

    // A record that cannot be read is no reason not to publish: every file is sent.
    void damagedRecordSendsEverything()
    {
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        // A table with the right name but the wrong columns makes reading the record fail, so
        // every file is sent.
        QVERIFY(s.scene.session->database().execute("CREATE TABLE Published_Files (Something TEXT)"));
        QVERIFY2(s.publish(), qPrintable(s.logText()));
        verifyPublishedTree(s);
        QVERIFY(s.logText().contains("The record of earlier uploads could not be read, so every file is sent: "));
        QCOMPARE(s.summary(), s.counts(int(test::expectedUploads(s.scene.temp()).size()), 0, 0));
    }

    // A stop asked for before the upload begins sends nothing at all.
    void stopBeforeTheUpload()
    {
        ServerScene s;
        QVERIFY(s.start());
        s.useServer(s.server.host());
        PublishEnvironment environment = s.scene.environment();
        // A stop is requested from the very first check.
        environment.runnerOptions.stopRequested = [] {
            return true;
        };
        const Status published = s.publishWith(environment);
        // The exact message shows zero uploaded out of the full count.
        QCOMPARE(published.error(),
                 QString("stopped: 0 of %1 files were uploaded").arg(test::expectedUploads(s.scene.temp()).size()));
        QCOMPARE(test::filesUnder(s.home), QStringList());
        // The stop comes before login: the server never logs one.
        QVERIFY(!s.server.log().contains("logged in"));
    }

    // The window's upload: on a thread of its own, its log and progress handed over in
    // batches, and a stop that ends it.
    void backgroundUpload_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("runs to the end") << false;
        QTest::newRow("stopped in the middle") << true;
    }

    void backgroundUpload()
    {
        QFETCH(bool, stopped);
        ServerScene s;
        // Only the stopped row throttles the server, so there is time to stop during the large
        // picture.
        QVERIFY(s.start(stopped ? QStringList{"--throttle", "65536"} : QStringList()));
        s.useServer(s.server.host());
        QVERIFY(s.scene.writeSmallSite(true));
        const PublishEnvironment environment = s.scene.environment();
        // These are the steps of a publish run by hand: prepare, write the run, upload, then
        // finishPublish.
        QVERIFY(prepareToPublish(environment));
        // The run carries the batch path and the runner options that the background upload uses.
        auto run = writePublishRun(User, Password, environment);
        QVERIFY2(run, qPrintable(run.error()));
        BackgroundUpload upload(run->batchPath, run->options);
        QSignalSpy finished(&upload, &BackgroundUpload::finished);
        QStringList log;
        // Each change signal drains the log collected so far. In the stopped row, it stops once
        // progress names Large.jpg.
        connect(&upload, &BackgroundUpload::changed, this, [&] {
            log += upload.takeLog();
            if (stopped && upload.progress().file.endsWith("/Large.jpg"))
                upload.stop();
        });
        upload.start();
        QVERIFY(upload.isRunning());
        // The wait is up to 30 seconds for the thread to report it has finished.
        QVERIFY(finished.wait(30000));
        QVERIFY(!upload.isRunning());
        // Takes whatever log was left after the last change signal.
        log += upload.takeLog();
        // finishPublish turns the upload's result into the publish outcome and stamps the site
        // only when the upload succeeded.
        QCOMPARE(bool(finishPublish(upload.result(), environment)), !stopped);
        if (stopped) {
            QVERIFY(isStopped(upload.result().error()));
            // The large picture was stopped while on its way, so it must not appear under its live
            // name.
            QVERIFY(!test::filesUnder(s.site).contains("images/Large.jpg"));
            QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());
        } else {
            QVERIFY2(upload.result(), qPrintable(upload.result().error()));
            verifyPublishedTree(s);
            QCOMPARE(upload.progress().filesDone, upload.progress().filesTotal);
            QVERIFY(log.contains("Your web site has been published to " + s.server.host()));
            QCOMPARE(s.scene.session->settings().text("Last_Published"), mediumDate(QDate::currentDate()));
        }
        QVERIFY(log.contains("> PASS ********"));
        QVERIFY(!log.join('\n').contains(Password));
    }

    // Without a server the publish is refused before anything is built or asked.
    void noServerIsRefusedFirst()
    {
        ServerScene s;
        // A destination that is only a blank counts as no server.
        s.scene.setSettings({{"Ftp_Destination", " "}});
        s.scene.session->gSiteChanged = true;
        bool built = false;
        PublishEnvironment environment = s.scene.environment();
        // If the refusal came after the build, this flag would be set.
        environment.rebuildSite = [&built] {
            built = true;
            return Status();
        };
        const Status published = s.publishWith(environment);
        QVERIFY(published.error().startsWith("The site has no FTP server to publish to."));
        QVERIFY(!built);
        // Not even the question about being online is asked.
        QVERIFY(s.scene.messages.shown().isEmpty());
    }

    // The directory learns of the site only once the site itself is on the server.
    void noSubmissionAfterAFailedUpload()
    {
        ServerScene s;
        const QString directoryHome = s.scene.root.filePath("server/directory");
        QDir().mkpath(directoryHome + "/pub");
        // The same account setup as in directorySubmission, so only the failed login differs.
        QVERIFY(s.start({"--user", "zb_glintsites:hopsack3:" + directoryHome}));
        {
            auto config = Database::open(s.scene.context->ConfigPath(), FileKind::Configuration);
            QVERIFY(config->execute("UPDATE Options SET Directory_Ftp_Host = ?", {s.server.host()}));
        }
        s.useServer(s.server.host());
        s.scene.setSettings({{"Site_Email", "club@walkers.example"},
                             {"Provider", "Meadow Net"},
                             {"Other_Value", "FtpSecurity=Plain SubmitToGlintsites=1"}});
        // A wrong password fails the site upload, so the submission is never sent.
        QVERIFY(!s.publish("wrong"));
        QCOMPARE(test::filesUnder(directoryHome), QStringList());
    }

    // Drives the runner directly with a hand-written script and batch whose paths contain blanks.
    // It checks folder creation, a put with a new remote name and handling of an unknown command.
    void runnerReadsPathsWithBlanks()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("my files");
        QDir().mkpath(local);
        for (const char* name : {"Some File.txt", "b.txt"}) {
            QFile file(local + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name);
        }
        const QString home = dir.filePath("server");
        QDir().mkpath(home);
        test::FtpTestServer server;
        QVERIFY(server.start({"--user", "bob:pw:" + home}));
        const auto writeLines = [](const QString& path, const QByteArray& text) {
            QFile file(path);
            // Returns true only if the whole text was written.
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        const QString script = local + "/my script.txt";
        // The script has user, password, binary, lcd, then mkdir and cd with extra blanks around
        // "up". Then it puts a full path with a blank, puts b.txt under the name Renamed.TXT, and
        // ends with cd .., quit and empty lines.
        QVERIFY(writeLines(script,
                           "bob\r\npw\r\nbinary\r\nlcd " + local.toUtf8() + "\r\nmkdir  up \r\ncd  up \r\nput " +
                               local.toUtf8() +
                               "/Some File.txt\r\nput b.txt Renamed.TXT\r\ncd ..\r\nquit\r\n\r\n\r\n"));
        const QString batch = local + "/run.bat";
        // The batch changes to the folder, runs the script against the server with -s:, and echoes
        // "done" before pause.
        QVERIFY(writeLines(batch,
                           "cd " + local.toUtf8() + "\r\nftp -s:" + script.toUtf8() + ' ' + server.host().toUtf8() +
                               "\r\necho off\r\necho done\r\npause\r\n"));
        QStringList log;
        const ProgressCallback progress = [&log](const QString& text, int) {
            log << text;
        };
        FtpRunnerOptions options;
        // Plain mode, so no TLS is tried against this server.
        options.security = FtpSecurity::Plain;
        const Status ran = runFtpBatch(batch, options, progress);
        QVERIFY2(ran, qPrintable(ran.error() + '\n' + log.join('\n')));
        QCOMPARE(test::filesUnder(home), QStringList({"up/Renamed.TXT", "up/Some File.txt"}));
        // The renamed file keeps its local bytes, which are the text "b.txt".
        QCOMPARE(test::fileBytes(home + "/up/Renamed.TXT"), QByteArray("b.txt"));
        QVERIFY(log.contains("2 of 2 files uploaded"));
        // The last logged line is the batch's echo, which is handled after the ftp step.
        QCOMPARE(log.last(), "done");
        // Logging in changes no folder; the first folder change belongs to the script.
        const auto firstCwd =
            std::find_if(log.cbegin(), log.cend(), [](const QString& line) { return line.startsWith("> CWD"); });
        QVERIFY(log.contains("ftp> mkdir  up"));
        // The first CWD must come after the script's mkdir line, so the login itself sent no CWD.
        QVERIFY(firstCwd - log.cbegin() > log.indexOf("ftp> mkdir  up"));

        // A command the runner does not know is a failure, not something skipped.
        QVERIFY(writeLines(script, "bob\r\npw\r\nsite chmod 777 up\r\nquit\r\n"));
        const Status unknown = runFtpBatch(batch, options, progress);
        QVERIFY(!unknown);
        // The error names the command that was not understood.
        QVERIFY(unknown.error().contains("site"));
    }

    void nothingHappensWithoutPagesOrWhenOffline()
    {
        ServerScene s;
        // Nothing listens on port 1. The run must not get that far.
        s.useServer("127.0.0.1:1");
        // The answer is No to the question about being online, so nothing is written or sent.
        s.scene.messages.queueAnswer(Answer::No);
        QVERIFY(!s.publish());
        // Neither the script nor the batch is written when the user says they are offline.
        QVERIFY(!QFile::exists(s.scene.context->BaseFolder() + "Zembra_ftp.txt"));
        QVERIFY(!QFile::exists(s.scene.context->BaseFolder() + "Zembra_ftp.bat"));
        QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());

        // With no articles, the publish stops with the no-pages message as the only one shown.
        QVERIFY(s.scene.session->database().execute("DELETE FROM Articles"));
        s.scene.messages.clear();
        QVERIFY(!s.publish());
        QCOMPARE(s.scene.messages.shown().size(), 1);
        QCOMPARE(s.scene.messages.shown().front().text,
                 "There are no pages in your site. Use Page Content to enter pages and then return to this screen.");
    }

    void failedBuildIsNotUploaded()
    {
        ServerScene s;
        s.useServer("127.0.0.1:1");
        PublishEnvironment environment = s.scene.environment();
        environment.rebuildSite = [] {
            // The build's failure text is wrapped into the publish error.
            return Status(Failure{"disk full"});
        };
        const Status published = s.publishWith(environment);
        QVERIFY(!published);
        QCOMPARE(published.error(), "The site could not be built: disk full");
        // The site stays flagged as changed, so a later publish still treats it as not published.
        QVERIFY(s.scene.session->gSiteChanged);
        QVERIFY(s.scene.messages.shown().isEmpty()); // not even asked to go online
    }

private:
    // Holds server.pem, ca.pem and other-ca.pem from initTestCase. It lives as long as the test
    // object, so every TLS row can use them.
    QTemporaryDir m_certificates;
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(TestFtpPublish)
#include "test_ftp_publish.moc"
