#pragma once

#include <QString>

// The names the whole program shares: its title, which message boxes carry, and the files
// that stand beside the program.
namespace zembra {

inline const QString ProgramTitle = QStringLiteral("Zembra");

inline const QString ConfigFileName = QStringLiteral("ZBR.CFN");
inline const QString BlankSiteFileName = QStringLiteral("Blnk_Ste.zbs");
inline const QString StandardBannerFileName = QStringLiteral("std_bnnr.gif");
inline const QString LogoFileName = QStringLiteral("zbr_logo.gif");
inline const QString TutorialSiteFileName = QStringLiteral("Demo.zbs");

// The working folder's name in the home folder when no base folder is configured.
inline const QString BaseFolderName = QStringLiteral("Zembra");
// The FTP batch file and script written into the working folder for a publish.
inline const QString FtpBatchFileName = QStringLiteral("Zembra_ftp.bat");
inline const QString FtpScriptFileName = QStringLiteral("Zembra_ftp.txt");

// The file dialogs' filter for site files ("Description|pattern").
inline const QString SiteFileFilter = QStringLiteral("Zembra Builder files (*.ZBS)|*.ZBS");

} // namespace zembra
