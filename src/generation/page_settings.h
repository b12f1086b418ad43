#pragma once

#include "generation/generation_context.h"
#include "site_data/layout_settings.h" // the layout and "Navigate by" names

#include <QString>

// The live settings the page frames read, by the settings field behind each editor control.
namespace zembra {

// Check boxes of the page editor and the settings fields they are bound to.
inline const QString ShowYouAreHere = QStringLiteral("Show_YouAreHere");       // chkShow_YouAreHere
inline const QString ShowPrevNextLinks = QStringLiteral("Show_PrevNextLinks"); // chkPrevNextLinks
inline const QString QuickLink = QStringLiteral("Quick_Link");                 // chkQuickLink
inline const QString AutoCollapse = QStringLiteral("Auto_Collapse");           // chkAutoCollapse
inline const QString RepeatCategories = QStringLiteral("Repeat_Categories");   // chkAddCatToBase

// cmbSite_Layout.
inline QString layoutOf(const BuildContext& context)
{
    return context.setting(QStringLiteral("Site_Layout"));
}

// cmbFileUnder.
inline QString fileUnderOf(const BuildContext& context)
{
    return context.setting(QStringLiteral("File_Under"));
}

inline bool isChecked(const BuildContext& context, const QString& field)
{
    return context.settingIsYes(field);
}

} // namespace zembra
