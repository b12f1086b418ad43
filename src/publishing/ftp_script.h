#pragma once

#include "publishing/publish_environment.h"

#include <QString>
#include <QStringList>

namespace zembra {

// The upload block of one local folder (given without a trailing "/"): for every ordinary
// file directly in it, in name order (letter case aside), CR LF and "put FOLDER/NAME NAME", the
// remote name exactly the local one. A folder without files gives "".
QString FolderPutLines(const QString& folder);

// Writes lines, each ended by CR LF, readable and writable by the owner only (the file holds
// a password); an existing file is replaced atomically.
Status writePrivateScript(const QString& path, const QStringList& lines);

struct FtpScriptFiles
{
    QString batchPath;  // Zembra_ftp.bat
    QString scriptPath; // Zembra_ftp.txt
};

// Writes the publish batch file and FTP script into the base folder for this publish's
// account (and the directory submission when SubmitToGlintsites is 1); writes Index.htm.
Result<FtpScriptFiles>
WriteFtpScripts(const QString& user, const QString& password, const PublishEnvironment& environment);

} // namespace zembra
