#pragma once

#include "site_data/site_settings.h"

#include <QString>
#include <QStringList>

// The navigation layouts a site can have, which of them its "Navigate by" setting allows,
// and how the layout dialog arranges its three panels for each.
namespace zembra {

// Site_Layout: the generator compares these exactly, letter case included.
inline const QString LayoutIndexed = QStringLiteral("Indexed");
inline const QString LayoutLayered = QStringLiteral("Layered");
inline const QString LayoutLeftEdge = QStringLiteral("Left Edge");
inline const QString LayoutChannel = QStringLiteral("Channel");

// File_Under, "Navigate by".
inline const QString FileUnderTopicSubject = QStringLiteral("Topic/Subject");
inline const QString FileUnderPageTitle = QStringLiteral("Page Title");
inline const QString FileUnderNone = QStringLiteral("(None)");

// The four layouts in the order of the layout dialog's buttons.
QStringList allLayouts();

// Whether "Navigate by" allows the layout: all four with "Topic/Subject" (and any value the
// program does not know), "Indexed" and "Layered" with "Page Title", "Indexed" alone with "(None)".
bool layoutAllowed(const QString& layout, const QString& fileUnder);

// The layout dialog's instruction line for a "Navigate by" value.
QString layoutInstruction(const QString& fileUnder);

// The layout stored when the user chooses one: "Left Edge" and "Channel" become "Indexed"
// while the site is navigated by "(None)" or "Page Title".
QString layoutToStore(const QString& chosen, const QString& fileUnder);

// Stores the chosen layout (after the rule above) as the site's Site_Layout.
void chooseLayout(SiteSettings& settings, const QString& chosen);

// The layout whose name equals the stored value without regard to case; "" when none does.
QString layoutMatching(const QString& stored);

// The entries of the width lists, ascending: from, from + step, ... to.
QStringList widthChoices(int from, int to, int step);

// The panel widths of the layout dialog, each with its list of choices.
struct WidthField
{
    QString field;
    int from;
    int to;
    int step;
};
inline const WidthField TopicWidth{QStringLiteral("CatWidth"), 40, 180, 10};
inline const WidthField SubjectWidth{QStringLiteral("SectWidth"), 60, 200, 10};
inline const WidthField PageWidth{QStringLiteral("TotalWidth"), 250, 950, 50};

// The three panels every page is made of.
enum class LayoutPanel
{
    Topic,
    Subject,
    Page,
};

// How the layout dialog shows its panel frames for a layout: side by side or stacked (Layered),
// in which order, which are shown, and whether the Topic and Subject width boxes are.
struct PanelArrangement
{
    bool stacked = false;
    QList<LayoutPanel> shown;
    bool panelWidthsShown = true;
};
PanelArrangement arrangementFor(const QString& layout, const QString& fileUnder);

} // namespace zembra
