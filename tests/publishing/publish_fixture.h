#pragma once

#include "publishing/publish_environment.h"
#include "site_data/program_context.h"
#include "site_data/run_state.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QMap>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace zembra::test {

// The FTP server of tests/publishing/ftp_test_server.py on 127.0.0.1, stopped with the object.
class FtpTestServer
{
public:
    ~FtpTestServer() { stop(); }
    // Starts the server with the script's options; false (with the reason in log()) on failure.
    bool start(const QStringList& arguments);
    void stop();
    int port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // What the server wrote to its error stream (its session log).
    QString log();

private:
    QProcess m_process;
    int m_port = 0;
    QString m_log;
};

// Writes ca.pem, server.pem (certificate and key for 127.0.0.1) and other-ca.pem into folder.
bool makeCertificates(const QString& folder);

// A fresh ZBR.CFN made from the repository's configuration SQL, in folder.
void makeConfiguration(const QString& folder);

// A program folder, a home with the working folders, and one site with two pages, opened.
struct PublishScene
{
    PublishScene();

    QTemporaryDir root;
    QString programFolder;
    std::unique_ptr<ProgramContext> context;
    RunState runState;
    std::unique_ptr<SiteSession> session;
    ScriptedMessages messages{Answer::Yes};
    QStringList log;
    qint64 homePage = 0;

    // Stores fields of the site's settings (saved, as the publish tab would).
    void setSettings(const QVariantMap& fields);
    // The environment of a publish; rebuildSite writes the small site of writeSmallSite.
    PublishEnvironment environment();
    // A small generated site: two article pages, a Topic page, an empty sections folder and
    // two pictures (one with a capitalised name); plus a larger picture when asked.
    Status writeSmallSite(bool withLargePicture = false);
    // Index.htm forwarding to address, as the generator writes it.
    Result<QString> writeIndexRedirect(const QString& address);
    QString temp() const { return context->TempFolder(); }
};

// Every file under folder, by path relative to it ("articles/art-1.htm"), sorted.
QStringList filesUnder(const QString& folder);

// What the generated site in temp must be on the server: each local file by the path it must
// have there (the files in its folders, and Index.htm as index.htm).
QMap<QString, QString> expectedUploads(const QString& temp);

} // namespace zembra::test
