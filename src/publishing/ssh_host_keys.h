#pragma once

#include "support/progress.h"
#include "support/result.h"

#include <curl/curl.h>
#include <functional>

#include <QByteArray>
#include <QString>

// The host keys of SFTP servers, checked against the user's known_hosts file as OpenSSH keeps
// it: a known key lets the connection go on, a changed key is refused, and an unknown server
// is trusted only when the user says so, its key then added to the file.
namespace zembra {

// The key an SSH server showed for host:port.
struct SshHostKey
{
    QString host;
    int port = 22;
    QByteArray blob; // the key in the SSH wire form

    // The key's algorithm as its blob names it ("ssh-ed25519", "ecdsa-sha2-nistp256"); empty
    // when the blob is malformed.
    QString type() const;
    // "SHA256:" and the unpadded base64 of the blob's SHA-256, as OpenSSH shows it.
    QString fingerprint() const;
    // The host as known_hosts names it: "host", or "[host]:port" for a port other than 22.
    QString knownHostsName() const;
    // The known_hosts line for this key, without its line end.
    QString knownHostsLine() const;
};

// Asked, on the running thread, whether to trust a server whose key is not known yet; true
// trusts it and adds its key to known_hosts.
using TrustNewHostKey = std::function<bool(const SshHostKey&)>;

// The folder of the user's SSH files: ~/.ssh.
QString userSshFolder();
// The known_hosts file in sshFolder.
QString knownHostsFile(const QString& sshFolder);
// The user's private keys in sshFolder that exist, in the order they are tried:
// id_ed25519, id_ecdsa, id_rsa.
QStringList userKeyFiles(const QString& sshFolder);

// What a known_hosts file says about a server's key.
enum class KnownHostKey
{
    Missing, // no line for this host and key type
    Known,   // a line for the host holds this key
    Changed, // a line for the host holds another key of the same type
    Revoked, // an "@revoked" line holds this key
};

// Reads knownHostsPath as OpenSSH does: host patterns separated by commas (with "*", "?" and
// "!"), hashed names ("|1|salt|hash"), "@revoked" lines; "@cert-authority" lines and lines
// it cannot read are passed over. A missing file knows nothing.
KnownHostKey lookUpKnownHost(const QString& knownHostsPath, const SshHostKey& key);

// Appends key's line to knownHostsPath. A missing folder is made readable by its owner only
// (700), a missing file likewise (600); the lines already there are kept as they are.
Status addKnownHost(const QString& knownHostsPath, const SshHostKey& key);

// The question put to the user about a server that is not known yet, and its title.
QString newHostKeyQuestion(const SshHostKey& key, const QString& knownHostsPath);
inline const QString NewHostKeyTitle = QStringLiteral("Unknown SFTP server");

// Checks the host keys of a run's curl SFTP connections; lives as long as the handles use it.
class SshHostKeyCheck final
{
public:
    SshHostKeyCheck(QString sshFolder, TrustNewHostKey trust, ProgressCallback log);

    // Makes curl check the key of host:port against known_hosts through this object.
    void attach(CURL* curl, const QString& host, int port);
    // Why the server's key was refused; empty when it was not.
    const QString& refusal() const { return m_refusal; }

private:
    static int onKey(CURL*, const curl_khkey* known, const curl_khkey* found, curl_khmatch match, void* self);
    curl_khstat decide(const SshHostKey& key, curl_khmatch match);
    void log(const QString& line) const
    {
        if (m_log)
            m_log(line, -1);
    }

    QString m_sshFolder;
    TrustNewHostKey m_trust;
    ProgressCallback m_log;
    QString m_host;
    int m_port = 22;
    QString m_refusal;
    QByteArray m_trustedKey; // the key the user trusted during this run
};

} // namespace zembra
