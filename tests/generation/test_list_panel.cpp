/*
 * Qt Test cases for List_Panel_HTML and BuildContext::listRows over one site database.
 * initTestCase copies that database from the template once, and every test shares it. It adds five
 * pages over four published Topics plus one hidden Topic, and leaves exactly one external link and
 * no contact addresses. Each panel row puts its Other_Value and Quick_Link into a fresh
 * GenerationFixture and builds a BuildContext over the shared database. The whole generated panel
 * is then compared exactly with crlfLines text.
 */
#include "common/site_fixture.h"
#include "generation/list_panel.h"
#include "generation_fixture.h"
#include "site_data/file_kinds.h"

#include <QTest>

using namespace zembra;
using namespace zembra::test;

namespace {
// These separators go between entries and are passed as the style's separator. The vertical one
// also carries the CRLF that splits the expected lines.
const QString Vertical = "<BR>\r\n";
const QString Horizontal = "&nbsp;&nbsp;";
const QString FootBar = " | ";
// Topics is given as a list name, and Subjects as a query with one parameter, so both forms of
// ListSource are exercised.
const QString Topics = "List_Categories";
const QString Subjects = "SELECT * FROM List_Sections WHERE Category = ?";
} // namespace

class TestListPanel : public QObject
{
    Q_OBJECT

private:
    // The temporary folder holds the database copy for the life of the test object. m_site stays
    // empty until Database::open succeeds, because a Database is only made from an opened file.
    QTemporaryDir m_folder;
    std::optional<Database> m_site;

private Q_SLOTS:
    void initTestCase()
    {
        auto site = Database::open(copyTemplate(m_folder.path()), FileKind::SiteFile);
        QVERIFY2(site.ok(), qPrintable(site.error()));
        m_site.emplace(std::move(*site));
        // Shown is -1 for a published page and 0 for a hidden one. Pages are added in this order,
        // which is why the page links below run art-1 to art-3 for Alpha, Beta and Beta two.
        const auto page = [&](const QString& topic, const QString& subject, const QString& title, int shown) {
            addPage(*m_site, {{"Category", topic}, {"Section", subject}, {"Title", title}, {"Show_Page", shown}});
        };
        page("A", "S1", "Alpha", -1);
        page("B", "S2", "Beta", -1);
        page("B", "S3", "Beta two", -1);
        page("C", "S4", "Gamma", -1);
        // Topic D has only a hidden page, so it appears in no Topic list and has no Subjects.
        page("D", "S5", "Hidden", 0);
        // Clearing these tables first leaves External_Links with just the inserted row and
        // Contact_Emails empty.
        QVERIFY(m_site->execute("DELETE FROM External_Sites").ok());
        QVERIFY(m_site->execute("DELETE FROM Contact_Address").ok());
        QVERIFY(m_site->execute("UPDATE Options SET Quick_Link = 0").ok());
        // Both the name and the link contain '&', and the link also contains '#', for the unsafe
        // address row.
        QVERIFY(m_site
                    ->execute("INSERT INTO External_Sites (Name, Link) VALUES (?, ?)",
                              {"Club & Co", "http://club.example/a&b#c"})
                    .ok());
    }

    void panel_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("collapse");
        QTest::addColumn<QString>("subTopic"); // "" = no sub-list
        QTest::addColumn<QString>("currentSub");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("otherValue");
        QTest::addColumn<bool>("quickLink");
        QTest::addColumn<QString>("expected");

        // This opening cell is built from the style's width and colour, with ROWSPAN=2 added.
        const QString open = "<TD  BGCOLOR=FFFFCC WIDTH=150 ROWSPAN=2>";
        // The current entry B is printed in red without a link. The heading is set in italics
        // before the first entry, and every entry ends with the vertical separator.
        QTest::newRow("vertical with heading")
            << Topics << "B" << false << ""
            << "" << Vertical << "Topics"
            << "" << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I>Topics</I></FONT><BR>",
                          " <A HREF='../categories/cat-a.htm'><FONT Size=2 Face=\"Arial\">A</FONT></A><BR>",
                          " <FONT Size=2 Color=Red Face=\"Arial\">B</FONT><BR>",
                          " <A HREF='../categories/cat-c.htm'><FONT Size=2 Face=\"Arial\">C</FONT></A><BR>",
                          "</TD>"});
        // Lower-case "b" matches no entry, so all three are linked. The foot bar goes only between
        // entries, the last entry ends with <BR>, and an empty heading still leaves an empty
        // italic tag.
        QTest::newRow("no current entry, foot bar")
            << Topics << "b" << false << ""
            << "" << FootBar << ""
            << "" << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I></I></FONT>"
                          "<A HREF='../categories/cat-a.htm'><FONT Size=2 Face=\"Arial\">A</FONT></A> | "
                          "<A HREF='../categories/cat-b.htm'><FONT Size=2 Face=\"Arial\">B</FONT></A> | "
                          "<A HREF='../categories/cat-c.htm'><FONT Size=2 Face=\"Arial\">C</FONT></A><BR>",
                          "</TD>"});
        // txtSelectedLinkColor in Other_Value replaces red for the current page. Collapse is on,
        // but with four entries nothing is dropped.
        QTest::newRow("selected colour from the options")
            << "List_Pages"
            << "Gamma" << true << ""
            << "" << Horizontal << ""
            << "txtSelectedLinkColor=Green " << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I></I></FONT>"
                          "<A HREF='../articles/art-1.htm'><FONT Size=2 Face=\"Arial\">Alpha</FONT></A>&nbsp;&nbsp;"
                          "<A HREF='../articles/art-2.htm'><FONT Size=2 Face=\"Arial\">Beta</FONT></A>&nbsp;&nbsp;"
                          "<A HREF='../articles/art-3.htm'><FONT Size=2 Face=\"Arial\">Beta two</FONT></A>&nbsp;&nbsp;"
                          "<FONT Size=2 Color=Green Face=\"Arial\">Gamma</FONT><BR>",
                          "</TD>"});
        // With collapse on, a list of a single entry yields an empty panel.
        QTest::newRow("one entry collapsed") << "External_Links"
                                             << "" << true << ""
                                             << "" << Vertical << "Links"
                                             << "" << false << "";
        // Without collapse, the single link is kept. In the address, '&' and '#' become hyphens,
        // while the shown name keeps its '&'.
        QTest::newRow("one entry kept, unsafe address")
            << "External_Links"
            << "" << false << ""
            << "" << Vertical << ""
            << "" << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I></I></FONT><A HREF='http://club.example/a-b-c'><FONT "
                          "Size=2 Face=\"Arial\">Club & Co</FONT></A><BR>",
                          "</TD>"});
        // An empty list yields an empty string even with a heading and collapse off.
        QTest::newRow("empty list") << "Contact_Emails"
                                    << "" << false << ""
                                    << "" << Vertical << "Mail"
                                    << "" << false << "";
        // Subjects of the Topic named by subTopic are indented by three non-breaking spaces under
        // that Topic, and the current Subject S3 is red. Topic B itself stays a link because the
        // current entry is compared only against the Topic list here.
        QTest::newRow("indexed, current subject")
            << Topics << "B" << false << "B"
            << "S3" << Vertical << ""
            << "" << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I></I></FONT><A HREF='../categories/cat-a.htm'><FONT Size=2 "
                          "Face=\"Arial\">A</FONT></A><BR>",
                          " <A HREF='../categories/cat-b.htm'><FONT Size=2 Face=\"Arial\">B</FONT></A><BR>",
                          " &nbsp;&nbsp;&nbsp;<A HREF='../sections/sect-s2.htm'><FONT Size=2 "
                          "Face=\"Arial\">S2</FONT></A><BR>",
                          " &nbsp;&nbsp;&nbsp;<FONT Size=2 Color=Red Face=\"Arial\">S3</FONT><BR>",
                          " <A HREF='../categories/cat-c.htm'><FONT Size=2 Face=\"Arial\">C</FONT></A><BR>",
                          "</TD>"});
        // On a Topic page, the Topic is red and all of its Subjects stay links.
        QTest::newRow("indexed, topic page")
            << Topics << "C" << false << "C"
            << "" << Vertical << ""
            << "" << false
            << crlfLines({open,
                          " <FONT Size=2 Face=\"Arial\"><I></I></FONT><A HREF='../categories/cat-a.htm'><FONT Size=2 "
                          "Face=\"Arial\">A</FONT></A><BR>",
                          " <A HREF='../categories/cat-b.htm'><FONT Size=2 Face=\"Arial\">B</FONT></A><BR>",
                          " <FONT Size=2 Color=Red Face=\"Arial\">C</FONT><BR>",
                          " &nbsp;&nbsp;&nbsp;<A HREF='../sections/sect-s4.htm'><FONT Size=2 "
                          "Face=\"Arial\">S4</FONT></A><BR>",
                          "</TD>"});
        // With Quick_Link on and a Topic having a single Subject, that Subject row is left out and
        // only the red Topic remains.
        QTest::newRow("indexed, quick link one subject")
            << Topics << "A" << false << "A"
            << "S1" << Vertical << ""
            << "" << true
            << crlfLines(
                   {open,
                    " <FONT Size=2 Face=\"Arial\"><I></I></FONT><FONT Size=2 Color=Red Face=\"Arial\">A</FONT><BR>",
                    " <A HREF='../categories/cat-b.htm'><FONT Size=2 Face=\"Arial\">B</FONT></A><BR>",
                    " <A HREF='../categories/cat-c.htm'><FONT Size=2 Face=\"Arial\">C</FONT></A><BR>",
                    "</TD>"});
    }
    void panel()
    {
        QFETCH(QString, list);
        QFETCH(QString, current);
        QFETCH(bool, collapse);
        QFETCH(QString, subTopic);
        QFETCH(QString, currentSub);
        QFETCH(QString, separator);
        QFETCH(QString, heading);
        QFETCH(QString, otherValue);
        QFETCH(bool, quickLink);
        QFETCH(QString, expected);

        GenerationFixture fixture;
        fixture.settings.setValue("Other_Value", otherValue);
        fixture.settings.setYes("Quick_Link", quickLink);
        // Each row gets its own context over the shared database, so settings changed here do not
        // leak into other rows.
        BuildContext context(fixture.settings, fixture.root.path() + "/site", fixture.messages, &*m_site);
        // The expected output uses the style's font size 2 and shows no trace of the last field,
        // "Size=10 ".
        const Panel_Style style{"WIDTH=150", "FFFFCC", separator, heading, 2, "Size=10 "};
        // The sub-list stays empty when the row's subTopic is blank, which matches the "" = no
        // sub-list column.
        std::optional<ListSource> subList;
        if (!subTopic.isEmpty())
            subList = ListSource{Subjects, {subTopic}};
        const auto panel = List_Panel_HTML(context, style, {list, {}}, current, collapse, subList, currentSub);
        QVERIFY2(panel.ok(), qPrintable(panel.error()));
        QCOMPARE(*panel, expected);
    }

    // A Topic's Subjects taken from the list read once agree with the query run for that Topic.
    void filteredList_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two subjects") << "B" << QStringList{"S2", "S3"};
        QTest::newRow("letter case ignored") << "b" << QStringList{"S2", "S3"};
        // Only hidden pages, an unknown Topic, a blank name and a null string all yield no rows,
        // through either path.
        QTest::newRow("hidden pages only") << "D" << QStringList{};
        QTest::newRow("no such topic") << "Z" << QStringList{};
        QTest::newRow("blank") << "" << QStringList{};
        QTest::newRow("null") << QString() << QStringList{};
    }
    void filteredList()
    {
        QFETCH(QString, topic);
        QFETCH(QStringList, expected);
        GenerationFixture fixture;
        BuildContext context(fixture.settings, fixture.root.path() + "/site", fixture.messages, &*m_site);
        const auto texts = [](const Rows& rows) {
            QStringList list;
            for (const Row& row : rows)
                list << row.text("Text");
            return list;
        };
        for (int round = 0; round < 2; ++round) { // the second round reads the shared list
            // Filters the List_Sections list on its Category column by the topic, whose letter
            // case is ignored, as the second row shows.
            const auto filtered = context.listRows({"List_Sections", {}, "Category", topic});
            QVERIFY2(filtered.ok(), qPrintable(filtered.error()));
            QCOMPARE(texts(*filtered), expected);
        }
        // The parameterised query must give the same Subjects in the same order as the filtered
        // list.
        const auto queried = context.listRows({Subjects, {topic}});
        QVERIFY2(queried.ok(), qPrintable(queried.error()));
        QCOMPARE(texts(*queried), expected);
    }

    void unreadableListsFail()
    {
        // Three cases must fail: an unknown list name, a query over Articles that selects only
        // Category, and an unknown sub-list beside a valid Topic list.
        GenerationFixture fixture;
        BuildContext context(fixture.settings, fixture.root.path() + "/site", fixture.messages, &*m_site);
        const Panel_Style style{"", " ", Vertical, "", 1, ""};
        QVERIFY(!List_Panel_HTML(context, style, {"No_Such_List", {}}, "", false).ok());
        QVERIFY(!List_Panel_HTML(context, style, {"SELECT Category FROM Articles", {}}, "", false).ok());
        QVERIFY(!List_Panel_HTML(context, style, {Topics, {}}, "A", false, ListSource{"No_Such_List", {}}, "").ok());
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestListPanel)
#include "test_list_panel.moc"
