/*
 * Checks the parts of the page editor that need no window. These are the table template, reading a
 * browser address back as a site page, moving a session to the first page filed under a name
 * prefix, and copying a chosen picture into the local images folder. Each test builds its own
 * inputs, mostly in a QTemporaryDir that is removed when the test ends, so no test depends on
 * another or on the build folder. The page search test fills a copy of the blank site template
 * through Database, closes it, and then loads it as a SiteSession.
 */
#include "common/site_fixture.h"
#include "editor/browser_return.h"
#include "editor/editor_document.h"
#include "editor/page_picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestEditorCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableTemplate()
    {
        // With a border the whole three-row table is compared character for character, down to the
        // double space before BORDER, so any change to its spacing or wording fails here.
        QCOMPARE(tableTemplateHtml(true),
                 QString("<TABLE WIDTH=370 CELLPADDING=2 CELLSPACING=0  BORDER=1 ><TR WIDTH=200><TH>Heading A</TH>"
                         "<TH>Heading B</TH></TR><TR><TD>Row 1</TD><TD>Info 1</TD></TR><TR><TD>Row 2</TD><TD>Info "
                         "2</TD></TR></TABLE>"));
        // Without a border only the opening is checked, which carries BORDER=0 where the bordered
        // table has BORDER=1.
        QVERIFY(tableTemplateHtml(false).startsWith("<TABLE WIDTH=370 CELLPADDING=2 CELLSPACING=0  BORDER=0 ><TR"));
    }

    void browserPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("artId");
        QTest::addColumn<QString>("prefix");
        // Kinds are compared as int, so the data rows carry int values rather than the enum.
        const int article = int(BrowserPage::Kind::Article);
        const int topic = int(BrowserPage::Kind::TopicHighlight);
        const int subject = int(BrowserPage::Kind::SubjectHighlight);
        const int none = int(BrowserPage::Kind::NotASitePage);
        // art-12.htm under articles gives an Article with ArtID 12 and no prefix; the folders
        // before TempInternetFiles, hyphens included, do not change that.
        QTest::newRow("article") << "file:///home/jean-paul/Zembra/TempInternetFiles/articles/art-12.htm" << article
                                 << qint64(12) << "";
        QTest::newRow("topic") << "file:///tmp/x-y/TempInternetFiles/categories/cat-sports.htm" << topic << qint64(0)
                               << "sports";
        // The prefix is only the part after cat- up to the next hyphen: cat-my-trips.htm gives
        // "my".
        QTest::newRow("topic of two words")
            << "file:///tmp/TempInternetFiles/categories/cat-my-trips.htm" << topic << qint64(0) << "my";
        // A sections/sect- file is a subject highlight even though its name begins with cat, so
        // the folder and file prefix decide the kind, not the letters of the name.
        QTest::newRow("subject named cat...")
            << "file:///tmp/TempInternetFiles/sections/sect-catfish.htm" << subject << qint64(0) << "catfish";
        // An art- file with no number and an address outside the site's folders are both not site
        // pages, with ArtID 0 and no prefix.
        QTest::newRow("article without number") << "file:///tmp/articles/art-.htm" << none << qint64(0) << "";
        QTest::newRow("foreign site") << "http://www.example.com/index.htm" << none << qint64(0) << "";
    }
    void browserPage()
    {
        QFETCH(QString, address);
        QFETCH(int, kind);
        QFETCH(qint64, artId);
        QFETCH(QString, prefix);
        const BrowserPage page = browserPageOf(address);
        QCOMPARE(int(page.kind), kind);
        QCOMPARE(page.artId, artId);
        QCOMPARE(page.namePrefix, prefix);
    }

    // The topic search for "sports" must stop on B (Sports day) rather than C (Sports), and the
    // subject search for "golf" on C (section Golf) rather than A (topic Golf), so topics and
    // subjects are searched apart and matched without regard to case.
    void firstPageFiledUnderAPrefix()
    {
        QTemporaryDir dir;
        const QString path = test::copyTemplate(dir.path());
        {
            auto site = Database::open(path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "A"}, {"Category", "Golf"}, {"Section", "Clubs"}, {"CatOrder", 3}});
            test::addPage(*site, {{"Title", "B"}, {"Category", "Sports day"}, {"Section", "Race"}, {"CatOrder", 2}});
            test::addPage(*site, {{"Title", "C"}, {"Category", "Sports"}, {"Section", "Golf"}, {"CatOrder", 1}});
        }
        RunState runState;
        auto session = SiteSession::load(path, runState);
        QVERIFY(session);
        // The result wraps a yes or no; the test needs it both present and true.
        auto found = moveToFirstPageFiledUnder(**session, true, "sports");
        QVERIFY(found && *found);
        QCOMPARE((*session)->pages().current().text("Title"), QString("B"));
        found = moveToFirstPageFiledUnder(**session, false, "golf");
        QVERIFY(found && *found);
        QCOMPARE((*session)->pages().current().text("Title"), QString("C"));
        // A prefix no page is filed under answers no and leaves the current page where the
        // previous search put it, on C.
        found = moveToFirstPageFiledUnder(**session, true, "Rock 'n");
        QVERIFY(found && !*found);
        QCOMPARE((*session)->pages().current().text("Title"), QString("C"));
    }

    void pictureCopies()
    {
        QTemporaryDir dir;
        const QString chosen = dir.filePath("my photo.bmp");
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BM");
        file.close();
        // The images folder is given with a trailing slash, and the copy's path is that folder
        // followed by the file name.
        const QString images = dir.filePath("Local Images") + "/";
        const QString copy = copyPictureIntoLocalImages(images, chosen);
        // The space in "my photo.bmp" becomes a hyphen in the copy's name, my-photo.bmp, and the
        // two bytes arrive unchanged.
        QCOMPARE(copy, images + "my-photo.bmp");
        QCOMPARE(test::fileBytes(copy), QByteArray("BM"));
        QVERIFY(isBmpPicture(copy));
        // The .BMP path does not exist, so the check goes by the extension alone and ignores its
        // case; .gif and no extension are refused.
        QVERIFY(isBmpPicture("/home/john.smith/photo.BMP"));
        QVERIFY(!isBmpPicture("/home/u/photo.gif"));
        QVERIFY(!isBmpPicture("/home/u/photo"));
        // A copy that fails still gives the path.
        QCOMPARE(copyPictureIntoLocalImages(images, dir.filePath("missing.gif")), images + "missing.gif");
        // The missing source leaves nothing behind in Local Images.
        QVERIFY(!QFile::exists(images + "missing.gif"));
    }
};

// Runs without a GUI application, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestEditorCore)
#include "test_editor_core.moc"
