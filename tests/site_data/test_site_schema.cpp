/*
 * Checks the template site database and the configuration database shipped with the program. It
 * covers three things: tables and views expose the expected columns, the template's seed rows hold
 * usable values, and the views filter, order and build links from the pages. Each test works on a
 * fresh copy of the template opened in init and adds pages through test::addPage. It reads views
 * back with select and compares one column at a time through texts. Yes/no fields use -1 for true
 * and 0 for false throughout.
 */
#include "common/site_fixture.h"
#include "site_data/database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

QStringList columnsOf(const Database& db, const QString& tableOrView)
{
    QStringList names;
    auto rows = db.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tableOrView});
    if (rows) {
        for (const Row& row : *rows)
            names << row.text(QStringLiteral("name")).toLower();
    }
    return names;
}

// Collects one column as text from each row in result order. A failed query gives an empty list,
// so a comparison with expected rows fails instead of dereferencing a bad result.
QStringList texts(const Result<Rows>& rows, const QString& column)
{
    QStringList result;
    if (rows) {
        for (const Row& row : *rows)
            result << row.text(column);
    }
    return result;
}

} // namespace

class TestSiteSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Copies the template into the temporary folder and opens it as a site file; QVERIFY2 shows
    // the error text if opening fails.
    void init()
    {
        QVERIFY(m_dir.isValid());
        auto site = Database::open(test::copyTemplate(m_dir.path()), FileKind::SiteFile);
        QVERIFY2(site, qPrintable(site.error()));
        m_site.emplace(std::move(*site));
    }
    // Closes the database after each test so the next init can open a new copy.
    void cleanup() { m_site.reset(); }

    // The fields each table and view must expose; they are matched case-insensitively, so the
    // casing here need not match the schema.
    void templateHoldsEveryField_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("Articles") << QStringLiteral("Articles")
                                  << QStringList{"ArtID",
                                                 "Title",
                                                 "Category",
                                                 "Section",
                                                 "Show_Page",
                                                 "AutoIntro",
                                                 "Para",
                                                 "Body",
                                                 "Image",
                                                 "Image_Strap",
                                                 "Image_Size",
                                                 "Image_Align",
                                                 "CatOrder",
                                                 "SecOrder",
                                                 "ArtOrder",
                                                 "PageOrder"};
        QTest::newRow("Options") << QStringLiteral("Options")
                                 << QStringList{"ID",
                                                "Site_Name",
                                                "Site_Description",
                                                "Site_Keywords",
                                                "Site_Email",
                                                "Site_Image",
                                                "Banner",
                                                "Background_Image",
                                                "Site_Layout",
                                                "CatPanel0",
                                                "CatPanel2",
                                                "CatPanel1",
                                                "CatFontSize",
                                                "SectFontSize",
                                                "DetFontSize",
                                                "CatWidth",
                                                "SectWidth",
                                                "TotalWidth",
                                                "Homepage_ArtID",
                                                "File_Under",
                                                "Quick_Link",
                                                "Auto_Collapse",
                                                "Sticky_Tab",
                                                "Repeat_Categories",
                                                "Show_YouAreHere",
                                                "Show_PrevNextLinks",
                                                "Email_Heading",
                                                "Email_Background",
                                                "Show_Email_Links",
                                                "Ext_Link_Heading",
                                                "Ext_Link_Backgroud",
                                                "Show_Ext_Links",
                                                "Other_Value",
                                                "Provider",
                                                "Ftp_Destination",
                                                "Ftp_Root",
                                                "Ftp_Dir",
                                                "Ftp_Username",
                                                "Ftp_Password",
                                                "Save_Password",
                                                "Account_address",
                                                "Local_Web_Dir",
                                                "Submit_Category",
                                                "Last_Updated",
                                                "Last_Published",
                                                "Links_Heading",
                                                "Border_Width",
                                                "Cell_Padding",
                                                "Cell_Spacing",
                                                "Alignment",
                                                "Sticky_Tab_No",
                                                "LastAutoCategoryNo",
                                                "LastAutoSubCategoryNo",
                                                "LastAutoPageNo"};
        QTest::newRow("Contact_Address") << QStringLiteral("Contact_Address") << QStringList{"Text", "Email"};
        QTest::newRow("External_Sites") << QStringLiteral("External_Sites")
                                        << QStringList{"Name", "Link", "Filename", "ZBR"};
        QTest::newRow("Version") << QStringLiteral("Version") << QStringList{"VersionNo"};
        QTest::newRow("Pages_Article") << QStringLiteral("Pages_Article")
                                       << QStringList{"ArtID", "Title", "Category", "Section", "Show_Page", "Body"};
        QTest::newRow("Pages_Category") << QStringLiteral("Pages_Category") << QStringList{"Category", "MultiPage"};
        QTest::newRow("Pages_Section") << QStringLiteral("Pages_Section")
                                       << QStringList{"Category", "Section", "MultiPage"};
        QTest::newRow("Mini_Articles") << QStringLiteral("Mini_Articles")
                                       << QStringList{"Category",
                                                      "Section",
                                                      "Title",
                                                      "AutoIntro",
                                                      "Body",
                                                      "Para",
                                                      "Image",
                                                      "Image_Size",
                                                      "Image_Align",
                                                      "link"};
        QTest::newRow("List_Categories") << QStringLiteral("List_Categories")
                                         << QStringList{"Category", "Text", "link"};
        QTest::newRow("List_Sections") << QStringLiteral("List_Sections") << QStringList{"category", "Text", "link"};
        QTest::newRow("List_Pages") << QStringLiteral("List_Pages") << QStringList{"Title", "Text", "link"};
        QTest::newRow("Contact_Emails") << QStringLiteral("Contact_Emails") << QStringList{"Text", "link"};
        QTest::newRow("External_Links") << QStringLiteral("External_Links") << QStringList{"Text", "link"};
        QTest::newRow("topic_list_all") << QStringLiteral("topic_list_all") << QStringList{"Category"};
        QTest::newRow("subject_list_all") << QStringLiteral("subject_list_all") << QStringList{"Category", "Section"};
        QTest::newRow("Article_Order")
            << QStringLiteral("Article_Order")
            << QStringList{"Category", "Section", "Title", "CatOrder", "SecOrder", "ArtOrder", "PageOrder"};
        QTest::newRow("ArticlesVisible") << QStringLiteral("ArticlesVisible")
                                         << QStringList{"ArtID", "Title", "PageOrder"};
        QTest::newRow("firstpage") << QStringLiteral("firstpage") << QStringList{"minofartid"};
        QTest::newRow("Order_Categories") << QStringLiteral("Order_Categories") << QStringList{"Category"};
    }

    // Each field is checked on its own, so a failure names both the table and the missing field.
    void templateHoldsEveryField()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        const QStringList present = columnsOf(*m_site, table);
        for (const QString& field : fields)
            QVERIFY2(present.contains(field.toLower()), qPrintable(table + QStringLiteral(" lacks ") + field));
        // The SELECT * also catches a view whose definition refers to something missing, which
        // fails only when the view is queried.
        QVERIFY2(m_site->select(QStringLiteral("SELECT * FROM ") + table), qPrintable(table));
    }

    // The template's seed rows must hold usable values. Options has exactly one row, with ID 1, a
    // recognised layout, Topic/Subject filing, the default-topics flag in Other_Value, a font size
    // and a positive total width.
    void templateRows()
    {
        auto options = m_site->select(QStringLiteral("select * from [Options]"));
        QVERIFY(options);
        QCOMPARE(options->size(), 1);
        const Row& settings = options->front();
        QCOMPARE(settings.number(QStringLiteral("ID")), 1);
        QVERIFY(QStringList({"Left Edge", "Indexed", "Layered", "Channel"})
                    .contains(settings.text(QStringLiteral("Site_Layout"))));
        QCOMPARE(settings.text(QStringLiteral("File_Under")), QStringLiteral("Topic/Subject"));
        QVERIFY(settings.text(QStringLiteral("Other_Value")).contains(QStringLiteral("Show Default Topics=true")));
        QVERIFY(!settings.text(QStringLiteral("DetFontSize")).isEmpty());
        QVERIFY(settings.number(QStringLiteral("TotalWidth")) > 0);
        // Version must hold a single row, "4.00".
        QCOMPARE(texts(m_site->select(QStringLiteral("select VersionNo from Version")), QStringLiteral("VersionNo")),
                 QStringList{QStringLiteral("4.00")});
        // topic_list_all must already list at least one topic in the bare template.
        QVERIFY(!texts(m_site->select(QStringLiteral("select * from topic_list_all")), QStringLiteral("Category"))
                     .isEmpty());
    }

    // Show_Page 0 hides a page: it stays in Articles, but every view listed below drops it.
    void unpublishedPageStaysOnlyInArticles()
    {
        const qint64 hidden = test::addPage(*m_site, {{"Title", "Hidden"}, {"Category", "A"}, {"Show_Page", 0}});
        const qint64 shown = test::addPage(*m_site, {{"Title", "Shown"}, {"Category", "A"}, {"Show_Page", -1}});
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Articles order by ArtID")), "Title"),
                 (QStringList{"Hidden", "Shown"}));
        for (const QString& view : {QStringLiteral("Pages_Article"),
                                    QStringLiteral("Mini_Articles"),
                                    QStringLiteral("List_Pages"),
                                    QStringLiteral("ArticlesVisible")})
            QCOMPARE(texts(m_site->select(QStringLiteral("select * from ") + view), "Title"), QStringList{"Shown"});
        // firstpage gives the smallest ArtID among published pages only. So it returns the shown
        // page, even though the hidden one was added first and has the smaller ArtID.
        auto first = m_site->selectFirst(QStringLiteral("select * from firstpage"));
        QVERIFY(first && first->has_value());
        QCOMPARE((*first)->number(QStringLiteral("minofartid")), shown);
        QVERIFY(hidden < shown);
    }

    // Pair has two published pages in subject Two and a hidden page in Other; Solo has one page.
    // Only Pair and Two get MultiPage -1.
    void multiPageMarksTopicsAndSubjects()
    {
        test::addPage(*m_site, {{"Category", "Solo"}, {"Section", "One"}});
        test::addPage(*m_site, {{"Category", "Pair"}, {"Section", "Two"}});
        test::addPage(*m_site, {{"Category", "Pair"}, {"Section", "Two"}});
        test::addPage(*m_site, {{"Category", "Pair"}, {"Section", "Other"}, {"Show_Page", 0}});
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Pages_Category  where MultiPage=-1")), "Category"),
                 QStringList{"Pair"});
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Pages_Section  where MultiPage=-1")), "Section"),
                 QStringList{"Two"});
        // Pages_Section has only two rows, One and Two, so a subject holding only a hidden page is
        // left out.
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Pages_Section")), "Section").size(), 2);
    }

    void nullTopicAndSubjectAreValidRows()
    {
        // The page has no topic or subject but is still a valid row.
        test::addPage(*m_site, {{"Title", "Loose"}});
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Article_Order")), "Title"), QStringList{"Loose"});
        auto topics = m_site->select(QStringLiteral("select * from List_Categories"));
        QVERIFY(topics);
        QCOMPARE(topics->size(), 1);
        // The empty topic name leaves nothing between "cat-" and ".htm".
        QCOMPARE(topics->front().text(QStringLiteral("link")), QStringLiteral("../categories/cat-.htm"));
    }

    // The order numbers here run against the names. Every list puts higher order numbers first:
    // Zoo (CatOrder 2) before Hobbies & Fun (1), Apes (SecOrder 2) before Bears (1), pages by
    // PageOrder 3, 2, 1 as Low, Middle, High.
    void listsFollowOrderNumbersAndLinks()
    {
        const qint64 low = test::addPage(*m_site,
                                         {{"Title", "Low"},
                                          {"Category", "Hobbies & Fun"},
                                          {"Section", "Rock 'n' Roll"},
                                          {"CatOrder", 1},
                                          {"SecOrder", 1},
                                          {"ArtOrder", 1},
                                          {"PageOrder", 3}});
        test::addPage(*m_site,
                      {{"Title", "High"},
                       {"Category", "Zoo"},
                       {"Section", "Bears"},
                       {"CatOrder", 2},
                       {"SecOrder", 1},
                       {"ArtOrder", 1},
                       {"PageOrder", 1}});
        test::addPage(*m_site,
                      {{"Title", "Middle"},
                       {"Category", "Zoo"},
                       {"Section", "Apes"},
                       {"CatOrder", 2},
                       {"SecOrder", 2},
                       {"ArtOrder", 1},
                       {"PageOrder", 2}});

        auto topics = m_site->select(QStringLiteral("select * from List_Categories"));
        QCOMPARE(texts(topics, "Text"), (QStringList{"Zoo", "Hobbies & Fun"}));
        // Topic links lowercase the name and keep its spaces and ampersand.
        QCOMPARE(texts(topics, "link"),
                 (QStringList{"../categories/cat-zoo.htm", "../categories/cat-hobbies & fun.htm"}));
        auto subjects = m_site->select(QStringLiteral("select * from List_Sections where category=?"), {"Zoo"});
        QCOMPARE(texts(subjects, "Text"), (QStringList{"Apes", "Bears"}));
        QCOMPARE(texts(subjects, "link"), (QStringList{"../sections/sect-apes.htm", "../sections/sect-bears.htm"}));
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from List_Pages")), "Text"),
                 (QStringList{"Low", "Middle", "High"}));
        // Article_Order and Pages_Article sort by CatOrder then SecOrder, both descending: Middle
        // (2, 2), High (2, 1), Low (1, 1).
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Article_Order")), "Title"),
                 (QStringList{"Middle", "High", "Low"}));
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Pages_Article")), "Title"),
                 (QStringList{"Middle", "High", "Low"}));
        // Page links are built from the ArtID as art-<ArtID>.htm.
        QCOMPARE(
            texts(m_site->select(QStringLiteral("select * from Mini_Articles where Category=?"), {"Hobbies & Fun"}),
                  "link"),
            QStringList{QStringLiteral("../articles/art-%1.htm").arg(low)});

        // Quick Link: a Topic or Subject with one published page links straight to it.
        QVERIFY(m_site->execute(QStringLiteral("UPDATE Options SET Quick_Link = -1 WHERE ID = 1")));
        // With Quick_Link on, Hobbies & Fun has one published page and links straight to it, while
        // Zoo has two and keeps its topic link. The single-page subject does the same in
        // List_Sections.
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from List_Categories")), "link"),
                 (QStringList{"../categories/cat-zoo.htm", QStringLiteral("../articles/art-%1.htm").arg(low)}));
        QCOMPARE(
            texts(m_site->select(QStringLiteral("select * from List_Sections where category=?"), {"Hobbies & Fun"}),
                  "link"),
            QStringList{QStringLiteral("../articles/art-%1.htm").arg(low)});
    }

    void linkViewsOfTheLinkTables()
    {
        // Two contact rows in one statement, with four bound values in column order.
        QVERIFY(m_site->execute(QStringLiteral("INSERT INTO Contact_Address (Text, Email) VALUES (?, ?), (?, ?)"),
                                {"Write", "me@home.example", "Club", "club@home.example"}));
        QVERIFY(m_site->execute(QStringLiteral("INSERT INTO External_Sites (Name, Link) VALUES (?, ?)"),
                                {"News", "http://news.example/"}));
        // Contact_Emails prefixes each address with mailto: and keeps the rows in insertion order.
        QCOMPARE(texts(m_site->select(QStringLiteral("select * from Contact_Emails")), "link"),
                 (QStringList{"mailto:me@home.example", "mailto:club@home.example"}));
        // External_Links renames Name to Text and passes Link through unchanged.
        auto external = m_site->select(QStringLiteral("select * from External_Links"));
        QCOMPARE(texts(external, "Text"), QStringList{"News"});
        QCOMPARE(texts(external, "link"), QStringList{"http://news.example/"});
    }

    // Writes through the Article_Order view, and the change must land in the Articles row. SQLite
    // views are read-only unless a trigger handles the write, so this fails if the template lacks
    // one.
    void articleOrderIsUpdatable()
    {
        const qint64 id = test::addPage(*m_site, {{"Title", "P"}});
        QVERIFY(m_site->execute(QStringLiteral("UPDATE Article_Order SET CatOrder = 7 WHERE ArtID = ?"), {id}));
        auto row = m_site->selectFirst(QStringLiteral("select CatOrder from Articles"));
        QVERIFY(row && row->has_value());
        QCOMPARE((*row)->number(QStringLiteral("CatOrder")), 7);
    }

    // Opens the configuration in the program folder read-only, so the shared file is never
    // changed.
    void configurationDatabase()
    {
        auto config = Database::open(
            test::programFolder() + QStringLiteral("/ZBR.CFN"), FileKind::Configuration, Database::Access::ReadOnly);
        QVERIFY2(config, qPrintable(config.error()));
        // "Order" is quoted because ORDER is an SQL keyword.
        QVERIFY(config->select(QStringLiteral("select * from Recent_Sites order by recent_sites.\"Order\"")));
        // Providers flagged list=-1 must include "[Other]" and have at least three entries.
        const QStringList listed =
            texts(config->select(QStringLiteral("select provider as field1 from providers where list=-1")), "field1");
        QVERIFY(listed.contains(QStringLiteral("[Other]")));
        QVERIFY(listed.size() >= 3);
        // Providers flagged free=-1 must exist, and each name must contain "(FREE)".
        const QStringList free =
            texts(config->select(QStringLiteral("select provider as field1 from providers where free=-1")), "field1");
        QVERIFY(!free.isEmpty());
        for (const QString& name : free)
            QVERIFY(name.contains(QStringLiteral("(FREE)")));
        QVERIFY(!texts(config->select(QStringLiteral("select * from Submit_Categories order by category")), "Category")
                     .isEmpty());
        // The configuration holds a single Options row that has a LocalBaseDir column.
        auto options = config->select(QStringLiteral("select * from Options"));
        QVERIFY(options);
        QCOMPARE(options->size(), 1);
        QVERIFY(options->front().has(QStringLiteral("LocalBaseDir")));
    }

private:
    // One temporary folder lives for the whole test object; each init copies the template into it.
    QTemporaryDir m_dir;
    // Optional so cleanup can close the connection and init can open a new one.
    std::optional<Database> m_site;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSiteSchema)
#include "test_site_schema.moc"
