/*
 * Runs batch files that call "ftp -s:" and the ftp scripts they name through FtpConversation.
 * runFtpBatch walks a batch's ftp and echo lines; runFtpScript logs in with a script's first two
 * lines and passes the rest to runScriptCommands, and only the site's own script takes its
 * password from the options, uses the upload record, prunes and reports counts. The put lines are
 * worked out once ahead of the run, so sizes and digests are known before login. The file also
 * maps FtpSecurity to and from its names and overwrites the password line of the site script when
 * a batch ends.
 */
#include "publishing/ftp_runner.h"

#include "publishing/ftp_conversation.h"
#include "publishing/ftp_script_lines.h"
#include "support/file_copy.h"
#include "support/trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace zembra {

namespace {

struct SecurityName
{
    FtpSecurity security;
    const char* text;
};

// The first entry is the fallback name in ftpSecurityText.
constexpr SecurityName SecurityNames[] = {
    {FtpSecurity::TlsIfAvailable, "TLS if available"},
    {FtpSecurity::RequireTls, "Require TLS"},
    {FtpSecurity::ImplicitTls, "Implicit TLS"},
    {FtpSecurity::Plain, "Plain"},
    {FtpSecurity::Sftp, "SFTP"},
};

bool sameFile(const QString& a, const QString& b)
{
    // Paths are compared as absolute paths, so relative and absolute spellings of one file match.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The files of a script's put lines, in order.
QList<PutFiles> putFilesOfScript(const QStringList& lines)
{
    QList<PutFiles> puts;
    LocalFiles localFiles;
    QString localFolder = QDir::currentPath();
    for (qsizetype index = 2; index < lines.size(); ++index) {
        const ScriptLine line = scriptLineOf(lines.at(index));
        if (line.ends())
            break;
        if (line.command == QLatin1String("lcd"))
            localFolder = changedLocalFolder(localFolder, line.argument);
        else if (line.command == QLatin1String("put"))
            puts.append(putFilesOf(localFiles, localFolder, line.argument));
    }
    return puts;
}

// Runs the commands after a script's login lines. The files of a folder go out together; any
// other command waits for them, so that folders are made and filled in the script's order.
Status runScriptCommands(FtpConversation& ftp,
                         const QStringList& lines,
                         const QList<PutFiles>& puts,
                         const ProgressCallback& progress)
{
    // Index of the next entry of puts, advanced once per put line.
    qsizetype nextPut = 0;
    for (qsizetype index = 2; index < lines.size(); ++index) {
        const ScriptLine line = scriptLineOf(lines.at(index));
        if (line.command.isEmpty())
            continue;
        if (ftp.stopRequested())
            return ftp.stoppedFailure();
        const QString& command = line.command;
        const bool put = command == QLatin1String("put");
        // Waiting here is what makes mkdir, cd and the script's end come only after the files
        // before them have arrived.
        if (!put) {
            if (auto finished = ftp.finishUploads(); !finished)
                return finished;
        }
        // The line is logged before it runs, so a failure follows its command in the log.
        if (progress)
            progress(ScriptCommandPrefix + lines.at(index).trimmed(), -1);
        if (put) {
            if (auto sent = ftp.put(puts.at(nextPut++), line.argument); !sent)
                return sent;
            continue;
        }
        if (line.ends())
            break;
        Status done;
        if (command == QLatin1String("binary"))
            continue; // every transfer is binary
        if (command == QLatin1String("lcd"))
            ftp.changeLocalFolder(line.argument);
        else if (command == QLatin1String("mkdir"))
            done = ftp.makeFolder(line.argument);
        else if (command == QLatin1String("cd"))
            done = ftp.changeFolder(line.argument);
        else
            done = Failure{QStringLiteral("%1: not a command the publisher knows").arg(command)};
        if (!done)
            return done;
    }
    // The last files' first failure, if any, is the script's result.
    return ftp.finishUploads();
}

Status runBatchSteps(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress)
{
    // Steps run in batch order; the first failing script stops the batch, and a batch whose steps
    // are all echo lines is a failure.
    auto steps = readFtpBatch(batchPath);
    if (!steps)
        return steps.failure();
    bool ranScript = false;
    for (const FtpBatchStep& step : *steps) {
        if (step.kind == FtpBatchStep::Kind::Echo) {
            if (progress)
                progress(step.text, -1);
            continue;
        }
        ranScript = true;
        if (auto ran = runFtpScript(step.scriptPath, step.host, options, progress); !ran)
            return ran;
    }
    if (!ranScript)
        return Failure{QStringLiteral("%1 runs no FTP script").arg(batchPath)};
    return {};
}

} // namespace

QString siteCountsText(const FtpSiteCounts& counts)
{
    // Counts of 3, 5 and 1 read "3 files sent, 5 unchanged, 1 removed".
    return QStringLiteral("%1 files sent, %2 unchanged, %3 removed")
        .arg(counts.sent)
        .arg(counts.unchanged)
        .arg(counts.removed);
}

QString ftpSecurityText(FtpSecurity security)
{
    for (const SecurityName& name : SecurityNames) {
        if (name.security == security)
            return QString::fromLatin1(name.text);
    }
    // A value with no entry gets the first name.
    return QString::fromLatin1(SecurityNames[0].text);
}

FtpSecurity ftpSecurityFromText(const QString& text)
{
    // Names match with blanks trimmed and letter case ignored; unknown text gives TlsIfAvailable.
    for (const SecurityName& name : SecurityNames) {
        if (text.trimmed().compare(QLatin1String(name.text), Qt::CaseInsensitive) == 0)
            return name.security;
    }
    return FtpSecurity::TlsIfAvailable;
}

Result<QList<FtpBatchStep>> readFtpBatch(const QString& batchPath)
{
    auto lines = readScriptLines(batchPath);
    if (!lines)
        return lines.failure();
    QList<FtpBatchStep> steps;
    const QString ftpCall = QStringLiteral("ftp -s:");
    const QString echo = QStringLiteral("echo ");
    // Lines that are neither ftp calls nor echo lines are ignored.
    for (const QString& line : *lines) {
        if (line.startsWith(ftpCall, Qt::CaseInsensitive)) {
            // The script path may hold blanks; the host is the last word.
            FtpBatchStep step;
            const QString rest = line.mid(ftpCall.size()).trimmed();
            const qsizetype blank = rest.lastIndexOf(QLatin1Char(' '));
            // "ftp -s:my script.txt host" gives the script "my script.txt" and the host "host";
            // the host part is empty when there is no blank or the whole rest names an existing
            // file.
            if (blank < 0 || QFileInfo(rest).isFile()) {
                step.scriptPath = rest;
            } else {
                step.scriptPath = rest.left(blank).trimmed();
                step.host = rest.mid(blank + 1);
            }
            steps.append(step);
        } else if (line.startsWith(echo, Qt::CaseInsensitive) && line.trimmed().compare(QLatin1String("echo off"))) {
            FtpBatchStep step;
            step.kind = FtpBatchStep::Kind::Echo;
            step.text = line.mid(echo.size());
            steps.append(step);
        }
    }
    return steps;
}

Status runFtpScript(const QString& scriptPath,
                    const QString& host,
                    const FtpRunnerOptions& options,
                    const ProgressCallback& progress)
{
    TraceProc(QStringLiteral("runFtpScript, FTP, Module"), scriptPath, host);
    auto lines = readScriptLines(scriptPath);
    if (!lines)
        return lines.failure();
    // The site script's second line may hold the masked password, so the password from the options
    // is used instead.
    if (lines->size() < 2)
        return Failure{QStringLiteral("%1 holds no user name and password").arg(scriptPath)};
    const bool siteScript = !options.siteScript.isEmpty() && sameFile(options.siteScript, scriptPath);
    QList<PutFiles> puts = putFilesOfScript(*lines);
    // The digests tell which files the server has already; a file that is sent is hashed as
    // its bytes go out.
    measureFiles(puts, siteScript && options.uploads && !options.uploads->isEmpty() && !options.fullUpload);
    qint64 bytesTotal = 0;
    for (const PutFiles& put : std::as_const(puts))
        bytesTotal += std::max(put.size, qint64(0));
    FtpConversation ftp(host, options, progress);
    ftp.setTotals(static_cast<int>(puts.size()), bytesTotal);
    if (ftp.stopRequested())
        return ftp.stoppedFailure();
    if (auto loggedIn = ftp.login(lines->at(0), siteScript ? options.password : lines->at(1)); !loggedIn)
        return loggedIn;
    if (siteScript && options.uploads)
        ftp.useRecord(lines->at(0));
    // Files on their way are still awaited so that they are recorded; after a stop the result of
    // that wait is returned, else the command's failure.
    if (auto ran = runScriptCommands(ftp, *lines, puts, progress); !ran) {
        // What is still on its way arrives (and is recorded) before the run ends.
        const Status finished = ftp.finishUploads();
        return ftp.stopRequested() ? finished : ran;
    }
    // Pruning follows a successful run only.
    if (siteScript && options.prune)
        ftp.prune();
    if (siteScript && options.siteCounts)
        *options.siteCounts = ftp.counts();
    if (ftp.stopRequested())
        return ftp.stoppedFailure();
    if (progress)
        progress(siteCountsText(ftp.counts()) + QStringLiteral(" on ") + host.trimmed(), -1);
    return {};
}

Status runFtpBatch(const QString& batchPath, const FtpRunnerOptions& options, const ProgressCallback& progress)
{
    const Status ran = runBatchSteps(batchPath, options, progress);
    // However the run ended, the password does not stay behind on disk.
    if (!options.siteScript.isEmpty()) {
        // A failure to mask is only reported; the batch's result stands.
        if (auto masked = maskScriptPassword(options.siteScript); !masked && progress)
            progress(
                QStringLiteral("The password could not be removed from %1: %2").arg(options.siteScript, masked.error()),
                -1);
    }
    return ran;
}

Status maskScriptPassword(const QString& scriptPath)
{
    QFile file(scriptPath);
    if (!file.exists())
        return {};
    // A missing file has no password to hide.
    if (!file.open(QIODevice::ReadOnly))
        return Failure{file.errorString()};
    QByteArray bytes = file.readAll();
    file.close();
    const qsizetype first = bytes.indexOf('\n');
    // A file of one line has no password line and is left as it is.
    if (first < 0)
        return {};
    // The password is the second line: in "user\r\nsecret\r\nbinary", first is 5, end is 13 and
    // then 12 past the "\r", so the six bytes of "secret" are replaced and the line ending stays.
    qsizetype end = bytes.indexOf('\n', first + 1);
    if (end < 0)
        end = bytes.size();
    if (end > first + 1 && bytes.at(end - 1) == '\r')
        --end;
    const QByteArray masked = MaskedPassword.toUtf8();
    // A line masked already is not written again.
    if (bytes.mid(first + 1, end - first - 1) == masked)
        return {};
    bytes.replace(first + 1, end - first - 1, masked);
    return writeFileReplacing(scriptPath, bytes, FileAccess::OwnerOnly);
}

} // namespace zembra
