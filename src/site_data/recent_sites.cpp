/*
 * Keeps the recent-sites list in the Recent_Sites table of ZBR.CFN, where "Order" 1 is the most
 * recent. Reads and renumbering both go through ListInOrder, so positions follow "Order" and not
 * insertion order.
 */
#include "site_data/recent_sites.h"

#include "site_data/database.h"

namespace zembra {

namespace {

// rowid is selected so that each update can target exactly the row it read.
const QString ListInOrder = QStringLiteral("select rowid, * from recent_sites order by recent_sites.\"Order\"");

} // namespace

Status AddRecentSite(const QString& configPath, const QString& sitePath)
{
    if (sitePath.isEmpty())
        return {};
    auto config = Database::open(configPath, FileKind::Configuration);
    if (!config)
        return config.failure();
    // The renumbering runs in one transaction so a failure part-way cannot leave two rows at the
    // same position.
    return config->transaction([&]() -> Status {
        auto rows = config->select(ListInOrder);
        if (!rows)
            return rows.failure();
        // Example: A=1, B=2, C=3 and B is added. A becomes 2, B becomes 1 and increment drops to
        // 0, so C keeps 3. Adding an unlisted D instead moves every row down one and inserts D at
        // 1.
        int increment = 1;
        bool listed = false;
        for (const Row& row : *rows) {
            qint64 order = row.number(QStringLiteral("Order")) + increment;
            if (row.text(QStringLiteral("FileName")) == sitePath) {
                order = 1;
                increment = 0;
                listed = true;
            }
            auto written = config->execute(QStringLiteral("UPDATE Recent_Sites SET \"Order\" = ? WHERE rowid = ?"),
                                           {order, row.value(QStringLiteral("rowid"))});
            if (!written)
                return written.failure();
        }
        if (!listed) {
            auto added = config->insert(QStringLiteral("INSERT INTO Recent_Sites (\"Order\", FileName) VALUES (1, ?)"),
                                        {sitePath});
            if (!added)
                return added.failure();
        }
        return {};
    });
}

Result<QStringList> recentSites(const QString& configPath)
{
    auto config = Database::open(configPath, FileKind::Configuration, Database::Access::ReadOnly);
    if (!config)
        return config.failure();
    auto rows = config->select(ListInOrder);
    if (!rows)
        return rows.failure();
    QStringList files;
    for (const Row& row : *rows)
        files << row.text(QStringLiteral("FileName"));
    return files;
}

Status clearRecentSites(const QString& configPath)
{
    auto config = Database::open(configPath, FileKind::Configuration);
    if (!config)
        return config.failure();
    auto cleared = config->execute(QStringLiteral("DELETE FROM Recent_Sites"));
    return cleared ? Status() : cleared.failure();
}

} // namespace zembra
