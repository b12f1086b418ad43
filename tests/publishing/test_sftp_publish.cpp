// Publishing over SFTP against real servers on 127.0.0.1: OpenSSH's sshd (key and agent
// logins) and a paramiko server (password logins). Each test runs with HOME in its own
// temporary folder, so the user's real ~/.ssh is never read or written.
#include "common/site_fixture.h"
#include "publish_fixture.h"
#include "publishing/background_upload.h"
#include "publishing/ftp_runner.h"
#include "publishing/publish.h"
#include "support/dates.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace zembra;

namespace {

const QString Password = QStringLiteral("s3cret pass");

const QFile::Permissions AnyoneAnything = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                          QFile::ExeOther;

struct SftpScene
{
    test::PublishScene scene;
    QString home = scene.root.filePath("user");
    QString sshFolder = home + "/.ssh";
    QString serverFolder = scene.root.filePath("sshd");
    QString start = scene.root.filePath("server/start"); // where the account's SFTP sessions start
    QString site = start + "/club/";
    QString user = test::currentUserName();
    test::SftpTestServer server;

    SftpScene()
    {
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("SSH_AUTH_SOCK");
        QDir().mkpath(home);
        QDir().mkpath(serverFolder);
        QDir().mkpath(start);
    }

    // sshd taking the user's key ~/.ssh/id_ed25519 (made here unless withUserKey is false:
    // then the caller authorises a key of its own in serverFolder/authorized_keys).
    bool startOpenSsh(bool withUserKey = true)
    {
        const QString authorized = serverFolder + "/authorized_keys";
        if (withUserKey) {
            QDir().mkpath(sshFolder);
            if (!test::makeSshKey(sshFolder + "/id_ed25519") || !QFile::copy(sshFolder + "/id_ed25519.pub", authorized))
                return false;
        }
        return server.startOpenSsh(serverFolder, authorized, start);
    }
    bool startPython(const QStringList& extra = {})
    {
        user = QStringLiteral("alice");
        return server.startPython(serverFolder, user, Password, start, extra);
    }
    bool startServer(bool python) { return python ? startPython() : startOpenSsh(); }

    QString knownHosts() const { return sshFolder + "/known_hosts"; }
    QString knownHostsLine() const
    {
        const QStringList words = server.publicKeyLine().split(' ');
        return QString("[127.0.0.1]:%1 %2 %3").arg(server.port()).arg(words.value(0), words.value(1));
    }
    // known_hosts holding the server's key, as after an earlier trusted publish.
    void knowServer()
    {
        QDir().mkpath(sshFolder);
        QFile file(knownHosts());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# the user's own line\n" + knownHostsLine().toUtf8() + '\n');
    }
    void useServer(const QString& destination, const QString& security = "TLS if available")
    {
        scene.setSettings({{"Ftp_Destination", destination},
                           {"Ftp_Dir", "club/"},
                           {"Other_Value", QString("FtpSecurity=\"" + security + '"')}});
        scene.session->gSiteChanged = true;
    }
    Status publishWith(const PublishEnvironment& environment, const QString& password = Password)
    {
        return CreateAndPublish(user, password, environment);
    }
    Status publish(const QString& password = Password) { return publishWith(scene.environment(), password); }
    QString logText() const { return scene.log.join('\n'); }
    // The run's summary line, "n files sent, m unchanged, k removed on DESTINATION".
    QString summary() const { return scene.log.filter(" files sent, ").value(0); }
    QString counts(int sent, int unchanged, int removed) const
    {
        return QString("%1 files sent, %2 unchanged, %3 removed on %4")
            .arg(sent)
            .arg(unchanged)
            .arg(removed)
            .arg(server.destination());
    }
    // Publishes again with the site as it is in the working folder.
    Status republish(const PublishEnvironment& environment)
    {
        scene.log.clear();
        scene.session->gSiteChanged = false;
        return publishWith(environment);
    }
    QString why(const Status& status) { return status.error() + '\n' + logText() + '\n' + server.log(); }
};

QByteArray fileBytesOf(const QString& path)
{
    return test::fileBytes(path);
}

void verifyPublishedTree(const SftpScene& s)
{
    // The exact list: no temporary upload is left beside the files.
    const QMap<QString, QString> uploads = test::expectedUploads(s.scene.temp());
    QCOMPARE(test::filesUnder(s.site), QStringList(uploads.keys()));
    for (auto it = uploads.cbegin(); it != uploads.cend(); ++it)
        QVERIFY2(test::fileBytes(s.site + it.key()) == test::fileBytes(it.value()), qPrintable(it.key()));
    QVERIFY(QFileInfo(s.site + "sections").isDir());
}

// Writes known_hosts with line (a host's key) in one of the forms users' files have.
bool writeKnownHosts(const QString& path, const QString& form, const QString& line)
{
    QDir().mkpath(QFileInfo(path).path());
    QString text = line + '\n';
    if (form == "after a line libssh2 cannot read")
        text = "garbage that no reader understands\n" + text;
    else if (form == "among other names")
        text = "example.org," + line + '\n';
    else if (form == "revoked")
        text = "@revoked " + line + '\n';
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != text.toUtf8().size())
        return false;
    file.close();
    if (form != "hashed name")
        return true;
    // OpenSSH's own hashing, as Debian's ssh does by default.
    QProcess hash;
    hash.start("ssh-keygen", {"-H", "-f", path});
    const bool hashed = hash.waitForFinished(30000) && hash.exitCode() == 0;
    QFile::remove(path + ".old");
    return hashed && fileBytesOf(path).startsWith("|1|");
}

// The fingerprint of a public key file as OpenSSH's ssh-keygen prints it.
QString keygenFingerprint(const QString& publicKeyFile)
{
    QProcess process;
    process.start("ssh-keygen", {"-l", "-E", "sha256", "-f", publicKeyFile});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromLatin1(process.readAllStandardOutput()).split(' ').value(1);
}

} // namespace

class TestSftpPublish : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publishesTheWholeSite_data()
    {
        QTest::addColumn<bool>("python");     // the paramiko server and a password, else sshd and a key
        QTest::addColumn<bool>("bySecurity"); // "SFTP" chosen as the security, not sftp://
        QTest::newRow("sshd, key login, sftp://") << false << false;
        QTest::newRow("sshd, key login, security SFTP") << false << true;
        QTest::newRow("paramiko, password login") << true << false;
    }

    void publishesTheWholeSite()
    {
        QFETCH(bool, python);
        QFETCH(bool, bySecurity);
        SftpScene s;
        QVERIFY2(s.startServer(python), qPrintable(s.server.log()));
        s.knowServer();
        if (bySecurity)
            s.useServer(QString("127.0.0.1:%1").arg(s.server.port()), "SFTP");
        else
            s.useServer(s.server.destination());
        const QByteArray knownBefore = test::fileBytes(s.knownHosts());
        const Status published = s.publish();
        QVERIFY2(published, qPrintable(s.why(published)));
        verifyPublishedTree(s);
        QVERIFY(test::filesUnder(s.site).contains("images/Photo.JPG"));
        QCOMPARE(s.scene.session->settings().text("Last_Published"), mediumDate(QDate::currentDate()));
        QVERIFY(s.logText().contains("Host key of [127.0.0.1]:" + QString::number(s.server.port()) + " is known"));
        QVERIFY(!s.logText().contains(Password));
        QVERIFY(!test::fileBytes(s.scene.context->BaseFolder() + "Zembra_ftp.txt").contains(Password.toUtf8()));
        QCOMPARE(test::fileBytes(s.knownHosts()), knownBefore);

        // Again over the tree now on the server, one page changed: every file is replaced.
        QFile page(s.scene.temp() + "articles/art-1.htm");
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<HTML>Welcome back</HTML>\r\n");
        page.close();
        const Status again = s.publish();
        QVERIFY2(again, qPrintable(s.why(again)));
        verifyPublishedTree(s);
        QCOMPARE(test::fileBytes(s.site + "articles/art-1.htm"), QByteArray("<HTML>Welcome back</HTML>\r\n"));
    }

    // Over SFTP too a republish sends only what changed, judged by the record and the folder
    // listings SFTP gives, and removes only files earlier publishes put there when asked.
    void republishSendsOnlyWhatChanged_data()
    {
        QTest::addColumn<bool>("python");
        QTest::newRow("sshd") << false;
        QTest::newRow("paramiko") << true;
    }

    void republishSendsOnlyWhatChanged()
    {
        QFETCH(bool, python);
        SftpScene s;
        QVERIFY2(s.startServer(python), qPrintable(s.server.log()));
        s.knowServer();
        s.useServer(s.server.destination());
        PublishEnvironment environment = s.scene.environment();
        QVERIFY2(s.publishWith(environment), qPrintable(s.logText()));
        const int files = int(test::expectedUploads(s.scene.temp()).size());
        QCOMPARE(s.summary(), s.counts(files, 0, 0));

        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(0, files, 0));

        // One page changed, one picture removed on the server and one replaced there by a file
        // of another size: those three are sent, nothing else.
        QVERIFY(test::writeFile(s.scene.temp() + "articles/art-1.htm", "<HTML>Changed</HTML>\r\n"));
        QVERIFY(QFile::remove(s.site + "images/logo.gif"));
        QVERIFY(test::writeFile(s.site + "images/Photo.JPG", "someone else's picture"));
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(3, files - 3, 0));
        verifyPublishedTree(s);

        // Pruning: a page gone from the site goes from the server, a file the user put there
        // stays, and a page already gone from the server leaves the record quietly.
        QVERIFY(test::writeFile(s.site + "articles/mine.htm", "the user's own page"));
        QVERIFY(QFile::remove(s.scene.temp() + "articles/art-1.htm"));
        QVERIFY(QFile::remove(s.scene.temp() + "categories/cat-club.htm"));
        QVERIFY(QFile::remove(s.site + "categories/cat-club.htm"));
        environment.runnerOptions.prune = true;
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(0, files - 2, 1));
        QVERIFY(!QFileInfo::exists(s.site + "articles/art-1.htm"));
        QCOMPARE(test::fileBytes(s.site + "articles/mine.htm"), QByteArray("the user's own page"));
        QVERIFY2(s.republish(environment), qPrintable(s.logText()));
        QCOMPARE(s.summary(), s.counts(0, files - 2, 0));
    }

    // An unknown server is refused unless the user trusts its fingerprint; a trusted key is
    // added to known_hosts (made owner-only) and is not asked about again.
    void unknownHostKey_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("not trusted") << false;
        QTest::newRow("trusted") << true;
    }

    void unknownHostKey()
    {
        QFETCH(bool, trusted);
        SftpScene s;
        // A password login: the user has no ~/.ssh at all until the key is trusted.
        QVERIFY2(s.startPython(), qPrintable(s.server.log()));
        s.useServer(s.server.destination());
        PublishEnvironment environment = s.scene.environment();
        QList<SshHostKey> asked;
        environment.runnerOptions.trustNewHostKey = [&](const SshHostKey& key) {
            asked << key;
            return trusted;
        };
        const Status published = s.publishWith(environment);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.front().knownHostsName(), QString("[127.0.0.1]:%1").arg(s.server.port()));
        QCOMPARE(asked.front().type(), "ssh-ed25519");
        const QString fingerprint = keygenFingerprint(s.serverFolder + "/host_key.pub");
        QVERIFY(fingerprint.startsWith("SHA256:"));
        QCOMPARE(asked.front().fingerprint(), fingerprint);
        QVERIFY(newHostKeyQuestion(asked.front(), s.knownHosts()).contains(fingerprint));
        if (!trusted) {
            QVERIFY(!published);
            QCOMPARE(published.error(),
                     QString("the SFTP server [127.0.0.1]:%1 is not known and its host key ssh-ed25519 %2 was not "
                             "trusted, so nothing was sent")
                         .arg(s.server.port())
                         .arg(fingerprint));
            QCOMPARE(test::filesUnder(s.start), QStringList());
            QVERIFY(!QFileInfo::exists(s.knownHosts()));
            QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());
            return;
        }
        QVERIFY2(published, qPrintable(s.why(published)));
        verifyPublishedTree(s);
        QCOMPARE(test::fileBytes(s.knownHosts()), s.knownHostsLine().toUtf8() + '\n');
        QCOMPARE(QFileInfo(s.knownHosts()).permissions() & AnyoneAnything, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFileInfo(s.sshFolder).permissions() & AnyoneAnything,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // OpenSSH's own client accepts the line written.
        QProcess check;
        check.start("ssh-keygen", {"-F", QString("[127.0.0.1]:%1").arg(s.server.port()), "-f", s.knownHosts()});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(check.exitCode(), 0);

        asked.clear();
        s.scene.session->gSiteChanged = true;
        const Status again = s.publishWith(environment);
        QVERIFY2(again, qPrintable(s.why(again)));
        QVERIFY(asked.isEmpty());
    }

    // The server's key found in known_hosts in any of the forms OpenSSH writes or reads.
    void knownKeyInAnyForm_data()
    {
        QTest::addColumn<QString>("form");
        for (const char* form : {"hashed name", "after a line libssh2 cannot read", "among other names"})
            QTest::newRow(form) << QString(form);
    }

    void knownKeyInAnyForm()
    {
        QFETCH(QString, form);
        SftpScene s;
        QVERIFY2(s.startOpenSsh(), qPrintable(s.server.log()));
        QVERIFY(writeKnownHosts(s.knownHosts(), form, s.knownHostsLine()));
        const QByteArray before = test::fileBytes(s.knownHosts());
        s.useServer(s.server.destination());
        PublishEnvironment environment = s.scene.environment();
        bool asked = false;
        environment.runnerOptions.trustNewHostKey = [&](const SshHostKey&) {
            asked = true;
            return false;
        };
        const Status published = s.publishWith(environment);
        QVERIFY2(published, qPrintable(s.why(published)));
        QVERIFY(!asked);
        QCOMPARE(test::fileBytes(s.knownHosts()), before);
    }

    // A key other than the one known_hosts holds is refused, without a question, and the
    // file is left as it was: also where libssh2 alone would not see the recorded key.
    void changedHostKeyIsRefused_data()
    {
        QTest::addColumn<QString>("form");
        for (const char* form : {"plain", "hashed name", "after a line libssh2 cannot read", "among other names"})
            QTest::newRow(form) << QString(form);
    }

    void changedHostKeyIsRefused()
    {
        QFETCH(QString, form);
        SftpScene s;
        QVERIFY2(s.startOpenSsh(), qPrintable(s.server.log()));
        s.useServer(s.server.destination());
        QVERIFY(test::makeSshKey(s.scene.root.filePath("other_key")));
        QFile otherKey(s.scene.root.filePath("other_key.pub"));
        QVERIFY(otherKey.open(QIODevice::ReadOnly));
        const QStringList words = QString::fromLatin1(otherKey.readAll()).split(' ');
        QVERIFY(writeKnownHosts(
            s.knownHosts(), form, QString("[127.0.0.1]:%1 %2 %3").arg(s.server.port()).arg(words[0], words[1])));
        const QByteArray before = test::fileBytes(s.knownHosts());

        PublishEnvironment environment = s.scene.environment();
        bool asked = false;
        environment.runnerOptions.trustNewHostKey = [&](const SshHostKey&) {
            asked = true;
            return true;
        };
        const Status published = s.publishWith(environment);
        QVERIFY(!published);
        QVERIFY(!asked);
        const QString fingerprint = keygenFingerprint(s.serverFolder + "/host_key.pub");
        QCOMPARE(published.error(),
                 QString("the host key of the SFTP server [127.0.0.1]:%1 has changed: it is now ssh-ed25519 %2, not "
                         "the key recorded in %3. Someone may be intercepting the connection, so nothing was sent. "
                         "If your provider confirms the new key, remove the line of [127.0.0.1]:%1 from %3 and "
                         "publish again.")
                     .arg(s.server.port())
                     .arg(fingerprint, s.knownHosts()));
        QCOMPARE(test::filesUnder(s.start), QStringList());
        QCOMPARE(test::fileBytes(s.knownHosts()), before);
    }

    // A key that known_hosts marks "@revoked" is refused, even when the user would trust it.
    void revokedHostKeyIsRefused()
    {
        SftpScene s;
        QVERIFY2(s.startOpenSsh(), qPrintable(s.server.log()));
        QVERIFY(writeKnownHosts(s.knownHosts(), "revoked", s.knownHostsLine()));
        s.useServer(s.server.destination());
        PublishEnvironment environment = s.scene.environment();
        environment.runnerOptions.trustNewHostKey = [](const SshHostKey&) {
            return true;
        };
        const Status published = s.publishWith(environment);
        QVERIFY(!published);
        QVERIFY2(published.error().contains("is marked as revoked in " + s.knownHosts()),
                 qPrintable(published.error()));
        QCOMPARE(test::filesUnder(s.start), QStringList());
    }

    void wrongPasswordIsRefused()
    {
        SftpScene s;
        QVERIFY2(s.startPython(), qPrintable(s.server.log()));
        s.knowServer();
        s.useServer(s.server.destination());
        const Status published = s.publish("not the password");
        QVERIFY(!published);
        QVERIFY2(published.error().startsWith("the server refused the user name or password"),
                 qPrintable(published.error()));
        QCOMPARE(test::filesUnder(s.start), QStringList());
        QVERIFY(!s.logText().contains("not the password"));
    }

    // The key may live in the user's SSH agent instead of ~/.ssh.
    void agentLogin()
    {
        SftpScene s;
        const QString key = s.scene.root.filePath("agent_key");
        QVERIFY(test::makeSshKey(key));
        QVERIFY(QFile::copy(key + ".pub", s.serverFolder + "/authorized_keys"));
        QVERIFY2(s.startOpenSsh(false), qPrintable(s.server.log()));
        const QString socket = s.scene.root.filePath("agent.sock");
        QProcess agent;
        agent.start("ssh-agent", {"-D", "-a", socket});
        QVERIFY(agent.waitForStarted(10000));
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo::exists(socket) && waited.elapsed() < 10000)
            QTest::qWait(20);
        QProcess add;
        QProcessEnvironment withAgent = QProcessEnvironment::systemEnvironment();
        withAgent.insert("SSH_AUTH_SOCK", socket);
        add.setProcessEnvironment(withAgent);
        add.start("ssh-add", {key});
        QVERIFY(add.waitForFinished(30000));
        QCOMPARE(add.exitCode(), 0);
        qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket));
        s.knowServer();
        s.useServer(s.server.destination());
        const Status published = s.publish(QString());
        qunsetenv("SSH_AUTH_SOCK");
        agent.terminate();
        agent.waitForFinished(5000);
        QVERIFY2(published, qPrintable(s.why(published)));
        verifyPublishedTree(s);
    }

    // A stop while a file is on its way: the live copy stays whole, its temporary upload goes.
    void stopDuringAnUpload()
    {
        SftpScene s;
        QVERIFY2(s.startPython({"--throttle", "65536"}), qPrintable(s.server.log()));
        s.knowServer();
        const QByteArray old("an older picture, still live");
        QDir().mkpath(s.site + "images");
        QFile live(s.site + "images/Large.jpg");
        QVERIFY(live.open(QIODevice::WriteOnly));
        live.write(old);
        live.close();
        s.useServer(s.server.destination());
        PublishEnvironment environment = s.scene.environment();
        environment.rebuildSite = [&s] {
            return s.scene.writeSmallSite(true);
        };
        test::StopAtLargePicture stop;
        stop.attachTo(environment);
        const Status published = s.publishWith(environment);
        QVERIFY2(isStopped(published.error()), qPrintable(s.why(published)));
        stop.arrivedFiles(published.error(), s.site, old);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(stop.sinceStop.elapsed() < 10000, qPrintable(QString::number(stop.sinceStop.elapsed())));
        QVERIFY(s.scene.session->settings().text("Last_Published").isEmpty());
    }

    // The window's upload runs on a thread of its own: the question about an unknown server
    // is put on the object's own thread, and the upload waits for the answer, or for a stop.
    void backgroundUploadAsksOnItsOwnThread_data()
    {
        QTest::addColumn<bool>("stopWhileAsked");
        QTest::newRow("answered Yes") << false;
        QTest::newRow("stopped while asked") << true;
    }

    void backgroundUploadAsksOnItsOwnThread()
    {
        QFETCH(bool, stopWhileAsked);
        SftpScene s;
        QVERIFY2(s.startOpenSsh(), qPrintable(s.server.log()));
        s.useServer(s.server.destination());
        QVERIFY(s.scene.writeSmallSite());
        const PublishEnvironment environment = s.scene.environment();
        QVERIFY(prepareToPublish(environment));
        auto run = writePublishRun(s.user, Password, environment);
        QVERIFY2(run, qPrintable(run.error()));

        // Answers on the thread it is asked on, noting which that was.
        class Answering final : public MessageSink
        {
        public:
            void inform(const QString&, const QString&, MessageIcon) override {}
            Answer ask(const QString& text, const QString& title, MessageButtons, MessageIcon) override
            {
                questions << title + ": " + text;
                onMainThread = QThread::currentThread() == qApp->thread();
                if (upload && stopNow)
                    upload->stop();
                return Answer::Yes;
            }
            QStringList questions;
            bool onMainThread = false;
            bool stopNow = false;
            BackgroundUpload* upload = nullptr;
        } answering;
        answering.stopNow = stopWhileAsked;
        BackgroundUpload upload(run->batchPath, run->options, &answering);
        answering.upload = &upload;
        QSignalSpy finished(&upload, &BackgroundUpload::finished);
        upload.start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(answering.questions.size(), 1);
        QVERIFY(answering.onMainThread);
        QVERIFY(answering.questions.front().startsWith(NewHostKeyTitle + ": The SFTP server [127.0.0.1]:"));
        QVERIFY(answering.questions.front().contains(keygenFingerprint(s.serverFolder + "/host_key.pub")));
        if (stopWhileAsked) {
            QVERIFY2(isStopped(upload.result().error()), qPrintable(upload.result().error()));
            QVERIFY(!QFileInfo::exists(s.knownHosts()));
            QCOMPARE(test::filesUnder(s.start), QStringList());
        } else {
            QVERIFY2(upload.result(), qPrintable(upload.result().error()));
            verifyPublishedTree(s);
            QCOMPARE(test::fileBytes(s.knownHosts()), s.knownHostsLine().toUtf8() + '\n');
        }
    }
};

QTEST_GUILESS_MAIN(TestSftpPublish)
#include "test_sftp_publish.moc"
