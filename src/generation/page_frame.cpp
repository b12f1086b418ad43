/*
 * Assembles the frame of a generated page around its panels. panelStylesFor gives the look of the
 * Topic, Subject and links panels for a layout, and the list sources name the queries those panels
 * read. linkRowsHTML and footBarHTML build the rows under the panels. framePageHTML then writes
 * the head, banner, page table, foot bar and advert into one string, indenting each part.
 * FragmentCache and markedPanel keep the last panel built, so an unchanged key is not built again.
 */
#include "generation/page_frame.h"

#include "generation/html_builders.h"
#include "generation/page_settings.h"
#include "generation/text_filters.h"

namespace zembra {

namespace {

const QString VerticalSeparator = QStringLiteral("<BR>\r\n");
const QString HorizontalSeparator = QStringLiteral("&nbsp;&nbsp;");

// The three panels in the layout's arrangement, one table row each or all in one.
QList<TableRow> layoutRows(const PageRows& rows)
{
    // The two navigation panels are marked true and the content false, and each layout only
    // reorders them. Indexed leaves the Subject panel out.
    const RowPart topic{rows.topic, true};
    const RowPart subject{rows.subject, true};
    const RowPart content{rows.content, false};
    if (rows.layout == LayoutLeftEdge)
        return {{topic, subject, content}};
    if (rows.layout == LayoutChannel)
        return {{topic, content, subject}};
    if (rows.layout == LayoutIndexed)
        return {{topic, content}};
    if (rows.layout == LayoutLayered) {
        QList<TableRow> table{{topic}, {subject}, {content}};
        // Layered adds emptyLayeredRows blank rows after its three rows. Any other layout gives no
        // rows at all.
        for (int i = 0; i < rows.emptyLayeredRows; ++i)
            table.append(TableRow());
        return table;
    }
    return {};
}

} // namespace

PanelStyles panelStylesFor(const BuildContext& context, const QString& layout, const QString& topic)
{
    PanelStyles styles;
    // The Topic and links panels share the CatFontSize font.
    styles.topic.Font = context.setting(QStringLiteral("CatFontSize"));
    styles.topic.Background = context.setting(QStringLiteral("CatPanel0"));
    styles.subject.Font = context.setting(QStringLiteral("SectFontSize"));
    styles.subject.Background = context.setting(QStringLiteral("CatPanel2"));
    styles.links.Font = context.setting(QStringLiteral("CatFontSize"));
    styles.links.Background = context.setting(QStringLiteral("Ext_Link_Backgroud"));
    const QString linksHeading = context.setting(QStringLiteral("Ext_Link_Heading"));
    // The three column layouts stack their entries with line breaks and give the panels widths.
    // Layered lines entries up with spaces, leaves Topic and Subject without a width or heading,
    // and puts a space after the links heading. Any other layout only sets every row span to 0.
    if (layout == LayoutLeftEdge || layout == LayoutChannel || layout == LayoutIndexed) {
        styles.topic.Separator = VerticalSeparator;
        styles.topic.Heading = context.GetOtherValue(QStringLiteral("txtCategoryHeading"), QString());
        styles.topic.Width = QStringLiteral("WIDTH=") + context.setting(QStringLiteral("CatWidth"));
        styles.topic.RowSpan = 1;
        styles.subject.Separator = VerticalSeparator;
        styles.subject.Heading = QStringLiteral("In ") + topic;
        styles.subject.Width = QStringLiteral("WIDTH=") + context.setting(QStringLiteral("SectWidth"));
        styles.subject.RowSpan = 5; // one more than the content cell
        styles.links.Separator = VerticalSeparator;
        styles.links.Heading = linksHeading;
        styles.links.RowSpan = 1;
    } else if (layout == LayoutLayered) {
        styles.topic.Separator = HorizontalSeparator;
        styles.topic.RowSpan = 1;
        styles.subject.Separator = HorizontalSeparator;
        styles.subject.RowSpan = 1;
        styles.links.Separator = HorizontalSeparator;
        styles.links.Heading = linksHeading + QLatin1Char(' ');
        styles.links.RowSpan = 1;
    } else {
        styles.topic.RowSpan = 0;
        styles.subject.RowSpan = 0;
        styles.links.RowSpan = 0;
    }
    return styles;
}

ListSource topicList()
{
    return {QStringLiteral("List_Categories"), {}};
}

ListSource pageTitleList()
{
    return {QStringLiteral("List_Pages"), {}};
}

ListSource subjectsOf(const QString& topic)
{
    // Unlike the two lists above, it carries "Category" and the Topic's name as two further
    // fields.
    return {QStringLiteral("List_Sections"), {}, QStringLiteral("Category"), topic};
}

QString footBarHTML(const BuildContext& context, const FootBar& bar)
{
    const QString centred =
        QStringLiteral("<CENTER>") + Inner_HTML(QStringLiteral("TD"), bar.list) + QStringLiteral("</CENTER>");
    // rowBuilt picks Row_HTML around Cell_HTML. Otherwise the TR and TD tags are written in place.
    const QString row = bar.rowBuilt ? Row_HTML(Cell_HTML(centred))
                                     : QStringLiteral("<TR><TD>") + centred + QStringLiteral("</TD></TR>");
    return Marker_Base_Nav_Bar() + QStringLiteral("<BR>") +
           Table_HTML(QStringLiteral(" WIDTH=") + context.setting(QStringLiteral("TotalWidth")), row);
}

// links is taken by value, so the Email heading and background set below do not reach the caller's
// style. A failure of either panel ends the call with no rows, and with neither setting Yes the
// result is empty.
Result<QString> linkRowsHTML(BuildContext& context, Panel_Style links)
{
    QString rows;
    if (context.settingIsYes(QStringLiteral("Show_Ext_Links"))) {
        auto panel = List_Panel_HTML(context, links, {QStringLiteral("External_Links"), {}}, QString(), false);
        if (!panel)
            return panel.failure();
        rows += Marker_Links() + Row_HTML(*panel);
    }
    if (context.settingIsYes(QStringLiteral("Show_Email_Links"))) {
        links.Heading = context.setting(QStringLiteral("Email_Heading"));
        links.Background = context.setting(QStringLiteral("Email_Background"));
        auto panel = List_Panel_HTML(context, links, {QStringLiteral("Contact_Emails"), {}}, QString(), false);
        if (!panel)
            return panel.failure();
        rows += Marker_Email() + Row_HTML(*panel);
    }
    return rows;
}

QString framePageHTML(BuildContext& context,
                      const QString& titleSuffix,
                      const FrameKeys& keys,
                      const PageRows& rows,
                      const QString& footBar,
                      IndentMemo& memo)
{
    const QString head = Document_Head_HTML(context, titleSuffix);
    const QString banner = Home_Link_HTML(context);
    // The attribute text goes through settingsFragment, keyed by the three key names, and each
    // setting falls back to 0.
    const QString attributes = context.settingsFragment(
        QStringLiteral("page table ") + keys.cellPadding + keys.cellSpacing + keys.borderWidth, [&]() -> QString {
            return Attribute_HTML(context, keys.cellPadding, QStringLiteral("0")) +
                   Attribute_HTML(context, keys.cellSpacing, QStringLiteral("0")) +
                   Attribute_HTML(context, keys.borderWidth, QStringLiteral("0"), QStringLiteral("BORDER")) +
                   QStringLiteral(" WIDTH=") + context.setting(QStringLiteral("TotalWidth"));
        });
    const QString advert = Footer_Advert_HTML(context);
    const QString end = Document_End_HTML();
    // The whole page is written into one string, each part indented on its way in.
    QString page;
    // The indented parts are reserved at nine eighths of their size to leave room for the indent,
    // so 8000 characters of them reserve 9000.
    page.reserve(head.size() + attributes.size() + end.size() + 256 +
                 (banner.size() + rows.topic.size() + rows.subject.size() + rows.content.size() + rows.linkRows.size() +
                  footBar.size() + advert.size()) *
                     9 / 8);
    page += head;
    appendIndentedText(page, banner, 2);
    appendIndentedPageTable(page, attributes, layoutRows(rows), rows.linkRows, 2, memo);
    // A foot bar that is empty or already ends in CR LF goes through the memo, and the advert is
    // then indented on its own.
    if (footBar.isEmpty() || footBar.endsWith(CrLf)) {
        memo.append(page, footBar, 2);
        appendIndentedText(page, advert, 2);
    } else {
        appendIndentedText(page, QString(footBar + advert), 2); // the advert goes on the bar's last line
    }
    page += end;
    return page;
}

// Only one key is held, and a new key replaces the stored fragment, so the keys a, b, a call make
// three times. A failed make is handed back and leaves the stored fragment as it was.
Result<QString> FragmentCache::get(const QString& key, const std::function<Result<QString>()>& make)
{
    if (m_filled && m_key == key)
        return m_fragment;
    auto made = make();
    if (!made)
        return made;
    m_filled = true;
    m_key = key;
    m_fragment = *made;
    return m_fragment;
}

Result<QString> markedPanel(FragmentCache& cache,
                            const QString& key,
                            const QString& marker,
                            const std::function<Result<QString>()>& makeList)
{
    // The marker is stored inside the cached fragment, so a cache hit returns the marker and the
    // list together.
    return cache.get(key, [&]() -> Result<QString> {
        auto list = makeList();
        if (!list)
            return list;
        return QString(marker + *list);
    });
}

Panel_Style footBarStyle(const BuildContext& context, const Panel_Style& topicStyle)
{
    // Width, background and row span come from the Topic style; only the heading, separator and
    // font change.
    Panel_Style style = topicStyle;
    style.Heading.clear();
    style.Separator = QStringLiteral(" | ");
    style.Font = context.setting(QStringLiteral("CatFontSize"));
    return style;
}

} // namespace zembra
