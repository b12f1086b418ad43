/*
 * Tests Assign_Order_Numbers, which fills each page's four order numbers: CatOrder for the Topic,
 * SecOrder for the Subject, ArtOrder within the Subject, and PageOrder across the site. init opens
 * a fresh template copy into m_site, and each test adds pages through page() and runs the
 * numbering. Results are read back with ordersOf as "Cat,Sec,Art,Page" strings. The cases cover an
 * empty site, a first page, new and existing Topics and Subjects, Null Topics, numbers at the
 * 64-bit limit, a repeated run and a missing file.
 */
#include "common/site_fixture.h"
#include "ordering/order_numbers.h"

#include <limits>

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// The four order numbers of a page as "Cat,Sec,Art,Page"; Null shows as "-".
QString ordersOf(const Database& site, qint64 artId)
{
    auto row = site.selectFirst("select * from Articles where ArtID = ?", {artId});
    // Returns "missing" when the query fails or finds no row, so a QCOMPARE shows a readable
    // mismatch instead of crashing.
    if (!row || !row->has_value())
        return "missing";
    QStringList parts;
    for (const char* field : {"CatOrder", "SecOrder", "ArtOrder", "PageOrder"})
        parts << ((*row)->isNull(field) ? QString("-") : (*row)->text(field));
    return parts.join(',');
}

// Builds the fields of a page titled "p". orders fills CatOrder, SecOrder, ArtOrder and PageOrder
// in that order; the columns it does not reach are left unset, which is how the tests add
// unnumbered pages.
QVariantMap page(const QVariant& topic, const QVariant& subject, const QList<QVariant>& orders = {})
{
    QVariantMap fields{{"Title", "p"}, {"Category", topic}, {"Section", subject}};
    const char* names[] = {"CatOrder", "SecOrder", "ArtOrder", "PageOrder"};
    for (qsizetype i = 0; i < orders.size(); ++i)
        fields.insert(names[i], orders.at(i));
    return fields;
}

} // namespace

class TestOrderNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = test::copyTemplate(m_dir.path());
        auto site = Database::open(m_path, FileKind::SiteFile);
        QVERIFY(site);
        // The Database is held in an optional so a test can close it early with reset, as
        // emptySiteIsLeftAlone does.
        m_site.emplace(std::move(*site));
    }
    void cleanup() { m_site.reset(); }

    void emptySiteIsLeftAlone()
    {
        // The open connection is closed so that the overload taking a path does all the work
        // itself.
        m_site.reset();
        // Comparing raw bytes shows that nothing at all was written to a site without pages.
        const QByteArray before = test::fileBytes(m_path);
        QVERIFY(Assign_Order_Numbers(m_path));
        QCOMPARE(test::fileBytes(m_path), before);
    }

    // Numbers at the top of the 64-bit range are numbered again compactly, in their order,
    // before a new page is added above them.
    void numbersAtTheLimitAreCompacted()
    {
        const qint64 top = std::numeric_limits<qint64>::max();
        // Trace: the existing pages sit at ArtOrder top and 5 and PageOrder top and top-1, so the
        // new page has no room above them. The existing pages are renumbered in their current
        // order (lower gets 1, highest gets 2) for both ArtOrder and PageOrder, and the new page
        // then takes 3.
        const qint64 highest = test::addPage(*m_site, page("T", "S", {1, 1, top, top}));
        const qint64 lower = test::addPage(*m_site, page("T", "S", {1, 1, 5, top - 1}));
        const qint64 added = test::addPage(*m_site, page("T", "S"));
        QVERIFY(Assign_Order_Numbers(*m_site));
        QCOMPARE(ordersOf(*m_site, highest), QString("1,1,2,2"));
        QCOMPARE(ordersOf(*m_site, lower), QString("1,1,1,1"));
        QCOMPARE(ordersOf(*m_site, added), QString("1,1,3,3"));
    }

    void firstPageGetsOnes()
    {
        // A page with a Null Topic and Subject on an otherwise empty site gets 1 for all four
        // numbers.
        const qint64 id = test::addPage(*m_site, page(QVariant(), QVariant()));
        QVERIFY(Assign_Order_Numbers(*m_site));
        QCOMPARE(ordersOf(*m_site, id), QString("1,1,1,1"));
    }

    void twoNewPagesOfOneNewTopic()
    {
        // Trace: Old holds 1 everywhere. The new Topic takes CatOrder 2 and SecOrder 1, and its
        // pages take ArtOrder 1 and 2 in insertion order. PageOrder continues across the site as 2
        // and 3.
        const qint64 old = test::addPage(*m_site, page("Old", "S", {1, 1, 1, 1}));
        const qint64 first = test::addPage(*m_site, page("New", "Sub"));
        const qint64 second = test::addPage(*m_site, page("New", "Sub"));
        QVERIFY(Assign_Order_Numbers(*m_site));
        QCOMPARE(ordersOf(*m_site, old), QString("1,1,1,1"));
        QCOMPARE(ordersOf(*m_site, first), QString("2,1,1,2"));
        QCOMPARE(ordersOf(*m_site, second), QString("2,1,2,3"));
    }

    void joinsExistingTopicAndSubject_data()
    {
        QTest::addColumn<QList<QVariantMap>>("existing");
        QTest::addColumn<QVariantMap>("added");
        QTest::addColumn<QString>("expected");
        // Topic T keeps CatOrder 3. The new Subject goes above A with SecOrder 2 and starts at
        // ArtOrder 1, and PageOrder 3 goes above the site's highest, 2.
        QTest::newRow("existing Topic, new Subject")
            << QList<QVariantMap>{page("T", "A", {3, 1, 1, 1}), page("U", "B", {4, 1, 1, 2})} << page("T", "New")
            << "3,2,1,3";
        // Joining Subject A gives ArtOrder 6, one above 5, and PageOrder 2.
        QTest::newRow("existing Subject")
            << QList<QVariantMap>{page("T", "A", {3, 2, 5, 1})} << page("T", "A") << "3,2,6,2";
        // T carries both 3 and 5, and the smaller, 3, is used. The new Subject takes SecOrder 3,
        // above T's highest SecOrder of 2.
        QTest::newRow("inconsistent Topic numbers take the smallest")
            << QList<QVariantMap>{page("T", "A", {3, 1, 1, 1}), page("T", "B", {5, 2, 1, 2})} << page("T", "C")
            << "3,3,1,3";
        QTest::newRow("names with quotes") << QList<QVariantMap>{page("Rock 'n' Roll", "Say \"hi\"", {2, 4, 1, 1})}
                                           << page("Rock 'n' Roll", "Say \"hi\"") << "2,4,2,2";
        // "travel"/"WALKS" join Travel/Walks: they reuse CatOrder 6 and SecOrder 2, so Subject
        // names also match regardless of letter case here.
        QTest::newRow("Topic names ignore letter case")
            << QList<QVariantMap>{page("Travel", "Walks", {6, 2, 1, 1})} << page("travel", "WALKS") << "6,2,2,2";
        QTest::newRow("refiled page keeps its page-title number")
            << QList<QVariantMap>{page("T", "A", {1, 1, 4, 1})} << page("T", "A", {0, 0, 0, 9}) << "1,1,5,9";
    }

    void joinsExistingTopicAndSubject()
    {
        QFETCH(QList<QVariantMap>, existing);
        QFETCH(QVariantMap, added);
        QFETCH(QString, expected);
        // The existing pages go in first, so the page under test is the last one added.
        for (const QVariantMap& fields : existing)
            test::addPage(*m_site, fields);
        const qint64 id = test::addPage(*m_site, added);
        QVERIFY(Assign_Order_Numbers(*m_site));
        QCOMPARE(ordersOf(*m_site, id), expected);
    }

    void nullTopicPagesStandAlone()
    {
        // One numbered page holds all the 1s, so the Null-Topic pages below must number above it.
        test::addPage(*m_site, page("T", "A", {1, 1, 1, 1}));
        const qint64 first = test::addPage(*m_site, page(QVariant(), QVariant()));
        const qint64 second = test::addPage(*m_site, page(QVariant(), QVariant()));
        QVERIFY(Assign_Order_Numbers(*m_site));
        // Each Null-Topic page gets a Topic number of its own; Null/Null pages share a Subject
        // number; the page number of a Null-Topic page never sees another page.
        QCOMPARE(ordersOf(*m_site, first), QString("2,1,1,2"));
        QCOMPARE(ordersOf(*m_site, second), QString("3,1,1,3"));
    }

    void secondRunChangesNothing()
    {
        // Five pages alternate between Odd and Even Topics and between Subjects x and y, plus a
        // Null-Topic page with a Subject. The second run must leave every number exactly as the
        // first run set it.
        for (int i = 0; i < 5; ++i)
            test::addPage(*m_site, page(i % 2 ? "Odd" : "Even", i % 3 ? "x" : "y"));
        test::addPage(*m_site, page(QVariant(), "loose"));
        QVERIFY(Assign_Order_Numbers(*m_site));
        // Ordered by ArtID so the rows of the two snapshots pair up by index.
        auto before = m_site->select("select * from Articles order by ArtID");
        QVERIFY(before);
        QVERIFY(Assign_Order_Numbers(*m_site));
        auto after = m_site->select("select * from Articles order by ArtID");
        QVERIFY(after);
        QCOMPARE(after->size(), before->size());
        for (qsizetype i = 0; i < before->size(); ++i) {
            for (const char* field : {"CatOrder", "SecOrder", "ArtOrder", "PageOrder"})
                QCOMPARE(after->at(i).number(field), before->at(i).number(field));
        }
    }

    void failureNamesTheFile()
    {
        // A file that does not exist. The failing status must name the path in its error text.
        const QString missing = m_dir.filePath("nowhere.zbs");
        const Status status = Assign_Order_Numbers(missing);
        QVERIFY(!status);
        QVERIFY(status.error().contains(missing));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::optional<Database> m_site;
};

QTEST_GUILESS_MAIN(TestOrderNumbers)
#include "test_order_numbers.moc"
