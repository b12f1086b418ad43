/*
 * Table-driven QtTest cases for the HTML filters used when generating pages: cutting text at an
 * img tag, taking a tag's inner HTML, dropping the first paragraph's tags, building an automatic
 * intro from a page body, and rewriting picture links while copying the pictures into the
 * generated site. Each slot ending in _data fills rows that the slot of the same name fetches and
 * compares. The picture-path tests build a GenerationFixture per test, then check the returned
 * HTML, the bytes copied into its images folder and the warnings recorded in its messages.
 */
#include "generation/text_filters.h"
#include "generation_fixture.h"

#include <QFile>
#include <QTest>

using namespace zembra;
using namespace zembra::test;

class TestTextFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Columns are the input, whether only the attributes are wanted, the expected return value,
    // what the input is cut down to, and what lands in the out-parameter; a rest of "untouched"
    // means the function must not write it.
    void splitAtTag_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("attributesOnly");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("rest");
        // The tag name matches whatever its case, so "IMG" is found when looking for "img".
        QTest::newRow("attributes") << "a<IMG src=x>b" << true << "src=x"
                                    << "a"
                                    << "b";
        QTest::newRow("whole tag") << "a<img src=\"file://C:/p/a.gif\" border=0>b" << false
                                   << "<img src=\"file://C:/p/a.gif\" border=0>"
                                   << "a"
                                   << "b";
        // A bare "<" and other tags before the match stay in the text; only "<Img k=1>" is split
        // out.
        QTest::newRow("other tags and a bare < before it") << "<p>a < b<Img k=1>c" << true << "k=1"
                                                           << "<p>a < b"
                                                           << "c";
        // A tag cut off before any blank after its name is no match: the result is empty and both
        // text and rest are left alone.
        QTest::newRow("cut short at the end") << "a<im" << true << ""
                                              << "a<im"
                                              << "untouched";
        // The name must be followed by a blank, so "<img>" is not taken.
        QTest::newRow("no blank after the name") << "a<img>b" << true << ""
                                                 << "a<img>b"
                                                 << "untouched";
        // Only the first tag is split; the second stays in the rest.
        QTest::newRow("first of two") << "<img a=1>-<img b=2>." << true << "a=1"
                                      << ""
                                      << "-<img b=2>.";
        // Without a closing ">" the tag runs to the end of the text and the rest becomes empty.
        QTest::newRow("unclosed tag runs to the end") << "a<img src=x b" << true << "src=x b"
                                                      << "a"
                                                      << "";
        QTest::newRow("unclosed whole tag") << "a<img src=x" << false << "<img src=x"
                                            << "a"
                                            << "";
    }
    void splitAtTag()
    {
        QFETCH(QString, html);
        QFETCH(bool, attributesOnly);
        QFETCH(QString, result);
        QFETCH(QString, before);
        QFETCH(QString, rest);
        // Split_At_Tag changes its text and rest in place, so it works on a copy, and the rest
        // starts as "untouched" so rows can tell whether it was written.
        QString text = html;
        QString after = "untouched";
        QCOMPARE(Split_At_Tag("img", text, after, attributesOnly), result);
        QCOMPARE(text, before);
        QCOMPARE(after, rest);
    }

    // The filters run while the rows are built; the test slot only compares the stored result with
    // the expected text.
    void filters_data()
    {
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inner of cell") << Inner_HTML("TD", "<TD x>abc</TD>") << "abc";
        // A missing tag gives a single blank, not an empty string; the same holds for an empty
        // cell and a start tag with no ">".
        QTest::newRow("inner without tag") << Inner_HTML("body", "no tags") << " ";
        QTest::newRow("inner empty") << Inner_HTML("TD", "<td></td>") << " ";
        // "<BODYX" counts as a "body" tag: the name is matched as a prefix, without regard to
        // case.
        QTest::newRow("inner is a prefix match") << Inner_HTML("body", "<BODYX a>in</body>") << "in";
        QTest::newRow("inner without closing tag") << Inner_HTML("body", "<body>to the end") << "to the end";
        QTest::newRow("inner without >") << Inner_HTML("body", "<body never") << " ";
        // Only the first paragraph loses its tags, and the result gets two blanks at the end, even
        // when there is no paragraph at all.
        QTest::newRow("unwrap") << Unwrap_First_Paragraph("<P>Hello.</P><P>More</P>") << "Hello.<P>More</P>  ";
        QTest::newRow("unwrap lower case") << Unwrap_First_Paragraph("x<p>a</p>") << "xa  ";
        QTest::newRow("unwrap without paragraph") << Unwrap_First_Paragraph("plain") << "plain  ";
        QTest::newRow("unwrap without end") << Unwrap_First_Paragraph("<P>open") << "open  ";
    }
    void filters()
    {
        QFETCH(QString, filtered);
        QFETCH(QString, expected);
        QCOMPARE(filtered, expected);
    }

    // Every expected intro ends in two blanks. The 1000-letter rows put blanks at chosen indexes
    // to show where the cut may fall.
    void autoIntroText_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        const QString shortBody = QString(200, 'a');
        QTest::newRow("short body whole") << shortBody << shortBody + "  ";
        QTest::newRow("paragraphs") << "<P>Hello.</P><P>More</P>"
                                    << "Hello.<P>More</P>  ";
        const QString letters = QString(1000, 'x');
        // With no blank or full stop there is nowhere to cut, so all 1000 letters are kept.
        QTest::newRow("no stopping point") << letters << letters + "  ";
        QString blankAt400 = letters;
        // A blank at index 399 is a place the cut may go: the intro is the 399 letters before it
        // plus " ...".
        blankAt400[399] = ' ';
        QTest::newRow("word break after 400") << blankAt400 << QString(399, 'x') + " ...  ";
        QString blankAt399 = letters;
        // The blank at index 398 comes too early to cut at, so the intro runs on to the blank at
        // 450: the first 450 characters plus " ...".
        blankAt399[398] = ' ';
        blankAt399[450] = ' ';
        QTest::newRow("blank at 399 is kept") << blankAt399 << blankAt399.left(450) + " ...  ";
        // The full stop sits at index 360 and no blank follows at 399 or later, so the intro ends
        // right after the stop, with no " ...".
        const QString sentence = QString(360, 'y') + ". And more text after the stop. " + QString(100, 'z');
        QTest::newRow("continued to the full stop") << sentence << QString(360, 'y') + ".  ";
        // Table content is dropped: the intro keeps the opening table tag, adds "</TABLE>" and
        // stops there, losing the text after it.
        QTest::newRow("table ends the intro") << "Intro <table border=1><tr><td>cell</td></tr></table> after"
                                              << "Intro <table border=1></TABLE>  ";
        // Picture tags are removed whatever their case, leaving only the text around them.
        QTest::newRow("pictures vanish") << "a<img src=\"a.gif\">b<IMG src=x.gif>c"
                                         << "abc  ";
        // A picture at index 380 is removed too, and the intro ends at the full stop after it.
        const QString pictureLate = QString(380, 'p') + "<img src=\"late.gif\"> end." + QString(100, 'q');
        QTest::newRow("pictures vanish after 350") << pictureLate << QString(380, 'p') + " end.  ";
        // Markup stays in the intro. The 360 b's, a blank and 50 c's make 411 letters of text, and
        // the cut falls at the blank before "tail", the first blank past index 399 whether or not
        // the tags are counted.
        const QString tagged = "<b>" + QString(360, 'b') + "</b> " + QString(50, 'c') + " tail" + QString(50, 'd');
        QTest::newRow("markup kept and counted apart")
            << tagged << "<b>" + QString(360, 'b') + "</b> " + QString(50, 'c') + " ...  ";
    }
    void autoIntroText()
    {
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(Auto_Intro_Text(body), expected);
    }

    // A file address to an existing picture becomes an unquoted relative link into ../images, the
    // tag is lower-cased with a blank put before it, and the picture is copied with its bytes
    // unchanged and no message shown.
    void fixImagePaths()
    {
        GenerationFixture fixture;
        const QString source = fixture.picture("a.gif", "picture");
        const QString text = "x<img src=\"file://" + source + "\">y";
        QCOMPARE(Fix_Image_Paths(*fixture.context, text, "Home"), QString("x <img src=../images/a.gif>y"));
        QCOMPARE(readBytes(fixture.imagesFolder() + "a.gif"), QByteArray("picture"));
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    // A picture's name with blanks, quotes or letters outside ASCII: read from an attribute
    // that holds entities, or from a percent-encoded file address, copied under its own name,
    // and linked by a percent-encoded address.
    void fixImagePathsTakesAwkwardNames_data()
    {
        // Each %1 is filled with the picture's folder by the test slot; the address column is the
        // link expected after rewriting.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("address");
        QTest::newRow("quotes as entities") << "Ann's \"best\" day.gif"
                                            << "src=\"%1Ann's &quot;best&quot; day.gif\""
                                            << "../images/Ann%27s%20%22best%22%20day.gif";
        QTest::newRow("ampersand as entity") << "R&B.gif"
                                             << "src=\"%1R&amp;B.gif\""
                                             << "../images/R%26B.gif";
        QTest::newRow("file address") << "Café Zürich.gif"
                                      << "src=\"file://%1Caf%C3%A9%20Z%C3%BCrich.gif\""
                                      << "../images/Caf%C3%A9%20Z%C3%BCrich.gif";
    }
    void fixImagePathsTakesAwkwardNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, attribute);
        QFETCH(QString, address);
        GenerationFixture fixture;
        const QString source = fixture.picture(name, "picture");
        // The folder is the source path with the picture's name cut off the end, keeping its
        // trailing separator, so the folder plus the name gives the source path again.
        const QString folder = source.left(source.size() - name.size());
        // Other attributes such as ALIGN=LEFT pass through unchanged, and only the tag name is
        // lower-cased.
        QCOMPARE(Fix_Image_Paths(*fixture.context, "<IMG ALIGN=LEFT " + attribute.arg(folder) + ">", "Home"),
                 " <img ALIGN=LEFT src=" + address + ">");
        // On failure the first message shown is printed, to tell which warning came up.
        QVERIFY2(fixture.messages.shown().isEmpty(), qPrintable(fixture.messages.shown().value(0).text));
        QCOMPARE(readBytes(fixture.imagesFolder() + name), QByteArray("picture"));
    }

    // Text with no img tag comes back unchanged, a web address keeps its quotes and other
    // attributes, and a plain local path is copied with its inline size turned into attributes.
    void fixImagePathsKeepsWebPicturesAndSizes()
    {
        GenerationFixture fixture;
        const QString source = fixture.picture("b.gif");
        QCOMPARE(Fix_Image_Paths(*fixture.context, "no pictures <b>here</b>", "Home"),
                 QString("no pictures <b>here</b>"));
        QCOMPARE(Fix_Image_Paths(*fixture.context, "<IMG src=\"http://web.example/p.gif\" border=0>", "Home"),
                 QString(" <img src=\"http://web.example/p.gif\" border=0>"));
        // "WIDTH: 120px; HEIGHT: 80px" becomes WIDTH=120 HEIGHT=80, with the px units dropped.
        QCOMPARE(Fix_Image_Paths(
                     *fixture.context, "<IMG src=\"" + source + "\" style=\"WIDTH: 120px; HEIGHT: 80px\">", "Home"),
                 QString("<img src=../images/b.gif WIDTH=120 HEIGHT=80 >"));
    }

    void fixImagePathsWarnsForEachMissingPicture()
    {
        GenerationFixture fixture;
        // The path lies inside the fixture's root, but no file is made there, so the picture is
        // missing.
        const QString missing = fixture.root.path() + "/pictures/gone.gif";
        const QString text = "<img src=\"" + missing + "\"> and <img src=\"" + missing + "\">";
        // Each missing picture still gets its link rewritten but nothing is copied, and each
        // occurrence gives its own warning naming the page passed in, so two tags give two
        // messages.
        QCOMPARE(Fix_Image_Paths(*fixture.context, text, "Walks"),
                 QString(" <img src=../images/gone.gif> and  <img src=../images/gone.gif>"));
        QVERIFY(!QFile::exists(fixture.imagesFolder() + "gone.gif"));
        QCOMPARE(fixture.messages.shown().size(), 2);
        QCOMPARE(fixture.messages.shown().first().text,
                 "WARNING:\r\nMissing image file '" + missing +
                     "'\r\nfrom page 'Walks'\r\n\r\nREMEDY:\r\nFind the page, and select the image, click the Image "
                     "button and then browse for the missing file.\r\n");
    }
};

QTEST_GUILESS_MAIN(TestTextFilters)
#include "test_text_filters.moc"
