/*
 * Tests moving Topics, Subjects and pages up and down by swapping their order numbers, along with
 * the lists that read those numbers back. init adds six pages in three Topics with fixed numbers,
 * one of them hidden. numbers() snapshots every page as "title:Cat,Sec,Art,Page" in ArtID order,
 * so a test can compare the whole table before and after a move. The lists put higher numbers
 * first, and moves that have nowhere to go return a successful false and change nothing.
 */
#include "common/site_fixture.h"
#include "ordering/page_moves.h"

#include <optional>

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

// Lets MoveDirection serve as a QTest data column in the end-of-list test.
Q_DECLARE_METATYPE(MoveDirection)

namespace {

// A page with its Topic, Subject and four order numbers (Cat, Sec, Art, Page), shown or not.
qint64 addPage(Database& site,
               const QString& title,
               const QString& topic,
               const QString& subject,
               const QList<int>& orders,
               bool shown = true)
{
    // Show_Page is -1 for a shown page and 0 for a hidden one. orders must hold at least four
    // entries.
    return test::addPage(site,
                         {{"Title", title},
                          {"Category", topic},
                          {"Section", subject},
                          {"CatOrder", orders.at(0)},
                          {"SecOrder", orders.at(1)},
                          {"ArtOrder", orders.at(2)},
                          {"PageOrder", orders.at(3)},
                          {"Show_Page", shown ? -1 : 0}});
}

// Every page's numbers as "title:Cat,Sec,Art,Page", by ArtID.
QStringList numbers(const Database& site)
{
    QStringList result;
    // ArtID order is the order in which init added the pages (n1, n2, n3, r1, r2, q1), which is
    // what indexes such as at(3) for r1 rely on.
    auto rows = site.select("select Title, CatOrder, SecOrder, ArtOrder, PageOrder from Articles order by ArtID");
    for (const Row& row : *rows)
        result << row.text("Title") + ':' + row.text("CatOrder") + ',' + row.text("SecOrder") + ',' +
                      row.text("ArtOrder") + ',' + row.text("PageOrder");
    return result;
}

} // namespace

class TestPageMoves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        auto site = Database::open(test::copyTemplate(m_dir.path()), FileKind::SiteFile);
        QVERIFY(site);
        m_site.emplace(std::move(*site));
        // Topics News (3), Rock 'n' Roll (2), "Quoted" (1); their Subjects and pages.
        addPage(*m_site, "n1", "News", "Local", {3, 2, 2, 6});
        addPage(*m_site, "n2", "News", "Local", {3, 2, 1, 5});
        addPage(*m_site, "n3", "News", "World", {3, 1, 1, 4});
        addPage(*m_site, "r1", "Rock 'n' Roll", "Local", {2, 2, 1, 3});
        addPage(*m_site, "r2", "Rock 'n' Roll", "Bands", {2, 1, 1, 2}, false);
        addPage(*m_site, "q1", "\"Quoted\"", "Golf", {1, 1, 1, 1});
    }
    void cleanup() { m_site.reset(); }

    void listsFollowTheNumbers()
    {
        // Every list runs from the highest number down: News 3 before Rock 'n' Roll 2; Local
        // (SecOrder 2) before World (1); n1 (ArtOrder 2) before n2 (1). The page-mode list follows
        // PageOrder 6 down to 1 and leaves out the hidden r2.
        QCOMPARE(*topicsInOrder(*m_site), QStringList({"News", "Rock 'n' Roll", "\"Quoted\""}));
        QCOMPARE(*subjectsInOrder(*m_site, "News"), QStringList({"Local", "World"}));
        QCOMPARE(*pagesInOrder(*m_site, "News", "Local"), QStringList({"n1", "n2"}));
        // Page mode lists only the pages shown in the site.
        QCOMPARE(*shownPagesInOrder(*m_site), QStringList({"n1", "n2", "n3", "r1", "q1"}));
    }

    void topicMoveSwapsTwoTopics()
    {
        // Rock 'n' Roll (2) moving up swaps CatOrder with News (3) on every page of both Topics,
        // and no other number changes. Then "Quoted" (1) swaps with News, which now sits at 2.
        QCOMPARE(*moveTopic(*m_site, "Rock 'n' Roll", MoveDirection::Up), true);
        QCOMPARE(numbers(*m_site),
                 QStringList({"n1:2,2,2,6", "n2:2,2,1,5", "n3:2,1,1,4", "r1:3,2,1,3", "r2:3,1,1,2", "q1:1,1,1,1"}));
        QCOMPARE(*topicsInOrder(*m_site), QStringList({"Rock 'n' Roll", "News", "\"Quoted\""}));
        QCOMPARE(*moveTopic(*m_site, "\"Quoted\"", MoveDirection::Up), true);
        QCOMPARE(*topicsInOrder(*m_site), QStringList({"Rock 'n' Roll", "\"Quoted\"", "News"}));
    }

    void subjectMoveStaysInItsTopic()
    {
        // World (1) and Local (2) swap SecOrder only inside News.
        QCOMPARE(*moveSubject(*m_site, "News", "World", MoveDirection::Up), true);
        // Rock 'n' Roll's Subjects carry the same numbers and keep them.
        QCOMPARE(numbers(*m_site),
                 QStringList({"n1:3,1,2,6", "n2:3,1,1,5", "n3:3,2,1,4", "r1:2,2,1,3", "r2:2,1,1,2", "q1:1,1,1,1"}));
    }

    void pageMoveStaysInItsSubject()
    {
        // n2 (ArtOrder 1) moving up swaps with n1 (2) within News/Local only.
        QCOMPARE(*movePageInSubject(*m_site, "News", "Local", "n2", MoveDirection::Up), true);
        // n3 and r1 also carry ArtOrder 1 (and r1 even the same SecOrder): they keep it.
        QCOMPARE(numbers(*m_site),
                 QStringList({"n1:3,2,1,6", "n2:3,2,2,5", "n3:3,1,1,4", "r1:2,2,1,3", "r2:2,1,1,2", "q1:1,1,1,1"}));
    }

    void pageModeSwapsWithAnyPage()
    {
        // r1's neighbour below is the hidden r2: the visible order does not change this time.
        QCOMPARE(*movePageInPageMode(*m_site, "r1", MoveDirection::Down), true);
        // r1 and r2 swap PageOrder 3 and 2. Because r2 is hidden, the shown order stays the same.
        QCOMPARE(numbers(*m_site).at(3), QString("r1:2,2,1,2"));
        QCOMPARE(numbers(*m_site).at(4), QString("r2:2,1,1,3"));
        QCOMPARE(*shownPagesInOrder(*m_site), QStringList({"n1", "n2", "n3", "r1", "q1"}));
        // The next lower PageOrder is now q1's 1, so r1 swaps with q1 and drops below it in the
        // shown list.
        QCOMPARE(*movePageInPageMode(*m_site, "r1", MoveDirection::Down), true);
        QCOMPARE(*shownPagesInOrder(*m_site), QStringList({"n1", "n2", "n3", "q1", "r1"}));
    }

    void movesAtTheEndsChangeNothing_data()
    {
        // kind picks the move: 0 Topic, 1 Subject, 2 page within its Subject, 3 page mode. Columns
        // a kind does not use are left empty.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("title");
        QTest::addColumn<MoveDirection>("direction");
        QTest::newRow("first Topic up") << 0 << "News"
                                        << ""
                                        << "" << MoveDirection::Up;
        QTest::newRow("last Topic down") << 0 << "\"Quoted\""
                                         << ""
                                         << "" << MoveDirection::Down;
        // A Topic that no page carries is handled like an end of the list.
        QTest::newRow("unknown Topic") << 0 << "Sport"
                                       << ""
                                       << "" << MoveDirection::Up;
        QTest::newRow("first Subject up") << 1 << "News"
                                          << "Local"
                                          << "" << MoveDirection::Up;
        QTest::newRow("Subject numbered 1 down") << 1 << "News"
                                                 << "World"
                                                 << "" << MoveDirection::Down;
        QTest::newRow("first page up") << 2 << "News"
                                       << "Local"
                                       << "n1" << MoveDirection::Up;
        QTest::newRow("page numbered 1 down") << 2 << "News"
                                              << "Local"
                                              << "n2" << MoveDirection::Down;
        QTest::newRow("page mode, top up") << 3 << ""
                                           << ""
                                           << "n1" << MoveDirection::Up;
        QTest::newRow("page mode, numbered 1 down") << 3 << ""
                                                    << ""
                                                    << "q1" << MoveDirection::Down;
        // A hidden page cannot be moved in page mode.
        QTest::newRow("page mode, hidden page") << 3 << ""
                                                << ""
                                                << "r2" << MoveDirection::Up;
    }

    void movesAtTheEndsChangeNothing()
    {
        QFETCH(int, kind);
        QFETCH(QString, topic);
        QFETCH(QString, subject);
        QFETCH(QString, title);
        QFETCH(MoveDirection, direction);
        const QStringList before = numbers(*m_site);
        Result<bool> moved = kind == 0   ? moveTopic(*m_site, topic, direction)
                             : kind == 1 ? moveSubject(*m_site, topic, subject, direction)
                             : kind == 2 ? movePageInSubject(*m_site, topic, subject, title, direction)
                                         : movePageInPageMode(*m_site, title, direction);
        // The move must succeed yet report false, and the table must match the snapshot.
        QVERIFY(moved);
        QCOMPARE(*moved, false);
        QCOMPARE(numbers(*m_site), before);
    }

    void gapLetsTheItemTakeTheFreeNumber()
    {
        // Topic numbers 5, 2 and 1: moving the second up gives it the free 3; nobody else changes.
        QVERIFY(m_site->execute("update Articles set CatOrder = 5 where Category = 'News'"));
        // Trace: Rock 'n' Roll is at 2 and the next Topic above is News at 5. Since 3 is free,
        // Rock 'n' Roll takes 3 instead of swapping, and News keeps 5.
        QCOMPARE(*moveTopic(*m_site, "Rock 'n' Roll", MoveDirection::Up), true);
        QCOMPARE(numbers(*m_site),
                 QStringList({"n1:5,2,2,6", "n2:5,2,1,5", "n3:5,1,1,4", "r1:3,2,1,3", "r2:3,1,1,2", "q1:1,1,1,1"}));
    }

    void samePageTitleMovesTheFirstRow()
    {
        // A second "n1" page in News/Local, with ArtOrder 3 and PageOrder 7, added last.
        addPage(*m_site, "n1", "News", "Local", {3, 2, 3, 7});
        // The original n1 (first by ArtID, ArtOrder 2) is the one moved: it swaps ArtOrder with
        // the new n1 (3), and both keep their PageOrders.
        QCOMPARE(*movePageInSubject(*m_site, "News", "Local", "n1", MoveDirection::Up), true);
        QCOMPARE(numbers(*m_site).at(0), QString("n1:3,2,3,6"));
        QCOMPARE(numbers(*m_site).at(6), QString("n1:3,2,2,7"));
    }

    void failedMoveLeavesNoParkedNumber()
    {
        // A site file that refuses writes: the move fails and no page is left at -1.
        const QString path = m_site->path();
        m_site.reset();
        // Reopened read-only so the move's writes are refused.
        auto readOnly = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
        QVERIFY(readOnly);
        QVERIFY(!moveTopic(*readOnly, "Rock 'n' Roll", MoveDirection::Up));
        // No page is left carrying -1 in any of its numbers after the failed move.
        QVERIFY(!numbers(*readOnly).join(' ').contains("-1"));
    }

private:
    QTemporaryDir m_dir;
    std::optional<Database> m_site;
};

QTEST_GUILESS_MAIN(TestPageMoves)
#include "test_page_moves.moc"
