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

} // namespace zembra
