#pragma once

#include "publishing/ssh_host_keys.h"
#include "publishing/upload_record.h"
#include "support/progress.h"
#include "support/result.h"

#include <functional>
#include <memory>

#include <QList>
#include <QString>

namespace zembra {

// How the connection to the FTP server is protected (Other_Value key FtpSecurity).
enum class FtpSecurity
{
    TlsIfAvailable, // explicit TLS (AUTH TLS); plain only when the server offers no TLS
    RequireTls,     // explicit TLS or nothing
    ImplicitTls,    // TLS from the first byte (ftps://, port 990 unless given)
    Plain,          // no encryption
    Sftp,           // SFTP over SSH (port 22 unless given), not FTP at all
};

// The texts stored under FtpSecurity: "TLS if available", "Require TLS", "Implicit TLS", "Plain",
// "SFTP".
QString ftpSecurityText(FtpSecurity security);
// The setting for a stored text (any case); an empty or unknown text is TLS if available.
FtpSecurity ftpSecurityFromText(const QString& text);

// How far the upload of a script has come.
struct FtpUploadProgress
{
    QString file;       // the server path of the file being sent ("/club/articles/art-3.htm")
    int filesDone = 0;  // files whole on the server
    int filesTotal = 0; // the script's put lines
    qint64 bytesDone = 0;
    qint64 bytesTotal = 0; // the sizes of the script's local files
};

// What the run of a site's script did.
struct FtpSiteCounts
{
    int sent = 0;
    int unchanged = 0; // not sent: the server has them as recorded
    int removed = 0;   // removed from the server: the site no longer has them
};

// "n files sent, m unchanged, k removed".
QString siteCountsText(const FtpSiteCounts& counts);

// The start of the failure of a run that was stopped on request.
inline const QString FtpStoppedText = QStringLiteral("stopped");
// Whether a run ended because it was asked to stop.
inline bool isStopped(const QString& error)
{
    return error.startsWith(FtpStoppedText);
}

// The connections a publish uploads on at once when nothing says otherwise, and the most a
// user may ask for.
inline constexpr int DefaultFtpConnections = 4;
inline constexpr int MaxFtpConnections = 8;

struct FtpRunnerOptions
{
    FtpSecurity security = FtpSecurity::TlsIfAvailable;
    // A PEM file of trusted certificate authorities used instead of the system's; empty: the system's.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A transfer or an answer that makes no progress for this long fails.
    int stallTimeoutSeconds = 30;
    // The files of a folder go out on up to this many connections at once (at least one). A
    // server that refuses a further connection is used with those it took.
    int connections = DefaultFtpConnections;
    // Asked often while the run goes on, on the running thread; true stops it: the files being
    // sent are abandoned (their temporary uploads removed, the live files untouched), nothing
    // further is sent, and the run fails with a text that starts with FtpStoppedText.
    std::function<bool()> stopRequested;
    // Told, on the running thread, when a file starts and while its bytes go out; file is the
    // one whose bytes moved last.
    std::function<void(const FtpUploadProgress&)> uploadProgress;
    // The script that uploads the site itself. It logs in with this publish's password, held
    // in memory, instead of its own second line, and runFtpBatch overwrites that line with
    // MaskedPassword once the run ends, done, failed or stopped.
    QString siteScript;
    QString password;
    // What earlier publishes put on the servers; the site's script skips a file that the
    // server has as recorded (same hash, and the same size in the folder's listing), and
    // records every file that arrives. None: every file is sent and nothing is recorded.
    std::shared_ptr<UploadRecord> uploads;
    // Sends every file, whatever the record says.
    bool fullUpload = false;
    // Once the site's script has run to its end: removes from the server the files that the
    // record says earlier publishes put there and that this one did not have.
    bool prune = false;
    // Filled in by the run of the site's script.
    std::shared_ptr<FtpSiteCounts> siteCounts;
    // SFTP: the folder of the user's known_hosts and private keys; empty: ~/.ssh.
    QString sshFolder;
    // SFTP: asked, on the running thread, whether to trust a server whose host key is not in
    // known_hosts; empty: such a server is refused.
    TrustNewHostKey trustNewHostKey;
};

// What stands in a script's password line that holds no password.
inline const QString MaskedPassword = QStringLiteral("********");

// Overwrites the second line of an FTP script (its password) with MaskedPassword, keeping
// every other byte; the file stays readable by its owner only.
Status maskScriptPassword(const QString& scriptPath);

// A line of a publish batch file that the runner acts on.
struct FtpBatchStep
{
    enum class Kind
    {
        RunScript, // "ftp -s:SCRIPT HOST"
        Echo,      // "echo TEXT" (not "echo off")
    };
    Kind kind = Kind::RunScript;
    QString scriptPath;
    QString host; // may carry ":port"
    QString text; // with Echo
};

// The batch file's FTP calls and echo texts in order; other lines (cd, pause, exit) are skipped.
Result<QList<FtpBatchStep>> readFtpBatch(const QString& batchPath);

// Executes an FTP command script against host ("host[:port]", or "sftp://host[:port]" for SFTP,
// as is the security Sftp): its first two lines log in, then binary,
// lcd, mkdir (an existing folder is no error), cd, put LOCAL [REMOTE] and quit. Every
// command and the server's answers go to progress (the password masked). Stops at the
// first real failure; succeeds only when every put succeeded. Each file is uploaded under a
// temporary name and renamed into place, so a broken upload never leaves a truncated file.
// The files of a folder go out on several connections at once (options.connections); the
// folders are made and filled in the script's order.
Status runFtpScript(const QString& scriptPath,
                    const QString& host,
                    const FtpRunnerOptions& options,
                    const ProgressCallback& progress);

// Runs every script of a publish batch file in order, stopping after the first that fails.
Status runFtpBatch(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress);

} // namespace zembra
