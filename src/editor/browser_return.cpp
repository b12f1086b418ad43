/*
 * Maps an address of the generated site back to the record it shows and moves the editor to a
 * matching page. browserPageOf reads only the last folder and the file name;
 * moveToFirstPageFiledUnder reads each article's Category or Section column and walks the editor's
 * page order for the first prefix match.
 */
#include "editor/browser_return.h"

#include <QHash>
#include <QUrl>

namespace zembra {

namespace {

// The text after the first "-", cut at the first of the given stops.
QString nameAfterDash(const QString& fileName, const QString& stops)
{
    // Cutting at each stop in turn leaves the text before the earliest one: "cat-News-2.htm" with
    // stops "-." gives "News"; a name with no dash gives an empty string.
    const qsizetype dash = fileName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return QString();
    QString rest = fileName.mid(dash + 1);
    for (const QChar stop : stops) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0)
            rest.truncate(at);
    }
    return rest;
}

} // namespace

BrowserPage browserPageOf(const QString& address)
{
    QString path = address;
    // Only file URLs are converted; anything else, such as a plain path, is split as given once
    // backslashes become slashes.
    if (const QUrl url(address); url.isLocalFile())
        path = url.toLocalFile();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return {};
    const QString folder = parts.at(parts.size() - 2).toLower();
    const QString fileName = parts.last();
    BrowserPage page;
    if (folder == QLatin1String("articles")) {
        bool ok = false;
        // "art-123.htm" gives 123; text that is not a number leaves kind as NotASitePage, with
        // artId 0.
        page.artId = nameAfterDash(fileName, QStringLiteral(".")).toLongLong(&ok);
        if (ok)
            page.kind = BrowserPage::Kind::Article;
        return page;
    }
    if (folder != QLatin1String("categories") && folder != QLatin1String("sections"))
        return page;
    page.namePrefix = nameAfterDash(fileName, QStringLiteral("-."));
    if (page.namePrefix.isEmpty())
        return page;
    page.kind =
        folder == QLatin1String("categories") ? BrowserPage::Kind::TopicHighlight : BrowserPage::Kind::SubjectHighlight;
    return page;
}

Result<bool> moveToFirstPageFiledUnder(SiteSession& session, bool byTopic, const QString& prefix)
{
    const QString field = byTopic ? QStringLiteral("Category") : QStringLiteral("Section");
    auto rows = session.database().select(QStringLiteral("select ArtID, \"%1\" from articles").arg(field));
    if (!rows)
        return rows.failure();
    QHash<qint64, QString> names;
    // names maps ArtID to the column's text; a page id missing from the query gets an empty name,
    // which never starts with a non-empty prefix.
    for (const Row& row : *rows)
        names.insert(row.number(QStringLiteral("ArtID")), row.text(field));
    const QList<qint64>& ids = session.pages().ids();
    // moveTo takes the position in the editor's order, so the scan stops at the first match, and a
    // failed move is passed on instead of true.
    for (int i = 0; i < ids.size(); ++i) {
        if (names.value(ids.at(i)).startsWith(prefix, Qt::CaseInsensitive)) {
            if (auto moved = session.pages().moveTo(i); !moved)
                return moved.failure();
            return true;
        }
    }
    return false;
}

} // namespace zembra
