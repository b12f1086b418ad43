/*
 * Holds the ids of the pages in Articles in the editor's order, with one current page loaded as a
 * FieldRecord at m_position, -1 when there is none. Moving and adding save the current page's
 * pending edits first, so a failed save stops them with the edits still pending. Refresh and
 * delete do not save, and the current page's pending edits are dropped.
 */
#include "site_data/page_set.h"

#include <QStringList>

namespace zembra {

Status PageSet::refresh()
{
    // Highest CatOrder, SecOrder and ArtOrder come first; ArtID breaks ties, so each refresh gives
    // the same order.
    auto rows = m_site.select(
        QStringLiteral("select ArtID from articles order by catorder desc,secorder desc,artorder desc,ArtID"));
    if (!rows)
        return rows.failure();
    m_ids.clear();
    for (const Row& row : *rows)
        m_ids.append(row.number(QStringLiteral("ArtID")));
    // Cleared before loading, so a failed load leaves no current page rather than one from the old
    // list.
    m_position = -1;
    m_current = FieldRecord();
    return m_ids.isEmpty() ? Status() : load(0);
}

Status PageSet::load(int index)
{
    auto row = m_site.selectFirst(QStringLiteral("select * from articles where ArtID = ?"), {m_ids.at(index)});
    if (!row)
        return row.failure();
    // The row is gone, for instance deleted since the last refresh; the current page stays as it
    // was.
    if (!row->has_value())
        return Failure{QStringLiteral("The page %1 no longer exists.").arg(m_ids.at(index))};
    m_current = FieldRecord::fromRow(**row);
    m_position = index;
    return {};
}

Status PageSet::saveCurrent()
{
    if (!hasCurrent())
        return {};
    if (auto saved = m_current.saveChanges(m_site, QStringLiteral("Articles"), QStringLiteral("ArtID")); !saved)
        return Failure{QStringLiteral("The page could not be saved: ") + saved.error()};
    return {};
}

Status PageSet::moveTo(int index)
{
    if (m_ids.isEmpty())
        return {};
    // With 5 pages, moveTo(9) loads index 4 and moveTo(-1) index 0; moving to the current index
    // also saves and reloads it.
    index = std::clamp(index, 0, count() - 1);
    if (auto saved = saveCurrent(); !saved)
        return saved;
    return load(index);
}

Status PageSet::add(const QVariantMap& fields)
{
    if (auto saved = saveCurrent(); !saved)
        return saved;
    QStringList names;
    QVariantList values;
    // A QVariantMap iterates in key order, and names and values are appended together so each ?
    // matches: {"Title", "CatOrder"} becomes ("CatOrder","Title") VALUES (?,?).
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << QLatin1Char('"') + it.key() + QLatin1Char('"');
        values << it.value();
    }
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','));
    auto id = m_site.insert(
        QStringLiteral("INSERT INTO Articles (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks), values);
    if (!id)
        return id.failure();
    // The new page goes at the end of the list whatever its order fields, until the next refresh.
    m_ids.append(*id);
    return load(count() - 1);
}

Status PageSet::deleteCurrent()
{
    if (!hasCurrent())
        return {};
    auto deleted = m_site.execute(QStringLiteral("DELETE FROM Articles WHERE ArtID = ?"), {currentId()});
    if (!deleted)
        return deleted.failure();
    const int index = m_position;
    m_ids.removeAt(index);
    m_position = -1;
    m_current = FieldRecord();
    if (m_ids.isEmpty())
        return {};
    // The next page takes the deleted one's index; deleting index 4 of 5 loads the new last page,
    // index 3.
    return load(std::min(index, count() - 1));
}

} // namespace zembra
