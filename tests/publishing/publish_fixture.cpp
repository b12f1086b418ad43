/*
 * Support for the publishing tests: local FTP and SFTP servers run as child processes, key and
 * certificate makers, and a PublishScene holding a program folder, working folders and a two-page
 * site. Each server class starts a child process, learns its port from what the process prints,
 * keeps its output in a log and stops the process on destruction. PublishScene builds everything
 * in one temporary folder in a fixed order, then hands out a PublishEnvironment whose rebuild and
 * redirect hooks write a small fixed site instead of running the generator. StopAtLargePicture
 * hooks upload progress to ask for a stop partway through the large picture and afterwards checks
 * what reached the server.
 */
#include "publish_fixture.h"

#include "common/site_fixture.h"
#include "site_data/program_context.h"
#include "support/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace zembra::test {

namespace {

// The Python servers and the certificate maker all run under this interpreter.
const QString Python = QStringLiteral("/usr/bin/python3");

// What a server process has written since the last read, from both its streams.
QByteArray readOutput(QProcess& process)
{
    // With merged channels readAll already holds the error stream, so it is read separately only
    // when the channels are apart.
    QByteArray output = process.readAll();
    if (process.processChannelMode() != QProcess::MergedChannels)
        output += process.readAllStandardError();
    return output;
}

// Starts one of the tests' Python servers, which print "PORT <n>" once they listen; gives the
// port, or 0 (what the server wrote to its error stream then goes to log).
int startPythonServer(QProcess& process, const QStringList& arguments, QString& log)
{
    // Allows 10 seconds to start, then 30 seconds for each wait until a whole first line is there.
    process.start(Python, arguments);
    if (!process.waitForStarted(10000))
        return 0;
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(30000)) {
            // A server that falls silent gives 0, with its error output kept for the log.
            log += QString::fromUtf8(process.readAllStandardError());
            return 0;
        }
    }
    const QByteArray line = process.readLine().trimmed();
    // A first line "PORT 2121" gives 2121; any other first line gives 0 and leaves nothing in the
    // log.
    return line.startsWith("PORT ") ? line.mid(5).toInt() : 0;
}

} // namespace

bool FtpTestServer::start(const QStringList& arguments)
{
    m_port = startPythonServer(m_process, QStringList{QStringLiteral(ZEMBRA_FTP_TEST_SERVER)} + arguments, m_log);
    return m_port > 0;
}

void FtpTestServer::stop()
{
    // Calling stop again, or on a server never started, does nothing, so the destructor may call
    // it after an explicit stop.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its input closes
    // A server that has not ended after 5 seconds is killed.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_log += QString::fromUtf8(m_process.readAllStandardError());
}

QString FtpTestServer::log()
{
    // Appends whatever has arrived on the error stream since the last read, so the log grows
    // across calls.
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

bool makeSshKey(const QString& path)
{
    // An old pair is removed first because ssh-keygen asks before overwriting an existing key.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    QProcess process;
    // -N with an empty argument gives a key without a passphrase; -q silences the output; -C sets
    // the key's comment.
    process.start(QStringLiteral("ssh-keygen"),
                  {QStringLiteral("-q"),
                   QStringLiteral("-t"),
                   QStringLiteral("ed25519"),
                   QStringLiteral("-N"),
                   QString(),
                   QStringLiteral("-C"),
                   QStringLiteral("zembra-test"),
                   QStringLiteral("-f"),
                   path});
    return process.waitForFinished(30000) && process.exitCode() == 0;
}

QString currentUserName()
{
    const passwd* entry = getpwuid(getuid());
    // Falls back to the USER variable when the user id has no password-database entry.
    return entry ? QString::fromLocal8Bit(entry->pw_name) : qEnvironmentVariable("USER");
}

bool SftpTestServer::makeHostKey(const QString& folder)
{
    m_hostKey = folder + QStringLiteral("/host_key");
    // An existing key is reused, so a server started again in the same folder keeps the same host
    // key.
    return QFileInfo::exists(m_hostKey) || makeSshKey(m_hostKey);
}

QString SftpTestServer::publicKeyLine() const
{
    QFile file(m_hostKey + QStringLiteral(".pub"));
    // Empty when the public key file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).trimmed() : QString();
}

bool SftpTestServer::startOpenSsh(const QString& folder, const QString& authorizedKeys, const QString& startFolder)
{
    if (!makeHostKey(folder))
        return false;
    // sshd run by root keeps its privilege separation folder here; it may be missing in a container.
    if (getuid() == 0)
        QDir().mkpath(QStringLiteral("/run/sshd"));
    const QString config = folder + QStringLiteral("/sshd_config");
    // StrictModes no keeps sshd from rejecting files in the temporary folder over their
    // permissions; only keys are accepted, it listens on loopback only, and SFTP sessions start in
    // startFolder.
    const QByteArray text = QStringLiteral("HostKey %1\n"
                                           "AuthorizedKeysFile %2\n"
                                           "StrictModes no\n"
                                           "PidFile none\n"
                                           "UsePAM no\n"
                                           "PasswordAuthentication no\n"
                                           "KbdInteractiveAuthentication no\n"
                                           "ListenAddress 127.0.0.1\n"
                                           "Subsystem sftp internal-sftp -d %3\n")
                                .arg(m_hostKey, authorizedKeys, startFolder)
                                .toUtf8();
    if (!writeFile(config, text))
        return false;
    // A free port is found by trying: sshd says whether it listens.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Ports are drawn from 20000 to 59999.
        const int port = 20000 + static_cast<int>(QRandomGenerator::global()->bounded(40000));
        // sshd's -e log goes to the error stream; merging it lets one read loop watch for the
        // listening line.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("/usr/sbin/sshd"),
                        {QStringLiteral("-D"),
                         QStringLiteral("-e"),
                         QStringLiteral("-f"),
                         config,
                         QStringLiteral("-p"),
                         QString::number(port)});
        if (!m_process.waitForStarted(10000))
            return false;
        QByteArray output;
        // Each wait allows 10 seconds for more output; the first output holding "Server listening
        // on" ends the search with that port.
        while (m_process.waitForReadyRead(10000)) {
            output += m_process.readAll();
            if (output.contains("Server listening on")) {
                m_port = port;
                m_log += QString::fromUtf8(output);
                return true;
            }
        }
        m_log += QString::fromUtf8(output);
        m_process.kill();
        m_process.waitForFinished(5000);
        // Only a port already in use leads to another attempt; any other failure ends at once, and
        // 20 busy ports end it too.
        if (!output.contains("Address already in use"))
            return false;
    }
    return false;
}

bool SftpTestServer::startPython(
    const QString& folder, const QString& user, const QString& password, const QString& root, const QStringList& extra)
{
    if (!makeHostKey(folder))
        return false;
    m_port = startPythonServer(m_process,
                               QStringList{QStringLiteral(ZEMBRA_SFTP_TEST_SERVER),
                                           QStringLiteral("--host-key"),
                                           m_hostKey,
                                           QStringLiteral("--user"),
                                           user + QLatin1Char(':') + password + QLatin1Char(':') + root} +
                                   extra,
                               m_log);
    return m_port > 0;
}

void SftpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the Python server ends when its input closes
    // The Python server ends when its input closes, and sshd does not, so it is sent a terminate
    // after 2 seconds and killed if still running 5 seconds later.
    if (!m_process.waitForFinished(2000)) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // readOutput covers both modes: merged for sshd, separate streams for the Python server.
    m_log += QString::fromUtf8(readOutput(m_process));
}

QString SftpTestServer::log()
{
    m_log += QString::fromUtf8(readOutput(m_process));
    return m_log;
}

bool makeCertificates(const QString& folder)
{
    QProcess process;
    // The FTP test script also makes the certificates when given --make-certificates and a folder.
    process.start(Python, {QStringLiteral(ZEMBRA_FTP_TEST_SERVER), QStringLiteral("--make-certificates"), folder});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

void makeConfiguration(const QString& folder)
{
    const QString path = folder + QStringLiteral("/ZBR.CFN");
    // An existing file is removed so the tool builds the configuration from scratch.
    QFile::remove(path);
    QProcess process;
    process.start(QStringLiteral(ZEMBRA_MAKE_DATABASE),
                  QStringList{path} + QStringLiteral(ZEMBRA_CONFIG_SCRIPTS).split(QLatin1Char('|')));
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("cannot make ZBR.CFN: %s", process.readAllStandardError().constData());
}

PublishScene::PublishScene()
{
    // The order matters: the context needs the program folder with its files and configuration,
    // and the site template is copied into the web sites folder the context names.
    programFolder = root.filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    copyProgramFiles(programFolder);
    makeConfiguration(programFolder);
    QDir().mkpath(root.filePath(QStringLiteral("home")));
    context = std::make_unique<ProgramContext>(programFolder, root.filePath(QStringLiteral("home")));
    // The constructor cannot use QTest checks, so each failure ends the run with qFatal.
    if (!InitialiseWebEngine(*context, QStringLiteral("/r")))
        qFatal("cannot make the working folders");
    const QString sitePath = copyTemplate(context->webSitesFolder(), QStringLiteral("Club.zbs"));
    {
        auto site = Database::open(sitePath, FileKind::SiteFile);
        addPage(*site, {{"Title", "Welcome"}, {"Category", "Club"}, {"Section", "News"}});
        // The second page, Walks, is the home page, and its id names its article file in
        // writeSmallSite.
        homePage = addPage(*site, {{"Title", "Walks"}, {"Category", "Club"}, {"Section", "News"}});
        if (!site->execute("UPDATE Options SET Homepage_ArtID = ?", {homePage}))
            qFatal("cannot set the home page");
    }
    auto loaded = SiteSession::load(sitePath, runState);
    if (!loaded)
        qFatal("cannot open the site: %s", qPrintable(loaded.error()));
    session = std::move(*loaded);
}

void PublishScene::setSettings(const QVariantMap& fields)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        session->settings().setValue(it.key(), it.value());
    // Settings are saved right after being set, so code that reads the site file sees them as
    // well.
    if (!session->saveSettings())
        qFatal("cannot save the settings");
}

PublishEnvironment PublishScene::environment()
{
    PublishEnvironment environment{*session, *context, messages, {}, {}, {}, {}, {}};
    // Progress texts are collected in log; the second argument is ignored.
    environment.progress = [this](const QString& text, int) {
        log << text;
    };
    environment.rebuildSite = [this] {
        return writeSmallSite();
    };
    environment.writeIndexRedirect = [this](const QString& address) {
        return writeIndexRedirect(address);
    };
    // Short timeouts make a hung connection fail a test within seconds.
    environment.runnerOptions.connectTimeoutSeconds = 10;
    environment.runnerOptions.stallTimeoutSeconds = 10;
    return environment;
}

Status PublishScene::writeSmallSite(bool withLargePicture)
{
    // Output folders are prepared first; their failure status is returned unchanged.
    if (auto prepared = PrepareOutputFolders(context->BaseFolder(), temp()); !prepared)
        return prepared;
    // The length argument keeps the bytes after the zero byte in the literal, which would
    // otherwise end it.
    QByteArray picture("GIF89a\r\n\x00\x01\x02\xff binary\n", 20);
    // 1 << 20 gives 1,048,576 bytes, filled from a generator seeded with 7 so the large picture is
    // the same on every run.
    QByteArray large(1 << 20, '\0');
    QRandomGenerator generator(7);
    for (char& byte : large)
        byte = static_cast<char>(generator.bounded(256));
    // Stops at the first write that fails; logo.gif differs from Photo.JPG by one trailing byte,
    // and Large.jpg is written only when asked for.
    const bool written =
        writeFile(temp() + "articles/art-1.htm", "<HTML>Welcome</HTML>\r\n") &&
        writeFile(temp() + QStringLiteral("articles/art-%1.htm").arg(homePage), "<HTML>Walks</HTML>\r\n") &&
        writeFile(temp() + "categories/cat-club.htm", "<HTML>Club</HTML>\r\n") &&
        writeFile(temp() + "images/Photo.JPG", picture) && writeFile(temp() + "images/logo.gif", picture + "2") &&
        (!withLargePicture || writeFile(temp() + "images/Large.jpg", large));
    if (!written)
        return Failure{QStringLiteral("the small site could not be written")};
    return {};
}

Result<QString> PublishScene::writeIndexRedirect(const QString& address)
{
    const QString path = temp() + QStringLiteral("Index.htm");
    // A zero-second refresh sends the browser straight on to address.
    const QByteArray page = "<html>\r\n<head>\r\n<meta http-equiv=\"REFRESH\" content=\"0; URL=" + address.toUtf8() +
                            "\">\r\n<title>Homepage</title>\r\n\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
    if (!writeFile(path, page))
        return Failure{QStringLiteral("Index.htm could not be written")};
    return path;
}

void StopAtLargePicture::attachTo(PublishEnvironment& environment)
{
    // The first progress report with bytes of Large.jpg sent sets asked, once, and starts
    // sinceStop; the uploader polls stopRequested and sees the stop from then on.
    environment.runnerOptions.uploadProgress = [this](const FtpUploadProgress& progress) {
        if (!asked && progress.file.endsWith(QLatin1String("/Large.jpg")) && progress.bytesDone > 0) {
            asked = true;
            sinceStop.start();
        }
    };
    environment.runnerOptions.stopRequested = [this] {
        return asked;
    };
}

QStringList
StopAtLargePicture::arrivedFiles(const QString& stopText, const QString& siteFolder, const QByteArray& oldPicture) const
{
    QStringList arrived = filesUnder(siteFolder);
    // QTest macros return from the function they are in, so they run in a lambda: a failed check
    // ends only the lambda, and the list is still returned, leaving the caller to check for a
    // failure.
    [&] {
        QVERIFY(asked);
        // The large picture must still be on the server and must still hold the old bytes, since
        // its upload was cut short; it is removed so the remaining list counts only whole new
        // files.
        QVERIFY(arrived.removeOne(QStringLiteral("images/Large.jpg")));
        QCOMPARE(fileBytes(siteFolder + QStringLiteral("images/Large.jpg")), oldPicture);
        for (const QString& file : arrived)
            QVERIFY2(!file.contains(QLatin1String(".zembra-upload-")), qPrintable(file));
        // index.htm, the two article pages and the Topic page went before the pictures.
        for (const char* before : {"index.htm", "articles/art-1.htm", "categories/cat-club.htm"})
            QVERIFY2(arrived.contains(QLatin1String(before)), qPrintable(arrived.join(QLatin1Char(' '))));
        // With, say, 5 files arrived besides Large.jpg, the stop text must begin "stopped: 5 of ".
        QVERIFY2(stopText.startsWith(QStringLiteral("stopped: %1 of ").arg(arrived.size())),
                 qPrintable(stopText + QLatin1Char('\n') + arrived.join(QLatin1Char(' '))));
    }();
    return arrived;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Hidden files are listed too, so a leftover dot file on the server shows up in comparisons.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QMap<QString, QString> expectedUploads(const QString& temp)
{
    // Files at the top of temp are left out of the loop; only Index.htm goes up, entered under the
    // name index.htm.
    QMap<QString, QString> uploads{{QStringLiteral("index.htm"), temp + QStringLiteral("Index.htm")}};
    for (const QString& file : filesUnder(temp)) {
        if (file.contains(QLatin1Char('/')))
            uploads.insert(file, temp + file);
    }
    return uploads;
}

} // namespace zembra::test
