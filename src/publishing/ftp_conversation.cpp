/*
 * Runs the non-upload side of an FTP or SFTP session over curl easy handles. The first connection
 * is made by the constructor, set up and proven by login, and then carries every folder command,
 * listing and removal through perform or readFolder; both wait first, through idleFirst, until
 * that connection has no upload of its own. Further connections are copies of the first made by
 * addConnection, sharing its login, options and, for SFTP, one host key check. Every header line
 * curl reports reaches the log through onDebug with the password hidden, and each connection keeps
 * its last server answer so that failureOf can turn a CURLcode into a readable message. Folder
 * listings are kept by folder in m_listings for knownFolder and listingOf.
 */
#include "publishing/ftp_conversation.h"

#include "publishing/ftp_connection.h"

namespace zembra {

// The limit is at least 1 even when options.connections is zero or negative; the security setting
// picks the SFTP or implicit TLS form of the address.
FtpConversation::FtpConversation(const QString& host, const FtpRunnerOptions& options, const ProgressCallback& progress)
    : m_options(options), m_progress(progress),
      m_address(
          remoteAddressOf(host, options.security == FtpSecurity::Sftp, options.security == FtpSecurity::ImplicitTls)),
      m_connectionLimit(std::max(1, options.connections))
{
    // m_connections is never empty from here on, which first() relies on; this handle is only set
    // up in login, so login must come before any other request.
    auto connection = std::make_unique<Connection>();
    connection->owner = this;
    m_connections.push_back(std::move(connection));
}

FtpConversation::~FtpConversation() = default;

// Until this is called m_record stays null, and prune then does nothing.
void FtpConversation::useRecord(const QString& user)
{
    m_record = m_options.uploads;
    m_user = user;
}

void FtpConversation::setTotals(int files, qint64 bytes)
{
    m_upload.filesTotal = files;
    m_upload.bytesTotal = bytes;
}

// With 3 of 10 files done this reads "<FtpStoppedText>: 3 of 10 files were uploaded".
Failure FtpConversation::stoppedFailure() const
{
    return Failure{QStringLiteral("%1: %2 of %3 files were uploaded")
                       .arg(FtpStoppedText)
                       .arg(m_upload.filesDone)
                       .arg(m_upload.filesTotal)};
}

// connection is the DEBUGDATA that setUpHandle gives, the Connection itself, so this static
// callback can reach its owner; curl requires the 0.
int FtpConversation::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* connection)
{
    auto* on = static_cast<Connection*>(connection);
    on->owner->logProtocol(*on, type, QByteArray(data, static_cast<qsizetype>(size)));
    return 0;
}

void FtpConversation::logProtocol(Connection& connection, curl_infotype type, const QByteArray& data)
{
    // Only protocol lines are logged; data bytes and TLS or connection notices are dropped.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return;
    // The lines of further connections are told apart by their number.
    const QString prefix = connection.number > 1 ? QStringLiteral("[%1] ").arg(connection.number) : QString();
    const QString text = QString::fromUtf8(data);
    // One call can carry several lines, so they are split on CRLF and each is logged on its own.
    for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT) {
            if (line.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
                line = QStringLiteral("PASS ********");
            log(prefix + QStringLiteral("> ") + line);
        } else {
            // Only the latest line received is kept; failureOf and removedFileWasMissing read it
            // after a request ends.
            connection.lastAnswer = line;
            log(prefix + QStringLiteral("< ") + line);
        }
    }
}

// With NOBODY set nothing is transferred: only the before commands, the change to folder and the
// after commands run. The lists are freed when this returns, so QUOTE and POSTQUOTE are cleared
// afterwards, or a later request on the handle would read freed memory.
CURLcode FtpConversation::perform(const QString& folder, const QStringList& before, const QStringList& after)
{
    CURL* curl = idleFirst();
    const QByteArray url = urlFor(folder);
    const Slist quote = makeSlist(before);
    const Slist postQuote = makeSlist(after);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postQuote.get());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    // The first connection also carries uploads, so a previous request may have left UPLOAD on.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    const CURLcode code = m_requests.run(curl);
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    return code;
}

// A host key refusal overrides whatever code curl gave; otherwise curl's own error text is
// preferred to the generic text of the code.
Failure FtpConversation::failureOf(const Connection& connection, const QString& command, CURLcode code) const
{
    const QString detail =
        connection.errorText[0] ? QString::fromUtf8(connection.errorText) : QString::fromUtf8(curl_easy_strerror(code));
    const QString& lastAnswer = connection.lastAnswer;
    if (m_hostKeys && !m_hostKeys->refusal().isEmpty())
        return Failure{m_hostKeys->refusal()};
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE || code == CURLE_SSL_ISSUER_ERROR)
        return Failure{QStringLiteral("the server's certificate is not trusted: ") + detail};
    if (code == CURLE_LOGIN_DENIED)
        return Failure{QStringLiteral("the server refused the user name or password (%1)")
                           .arg(lastAnswer.isEmpty() ? detail : lastAnswer)};
    if (code == CURLE_USE_SSL_FAILED)
        return Failure{QStringLiteral("the server does not offer TLS, which this site requires: ") + detail};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return stoppedFailure();
    if (code == CURLE_OPERATION_TIMEDOUT)
        return Failure{QStringLiteral("%1: the server did not answer in time (%2)").arg(command, detail)};
    // For these codes the server's own reply explains most: a "550 Permission denied" answer to
    // "delete x" gives "delete x: the server answered 550 Permission denied".
    const bool answered = code == CURLE_QUOTE_ERROR || code == CURLE_REMOTE_ACCESS_DENIED ||
                          code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_DISK_FULL;
    if (answered && !lastAnswer.isEmpty())
        return Failure{QStringLiteral("%1: the server answered %2").arg(command, lastAnswer)};
    return Failure{QStringLiteral("%1: %2").arg(command, detail)};
}

// Fails before any request when curl could not start or the site has no host.
Status FtpConversation::login(const QString& user, const QString& password)
{
    if (!first().curl || !m_requests.ready())
        return Failure{QStringLiteral("the FTP client could not be started")};
    if (m_address.host.isEmpty())
        return Failure{QStringLiteral("no FTP server address is set for this site")};
    log(ScriptCommandPrefix + QStringLiteral("open ") + QString::fromUtf8(urlFor(QString())));
    // Kept for setUpHandle, which reads them here and again for every later connection.
    m_loginUser = user;
    m_password = password;
    setUpHandle(first());
    log(ScriptCommandPrefix + QStringLiteral("user ") + user);

    // Logging in changes no folder: some servers refuse "CWD /" outside the account's folder.
    const CURLcode code = perform(QString(), {}, {});
    // A stop during login reports the stop rather than the error it caused.
    if (code != CURLE_OK)
        return stopRequested() ? stoppedFailure() : failureOf(first(), QStringLiteral("login"), code);
    first().proven = true;
    char* entry = nullptr;
    // The server may give no entry path; m_remoteFolder then stays "/".
    if (curl_easy_getinfo(first().curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        m_remoteFolder = changedFolder(QStringLiteral("/"), QString::fromUtf8(entry));
    return {};
}

// The error buffer and the callback data point into the Connection; each Connection sits behind a
// unique_ptr, so it keeps its address while m_connections grows.
void FtpConversation::setUpHandle(Connection& connection)
{
    CURL* curl = connection.curl.get();
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, connection.errorText);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &connection);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    // Progress must be on for the transfer info callback to be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &connection);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // curl copies string options, so the temporary UTF-8 buffers may go at once.
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_loginUser.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.stallTimeoutSeconds));
    // A transfer that runs below 1 byte a second for the stall time is abandoned.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.stallTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L); // passive: data to the control connection's address
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    // TlsIfAvailable, and Sftp where this option does not apply, try TLS; RequireTls and
    // ImplicitTls demand it; Plain never uses it.
    long useSsl = CURLUSESSL_TRY;
    if (m_options.security == FtpSecurity::RequireTls || m_options.security == FtpSecurity::ImplicitTls)
        useSsl = CURLUSESSL_ALL;
    else if (m_options.security == FtpSecurity::Plain)
        useSsl = CURLUSESSL_NONE;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl);
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    // Certificates and host names are always checked; caFile only adds the authorities to check
    // against.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_options.caFile).constData());
    if (sftp())
        setUpSsh(curl);
}

// SFTP logs in with the user's SSH agent or key (~/.ssh/id_*), or else the password (not
// tried when empty, so that a key login costs no failed password attempt), and goes on only
// with a host key that known_hosts has or that the user trusts.
void FtpConversation::setUpSsh(CURL* curl)
{
    const QString sshFolder = m_options.sshFolder.isEmpty() ? userSshFolder() : m_options.sshFolder;
    // The host key check is made once, on the first connection's setup, and attached to every
    // later handle, so all connections share its answer.
    const bool firstConnection = !m_hostKeys;
    if (firstConnection)
        m_hostKeys = std::make_unique<SshHostKeyCheck>(sshFolder, m_options.trustNewHostKey, m_progress);
    m_hostKeys->attach(curl, m_address.host, m_address.port);
    // The agent is always offered; of the key files only the first is used.
    long methods = CURLSSH_AUTH_AGENT;
    if (!m_password.isEmpty())
        methods |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    const QStringList keys = userKeyFiles(sshFolder);
    if (!keys.isEmpty()) {
        methods |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(keys.first()).constData());
        // Empty: the public key is worked out from the private one, so no .pub file is needed.
        curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
        if (firstConnection)
            log(QStringLiteral("SSH key %1").arg(keys.first()));
    }
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, methods);
}

// Numbers follow the last connection, so the second one logs as "[2] "; nullptr when
// curl_easy_init fails, and nothing is added then.
FtpConversation::Connection* FtpConversation::addConnection()
{
    auto connection = std::make_unique<Connection>();
    if (!connection->curl)
        return nullptr;
    connection->owner = this;
    connection->number = m_connections.back()->number + 1;
    setUpHandle(*connection);
    m_connections.push_back(std::move(connection));
    return m_connections.back().get();
}

CURL* FtpConversation::idleFirst()
{
    // A file the first connection is sending must arrive before the handle takes another request.
    while (first().upload)
        waitForUploads();
    // Cleared so that failureOf does not report text left by an earlier request.
    first().errorText[0] = '\0';
    return first().curl.get();
}

CURLcode FtpConversation::readFolder(const QString& folder, const char* listCommand)
{
    CURL* curl = idleFirst();
    // Cleared first, so a failed read leaves an empty listing rather than the previous folder's.
    m_listing.clear();
    curl_easy_setopt(curl, CURLOPT_URL, urlFor(folder).constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendToByteArray);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_listing);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, listCommand);
    // An FTP listing names the folder in its command ("MLSD /a/b"), which saves the round trip
    // of a CWD.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    const CURLcode code = m_requests.run(curl);
    // The handle goes back to its usual settings so the next perform or upload on it neither lists
    // nor writes into m_listing.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    return code;
}

Status FtpConversation::makeFolder(const QString& argument)
{
    const QString name = firstWord(argument);
    if (name.isEmpty())
        return Failure{QStringLiteral("mkdir: no folder named")};
    // The target ends in a slash, as "/site/img/", so path becomes "/site/img" for the command.
    const QString target = changedFolder(m_remoteFolder, name);
    QString path = target;
    path.chop(1);
    // A folder seen in the cached listing of the current folder costs no request.
    if (knownFolder(name)) {
        log(QStringLiteral("%1 is there already").arg(path));
        return {};
    }
    // A folder that exists already makes MKD fail harmlessly; the "cd" that follows finds out
    // whether the folder is there. "*" tells curl to go on after that answer.
    const CURLcode code = perform(m_remoteFolder, {makeFolderCommand(m_address.protocol, path)}, {});
    if (code != CURLE_OK)
        return failureOf(first(), QStringLiteral("mkdir ") + name, code);
    return {};
}

Status FtpConversation::changeFolder(const QString& argument)
{
    const QString name = firstWord(argument);
    if (name.isEmpty())
        return Failure{QStringLiteral("cd: no folder named")};
    // Going up is known to succeed: from "/a/b/", "cd .." gives "/a/", which "/a/b/" starts with.
    const QString target = changedFolder(m_remoteFolder, name);
    // A folder up the path, or one that the listing of this folder shows, is there: the next
    // request on it goes there by itself.
    if (m_remoteFolder.startsWith(target) || knownFolder(name)) {
        m_remoteFolder = target;
        return {};
    }
    // An SFTP request on a folder does not look at it without reading it.
    const CURLcode code = sftp() ? readFolder(target) : perform(target, {}, {});
    if (code != CURLE_OK)
        return failureOf(first(), QStringLiteral("cd ") + name, code);
    // This replaces any listing kept for the folder before.
    if (sftp())
        m_listings.insert(target, parseLsListing(m_listing)); // the listing just read serves the puts

    m_remoteFolder = target;
    return {};
}

void FtpConversation::changeLocalFolder(const QString& argument)
{
    const QString folder = changedLocalFolder(m_localFolder, argument);
    // An unchanged result is taken as a folder that is not there, and the current folder is kept.
    if (folder == m_localFolder) {
        log(QStringLiteral("lcd: no local folder %1").arg(argument.trimmed()));
        return;
    }
    m_localFolder = folder;
    log(QStringLiteral("Local directory now %1").arg(m_localFolder));
}

// Uploads that broke off or were abandoned: their temporary files go, all in one request, so
// that a server that has gone away costs one wait. After a stop this runs with the stop set
// aside and a short time limit, so that stopping stays quick.
void FtpConversation::removeTemporaryUploads(const QStringList& remotePaths)
{
    if (remotePaths.isEmpty())
        return;
    QStringList removals;
    for (const QString& path : remotePaths)
        removals << removeCommand(m_address.protocol, path, true);
    CURL* curl = first().curl.get();
    // finishing makes the stop not apply to this request.
    first().finishing = true;
    if (stopRequested())
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 5L);
    if (perform(m_remoteFolder, removals, {}) != CURLE_OK)
        log(QStringLiteral("could not remove %1").arg(remotePaths.join(QStringLiteral(", "))));
    // The time limit and finishing are reset so that later requests are neither cut short nor
    // immune to a stop; a failed removal is only logged.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 0L);
    first().finishing = false;
}

// A folder is read on first use only; a failed read is kept too, as an empty optional, so it is
// not tried again.
const std::optional<RemoteListing>& FtpConversation::listingOf(const QString& folder)
{
    auto found = m_listings.find(folder);
    if (found == m_listings.end())
        found = m_listings.insert(folder, readListing(folder));
    return *found;
}

std::optional<RemoteListing> FtpConversation::readListing(const QString& folder)
{
    std::optional<RemoteListing> listing;
    if (sftp()) {
        // An SFTP folder's files come in the form of "ls -l".
        if (readFolder(folder) == CURLE_OK)
            listing = parseLsListing(m_listing);
    } else if (readFolder(folder, "MLSD") == CURLE_OK) {
        // MLSD gives exact sizes in a fixed form; servers without it have LIST.
        listing = parseMlsdListing(m_listing);
    } else if (!stopRequested() && readFolder(folder) == CURLE_OK) {
        listing = parseLsListing(m_listing);
    }
    if (!listing)
        log(QStringLiteral("The files in %1 could not be listed: every file there is sent").arg(folder));
    return listing;
}

bool FtpConversation::knownFolder(const QString& name) const
{
    // A path is never looked up: only plain names in the cached listing of the current folder, and
    // false when that folder has not been listed or its listing failed.
    if (name.contains(QLatin1Char('/')))
        return false;
    const auto listing = m_listings.constFind(m_remoteFolder);
    return listing != m_listings.cend() && *listing && (*listing)->folders.contains(name);
}

bool FtpConversation::removedFileWasMissing()
{
    // SFTP tells only through curl's error text; FTP through a 550 reply.
    if (sftp())
        return QByteArray(first().errorText).contains("No such file");
    return first().lastAnswer.startsWith(QLatin1String("550"));
}

void FtpConversation::prune()
{
    // The destination is fixed at the first put, so a run without puts prunes nothing.
    if (!m_record || m_destination.isEmpty())
        return;
    for (const QString& path : m_record->pathsOf(m_destination)) {
        // The stop is checked before each removal, so a stop ends pruning at the next file.
        if (stopRequested())
            return;
        // Only files inside the site's folder: a record from elsewhere cannot reach further.
        if (m_siteFiles.contains(path) || !path.startsWith(m_siteFolder) || path.contains(QLatin1String("/../")))
            continue;
        log(ScriptCommandPrefix + QStringLiteral("delete ") + path);
        const CURLcode code = perform(m_remoteFolder, {removeCommand(m_address.protocol, path, false)}, {});
        // A file that was already gone leaves the record as well, but only an actual removal is
        // counted; any other failure is logged and the next file is tried.
        if (code == CURLE_OK || removedFileWasMissing()) {
            m_record->remove(m_destination, path);
            if (code == CURLE_OK)
                ++m_counts.removed;
        } else {
            log(failureOf(first(), QStringLiteral("delete ") + path, code).message);
        }
    }
}

} // namespace zembra
