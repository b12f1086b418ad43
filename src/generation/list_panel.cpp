/*
 * Builds the HTML cell of one navigation panel. List_Panel_HTML reads its list through readList,
 * writes each entry as a link or, for the current entry, as selected text, and can unfold a second
 * list under the current entry. The panel ends as one TD cell whose attributes come from the
 * Panel_Style.
 */
#include "generation/list_panel.h"

#include "generation/html_builders.h"
#include "support/settings_strings.h"

namespace zembra {

namespace {

const QString TextColumn = QStringLiteral("Text");
const QString LinkColumn = QStringLiteral("link");
const QString SubEntryIndent = QStringLiteral("&nbsp;&nbsp;&nbsp;");

// Only the first row is checked for the Text and link columns, and an empty list passes. A failure
// from the context is handed back unchanged.
Result<Rows> readList(BuildContext& context, const ListSource& source)
{
    auto rows = context.listRows(source);
    if (!rows)
        return rows;
    if (!rows->isEmpty() && (!rows->first().has(TextColumn) || !rows->first().has(LinkColumn)))
        return Failure{QStringLiteral("The list '%1' has no Text and link columns.").arg(source.query)};
    return rows;
}

} // namespace

Result<QString> List_Panel_HTML(BuildContext& context,
                                const Panel_Style& style,
                                const ListSource& list,
                                const QString& currentEntry,
                                bool collapse,
                                const std::optional<ListSource>& subList,
                                const QString& currentSubEntry)
{
    // The selected font is the panel's font with its colour replaced by txtSelectedLinkColor, with
    // "Red" passed as the default.
    const QString selectedColour = context.GetOtherValue(QStringLiteral("txtSelectedLinkColor"), QStringLiteral("Red"));
    const QString selectedFont = SetKeyValue(style.Font, QStringLiteral("color"), selectedColour);

    auto rows = readList(context, list);
    if (!rows)
        return rows.failure();

    // The heading is always wrapped in italics and the font, even when it is empty. A separator
    // follows only a non-empty heading.
    QString output = Font_HTML(style.Font, QStringLiteral("<I>") + style.Heading + QStringLiteral("</I>"));
    if (!style.Heading.isEmpty())
        output += style.Separator;

    for (const Row& row : *rows) {
        const QString text = row.text(TextColumn);
        QString entry = Link_HTML(context, style.Font, text, row.text(LinkColumn));
        QString subListText;
        if (text == currentEntry) {
            // The current entry stands out in the selected colour, without a link.
            const QString selectedEntry = Font_HTML(selectedFont, text);
            if (!subList) {
                entry = selectedEntry;
            } else {
                auto subRows = readList(context, *subList);
                if (!subRows)
                    return subRows.failure();
                for (const Row& subRow : *subRows) {
                    const QString subText = subRow.text(TextColumn);
                    const QString subEntry = subText == currentSubEntry
                                                 ? Font_HTML(selectedFont, subText)
                                                 : Link_HTML(context, style.Font, subText, subRow.text(LinkColumn));
                    subListText += SubEntryIndent + subEntry + style.Separator;
                }
                // With a single Subject and Quick_Link on, the unfolded list is dropped and the
                // Topic itself shows as selected. With no current Subject the Topic is selected
                // too. Otherwise the Topic stays a link beside the selected Subject.
                if (subRows->size() == 1 && context.settingIsYes(QStringLiteral("Quick_Link"))) {
                    subListText.clear();
                    entry = selectedEntry;
                }
                if (currentSubEntry.isEmpty())
                    entry = selectedEntry;
            }
        }
        output += entry + style.Separator + subListText;
    }
    // Every entry and unfolded sub-entry leaves a separator behind it, and the last one is cut off
    // here. For entries A and B with " | ", "A | B | " becomes "A | B".
    output.chop(style.Separator.size());

    // These checks run after the rows are built, so with collapse set and one row, a failing
    // sub-list still fails the call.
    if (rows->isEmpty() || (collapse && rows->size() == 1))
        return QString();
    return Cell_HTML(output + QStringLiteral("<BR>"),
                     Background_Attribute(context, style.Background) + QStringLiteral(" ") + style.Width +
                         QStringLiteral(" ROWSPAN=") + QString::number(style.RowSpan));
}

} // namespace zembra
