#pragma once

#include "generation/generation_context.h"

#include <optional>

#include <QString>

namespace zembra {

// The page whose content cell is being built, and its neighbour in the build list.
struct PagePosition
{
    const Row& page;
    std::optional<qint64> nextArtId; // the page written after it; nothing on the last page
};

// Ties the Previous links of consecutive article pages together: the ArtID of the page
// written just before, "" at the start of a list and again after its last page.
struct PreviousPage
{
    QString Previous_ArtID;
};

// The content cell of an article page: the you-are-here line, the title, the picture with
// its caption, the intro and the body (their pictures moved into the site's images folder),
// and the Home / Previous / Next links.
QString Create_Article_Panel_HTML(BuildContext& context,
                                  PreviousPage& previous,
                                  const QString& fontSettings,
                                  const PagePosition& position);

} // namespace zembra
