/*
 * Works out where the program's files live and prepares them for a run. The constructor trims the
 * program folder, decides whether the program is installed, makes the per-user ZBR.CFN through
 * OwnCopyOf, and only then reads LocalBaseDir from that file to fix the base folder. Every other
 * path comes from these folders. InitialiseWebEngine is the start-up step: it checks the settings
 * file, creates the working folders, reads the command line and installs the stock pictures. Other
 * commands later call PrepareOutputFolders and FillListFromConfig against the same context.
 */
#include "site_data/program_context.h"

#include "site_data/database.h"
#include "support/file_copy.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace zembra {

namespace {

// Any failure to open or read the settings file gives an empty string, so the constructor falls
// back to the home folder rather than stopping.
QString configuredBaseFolder(const QString& configPath)
{
    auto config = Database::open(configPath, FileKind::Configuration, Database::Access::ReadOnly);
    if (!config)
        return QString();
    auto row = config->selectFirst(QStringLiteral("select LocalBaseDir from Options"));
    if (!row || !row->has_value())
        return QString();
    // Only an absolute folder is used: a relative one (or an old Windows path) would make the
    // working folders depend on where the program was started.
    const QString folder = (*row)->text(QStringLiteral("LocalBaseDir")).trimmed();
    return folder.startsWith(QLatin1Char('/')) ? folder : QString();
}

// The base folder comes first and TempInternetFiles/ comes before its four subfolders. The loop
// returns the status of the first folder that fails, and the folders after it are not tried.
Status ensureWorkingFolders(const ProgramContext& context)
{
    const QString temp = context.BaseFolder() + QStringLiteral("TempInternetFiles/");
    const QString folders[] = {
        context.BaseFolder(),
        context.LocalImagesFolder(),
        context.webSitesFolder(),
        temp,
        temp + QStringLiteral("articles"),
        temp + QStringLiteral("categories"),
        temp + QStringLiteral("sections"),
        temp + QStringLiteral("images"),
    };
    for (const QString& folder : folders) {
        if (auto made = EnsureFolder(folder); !made)
            return made;
    }
    return {};
}

} // namespace

// Either test alone is enough: /usr/share/zembra counts as installed even when it is writable, and
// a read-only build tree counts as installed too.
bool isInstalledProgramFolder(const QString& folder)
{
    const QFileInfo info(folder);
    // fileName() is empty for a path ending in '/', so this relies on the constructor having
    // chopped trailing slashes first.
    const bool shareFolder =
        info.fileName() == QLatin1String("zembra") && QFileInfo(info.path()).fileName() == QLatin1String("share");
    return shareFolder || !info.isWritable();
}

ProgramContext::ProgramContext(QString programFolder, QString homeFolder) : m_programFolder(std::move(programFolder))
{
    // Stops at one character so that "/" is kept rather than emptied; "/opt/zembra//" becomes
    // "/opt/zembra".
    while (m_programFolder.size() > 1 && m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder.chop(1);
    // userDataFolder keeps a trailing '/', but userProgramFolder gets the same folder without one.
    // ConfigPath and OwnCopyOf add the '/' themselves.
    m_userDataFolder = withSlash(userDataFolderOf(homeFolder));
    m_userProgramFolder = isInstalledProgramFolder(m_programFolder) ? userDataFolderOf(homeFolder) : m_programFolder;
    // The per-user ZBR.CFN of an installed program exists before anything reads it; when it
    // cannot be made, reading it fails with its reason and the shipped one stays untouched.
    if (auto own = OwnCopyOf(*this, ConfigFileName); !own)
        qCWarning(zembraLog).noquote() << own.error();
    // This must come after m_userProgramFolder is set and the own copy is attempted, because
    // ConfigPath() reads that folder. For example, with nothing configured and home "/home/u", the
    // base folder is "/home/u/" + BaseFolderName, ending in '/'.
    const QString configured = configuredBaseFolder(ConfigPath());
    m_baseFolder = withSlash(configured.isEmpty() ? withSlash(homeFolder) + BaseFolderName : configured);
}

QString ProgramContext::ConfigPath() const
{
    return m_userProgramFolder + QLatin1Char('/') + ConfigFileName;
}

QString ProgramContext::TempFolder() const
{
    // Without an override this is the same TempInternetFiles/ folder that ensureWorkingFolders
    // creates.
    return m_tempFolder.isEmpty() ? m_baseFolder + QStringLiteral("TempInternetFiles/") : withSlash(m_tempFolder);
}

// An executable in /usr/bin is looked up in /usr/bin and then /usr/share/zembra. When neither
// holds the blank site file, the executable's own folder is still returned.
QString programFilesFolder(const QString& executableFolder)
{
    const QDir beside(executableFolder);
    if (beside.exists(BlankSiteFileName))
        return beside.absolutePath();
    const QString installed = beside.absoluteFilePath(QStringLiteral("../share/zembra"));
    if (QFileInfo::exists(installed + QLatin1Char('/') + BlankSiteFileName))
        return QDir::cleanPath(installed);
    return beside.absolutePath();
}

QString thisProgramFolder()
{
    return programFilesFolder(QCoreApplication::applicationDirPath());
}

QString userDataFolderOf(const QString& homeFolder)
{
    // XDG_DATA_HOME is used only when homeFolder resolves to the real home and the variable is
    // absolute. A test home such as "/tmp/h" always gives "/tmp/h/.local/share/Zembra".
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const bool realHome = QDir(homeFolder).canonicalPath() == QDir::home().canonicalPath();
    const QString base =
        realHome && QDir::isAbsolutePath(dataHome) ? dataHome : homeFolder + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Zembra"));
}

Result<QString> OwnCopyOf(const ProgramContext& context, const QString& fileName)
{
    // A program that is not installed edits its shipped file in place; that path is returned
    // without checking that the file exists.
    if (context.userProgramFolder() == context.programFolder())
        return QString(context.programFolder() + QLatin1Char('/') + fileName);
    const QString own = context.userProgramFolder() + QLatin1Char('/') + fileName;
    // An existing per-user copy is returned as it is, so later starts never overwrite the user's
    // changes with the shipped file.
    if (QFileInfo::exists(own))
        return own;
    if (!QDir().mkpath(context.userProgramFolder()))
        return Failure{QStringLiteral("The folder %1 could not be created.").arg(context.userProgramFolder())};
    // The copy is made under a temporary name and given its own name only when whole; a copy
    // another start made meanwhile is kept.
    const QString partial = own + QStringLiteral(".new%1").arg(QCoreApplication::applicationPid());
    if (!QFile::copy(context.programFolder() + QLatin1Char('/') + fileName, partial))
        return Failure{QStringLiteral("could not copy %1 into %2").arg(fileName, context.userProgramFolder())};
    // Owner read and write, read only for group and others.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const Status linked = linkWithoutReplacing(partial, own);
    // The temporary file is removed whether or not the link worked. Success is judged by whether
    // the own copy exists, so a copy made by a competing start counts as success even when this
    // start's link failed.
    QFile::remove(partial);
    if (!QFileInfo::exists(own))
        return linked.failure();
    return own;
}

StartupAction CommandLineAction(const ProgramContext& context, const QString& commandLine)
{
    if (commandLine.trimmed().isEmpty())
        return {StartupAction::Kind::ShowStartDialog, {}, {}};
    // "/r" counts as a word of its own: paths such as /root/... or /run/... hold it too.
    const QStringList words = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "/R" matches too; "C:/r" or "/root/x" do not, because only whole space-separated words are
    // compared.
    if (words.contains(QLatin1String("/r"), Qt::CaseInsensitive))
        return {StartupAction::Kind::Nothing, {}, {}};
    // A full path (what a file manager passes) names the file itself; anything else is a
    // path inside WebSites, subfolders included.
    const QString named = commandLine.trimmed();
    // webSitesFolder ends in '/', so "Club/Home.zbs" becomes <base>/WebSites/Club/Home.zbs.
    const QString path = QDir::isAbsolutePath(named) ? named : context.webSitesFolder() + named;
    // A name with '*' or '?' is refused even when a file of that exact name exists.
    if (QFileInfo(path).isFile() && !named.contains(QLatin1Char('*')) && !named.contains(QLatin1Char('?')))
        return {StartupAction::Kind::OpenSite, QDir::cleanPath(path), {}};
    // The message quotes the command line as given, untrimmed.
    return {StartupAction::Kind::ShowMessage, {}, QStringLiteral("Can not find ") + commandLine};
}

Result<StartupAction> InitialiseWebEngine(ProgramContext& context, const QString& commandLine)
{
    TraceProc(QStringLiteral("InitialiseWebEngine, Functions, Module"), commandLine);
    const bool installed = context.userProgramFolder() != context.programFolder();
    // The constructor only logged a failed copy; here a missing per-user ZBR.CFN stops the start,
    // because everything later reads it.
    if (installed && !QFileInfo::exists(context.ConfigPath()))
        return Failure{QStringLiteral("Zembra could not prepare its settings file ") + context.ConfigPath()};
    if (auto folders = ensureWorkingFolders(context); !folders)
        return Failure{QStringLiteral("Zembra could not prepare its working folders: ") + folders.error()};
    const StartupAction action = CommandLineAction(context, commandLine);
    // Missing stock pictures are only logged and do not stop the start; the command-line action is
    // already decided at this point.
    if (auto pictures = InstallGraphicsFiles(context); !pictures)
        qCWarning(zembraLog).noquote() << "stock pictures not installed:" << pictures.error();
    return action;
}

Status InstallGraphicsFiles(const ProgramContext& context)
{
    TraceProc(QStringLiteral("InstallGraphicsFiles, Functions, Module"));
    const QDir program(context.programFolder());
    QStringList failed;
    // Every file is tried, and the failures are gathered into one message instead of stopping at
    // the first.
    for (const QString& pattern : {QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}) {
        for (const QString& name : program.entryList({pattern}, QDir::Files)) {
            // LocalImagesFolder ends in '/', so the bare name can be appended directly.
            if (!copyFileReplacing(program.filePath(name), context.LocalImagesFolder() + name))
                failed << name;
        }
    }
    if (!failed.isEmpty())
        return Failure{QStringLiteral("could not copy %1 into %2")
                           .arg(failed.join(QStringLiteral(", ")), context.LocalImagesFolder())};
    return {};
}

Status PrepareOutputFolders(const QString& baseFolder, const QString& tempFolder)
{
    TraceProc(QStringLiteral("PrepareOutputFolders, Functions, Module"));
    for (const QString& folder : {baseFolder, tempFolder}) {
        if (auto made = EnsureFolder(folder); !made)
            return made;
    }
    for (const QString& name : {QStringLiteral("images"),
                                QStringLiteral("articles"),
                                QStringLiteral("sections"),
                                QStringLiteral("categories")}) {
        // tempFolder may be passed without a trailing '/', so one is added before the subfolder
        // name.
        const QString folder = withSlash(tempFolder) + name;
        if (auto made = EnsureFolder(folder); !made)
            return made;
        // Only the four subfolders are emptied, after each one is made sure to exist; the status
        // of ClearFolder is not checked.
        ClearFolder(folder);
    }
    return {};
}

Status PrepareOutputFolders(const ProgramContext& context)
{
    return PrepareOutputFolders(context.BaseFolder(), context.TempFolder());
}

// The statement must name its result column field1, for example "select Name as field1 from …";
// rows are returned in the order the statement gives.
Result<QStringList> FillListFromConfig(const ProgramContext& context, const QString& sql)
{
    auto config = Database::open(context.ConfigPath(), FileKind::Configuration, Database::Access::ReadOnly);
    if (!config)
        return config.failure();
    auto rows = config->select(sql);
    if (!rows)
        return rows.failure();
    QStringList values;
    for (const Row& row : *rows)
        values << row.text(QStringLiteral("field1"));
    return values;
}

} // namespace zembra
