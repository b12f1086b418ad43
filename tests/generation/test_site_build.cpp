/*
 * Tests whole-site builds run through the fixture's view(). Each test seeds pages, which default
 * to Topic Walks and Subject Hills, plus external-link and contact rows. It puts options into the
 * session's live settings, builds into the fixture's temp folder, and inspects the files under
 * articles, categories, sections, images and Index.htm. Layouts are checked by the order of the
 * marker comments the generator writes before each area, and by cell openings found after the
 * first marker. Other tests check the recorded progress, status and menu calls, the stored update
 * date, repeated builds, failure paths and a build started from inside another.
 */
#include "build_fixture.h"
#include "generation/generation_context.h"
#include "generation_fixture.h"
#include "support/dates.h"

#include <QTest>

using namespace zembra;

namespace {

// Marker comments the generator writes ahead of each area; which of them appear, and in what
// order, shows which layout was built.
const QString CategoryMarker = "<!-- ZBR Category links area -->";
const QString IndexedMarker = "<!-- ZBR Indexed links area -->";
const QString SectionMarker = "<!-- ZBR Section links area -->";
const QString ContentMarker = "<!-- ZBR Content area -->";
const QString LinksMarker = "<!-- ZBR Links area -->";
const QString EmailMarker = "<!-- ZBR Email area -->";
const QString AdvertMarker = "<!-- ZBR Advert box -->";
const QString NavBarMarker = "<!-- ZBR Base nav bar area -->";

// The positions of the texts in the page, failing when one is missing or out of order.
bool inOrder(const QString& page, const QStringList& texts, QString* problem)
{
    // Each search starts just past the end of the previous match, so the texts must appear in
    // sequence without overlapping: {"a", "b"} fails on "ba", because after "a" at 1 nothing is
    // left to search.
    qsizetype from = 0;
    for (const QString& text : texts) {
        const qsizetype at = page.indexOf(text, from);
        if (at < 0) {
            *problem = "missing or out of order: " + text;
            return false;
        }
        from = at + text.size();
    }
    return true;
}

// The content cell of a page titled First with intro "Intro" and body "Body", no picture,
// no you-are-here line and no links, in plain fonts.
QString contentCell(const QString& attributes)
{
    // attributes starts with its own blank, so " ROWSPAN=4" gives "<TD  ROWSPAN=4>" with two
    // blanks, while the empty Layered value gives "<TD >".
    return "<TD " + attributes +
           ">\r\n"
           " <TABLE vspace=20 CELLSPACING=0 BORDER=0>\r\n"
           "  <TBODY>\r\n"
           "   <TR VALIGN=TOP >\r\n"
           "    <TD >\r\n"
           "     <B>First</B>\r\n"
           "    </TD>\r\n"
           "   </TR>\r\n"
           "   <TR VALIGN=TOP height=8>\r\n"
           "    <TD >\r\n"
           "    \r\n"
           "    </TD>\r\n"
           "   </TR>\r\n"
           "  </TBODY>\r\n"
           " </TABLE>\r\n"
           " Intro<BR>\r\n"
           " <BR>\r\n"
           " Body\r\n"
           "</TD>\r\n";
}

} // namespace

class TestSiteBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two Topics, the first with two Subjects; every layout with every "Navigate by" value.
    void buildsEachLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("fileUnder");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QStringList>("lines");
        // The foot areas for external links, e-mail, the base nav bar and the advert follow the
        // content in every row that has navigation.
        const QStringList foot{LinksMarker, EmailMarker, NavBarMarker, AdvertMarker};
        // The Topic panel spans one row and the Subject panel five, beside a content cell spanning
        // four; these openings are searched for in order from the first marker.
        const QString topicCell = "<TD  WIDTH=150 ROWSPAN=1>";
        const QString subjectCell = "<TD  WIDTH=150 ROWSPAN=5>";
        const QString content = "<TD  ROWSPAN=4>";
        QTest::newRow("left edge") << "Left Edge"
                                   << "Topic/Subject"
                                   << QStringList{CategoryMarker, SectionMarker, ContentMarker} + foot
                                   << QStringList{topicCell, subjectCell, content};
        QTest::newRow("channel") << "Channel"
                                 << "Topic/Subject" << QStringList{CategoryMarker, ContentMarker, SectionMarker} + foot
                                 << QStringList{topicCell, content, subjectCell};
        // The Indexed layout has no Subject area; Subjects appear indented with &nbsp; under their
        // Topic, inside one index area.
        QTest::newRow("indexed") << "Indexed"
                                 << "Topic/Subject" << QStringList{IndexedMarker, ContentMarker} + foot
                                 << QStringList{topicCell, "&nbsp;&nbsp;&nbsp;", content};
        // Layered: three rows, spans of 1 and no width, a content cell without a span.
        QTest::newRow("layered") << "Layered"
                                 << "Topic/Subject" << QStringList{CategoryMarker, SectionMarker, ContentMarker} + foot
                                 << QStringList{"<TD   ROWSPAN=1>", "</TR>", "<TD   ROWSPAN=1>", "</TR>", "<TD >"};
        // Every layout is also built navigated by page title, with a "Pages" heading that Layered
        // leaves empty, and with no navigation at all. With no navigation only the content marker
        // is expected, and the whole page is compared instead of cell openings.
        for (const QString& layout : QStringList{"Left Edge", "Indexed", "Layered", "Channel"}) {
            QTest::addRow("%s by page title", qPrintable(layout))
                << layout << "Page Title" << QStringList{CategoryMarker, ContentMarker} + foot
                << QStringList{QString(layout == "Layered" ? "<I></I>" : "<I>Pages</I>")};
            QTest::addRow("%s by none", qPrintable(layout))
                << layout << "(None)" << QStringList{ContentMarker} << QStringList{};
        }
    }
    void buildsEachLayout()
    {
        QFETCH(QString, layout);
        QFETCH(QString, fileUnder);
        QFETCH(QStringList, markers);
        QFETCH(QStringList, lines);
        test::BuildFixture fixture;
        // The id of First names its file art-1.htm, the page inspected below.
        const qint64 first = fixture.addPage({{"Title", "First"}});
        fixture.addPage({{"Title", "Second"}, {"Section", "Dales"}});
        fixture.addPage({{"Title", "Third"}, {"Category", "Food"}, {"Section", "Pies"}});
        // One external site and one contact address give the links and e-mail areas something to
        // list.
        fixture.run("INSERT INTO External_Sites (Name, Link) VALUES ('Maps', 'http://maps.example/')");
        fixture.run("INSERT INTO Contact_Address (Text, Email) VALUES ('Secretary', 'sec@example.org')");
        SiteSession& session = fixture.session();
        // Live edits, not saved yet: the build reads them.
        session.settings().setValue("Site_Layout", layout);
        session.settings().setValue("File_Under", fileUnder);
        session.settings().setValue("Show_Ext_Links", -1);
        session.settings().setValue("Show_Email_Links", -1);
        session.settings().setValue("Repeat_Categories", -1);

        const ViewResult result = fixture.view();
        QCOMPARE(int(result.outcome), int(ViewResult::Outcome::Built));
        QCOMPARE(fixture.filesIn("articles"), QStringList({"art-1.htm", "art-2.htm", "art-3.htm"}));
        // Highlight pages for Topics and Subjects are written only when pages are filed by
        // Topic/Subject; the file lists come back sorted by name.
        const bool highlights = fileUnder == "Topic/Subject";
        QCOMPARE(fixture.filesIn("categories"),
                 highlights ? QStringList({"cat-food.htm", "cat-walks.htm"}) : QStringList());
        QCOMPARE(fixture.filesIn("sections"),
                 highlights ? QStringList({"sect-dales.htm", "sect-hills.htm", "sect-pies.htm"}) : QStringList());

        const QString page = fixture.page(QString("articles/art-%1.htm").arg(first));
        QString problem;
        // With no navigation the page is bare: a one-line head, the content marker and the content
        // cell. It has none of the framing the other modes add, so the test ends here.
        if (fileUnder == "(None)") {
            // Layered content cells carry no span; the other layouts span the four rows beside the
            // panels.
            const QString cellAttributes = layout == "Layered" ? QString() : QString(" ROWSPAN=4");
            QCOMPARE(page,
                     "<HTML><TITLE>First</TITLE><BODY  BGCOLOR=FFFFFF>\r\n" + ContentMarker + "\r\n" +
                         contentCell(cellAttributes) + "</BODY></HTML>\r\n");
            return;
        }
        QVERIFY2(page.startsWith("<HTML>\r\n\r\n<!-- Zembra generated site, visit "), qPrintable(page.left(80)));
        QVERIFY(page.endsWith(" for information -->\r\n\r\n</HTML>\r\n\r\n"));
        // The window title joins site name, Topic, Subject and page with " > " after "Club : ".
        QVERIFY(page.contains("\r\n<HEAD>\r\n<TITLE>Club : Walks > Hills > First</TITLE>\r\n</HEAD>\r\n\r\n"
                              "<meta name=\"Author\" content=\"Zembra\">\r\n"
                              "<meta name=\"ROBOTS\" CONTENT=\"ALL\">\r\n"));
        QVERIFY2(inOrder(page, markers, &problem), qPrintable(problem));
        // Cell openings are searched only from the first marker onward, so matching text earlier
        // in the page cannot satisfy them.
        QVERIFY2(inOrder(page.mid(page.indexOf(markers.first())), lines, &problem), qPrintable(problem));
        // The Subject area must be absent in exactly the rows that do not expect its marker.
        QCOMPARE(page.contains(SectionMarker), markers.contains(SectionMarker));
        QVERIFY(page.contains("  <BR><TABLE  WIDTH=760>\r\n"));
        QVERIFY(page.contains("<A HREF='http://maps.example/'>Maps</A>"));
        QVERIFY(page.contains("<A HREF='mailto:sec@example.org'>Secretary</A>"));
        QVERIFY(page.contains("for your free evaluation copy.</FONT></CENTRE>"));
        // Navigated by page title, other pages are linked by title and no Topic page is linked,
        // since none is written.
        if (fileUnder == "Page Title") {
            QVERIFY(page.contains("<A HREF='../articles/art-2.htm'>Second</A>"));
            QVERIFY(!page.contains("../categories/"));
        } else {
            QVERIFY(page.contains("<A HREF='../categories/cat-food.htm'>Food</A>"));
            // The current Topic stands unlinked, except in the index, which links every Topic.
            QCOMPARE(page.contains("<A HREF='../categories/cat-walks.htm'>Walks</A>"), layout == "Indexed");
            QVERIFY(page.contains("<A HREF='../sections/sect-dales.htm'>Dales</A>"));
        }
    }

    // Single fragments of article and highlight pages, in a site whose Topic Walks holds the
    // pages First (Subject Hills) and Second (Subject Dales), in this order, and whose Topic
    // Food holds Pie. "%pictures%" stands for the folder of the test's pictures one.gif and two.gif.
    void writesPageFragments_data()
    {
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QVariantMap>("first"); // fields of the page First
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");

        // Show_Page here is not a setting: writesPageFragments uses it to unpublish Second and
        // Pie, so First is alone in its list and gets only a Home link to itself.
        QTest::newRow("single page in its list: Home link only")
            << QVariantMap{{"Show_PrevNextLinks", -1}, {"File_Under", "(None)"}, {"Show_Page", 0}} << QVariantMap{}
            << "articles/art-1.htm" << QStringList{"Body<BR><P ALIGN=RIGHT><a href='art-1.htm'>Home</a> | <P><BR>\r\n"}
            << QStringList{};
        // A picture with a numeric size gets that width, sits in a table floated by Image_Align
        // between spacer cells 20 wide, and has its caption bold in a row beneath.
        QTest::newRow("picture 120 wide, floating right with its caption")
            << QVariantMap{}
            << QVariantMap{{"Image", "%pictures%/one.gif"},
                           {"Image_Size", "120"},
                           {"Image_Align", "Right"},
                           {"Image_Strap", "Cap"}}
            << "articles/art-1.htm"
            << QStringList{test::crlfLines(
                   {"      </TABLE>",
                    "      <TABLE vspace=10 width=1 cellpadding=0 cellspacing=0 border=0 align=Right>",
                    "       <TBODY>",
                    "        <TR VALIGN=TOP >",
                    "         <TD width=20>",
                    "          &nbsp;&nbsp;",
                    "         </TD>",
                    "         <TD border=0>",
                    "          <IMG width=120 alt=\"\" hspace=0 vspace=0 border=0 align=left SRC='../images/one.gif'>",
                    "         </TD>",
                    "         <TD width=20>",
                    "          &nbsp;&nbsp;",
                    "         </TD>",
                    "        </TR>",
                    "        <TR VALIGN=TOP >",
                    "         <TD >",
                    "         ",
                    "         </TD>",
                    "         <TD align=left>",
                    "          <font size=-1><B>Cap</B></font>",
                    "         </TD>",
                    "        </TR>",
                    "        <TR VALIGN=TOP >",
                    "         <TD height=2>",
                    "         ",
                    "         </TD>",
                    "        </TR>",
                    "       </TBODY>",
                    "      </TABLE>",
                    "      Intro<BR>"})}
            << QStringList{};
        // With size Auto the IMG tag carries no width, leaving two blanks after IMG.
        QTest::newRow("picture of its own size")
            << QVariantMap{} << QVariantMap{{"Image", "%pictures%/one.gif"}, {"Image_Size", "Auto"}}
            << "articles/art-1.htm"
            << QStringList{"<IMG  alt=\"\" hspace=0 vspace=0 border=0 align=left SRC='../images/one.gif'>\r\n"}
            << QStringList{};
        // With AutoIntro the page shows neither the page picture nor an intro paragraph; the title
        // table is followed straight by the body.
        QTest::newRow("automatic intro: neither picture nor intro paragraph")
            << QVariantMap{} << QVariantMap{{"Image", "%pictures%/one.gif"}, {"AutoIntro", -1}} << "articles/art-1.htm"
            << QStringList{"      </TABLE>\r\n      Body\r\n     </TD>\r\n"} << QStringList{"one.gif", "Intro"};
        // A null Section leaves the Subject empty between its separators, in both the window title
        // and the you-are-here line.
        QTest::newRow("page without Subject")
            << QVariantMap{{"Show_YouAreHere", -1}}
            << QVariantMap{{"Section", QVariant(QMetaType::fromType<QString>())}} << "articles/art-1.htm"
            << QStringList{"<TITLE>Club : Walks >  > First</TITLE>",
                           "          <i>Viewing<!/i> Walks >  Page</I><BR>\r\n"}
            << QStringList{};
        // Moving First to Dales leaves Walks with one Subject. Auto_Collapse then writes the
        // Subject area empty, and the content cell spans four rows, not five.
        QTest::newRow("collapsed Subject panel of a one-Subject Topic")
            << QVariantMap{{"Auto_Collapse", -1}} << QVariantMap{{"Section", "Dales"}} << "articles/art-1.htm"
            << QStringList{"     </TD>\r\n     \r\n     <!-- ZBR Section links area -->\r\n     \r\n"
                           "     <!-- ZBR Content area -->\r\n     <TD  ROWSPAN=4>\r\n"}
            << QStringList{"ROWSPAN=5"};
        // Empty width options are written as bare WIDTH= attributes rather than being left out.
        QTest::newRow("empty widths stay bare")
            << QVariantMap{{"CatWidth", ""}, {"TotalWidth", ""}, {"Repeat_Categories", -1}} << QVariantMap{}
            << "articles/art-1.htm"
            << QStringList{"  <TABLE  CELLPADDING=\"0\"  CELLSPACING=\"0\"  BORDER=\"0\"  WIDTH=>\r\n",
                           "     <TD  WIDTH= ROWSPAN=1>\r\n",
                           "  <BR><TABLE  WIDTH=>\r\n",
                           "  <TABLE WIDTH=>\r\n"}
            << QStringList{};
        const QVariantMap linkRows{{"Show_Ext_Links", -1},
                                   {"Show_Email_Links", -1},
                                   {"Ext_Link_Heading", "Links"},
                                   {"Ext_Link_Backgroud", "DDDDDD"},
                                   {"Email_Heading", "Mail"},
                                   {"Email_Background", "EEEEEE"}};
        // External links and e-mail links each get their own row, with a heading and the
        // background their options name.
        QTest::newRow("external links, then e-mail links with their own heading and background")
            << linkRows << QVariantMap{} << "articles/art-1.htm"
            << QStringList{test::crlfLines({"    ",
                                            "    <!-- ZBR Links area -->",
                                            "    <TR VALIGN=TOP >",
                                            "     <TD  BGCOLOR=DDDDDD  ROWSPAN=1>",
                                            "      <I>Links</I><BR>",
                                            "      <A HREF='http://maps.example/'>Maps</A><BR>",
                                            "     </TD>",
                                            "    </TR>",
                                            "    ",
                                            "    <!-- ZBR Email area -->",
                                            "    <TR VALIGN=TOP >",
                                            "     <TD  BGCOLOR=EEEEEE  ROWSPAN=1>",
                                            "      <I>Mail</I><BR>",
                                            "      <A HREF='mailto:sec@example.org'>Secretary</A><BR>",
                                            "     </TD>",
                                            "    </TR>",
                                            "   </TBODY>"})}
            << QStringList{};
        QVariantMap layeredLinks = linkRows;
        layeredLinks.insert("Site_Layout", "Layered");
        // In Layered the headings sit on the same line as their links, separated by &nbsp;&nbsp;,
        // and the external heading carries a trailing blank.
        QTest::newRow("layered link rows: the external heading ends in a blank")
            << layeredLinks << QVariantMap{} << "articles/art-1.htm"
            << QStringList{"      <I>Links </I>&nbsp;&nbsp;<A HREF='http://maps.example/'>Maps</A><BR>\r\n",
                           "      <I>Mail</I>&nbsp;&nbsp;<A HREF='mailto:sec@example.org'>Secretary</A><BR>\r\n"}
            << QStringList{};
        // Navigated by page title, the foot bar lists every page in page order, First (3), Second
        // (2), Pie (1). The current page Pie is shown in a red font, unlinked.
        QTest::newRow("foot bar of pages")
            << QVariantMap{{"File_Under", "Page Title"}, {"Repeat_Categories", -1}} << QVariantMap{}
            << "articles/art-3.htm"
            << QStringList{test::crlfLines({"  <BR><TABLE  WIDTH=760>",
                                            "   <TBODY>",
                                            "    <TR VALIGN=TOP >",
                                            "     <TD >",
                                            "      <CENTER>",
                                            "       <I></I><A HREF='../articles/art-1.htm'>First</A> | "
                                            "<A HREF='../articles/art-2.htm'>Second</A> | "
                                            "<FONT Size=4 Color=Red Face=\"Arial\">Pie</FONT><BR>",
                                            "      </CENTER>",
                                            "     </TD>",
                                            "    </TR>",
                                            "   </TBODY>",
                                            "  </TABLE>"})}
            << QStringList{};
        // With an automatic intro, the Topic page shows the body's first picture linked to the
        // page, drops both img tags from the intro text, and leaves out the second picture.
        QTest::newRow("automatic intro with two pictures: the first, linked, on the highlight page")
            << QVariantMap{}
            << QVariantMap{{"AutoIntro", -1},
                           {"Body",
                            "<P>Look <img src=\"%pictures%/one.gif\"> and <img src=\"%pictures%/two.gif\"> "
                            "here</P>"}}
            << "categories/cat-walks.htm"
            << QStringList{test::crlfLines(
                   {"         <TABLE align=left>",
                    "          <TBODY>",
                    "           <TR VALIGN=TOP><TD >",
                    "            <A HREF='../articles/art-1.htm'><FONT Size=4 Face=\"Arial\"><IMG  "
                    "SRC='../images/one.gif'></FONT></A>",
                    "           </TD>",
                    "           </TR>",
                    "          </TBODY>",
                    "         </TABLE>",
                    "         Look  and  here  <BR><a href=../articles/art-1.htm>more...</a>"
                    "<BR><BR>"})}
            << QStringList{"two.gif"};
        // A Subject page in a non-Indexed layout names only its Topic on the Viewing line and
        // links every Subject of the Topic, its own Hills included, so no red Hills appears.
        QTest::newRow("Subject page outside the index: Topic alone, every Subject linked")
            << QVariantMap{{"Show_YouAreHere", -1}} << QVariantMap{} << "sections/sect-hills.htm"
            << QStringList{"<TITLE>Club : Walks > Hills</TITLE>",
                           test::crlfLines({"     <TD  WIDTH=150 ROWSPAN=3>",
                                            "      <I>In Walks</I><BR>",
                                            "      <A HREF='../sections/sect-hills.htm'>Hills</A><BR>",
                                            "      <A HREF='../sections/sect-dales.htm'>Dales</A><BR>",
                                            "     </TD>"}),
                           test::crlfLines({"          <TABLE >",
                                            "           <TBODY>",
                                            "            <TD >",
                                            "             <i>Viewing:<!/i> Walks</i>",
                                            "            </TD>",
                                            "           </TBODY>",
                                            "          </TABLE>"}),
                           "<TD  ROWSPAN=3>\r\n"}
            << QStringList{"Color=Red Face=\"Arial\">Hills<"};
        // A Layered Topic page closes its content row and then writes four empty rows; no panel
        // spans three rows.
        QTest::newRow("layered highlight page: four empty rows after the content")
            << QVariantMap{{"Site_Layout", "Layered"}} << QVariantMap{} << "categories/cat-food.htm"
            << QStringList{"<TD >\r\n      <TABLE CELLSPACING=1>\r\n",
                           test::crlfLines({"     </TD>",
                                            "    </TR>",
                                            "    <TR VALIGN=TOP >",
                                            "    ",
                                            "    </TR>",
                                            "    <TR VALIGN=TOP >",
                                            "    ",
                                            "    </TR>",
                                            "    <TR VALIGN=TOP >",
                                            "    ",
                                            "    </TR>",
                                            "    <TR VALIGN=TOP >",
                                            "    ",
                                            "    </TR>",
                                            "   </TBODY>",
                                            "  </TABLE>"})}
            << QStringList{"ROWSPAN=3"};
    }
    void writesPageFragments()
    {
        QFETCH(QVariantMap, options);
        QFETCH(QVariantMap, first);
        QFETCH(QString, file);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        test::BuildFixture fixture;
        const QString pictures = fixture.folder();
        // Only the GIF header is written; the build copies the pictures into images.
        for (const QString& name : {QString("one.gif"), QString("two.gif")}) {
            QFile picture(pictures + "/" + name);
            QVERIFY(picture.open(QIODevice::WriteOnly));
            picture.write("GIF89a");
        }
        // Replaces the placeholder with the fixture folder wherever a page field or an expected
        // text uses it.
        const auto withPictures = [&pictures](QString text) {
            return text.replace("%pictures%", pictures);
        };
        // Order fields fix the expected order: First (SecOrder 2) comes before Second (SecOrder 1)
        // in Walks, and Food (CatOrder 1) follows Walks (CatOrder 2).
        QVariantMap fields{{"Title", "First"}, {"CatOrder", 2}, {"SecOrder", 2}, {"ArtOrder", 1}, {"PageOrder", 3}};
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            fields[it.key()] = it->typeId() == QMetaType::QString ? QVariant(withPictures(it->toString())) : *it;
        fixture.addPage(fields);
        // Show_Page defaults to -1 when absent, so the other two pages stay published unless a row
        // sets it to 0.
        const bool alone = options.value("Show_Page", -1).toInt() == 0; // the other pages unpublished
        fixture.addPage({{"Title", "Second"},
                         {"Section", "Dales"},
                         {"CatOrder", 2},
                         {"SecOrder", 1},
                         {"ArtOrder", 1},
                         {"PageOrder", 2},
                         {"Show_Page", alone ? 0 : -1}});
        fixture.addPage({{"Title", "Pie"},
                         {"Category", "Food"},
                         {"Section", "Pies"},
                         {"CatOrder", 1},
                         {"SecOrder", 1},
                         {"ArtOrder", 1},
                         {"PageOrder", 1},
                         {"Show_Page", alone ? 0 : -1}});
        fixture.run("INSERT INTO External_Sites (Name, Link) VALUES ('Maps', 'http://maps.example/')");
        fixture.run("INSERT INTO Contact_Address (Text, Email) VALUES ('Secretary', 'sec@example.org')");
        // Every option except Show_Page goes into the live settings before the build.
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            if (it.key() != "Show_Page")
                fixture.session().settings().setValue(it.key(), *it);
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        const QString page = fixture.page(file);
        // Present texts get the placeholder replaced before searching; absent texts are searched
        // as written.
        for (const QString& text : present)
            QVERIFY2(page.contains(withPictures(text)), qPrintable("missing: " + text));
        for (const QString& text : absent)
            QVERIFY2(!page.contains(text), qPrintable("present: " + text));
    }

    void linksPreviousAndNextPages()
    {
        test::BuildFixture fixture;
        // Giving page i the order 4 - i makes Page 1 the highest, so it is first in the list and
        // written as art-1.
        for (int i = 1; i <= 3; ++i)
            fixture.addPage({{"Title", QString("Page %1").arg(i)},
                             {"CatOrder", 1},
                             {"SecOrder", 1},
                             {"ArtOrder", 4 - i},
                             {"PageOrder", 4 - i}});
        fixture.setOption("Show_PrevNextLinks", -1);
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // Every page's Home link points to art-1.htm, the first page.
        const QString home = "<BR><P ALIGN=RIGHT><a href='art-1.htm'>Home</a> | ";
        // The first page has no Previous link, and the last, below, has no Next link.
        QVERIFY(fixture.page("articles/art-1.htm").contains(home + "<a href='art-2.htm'>Next</a><P><BR>"));
        QVERIFY(fixture.page("articles/art-2.htm")
                    .contains(home + "<a href='art-1.htm'>Previous</a> | <a href='art-3.htm'>Next</a><P><BR>"));
        QVERIFY(fixture.page("articles/art-3.htm").contains(home + "<a href='art-2.htm'>Previous</a><P><BR>"));
        // A second build starts again without a Previous link.
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // The rebuilt first page still has no Previous link, so the previous-page state from the
        // first build does not carry over.
        QVERIFY(fixture.page("articles/art-1.htm").contains(home + "<a href='art-2.htm'>Next</a><P><BR>"));
    }

    void writesHighlightPagesByQuickLink_data()
    {
        QTest::addColumn<bool>("quickLink");
        QTest::addColumn<QStringList>("topics");
        QTest::addColumn<QStringList>("subjects");
        QTest::newRow("off") << false << QStringList{"cat-food.htm", "cat-walks.htm"}
                             << QStringList{"sect-hills.htm", "sect-pies.htm"};
        // With Quick Link, Food and Pies each hold a single page and get no highlight page.
        QTest::newRow("on") << true << QStringList{"cat-walks.htm"} << QStringList{"sect-hills.htm"};
    }
    void writesHighlightPagesByQuickLink()
    {
        QFETCH(bool, quickLink);
        QFETCH(QStringList, topics);
        QFETCH(QStringList, subjects);
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "One"}});
        fixture.addPage({{"Title", "Two"}});
        fixture.addPage({{"Title", "Pie"}, {"Category", "Food"}, {"Section", "Pies"}});
        fixture.setOption("Quick_Link", quickLink ? -1 : 0);
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        QCOMPARE(fixture.filesIn("categories"), topics);
        QCOMPARE(fixture.filesIn("sections"), subjects);
        // With Quick Link the single-page Topic links straight to its page.
        const QString walks = fixture.page("categories/cat-walks.htm");
        // Exactly one of the two links is written for Food, depending on Quick Link.
        QCOMPARE(walks.contains("<A HREF='../articles/art-3.htm'>Food</A>"), quickLink);
        QCOMPARE(walks.contains("<A HREF='../categories/cat-food.htm'>Food</A>"), !quickLink);
    }

    // Twelve pages with pictures: the first ten entries show theirs, the last two none.
    void writesATwelveEntryHighlightPage()
    {
        test::BuildFixture fixture;
        // Each picture file holds only a GIF header; the order 13 - i puts Walk 1 first.
        for (int i = 1; i <= 12; ++i) {
            const QString picture = fixture.folder() + QString("/pic%1.gif").arg(i);
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("GIF89a");
            fixture.addPage({{"Title", QString("Walk %1").arg(i)},
                             {"Image", picture},
                             {"CatOrder", 1},
                             {"SecOrder", 1},
                             {"ArtOrder", 13 - i},
                             {"PageOrder", 13 - i}});
        }
        fixture.setOption("Show_YouAreHere", -1);
        fixture.setOption("Site_Layout", "Indexed");
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        const QString topicPage = fixture.page("categories/cat-walks.htm");
        // All twelve entries are written, each ending in its more link.
        QCOMPARE(topicPage.count(">more...</a><BR><BR>"), 12);
        QVERIFY(topicPage.contains("<i>Viewing:<!/i> Walks</i>"));
        for (int i = 1; i <= 12; ++i)
            QCOMPARE(topicPage.contains(QString("SRC='../images/pic%1.gif'").arg(i)), i <= 10);
        // Every picture is copied, shown or not, so images holds twelve pictures and the logo.
        QCOMPARE(fixture.filesIn("images").size(), 13); // the twelve pictures and the logo
        // In the Indexed layout a Subject page names its Topic and Subject.
        QVERIFY(fixture.page("sections/sect-hills.htm").contains("<i>Viewing<!/i> > Walks > Hills</i>"));
    }

    void handlesNamesWithAmpersandsAndApostrophes()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Kites"}, {"Category", "Hobbies & Fun"}, {"Section", "Rock 'n' Roll"}});
        fixture.addPage({{"Title", "Darts"}, {"Category", "Hobbies & Fun"}, {"Section", "Pub \"Games\""}});
        fixture.addPage({{"Title", "Shed"}, {"Category", "Dad's Den"}, {"Section", "Tools"}});
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // Each character that is not a letter or digit becomes '-', so "Dad's Den" gives dad-s-den
        // and "Pub \"Games\"" gives pub--games-.
        QCOMPARE(fixture.filesIn("categories"), QStringList({"cat-dad-s-den.htm", "cat-hobbies---fun.htm"}));
        QCOMPARE(fixture.filesIn("sections"),
                 QStringList({"sect-pub--games-.htm", "sect-rock--n--roll.htm", "sect-tools.htm"}));
        const QString kites = fixture.page("articles/art-1.htm");
        // Link text keeps the quotes and apostrophe unchanged; only the file names are altered.
        QVERIFY(kites.contains("<A HREF='../sections/sect-pub--games-.htm'>Pub \"Games\"</A>"));
        QVERIFY(kites.contains("<A HREF='../categories/cat-dad-s-den.htm'>Dad's Den</A>"));
        QVERIFY(fixture.page("articles/art-3.htm").contains("<I>In Dad's Den</I>"));
        QVERIFY(fixture.page("categories/cat-dad-s-den.htm").contains(">more...</a>"));
    }

    // Navigated by page title the pages are written in descending page order, without
    // highlight pages; with no page published nothing is written, yet the build completes.
    void writesPagesByTitleInPageOrder()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Low"}, {"CatOrder", 2}, {"SecOrder", 1}, {"ArtOrder", 1}, {"PageOrder", 1}});
        fixture.addPage({{"Title", "High"}, {"CatOrder", 1}, {"SecOrder", 1}, {"ArtOrder", 1}, {"PageOrder", 3}});
        fixture.addPage({{"Title", "Middle"}, {"CatOrder", 3}, {"SecOrder", 1}, {"ArtOrder", 1}, {"PageOrder", 2}});
        fixture.setOption("File_Under", "Page Title");
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // Pages are created in descending PageOrder (3, 2, 1) whatever their CatOrder, and the
        // empty string clears the status at the end.
        QCOMPARE(fixture.status, QStringList({"Creating 'High'", "Creating 'Middle'", "Creating 'Low'", QString()}));
        QCOMPARE(fixture.filesIn("categories"), QStringList());
        QCOMPARE(fixture.filesIn("sections"), QStringList());
    }
    void buildsASiteWithNoPublishedPage()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Draft"}, {"Show_Page", 0}});
        const ViewResult result = fixture.view();
        QCOMPARE(int(result.outcome), int(ViewResult::Outcome::Built));
        // With nothing published, no article or Topic file is written, yet the outcome is still
        // Built.
        QCOMPARE(fixture.filesIn("articles"), QStringList());
        QCOMPARE(fixture.filesIn("categories"), QStringList());
        // No page to show: the user is told, rather than shown an address that leads nowhere.
        QCOMPARE(result.homeAddress, QString());
        QCOMPARE(fixture.messages.shown().size(), 1);
        QVERIFY(fixture.messages.shown().front().text.startsWith("No page of this site is published"));
    }

    void leavesNoFileForAnUnpublishedPage()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Kept"}});
        const qint64 hidden = fixture.addPage({{"Title", "Hidden"}});
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // The first build wrote Hidden as art-2.htm.
        QVERIFY(fixture.exists("articles/art-2.htm"));
        PageSet& pages = fixture.session().pages();
        // Moves the current record of the session's page set to Hidden, stopping as soon as it is
        // reached.
        for (int i = 0; i < pages.count() && pages.currentId() != hidden; ++i)
            QVERIFY(pages.moveTo(i));
        QCOMPARE(pages.currentId(), hidden);
        fixture.session().pages().current().setYes("Show_Page", false); // an edit not saved yet
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // After the second build only art-1.htm is left, so the file from the first build for the
        // now unpublished page is gone.
        QCOMPARE(fixture.filesIn("articles"), QStringList{"art-1.htm"});
        // The remaining page no longer names Hidden in its links.
        QVERIFY(!fixture.page("articles/art-1.htm").contains("Hidden"));
    }

    // A build that ends within the second it started in, and one that ends a second later.
    void reportsProgressAndStampsTheDate_data()
    {
        QTest::addColumn<int>("secondsPerReading");
        QTest::addColumn<QString>("done");
        QTest::newRow("same second") << 0 << "Done: In 0 seconds";
        QTest::newRow("next second") << 1 << "Done: In 1 seconds";
    }
    void reportsProgressAndStampsTheDate()
    {
        QFETCH(int, secondsPerReading);
        QFETCH(QString, done);
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Only"}});
        // The clock starts at 1000. Each reading returns the current value and then advances it by
        // secondsPerReading, so with 1 a reading taken later in the build is ahead of the first.
        qint64 now = 1000;
        fixture.hooks.clockSeconds = [&now, secondsPerReading] {
            const qint64 reading = now;
            now += secondsPerReading;
            return reading;
        };
        // A fixed day makes the stored Last_Updated predictable.
        fixture.hooks.today = [] {
            return QDate(2024, 3, 15);
        };
        // Set so the test can see that a successful build clears it.
        fixture.session().gSiteChanged = true;
        const ViewResult result = fixture.view();
        QCOMPARE(int(result.outcome), int(ViewResult::Outcome::Built));
        // Progress shows only the start line and the Done line with the elapsed seconds.
        QCOMPARE(fixture.progress, QStringList({"Updating site, please wait ...", done}));
        // Status names each page, then the Topic and Subject highlight pages, and ends with an
        // empty string.
        QCOMPARE(fixture.status,
                 QStringList({"Creating 'Only'",
                              "Creating Topic Highlights 'Walks'",
                              "Creating Subject Highlights 'Hills'",
                              QString()}));
        // The menus are disabled once at the start and enabled once at the end.
        QCOMPARE(fixture.menus, QList<bool>({false, true}));
        QVERIFY(!fixture.session().gSiteChanged);
        QVERIFY(!fixture.session().gOperationRunning);
        // The home address is the first article as a file URL.
        QCOMPARE(result.homeAddress, QUrl::fromLocalFile(fixture.tempFolder() + "articles/art-1.htm").toString());
        auto stored = fixture.site().selectFirst("SELECT Last_Updated FROM Options");
        // The day from the hook is stored in Options in medium date form.
        QCOMPARE((*stored)->text("Last_Updated"), mediumDate(QDate(2024, 3, 15)));
    }

    void buildsTheSameBytesTwice()
    {
        test::BuildFixture fixture;
        // The title mixes a byte-encodable letter, a Greek letter that needs a reference, and the
        // euro sign.
        fixture.addPage({{"Title", QString::fromUtf8("Caf\u00e9 \u03a9 \u20ac")}, {"Body", "<P>x</P>"}});
        fixture.addPage({{"Title", "Two"}, {"Category", "Food"}});
        fixture.setOption("Show_PrevNextLinks", -1);
        fixture.setOption("Repeat_Categories", -1);
        // Collects the bytes of every written page, keyed by folder and file name.
        auto snapshot = [&fixture] {
            QMap<QString, QByteArray> files;
            for (const QString& folder : QStringList{"articles", "categories", "sections"})
                for (const QString& name : fixture.filesIn(folder))
                    files[folder + "/" + name] = test::fileBytes(fixture.tempFolder() + folder + "/" + name);
            return files;
        };
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        const auto first = snapshot();
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // A second build writes identical bytes for every page.
        QCOMPARE(snapshot(), first);
        QVERIFY(
            first.value("articles/art-1.htm").contains("<TITLE>Club : Walks > Hills > Caf\xe9 &#937; \x80</TITLE>"));
    }

    void refusesASiteWithoutPages()
    {
        test::BuildFixture fixture;
        const ViewResult result = fixture.view();
        // A site with no pages at all is refused before anything is written, unlike one whose
        // pages are all unpublished.
        QCOMPARE(int(result.outcome), int(ViewResult::Outcome::NoPages));
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().first().text,
                 "You have not created any pages yet. Use Page Content to enter pages and then return to this "
                 "screen.");
        // Even a refused build disables and re-enables the menus once.
        QCOMPARE(fixture.menus, QList<bool>({false, true}));
        QVERIFY(!QDir(fixture.tempFolder() + "articles").exists());
    }

    // A folder that cannot be written and a list that cannot be read: the failure is shown,
    // never "Done", and the menus can be used again.
    void reportsAFailedBuild_data()
    {
        QTest::addColumn<bool>("blockFolder");
        QTest::newRow("unwritable folder") << true;
        QTest::newRow("failing statement") << false;
    }
    void reportsAFailedBuild()
    {
        QFETCH(bool, blockFolder);
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Only"}});
        if (blockFolder) {
            QDir().mkpath(fixture.tempFolder());
            // A plain file named articles stands where the build must create a folder.
            QFile blocker(fixture.tempFolder() + "articles"); // a file where the folder belongs
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            // Dropping the view makes a statement the build runs fail.
            fixture.run("DROP VIEW Pages_Section");
        }
        // Set so the test can check that a failed build leaves it set.
        fixture.session().gSiteChanged = true;
        const ViewResult result = fixture.view();
        QCOMPARE(int(result.outcome), int(ViewResult::Outcome::Failed));
        QVERIFY(!result.error.isEmpty());
        QCOMPARE(fixture.messages.shown().size(), 1);
        // The shown text starts with a fixed heading and a blank line before the details.
        QVERIFY(fixture.messages.shown().first().text.startsWith("The site could not be built.\n\n"));
        QVERIFY(!fixture.progress.join('\n').contains("Done"));
        QCOMPARE(fixture.menus, QList<bool>({false, true}));
        QVERIFY(!fixture.session().gOperationRunning);
        QVERIFY(fixture.session().gSiteChanged);
    }

    void ignoresASecondBuildWhileOneRuns()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Only"}});
        ViewResult inner;
        bool asked = false;
        // The status hook fires during the build; the first call starts a second build from inside
        // the running one.
        fixture.hooks.status = [&](const QString&, int) {
            if (!asked) {
                asked = true;
                inner = fixture.view();
            }
        };
        QCOMPARE(int(fixture.view().outcome), int(ViewResult::Outcome::Built));
        // The nested build is refused with AlreadyRunning while the outer one completes.
        QCOMPARE(int(inner.outcome), int(ViewResult::Outcome::AlreadyRunning));
        // Only the outer build toggles the menus.
        QCOMPARE(fixture.menus, QList<bool>({false, true}));
    }

    void writesTheIndexRedirect_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("no counter") << QString();
        QTest::newRow("counter") << "12345";
    }
    void writesTheIndexRedirect()
    {
        QFETCH(QString, account);
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Only"}});
        // An empty account means no counter; a non-empty one adds counter markup to the redirect.
        fixture.session().settings().setOtherValue("Counter_Acc_No", account);
        BuildContext context(fixture.session().settings(), fixture.tempFolder(), fixture.messages);
        QDir().mkpath(fixture.tempFolder());
        // An empty target writes no file and returns an empty path.
        QCOMPARE(*WriteIndexRedirect(context, QString()), QString());
        QVERIFY(!fixture.exists("Index.htm"));
        // The redirect is written as Index.htm in the temp folder, and its full path is returned.
        QCOMPARE(*WriteIndexRedirect(context, "articles/art-12.htm"), fixture.tempFolder() + "Index.htm");
        const QStringList lines = fixture.page("Index.htm").split("\r\n");
        // The page refreshes at once to the target given, relative to the site folder.
        QCOMPARE(lines.mid(0, 4),
                 QStringList({"<html>",
                              "<head>",
                              "<meta http-equiv=\"REFRESH\" content=\"0; URL=articles/art-12.htm\">",
                              "<title>Homepage</title>"}));
        // The last element is empty because the file ends with CR LF.
        QCOMPARE(lines.mid(lines.size() - 5), QStringList({"</head>", "<body>", "</body>", "</html>", ""}));
        if (account.isEmpty()) {
            // Without a counter the head holds an empty line where the counter markup would go.
            QCOMPARE(lines.size(), 10);
            QCOMPARE(lines.at(4), QString());
        } else {
            QVERIFY(lines.at(4).startsWith("<!-- Start of "));
            // With a counter, exactly two lines contain /id= followed by the account number.
            QCOMPARE(lines.filter("/id=12345").size(), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestSiteBuild)
#include "test_site_build.moc"
