#pragma once

#include "publishing/publish_environment.h"

#include <optional>

#include <QString>

namespace zembra {

// Where the site directory receives the details of published sites: its FTP host (may carry
// ":port") and its web address. Fixed values of the program that ZBR.CFN's Options row can
// replace (Directory_Ftp_Host, Directory_Address).
struct DirectoryEndpoint
{
    QString ftpHost;
    QString webAddress;
};

DirectoryEndpoint readDirectoryEndpoint(const ProgramContext& context);

// Writes the site's details file into the working folder and the directory's FTP script;
// gives the script's path, or nothing after telling the user why the site cannot be submitted.
std::optional<QString> SubmitSiteDetails(const PublishEnvironment& environment);

// Writes Submit_ftp.txt in the base folder, uploading the details file; gives its path.
Result<QString> WriteSubmitScript(const QString& detailsPath, const ProgramContext& context);

} // namespace zembra
