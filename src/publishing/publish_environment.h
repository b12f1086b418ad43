#pragma once

#include "publishing/ftp_runner.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/progress.h"
#include "support/result.h"

#include <functional>

#include <QDateTime>
#include <QString>

namespace zembra {

// Everything a publish works with: the open site, the program's folders, where messages and
// progress go, and the steps that other subsystems or the caller provide.
struct PublishEnvironment
{
    SiteSession& session;
    const ProgramContext& context;
    MessageSink& messages;
    ProgressCallback progress;
    // Rebuilds the whole site into the working folder; run only when the site has changed.
    std::function<Status()> rebuildSite;
    // Writes the working folder's Index.htm forwarding to the given relative address; gives its path.
    std::function<Result<QString>(const QString& address)> writeIndexRedirect;
    // Runs the publish batch file; empty: the built-in FTP runner (runFtpBatch).
    std::function<Status(const QString& batchPath, const FtpRunnerOptions& options)> runBatch;
    // Connection settings of the runner; the site's FtpSecurity replaces the security.
    FtpRunnerOptions runnerOptions;
    // The clock for the dates written (Last_Published, the directory details).
    std::function<QDateTime()> clock = [] {
        return QDateTime::currentDateTime();
    };
};

} // namespace zembra
