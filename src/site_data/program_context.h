#pragma once

#include "support/program_names.h"
#include "support/result.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace zembra {

// Where the program's files are: the program folder (templates, ZBR.CFN, pictures) and the
// base folder with the user's pictures, site files and the generated site.
//
// An installed program folder is never written to: what the program writes beside its files
// (ZBR.CFN's recent sites, the loading page, the built help) goes to a per-user folder,
// ~/.local/share/Zembra/, whose ZBR.CFN is made from the shipped one once and then kept.
class ProgramContext
{
public:
    // programFolder: where the program files are (see programFilesFolder); homeFolder: the
    // user's home (tests pass a temporary folder). The base folder is ZBR.CFN's LocalBaseDir
    // when set.
    explicit ProgramContext(QString programFolder, QString homeFolder = QDir::homePath());

    // The program files, read only.
    const QString& programFolder() const { return m_programFolder; }
    // Where the program writes its own files: the program folder, or the per-user folder when
    // the program is installed. No trailing '/'.
    const QString& userProgramFolder() const { return m_userProgramFolder; }
    // ZBR.CFN: beside the program, or the per-user copy (made when the context is) when the
    // program is installed.
    QString ConfigPath() const;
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
    QString m_userProgramFolder;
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

// The program files of an executable in executableFolder: beside it (a build tree), or in
// the installed share folder (bin/../share/zembra) when they are not beside it.
QString programFilesFolder(const QString& executableFolder);
// An installed program folder (…/share/zembra) or one that cannot be written to: the program
// writes its own files into the per-user folder instead.
bool isInstalledProgramFolder(const QString& folder);
// The program files of the running program.
QString thisProgramFolder();

// The per-user folder of a program whose folder is read-only: $XDG_DATA_HOME/Zembra for the
// real home when that is set, else homeFolder/.local/share/Zembra.
QString userDataFolderOf(const QString& homeFolder);

// The path of a program file the program changes (ZBR.CFN, the tutorial site): beside the
// program, or, when the program is installed, a per-user copy of the shipped file, made on
// first use and never replaced afterwards.
Result<QString> OwnCopyOf(const ProgramContext& context, const QString& fileName);

// Makes sure the working folders (and an installed program's own ZBR.CFN) exist, installs the stock pictures and reads
// the command line (CommandLineAction).
Result<StartupAction> InitialiseWebEngine(ProgramContext& context, const QString& commandLine);

// What a command line asks for: empty shows the start dialog, "/r" (any case, a word of its
// own) nothing; else a site file, by its full path or by its path inside WebSites.
StartupAction CommandLineAction(const ProgramContext& context, const QString& commandLine);

// Copies the program folder's *.gif, *.jpg and *.bmp pictures into LocalImages, replacing.
Status InstallGraphicsFiles(const ProgramContext& context);

// Makes sure the generated site's four folders exist and empties them; files directly in
// the generated site's folder (Index.htm) stay.
Status PrepareOutputFolders(const ProgramContext& context);
Status PrepareOutputFolders(const QString& baseFolder, const QString& tempFolder);

// Runs a statement on ZBR.CFN and gives column field1 of every row.
Result<QStringList> FillListFromConfig(const ProgramContext& context, const QString& sql);

} // namespace zembra
