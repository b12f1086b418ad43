#pragma once

#include "app/cli_commands.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/progress.h"
#include "support/result.h"

#include <functional>

#include <QDir>
#include <QString>
#include <QTextStream>

namespace zembra::cli {

// The generator's two steps that a publish needs.
struct SiteBuilders
{
    // Builds the whole site into the working folder.
    std::function<Status(SiteSession&, const ProgramContext&, MessageSink&, const ProgressCallback&)> rebuildSite;
    // Writes the working folder's Index.htm forwarding to a relative address; gives its path.
    std::function<Result<QString>(SiteSession&, const ProgramContext&, MessageSink&, const QString& address)>
        writeIndexRedirect;
};

// The builders of this program: the site generator.
SiteBuilders programSiteBuilders();

struct PublishCommandSetup
{
    QString programFolder;
    QString homeFolder = QDir::homePath();
    SiteBuilders builders;
};

// zembra-cli publish SITE.zbs [--user NAME] [--password-stdin] [--yes] [--submit] [--ca-file F]
// [--trust-new-host-key]: builds the site, writes the FTP script and uploads it; the runner's
// log goes to out. An SFTP server whose host key is not in ~/.ssh/known_hosts is refused
// unless --trust-new-host-key is given, which adds its key there.
// The password is the first line of input. Exit code 0 only when every file was uploaded.
int publishSite(const QStringList& arguments, Console console, QTextStream& input, const PublishCommandSetup& setup);

} // namespace zembra::cli
