#pragma once

#include "site_data/database.h"

#include <optional>

#include <QSqlQuery>

namespace zembra {

// The pages of one build list, walked once in list order without holding the list in
// memory. It keeps one row of look-ahead, so the page after the current one (all the
// Next link needs) is known without moving.
class PageList
{
public:
    // Runs the statement on the connection.
    static Result<PageList> open(const Database& site, const QString& sql);

    // Moves to the next page; false at the end of the list.
    Result<bool> next();
    const Row& current() const { return m_current; }
    // The ArtID of the page after the current one; nothing on the last page.
    std::optional<qint64> nextArtId() const;

private:
    explicit PageList(QSqlQuery query) : m_query(std::move(query)) {}
    Status fetchAhead();

    QSqlQuery m_query;
    Row m_current;
    std::optional<Row> m_ahead;
    QStringList m_names; // read from the first row, the same for all
};

} // namespace zembra
