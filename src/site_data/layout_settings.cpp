/*
 * Turns the site's "Navigate by" value (File_Under) into the rules of the layout dialog: the
 * layouts it allows, its instruction line, the layout stored for a choice and the panel frames
 * shown. File_Under is compared exactly, while a stored layout is matched without regard to case
 * in layoutMatching and arrangementFor. chooseLayout is the only function here that changes the
 * settings.
 */
#include "site_data/layout_settings.h"

namespace zembra {

QStringList allLayouts()
{
    return {LayoutIndexed, LayoutLayered, LayoutLeftEdge, LayoutChannel};
}

bool layoutAllowed(const QString& layout, const QString& fileUnder)
{
    // The two narrow values are tested first; any other value, even one not listed, falls through
    // to all four layouts.
    if (fileUnder == FileUnderNone)
        return layout == LayoutIndexed;
    if (fileUnder == FileUnderPageTitle)
        return layout == LayoutIndexed || layout == LayoutLayered;
    return allLayouts().contains(layout);
}

QString layoutInstruction(const QString& fileUnder)
{
    if (fileUnder == FileUnderNone)
        return QStringLiteral("To use more layouts, close this screen, then set 'Navigate by' to \"Page Title\" or "
                              "\"Topic/Subject\".");
    if (fileUnder == FileUnderPageTitle)
        return QStringLiteral("To use more layouts, close this screen, then set 'Navigate by' to \"Topic/Subject\".");
    return QStringLiteral("Select the layout to suit your needs.");
}

QString layoutToStore(const QString& chosen, const QString& fileUnder)
{
    const bool narrow = fileUnder == FileUnderNone || fileUnder == FileUnderPageTitle;
    // Only these two are replaced: "Channel" with "Page Title" is stored as "Indexed", while
    // "Layered" is stored as chosen under either narrow value.
    if (narrow && (chosen == LayoutLeftEdge || chosen == LayoutChannel))
        return LayoutIndexed;
    return chosen;
}

void chooseLayout(SiteSettings& settings, const QString& chosen)
{
    const QString layout = layoutToStore(chosen, settings.text(QStringLiteral("File_Under")));
    // Choosing the layout already stored does not call setValue.
    if (settings.text(QStringLiteral("Site_Layout")) != layout)
        settings.setValue(QStringLiteral("Site_Layout"), layout);
}

QString layoutMatching(const QString& stored)
{
    for (const QString& layout : allLayouts()) {
        // Gives the dialog's own spelling, so "left edge" becomes "Left Edge".
        if (layout.compare(stored, Qt::CaseInsensitive) == 0)
            return layout;
    }
    return QString();
}

QStringList widthChoices(int from, int to, int step)
{
    QStringList choices;
    // (40, 180, 10) gives 15 entries, "40" to "180"; a to not reached exactly ends at the last
    // value below it, from above to gives an empty list, and a step of 0 or less never ends the
    // loop.
    for (int width = from; width <= to; width += step)
        choices << QString::number(width);
    return choices;
}

PanelArrangement arrangementFor(const QString& layout, const QString& fileUnder)
{
    PanelArrangement arrangement;
    const bool withTopics = fileUnder != FileUnderNone;
    // Layered stacks its frames and hides the width boxes: "Page Title" shows Topic then Page,
    // "Topic/Subject" Topic, Subject, Page, and "(None)" Page alone.
    if (layout.compare(LayoutLayered, Qt::CaseInsensitive) == 0) {
        arrangement.stacked = true;
        arrangement.panelWidthsShown = false;
        if (withTopics)
            arrangement.shown << LayoutPanel::Topic;
        if (fileUnder == FileUnderTopicSubject)
            arrangement.shown << LayoutPanel::Subject;
        arrangement.shown << LayoutPanel::Page;
        return arrangement;
    }
    // Side by side, Topic comes first whenever the site has topics; then Indexed adds Page alone,
    // Channel Page then Subject, and Left Edge or an unknown name Subject then Page.
    if (withTopics)
        arrangement.shown << LayoutPanel::Topic;
    if (layout.compare(LayoutIndexed, Qt::CaseInsensitive) == 0)
        arrangement.shown << LayoutPanel::Page;
    else if (layout.compare(LayoutChannel, Qt::CaseInsensitive) == 0)
        arrangement.shown << LayoutPanel::Page << LayoutPanel::Subject;
    else
        arrangement.shown << LayoutPanel::Subject << LayoutPanel::Page;
    return arrangement;
}

} // namespace zembra
