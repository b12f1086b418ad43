#pragma once

#include "publishing/curl_requests.h"
#include "publishing/ftp_runner.h"
#include "publishing/ftp_script_lines.h"
#include "publishing/remote_listing.h"
#include "publishing/remote_protocol.h"

#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace zembra {

// One logged-in session with an FTP or SFTP server that runs a script's commands. Folders are
// made and changed on the first connection; the files of a folder go out on up to
// FtpRunnerOptions::connections connections at once, each under a temporary name that is
// renamed into place once all its bytes have arrived.
class FtpConversation final
{
public:
    FtpConversation(const QString& host, const FtpRunnerOptions& options, const ProgressCallback& progress);
    ~FtpConversation();
    FtpConversation(const FtpConversation&) = delete;
    FtpConversation& operator=(const FtpConversation&) = delete;

    Status login(const QString& user, const QString& password);
    // The runner finishes the uploads (finishUploads) before any command other than put, so
    // that folders are made and filled in the script's order.
    Status makeFolder(const QString& argument);
    Status changeFolder(const QString& argument);
    void changeLocalFolder(const QString& argument);
    // A put line: files as the line names them (putFilesOf), argument as written. Returns once
    // the file is on its way, or found unchanged; fails with the first failure of any file.
    Status put(const PutFiles& files, const QString& argument);
    // Waits until every file on its way has arrived; the first failure of any of them.
    Status finishUploads();
    // Files of this site are to be recorded in (and skipped by) uploads, for user's account.
    void useRecord(const QString& user);
    // Removes the recorded files of this destination that this run did not have.
    void prune();

    int filesDone() const { return m_upload.filesDone; }
    FtpSiteCounts counts() const { return m_counts; }
    // What the run has to send: the number of files and their bytes.
    void setTotals(int files, qint64 bytes);
    bool stopRequested() const { return m_options.stopRequested && m_options.stopRequested(); }
    Failure stoppedFailure() const;

private:
    enum class UploadStage
    {
        Sending,   // the bytes go out under the temporary name
        Renaming,  // the temporary file is renamed into place
        Replacing, // the server refused to rename over the live file: it is removed first
    };
    struct Upload;
    struct Connection;

    static int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* connection);
    static int onTransferInfo(void* connection, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);
    // Reads the bytes of an upload for curl, hashing them on the way.
    static size_t readUpload(char* buffer, size_t size, size_t count, void* upload);
    void logProtocol(Connection& connection, curl_infotype type, const QByteArray& data);
    void log(const QString& line) const
    {
        if (m_progress)
            m_progress(line, -1);
    }
    void reportUpload() const
    {
        if (m_options.uploadProgress)
            m_options.uploadProgress(m_upload);
    }
    // The bytes of the files sent whole and of those on their way.
    void updateBytesDone();

    QByteArray urlFor(const QString& folder, const QString& fileName = QString()) const
    {
        return remoteUrl(m_address, folder, fileName);
    }
    bool sftp() const { return m_address.protocol == RemoteProtocol::Sftp; }
    Connection& first() { return *m_connections.front(); }
    // Sets up a connection's handle to log in as the first did.
    void setUpHandle(Connection& connection);
    void setUpSsh(CURL* curl);
    // Another connection like the first; none when curl cannot make one.
    Connection* addConnection();

    // Runs commands on the first connection (before and after changing to folder) to their
    // end; the files on their way go on meanwhile.
    CURLcode perform(const QString& folder, const QStringList& before, const QStringList& after);
    // The first connection, once the file it may be sending has arrived.
    CURL* idleFirst();
    // Reads the listing of folder into m_listing, with listCommand instead of LIST when given;
    // for SFTP also its way of changing into the folder.
    CURLcode readFolder(const QString& folder, const char* listCommand = nullptr);
    Failure failureOf(const Connection& connection, const QString& command, CURLcode code) const;
    void removeTemporaryUploads(const QStringList& remotePaths);
    // The files of a server folder from one listing (MLSD, else LIST); none when neither works.
    const std::optional<RemoteListing>& listingOf(const QString& folder);
    std::optional<RemoteListing> readListing(const QString& folder);
    // Whether the listing read of the current folder shows a folder called name.
    bool knownFolder(const QString& name) const;
    // Whether the last failed removal failed because the file was not there.
    bool removedFileWasMissing();

    // The uploads (ftp_uploads.cpp).
    // Whether the server has the file at livePath as the record says and local matches it.
    bool unchangedOnServer(const QString& livePath, const QString& remote, const std::optional<FileDigest>& local);
    void countFileDone(qint64 size);
    // Starts the waiting uploads on the free connections.
    void startWaitingUploads();
    // Whether a file of upload's name, letter case aside, is on its way to its folder.
    bool sameNameOnItsWay(const Upload& upload) const;
    // A connection without a file on its way, opening another when the limit allows; none
    // when all are busy.
    Connection* freeConnection();
    void startUpload(Connection& connection, std::unique_ptr<Upload> upload);
    // The step of an upload after its bytes: the rename into place, or the removal of the live
    // file and the rename when the server refused to rename over it.
    void startRename(Connection& connection, UploadStage stage);
    // Waits until some request ends and deals with each that ended.
    void waitForUploads();
    void uploadEnded(Connection& connection, CURLcode code);
    void uploadArrived(Connection& connection);
    // A new connection whose first request failed before it sent a byte: the server takes no
    // more connections. Its file waits for one of the others, and it is not used again.
    void retire(Connection& connection);
    bool uploading() const;

    FtpRunnerOptions m_options;
    ProgressCallback m_progress;
    RemoteAddress m_address;
    CurlRequests m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections; // the first also logs in and makes folders
    int m_connectionLimit = 1;
    QString m_loginUser;
    QString m_password;
    std::unique_ptr<SshHostKeyCheck> m_hostKeys; // SFTP only
    QByteArray m_listing;                        // the last folder listing read
    QString m_remoteFolder = QStringLiteral("/");
    QString m_localFolder = QDir::currentPath();
    FtpSiteCounts m_counts;
    FtpUploadProgress m_upload;
    qint64 m_bytesBeforeFile = 0; // the bytes of the files sent whole

    std::vector<std::unique_ptr<Upload>> m_waiting; // ready, waiting for a free connection
    std::optional<Failure> m_uploadFailure;         // the first upload that failed
    QStringList m_abandoned;                        // temporary uploads left by failed or stopped files

    std::shared_ptr<UploadRecord> m_record; // only while the site's own script runs
    QString m_user;
    QString m_destination;                                   // the record's key, fixed at the first put
    QString m_siteFolder;                                    // the folder of the first put
    QSet<QString> m_siteFiles;                               // the server paths this run put or found unchanged
    QHash<QString, std::optional<RemoteListing>> m_listings; // by folder, read once
};

} // namespace zembra
