#pragma once

#include "support/progress.h"
#include "support/result.h"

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
};

// The texts stored under FtpSecurity: "TLS if available", "Require TLS", "Implicit TLS", "Plain".
QString ftpSecurityText(FtpSecurity security);
// The setting for a stored text (any case); an empty or unknown text is TLS if available.
FtpSecurity ftpSecurityFromText(const QString& text);

struct FtpRunnerOptions
{
    FtpSecurity security = FtpSecurity::TlsIfAvailable;
    // A PEM file of trusted certificate authorities used instead of the system's; empty: the system's.
    QString caFile;
    int connectTimeoutSeconds = 30;
    // A transfer or an answer that makes no progress for this long fails.
    int stallTimeoutSeconds = 30;
};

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

// Executes an FTP command script against host: its first two lines log in, then binary,
// lcd, mkdir (an existing folder is no error), cd, put LOCAL [REMOTE] and quit. Every
// command and the server's answers go to progress (the password masked). Stops at the
// first real failure; succeeds only when every put succeeded. Each file is uploaded under a
// temporary name and renamed into place, so a broken upload never leaves a truncated file.
Status runFtpScript(const QString& scriptPath,
                    const QString& host,
                    const FtpRunnerOptions& options,
                    const ProgressCallback& progress);

// Runs every script of a publish batch file in order, stopping after the first that fails.
Status runFtpBatch(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress);

} // namespace zembra
