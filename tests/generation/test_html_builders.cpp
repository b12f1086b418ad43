/*
 * Pins the exact HTML the page builders give: line ends and comment markers, indented table, row
 * and cell blocks, crumb text, the font size scale and font tags, links, images with their
 * pictures copied into the images folder, background and body attributes, the document head, home
 * link, footer advert and the editor's style block. Data-driven tests build their strings in the
 * _data function and compare them in the test function. The other tests set values on a fresh
 * GenerationFixture and call the builder with its BuildContext. Only CR LF breaks a line; a lone
 * CR or LF is plain text.
 */
#include "generation/html_builders.h"
#include "generation/page_table.h"
#include "generation_fixture.h"

#include <QFile>
#include <QTest>

using namespace zembra;
using namespace zembra::test;

namespace {
// Starts and ends with CR LF; reused below in the document head and document end expectations.
const QString GeneratedSiteMarker =
    "\r\n<!-- Zembra generated site, visit http://www.tollwick.example/ for information -->\r\n";
}

class TestHtmlBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newLineAndMarkers()
    {
        // New_Line gives a CR LF unless the text already ends in one; "a\r" ends only in CR, so it
        // still gets a full CR LF.
        QCOMPARE(New_Line(), QString("\r\n"));
        QCOMPARE(New_Line(""), QString("\r\n"));
        QCOMPARE(New_Line("a\r\n"), QString());
        QCOMPARE(New_Line("a\r"), QString("\r\n"));
        // Each marker is an HTML comment with a CR LF on both sides.
        QCOMPARE(Marker_Generated_Site(), GeneratedSiteMarker);
        QCOMPARE(Marker_Indexed_Links(), QString("\r\n<!-- ZBR Indexed links area -->\r\n"));
        QCOMPARE(Marker_Category_Links(), QString("\r\n<!-- ZBR Category links area -->\r\n"));
        QCOMPARE(Marker_Section_Links(), QString("\r\n<!-- ZBR Section links area -->\r\n"));
        QCOMPARE(Marker_Content(), QString("\r\n<!-- ZBR Content area -->\r\n"));
        QCOMPARE(Marker_Links(), QString("\r\n<!-- ZBR Links area -->\r\n"));
        QCOMPARE(Marker_Email(), QString("\r\n<!-- ZBR Email area -->\r\n"));
        QCOMPARE(Marker_Advert_Box(), QString("\r\n<!-- ZBR Advert box -->\r\n"));
        QCOMPARE(Marker_Base_Nav_Bar(), QString("\r\n<!-- ZBR Base nav bar area -->\r\n"));
    }

    void blockBuilders_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // Empty text indents to nothing, not to a line of blanks.
        QTest::newRow("indent empty") << Indent_Text("", 2) << "";
        // The last line is indented even without a break, and no break is added to it.
        QTest::newRow("indent last line without break") << Indent_Text("a\r\nb", 2) << "  a\r\n  b";
        QTest::newRow("indent ends in break") << Indent_Text("a\r\n", 3) << "   a\r\n";
        QTest::newRow("indent empty lines") << Indent_Text("a\r\n\r\nb", 1) << " a\r\n \r\n b";
        QTest::newRow("indent lone LF is no break") << Indent_Text("a\nb", 1) << " a\nb";
        // Only the pair breaks: in "a\rb\r\r\nc" the CR before the CR LF stays inside the first
        // line, so only "c" gets a second indent.
        QTest::newRow("indent lone CR is no break") << Indent_Text("a\rb\r\r\nc", 1) << " a\rb\r\r\n c";
        // Lines of 7, 7, 0, 2 and 16 characters, with a lone LF and a CR before CR LF, put breaks
        // at many offsets; the result must equal plain line-by-line indenting.
        QTest::newRow("indent long lines, breaks across and within blocks of eight")
            << Indent_Text("abcdefg\r\nhijklmn\r\n\r\nop\nq\r\r\nrstuvwxyz0123456\r\nend", 1)
            << " abcdefg\r\n hijklmn\r\n \r\n op\nq\r\r\n rstuvwxyz0123456\r\n end";
        // The attributes follow "<TABLE " even when empty; TBODY is indented by one and the body
        // by two, and a body without a final break gets one.
        QTest::newRow("table") << Table_HTML("", "a\r\nb")
                               << "<TABLE >\r\n <TBODY>\r\n  a\r\n  b\r\n </TBODY>\r\n</TABLE>\r\n";
        // A body already ending in CR LF gets no second one.
        QTest::newRow("table body ending in break")
            << Table_HTML("WIDTH=5", "a\r\n") << "<TABLE WIDTH=5>\r\n <TBODY>\r\n  a\r\n </TBODY>\r\n</TABLE>\r\n";
        const auto indentedTable = [](const QString& prefix, const QString& body, int n) {
            QString out = prefix;
            appendIndentedTable(out, "B=0", body, n);
            return out;
        };
        // The whole table is indented by n, its own lines included: with n = 2 the body sits at 2
        // + 2 = 4 blanks.
        QTest::newRow("indented table")
            << indentedTable("x", "a\r\nb", 2)
            << "x  <TABLE B=0>\r\n   <TBODY>\r\n    a\r\n    b\r\n   </TBODY>\r\n  </TABLE>\r\n";
        // An empty body still becomes an empty line inside TBODY, which indenting turns into a
        // line of n blanks.
        QTest::newRow("indented table, empty body keeps its line")
            << indentedTable("", "", 1) << " <TABLE B=0>\r\n  <TBODY>\r\n \r\n  </TBODY>\r\n </TABLE>\r\n";
        // "a\r" does not end in CR LF, so one is appended and the CR stays, giving "a\r\r\n".
        QTest::newRow("indented table, body with lone CR")
            << indentedTable("", "a\r", 1) << " <TABLE B=0>\r\n  <TBODY>\r\n   a\r\r\n  </TBODY>\r\n </TABLE>\r\n";
        // With no attributes the tag reads "<TD >"; the empty body still becomes an empty line.
        QTest::newRow("empty cell") << Cell_HTML("") << "<TD >\r\n\r\n</TD>\r\n";
        QTest::newRow("cell") << Cell_HTML("x\r\ny", "Align=CENTER") << "<TD Align=CENTER>\r\n x\r\n y\r\n</TD>\r\n";
        // Cell and row bodies are indented by one; the row's attributes follow "VALIGN=TOP ".
        QTest::newRow("row") << Row_HTML("<TD >\r\n</TD>\r\n") << "<TR VALIGN=TOP >\r\n <TD >\r\n </TD>\r\n</TR>\r\n";
        QTest::newRow("row with attributes")
            << Row_HTML("x", "BGCOLOR=red") << "<TR VALIGN=TOP BGCOLOR=red>\r\n x\r\n</TR>\r\n";
        // Unlike table, row and cell, the centred text keeps its lines as they are.
        QTest::newRow("center is not indented") << Center_HTML("a\r\nb") << "<CENTER>\r\na\r\nb\r\n</CENTER>\r\n";
        // Level 0 gives the first part, 1 the first two, 2 all three, after " : " and joined by "
        // > ".
        QTest::newRow("crumb topic") << Crumb_Text(0, "Walks", "Hills", "Ben") << " : Walks";
        QTest::newRow("crumb subject") << Crumb_Text(1, "Walks", "Hills", "Ben") << " : Walks > Hills";
        QTest::newRow("crumb page") << Crumb_Text(2, "Walks", "Hills", "Ben") << " : Walks > Hills > Ben";
        // Empty parts still give their separators.
        QTest::newRow("crumb empty parts keep separators") << Crumb_Text(2, "", QString(), "") << " :  >  > ";
        // A level above 2 gives an empty string.
        QTest::newRow("crumb other level") << Crumb_Text(3, "Walks", "Hills", "Ben") << "";
        // The body close, the generated-site marker, a blank line, then the HTML close.
        QTest::newRow("document end") << Document_End_HTML() << "</BODY>\r\n" + GeneratedSiteMarker + "\r\n</HTML>\r\n";
    }
    void blockBuilders()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    void fontSizeNumber_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("expected");
        // Text that is not a number gives 4; otherwise the points are rounded to a whole number
        // and banded: up to 8 is 1, 9-10 is 2, 11-12 is 3, 13-16 is 4, 17-26 is 5, 27-36 is 6,
        // more is 7.
        QTest::newRow("not numeric") << "abc" << 4;
        QTest::newRow("empty") << "" << 4;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("8") << "8" << 1;
        QTest::newRow("9") << "9" << 2;
        QTest::newRow("10") << "10" << 2;
        QTest::newRow("11") << "11" << 3;
        QTest::newRow("12") << "12" << 3;
        QTest::newRow("13") << "13" << 4;
        QTest::newRow("16") << "16" << 4;
        QTest::newRow("17") << "17" << 5;
        QTest::newRow("26") << "26" << 5;
        QTest::newRow("27") << "27" << 6;
        QTest::newRow("36") << "36" << 6;
        QTest::newRow("37") << "37" << 7;
        // 0 gives 1, yet -1 gives 7.
        QTest::newRow("-1") << "-1" << 7;
        // 8.7 rounds to 9 and so lands in size 2; 12.2 rounds to 12, size 3.
        QTest::newRow("rounded up") << "8.7" << 2;
        QTest::newRow("rounded down") << "12.2" << 3;
    }
    void fontSizeNumber()
    {
        QFETCH(QString, size);
        QFETCH(int, expected);
        QCOMPARE(Font_Size_Number(size), expected);
    }

    void fontHtml_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("expected");
        // No settings: the text comes back with no FONT tag.
        QTest::newRow("no settings") << ""
                                     << "text";
        // Whatever order the keys come in, the tag lists Size, then Color, then Face; Size=12
        // becomes 3.
        QTest::newRow("face and size 12") << "Face=\"Arial\" Size=12 "
                                          << "<FONT Size=3 Face=\"Arial\">text</FONT>";
        // Face defaults to "Arial", and a true Bold wraps the whole FONT tag in b.
        QTest::newRow("bold") << "Size=10 Bold=True"
                              << "<b><FONT Size=2 Face=\"Arial\">text</FONT></b>";
        // Key names and the word true are matched in any case; italic opens outside bold.
        QTest::newRow("italic and bold") << "italic=TRUE bold=true "
                                         << "<i><b><FONT Size=4 Face=\"Arial\">text</FONT></i></b>";
        // Only true counts: yes and False leave the text plain.
        QTest::newRow("not true is no") << "Italic=yes Bold=False "
                                        << "<FONT Size=4 Face=\"Arial\">text</FONT>";
        // A quoted face keeps its blanks; Size=30 becomes 6.
        QTest::newRow("colour and face with blanks")
            << "Face=\"Times New Roman\" Size=30 Color=FF0000 "
            << "<FONT Size=6 Color=FF0000 Face=\"Times New Roman\">text</FONT>";
        // An empty Color is left out of the tag; Size=8 becomes 1.
        QTest::newRow("empty colour left out") << "Color= Size=8 "
                                               << "<FONT Size=1 Face=\"Arial\">text</FONT>";
        // A value with no keys still gets a FONT tag with size 4 and Arial.
        QTest::newRow("no keys at all") << "1"
                                        << "<FONT Size=4 Face=\"Arial\">text</FONT>";
    }
    void fontHtml()
    {
        QFETCH(QString, font);
        QFETCH(QString, expected);
        QCOMPARE(Font_HTML(font, "text"), expected);
    }

    void linkHtml_data()
    {
        QTest::addColumn<QString>("otherValue");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // The link font "Color=00FF00 Size=14 " gives Size=4 (14 is in the 13-16 band); with no
        // Other_Value the colour stays.
        QTest::newRow("link keeps its colour")
            << ""
            << "../articles/art-3.htm"
            << "<A HREF='../articles/art-3.htm'><FONT Size=4 Color=00FF00 Face=\"Arial\">Go</FONT></A>";
        // The "#" in the address is replaced with "-"; chkUseActiveLinkColors=0 still keeps the
        // link's own colour.
        QTest::newRow("unsafe characters") << "chkUseActiveLinkColors=0 "
                                           << "../articles/art-3.htm#top"
                                           << "<A HREF='../articles/art-3.htm-top'><FONT Size=4 Color=00FF00 "
                                              "Face=\"Arial\">Go</FONT></A>";
        // With chkUseActiveLinkColors=1 the Color is dropped, so the body's link colours apply;
        // the blank and "&" each become "-".
        QTest::newRow("body link colours") << "chkUseActiveLinkColors=1 "
                                           << "a b&c.htm"
                                           << "<A HREF='a-b-c.htm'><FONT Size=4 Face=\"Arial\">Go</FONT></A>";
    }
    void linkHtml()
    {
        QFETCH(QString, otherValue);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        GenerationFixture fixture;
        fixture.settings.setValue("Other_Value", otherValue);
        QCOMPARE(Link_HTML(*fixture.context, "Color=00FF00 Size=14 ", "Go", address), expected);
    }

    // A page's big table put together from parts, the shared ones indented once, is the
    // table the builders give for the whole text, whatever the parts' line ends.
    void pageTableEqualsTheWholeTable_data()
    {
        QTest::addColumn<QList<TableRow>>("rows");
        QTest::addColumn<QString>("moreRows");
        QString panel;
        for (int i = 0; i < 40; ++i)
            panel += QString("<A HREF='t%1.htm'>Topic %1</A><BR>\r\n").arg(i);
        const RowPart shared{panel, true};
        const RowPart content{"<TD>\r\n<P>text</P>\r\n</TD>\r\n", false};
        // 300 characters with no CR LF, so this part's line runs on into the next part.
        const RowPart openLine{QString(300, 'x'), true}; // long, shared, its line left open
        const RowPart empty{QString(), true};
        const QString links = "<TR><TD>links</TD></TR>\r\n";
        QTest::newRow("shared panels around the content") << QList<TableRow>{{shared, content, shared}} << links;
        // An empty row becomes a row holding one empty line; a row of two empty parts does the
        // same.
        QTest::newRow("stacked rows and empty rows")
            << QList<TableRow>{{shared}, {content}, {}, {empty, empty}} << QString();
        QTest::newRow("a part leaving its line open") << QList<TableRow>{{openLine, content}} << links;
        QTest::newRow("the last part leaving its line open") << QList<TableRow>{{content, openLine}} << QString();
        QTest::newRow("empty parts between") << QList<TableRow>{{shared, empty, content}} << links;
        // The table builder adds the missing CR LF after the trailing rows.
        QTest::newRow("rows after without a line end") << QList<TableRow>{{shared}} << "<TR>";
        QTest::newRow("no rows") << QList<TableRow>{} << QString();
    }
    void pageTableEqualsTheWholeTable()
    {
        QFETCH(QList<TableRow>, rows);
        QFETCH(QString, moreRows);
        QString body;
        for (const TableRow& row : rows) {
            QString content;
            for (const RowPart& part : row)
                content += part.text;
            body += Row_HTML(content);
        }
        // The reference: every row's parts joined and wrapped by Row_HTML, the extra rows
        // appended, the whole wrapped as a table and then indented by two.
        const QString expected = "head\r\n" + Indent_Text(Table_HTML("WIDTH=600", body + moreRows), 2);
        IndentMemo memo;
        // The same memo serves both passes, so the second pass must give identical text from what
        // the first one stored.
        for (int page = 0; page < 2; ++page) { // the second time from the memo
            QString built = "head\r\n";
            appendIndentedPageTable(built, "WIDTH=600", rows, moreRows, 2, memo);
            QCOMPARE(built, expected);
        }
    }

    void imageHtml()
    {
        GenerationFixture fixture;
        const QString source = fixture.picture("walk.gif", "first");
        // An empty source gives no tag at all.
        QCOMPARE(Image_HTML(*fixture.context, ""), QString());
        // Empty attributes leave two blanks after IMG; the source is referred to by its file name
        // under ../images/.
        QCOMPARE(Image_HTML(*fixture.context, source), QString("<IMG  SRC='../images/walk.gif'>\r\n"));
        QCOMPARE(Image_HTML(*fixture.context, "FILE://" + source, "BORDER=0", "../articles/art-2.htm"),
                 QString("<A HREF='../articles/art-2.htm'><FONT Size=4 Face=\"Arial\"><IMG BORDER=0 "
                         "SRC='../images/walk.gif'></FONT></A>\r\n"));
        // The picture's bytes are copied unchanged into the images folder.
        QCOMPARE(readBytes(fixture.imagesFolder() + "walk.gif"), QByteArray("first"));
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void imageHtmlMissingPictureKeepsTagAndWarnsOnce()
    {
        GenerationFixture fixture;
        fixture.context->pageTitle = "Ben Nevis";
        const QString missing = fixture.root.path() + "/pictures/gone.gif";
        const QString tag = "<IMG  SRC='../images/gone.gif'>\r\n";
        // A missing picture still gives its tag and nothing is copied; the warning names the path
        // and the context's page title, and the second call adds no second warning.
        QCOMPARE(Image_HTML(*fixture.context, missing), tag);
        QCOMPARE(Image_HTML(*fixture.context, missing), tag);
        QVERIFY(!QFile::exists(fixture.imagesFolder() + "gone.gif"));
        QCOMPARE(fixture.messages.shown().size(), 1);
        const ShownMessage& warning = fixture.messages.shown().first();
        QCOMPARE(warning.text,
                 "WARNING:\r\nMissing image file '" + missing +
                     "'\r\nfrom page 'Ben Nevis'\r\n\r\nREMEDY:\r\nFind the page, and select the image, "
                     "click the Image button and then browse for the missing file.\r\n");
        QCOMPARE(warning.title, QString("Zembra"));
    }

    void picturesCopiedOncePerBuildLastOneWins()
    {
        GenerationFixture fixture;
        const QString first = fixture.picture("logo.gif", "first");
        const QString second = fixture.picture("other/logo.gif", "second");
        (void)Image_HTML(*fixture.context, first);
        (void)Image_HTML(*fixture.context, second);
        // Pictures are placed by file name alone, so two sources named logo.gif share one target
        // and the later copy overwrites the earlier.
        QCOMPARE(readBytes(fixture.imagesFolder() + "logo.gif"), QByteArray("second"));
        (void)Image_HTML(*fixture.context, first);
        // Going back to the first source copies it again: the build remembers which source it last
        // put under each name and copies only when that source changes.
        QCOMPARE(readBytes(fixture.imagesFolder() + "logo.gif"), QByteArray("first"));

        // Within one build a picture already in place is not copied again.
        QFile::remove(fixture.imagesFolder() + "logo.gif");
        (void)Image_HTML(*fixture.context, first);
        // The removed file is not restored, because the build still counts the first source as in
        // place.
        QVERIFY(!QFile::exists(fixture.imagesFolder() + "logo.gif"));
        fixture.newBuild();
        (void)Image_HTML(*fixture.context, first);
        // A new build starts with nothing remembered, so the picture is copied again.
        QCOMPARE(readBytes(fixture.imagesFolder() + "logo.gif"), QByteArray("first"));
    }

    void backgroundAttribute()
    {
        GenerationFixture fixture;
        BuildContext& context = *fixture.context;
        const QString paper = fixture.picture("paper.jpg");
        // A single blank means no background and gives an empty string.
        QCOMPARE(Background_Attribute(context, " "), QString());
        QCOMPARE(Background_Attribute(context, "FFFFCC"), QString(" BGCOLOR=FFFFCC"));
        // An empty string is not a blank: it gives BGCOLOR with no value.
        QCOMPARE(Background_Attribute(context, ""), QString(" BGCOLOR="));
        // When the first value is a single blank, the second argument is used.
        QCOMPARE(Background_Attribute(context, " ", QString("Navy")), QString(" BGCOLOR=Navy"));
        // A picture gives BACKGROUND with its path under ../images/ and is copied there.
        QCOMPARE(Background_Attribute(context, " ", paper), QString(" BACKGROUND=\"../images/paper.jpg\""));
        QVERIFY(QFile::exists(fixture.imagesFolder() + "paper.jpg"));
        // A missing picture gives an empty string and, unlike Image_HTML, shows no warning.
        QCOMPARE(Background_Attribute(context, fixture.root.path() + "/pictures/none.jpg"), QString());
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    void attributeHtml()
    {
        GenerationFixture fixture;
        // With no matching key the default is used; the attribute name comes out in capitals and
        // the value in quotes.
        QCOMPARE(Attribute_HTML(*fixture.context, "LinkColor", "BLUE", "LINK"), QString(" LINK=\"BLUE\" "));
        fixture.settings.setValue("Other_Value", "txtVLinkColor=green txtmarginheight=4 ");
        // The key "txt" plus the setting name is found in Other_Value; "vlink" still comes out as
        // VLINK.
        QCOMPARE(Attribute_HTML(*fixture.context, "VLinkColor", "BLUE", "vlink"), QString(" VLINK=\"green\" "));
        // The key is matched in any case; with no attribute name given the setting name is used,
        // in capitals.
        QCOMPARE(Attribute_HTML(*fixture.context, "MarginHeight", "0"), QString(" MARGINHEIGHT=\"4\" "));
    }

    // The context reads each setting once, yet a changed setting reads as changed.
    void contextFollowsChangedSettings()
    {
        GenerationFixture fixture;
        fixture.settings.setValue("Site_Name", "Walks");
        fixture.settings.setYes("Quick_Link", false);
        const BuildContext& context = *fixture.context;
        // Values set after the context was made are the ones it reads.
        QCOMPARE(context.setting("Site_Name"), QString("Walks"));
        QCOMPARE(context.GetOtherValue("txtLinkColor", "BLUE"), QString("BLUE"));
        QVERIFY(!context.settingIsYes("Quick_Link"));
        fixture.settings.setValue("Site_Name", "Talks");
        fixture.settings.setOtherValue("txtLinkColor", "green");
        fixture.settings.setYes("Quick_Link", true);
        QCOMPARE(context.setting("Site_Name"), QString("Talks"));
        QCOMPARE(context.GetOtherValue("txtLinkColor", "BLUE"), QString("green"));
        QVERIFY(context.settingIsYes("Quick_Link"));
        // Even replacing the fixture's whole SiteSettings is seen through the same context.
        fixture.settings = SiteSettings();
        QCOMPARE(context.setting("Site_Name"), QString());
    }

    void documentHeadWithSuffix()
    {
        GenerationFixture fixture;
        fixture.settings.setValue("Site_Name", "Walks \"&\" Talks");
        fixture.settings.setValue("Site_Description", "The \"best\" walks");
        fixture.settings.setValue("Site_Keywords", "walk, \"hill\"");
        fixture.settings.setValue("Background_Image", "/home/me/pictures/bg paper.gif");
        fixture.settings.setValue("Other_Value", "txtTopMargin=5 txtLinkColor=Green cmbSiteAlignment=\"center\" ");
        // The title joins the site name and the crumb; quotes are escaped as &quot; in the
        // description and keywords but not in the title; a picture background becomes ../images/
        // with its blank kept, and centre alignment opens an indented CENTER.
        const QString expected =
            "<HTML>\r\n" + GeneratedSiteMarker +
            "\r\n<HEAD>\r\n"
            "<TITLE>Walks \"&\" Talks : Walks > Hills</TITLE>\r\n"
            "</HEAD>\r\n\r\n"
            "<meta name=\"Author\" content=\"Zembra\">\r\n"
            "<meta name=\"ROBOTS\" CONTENT=\"ALL\">\r\n"
            "<meta name=\"description\" content=\"The &quot;best&quot; walks\">\r\n"
            "<meta name=\"keywords\" content=\"walk, &quot;hill&quot;\">\r\n\r\n"
            "<BODY  ALINK=\"BLUE\"  VLINK=\"BLUE\"  LINK=\"Green\"  MARGINHEIGHT=\"0\"  TOPMARGIN=\"5\"  "
            "MARGINWIDTH=\"0\"  LEFTMARGIN=\"0\"  BACKGROUND=\"../images/bg paper.gif\">\r\n"
            "  <CENTER>\r\n";
        QCOMPARE(Document_Head_HTML(*fixture.context, Crumb_Text(1, "Walks", "Hills", "")), expected);
    }

    void documentHeadWithoutSuffix()
    {
        GenerationFixture fixture;
        fixture.settings.setValue("Site_Name", "Club");
        fixture.settings.setValue("Background_Image", "FFFFCC");
        fixture.settings.setValue("Other_Value", "txtTopMargin=5 cmbSiteAlignment=\"Left\" ");
        // With no suffix every margin is 0 despite txtTopMargin=5, a colour background is quoted,
        // and Left alignment leaves only a blank line where CENTER would be.
        const QString expected = "<HTML>\r\n" + GeneratedSiteMarker +
                                 "\r\n<HEAD>\r\n"
                                 "<TITLE>Club</TITLE>\r\n"
                                 "</HEAD>\r\n\r\n"
                                 "<meta name=\"Author\" content=\"Zembra\">\r\n"
                                 "<meta name=\"ROBOTS\" CONTENT=\"ALL\">\r\n"
                                 "<meta name=\"description\" content=\"\">\r\n"
                                 "<meta name=\"keywords\" content=\"\">\r\n\r\n"
                                 "<BODY  ALINK=\"BLUE\"  VLINK=\"BLUE\"  LINK=\"BLUE\"  MARGINHEIGHT=\"0\" "
                                 "TOPMARGIN=\"0\" MARGINWIDTH=\"0\" LEFTMARGIN=\"0\"  BGCOLOR=\"FFFFCC\">\r\n"
                                 "\r\n";
        QCOMPARE(Document_Head_HTML(*fixture.context), expected);
        // An empty suffix is still a suffix: the margins come from the settings.
        QVERIFY(Document_Head_HTML(*fixture.context, QString()).contains(" TOPMARGIN=\"5\" "));
    }

    void homeLink()
    {
        GenerationFixture fixture;
        fixture.settings.setValue("Homepage_ArtID", 7);
        // With no banner set the home link is just a line end.
        QCOMPARE(Home_Link_HTML(*fixture.context), QString("\r\n"));
        fixture.settings.setValue("Banner", fixture.picture("std_bnnr.gif"));
        // With a banner the copied picture links to art-<Homepage_ArtID>.htm, that is art-7.htm,
        // followed by a blank line.
        QCOMPARE(Home_Link_HTML(*fixture.context),
                 QString("<A HREF='../articles/art-7.htm'><FONT Size=4 Face=\"Arial\"><IMG  "
                         "SRC='../images/std_bnnr.gif'></FONT></A>\r\n\r\n"));
        QVERIFY(QFile::exists(fixture.imagesFolder() + "std_bnnr.gif"));
    }

    void footerAdvert()
    {
        GenerationFixture fixture;
        fixture.settings.setValue("TotalWidth", "700");
        const QString notice = "<FONT SIZE=-1>Site generated by <b>Zembra</b> <BR>Visit <a "
                               "href='http://www.tollwick.example/'>www.tollwick.example/</a>  for your free "
                               "evaluation copy.</FONT></CENTRE>";
        // Three breaks and the advert marker, then an outer table of TotalWidth holding a centred
        // inner table of width 350; each level is indented one more, and the CENTER lines sit at
        // their cell's depth.
        const QString expected = crlfLines({"<BR>",
                                            "<BR>",
                                            "<BR>",
                                            "",
                                            "<!-- ZBR Advert box -->",
                                            "<TABLE WIDTH=700>",
                                            " <TBODY>",
                                            "  <TR VALIGN=TOP >",
                                            "   <TD >",
                                            "    <CENTER>",
                                            "    <TABLE WIDTH=350 COLOR=GRAY BGCOLOR=LIGHTBLUE BORDER=1>",
                                            "     <TBODY>",
                                            "      <TR VALIGN=TOP >",
                                            "       <TD Align=CENTER>",
                                            "        " + notice,
                                            "       </TD>",
                                            "      </TR>",
                                            "     </TBODY>",
                                            "    </TABLE>",
                                            "    </CENTER>",
                                            "   </TD>",
                                            "  </TR>",
                                            " </TBODY>",
                                            "</TABLE>"});
        QCOMPARE(Footer_Advert_HTML(*fixture.context), expected);

        // With chkAddTollwickAdvert=0 only the marker and a comment remain.
        fixture.settings.setValue("Other_Value", "chkAddTollwickAdvert=0 ");
        QCOMPARE(Footer_Advert_HTML(*fixture.context),
                 QString("\r\n<!-- ZBR Advert box -->\r\n\r\n<!-- User choosen not to show Tollwick advert -->"));
    }

    void editorDocumentPieces()
    {
        GenerationFixture fixture;
        BuildContext& context = *fixture.context;
        fixture.settings.setValue("CatPanel1", "FFFFCC");
        // The body tag takes CatPanel1: a colour becomes BGCOLOR.
        QCOMPARE(Body_Tag_HTML(context), QString("<BODY BGCOLOR=FFFFCC>"));

        const QString panel = fixture.picture("panel.jpg");
        fixture.settings.setValue("CatPanel1", panel);
        // A picture that exists is referred to by its full source path and is not moved.
        QCOMPARE(Body_Tag_HTML(context), "<BODY BACKGROUND=" + panel + ">");
        fixture.settings.setValue("CatPanel1", QString(fixture.root.path() + "/pictures/none.jpg"));
        // A missing picture gives a body tag with no attribute.
        QCOMPARE(Body_Tag_HTML(context), QString("<BODY >"));

        fixture.settings.setValue("CatPanel1", " ");
        fixture.settings.setValue("Background_Image", fixture.picture("site.gif"));
        // A single-blank panel falls back to Background_Image, which is copied and referred to by
        // its full path in the images folder.
        QCOMPARE(Body_Tag_HTML(context), "<BODY  BACKGROUND=" + fixture.imagesFolder() + "site.gif>");
        QVERIFY(QFile::exists(fixture.imagesFolder() + "site.gif"));
        fixture.settings.setValue("Background_Image", " ");
        QCOMPARE(Body_Tag_HTML(context), QString("<BODY >"));

        fixture.settings.setValue("DetFontSize", "Face=\"Verdana\" Size=12 Color=333333 ");
        // Colour gets a "#", size is in points and the face comes out without quotes.
        QCOMPARE(
            Style_Block_HTML(context),
            QString("<style> body {  color : #333333 ;  font-size : 12pt ;  font-family : Verdana ;  } </style> "));
        fixture.settings.setValue("DetFontSize", "");
        // Empty font settings fall back to black, 10 points and arial.
        QCOMPARE(Style_Block_HTML(context),
                 QString("<style> body {  color : #000000 ;  font-size : 10pt ;  font-family : arial ;  } </style> "));
    }
};

// The test needs no GUI application object.
QTEST_GUILESS_MAIN(TestHtmlBuilders)
#include "test_html_builders.moc"
