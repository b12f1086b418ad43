#pragma once

#include "generation/generation_context.h"
#include "generation/list_panel.h"
#include "generation/page_table.h"

#include <functional>

#include <QString>

// What the article pages and the highlight pages share: the panel styles of each layout,
// the lists the panels show, and the outer frame around the panels.
namespace zembra {

// The three panel styles of a page: the Topic panel, the Subject panel and the link rows.
struct PanelStyles
{
    Panel_Style topic;
    Panel_Style subject;
    Panel_Style links;
};

// The styles of a layout; the Subject heading names the page's Topic. A layout name
// outside the four leaves separators, headings, widths and spans empty.
PanelStyles panelStylesFor(const BuildContext& context, const QString& layout, const QString& topic);

ListSource topicList();
ListSource pageTitleList();
// The Subjects of one Topic, the name bound as a value.
ListSource subjectsOf(const QString& topic);

// The Topic (or page) links of the bar at the foot of a page, or "" when the bar is off.
// The list's cell is taken apart and its content centred in a table as wide as the page.
struct FootBar
{
    QString list;         // the list panel as List_Panel_HTML gave it
    bool rowBuilt = true; // the row and cell come from the builders (article pages) or as fixed text
};
QString footBarHTML(const BuildContext& context, const FootBar& bar);
// The foot bar's list style: the Topic panel's, without heading, " | " between the links,
// in the Topic font.
Panel_Style footBarStyle(const BuildContext& context, const Panel_Style& topicStyle);

// The external-links row and the e-mail row, each with its marker, as switched on.
Result<QString> linkRowsHTML(BuildContext& context, Panel_Style links);

// The rows of a page's big table: its three panels as the layout arranges them (Layered
// adds emptyLayeredRows empty rows), then the link rows. The Topic and Subject panels and
// the link rows are the fragments pages share.
struct PageRows
{
    QString layout;
    QString topic;
    QString subject;
    QString content;
    int emptyLayeredRows = 0;
    QString linkRows;
};

// The Other_Value keys of the big table's padding, spacing and border ("CellPadding" ... on
// article pages).
struct FrameKeys
{
    QString cellPadding;
    QString cellSpacing;
    QString borderWidth;
};
// The whole page around the rows of the big table, with the foot bar ("" when off). The
// memo keeps the indented shared fragments from page to page.
QString framePageHTML(BuildContext& context,
                      const QString& titleSuffix,
                      const FrameKeys& keys,
                      const PageRows& rows,
                      const QString& footBar,
                      IndentMemo& memo);

// Remembers the last fragment built for a key: pages come in Topic and Subject order, so
// the panels of one Topic are built once however many pages it holds.
class FragmentCache
{
public:
    Result<QString> get(const QString& key, const std::function<Result<QString>()>& make);

private:
    bool m_filled = false;
    QString m_key;
    QString m_fragment;
};

// A navigation list behind its comment marker, made once per key through the cache.
Result<QString> markedPanel(FragmentCache& cache,
                            const QString& key,
                            const QString& marker,
                            const std::function<Result<QString>()>& makeList);

} // namespace zembra
