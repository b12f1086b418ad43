#include "publishing/ssh_host_keys.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QtEndian>

namespace zembra {

namespace {

constexpr int SshPort = 22;

QString base64(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Whether one host pattern of a known_hosts line names name: a hashed name is compared by its
// HMAC-SHA1 under the line's salt, a plain one as a pattern with "*" and "?".
bool patternNames(const QString& pattern, const QString& name)
{
    if (pattern.startsWith(QLatin1String("|1|"))) {
        const QStringList parts = pattern.mid(3).split(QLatin1Char('|'));
        if (parts.size() != 2)
            return false;
        const QByteArray salt = QByteArray::fromBase64(parts[0].toLatin1());
        const QByteArray hash = QByteArray::fromBase64(parts[1].toLatin1());
        return QMessageAuthenticationCode::hash(name.toUtf8(), salt, QCryptographicHash::Sha1) == hash;
    }
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?')))
        return pattern.compare(name, Qt::CaseInsensitive) == 0;
    // Only "*" and "?" are wildcards; brackets belong to the "[host]:port" form.
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    expression.replace(QStringLiteral("\\?"), QStringLiteral("."));
    const QRegularExpression wildcard(QRegularExpression::anchoredPattern(expression),
                                      QRegularExpression::CaseInsensitiveOption);
    return wildcard.match(name).hasMatch();
}

// Whether a line's comma-separated patterns name name; a negated pattern that names it wins.
bool patternsName(const QString& patterns, const QString& name)
{
    bool named = false;
    for (const QString& pattern : patterns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (pattern.startsWith(QLatin1Char('!'))) {
            if (patternNames(pattern.mid(1), name))
                return false;
        } else if (patternNames(pattern, name)) {
            named = true;
        }
    }
    return named;
}

} // namespace

KnownHostKey lookUpKnownHost(const QString& knownHostsPath, const SshHostKey& key)
{
    QFile file(knownHostsPath);
    if (!file.open(QIODevice::ReadOnly))
        return KnownHostKey::Missing;
    const QString name = key.knownHostsName();
    const QString type = key.type();
    KnownHostKey found = KnownHostKey::Missing;
    while (!file.atEnd()) {
        QStringList words = QString::fromUtf8(file.readLine()).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty() || words.front().startsWith(QLatin1Char('#')))
            continue;
        bool revoked = false;
        if (words.front().startsWith(QLatin1Char('@'))) {
            if (words.front() != QLatin1String("@revoked"))
                continue; // a certificate authority: not a key of this host
            revoked = true;
            words.removeFirst();
        }
        if (words.size() < 3 || words[1] != type || !patternsName(words[0], name))
            continue;
        const bool same = QByteArray::fromBase64(words[2].toLatin1()) == key.blob;
        if (revoked) {
            if (same)
                return KnownHostKey::Revoked;
        } else if (same) {
            if (found == KnownHostKey::Missing)
                found = KnownHostKey::Known;
        } else {
            found = KnownHostKey::Changed;
        }
    }
    return found;
}

QString SshHostKey::type() const
{
    // A key blob starts with its algorithm's name as an SSH string: a 4-byte length, then the name.
    if (blob.size() < 4)
        return QString();
    const quint32 length = qFromBigEndian<quint32>(blob.constData());
    if (length == 0 || length > 64 || static_cast<qsizetype>(length) > blob.size() - 4)
        return QString();
    return QString::fromLatin1(blob.mid(4, static_cast<qsizetype>(length)));
}

QString SshHostKey::fingerprint() const
{
    const QByteArray digest = QCryptographicHash::hash(blob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") +
           QString::fromLatin1(digest.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
}

QString SshHostKey::knownHostsName() const
{
    if (port == SshPort || port <= 0)
        return host;
    return QStringLiteral("[%1]:%2").arg(host).arg(port);
}

QString SshHostKey::knownHostsLine() const
{
    return knownHostsName() + QLatin1Char(' ') + type() + QLatin1Char(' ') + base64(blob);
}

QString userSshFolder()
{
    return QDir::homePath() + QStringLiteral("/.ssh");
}

QString knownHostsFile(const QString& sshFolder)
{
    return sshFolder + QStringLiteral("/known_hosts");
}

QStringList userKeyFiles(const QString& sshFolder)
{
    QStringList files;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"}) {
        const QString path = sshFolder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(path).isFile())
            files << path;
    }
    return files;
}

Status addKnownHost(const QString& knownHostsPath, const SshHostKey& key)
{
    if (key.type().isEmpty())
        return Failure{QStringLiteral("the host key of %1 is malformed").arg(key.knownHostsName())};
    const QString folder = QFileInfo(knownHostsPath).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return Failure{QStringLiteral("%1 cannot be made").arg(folder)};
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Appended, never rewritten: the user's own lines (comments, hashed names, other tools'
    // entries) stay exactly as they are.
    QFile file(knownHostsPath);
    const bool existed = file.exists();
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return Failure{QStringLiteral("%1 cannot be written: %2").arg(knownHostsPath, file.errorString())};
    if (!existed)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QByteArray line = key.knownHostsLine().toUtf8() + '\n';
    if (file.size() > 0) {
        file.seek(file.size() - 1);
        if (file.read(1) != "\n")
            line.prepend('\n');
    }
    if (file.write(line) != line.size() || !file.flush())
        return Failure{QStringLiteral("%1 cannot be written: %2").arg(knownHostsPath, file.errorString())};
    return {};
}

QString newHostKeyQuestion(const SshHostKey& key, const QString& knownHostsPath)
{
    return QStringLiteral("The SFTP server %1 is not known yet. Its host key is\n\n%2 %3\n\n"
                          "Compare this fingerprint with the one your provider gives. Trust this server and "
                          "remember its key in %4?")
        .arg(key.knownHostsName(), key.type(), key.fingerprint(), knownHostsPath);
}

SshHostKeyCheck::SshHostKeyCheck(QString sshFolder, TrustNewHostKey trust, ProgressCallback log)
    : m_sshFolder(std::move(sshFolder)), m_trust(std::move(trust)), m_log(std::move(log))
{}

void SshHostKeyCheck::attach(CURL* curl, const QString& host, int port)
{
    m_host = host;
    m_port = port > 0 ? port : SshPort;
    m_refusal.clear();
    // curl reads the file on every connection; a missing file is an empty one.
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, QFile::encodeName(knownHostsFile(m_sshFolder)).constData());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, onKey);
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, this);
}

int SshHostKeyCheck::onKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* self)
{
    auto* check = static_cast<SshHostKeyCheck*>(self);
    SshHostKey key{check->m_host, check->m_port, {}};
    if (found && found->key) {
        // curl hands the server's key raw (with its length), or base64 when the length is 0.
        key.blob = found->len > 0 ? QByteArray(found->key, static_cast<qsizetype>(found->len))
                                  : QByteArray::fromBase64(QByteArray(found->key));
    }
    return check->decide(key, match);
}

curl_khstat SshHostKeyCheck::decide(const SshHostKey& key, curl_khmatch match)
{
    const QString knownHosts = knownHostsFile(m_sshFolder);
    if (key.blob.isEmpty()) {
        m_refusal = QStringLiteral("the SFTP server %1 showed no host key").arg(key.knownHostsName());
        return CURLKHSTAT_REJECT;
    }
    // The file is also read here: libssh2 stops reading at the first line it cannot parse (a
    // newer key type, say), which would make a changed key look like an unknown one.
    const KnownHostKey known = lookUpKnownHost(knownHosts, key);
    if (known == KnownHostKey::Revoked) {
        m_refusal = QStringLiteral("the host key %2 %3 of the SFTP server %1 is marked as revoked in %4, so "
                                   "nothing was sent")
                        .arg(key.knownHostsName(), key.type(), key.fingerprint(), knownHosts);
        return CURLKHSTAT_REJECT;
    }
    if (match == CURLKHMATCH_MISMATCH || known == KnownHostKey::Changed) {
        m_refusal = QStringLiteral("the host key of the SFTP server %1 has changed: it is now %2 %3, not the key "
                                   "recorded in %4. Someone may be intercepting the connection, so nothing was "
                                   "sent. If your provider confirms the new key, remove the line of %1 from %4 "
                                   "and publish again.")
                        .arg(key.knownHostsName(), key.type(), key.fingerprint(), knownHosts);
        return CURLKHSTAT_REJECT;
    }
    if (match == CURLKHMATCH_OK || known == KnownHostKey::Known) {
        log(QStringLiteral("Host key of %1 is known: %2 %3").arg(key.knownHostsName(), key.type(), key.fingerprint()));
        return CURLKHSTAT_FINE;
    }
    // Further connections of this run need not ask again, even when the key could not be kept.
    if (!m_trustedKey.isEmpty() && key.blob == m_trustedKey)
        return CURLKHSTAT_FINE;
    if (!m_trust || !m_trust(key)) {
        m_refusal = QStringLiteral("the SFTP server %1 is not known and its host key %2 %3 was not trusted, so "
                                   "nothing was sent")
                        .arg(key.knownHostsName(), key.type(), key.fingerprint());
        return CURLKHSTAT_REJECT;
    }
    m_trustedKey = key.blob;
    // The file is appended to here rather than by curl, which would write every line anew.
    if (auto added = addKnownHost(knownHosts, key); !added)
        log(QStringLiteral("The host key could not be remembered: ") + added.error());
    else
        log(QStringLiteral("Host key of %1 added to %2: %3 %4")
                .arg(key.knownHostsName(), knownHosts, key.type(), key.fingerprint()));
    return CURLKHSTAT_FINE;
}

} // namespace zembra
