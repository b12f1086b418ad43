#pragma once

#include "publishing/local_files.h"
#include "support/result.h"

#include <QString>
#include <QStringList>

// Reading the lines of an FTP command script as the runner acts on them.
namespace zembra {

// How the log shows a command of the script as it runs.
inline const QString ScriptCommandPrefix = QStringLiteral("ftp> ");

// A line of an FTP script: its command in lower case, and the rest.
struct ScriptLine
{
    QString command;
    QString argument;

    bool ends() const { return command == QLatin1String("quit") || command == QLatin1String("bye"); }
};

ScriptLine scriptLineOf(const QString& text);

// The lines of a script or batch file, CR LF or LF.
Result<QStringList> readScriptLines(const QString& path);

// The first word of a command's argument ("mkdir mysite " names mysite).
QString firstWord(const QString& argument);

// An absolute remote folder ("/" or "/a/b/") after changing into target from current.
QString changedFolder(const QString& current, const QString& target);

// The local folder after "lcd argument" from folder; folder itself when that is no folder.
QString changedLocalFolder(const QString& folder, const QString& argument);

// A put line's argument: "LOCAL REMOTE" or "LOCAL". Both names may hold blanks ("put
// /site/images/My Photo.jpg My Photo.jpg"): the whole argument names the local file when it
// exists, else the split nearest the end whose first part is an existing file, else the last
// word is the remote name. Relative local names are taken from localFolder. The size is -1
// when the local file does not exist.
PutFiles putFilesOf(LocalFiles& files, const QString& localFolder, const QString& argument);

} // namespace zembra
