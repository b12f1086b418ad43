/*
 * put queues each file that the record does not show as unchanged, and startWaitingUploads hands
 * queued files to free connections or to new ones up to the limit. waitForUploads feeds each
 * finished curl request to uploadEnded, which moves a file from Sending to Renaming, retries as
 * Replacing when needed, and on success lets uploadArrived record it and count it. The first
 * failure is kept in m_uploadFailure and returned by every later put. finishUploads drains the
 * transfers still running and removes the temporary files that failures left behind.
 */
#include "publishing/ftp_connection.h"

#include <algorithm>

// The uploads of an FtpConversation: the files of a folder go out on several connections at
// once, each under a temporary name, renamed into place once all its bytes have arrived.
namespace zembra {

namespace {

// The temporary file sits in the same folder as the live one, named with this prefix before the
// remote name.
const QString UploadPrefix = QStringLiteral(".zembra-upload-");

} // namespace

// Called by curl while it connects, waits and sends: a stop asked for ends the request.
int FtpConversation::onTransferInfo(void* connection, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* on = static_cast<Connection*>(connection);
    FtpConversation* self = on->owner;
    // A nonzero return makes curl abort the request; a connection that is renaming ignores the
    // stop so the remove-and-rename finishes.
    if (!on->finishing && self->stopRequested())
        return 1;
    // Progress is reported only while bytes go out and only when the count moved.
    if (on->upload && on->upload->stage == UploadStage::Sending && on->upload->sent != uploaded) {
        on->upload->sent = uploaded;
        self->m_upload.file = on->upload->livePath;
        self->updateBytesDone();
        self->reportUpload();
    }
    return 0;
}

void FtpConversation::updateBytesDone()
{
    // Bytes of finished files plus what each busy connection has sent: 3000 finished and two
    // transfers at 500 and 200 give 3700.
    qint64 done = m_bytesBeforeFile;
    for (const auto& connection : m_connections) {
        if (connection->upload)
            done += static_cast<qint64>(connection->upload->sent);
    }
    m_upload.bytesDone = done;
}

bool FtpConversation::unchangedOnServer(const QString& livePath,
                                        const QString& remote,
                                        const std::optional<FileDigest>& local)
{
    // Without a digest, without a record, or on a full upload, every file is sent.
    if (!local || !m_record || m_options.fullUpload)
        return false;
    const std::optional<UploadedFile> recorded = m_record->find(m_destination, livePath);
    if (!recorded || *recorded != *local)
        return false;
    // Beyond the record, the folder's listing must show the same size under the remote name; a
    // missing listing or name (-1) means send.
    const std::optional<RemoteListing>& listing = listingOf(m_remoteFolder);
    return listing && listing->files.value(remote, -1) == local->size;
}

void FtpConversation::countFileDone(qint64 size)
{
    m_bytesBeforeFile += size;
    m_upload.filesDone = m_counts.sent + m_counts.unchanged;
    updateBytesDone();
    reportUpload();
    // The percentage is integer arithmetic: 3 of 8 files gives 37.
    if (m_progress && m_upload.filesTotal > 0)
        m_progress(QStringLiteral("%1 of %2 files uploaded").arg(m_upload.filesDone).arg(m_upload.filesTotal),
                   static_cast<int>(100 * qint64(m_upload.filesDone) / m_upload.filesTotal));
}

Status FtpConversation::put(const PutFiles& files, const QString& argument)
{
    // After a failure, later puts return that first failure without queueing anything.
    if (m_uploadFailure)
        return *m_uploadFailure;
    const QString& remote = files.remote;
    if (files.local.isEmpty() || files.size < 0)
        return Failure{QStringLiteral("put %1: the local file %2 cannot be read").arg(remote, argument.trimmed())};

    const QString livePath = m_remoteFolder + remote;
    if (m_record) {
        // The first put fixes the destination: its remote folder is taken as the site's folder,
        // and the record keys every file under it.
        if (m_destination.isEmpty()) {
            m_siteFolder = m_remoteFolder;
            m_destination = uploadDestination(m_user, recordHost(m_address), m_address.port, m_siteFolder);
        }
        // Collects every live path this run puts, whether it is sent or skipped as unchanged.
        m_siteFiles.insert(livePath);
    }
    if (unchangedOnServer(livePath, remote, files.digest)) {
        m_upload.file = livePath;
        log(QStringLiteral("unchanged: %1").arg(livePath));
        ++m_counts.unchanged;
        countFileDone(files.size);
        return {};
    }
    auto upload = std::make_unique<Upload>();
    upload->files = files;
    upload->folder = m_remoteFolder;
    upload->livePath = livePath;
    const QString uploadName = UploadPrefix + remote;
    upload->uploadPath = m_remoteFolder + uploadName;
    upload->url = urlFor(m_remoteFolder, uploadName);
    m_waiting.push_back(std::move(upload));
    startWaitingUploads();
    // Returns once this file has left the queue, not once it has arrived; transfers still running
    // finish during later puts or in finishUploads.
    while (!m_waiting.empty() && !m_uploadFailure && !stopRequested()) {
        waitForUploads();
        startWaitingUploads();
    }
    // After a failure or a stop, the running transfers are drained and the temporary files removed
    // before returning.
    if (m_uploadFailure || stopRequested())
        return finishUploads();
    return {};
}

void FtpConversation::startWaitingUploads()
{
    while (!m_uploadFailure && !stopRequested()) {
        const auto next = std::find_if(
            m_waiting.begin(), m_waiting.end(), [this](const auto& upload) { return !sameNameOnItsWay(*upload); });
        if (next == m_waiting.end())
            return;
        Connection* connection = freeConnection();
        // With every connection busy and the limit reached, the file stays queued until a request
        // ends.
        if (!connection)
            return;
        std::unique_ptr<Upload> upload = std::move(*next);
        m_waiting.erase(next);
        startUpload(*connection, std::move(upload));
    }
}

// A server that ignores letter case would mix the bytes of "Photo.JPG" and "photo.jpg" sent at
// once: such files go one after the other.
bool FtpConversation::sameNameOnItsWay(const Upload& upload) const
{
    return std::any_of(m_connections.cbegin(), m_connections.cend(), [&upload](const auto& connection) {
        const Upload* sending = connection->upload.get();
        return sending && sending->folder == upload.folder &&
               sending->files.remote.compare(upload.files.remote, Qt::CaseInsensitive) == 0;
    });
}

FtpConversation::Connection* FtpConversation::freeConnection()
{
    for (const auto& connection : m_connections) {
        if (!connection->upload)
            return connection.get();
    }
    if (static_cast<int>(m_connections.size()) < m_connectionLimit)
        return addConnection();
    return nullptr;
}

void FtpConversation::startUpload(Connection& connection, std::unique_ptr<Upload> upload)
{
    CURL* curl = connection.curl.get();
    upload->file.setFileName(upload->files.local);
    upload->sent = 0;
    upload->sentHash.restart();
    // A local file that cannot be opened fails the run, and this upload is dropped before it
    // reaches a connection.
    if (!upload->file.open(QIODevice::ReadOnly)) {
        m_uploadFailure = Failure{
            QStringLiteral("put %1: the local file %2 cannot be read").arg(upload->files.remote, upload->files.local)};
        return;
    }
    connection.errorText[0] = '\0';
    curl_easy_setopt(curl, CURLOPT_URL, upload->url.constData());
    // The same handle alternates between uploads and renames, so the rename's commands and no-body
    // setting are cleared here.
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, upload.get());
    // The size is given up front; uploadEnded compares the bytes curl sent with it.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload->file.size()));
    m_upload.file = upload->livePath;
    connection.upload = std::move(upload);
    updateBytesDone();
    reportUpload();
    // A request that cannot start goes through uploadEnded like any other failure.
    if (!m_requests.start(curl))
        uploadEnded(connection, CURLE_FAILED_INIT);
}

// The rename is a request of its own rather than commands after the upload: libcurl waits for
// the answers to those without letting the other connections go on.
void FtpConversation::startRename(Connection& connection, UploadStage stage)
{
    CURL* curl = connection.curl.get();
    Upload& upload = *connection.upload;
    upload.stage = stage;
    QStringList commands = renameCommands(m_address.protocol, upload.uploadPath, upload.livePath);
    // Some servers refuse to rename over an existing file: then it is removed and the rename done again.
    if (stage == UploadStage::Replacing)
        commands.prepend(removeCommand(m_address.protocol, upload.livePath, false));
    upload.commands = makeSlist(commands);
    // Both or neither: a stop waits until the new file is in place.
    connection.finishing = true;
    connection.errorText[0] = '\0';
    // The request goes to the folder with no body; only the commands run.
    curl_easy_setopt(curl, CURLOPT_URL, urlFor(upload.folder).constData());
    curl_easy_setopt(curl, CURLOPT_QUOTE, upload.commands.get());
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(-1));
    if (!m_requests.start(curl))
        uploadEnded(connection, CURLE_FAILED_INIT);
}

void FtpConversation::waitForUploads()
{
    // Each ended handle is matched to its connection; a handle whose connection holds no upload is
    // ignored.
    for (const EndedRequest& ended : m_requests.waitForEnded()) {
        for (const auto& connection : m_connections) {
            if (connection->curl.get() == ended.handle && connection->upload) {
                uploadEnded(*connection, ended.result);
                break;
            }
        }
    }
}

void FtpConversation::uploadEnded(Connection& connection, CURLcode code)
{
    CURL* curl = connection.curl.get();
    Upload& upload = *connection.upload;
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    connection.finishing = false;
    if (upload.stage == UploadStage::Sending) {
        // Takes curl's own count of bytes sent; the send counts as a success only with CURLE_OK
        // and every byte of the file.
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &upload.sent);
        if (code == CURLE_OK && upload.sent == upload.file.size()) {
            upload.file.close();
            startRename(connection, UploadStage::Renaming);
            return;
        }
    } else if (code == CURLE_OK) {
        uploadArrived(connection);
        return;
    } else if (upload.stage == UploadStage::Renaming && code == CURLE_QUOTE_ERROR) {
        startRename(connection, UploadStage::Replacing);
        return;
    }
    // A connection other than the first that has never completed a file and fails before sending a
    // byte counts as refused: the file is queued again and the run goes on without that
    // connection, unless a stop caused it.
    if (connection.number > 1 && !connection.proven && upload.stage == UploadStage::Sending && upload.sent == 0 &&
        code != CURLE_ABORTED_BY_CALLBACK && !stopRequested()) {
        retire(connection);
        return;
    }
    const QString command = QStringLiteral("put ") + upload.files.remote;
    // Only the first failure is kept; a short send that curl reports as OK reads like "put a.jpg:
    // only 100 of 200 bytes were sent".
    if (!m_uploadFailure)
        m_uploadFailure = code != CURLE_OK ? failureOf(connection, command, code)
                                           : Failure{QStringLiteral("%1: only %2 of %3 bytes were sent")
                                                         .arg(command)
                                                         .arg(upload.sent)
                                                         .arg(upload.file.size())};
    // The temporary name is removed in finishUploads; the live file was never touched.
    m_abandoned.append(upload.uploadPath);
    connection.upload.reset();
    updateBytesDone();
}

void FtpConversation::uploadArrived(Connection& connection)
{
    Upload& upload = *connection.upload;
    // A connection that has completed a file can no longer be retired.
    connection.proven = true;
    // The record holds curl's byte count and the hash of exactly the bytes handed to curl.
    const UploadedFile sent{static_cast<qint64>(upload.sent), upload.sentHash.result()};
    if (m_record)
        m_record->setUploaded(m_destination, upload.livePath, sent);
    // Updating the cached listing lets later checks in this run see the new size.
    if (auto listing = m_listings.find(upload.folder); listing != m_listings.end() && *listing)
        (*listing)->files.insert(upload.files.remote, sent.size);
    ++m_counts.sent;
    connection.upload.reset();
    countFileDone(sent.size);
}

size_t FtpConversation::readUpload(char* buffer, size_t size, size_t count, void* data)
{
    auto* upload = static_cast<Upload*>(data);
    // A read error aborts the transfer; each chunk is hashed as it goes out.
    const qint64 read = upload->file.read(buffer, static_cast<qint64>(size * count));
    if (read < 0)
        return CURL_READFUNC_ABORT;
    upload->sentHash.add(QByteArrayView(buffer, read));
    return static_cast<size_t>(read);
}

void FtpConversation::retire(Connection& connection)
{
    std::unique_ptr<Upload> upload = std::move(connection.upload);
    upload->file.close();
    // The file goes back to the head of the queue so it is sent next.
    m_waiting.insert(m_waiting.begin(), std::move(upload));
    const QString answer = connection.lastAnswer;
    std::erase_if(m_connections, [&connection](const auto& held) { return held.get() == &connection; });
    // The limit drops to the connections that remain: with three open and the third refused, files
    // go out two at a time.
    m_connectionLimit = static_cast<int>(m_connections.size());
    log(QStringLiteral("The server took no further connection (%1): files go out on %2 at a time")
            .arg(answer.isEmpty() ? QStringLiteral("no answer") : answer)
            .arg(m_connectionLimit));
}

bool FtpConversation::uploading() const
{
    return std::any_of(
        m_connections.cbegin(), m_connections.cend(), [](const auto& connection) { return bool(connection->upload); });
}

Status FtpConversation::finishUploads()
{
    // After a failure or stop, startWaitingUploads starts nothing, so this only waits out the
    // transfers already running.
    for (;;) {
        startWaitingUploads();
        if (!uploading())
            break;
        waitForUploads();
    }
    m_waiting.clear(); // what never started after a failure or a stop
    removeTemporaryUploads(std::exchange(m_abandoned, {}));
    // A stop outranks an upload failure in the result.
    if (stopRequested())
        return stoppedFailure();
    if (m_uploadFailure)
        return *m_uploadFailure;
    return {};
}

} // namespace zembra
