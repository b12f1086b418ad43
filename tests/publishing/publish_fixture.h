#pragma once

#include "publishing/publish_environment.h"
#include "site_data/program_context.h"
#include "site_data/run_state.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QElapsedTimer>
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

// An SFTP server on 127.0.0.1 with its own host key (folder/host_key, made when missing),
// stopped with the object: OpenSSH's sshd run as the current user, taking the public keys of
// an authorized_keys file, or the Python server of tests/publishing/sftp_test_server.py,
// taking one user's password.
class SftpTestServer
{
public:
    ~SftpTestServer() { stop(); }
    // sshd, whose SFTP sessions start in startFolder; the log says why on failure.
    bool startOpenSsh(const QString& folder, const QString& authorizedKeys, const QString& startFolder);
    // The Python server for user:password, whose "/" is root; extra: its further options.
    bool startPython(const QString& folder,
                     const QString& user,
                     const QString& password,
                     const QString& root,
                     const QStringList& extra = {});
    void stop();
    int port() const { return m_port; }
    QString destination() const { return QStringLiteral("sftp://127.0.0.1:%1").arg(m_port); }
    // The server's public key line ("ssh-ed25519 AAAA... comment").
    QString publicKeyLine() const;
    QString log();

private:
    bool makeHostKey(const QString& folder);

    QProcess m_process;
    QString m_hostKey;
    int m_port = 0;
    QString m_log;
};

// Makes an unencrypted ed25519 key pair at path and path.pub with ssh-keygen.
bool makeSshKey(const QString& path);

// The name of the user this process runs as.
QString currentUserName();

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

// Stops a publish once the bytes of the small site's large picture start going out.
struct StopAtLargePicture
{
    bool asked = false;
    QElapsedTimer sinceStop; // started when the stop was asked for

    // Sets the environment's progress and stop hooks; this object must outlive the publish.
    void attachTo(PublishEnvironment& environment);
    // The files under siteFolder on the server that arrived whole before the stop (the files
    // on their way beside the large picture may have); checks that the stop's text counts
    // them, that they include every file of the folders before the pictures, that the live
    // large picture is still oldPicture and that no temporary upload is left. Compared with
    // QTest's macros: the caller goes on only when no check failed.
    QStringList arrivedFiles(const QString& stopText, const QString& siteFolder, const QByteArray& oldPicture) const;
};

// Every file under folder, by path relative to it ("articles/art-1.htm"), sorted.
QStringList filesUnder(const QString& folder);

// What the generated site in temp must be on the server: each local file by the path it must
// have there (the files in its folders, and Index.htm as index.htm).
QMap<QString, QString> expectedUploads(const QString& temp);

} // namespace zembra::test
