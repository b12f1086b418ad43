/*
 * Writes the two files a publish runs, with CR LF line ends and owner-only access. The batch file
 * changes into the base folder, calls the FTP script against the site's destination, and can add a
 * second script that submits the site. The FTP script logs in, switches to binary, points lcd at
 * the base folder, and makes and enters the remote folder. It then puts index.htm and gives each
 * of four temporary subfolders a mkdir/cd block built by appendFolderBlock from FolderPutLines.
 * The batch file is written first, and the script is written only after the home page is known and
 * Index.htm is written.
 */
#include "publishing/ftp_script.h"

#include "publishing/directory_submission.h"
#include "support/file_copy.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDir>

namespace zembra {

namespace {

// Ends every written line, and also starts each put line in FolderPutLines.
const QString CrLf = QStringLiteral("\r\n");

// "mysite/" gives "mysite "; "" and "/" give nothing.
QString remoteFolderWords(const QString& ftpDir)
{
    // An empty or root folder gives no mkdir or cd line, so the files go to the folder the login
    // lands in.
    if (ftpDir.isEmpty() || ftpDir == QLatin1String("/"))
        return QString();
    QString words = ftpDir;
    // Each slash becomes a blank, so "mysite/" gives "mysite " and the script line reads "mkdir
    // mysite ".
    words.replace(QLatin1Char('/'), QLatin1Char(' '));
    return words;
}

// The trailing "cd .." brings the script back to the site folder, so the next block's mkdir is
// made beside this one; the last block skips it because only quit follows.
void appendFolderBlock(QStringList& lines, const QString& tempFolder, const QString& name, bool last)
{
    lines << QStringLiteral("mkdir  ") + name << QStringLiteral("cd  ") + name << FolderPutLines(tempFolder + name);
    if (!last)
        lines << QStringLiteral("cd ..");
}

} // namespace

QString FolderPutLines(const QString& folder)
{
    // Trailing slashes are cut but a lone "/" is kept, so "/tmp/site/images/" lists
    // "/tmp/site/images".
    QString local = folder;
    while (local.size() > 1 && local.endsWith(QLatin1Char('/')))
        local.chop(1);
    // Only files directly in the folder are listed; subfolders get no put lines.
    QString block;
    const QDir dir(local);
    // The remote name is the local one exactly: the pages refer to their pictures by it, and
    // web servers tell "Photo.JPG" from "photo.jpg".
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        block += CrLf + QStringLiteral("put ") + local + QLatin1Char('/') + name + QLatin1Char(' ') + name;
    return block;
}

// Each line gets CR LF, the last one too, and the text is written as UTF-8.
Status writePrivateScript(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + CrLf;
    // Owner-only: the script holds a password.
    return writeFileReplacing(path, text.toUtf8(), FileAccess::OwnerOnly);
}

Result<FtpScriptFiles>
WriteFtpScripts(const QString& user, const QString& password, const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("WriteFtpScripts, FTP, Module"));
    const QString baseFolder = environment.context.BaseFolder();
    const QString tempFolder = environment.context.TempFolder();
    const SiteSettings& settings = environment.session.settings();
    const QString destination = settings.text(QStringLiteral("Ftp_Destination"));
    // The file names are appended to the base folder as is, with no separator added.
    FtpScriptFiles files{baseFolder + FtpBatchFileName, baseFolder + FtpScriptFileName};

    // readFtpBatch turns the ftp line into a RunScript step (host is destination) and the echo
    // lines into Echo steps; "echo off" is skipped.
    QStringList batch{
        QStringLiteral("cd ") + baseFolder,
        QStringLiteral("ftp -s:") + files.scriptPath + QLatin1Char(' ') + destination,
        QStringLiteral("echo off"),
        QStringLiteral("echo Your web site has been published to ") + destination,
    };
    // Only the exact text "1" adds the submission; if SubmitSiteDetails gives no script, the
    // submission lines are left out without a failure.
    if (environment.session.GetOtherValue(QStringLiteral("SubmitToGlintsites"), QStringLiteral("0")) ==
        QLatin1String("1")) {
        if (const auto submitScript = SubmitSiteDetails(environment)) {
            const DirectoryEndpoint directory = readDirectoryEndpoint(environment.context);
            batch << QStringLiteral("ftp -s:") + *submitScript + QLatin1Char(' ') + directory.ftpHost + QLatin1Char(' ')
                  << QStringLiteral("echo Your web site submitted to Tollwick Glintsites (") + directory.webAddress +
                         QLatin1Char(')');
        }
    }
    // The runner skips pause and exit; they serve only when the batch file is run by hand.
    batch << QStringLiteral("echo Please close this window ") << QStringLiteral("pause") << QStringLiteral("exit");
    if (auto written = writePrivateScript(files.batchPath, batch); !written)
        return written.failure();

    // The password goes into the script only when the site keeps it anyway; otherwise the
    // runner takes it from memory and the line holds MaskedPassword. Either way the runner
    // masks the line once the run ends.
    const bool remembered = settings.yes(QStringLiteral("Save_Password")) && !password.isEmpty() &&
                            settings.text(QStringLiteral("Ftp_Password")) == password;
    // The first two lines are the login; remembered needs Save_Password on, a non-empty password
    // and a stored Ftp_Password equal to it, so a password typed only for this publish is written
    // as MaskedPassword.
    QStringList script{
        user, remembered ? password : MaskedPassword, QStringLiteral("binary"), QStringLiteral("lcd ") + baseFolder};
    if (const QString words = remoteFolderWords(settings.text(QStringLiteral("Ftp_Dir"))); !words.isEmpty())
        script << QStringLiteral("mkdir ") + words << QStringLiteral("cd ") + words;
    auto home = environment.session.HomepageAddress(false, tempFolder);
    // A failed or empty home page address ends the run before Index.htm or the script is written.
    if (!home)
        return home.failure();
    if (home->isEmpty())
        return Failure{QStringLiteral("No page of this site is published, so there is nothing to publish. Tick "
                                      "'Publish this page' on the pages that belong on the web site.")};
    if (auto index = environment.writeIndexRedirect(*home); !index)
        return Failure{QStringLiteral("Index.htm could not be written: ") + index.error()};
    // Index.htm in the temporary folder, a redirect to the home page, goes up under the lower-case
    // name index.htm.
    script << QStringLiteral("put ") + tempFolder + QStringLiteral("Index.htm index.htm");
    appendFolderBlock(script, tempFolder, QStringLiteral("articles"), false);
    appendFolderBlock(script, tempFolder, QStringLiteral("categories"), false);
    appendFolderBlock(script, tempFolder, QStringLiteral("sections"), false);
    appendFolderBlock(script, tempFolder, QStringLiteral("images"), true);
    // The two empty lines come after quit, so they follow the end of the commands.
    script << QStringLiteral("quit") << QString() << QString();
    if (auto written = writePrivateScript(files.scriptPath, script); !written)
        return written.failure();
    return files;
}

} // namespace zembra
