/*
 * Checks the pieces a site build uses to write pages. Page text becomes Windows-1252 bytes, with
 * numeric references for anything else. A page writer accepts files and reports failures when
 * finished. Page files are named from pages, Topics and Subjects, highlight entries are gathered
 * while article pages are written, and one highlight entry is turned into HTML. Each _data
 * function feeds rows to the slot of the same name, which fetches one row at a time. The highlight
 * tests use BuildFixture for a seeded site with its session, temp folder and message log.
 */
#include "build_fixture.h"
#include "generation/highlight_pages.h"
#include "generation/page_file.h"
#include "generation/site_files.h"
#include "ordering/order_numbers.h"

#include <QTest>

using namespace zembra;

class TestPageBuilders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs page text with its expected bytes. A character Windows-1252 holds becomes one
    // byte, as é becomes 0xE9 and the euro sign and curly quotes become bytes in 0x80–0x9F. Any
    // other character becomes a decimal reference, as Ω (U+03A9) becomes &#937;.
    void encodesPagesInWindows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QString("<B>a</B>\r\n") << QByteArray("<B>a</B>\r\n");
        QTest::newRow("latin letter") << QString::fromUtf8("caf\u00e9") << QByteArray("caf\xe9");
        QTest::newRow("euro and quotes") << QString::fromUtf8("\u20ac \u201cx\u201d") << QByteArray("\x80 \x93x\x94");
        QTest::newRow("greek") << QString::fromUtf8("\u03a9") << QByteArray("&#937;");
        // A character beyond U+FFFF is two UTF-16 halves in a QString, yet it must come out as one
        // reference for the whole code point, not one per half.
        QTest::newRow("outside the plane") << QString::fromUtf8("\U0001F600!") << QByteArray("&#128512;!");
        // U+0081 has no byte in Windows-1252, so it is written as a reference rather than passed
        // through as 0x81.
        QTest::newRow("c1 control") << QString(QChar(0x81)) << QByteArray("&#129;");
        // Short runs of bytes and references alternate, so the encoder must switch back and forth
        // without losing or doubling a character; the en dash between b and c becomes 0x96.
        QTest::newRow("runs between references") << QString::fromUtf8("a\u00e9\u03a9b\u2013c\u03a9")
                                                 << QByteArray("a\xe9&#937;b\x96"
                                                               "c&#937;");
        // Runs of sixteen plain characters on both sides of a wide character check that long runs
        // are copied whole around the reference.
        QTest::newRow("long runs around a wide character")
            << QString::fromUtf8("0123456789abcdef\uff010123456789abcdef\u00e9")
            << QByteArray("0123456789abcdef&#65281;0123456789abcdef\xe9");
        QTest::newRow("wide characters inside long runs")
            << QString::fromUtf8("0123456\uff010123456789abcdefgh\U0001F600abcdefgh\u00e90123456789")
            << QByteArray("0123456&#65281;0123456789abcdefgh&#128512;abcdefgh\xe9"
                          "0123456789");
        // A lone high surrogate cannot be encoded and becomes &#65533;, the replacement character,
        // while the x after it is kept.
        QTest::newRow("lone half of a pair") << QString(QChar(0xD800)) + "x" << QByteArray("&#65533;x");
    }
    void encodesPagesInWindows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(encodePageText(text), bytes);
    }

    // One writer for many pages: each file holds its own page alone, ended by CR LF.
    void writesPagesOneAfterTheOther()
    {
        QTemporaryDir folder;
        PageFileWriter writer;
        // Expected size of the long file: "<P>" is 3 bytes, each Ω as &#937; is 6, "</P>" is 4,
        // and the writer appends CR LF, so 3 + 30000 + 4 + 2 = 30009.
        const QString longPage = QString("<P>") + QString(5000, QChar(0x03a9)) + "</P>";
        QVERIFY(writer.writePage(folder.filePath("long.htm"), longPage).ok());
        QVERIFY(writer.writePage(folder.filePath("short.htm"), QString::fromUtf8("caf\u00e9")).ok());
        // The files are read only after finish returns, so both pages are complete on disk; the
        // short page follows the long one yet holds only its own text.
        QVERIFY(writer.finish().ok());
        QFile shortFile(folder.filePath("short.htm"));
        QVERIFY(shortFile.open(QIODevice::ReadOnly));
        QCOMPARE(shortFile.readAll(), QByteArray("caf\xe9\r\n"));
        QFile longFile(folder.filePath("long.htm"));
        QVERIFY(longFile.open(QIODevice::ReadOnly));
        QCOMPARE(longFile.size(), qint64(3 + 5000 * 6 + 4 + 2));
        // writePage only accepts the page. The failure to create a file in a folder that does not
        // exist comes out of finish, with the path in the error.
        QVERIFY(writer.writePage(folder.filePath("missing/page.htm"), "x").ok()); // handed over
        const Status failed = writer.finish();
        QVERIFY(!failed.ok());
        QVERIFY(failed.error().contains("missing/page.htm"));
        // Once a file failed, nothing more is written and the failure comes back at once.
        QVERIFY(!writer.writePage(folder.filePath("after.htm"), "x").ok());
        QVERIFY(writer.finish().error().contains("missing/page.htm"));
        QVERIFY(!QFile::exists(folder.filePath("after.htm")));
    }

    void namesPageFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Article files are named by page number. Topic and Subject files use the name lowered,
        // with each character that is not a letter or digit turned into '-': in "Hobbies & Fun"
        // the space, ampersand and space give three dashes.
        QTest::newRow("page") << articleFileName(12) << "articles/art-12.htm";
        QTest::newRow("topic") << topicFileName("My Trips") << "categories/cat-my-trips.htm";
        QTest::newRow("ampersand") << topicFileName("Hobbies & Fun") << "categories/cat-hobbies---fun.htm";
        QTest::newRow("apostrophe") << subjectFileName("Rock 'n' Roll") << "sections/sect-rock--n--roll.htm";
    }
    void namesPageFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(name, expected);
    }

    // An entry with its picture, then the same entry past the tenth, which has none.
    // The entries gathered while the article pages are written are those Mini_Articles lists:
    // same pages, same order, same links and intros, Topics matched without letter case.
    void gathersHighlightEntriesFromThePageList()
    {
        test::BuildFixture fixture;
        // Pages added without Category or Section fall under Walks and Hills, the names the
        // expected titles show throughout these tests.
        fixture.addPage({{"Title", "One"}, {"Category", "Walks"}, {"Section", "Hills"}});
        fixture.addPage({{"Title", "Two"},
                         {"Category", "walks"},
                         {"Section", "Dales"},
                         {"AutoIntro", -1},
                         {"Body", "<P>A <img src=\"file:///x/p.gif\"> walk.</P> More."}});
        fixture.addPage({{"Title", "Three"}, {"Category", "Runs"}, {"Section", QVariant()}});
        // Hidden is unpublished, so Walks gathers only One and Two, Two through the match without
        // letter case.
        fixture.addPage({{"Title", "Hidden"}, {"Category", "Walks"}, {"Show_Page", 0}});
        // Order numbers are refreshed first, since the list read back from the site is ordered by
        // them.
        QVERIFY(Refresh_Order_Numbers(fixture.session()).ok());
        // The index read from the stored list is the reference the gathered index must equal.
        auto read = HighlightIndex::read(fixture.site());
        QVERIFY2(read.ok(), qPrintable(read.error()));
        auto pages = fixture.site().select("select * from Pages_Article");
        QVERIFY2(pages.ok(), qPrintable(pages.error()));
        HighlightIndex gathered;
        // Entries are gathered from each row of Pages_Article in its stored order, one add per
        // page.
        for (const Row& page : *pages)
            gathered.add(page);
        // Each entry is flattened to title, link, intro and picture source joined by '|', so a
        // comparison shows any field that differs.
        const auto describe = [](const HighlightEntries& entries) {
            QStringList lines;
            for (const HighlightEntry& entry : entries)
                lines << QStringList{entry.title, entry.link, entry.intro, entry.bodyPictureSource}.join('|');
            return lines;
        };
        QCOMPARE(describe(gathered.of("WALKS")).size(), 2);
        // The body's first picture, as the file it names.
        QVERIFY(describe(gathered.of("Walks")).join(' ').contains("|/x/p.gif"));
        // "None" is a Topic that no page has, so both indexes must give the same empty list for
        // it.
        for (const QVariant& topic : {QVariant("Walks"), QVariant("Runs"), QVariant("None")})
            QCOMPARE(describe(gathered.of(topic)), describe(read->of(topic)));
        // A null Subject asks for the pages of the Topic that have no Subject.
        QCOMPARE(describe(gathered.of("Runs", QVariant())), describe(read->of("Runs", QVariant())));
        // The Subject, like the Topic, is matched without letter case.
        QCOMPARE(describe(gathered.of("walks", "dales")), describe(read->of("Walks", "Dales")));
    }

    void writesAHighlightEntry()
    {
        test::BuildFixture fixture;
        const QString picture = fixture.folder() + "/p.gif";
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Only the GIF header is written; the entry needs only a file it can copy.
        file.write("GIF89a");
        file.close();
        BuildContext context(fixture.session().settings(), fixture.tempFolder(), fixture.messages);
        // The entry copies its picture into images under the temp folder, which the test must
        // create beforehand.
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
        // The last argument is the entry's place on the page. At 10 the picture block sits between
        // the title table and the intro, and the picture is copied.
        QCOMPARE(Highlight_Entry_HTML(context, QString(), entry, 10), title + pictureBlock + end);
        QVERIFY(QFile::exists(fixture.tempFolder() + "images/p.gif"));
        // At 11 the same entry has no picture block, and the title table runs straight into the
        // intro and the more link.
        QCOMPARE(Highlight_Entry_HTML(context, QString(), entry, 11), title + end);

        // A missing picture keeps its tag and is reported with the title of the page it belongs to.
        entry.image = QString(fixture.folder() + "/gone.gif");
        QVERIFY(Highlight_Entry_HTML(context, QString(), entry, 1).contains("<IMG  SRC='../images/gone.gif'>"));
        // Exactly one message is shown for the missing picture.
        QCOMPARE(fixture.messages.shown().size(), 1);
        QVERIFY(fixture.messages.shown().first().text.contains("\r\nfrom page 'T'\r\n"));
    }
};

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(TestPageBuilders)
#include "test_page_builders.moc"
