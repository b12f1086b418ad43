/*
 * Reads the lists shown by the reordering dialog and carries out its moves on the Articles table.
 * Each move function looks up the item's current order number from its first matching row by
 * ArtID, and the highest number in its list. It passes both to swapWithNeighbour, with a Swap that
 * says which rows hold the item and which rows may hold its neighbour. swapWithNeighbour checks
 * the ends of the list and runs the three updates of the swap in one transaction. The list readers
 * all go through firstColumn.
 */
#include "ordering/page_moves.h"

#include "support/trace.h"

namespace zembra {

namespace {

// Where one move swaps numbers: the order field, the rows of the moving item, and the rows
// among which its neighbour is looked for (besides carrying the neighbouring number).
struct Swap
{
    // The order column that every update of the swap sets, such as CatOrder or ArtOrder.
    QString field;
    // A WHERE condition that picks the moving item's rows; itemParameters fill its placeholders in
    // order.
    QString item;
    QVariantList itemParameters;
    QString neighbourScope; // "" or a condition followed by " AND "
    // Values for the placeholders of neighbourScope, in the same order as they appear there.
    QVariantList neighbourParameters;
};

// Takes column 0 of every row as text and drops any later column that was selected only for ORDER
// BY. A failed query passes its failure on.
Result<QStringList> firstColumn(const Database& site, const QString& sql, const QVariantList& parameters = {})
{
    auto rows = site.select(sql, parameters);
    if (!rows)
        return rows.failure();
    QStringList texts;
    texts.reserve(rows->size());
    for (const Row& row : *rows)
        texts << row.value(0).toString();
    return texts;
}

// A query that gives no row counts as 0; a MAX over no rows gives NULL, which toLongLong also
// turns into 0.
Result<qint64> highestNumber(const Database& site, const QString& sql, const QVariantList& parameters)
{
    auto row = site.selectFirst(sql, parameters);
    if (!row)
        return row.failure();
    return *row ? (*row)->value(0).toLongLong() : 0;
}

// Swaps the item's number n with the neighbour's n + direction, unless the item stands at the
// end of its list in that direction (or is not numbered yet).
Result<bool> swapWithNeighbour(Database& site, qint64 number, qint64 highest, MoveDirection direction, const Swap& swap)
{
    // Example: number 3 with Up gives target 4, and with highest 3 the item is already first, so
    // nothing moves. Number 1 with Down gives target 0, so nothing moves. A number below 1 means
    // the item is not numbered.
    const qint64 target = number + qint64(direction);
    if (number < 1 || target < 1 || (direction == MoveDirection::Up && number >= highest))
        return false;
    // The item is parked at -1 first so its rows stay out of the second update, which moves the
    // neighbour's rows within scope from target to number. Only then does the item take target.
    // Without the park, the item and the neighbour would both hold number and could not be told
    // apart.
    const Status swapped = site.transaction([&]() -> Status {
        if (auto parked = site.execute(QStringLiteral("UPDATE Articles SET %1 = -1 WHERE ").arg(swap.field) + swap.item,
                                       swap.itemParameters);
            !parked)
            return parked.failure();
        // Placeholder order: the new number for SET, then the scope's values, then target for the
        // WHERE.
        QVariantList neighbour{number};
        neighbour += swap.neighbourParameters;
        neighbour << target;
        if (auto moved = site.execute(QStringLiteral("UPDATE Articles SET %1 = ? WHERE ").arg(swap.field) +
                                          swap.neighbourScope + swap.field + QStringLiteral(" = ?"),
                                      neighbour);
            !moved)
            return moved.failure();
        // Only the parked item takes the new number, even if an earlier failure left a -1 elsewhere.
        QVariantList item{target};
        // target fills the SET and -1 is written into the SQL itself, so the item's own values
        // follow directly.
        item += swap.itemParameters;
        if (auto placed =
                site.execute(QStringLiteral("UPDATE Articles SET %1 = ? WHERE %1 = -1 AND (").arg(swap.field) +
                                 swap.item + QLatin1Char(')'),
                             item);
            !placed)
            return placed.failure();
        return {};
    });
    if (!swapped)
        return swapped.failure();
    return true;
}

} // namespace

// Topic names in the order the List_Categories query returns them.
Result<QStringList> topicsInOrder(const Database& site)
{
    return firstColumn(site, QStringLiteral("SELECT Category FROM List_Categories"));
}

// Highest SecOrder comes first; a subject appears once for each distinct SecOrder its rows carry.
Result<QStringList> subjectsInOrder(const Database& site, const QString& topic)
{
    return firstColumn(site,
                       QStringLiteral("SELECT DISTINCT Section, SecOrder FROM Articles WHERE Category = ? "
                                      "ORDER BY SecOrder DESC"),
                       {topic});
}

// Same shape as the subject list, ordered by ArtOrder within one topic and subject.
Result<QStringList> pagesInOrder(const Database& site, const QString& topic, const QString& subject)
{
    return firstColumn(
        site,
        QStringLiteral("SELECT DISTINCT Title, ArtOrder FROM Articles WHERE Category = ? AND Section = ? "
                       "ORDER BY ArtOrder DESC"),
        {topic, subject});
}

Result<QStringList> shownPagesInOrder(const Database& site)
{
    return firstColumn(site, QStringLiteral("SELECT Title FROM List_Pages"));
}

// Every row of the topic moves, since the item condition is the category. The neighbour is any row
// numbered target, with no scope, and the highest number is taken over the whole table.
Result<bool> moveTopic(Database& site, const QString& topic, MoveDirection direction)
{
    TraceProc(QStringLiteral("btnCatMove_Click, frmOrder, Form Module"), topic);
    auto item =
        site.selectFirst(QStringLiteral("SELECT CatOrder FROM Articles WHERE Category = ? ORDER BY ArtID"), {topic});
    if (!item)
        return item.failure();
    if (!*item)
        return false;
    auto highest = highestNumber(site, QStringLiteral("SELECT MAX(CatOrder) FROM Articles"), {});
    if (!highest)
        return highest.failure();
    return swapWithNeighbour(site,
                             (*item)->value(0).toLongLong(),
                             *highest,
                             direction,
                             Swap{QStringLiteral("CatOrder"), QStringLiteral("Category = ?"), {topic}, QString(), {}});
}

// The neighbour is looked for only among rows that share the CatOrder of the subject's first row,
// so a subject never swaps with a subject of another topic.
Result<bool> moveSubject(Database& site, const QString& topic, const QString& subject, MoveDirection direction)
{
    TraceProc(QStringLiteral("btnSecMove_Click, frmOrder, Form Module"), subject);
    auto item = site.selectFirst(
        QStringLiteral("SELECT SecOrder, CatOrder FROM Articles WHERE Category = ? AND Section = ? ORDER BY ArtID"),
        {topic, subject});
    if (!item)
        return item.failure();
    if (!*item)
        return false;
    auto highest =
        highestNumber(site, QStringLiteral("SELECT MAX(SecOrder) FROM Articles WHERE Category = ?"), {topic});
    if (!highest)
        return highest.failure();
    const QVariant topicNumber = (*item)->value(1);
    return swapWithNeighbour(site,
                             (*item)->value(0).toLongLong(),
                             *highest,
                             direction,
                             Swap{QStringLiteral("SecOrder"),
                                  QStringLiteral("Category = ? AND Section = ?"),
                                  {topic, subject},
                                  QStringLiteral("CatOrder = ? AND "),
                                  {topicNumber}});
}

// Only the single row with the first matching ArtID moves, not every row with that title; its
// neighbour must share its CatOrder and SecOrder.
Result<bool> movePageInSubject(
    Database& site, const QString& topic, const QString& subject, const QString& title, MoveDirection direction)
{
    TraceProc(QStringLiteral("btnArtMove_Click, frmOrder, Form Module"), title);
    auto item = site.selectFirst(QStringLiteral("SELECT ArtID, ArtOrder, SecOrder, CatOrder FROM Articles "
                                                "WHERE Category = ? AND Section = ? AND Title = ? ORDER BY ArtID"),
                                 {topic, subject, title});
    if (!item)
        return item.failure();
    if (!*item)
        return false;
    auto highest =
        highestNumber(site,
                      QStringLiteral("SELECT MAX(ArtOrder) FROM Articles WHERE Category = ? AND Section = ?"),
                      {topic, subject});
    if (!highest)
        return highest.failure();
    // Columns are 0 ArtID, 1 ArtOrder, 2 SecOrder and 3 CatOrder. The scope names CatOrder before
    // SecOrder, so the values go 3 then 2.
    const Row& row = **item;
    return swapWithNeighbour(site,
                             row.value(1).toLongLong(),
                             *highest,
                             direction,
                             Swap{QStringLiteral("ArtOrder"),
                                  QStringLiteral("ArtID = ?"),
                                  {row.value(0)},
                                  QStringLiteral("CatOrder = ? AND SecOrder = ? AND "),
                                  {row.value(3), row.value(2)}});
}

// The item and the highest PageOrder come from ArticlesVisible, while the swap updates Articles by
// ArtID.
Result<bool> movePageInPageMode(Database& site, const QString& title, MoveDirection direction)
{
    TraceProc(QStringLiteral("btnPageMove_Click, frmOrder, Form Module"), title);
    auto item = site.selectFirst(
        QStringLiteral("SELECT ArtID, PageOrder FROM ArticlesVisible WHERE Title = ? ORDER BY ArtID"), {title});
    if (!item)
        return item.failure();
    if (!*item)
        return false;
    auto highest = highestNumber(site, QStringLiteral("SELECT MAX(PageOrder) FROM ArticlesVisible"), {});
    if (!highest)
        return highest.failure();
    return swapWithNeighbour(
        site,
        (*item)->value(1).toLongLong(),
        *highest,
        direction,
        Swap{QStringLiteral("PageOrder"), QStringLiteral("ArtID = ?"), {(*item)->value(0)}, QString(), {}});
}

} // namespace zembra
