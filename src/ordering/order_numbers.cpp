#include "ordering/order_numbers.h"

#include "site_data/site_names.h"
#include "support/trace.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <tuple>
#include <vector>

#include <QHash>
#include <QSqlError>

// The numbering works on the pages in memory: each rule is a running minimum or maximum
// kept per Topic, per Topic and Subject, or for the whole site, and updated as rows are
// numbered, so every row sees the rows numbered before it in the same pass, exactly as a
// per-row query would, in time that grows linearly with the number of pages.
namespace zembra {

namespace {

using Number = std::optional<qint64>;

struct OrderRow
{
    qint64 artId = 0;
    std::optional<QString> category; // no value: Null
    std::optional<QString> section;
    Number catOrder;
    Number secOrder;
    Number artOrder;
    Number pageOrder;
    bool changed = false;
};

std::optional<QString> optionalText(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

Number optionalNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? Number(number) : Number(0); // an empty text counts as "not numbered"
}

bool isUnnumbered(const Number& number)
{
    return !number || *number == 0;
}

QVariant toVariant(const Number& number)
{
    return number ? QVariant(*number) : QVariant();
}

// A name as it compares in "Category='" + name + "'": Null reads as the empty text.
QString quotedKey(const std::optional<QString>& name)
{
    return siteNameKey(name.value_or(QString()));
}

// Key for "section is null" / "section='x'" conditions, where Null is its own group.
QString nullAwareKey(const std::optional<QString>& name)
{
    return name ? QLatin1Char('=') + siteNameKey(*name) : QStringLiteral("null");
}

QString pairKey(const QString& first, const QString& second)
{
    return first + QChar(0) + second;
}

void raise(Number& maximum, const Number& value)
{
    if (value && (!maximum || *value > *maximum))
        maximum = value;
}

qint64 nextAfter(const Number& maximum)
{
    return maximum ? *maximum + 1 : 1;
}

void numberTopics(std::vector<OrderRow>& rows)
{
    QHash<QString, qint64> smallestByTopic; // Min(CatOrder) of numbered rows, per non-Null Topic
    Number largest;                         // Max(CatOrder) of the site
    const auto record = [&](const OrderRow& row) {
        raise(largest, row.catOrder);
        if (!row.category || isUnnumbered(row.catOrder))
            return;
        const QString key = siteNameKey(*row.category);
        auto it = smallestByTopic.find(key);
        if (it == smallestByTopic.end())
            smallestByTopic.insert(key, *row.catOrder);
        else if (*row.catOrder < *it)
            *it = *row.catOrder;
    };
    for (const OrderRow& row : rows)
        record(row);
    for (OrderRow& row : rows) {
        if (!isUnnumbered(row.catOrder))
            continue;
        const auto existing = smallestByTopic.constFind(quotedKey(row.category));
        row.catOrder = existing != smallestByTopic.cend() ? *existing : nextAfter(largest);
        row.changed = true;
        record(row);
    }
}

void numberSubjects(std::vector<OrderRow>& rows)
{
    // The first row of "SELECT SecOrder ... WHERE section-condition AND topic-condition" in
    // Article_Order's order is the one with the highest (CatOrder, SecOrder), Null lowest.
    QHash<QString, std::pair<Number, Number>> firstOfGroup;
    QHash<QString, Number> largestByTopic; // Max(SecOrder) per non-Null Topic
    const auto groupOf = [](const OrderRow& row) {
        return pairKey(nullAwareKey(row.category), nullAwareKey(row.section));
    };
    const auto record = [&](const OrderRow& row) {
        const std::pair<Number, Number> rank{row.catOrder, row.secOrder};
        auto it = firstOfGroup.find(groupOf(row));
        if (it == firstOfGroup.end())
            firstOfGroup.insert(groupOf(row), rank);
        else if (*it < rank)
            *it = rank;
        if (row.category)
            raise(largestByTopic[siteNameKey(*row.category)], row.secOrder);
    };
    for (const OrderRow& row : rows)
        record(row);
    for (OrderRow& row : rows) {
        if (!isUnnumbered(row.secOrder))
            continue;
        const Number sibling = firstOfGroup.value(groupOf(row)).second;
        if (sibling && *sibling > 0)
            row.secOrder = sibling;
        else
            row.secOrder = nextAfter(largestByTopic.value(quotedKey(row.category)));
        row.changed = true;
        record(row);
    }
}

void numberPagesInSubjects(std::vector<OrderRow>& rows)
{
    QHash<QString, Number> largestBySubject; // Max(ArtOrder) per non-Null Topic and Subject
    const auto record = [&](const OrderRow& row) {
        if (row.category && row.section)
            raise(largestBySubject[pairKey(siteNameKey(*row.category), siteNameKey(*row.section))], row.artOrder);
    };
    for (const OrderRow& row : rows)
        record(row);
    for (OrderRow& row : rows) {
        if (!isUnnumbered(row.artOrder))
            continue;
        row.artOrder = nextAfter(largestBySubject.value(pairKey(quotedKey(row.category), quotedKey(row.section))));
        row.changed = true;
        record(row);
    }
}

void numberPageTitles(std::vector<OrderRow>& rows)
{
    Number largest;
    for (const OrderRow& row : rows)
        raise(largest, row.pageOrder);
    for (OrderRow& row : rows) {
        if (!isUnnumbered(row.pageOrder))
            continue;
        row.pageOrder = nextAfter(largest);
        row.changed = true;
        raise(largest, row.pageOrder);
    }
}

// A new number is one more than the largest of its list. When the largest numbers come so
// close to the limit of a 64-bit number that the next ones would pass it, the column is
// numbered again compactly (its numbers keep their order, ties included) before anything
// is added.
void compactNearTheLimit(std::vector<OrderRow>& rows, Number OrderRow::*column)
{
    const qint64 room = qint64(rows.size()) + 1;
    const bool nearLimit = std::any_of(rows.begin(), rows.end(), [&](const OrderRow& row) {
        const Number& number = row.*column;
        return number && *number > std::numeric_limits<qint64>::max() - room;
    });
    if (!nearLimit)
        return;
    std::vector<qint64> numbers;
    for (const OrderRow& row : rows) {
        if ((row.*column).value_or(0) > 0)
            numbers.push_back(*(row.*column));
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (OrderRow& row : rows) {
        Number& number = row.*column;
        if (number.value_or(0) <= 0)
            continue;
        number = qint64(std::lower_bound(numbers.begin(), numbers.end(), *number) - numbers.begin()) + 1;
        row.changed = true;
    }
}

Result<bool> hasUnnumberedPages(const Database& site)
{
    auto found = site.selectFirst(
        QStringLiteral("SELECT 1 FROM Articles WHERE IFNULL(CatOrder, 0) IN (0, '') OR IFNULL(SecOrder, 0) IN (0, '') "
                       "OR IFNULL(ArtOrder, 0) IN (0, '') OR IFNULL(PageOrder, 0) IN (0, '') LIMIT 1"));
    if (!found)
        return found.failure();
    return found->has_value();
}

Result<std::vector<OrderRow>> loadRows(const Database& site)
{
    QSqlQuery query = site.newQuery();
    if (!query.prepare(QStringLiteral(
            "SELECT ArtID, Category, Section, CatOrder, SecOrder, ArtOrder, PageOrder FROM Article_Order")))
        return Failure{query.lastError().text()};
    if (auto status = site.run(query); !status)
        return status.failure();
    std::vector<OrderRow> rows;
    while (query.next()) {
        rows.push_back(OrderRow{query.value(0).toLongLong(),
                                optionalText(query.value(1)),
                                optionalText(query.value(2)),
                                optionalNumber(query.value(3)),
                                optionalNumber(query.value(4)),
                                optionalNumber(query.value(5)),
                                optionalNumber(query.value(6))});
    }
    return rows;
}

Status storeRows(Database& site, const std::vector<OrderRow>& rows)
{
    return site.transaction([&]() -> Status {
        QSqlQuery update = site.newQuery();
        if (!update.prepare(QStringLiteral(
                "UPDATE Articles SET CatOrder = ?, SecOrder = ?, ArtOrder = ?, PageOrder = ? WHERE ArtID = ?")))
            return Failure{update.lastError().text()};
        for (const OrderRow& row : rows) {
            if (!row.changed)
                continue;
            auto status = site.run(update,
                                   {toVariant(row.catOrder),
                                    toVariant(row.secOrder),
                                    toVariant(row.artOrder),
                                    toVariant(row.pageOrder),
                                    row.artId});
            if (!status)
                return status;
        }
        return {};
    });
}

// A first numbering rewrites every row in one transaction; at SQLite's default page cache
// the changed pages overflow it and are spilled to the file, each spill syncing the journal.
// A somewhat larger cache for this one transaction spills a few times instead of dozens; one
// large enough for the whole site costs more in fresh memory than the syncs it saves.
const QString LargeCacheSize = QStringLiteral("PRAGMA cache_size = -8192"); // KiB

Result<qint64> cacheSize(const Database& site)
{
    auto row = site.selectFirst(QStringLiteral("PRAGMA cache_size"));
    if (!row)
        return row.failure();
    if (!row->has_value())
        return Failure{QStringLiteral("The page cache size could not be read.")};
    return (*row)->value(0).toLongLong();
}

Status storeChangedRows(Database& site, const std::vector<OrderRow>& rows)
{
    if (std::none_of(rows.begin(), rows.end(), [](const OrderRow& row) { return row.changed; }))
        return {};
    auto previousCacheSize = cacheSize(site);
    if (!previousCacheSize)
        return previousCacheSize.failure();
    if (auto raised = site.execute(LargeCacheSize); !raised)
        return raised.failure();
    Status stored = storeRows(site, rows);
    // PRAGMA takes no bound values; the restored size is the number SQLite itself gave.
    auto restored = site.execute(QStringLiteral("PRAGMA cache_size = %1").arg(*previousCacheSize));
    if (stored && !restored)
        return restored.failure();
    return stored;
}

} // namespace

Status Assign_Order_Numbers(Database& site)
{
    TraceProc(QStringLiteral("Assign_Order_Numbers, Ordering, Module"), site.path());
    auto pending = hasUnnumberedPages(site);
    if (!pending)
        return Failure{QStringLiteral("The pages of %1 could not be numbered: %2").arg(site.path(), pending.error())};
    if (!*pending)
        return {};

    auto rows = loadRows(site);
    if (!rows)
        return Failure{QStringLiteral("The pages of %1 could not be numbered: %2").arg(site.path(), rows.error())};
    for (Number OrderRow::*column :
         {&OrderRow::catOrder, &OrderRow::secOrder, &OrderRow::artOrder, &OrderRow::pageOrder})
        compactNearTheLimit(*rows, column);
    numberTopics(*rows);
    numberSubjects(*rows);
    numberPagesInSubjects(*rows);
    numberPageTitles(*rows);
    if (auto status = storeChangedRows(site, *rows); !status)
        return Failure{QStringLiteral("The pages of %1 could not be numbered: %2").arg(site.path(), status.error())};
    return {};
}

Status Assign_Order_Numbers(const QString& sitePath)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    if (!site)
        return site.failure();
    return Assign_Order_Numbers(*site);
}

Status Refresh_Order_Numbers(SiteSession& session)
{
    if (auto saved = session.saveEdits(); !saved)
        return saved;
    return Assign_Order_Numbers(session.database());
}

} // namespace zembra
