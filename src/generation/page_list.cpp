/*
 * Walks the rows of one query while holding one row ahead. open runs the statement and fetches the
 * first row. next moves that row into the current slot and fetches the one after, so nextArtId can
 * read the following page's ArtID without advancing. Field names are taken from the first row
 * fetched.
 */
#include "generation/page_list.h"

#include <QSqlError>

namespace zembra {

Result<PageList> PageList::open(const Database& site, const QString& sql)
{
    QSqlQuery query = site.newQuery();
    query.setForwardOnly(true);
    if (!query.prepare(sql) || !query.exec())
        return Failure{QStringLiteral("The page list could not be read: %1").arg(query.lastError().text())};
    PageList list(std::move(query));
    if (auto fetched = list.fetchAhead(); !fetched)
        return fetched.failure();
    return list;
}

Status PageList::fetchAhead()
{
    if (m_query.next()) {
        const QSqlRecord record = m_query.record();
        if (m_names.isEmpty())
            m_names = Row::fieldNamesOf(record);
        m_ahead = Row(record, m_names);
        return {};
    }
    // Resetting the look-ahead marks the end for next; a query error found at that point is
    // reported instead of being taken as the end of the list.
    m_ahead.reset();
    if (m_query.lastError().isValid())
        return Failure{QStringLiteral("The page list could not be read: %1").arg(m_query.lastError().text())};
    return {};
}

Result<bool> PageList::next()
{
    if (!m_ahead)
        return false;
    m_current = std::move(*m_ahead);
    if (auto fetched = fetchAhead(); !fetched)
        return fetched.failure();
    return true;
}

std::optional<qint64> PageList::nextArtId() const
{
    if (!m_ahead)
        return std::nullopt;
    return m_ahead->number(QStringLiteral("ArtID"));
}

} // namespace zembra
