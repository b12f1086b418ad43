#pragma once

#include "support/program_names.h"
#include "support/result.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace zembra {

// Where the program's files are: the program folder (templates, ZBR.CFN, pictures) and the
// base folder with the user's pictures, site files and the generated site.
class ProgramContext
{
public:
    // programFolder: folder of the executable; homeFolder: the user's home (tests pass a
    // temporary folder). The base folder is ZBR.CFN's LocalBaseDir when set.
    explicit ProgramContext(QString programFolder, QString homeFolder = QDir::homePath());

    const QString& programFolder() const { return m_programFolder; }
    QString ConfigPath() const { return m_programFolder + QLatin1Char('/') + ConfigFileName; }
    // Always ends in '/'.
    const QString& BaseFolder() const { return m_baseFolder; }
    // The generated site; ends in '/'.
    QString TempFolder() const;
    // The help build points the generated site elsewhere for a while.
    void setTempFolder(const QString& folder) { m_tempFolder = folder; }
    void resetTempFolder() { m_tempFolder.clear(); }
    QString LocalImagesFolder() const { return m_baseFolder + QStringLiteral("LocalImages/"); }
    QString webSitesFolder() const { return m_baseFolder + QStringLiteral("WebSites/"); }
    // The user's own folder for what the program would write beside itself when it cannot
    // (~/.local/share/Zembra/); ends in '/'.
    const QString& userDataFolder() const { return m_userDataFolder; }

private:
    QString m_programFolder;
    QString m_baseFolder;
    QString m_tempFolder;
    QString m_userDataFolder;
};

// What the main window must do once the program has started.
struct StartupAction
{
    enum class Kind
    {
        ShowStartDialog,
        Nothing,
        OpenSite,
        ShowMessage,
    };
    Kind kind = Kind::ShowStartDialog;
    QString sitePath; // with OpenSite
    QString message;  // with ShowMessage
};

// Makes sure the working folders exist, installs the stock pictures and reads the command line:
// empty shows the start dialog, "/r" (any case) nothing, else a site file inside WebSites.
Result<StartupAction> InitialiseWebEngine(ProgramContext& context, const QString& commandLine);

// Copies the program folder's *.gif, *.jpg and *.bmp pictures into LocalImages, replacing.
Status InstallGraphicsFiles(const ProgramContext& context);

// Makes sure the generated site's four folders exist and empties them; files directly in
// the generated site's folder (Index.htm) stay.
Status PrepareOutputFolders(const ProgramContext& context);
Status PrepareOutputFolders(const QString& baseFolder, const QString& tempFolder);

// Runs a statement on ZBR.CFN and gives column field1 of every row.
Result<QStringList> FillListFromConfig(const ProgramContext& context, const QString& sql);

} // namespace zembra
