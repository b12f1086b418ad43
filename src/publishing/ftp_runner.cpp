#include "publishing/ftp_runner.h"

#include "publishing/remote_listing.h"
#include "publishing/remote_protocol.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/sha256.h"
#include "support/trace.h"

#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <sys/select.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zembra {

namespace {

const QString ScriptCommandPrefix = QStringLiteral("ftp> ");
const QString UploadPrefix = QStringLiteral(".zembra-upload-");

struct SecurityName
{
    FtpSecurity security;
    const char* text;
};

constexpr SecurityName SecurityNames[] = {
    {FtpSecurity::TlsIfAvailable, "TLS if available"},
    {FtpSecurity::RequireTls, "Require TLS"},
    {FtpSecurity::ImplicitTls, "Implicit TLS"},
    {FtpSecurity::Plain, "Plain"},
    {FtpSecurity::Sftp, "SFTP"},
};

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlHandleDeleter
{
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct CurlMultiDeleter
{
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

struct SlistDeleter
{
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Slist = std::unique_ptr<curl_slist, SlistDeleter>;

Slist makeSlist(const QStringList& lines)
{
    curl_slist* list = nullptr;
    for (const QString& line : lines)
        list = curl_slist_append(list, line.toUtf8().constData());
    return Slist(list);
}

// The first word of a command's argument ("mkdir mysite " names mysite).
QString firstWord(const QString& argument)
{
    return argument.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
}

// An absolute remote folder ("/" or "/a/b/") after changing into target from current.
QString changedFolder(const QString& current, const QString& target)
{
    QStringList parts =
        target.startsWith(QLatin1Char('/')) ? QStringList() : current.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (part != QLatin1String(".")) {
            parts.append(part);
        }
    }
    return parts.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

// A put line's argument: "LOCAL REMOTE" or "LOCAL". Both names may hold blanks ("put
// /site/images/My Photo.jpg My Photo.jpg"): the whole argument names the local file when it
// exists, else the split nearest the end whose first part is an existing file, else the last
// word is the remote name.
struct PutFiles
{
    QString local; // absolute; empty when the argument names none
    QString remote;
    qint64 size = 0; // of the local file when the script was read
};

PutFiles putFilesOf(const QString& localFolder, const QString& argument)
{
    QString local = argument.trimmed();
    QString remote;
    if (!QFileInfo(QDir(localFolder), local).isFile()) {
        qsizetype blank = local.lastIndexOf(QLatin1Char(' '));
        qsizetype split = blank;
        while (blank > 0 && !QFileInfo(QDir(localFolder), local.left(blank).trimmed()).isFile())
            blank = local.lastIndexOf(QLatin1Char(' '), blank - 1);
        if (blank > 0)
            split = blank;
        if (split > 0) {
            remote = local.mid(split + 1).trimmed();
            local = local.left(split).trimmed();
        }
    }
    if (remote.isEmpty())
        remote = FileNameOf(local);
    if (local.isEmpty())
        return PutFiles{QString(), remote};
    const QFileInfo file(QDir(localFolder), local);
    return PutFiles{file.absoluteFilePath(), remote, file.size()};
}

// The local folder after "lcd argument" from folder; folder itself when that is no folder.
QString changedLocalFolder(const QString& folder, const QString& argument)
{
    const QString target = argument.trimmed();
    if (target.isEmpty() || !QFileInfo(QDir(folder), target).isDir())
        return folder;
    return QFileInfo(QDir(folder), target).absoluteFilePath();
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(read);
}

size_t appendTo(char* data, size_t size, size_t count, void* text)
{
    static_cast<QByteArray*>(text)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// The size and SHA-256 of an open file's bytes; the file is left at its start. Read in large
// blocks: most site files fit in one, and every read is a system call.
std::optional<UploadedFile> fingerprintOf(QFile& file)
{
    constexpr qint64 BlockBytes = 1 << 20;
    Sha256 hash;
    QByteArray block(static_cast<qsizetype>(std::min(std::max(file.size(), qint64(1)), BlockBytes)), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        hash.add(QByteArrayView(block.constData(), read));
        total += read;
    }
    if (!file.seek(0))
        return std::nullopt;
    return UploadedFile{total, hash.result()};
}

// One logged-in conversation with an FTP server, on one curl handle that keeps its connection.
class FtpConversation final
{
public:
    FtpConversation(const QString& host, const FtpRunnerOptions& options, const ProgressCallback& progress)
        : m_options(options), m_progress(progress),
          m_address(remoteAddressOf(
              host, options.security == FtpSecurity::Sftp, options.security == FtpSecurity::ImplicitTls))
    {
        initialiseCurl();
        m_multi.reset(curl_multi_init());
        m_curl.reset(curl_easy_init());
    }

    Status login(const QString& user, const QString& password);
    Status makeFolder(const QString& argument);
    Status changeFolder(const QString& argument);
    // A put line: files as the line names them (putFilesOf), argument as written.
    Status put(const PutFiles& files, const QString& argument);
    void changeLocalFolder(const QString& argument);
    // Files of this site are to be recorded in (and skipped by) uploads, for user's account.
    void useRecord(const QString& user)
    {
        m_record = m_options.uploads;
        m_user = user;
    }
    // Removes the recorded files of this destination that this run did not have.
    void prune();

    int filesDone() const { return m_upload.filesDone; }
    FtpSiteCounts counts() const { return m_counts; }
    // What the run has to send: the number of files and their bytes.
    void setTotals(int files, qint64 bytes)
    {
        m_upload.filesTotal = files;
        m_upload.bytesTotal = bytes;
    }
    bool stopRequested() const { return m_options.stopRequested && m_options.stopRequested(); }
    Failure stoppedFailure() const
    {
        return Failure{QStringLiteral("%1: %2 of %3 files were uploaded")
                           .arg(FtpStoppedText)
                           .arg(m_upload.filesDone)
                           .arg(m_upload.filesTotal)};
    }

private:
    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self);
    static int onTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
    void reportUpload() const
    {
        if (m_options.uploadProgress)
            m_options.uploadProgress(m_upload);
    }
    void logProtocol(curl_infotype type, const QByteArray& data);
    void log(const QString& line) const
    {
        if (m_progress)
            m_progress(line, -1);
    }

    QByteArray urlFor(const QString& folder, const QString& fileName = QString()) const
    {
        return remoteUrl(m_address, folder, fileName);
    }
    bool sftp() const { return m_address.protocol == RemoteProtocol::Sftp; }
    void setUpSsh(bool withPassword);
    // Reads the listing of folder (the folder must exist), as SFTP's way of changing into it.
    CURLcode readFolder(const QString& folder);
    // Runs one request against folder (a file name uploads or names the target).
    CURLcode perform(const QString& folder,
                     const QStringList& before,
                     const QStringList& after,
                     QFile* upload = nullptr,
                     const QString& fileName = QString());
    // Runs the request set up on the handle to its end, as curl_easy_perform does, but without
    // its pauses; gives the request's result.
    CURLcode transfer();
    Failure failureOf(const QString& command, CURLcode code) const;
    void removeQuietly(const QString& remotePath);
    // The files of a server folder from one listing (MLSD, else LIST); none when neither works.
    const std::optional<RemoteListing>& listingOf(const QString& folder);
    std::optional<RemoteListing> readListing(const QString& folder);
    std::optional<RemoteListing> readSftpListing(const QString& folder);
    // Whether the last failed removal failed because the file was not there.
    bool removedFileWasMissing() const
    {
        if (sftp())
            return QByteArray(m_errorText).contains("No such file");
        return m_lastAnswer.startsWith(QLatin1String("550"));
    }
    // Whether the server has the file at livePath as the record says and local matches it.
    bool unchangedOnServer(const QString& livePath, const QString& remote, const UploadedFile& local);
    void countFileDone(qint64 size);

    FtpRunnerOptions m_options;
    ProgressCallback m_progress;
    // The connection lives in the multi handle's cache from one request to the next.
    std::unique_ptr<CURLM, CurlMultiDeleter> m_multi;
    std::unique_ptr<CURL, CurlHandleDeleter> m_curl;
    RemoteAddress m_address;
    std::unique_ptr<SshHostKeyCheck> m_hostKeys; // SFTP only
    QByteArray m_listing;                        // the last folder listing read
    QString m_remoteFolder = QStringLiteral("/");
    QString m_localFolder = QDir::currentPath();
    QString m_lastAnswer;
    char m_errorText[CURL_ERROR_SIZE] = {};
    FtpSiteCounts m_counts;
    FtpUploadProgress m_upload;
    std::shared_ptr<UploadRecord> m_record; // only while the site's own script runs
    QString m_user;
    QString m_destination;                                   // the record's key, fixed at the first put
    QString m_siteFolder;                                    // the folder of the first put
    QSet<QString> m_siteFiles;                               // the server paths this run put or found unchanged
    QHash<QString, std::optional<RemoteListing>> m_listings; // by folder, read once

    qint64 m_bytesBeforeFile = 0; // the bytes of the files sent whole
    bool m_sending = false;       // a file's bytes are going out
    bool m_cleaningUp = false;    // a step that must end as it began: a stop does not apply
};

// Called by curl while it connects, waits and sends: a stop asked for ends the request.
int FtpConversation::onTransferInfo(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* conversation = static_cast<FtpConversation*>(self);
    if (!conversation->m_cleaningUp && conversation->stopRequested())
        return 1;
    if (conversation->m_sending) {
        const qint64 done = conversation->m_bytesBeforeFile + static_cast<qint64>(uploaded);
        if (done != conversation->m_upload.bytesDone) {
            conversation->m_upload.bytesDone = done;
            conversation->reportUpload();
        }
    }
    return 0;
}

int FtpConversation::onDebug(CURL*, curl_infotype type, char* data, size_t size, void* self)
{
    static_cast<FtpConversation*>(self)->logProtocol(type, QByteArray(data, static_cast<qsizetype>(size)));
    return 0;
}

void FtpConversation::logProtocol(curl_infotype type, const QByteArray& data)
{
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return;
    const QString text = QString::fromUtf8(data);
    for (QString line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (type == CURLINFO_HEADER_OUT) {
            if (line.startsWith(QLatin1String("PASS "), Qt::CaseInsensitive))
                line = QStringLiteral("PASS ********");
            log(QStringLiteral("> ") + line);
        } else {
            m_lastAnswer = line;
            log(QStringLiteral("< ") + line);
        }
    }
}

CURLcode FtpConversation::perform(
    const QString& folder, const QStringList& before, const QStringList& after, QFile* upload, const QString& fileName)
{
    CURL* curl = m_curl.get();
    const QByteArray url = urlFor(folder, fileName);
    const Slist quote = makeSlist(before);
    const Slist postQuote = makeSlist(after);
    m_errorText[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, postQuote.get());
    curl_easy_setopt(curl, CURLOPT_NOBODY, upload ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, upload ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, upload ? readFromFile : nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload ? upload->size() : -1));
    const CURLcode code = transfer();
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    return code;
}

// curl_easy_perform waits on its own sockets for up to a second at a time. After a step that
// leaves the request with nothing to wait on it sleeps that whole second: libcurl 7.88 does so
// whenever the server's answer to EPSV arrives in the same step that sent EPSV, which is the
// usual case for every file after the first of a folder (no CWD goes before it). That cost a
// second for most files. Here the request runs on a multi handle: a step that leaves nothing
// to wait on is followed at once by the next, and only then by a wait of a millisecond.
CURLcode FtpConversation::transfer()
{
    CURLM* multi = m_multi.get();
    CURL* curl = m_curl.get();
    if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    int running = 1;
    int idleSteps = 0;
    while (running > 0) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0)
            break;
        fd_set readable{};
        fd_set writable{};
        fd_set failed{};
        int highest = -1;
        curl_multi_fdset(multi, &readable, &writable, &failed, &highest);
        int waitMs = 1;
        if (highest >= 0) {
            idleSteps = 0;
            long timeout = -1;
            curl_multi_timeout(multi, &timeout);
            waitMs = timeout < 0 || timeout > 1000 ? 1000 : static_cast<int>(timeout);
        } else if (idleSteps++ == 0) {
            continue;
        }
        if (curl_multi_poll(multi, nullptr, 0, waitMs, nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
}

Failure FtpConversation::failureOf(const QString& command, CURLcode code) const
{
    const QString detail =
        m_errorText[0] ? QString::fromUtf8(m_errorText) : QString::fromUtf8(curl_easy_strerror(code));
    if (m_hostKeys && !m_hostKeys->refusal().isEmpty())
        return Failure{m_hostKeys->refusal()};
    if (code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CACERT_BADFILE || code == CURLE_SSL_ISSUER_ERROR)
        return Failure{QStringLiteral("the server's certificate is not trusted: ") + detail};
    if (code == CURLE_LOGIN_DENIED)
        return Failure{QStringLiteral("the server refused the user name or password (%1)")
                           .arg(m_lastAnswer.isEmpty() ? detail : m_lastAnswer)};
    if (code == CURLE_USE_SSL_FAILED)
        return Failure{QStringLiteral("the server does not offer TLS, which this site requires: ") + detail};
    if (code == CURLE_ABORTED_BY_CALLBACK)
        return stoppedFailure();
    if (code == CURLE_OPERATION_TIMEDOUT)
        return Failure{QStringLiteral("%1: the server did not answer in time (%2)").arg(command, detail)};
    const bool answered = code == CURLE_QUOTE_ERROR || code == CURLE_REMOTE_ACCESS_DENIED ||
                          code == CURLE_UPLOAD_FAILED || code == CURLE_REMOTE_DISK_FULL;
    if (answered && !m_lastAnswer.isEmpty())
        return Failure{QStringLiteral("%1: the server answered %2").arg(command, m_lastAnswer)};
    return Failure{QStringLiteral("%1: %2").arg(command, detail)};
}

Status FtpConversation::login(const QString& user, const QString& password)
{
    CURL* curl = m_curl.get();
    if (!curl)
        return Failure{QStringLiteral("the FTP client could not be started")};
    if (m_address.host.isEmpty())
        return Failure{QStringLiteral("no FTP server address is set for this site")};
    log(ScriptCommandPrefix + QStringLiteral("open ") + QString::fromUtf8(urlFor(QString())));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorText);
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onTransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_options.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_options.stallTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_options.stallTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(curl, CURLOPT_FTP_SKIP_PASV_IP, 1L); // passive: data to the control connection's address
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    long useSsl = CURLUSESSL_TRY;
    if (m_options.security == FtpSecurity::RequireTls || m_options.security == FtpSecurity::ImplicitTls)
        useSsl = CURLUSESSL_ALL;
    else if (m_options.security == FtpSecurity::Plain)
        useSsl = CURLUSESSL_NONE;
    curl_easy_setopt(curl, CURLOPT_USE_SSL, useSsl);
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_options.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_options.caFile).constData());
    if (sftp())
        setUpSsh(!password.isEmpty());
    log(ScriptCommandPrefix + QStringLiteral("user ") + user);

    // Logging in changes no folder: some servers refuse "CWD /" outside the account's folder.
    const CURLcode code = perform(QString(), {}, {});
    if (code != CURLE_OK)
        return stopRequested() ? stoppedFailure() : failureOf(QStringLiteral("login"), code);
    char* entry = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        m_remoteFolder = changedFolder(QStringLiteral("/"), QString::fromUtf8(entry));
    return {};
}

// SFTP logs in with the user's SSH agent or key (~/.ssh/id_*), or else the password (not
// tried when empty, so that a key login costs no failed password attempt), and goes on only
// with a host key that known_hosts has or that the user trusts.
void FtpConversation::setUpSsh(bool withPassword)
{
    CURL* curl = m_curl.get();
    const QString sshFolder = m_options.sshFolder.isEmpty() ? userSshFolder() : m_options.sshFolder;
    m_hostKeys = std::make_unique<SshHostKeyCheck>(sshFolder, m_options.trustNewHostKey, m_progress);
    m_hostKeys->attach(curl, m_address.host, m_address.port);
    long methods = CURLSSH_AUTH_AGENT;
    if (withPassword)
        methods |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    const QStringList keys = userKeyFiles(sshFolder);
    if (!keys.isEmpty()) {
        methods |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, QFile::encodeName(keys.first()).constData());
        // Empty: the public key is worked out from the private one, so no .pub file is needed.
        curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, "");
        log(QStringLiteral("SSH key %1").arg(keys.first()));
    }
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, methods);
}

CURLcode FtpConversation::readFolder(const QString& folder)
{
    CURL* curl = m_curl.get();
    m_listing.clear();
    m_errorText[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, urlFor(folder).constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &m_listing);
    const CURLcode code = transfer();
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    return code;
}

Status FtpConversation::makeFolder(const QString& argument)
{
    const QString name = firstWord(argument);
    if (name.isEmpty())
        return Failure{QStringLiteral("mkdir: no folder named")};
    const QString target = changedFolder(m_remoteFolder, name);
    QString path = target;
    path.chop(1);
    // A folder that exists already makes MKD fail harmlessly; the "cd" that follows finds out
    // whether the folder is there. "*" tells curl to go on after that answer.
    const CURLcode code = perform(m_remoteFolder, {makeFolderCommand(m_address.protocol, path)}, {});
    if (code != CURLE_OK)
        return failureOf(QStringLiteral("mkdir ") + name, code);
    return {};
}

Status FtpConversation::changeFolder(const QString& argument)
{
    const QString name = firstWord(argument);
    if (name.isEmpty())
        return Failure{QStringLiteral("cd: no folder named")};
    const QString target = changedFolder(m_remoteFolder, name);
    // An SFTP request on a folder does not look at it without reading it.
    const CURLcode code = sftp() ? readFolder(target) : perform(target, {}, {});
    if (code != CURLE_OK)
        return failureOf(QStringLiteral("cd ") + name, code);
    if (sftp())
        m_listings.insert(target, parseLsListing(m_listing)); // the listing just read serves the puts

    m_remoteFolder = target;
    return {};
}

void FtpConversation::changeLocalFolder(const QString& argument)
{
    const QString folder = changedLocalFolder(m_localFolder, argument);
    if (folder == m_localFolder) {
        log(QStringLiteral("lcd: no local folder %1").arg(argument.trimmed()));
        return;
    }
    m_localFolder = folder;
    log(QStringLiteral("Local directory now %1").arg(m_localFolder));
}

// An upload that broke off or was abandoned: its temporary file goes. After a stop this
// runs with the stop set aside and a short time limit, so that stopping stays quick.
void FtpConversation::removeQuietly(const QString& remotePath)
{
    const bool stopped = stopRequested();
    m_cleaningUp = true;
    if (stopped)
        curl_easy_setopt(m_curl.get(), CURLOPT_TIMEOUT, 5L);
    if (perform(m_remoteFolder, {removeCommand(m_address.protocol, remotePath, true)}, {}) != CURLE_OK)
        log(QStringLiteral("could not remove %1").arg(remotePath));
    curl_easy_setopt(m_curl.get(), CURLOPT_TIMEOUT, 0L);
    m_cleaningUp = false;
}

const std::optional<RemoteListing>& FtpConversation::listingOf(const QString& folder)
{
    auto found = m_listings.find(folder);
    if (found == m_listings.end())
        found = m_listings.insert(folder, readListing(folder));
    return *found;
}

std::optional<RemoteListing> FtpConversation::readListing(const QString& folder)
{
    if (sftp())
        return readSftpListing(folder);
    CURL* curl = m_curl.get();
    const QByteArray url = urlFor(folder);
    QByteArray text;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    std::optional<RemoteListing> listing;
    // MLSD gives exact sizes in a fixed form; servers without it have LIST.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    if (transfer() == CURLE_OK) {
        listing = parseMlsdListing(text);
    } else if (!stopRequested()) {
        text.clear();
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        if (transfer() == CURLE_OK)
            listing = parseLsListing(text);
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, nullptr);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (!listing)
        log(QStringLiteral("The files in %1 could not be listed: every file there is sent").arg(folder));
    return listing;
}

// An SFTP folder's files come in the form of "ls -l".
std::optional<RemoteListing> FtpConversation::readSftpListing(const QString& folder)
{
    if (readFolder(folder) == CURLE_OK)
        return parseLsListing(m_listing);
    log(QStringLiteral("The files in %1 could not be listed: every file there is sent").arg(folder));
    return std::nullopt;
}

bool FtpConversation::unchangedOnServer(const QString& livePath, const QString& remote, const UploadedFile& local)
{
    if (!m_record || m_options.fullUpload)
        return false;
    const std::optional<UploadedFile> recorded = m_record->find(m_destination, livePath);
    if (!recorded || *recorded != local)
        return false;
    const std::optional<RemoteListing>& listing = listingOf(m_remoteFolder);
    return listing && listing->value(remote, -1) == local.size;
}

void FtpConversation::countFileDone(qint64 size)
{
    m_bytesBeforeFile += size;
    m_upload.filesDone = m_counts.sent + m_counts.unchanged;
    m_upload.bytesDone = m_bytesBeforeFile;
    reportUpload();
}

Status FtpConversation::put(const PutFiles& files, const QString& argument)
{
    const QString& remote = files.remote;
    const QString command = QStringLiteral("put ") + remote;
    QFile file(files.local);
    if (files.local.isEmpty() || !file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("%1: the local file %2 cannot be read").arg(command, argument.trimmed())};
    const std::optional<UploadedFile> local = fingerprintOf(file);
    if (!local)
        return Failure{QStringLiteral("%1: the local file %2 cannot be read").arg(command, argument.trimmed())};

    const QString livePath = m_remoteFolder + remote;
    if (m_record) {
        if (m_destination.isEmpty()) {
            m_siteFolder = m_remoteFolder;
            m_destination = uploadDestination(m_user, recordHost(m_address), m_address.port, m_siteFolder);
        }
        m_siteFiles.insert(livePath);
    }
    m_upload.file = livePath;
    m_upload.bytesDone = m_bytesBeforeFile;
    if (unchangedOnServer(livePath, remote, *local)) {
        log(QStringLiteral("unchanged: %1").arg(livePath));
        ++m_counts.unchanged;
        countFileDone(local->size);
        return {};
    }
    const QString uploadName = UploadPrefix + remote;
    const QString uploadPath = m_remoteFolder + uploadName;
    const QStringList rename = renameCommands(m_address.protocol, uploadPath, livePath);
    reportUpload();
    m_sending = true;
    CURLcode code = perform(m_remoteFolder, {}, rename, &file, uploadName);
    m_sending = false;
    curl_off_t sent = 0;
    curl_easy_getinfo(m_curl.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
    if (code == CURLE_QUOTE_ERROR && sent == file.size()) {
        // Some servers refuse to rename over an existing file: remove it and rename again,
        // both or neither (a stop waits until the new file is in place).
        QStringList replace{removeCommand(m_address.protocol, livePath, false)};
        replace += rename;
        m_cleaningUp = true;
        code = perform(m_remoteFolder, replace, {});
        m_cleaningUp = false;
    }
    if (code != CURLE_OK || sent != file.size()) {
        const Failure failure =
            code != CURLE_OK
                ? failureOf(command, code)
                : Failure{QStringLiteral("%1: only %2 of %3 bytes were sent").arg(command).arg(sent).arg(file.size())};
        removeQuietly(uploadPath);
        return failure;
    }
    if (m_record)
        m_record->setUploaded(m_destination, livePath, *local);
    if (auto listing = m_listings.find(m_remoteFolder); listing != m_listings.end() && *listing)
        (*listing)->insert(remote, local->size);
    ++m_counts.sent;
    countFileDone(local->size);
    return {};
}

void FtpConversation::prune()
{
    if (!m_record || m_destination.isEmpty())
        return;
    for (const QString& path : m_record->pathsOf(m_destination)) {
        if (stopRequested())
            return;
        // Only files inside the site's folder: a record from elsewhere cannot reach further.
        if (m_siteFiles.contains(path) || !path.startsWith(m_siteFolder) || path.contains(QLatin1String("/../")))
            continue;
        log(ScriptCommandPrefix + QStringLiteral("delete ") + path);
        const CURLcode code = perform(m_remoteFolder, {removeCommand(m_address.protocol, path, false)}, {});
        if (code == CURLE_OK || removedFileWasMissing()) {
            m_record->remove(m_destination, path);
            if (code == CURLE_OK)
                ++m_counts.removed;
        } else {
            log(failureOf(QStringLiteral("delete ") + path, code).message);
        }
    }
}

// A line of an FTP script: its command in lower case, and the rest.
struct ScriptLine
{
    QString command;
    QString argument;

    bool ends() const { return command == QLatin1String("quit") || command == QLatin1String("bye"); }
};

ScriptLine scriptLineOf(const QString& text)
{
    const QString line = text.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    return ScriptLine{(blank < 0 ? line : line.left(blank)).toLower(), blank < 0 ? QString() : line.mid(blank + 1)};
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

Status runBatchSteps(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress)
{
    auto steps = readFtpBatch(batchPath);
    if (!steps)
        return steps.failure();
    bool ranScript = false;
    for (const FtpBatchStep& step : *steps) {
        if (step.kind == FtpBatchStep::Kind::Echo) {
            if (progress)
                progress(step.text, -1);
            continue;
        }
        ranScript = true;
        if (auto ran = runFtpScript(step.scriptPath, step.host, options, progress); !ran)
            return ran;
    }
    if (!ranScript)
        return Failure{QStringLiteral("%1 runs no FTP script").arg(batchPath)};
    return {};
}

Result<QStringList> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure{QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString())};
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'));
}

} // namespace

QString siteCountsText(const FtpSiteCounts& counts)
{
    return QStringLiteral("%1 files sent, %2 unchanged, %3 removed")
        .arg(counts.sent)
        .arg(counts.unchanged)
        .arg(counts.removed);
}

QString ftpSecurityText(FtpSecurity security)
{
    for (const SecurityName& name : SecurityNames) {
        if (name.security == security)
            return QString::fromLatin1(name.text);
    }
    return QString::fromLatin1(SecurityNames[0].text);
}

FtpSecurity ftpSecurityFromText(const QString& text)
{
    for (const SecurityName& name : SecurityNames) {
        if (text.trimmed().compare(QLatin1String(name.text), Qt::CaseInsensitive) == 0)
            return name.security;
    }
    return FtpSecurity::TlsIfAvailable;
}

Result<QList<FtpBatchStep>> readFtpBatch(const QString& batchPath)
{
    auto lines = readLines(batchPath);
    if (!lines)
        return lines.failure();
    QList<FtpBatchStep> steps;
    const QString ftpCall = QStringLiteral("ftp -s:");
    const QString echo = QStringLiteral("echo ");
    for (const QString& line : *lines) {
        if (line.startsWith(ftpCall, Qt::CaseInsensitive)) {
            // The script path may hold blanks; the host is the last word.
            FtpBatchStep step;
            const QString rest = line.mid(ftpCall.size()).trimmed();
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
            if (blank < 0 || QFileInfo(rest).isFile()) {
                step.scriptPath = rest;
            } else {
                step.scriptPath = rest.left(blank).trimmed();
                step.host = rest.mid(blank + 1);
            }
            steps.append(step);
        } else if (line.startsWith(echo, Qt::CaseInsensitive) && line.trimmed().compare(QLatin1String("echo off"))) {
            FtpBatchStep step;
            step.kind = FtpBatchStep::Kind::Echo;
            step.text = line.mid(echo.size());
            steps.append(step);
        }
    }
    return steps;
}

Status runFtpScript(const QString& scriptPath,
                    const QString& host,
                    const FtpRunnerOptions& options,
                    const ProgressCallback& progress)
{
    TraceProc(QStringLiteral("runFtpScript, FTP, Module"), scriptPath, host);
    auto lines = readLines(scriptPath);
    if (!lines)
        return lines.failure();
    if (lines->size() < 2)
        return Failure{QStringLiteral("%1 holds no user name and password").arg(scriptPath)};
    // What is to be sent: the files of the put lines, in order, and their sizes.
    QList<PutFiles> puts;
    qint64 bytesTotal = 0;
    QString localFolder = QDir::currentPath();
    for (qsizetype index = 2; index < lines->size(); ++index) {
        const ScriptLine line = scriptLineOf(lines->at(index));
        if (line.ends())
            break;
        if (line.command == QLatin1String("lcd"))
            localFolder = changedLocalFolder(localFolder, line.argument);
        if (line.command != QLatin1String("put"))
            continue;
        puts.append(putFilesOf(localFolder, line.argument));
        bytesTotal += puts.last().size;
    }
    const qsizetype putTotal = puts.size();
    qsizetype nextPut = 0;
    FtpConversation ftp(host, options, progress);
    ftp.setTotals(static_cast<int>(putTotal), bytesTotal);
    if (ftp.stopRequested())
        return ftp.stoppedFailure();
    const bool siteScript = !options.siteScript.isEmpty() && sameFile(options.siteScript, scriptPath);
    if (auto loggedIn = ftp.login(lines->at(0), siteScript ? options.password : lines->at(1)); !loggedIn)
        return loggedIn;
    if (siteScript && options.uploads)
        ftp.useRecord(lines->at(0));
    for (qsizetype index = 2; index < lines->size(); ++index) {
        const ScriptLine line = scriptLineOf(lines->at(index));
        if (line.command.isEmpty())
            continue;
        if (ftp.stopRequested())
            return ftp.stoppedFailure();
        if (progress)
            progress(ScriptCommandPrefix + lines->at(index).trimmed(), -1);
        const QString& command = line.command;
        const QString& argument = line.argument;
        Status done;
        if (line.ends())
            break;
        if (command == QLatin1String("binary"))
            continue; // every transfer is binary
        if (command == QLatin1String("lcd"))
            ftp.changeLocalFolder(argument);
        else if (command == QLatin1String("mkdir"))
            done = ftp.makeFolder(argument);
        else if (command == QLatin1String("cd"))
            done = ftp.changeFolder(argument);
        else if (command == QLatin1String("put"))
            done = ftp.put(puts.at(nextPut++), argument);
        else
            done = Failure{QStringLiteral("%1: not a command the publisher knows").arg(command)};
        if (!done)
            return done;
        if (command == QLatin1String("put") && progress && putTotal > 0)
            progress(QStringLiteral("%1 of %2 files uploaded").arg(ftp.filesDone()).arg(putTotal),
                     static_cast<int>(100 * ftp.filesDone() / putTotal));
    }
    if (siteScript && options.prune)
        ftp.prune();
    if (siteScript && options.siteCounts)
        *options.siteCounts = ftp.counts();
    if (ftp.stopRequested())
        return ftp.stoppedFailure();
    if (progress)
        progress(siteCountsText(ftp.counts()) + QStringLiteral(" on ") + host.trimmed(), -1);
    return {};
}

Status runFtpBatch(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress)
{
    const Status ran = runBatchSteps(batchPath, options, progress);
    // However the run ended, the password does not stay behind on disk.
    if (!options.siteScript.isEmpty()) {
        if (auto masked = maskScriptPassword(options.siteScript); !masked && progress)
            progress(
                QStringLiteral("The password could not be removed from %1: %2").arg(options.siteScript, masked.error()),
                -1);
    }
    return ran;
}

Status maskScriptPassword(const QString& scriptPath)
{
    QFile file(scriptPath);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype first = bytes.indexOf('\n');
    if (first < 0)
        return {};
    qsizetype end = bytes.indexOf('\n', first + 1);
    if (end < 0)
        end = bytes.size();
    if (end > first + 1 && bytes.at(end - 1) == '\r')
        --end;
    const QByteArray masked = MaskedPassword.toUtf8();
    if (bytes.mid(first + 1, end - first - 1) == masked)
        return {};
    bytes.replace(first + 1, end - first - 1, masked);
    return writeFileReplacing(scriptPath, bytes, FileAccess::OwnerOnly);
}

} // namespace zembra
