#include "publish_fixture.h"

#include "common/site_fixture.h"
#include "site_data/program_context.h"
#include "support/folders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

namespace zembra::test {

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

} // namespace

bool FtpTestServer::start(const QStringList& arguments)
{
    m_process.start(Python, QStringList{QStringLiteral(ZEMBRA_FTP_TEST_SERVER)} + arguments);
    if (!m_process.waitForStarted(10000))
        return false;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000)) {
            m_log += QString::fromUtf8(m_process.readAllStandardError());
            return false;
        }
    }
    const QByteArray line = m_process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return false;
    m_port = line.mid(5).toInt();
    return m_port > 0;
}

void FtpTestServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its input closes
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_log += QString::fromUtf8(m_process.readAllStandardError());
}

QString FtpTestServer::log()
{
    m_log += QString::fromUtf8(m_process.readAllStandardError());
    return m_log;
}

bool makeCertificates(const QString& folder)
{
    QProcess process;
    process.start(Python, {QStringLiteral(ZEMBRA_FTP_TEST_SERVER), QStringLiteral("--make-certificates"), folder});
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

void makeConfiguration(const QString& folder)
{
    const QString path = folder + QStringLiteral("/ZBR.CFN");
    QFile::remove(path);
    QProcess process;
    process.start(QStringLiteral(ZEMBRA_MAKE_DATABASE),
                  QStringList{path} + QStringLiteral(ZEMBRA_CONFIG_SCRIPTS).split(QLatin1Char('|')));
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("cannot make ZBR.CFN: %s", process.readAllStandardError().constData());
}

PublishScene::PublishScene()
{
    programFolder = root.filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    copyProgramFiles(programFolder);
    makeConfiguration(programFolder);
    QDir().mkpath(root.filePath(QStringLiteral("home")));
    context = std::make_unique<ProgramContext>(programFolder, root.filePath(QStringLiteral("home")));
    if (!InitialiseWebEngine(*context, QStringLiteral("/r")))
        qFatal("cannot make the working folders");
    const QString sitePath = copyTemplate(context->webSitesFolder(), QStringLiteral("Club.zbs"));
    {
        auto site = Database::open(sitePath, FileKind::SiteFile);
        addPage(*site, {{"Title", "Welcome"}, {"Category", "Club"}, {"Section", "News"}});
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
    if (!session->saveSettings())
        qFatal("cannot save the settings");
}

PublishEnvironment PublishScene::environment()
{
    PublishEnvironment environment{*session, *context, messages, {}, {}, {}, {}, {}};
    environment.progress = [this](const QString& text, int) {
        log << text;
    };
    environment.rebuildSite = [this] {
        return writeSmallSite();
    };
    environment.writeIndexRedirect = [this](const QString& address) {
        return writeIndexRedirect(address);
    };
    environment.runnerOptions.connectTimeoutSeconds = 10;
    environment.runnerOptions.stallTimeoutSeconds = 10;
    return environment;
}

Status PublishScene::writeSmallSite(bool withLargePicture)
{
    if (auto prepared = PrepareOutputFolders(context->BaseFolder(), temp()); !prepared)
        return prepared;
    QByteArray picture("GIF89a\r\n\x00\x01\x02\xff binary\n", 20);
    QByteArray large(1 << 20, '\0');
    QRandomGenerator generator(7);
    for (char& byte : large)
        byte = static_cast<char>(generator.bounded(256));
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
    const QByteArray page = "<html>\r\n<head>\r\n<meta http-equiv=\"REFRESH\" content=\"0; URL=" + address.toUtf8() +
                            "\">\r\n<title>Homepage</title>\r\n\r\n</head>\r\n<body>\r\n</body>\r\n</html>\r\n";
    if (!writeFile(path, page))
        return Failure{QStringLiteral("Index.htm could not be written")};
    return path;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QMap<QString, QString> expectedUploads(const QString& temp)
{
    QMap<QString, QString> uploads{{QStringLiteral("index.htm"), temp + QStringLiteral("Index.htm")}};
    for (const QString& file : filesUnder(temp)) {
        if (file.contains(QLatin1Char('/')))
            uploads.insert(file, temp + file);
    }
    return uploads;
}

} // namespace zembra::test
