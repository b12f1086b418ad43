#include "build_fixture.h"
#include "generation/highlight_pages.h"
#include "generation/page_file.h"
#include "generation/site_files.h"

#include <QTest>

using namespace zembra;

class TestPageBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodesPagesInWindows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QString("<B>a</B>\r\n") << QByteArray("<B>a</B>\r\n");
        QTest::newRow("latin letter") << QString::fromUtf8("caf\u00e9") << QByteArray("caf\xe9");
        QTest::newRow("euro and quotes") << QString::fromUtf8("\u20ac \u201cx\u201d") << QByteArray("\x80 \x93x\x94");
        QTest::newRow("greek") << QString::fromUtf8("\u03a9") << QByteArray("&#937;");
        QTest::newRow("outside the plane") << QString::fromUtf8("\U0001F600!") << QByteArray("&#128512;!");
        QTest::newRow("c1 control") << QString(QChar(0x81)) << QByteArray("&#129;");
    }
    void encodesPagesInWindows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(EncodePageText(text), bytes);
    }

    void namesPageFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page") << ArticleFileName(12) << "articles/art-12.htm";
        QTest::newRow("topic") << TopicFileName("My Trips") << "categories/cat-my-trips.htm";
        QTest::newRow("ampersand") << TopicFileName("Hobbies & Fun") << "categories/cat-hobbies---fun.htm";
        QTest::newRow("apostrophe") << SubjectFileName("Rock 'n' Roll") << "sections/sect-rock--n--roll.htm";
    }
    void namesPageFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(name, expected);
    }

    // An entry with its picture, then the same entry past the tenth, which has none.
    void writesAHighlightEntry()
    {
        test::BuildFixture fixture;
        const QString picture = fixture.folder() + "/p.gif";
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("GIF89a");
        file.close();
        BuildContext context(fixture.session().settings(), fixture.tempFolder(), fixture.messages);
        QDir().mkpath(fixture.tempFolder() + "images");
        HighlightEntry entry;
        entry.title = "T";
        entry.link = "../articles/art-7.htm";
        entry.image = picture;
        entry.imageSize = "Auto";
        entry.imageAlign = "Left";
        entry.intro = "Hi";
        const QString title = "<TABLE vspace=20>\r\n"
                              " <TBODY>\r\n"
                              "  <TR VALIGN=TOP><TD >\r\n"
                              "   <A HREF='../articles/art-7.htm'><B>T</B></A><!BR><!BR>\r\n"
                              "  </TD>\r\n"
                              "  </TR><TR VALIGN=TOP height=4>\r\n"
                              "   <TD >\r\n"
                              "   \r\n"
                              "   </TD>\r\n"
                              "  </TR>\r\n"
                              " </TBODY>\r\n"
                              "</TABLE>\r\n";
        const QString pictureBlock = "<TABLE align=Left>\r\n"
                                     " <TBODY>\r\n"
                                     "  <TR VALIGN=TOP><TD >\r\n"
                                     "   <A HREF='../articles/art-7.htm'><FONT Size=4 Face=\"Arial\"><IMG  "
                                     "SRC='../images/p.gif'></FONT></A>\r\n"
                                     "  </TD>\r\n"
                                     "  </TR>\r\n"
                                     " </TBODY>\r\n"
                                     "</TABLE>\r\n";
        const QString end = "Hi<BR><a href=../articles/art-7.htm>more...</a><BR><BR>";
        QCOMPARE(Highlight_Entry_HTML(context, QString(), entry, 10), title + pictureBlock + end);
        QVERIFY(QFile::exists(fixture.tempFolder() + "images/p.gif"));
        QCOMPARE(Highlight_Entry_HTML(context, QString(), entry, 11), title + end);

        // A missing picture keeps its tag and is reported with the title of the page it belongs to.
        entry.image = QString(fixture.folder() + "/gone.gif");
        QVERIFY(Highlight_Entry_HTML(context, QString(), entry, 1).contains("<IMG  SRC='../images/gone.gif'>"));
        QCOMPARE(fixture.messages.shown().size(), 1);
        QVERIFY(fixture.messages.shown().first().text.contains("\r\nfrom page 'T'\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPageBuilders)
#include "test_page_builders.moc"
