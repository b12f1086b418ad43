// The check before publishing, on sites built by the real build: each planted fault gives
// its line, a sound site gives none.
#include "build_fixture.h"
#include "generation/html_references.h"
#include "generation/site_check.h"

#include <QFile>
#include <QTest>

using namespace zembra;

// Registers the enum with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// SiteAddress::Kind values in the data table.
Q_DECLARE_METATYPE(SiteAddress::Kind)

namespace {

// Writes a small picture file.
void writePicture(const QString& path)
{
    // A failed QVERIFY here returns only from this helper and records the failure; the calling
    // test goes on, and a later comparison reports the missing file.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("GIF89a picture");
}

} // namespace

// QTest runs each private slot as a test; a slot named with "_data" fills the table of rows that
// the slot of the same name reads with QFETCH, once per row.
class TestSiteCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives an address as written in a page, the page's folder relative to the site's
    // top, and the expected kind, path relative to the site's top, and folder flag. Every kind
    // other than InSite expects an empty path.
    void siteAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("pageFolder");
        QTest::addColumn<SiteAddress::Kind>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("folder");
        using K = SiteAddress::Kind;
        // From "articles", the ".." climbs to the site's top and then enters images, giving
        // "images/Photo.gif"; the letters keep the case they were written in.
        QTest::newRow("picture") << "../images/Photo.gif"
                                 << "articles" << K::InSite << "images/Photo.gif" << false;
        QTest::newRow("page beside") << "art-3.htm"
                                     << "articles" << K::InSite << "articles/art-3.htm" << false;
        QTest::newRow("query and fragment cut") << "art-3.htm?x=1#top"
                                                << "articles" << K::InSite << "articles/art-3.htm" << false;
        // Whichever of "#" or "?" comes first ends the path, so "art-3.htm#a?b" still resolves to
        // the page itself.
        QTest::newRow("fragment before a question mark") << "art-3.htm#a?b"
                                                         << "articles" << K::InSite << "articles/art-3.htm" << false;
        // Percent escapes are decoded as UTF-8 bytes: "%20" becomes a space and the two bytes
        // "%C3%A9" become the single character é.
        QTest::newRow("percent-encoding decoded") << "../images/my%20photo%C3%A9.gif"
                                                  << "articles" << K::InSite << "images/my photo\u00e9.gif" << false;
        // A trailing slash marks a folder: the flag is set and the slash is dropped, so "../" from
        // "articles" gives the empty path of the site's top and "../images/" gives "images".
        QTest::newRow("site folder") << "../"
                                     << "articles" << K::InSite << "" << true;
        QTest::newRow("a folder") << "../images/"
                                  << "articles" << K::InSite << "images" << true;
        // An empty page folder stands for a page at the site's top, where the address is taken as
        // it is.
        QTest::newRow("from the top") << "articles/art-1.htm"
                                      << "" << K::InSite << "articles/art-1.htm" << false;
        // Climbing above the site's top gives Outside rather than a path.
        QTest::newRow("above the site") << "../../other/x.htm"
                                        << "articles" << K::Outside << "" << false;
        QTest::newRow("web page") << "http://example.com/Photo.GIF"
                                  << "articles" << K::NotChecked << "" << false;
        // Schemes match whatever their case, so "HTTPS:" is treated like "http:".
        QTest::newRow("secure web page") << "HTTPS://example.com/"
                                         << "articles" << K::NotChecked << "" << false;
        QTest::newRow("e-mail") << "mailto:ann@example.com"
                                << "articles" << K::NotChecked << "" << false;
        QTest::newRow("ftp") << "ftp://files.example.com/a.zip"
                             << "articles" << K::NotChecked << "" << false;
        QTest::newRow("script") << "javascript:history.back()"
                                << "articles" << K::NotChecked << "" << false;
        // Addresses that start with two slashes, a lone "#" or "?", only spaces, or a single
        // leading slash all give NotChecked.
        QTest::newRow("another host") << "//cdn.example.com/a.js"
                                      << "articles" << K::NotChecked << "" << false;
        QTest::newRow("anchor") << "#top"
                                << "articles" << K::NotChecked << "" << false;
        QTest::newRow("empty") << "  "
                               << "articles" << K::NotChecked << "" << false;
        QTest::newRow("query alone") << "?page=2"
                                     << "articles" << K::NotChecked << "" << false;
        QTest::newRow("host root") << "/cgi-bin/count"
                                   << "articles" << K::NotChecked << "" << false;
        // A file: address, a Windows drive path and an absolute path of this machine, as returned
        // by QDir::tempPath, all count as LocalFile.
        QTest::newRow("file address") << "file:///home/ann/cv.pdf"
                                      << "articles" << K::LocalFile << "" << false;
        QTest::newRow("drive letter") << "C:\\My Pictures\\a.jpg"
                                      << "articles" << K::LocalFile << "" << false;
        QTest::newRow("a file of this computer") << QDir::tempPath() << "articles" << K::LocalFile << "" << false;
    }

    // Compares all three fields of the resolved address, so a row fails if the kind is right but
    // the path or folder flag is not.
    void siteAddresses()
    {
        QFETCH(QString, address);
        QFETCH(QString, pageFolder);
        QFETCH(SiteAddress::Kind, kind);
        QFETCH(QString, path);
        QFETCH(bool, folder);
        const SiteAddress resolved = siteAddress(address, pageFolder);
        QCOMPARE(resolved.kind, kind);
        QCOMPARE(resolved.path, path);
        QCOMPARE(resolved.folder, folder);
    }

    // The expected list shows the scanner's rules. Text in comments and inside a script body is
    // skipped, though a script tag's own src is kept. Tag and attribute names come out in lower
    // case. Quotes may be single, double or absent, and spaces may surround "=". A ">" inside a
    // quoted value does not end the tag. "&amp;" is decoded. A declaration such as "<!BR>" and an
    // attribute that carries no address, such as name, are left out. An unclosed quote runs to the
    // end of the text.
    void referencesOfAPage()
    {
        const QString html = "<HTML><!-- <a href='in-a-comment.htm'> -->\r\n"
                             "<BODY BGCOLOR=\"FFFFFF\" BACKGROUND=\"../images/bg.gif\">\r\n"
                             "<A HREF='../articles/art-1.htm'><IMG  SRC='../images/std_bnnr.gif'></A><!BR>\r\n"
                             "<a href=art-2.htm>two</a> <a title=\"x > y\" href=\"a&amp;b.htm\">amp</a>\r\n"
                             "<SCRIPT TYPE=\"text/javascript\">pr(\"<A HREF=\\\"x.htm\\\">\")</SCRIPT>\r\n"
                             "<script src='counter.js'></script><td background = 'cell.gif'><a name=top></a>\r\n"
                             "<img src=\"never closed.gif>";
        // Each reference is flattened to "tag attribute address" so the whole result can be
        // compared in document order with one QCOMPARE.
        QStringList found;
        for (const HtmlReference& reference : htmlReferences(html))
            found << reference.tag + ' ' + reference.attribute + ' ' + reference.address;
        QCOMPARE(found,
                 QStringList({"body background ../images/bg.gif",
                              "a href ../articles/art-1.htm",
                              "img src ../images/std_bnnr.gif",
                              "a href art-2.htm",
                              "a href a&b.htm",
                              "script src counter.js",
                              "td background cell.gif",
                              "img src never closed.gif>"}));
    }

    // A site of two pages, "Walks" (the home page unless told) and "Hills", built and checked.
    // {walks} and {hills} in the texts stand for the pages' numbers.
    void problems_data()
    {
        // Columns in order: the Walks page's body and picture, whether Hills is published, whether
        // Hills is the home page, the site's name and description, the banner file, and the
        // expected lines with placeholders still in them.
        QTest::addColumn<QString>("walksBody");
        QTest::addColumn<QString>("walksPicture");
        QTest::addColumn<bool>("hillsPublished");
        QTest::addColumn<bool>("homeIsHills");
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QStringList>("expected");
        // Every link here should pass: the Hills page, a picture spelled with its exact case,
        // another page with a fragment, an http address, a mail address and a bare anchor. The
        // "sound site" row therefore expects no lines at all.
        const QString fine = "<P>Up the hill: <a href='art-{hills}.htm'>Hills</a>, "
                             "<a href=\"../images/photo.GIF\">the photo</a>, "
                             "<a href='../categories/cat-walks.htm#top'>all walks</a>, "
                             "<a href='http://maps.example.com/Hill.GIF'>map</a>, "
                             "<a href='mailto:ann@example.com'>mail</a>, <a href='#top'>top</a></P>";
        // Both pictures exist because problems() writes photo.GIF and copies std_bnnr.gif before
        // building.
        QTest::newRow("sound site") << fine << "photo.GIF" << true << false << "Club"
                                    << "Walks in the hills"
                                    << "std_bnnr.gif" << QStringList();
        // A link that differs from a file only in letter case gets its own message naming the real
        // file. An empty banner in this row and those that follow means no banner line is
        // expected.
        QTest::newRow("link with the wrong case")
            << "<a href='../images/Photo.gif'>photo</a>"
            << "photo.GIF" << true << false << "Club"
            << "Walks in the hills"
            << ""
            << QStringList{"Page 'Walks': the link '../images/Photo.gif' will not work on most web servers: the "
                           "file is called 'images/photo.GIF' (capital and small letters differ)."};
        QTest::newRow("link to a page with the wrong case")
            << "<a href='Art-{hills}.htm'>Hills</a>"
            << "" << true << false << "Club"
            << "Walks in the hills"
            << ""
            << QStringList{"Page 'Walks': the link 'Art-{hills}.htm' will not work on most web servers: the file "
                           "is called 'articles/art-{hills}.htm' (capital and small letters differ)."};
        // The same broken address twice on one page gives a single line.
        QTest::newRow("broken link") << "<a href='nowhere.htm'>x</a> <a href='nowhere.htm'>again</a>"
                                     << "" << true << false << "Club"
                                     << "Walks in the hills"
                                     << ""
                                     << QStringList{"Page 'Walks': the link 'nowhere.htm' leads nowhere: the site "
                                                    "has no such file."};
        // Here the fault is the page's picture column naming a file that is not in the images
        // folder.
        QTest::newRow("missing picture") << ""
                                         << "beach.jpg" << true << false << "Club"
                                         << "Walks in the hills"
                                         << "" << QStringList{"Page 'Walks': the picture file 'beach.jpg' is missing."};
        // A file: address in an img tag is reported as a missing picture, with the path decoded,
        // rather than as a link to a local file.
        QTest::newRow("missing picture in the body")
            << "<img src=\"file:///nowhere/sea%20view.jpg\">"
            << "" << true << false << "Club"
            << "Walks in the hills"
            << "" << QStringList{"Page 'Walks': the picture file '/nowhere/sea view.jpg' is missing."};
        QTest::newRow("missing banner") << ""
                                        << "" << true << false << "Club"
                                        << "Walks in the hills"
                                        << "gone_bnnr.gif"
                                        << QStringList{"The site's banner picture 'gone_bnnr.gif' is missing."};
        // With Hills unpublished, a link that would otherwise resolve is reported as leading to an
        // unpublished page.
        QTest::newRow("link to an unpublished page")
            << "<a href='art-{hills}.htm'>Hills</a>"
            << "" << false << false << "Club"
            << "Walks in the hills"
            << ""
            << QStringList{"Page 'Walks': the link 'art-{hills}.htm' leads to the page 'Hills', which is not "
                           "published."};
        QTest::newRow("link to a file on this computer")
            << "<a href='file:///home/ann/cv.pdf'>my CV</a>"
            << "" << true << false << "Club"
            << "Walks in the hills"
            << ""
            << QStringList{"Page 'Walks': the link 'file:///home/ann/cv.pdf' leads to a file on this computer, "
                           "which visitors cannot open."};
        // A name made only of spaces counts as no name.
        QTest::newRow("no site name") << ""
                                      << "" << true << false << " "
                                      << "Walks in the hills"
                                      << ""
                                      << QStringList{"The site has no name: search engines show it as the title of "
                                                     "every page (enter it in Site Properties)."};
        QTest::newRow("no description")
            << ""
            << "" << true << false << "Club"
            << ""
            << ""
            << QStringList{"The site has no description: search engines show it below the site's name (enter it in "
                           "Site Properties)."};
        QTest::newRow("unpublished home page")
            << ""
            << "" << false << true << "Club"
            << "Walks in the hills"
            << ""
            << QStringList{"The home page 'Hills' is not published: visitors will start on the page 'Walks' "
                           "instead."};
        // The expected order puts the site-wide lines first (name, description, home page, banner)
        // and then the page's lines, with its picture before its links. No page uses photo.GIF as
        // its picture in this row, and the mis-cased link is expected as "leads nowhere" rather
        // than as a case warning.
        QTest::newRow("every fault at once")
            << "<a href='art-{hills}.htm'>Hills</a><a href='../images/PHOTO.GIF'>photo</a>"
            << "beach.jpg" << false << true << ""
            << ""
            << "gone_bnnr.gif"
            << QStringList{"The site has no name: search engines show it as the title of every page (enter it in "
                           "Site Properties).",
                           "The site has no description: search engines show it below the site's name (enter it in "
                           "Site Properties).",
                           "The home page 'Hills' is not published: visitors will start on the page 'Walks' "
                           "instead.",
                           "The site's banner picture 'gone_bnnr.gif' is missing.",
                           "Page 'Walks': the picture file 'beach.jpg' is missing.",
                           "Page 'Walks': the link 'art-{hills}.htm' leads to the page 'Hills', which is not "
                           "published.",
                           "Page 'Walks': the link '../images/PHOTO.GIF' leads nowhere: the site has no such file."};
    }

    void problems()
    {
        QFETCH(QString, walksBody);
        QFETCH(QString, walksPicture);
        QFETCH(bool, hillsPublished);
        QFETCH(bool, homeIsHills);
        QFETCH(QString, siteName);
        QFETCH(QString, description);
        QFETCH(QString, banner);
        QFETCH(QStringList, expected);

        // Each row gets a fresh fixture, so nothing carries over between rows.
        test::BuildFixture site;
        QVERIFY(QDir().mkpath(site.context().LocalImagesFolder()));
        // photo.GIF is written in every row, including rows whose Walks page does not use it.
        writePicture(site.context().LocalImagesFolder() + "photo.GIF");
        QVERIFY(
            QFile::copy(test::programFolder() + "/std_bnnr.gif", site.context().LocalImagesFolder() + "std_bnnr.gif"));
        // A Show_Page of -1 publishes a page and 0 hides it, as the hillsPublished switch below
        // shows.
        const qint64 walks = site.addPage({{"Title", "Walks"}, {"Show_Page", -1}});
        // Hills links back to Walks, which is published in every row, so Hills contributes no line
        // of its own.
        const qint64 hills = site.addPage({{"Title", "Hills"},
                                           {"Show_Page", hillsPublished ? -1 : 0},
                                           {"Body", QString("<a href='art-%1.htm'>Walks</a>").arg(walks)}});
        // The lambda takes its text by value and puts the real page numbers in place of {walks}
        // and {hills}, both in bodies and in expected lines.
        const auto numbered = [&](QString text) {
            return text.replace("{walks}", QString::number(walks)).replace("{hills}", QString::number(hills));
        };
        // An empty picture name is stored as a null QVariant, which leaves the page with no
        // picture rather than with an empty file name.
        site.run("UPDATE Articles SET Body = ?, Image = ? WHERE ArtID = ?",
                 {numbered(walksBody), walksPicture.isEmpty() ? QVariant() : QVariant(walksPicture), walks});
        site.setOption("Site_Name", siteName);
        site.setOption("Site_Description", description);
        site.setOption("Banner", banner);
        site.setOption("Homepage_ArtID", homeIsHills ? hills : walks);
        // The site must be built before the check, since the check runs on the built result.
        QCOMPARE(site.view().outcome, ViewResult::Outcome::Built);

        // checkSite's result converts to false on failure and then carries error(); QVERIFY2
        // prints that text before the result is dereferenced.
        const auto problems = checkSite(site.session(), site.context());
        QVERIFY2(problems, qPrintable(problems.error()));
        QStringList lines;
        for (const QString& line : expected)
            lines << numbered(line);
        // problemLines turns the problems into text, and the comparison also checks their order.
        QCOMPARE(problemLines(*problems), lines);
    }

    // The same fault on several pages is one line naming them; beyond three they are counted.
    void oneLineForTheSameFault_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("expected");
        // Two pages are joined with "and"; with five, the first three are named and the other two
        // are only counted.
        QTest::newRow("two") << 2
                             << "Page 'Walk 1' and page 'Walk 2': the link 'gone.htm' leads nowhere: the site "
                                "has no such file.";
        QTest::newRow("five") << 5
                              << "Page 'Walk 1', page 'Walk 2', page 'Walk 3' and 2 more pages: the link "
                                 "'gone.htm' leads nowhere: the site has no such file.";
    }

    void oneLineForTheSameFault()
    {
        QFETCH(int, pages);
        QFETCH(QString, expected);
        test::BuildFixture site;
        // A description is set so that the "no description" line does not join the expected one.
        site.setOption("Site_Description", "Walks");
        for (int i = 1; i <= pages; ++i)
            site.addPage({{"Title", QString("Walk %1").arg(i)}, {"Body", "<a href='gone.htm'>gone</a>"}});
        QCOMPARE(site.view().outcome, ViewResult::Outcome::Built);
        const auto problems = checkSite(site.session(), site.context());
        QVERIFY2(problems, qPrintable(problems.error()));
        QCOMPARE(problemLines(*problems), QStringList{expected});
        // Even when the line names only three pages, places holds one entry for each page that has
        // the fault.
        QCOMPARE(problems->front().kind, SiteProblem::Kind::BrokenAddress);
        QCOMPARE(problems->front().places.size(), pages);
    }

    // A link in a page's intro shows on its Topic and Subject pages too, where it is told
    // with their names; the check changes nothing in the site file.
    void highlightPagesAreNamed_data()
    {
        // QVariant columns let a row pass a null value, which stands for a page with no Topic or
        // Subject.
        QTest::addColumn<QVariant>("topic");
        QTest::addColumn<QVariant>("subject");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named") << QVariant("Walks") << QVariant("Hills")
                               << "Page 'Ridge', Topic page 'Walks' and Subject page 'Hills': the link "
                                  "'../Notes.htm' leads nowhere: the site has no such file.";
        // Null Topic and Subject values are described as the Topic page and Subject page of the
        // pages that have none.
        QTest::newRow("no Topic or Subject")
            << QVariant() << QVariant()
            << "Page 'Ridge', the Topic page of the pages with no Topic and the Subject page of the pages with no "
               "Subject: the link '../Notes.htm' leads nowhere: the site has no such file.";
    }

    void highlightPagesAreNamed()
    {
        QFETCH(QVariant, topic);
        QFETCH(QVariant, subject);
        QFETCH(QString, expected);
        test::BuildFixture site;
        site.setOption("Site_Description", "Walks");
        // The link sits in the Para field, the page's intro. Resolved from the page's folder,
        // "../Notes.htm" points to a file at the site's top that the build does not make.
        const qint64 page = site.addPage({{"Title", "Ridge"},
                                          {"Category", topic},
                                          {"Section", subject},
                                          {"Para", "See <a href='../Notes.htm'>notes</a>"}});
        // The page is made the home page, and the expected line lists it together with the Topic
        // and Subject pages that show its intro.
        site.setOption("Homepage_ArtID", page);
        QCOMPARE(site.view().outcome, ViewResult::Outcome::Built);
        // Takes the site file's bytes before the check and compares them after it, so any write to
        // the file fails the test.
        const QByteArray before = test::fileBytes(site.session().sitePath());
        const auto problems = checkSite(site.session(), site.context());
        QVERIFY2(problems, qPrintable(problems.error()));
        QCOMPARE(problemLines(*problems), QStringList{expected});
        QCOMPARE(test::fileBytes(site.session().sitePath()), before);
    }
};

// Runs the tests under a QCoreApplication, with no GUI objects.
QTEST_GUILESS_MAIN(TestSiteCheck)
#include "test_site_check.moc"
