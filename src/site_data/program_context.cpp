#include "site_data/program_context.h"

#include "site_data/database.h"
#include "support/file_copy.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

namespace zembra {

namespace {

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

StartupAction actionFor(const ProgramContext& context, const QString& commandLine)
{
    if (commandLine.trimmed().isEmpty())
        return {StartupAction::Kind::ShowStartDialog, {}, {}};
    // "/r" counts as a word of its own: paths such as /root/... or /run/... hold it too.
    const QStringList words = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.contains(QLatin1String("/r"), Qt::CaseInsensitive))
        return {StartupAction::Kind::Nothing, {}, {}};
    // A site named on the command line is always looked for inside WebSites, by its file name.
    const QString name = FileNameOf(commandLine);
    if (FileExists(context.webSitesFolder(), name) && !name.contains(QLatin1Char('*')) &&
        !name.contains(QLatin1Char('?')))
        return {StartupAction::Kind::OpenSite, context.webSitesFolder() + name, {}};
    return {StartupAction::Kind::ShowMessage, {}, QStringLiteral("Can not find ") + commandLine};
}

} // namespace

ProgramContext::ProgramContext(QString programFolder, QString homeFolder) : m_programFolder(std::move(programFolder))
{
    while (m_programFolder.size() > 1 && m_programFolder.endsWith(QLatin1Char('/')))
        m_programFolder.chop(1);
    m_userDataFolder = withSlash(homeFolder) + QStringLiteral(".local/share/Zembra/");
    const QString configured = configuredBaseFolder(ConfigPath());
    m_baseFolder = withSlash(configured.isEmpty() ? withSlash(homeFolder) + BaseFolderName : configured);
}

QString ProgramContext::TempFolder() const
{
    return m_tempFolder.isEmpty() ? m_baseFolder + QStringLiteral("TempInternetFiles/") : withSlash(m_tempFolder);
}

Result<StartupAction> InitialiseWebEngine(ProgramContext& context, const QString& commandLine)
{
    TraceProc(QStringLiteral("InitialiseWebEngine, Functions, Module"), commandLine);
    if (auto folders = ensureWorkingFolders(context); !folders)
        return Failure{QStringLiteral("Zembra could not prepare its working folders: ") + folders.error()};
    const StartupAction action = actionFor(context, commandLine);
    if (auto pictures = InstallGraphicsFiles(context); !pictures)
        qCWarning(zembraLog).noquote() << "stock pictures not installed:" << pictures.error();
    return action;
}

Status InstallGraphicsFiles(const ProgramContext& context)
{
    TraceProc(QStringLiteral("InstallGraphicsFiles, Functions, Module"));
    const QDir program(context.programFolder());
    QStringList failed;
    for (const QString& pattern : {QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.bmp")}) {
        for (const QString& name : program.entryList({pattern}, QDir::Files)) {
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
        const QString folder = withSlash(tempFolder) + name;
        if (auto made = EnsureFolder(folder); !made)
            return made;
        ClearFolder(folder);
    }
    return {};
}

Status PrepareOutputFolders(const ProgramContext& context)
{
    return PrepareOutputFolders(context.BaseFolder(), context.TempFolder());
}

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
