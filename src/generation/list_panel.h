#pragma once

#include "generation/generation_context.h"

#include <optional>

#include <QString>

namespace zembra {

// How one navigation panel looks; filled by the page frames.
struct Panel_Style
{
    QString Width;      // "WIDTH=" + a number, or ""
    QString Background; // a blank, a colour or a picture path
    QString Separator;  // between two entries: "<BR>" CR LF, "&nbsp;&nbsp;" or " | "
    QString Heading;    // may be ""
    int RowSpan = 1;
    QString Font; // font settings string
};

// One navigation panel as a TD element: the entries of the list (columns Text and link),
// the current entry unlinked in the selected colour, for the Indexed layout the Subjects of
// the current Topic folded out under it. "" when the list is empty, or when collapse is set
// and it holds one entry. Fails when a list cannot be read.
Result<QString> List_Panel_HTML(BuildContext& context,
                                const Panel_Style& style,
                                const ListSource& list,
                                const QString& currentEntry,
                                bool collapse,
                                const std::optional<ListSource>& subList = std::nullopt,
                                const QString& currentSubEntry = QString());

} // namespace zembra
