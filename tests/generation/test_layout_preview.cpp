/*
 * Qt Test cases for LayoutPreview::PreviewLayout1 and for writeImageList with imageListFileName.
 * Each test builds a fresh BuildFixture, sets options in it, runs the code, then checks the
 * written pages, the site database and the messages shown. The preview returns an Outcome, and a
 * wrong outcome stops the test before its files are read. Data-driven cases pair a _data method
 * with the test of the same name, and QFETCH reads each row's columns. The image list tests call
 * the free functions directly with the fixture's site and temporary folder.
 */
#include "build_fixture.h"
#include "generation/image_list.h"
#include "generation/layout_preview.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace zembra;

class TestLayoutPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a Site_Layout value and the exact first TABLE tag expected in both panel
    // previews and in the page preview. With TotalWidth 600, CatWidth 100 and SectWidth 120, the
    // page widths agree with 600 − 100 − 120 = 380 for Left Edge and Channel and with 600 − 100 =
    // 500 for Indexed. Layered keeps the full 600 and drops HEIGHT from every table.
    void tableSizesFollowTheLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("panelTable");
        QTest::addColumn<QString>("pageTable");
        // The comparisons are exact, so the doubled spaces in this shared prefix must match the
        // generated tag character for character.
        const QString cells = "<TABLE  CELLPADDING=\"4\"  BORDER=\"2\"  CELLSPACING=\"2\" ";
        QTest::newRow("Left Edge") << "Left Edge" << cells + " HEIGHT=1000>" << cells + "Width = 380 HEIGHT=1000>";
        QTest::newRow("Channel") << "Channel" << cells + " HEIGHT=1000>" << cells + "Width = 380 HEIGHT=1000>";
        QTest::newRow("Indexed") << "Indexed" << cells + " HEIGHT=1000>" << cells + "Width = 500 HEIGHT=1000>";
        QTest::newRow("Layered") << "Layered" << cells + "Width = 600>" << cells + "Width = 600>";
        // Gives Layered in lower case and expects the same tags, so the layout name is matched
        // without regard to letter case.
        QTest::newRow("lower case") << "layered" << cells + "Width = 600>" << cells + "Width = 600>";
    }
    void tableSizesFollowTheLayout()
    {
        QFETCH(QString, layout);
        QFETCH(QString, panelTable);
        QFETCH(QString, pageTable);
        test::BuildFixture fixture;
        const qint64 home = fixture.addPage({{"Title", "Home"}});
        fixture.setOption("Homepage_ArtID", home);
        fixture.setOption("TotalWidth", "600");
        fixture.setOption("CatWidth", "100");
        fixture.setOption("SectWidth", "120");
        fixture.setOption("Site_Layout", layout);
        // The preview is built over the fixture's session, context and message sink, and Written
        // is the outcome expected once all three preview files exist.
        LayoutPreview preview(fixture.session(), fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Written);
        QCOMPARE(test::firstTag(fixture.page("articles/catpreview.htm"), "<TABLE"), panelTable);
        QCOMPARE(test::firstTag(fixture.page("articles/SectPreview.htm"), "<TABLE"), panelTable);
        QCOMPARE(test::firstTag(fixture.page("articles/PagePreview.htm"), "<TABLE"), pageTable);
        // A successful preview shows no message at all.
        QVERIFY(fixture.messages.shown().isEmpty());
    }

    // Each file is the document head without a title suffix, the table with one row holding
    // the panel (with its marker), and the document end.
    void previewFilesHoldTheirPanels()
    {
        test::BuildFixture fixture;
        const qint64 home = fixture.addPage({{"Title", "Ben Nevis"}, {"Body", "Up the hill"}});
        fixture.setOption("Homepage_ArtID", home);
        fixture.setOption("Site_Layout", "Left Edge");
        // Other_Value holds space-separated key=value pairs, and these three replace the default
        // padding, border and spacing in the table tag checked below.
        fixture.setOption("Other_Value", "txtCellPadding=7 txtBorderWidth=0 txtCellSpacing=1 ");
        LayoutPreview preview(fixture.session(), fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Written);
        const QString topic = fixture.page("articles/catpreview.htm");
        const QString subject = fixture.page("articles/SectPreview.htm");
        const QString page = fixture.page("articles/PagePreview.htm");
        QVERIFY(topic.startsWith("<HTML>"));
        QVERIFY(topic.contains("<TITLE>Club</TITLE>"));
        QVERIFY(topic.contains("MARGINHEIGHT=\"0\" TOPMARGIN=\"0\" MARGINWIDTH=\"0\" LEFTMARGIN=\"0\""));
        QVERIFY(topic.trimmed().endsWith("</HTML>"));
        QCOMPARE(test::firstTag(page, "<TABLE"),
                 QString("<TABLE  CELLPADDING=\"7\"  BORDER=\"0\"  CELLSPACING=\"1\" Width = 460 HEIGHT=1000>"));
        // The Topic and Subject previews hold their own panel text, while the page body appears
        // only in the page preview.
        QVERIFY(topic.contains("Walks"));
        QVERIFY(subject.contains("Hills"));
        QVERIFY(page.contains("Up the hill"));
        QVERIFY(!topic.contains("Up the hill"));
        // The page itself is written as a build writes it, and the logo beside the pictures.
        QVERIFY(fixture.page(QString("articles/art-%1.htm").arg(home)).contains("Up the hill"));
        // The preview also writes the page file and copies the logo into images, beside the page's
        // pictures.
        QVERIFY(fixture.exists("images/zbr_logo.gif"));
    }

    // A Topic with a single Subject still shows its Subject panel in the preview; the site
    // keeps its Auto Collapse setting.
    void autoCollapseIsHeldOffForThePreview()
    {
        test::BuildFixture fixture;
        const qint64 home = fixture.addPage({{"Title", "Ben Nevis"}});
        fixture.setOption("Homepage_ArtID", home);
        fixture.setOption("Site_Layout", "Left Edge");
        // The option is stored as -1, which settings().yes() reads as on.
        fixture.setOption("Auto_Collapse", -1);
        SiteSession& session = fixture.session();
        LayoutPreview preview(session, fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Written);
        QVERIFY(fixture.page("articles/SectPreview.htm").contains("Hills"));
        // After the preview, Auto_Collapse is still on and not listed as changed, so the preview
        // leaves no pending edit in the settings.
        QVERIFY(session.settings().yes("Auto_Collapse"));
        QVERIFY(!session.settings().changedFields().contains("Auto_Collapse"));
    }

    // Every preview saves the settings and numbers the pages first.
    void previewSavesTheSettingsAndNumbersThePages()
    {
        test::BuildFixture fixture;
        const qint64 home = fixture.addPage({{"Title", "Home"}});
        fixture.setOption("Homepage_ArtID", home);
        SiteSession& session = fixture.session();
        // This value is set only in the session's settings, not in the database, before the
        // preview runs.
        session.settings().setValue("CatPanel1", "123456");
        LayoutPreview preview(session, fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Written);
        // Reading CatPanel1 back from the Options table shows that the preview saved the in-memory
        // settings.
        auto row = fixture.site().selectFirst("SELECT CatPanel1 FROM Options");
        QCOMPARE((*row)->text("CatPanel1"), QString("123456"));
        auto page = fixture.site().selectFirst("SELECT PageOrder FROM Articles WHERE ArtID = ?", {home});
        // A PageOrder above zero shows that the pages were numbered before the preview was
        // written.
        QVERIFY((*page)->number("PageOrder") > 0);
        QVERIFY(fixture.page("articles/PagePreview.htm").contains("BGCOLOR=123456"));
    }

    void unpublishedHomePageGivesItsMessage()
    {
        test::BuildFixture fixture;
        // Show_Page 0 unpublishes the home page, and the second, published page keeps the outcome
        // from being NoPages.
        const qint64 home = fixture.addPage({{"Title", "Draft"}, {"Show_Page", 0}});
        fixture.addPage({{"Title", "Published"}});
        fixture.setOption("Homepage_ArtID", home);
        LayoutPreview preview(fixture.session(), fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::NotPublished);
        QCOMPARE(fixture.messages.shown().size(), 1);
        // The message text and the title are compared exactly.
        QCOMPARE(fixture.messages.shown()[0].text,
                 QString("Can not preview the layout of this page, check that 'Publish this page' property is "
                         "checked."));
        QCOMPARE(fixture.messages.shown()[0].title, QString("Zembra"));
        // When the home page is not published, no preview file is written.
        QVERIFY(!fixture.exists("articles/PagePreview.htm"));
    }

    void siteWithoutPagesHasNothingToPreview()
    {
        // A fresh fixture with no pages returns NoPages without showing a message.
        test::BuildFixture fixture;
        LayoutPreview preview(fixture.session(), fixture.context(), fixture.messages);
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::NoPages);
        QVERIFY(fixture.messages.shown().isEmpty());
        QVERIFY(!fixture.exists("articles/PagePreview.htm"));
    }

    // A preview that cannot be written is said once, not after every click; once one works,
    // the next failure is said again.
    void unwritablePreviewIsReportedOnce()
    {
        test::BuildFixture fixture;
        fixture.setOption("Homepage_ArtID", fixture.addPage({{"Title", "Home"}}));
        LayoutPreview preview(fixture.session(), fixture.context(), fixture.messages);
        // A folder made at the page preview's path blocks writing that file, which forces the
        // Failed outcome.
        const QString blocker = fixture.tempFolder() + "articles/PagePreview.htm";
        QVERIFY(QDir().mkpath(blocker));
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Failed);
        // The second failure adds no message, so only one is counted below.
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Failed);
        QCOMPARE(fixture.messages.shown().size(), 1);
        QVERIFY(fixture.messages.shown()[0].text.startsWith("The layout preview could not be made: "));
        QCOMPARE(fixture.messages.shown()[0].icon, MessageIcon::Warning);
        QVERIFY(QDir(blocker).removeRecursively());
        // Once the blocking folder is gone, the preview succeeds, and that success rearms the
        // warning.
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Written);
        // Removes the file just written so that mkpath can make a folder in its place again.
        QVERIFY(QFile::remove(blocker));
        QVERIFY(QDir().mkpath(blocker));
        QCOMPARE(preview.PreviewLayout1(), LayoutPreview::Outcome::Failed);
        // The count rising to two proves that the failure after a success was reported again.
        QCOMPARE(fixture.messages.shown().size(), 2);
    }

    void imageListNamesEveryPicture()
    {
        test::BuildFixture fixture;
        // The body has five IMG tags in mixed case: two file URLs, a bare "x", one with no src,
        // and an http address. The page Image is also listed, since AutoIntro is 0.
        fixture.addPage({{"Title", "Hills"},
                         {"Body",
                          "<P>One <IMG src=\"file:///home/ann/a.jpg\" border=0> two <img SRC=\"FILE:///srv/b c.gif\"> "
                          "<img src=\"x\"> <img alt=\"none\"> <img src=\"http://example.org/c.png\"></P>"},
                         {"Image", "/home/ann/page.jpg"},
                         {"AutoIntro", 0}});
        // With AutoIntro -1, this page's Image is left out, so its section holds only its header
        // and the blank line.
        fixture.addPage(
            {{"Title", "Auto"}, {"Body", "no pictures"}, {"Image", "/home/ann/auto.jpg"}, {"AutoIntro", -1}});
        // An unpublished page contributes nothing, not even a header.
        fixture.addPage({{"Title", "Hidden"}, {"Body", "<img src=\"/home/ann/hidden.jpg\">"}, {"Show_Page", 0}});
        auto path = writeImageList(fixture.site(), "Club", fixture.tempFolder());
        QVERIFY2(path, qPrintable(path.error()));
        QCOMPARE(*path, fixture.tempFolder() + "ImageList-Club.txt");
        QCOMPARE(QString::fromUtf8(test::fileBytes(*path)),
                 QString("REM  Page Title=Hills\n"
                         "/home/ann/a.jpg\n"
                         "/srv/b c.gif\n"
                         "http://example.org/c.png\n"
                         "/home/ann/page.jpg\n"
                         "\n"
                         "REM  Page Title=Auto\n"
                         "\n"));
    }

    void imageListOfASiteWithoutPublishedPagesIsEmpty()
    {
        // Only an unpublished page exists, so the list file is still created but holds zero bytes.
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Hidden"}, {"Show_Page", 0}});
        auto path = writeImageList(fixture.site(), "Club", fixture.tempFolder());
        QVERIFY(path);
        QVERIFY(QFile::exists(*path));
        QCOMPARE(test::fileBytes(*path), QByteArray());
    }

    // Whatever the site is called, the list is written inside the working folder.
    void imageListNameStaysInTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "Club"
                               << "ImageList-Club.txt";
        // An empty site name falls back to "site". The rows below show that blanks, forward
        // slashes and backslashes each become one hyphen, while dots are kept.
        QTest::newRow("empty") << ""
                               << "ImageList-site.txt";
        QTest::newRow("blanks") << "My Site"
                                << "ImageList-My-Site.txt";
        QTest::newRow("slashes") << "../../etc/x"
                                 << "ImageList-..-..-etc-x.txt";
        QTest::newRow("backslash") << "a\\b"
                                   << "ImageList-a-b.txt";
    }
    void imageListNameStaysInTheWorkingFolder()
    {
        QFETCH(QString, siteName);
        QFETCH(QString, fileName);
        // The name helper and the path writeImageList returns must agree for every row.
        QCOMPARE(imageListFileName(siteName), fileName);
        test::BuildFixture fixture;
        auto path = writeImageList(fixture.site(), siteName, fixture.tempFolder());
        QVERIFY(path);
        QCOMPARE(*path, fixture.tempFolder() + fileName);
        QVERIFY(QFile::exists(*path));
    }
};

// Runs the test object without a GUI application.
QTEST_GUILESS_MAIN(TestLayoutPreview)
#include "test_layout_preview.moc"
