/*
 * Reads the pages of Articles for the go-to list and moves the session's current page to a page
 * found by its title. The list is ordered by CatOrder, SecOrder and ArtOrder, highest first. The
 * jump takes its order from the session's page list.
 */
#include "site_data/page_navigation.h"

#include <QSet>

namespace zembra {

Result<QList<NavigateEntry>> navigateList(const Database& site)
{
    auto rows = site.select(QStringLiteral("select Category, Section, Title from Articles order by CatOrder desc, "
                                           "SecOrder desc, ArtOrder desc, Category, Section, Title "));
    if (!rows)
        return rows.failure();
    QList<NavigateEntry> entries;
    entries.reserve(rows->size());
    for (const Row& row : *rows)
        entries.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString()});
    return entries;
}

Result<bool> goToFirstPageTitled(SiteSession& session, const QString& title)
{
    auto rows = session.database().select(QStringLiteral("SELECT ArtID FROM Articles WHERE Title = ?"), {title});
    if (!rows)
        return rows.failure();
    // The query only finds the pages; the session's page list decides which comes first when
    // several share the title.
    QSet<qint64> titled;
    for (const Row& row : *rows)
        titled.insert(row.value(0).toLongLong());
    const QList<qint64>& ids = session.pages().ids();
    for (int index = 0; index < ids.size(); ++index) {
        if (titled.contains(ids.at(index))) {
            // moveTo saves the current page's pending edits before loading, and a failed save or
            // load is passed on.
            if (auto moved = session.pages().moveTo(index); !moved)
                return moved.failure();
            return true;
        }
    }
    return false;
}

} // namespace zembra
