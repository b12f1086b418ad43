/*
 * Tests the batch import of pictures into new pages. Each test builds a temporary site from the
 * template through ImportFixture, calls ImportImages or one of its helper functions, and then
 * reads the site file back with pageRows to compare the stored fields. The fixture makes the
 * program and home folders, copies two program files and loads a SiteSession before any test code
 * runs, so every import works on a freshly loaded session. Data-driven tests cover the subject
 * proposed from a folder name and the quoting of picture paths in page bodies. The others cover
 * rollback when one page fails, copies that fail, pending edits, and awkward names reaching the
 * built site.
 */
#include "common/site_fixture.h"
#include "editor/image_import.h"
#include "generation/site_build.h"
#include "site_data/run_state.h"
#include "site_data/site_session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// A site made from the template, a program folder and a home folder, all temporary, and a
// folder of pictures to import from.
struct ImportFixture
{
    // The folders are made first, then the program files are copied and the template site is
    // loaded. A failed load ends the whole run through qFatal with the loader's error, so every
    // test can rely on session being set.
    ImportFixture()
    {
        QDir().mkpath(program());
        QDir().mkpath(home() + "/Zembra/LocalImages");
        test::copyProgramFiles(program(), {"zbr_logo.gif", "std_bnnr.gif"});
        sitePath = test::copyTemplate(root.path());
        auto loaded = SiteSession::load(sitePath, runState);
        if (!loaded)
            qFatal("%s", qPrintable(loaded.error()));
        session = std::move(*loaded);
    }
    QString program() const { return root.filePath("program"); }
    QString home() const { return root.filePath("home"); }
    // Ends with a slash so callers can append a bare file name, as the copy checks do.
    QString localImages() const { return home() + "/Zembra/LocalImages/"; }
    // Built anew from the two folders on each call; tests keep one copy in a local and pass it to
    // every call that needs it.
    ProgramContext context() const { return ProgramContext(program(), home()); }
    // A folder of pictures, each holding its own name as its bytes.
    QString pictures(const QString& folderName, const QStringList& names) const
    {
        const QString folder = root.filePath(folderName);
        QDir().mkpath(folder);
        // A failed write ends the run, so no test imports from a half-made folder.
        for (const QString& name : names)
            if (!test::writeFile(folder + '/' + name, name.toUtf8()))
                qFatal("cannot write %s", qPrintable(name));
        return folder;
    }
    // Joins the folder to each name with '/', keeping the order of names, which gives the full
    // source paths ImportImages takes.
    QStringList paths(const QString& folder, const QStringList& names) const
    {
        QStringList result;
        for (const QString& name : names)
            result << folder + '/' + name;
        return result;
    }

    // Declared first, so it is destroyed last: the session is released before the temporary folder
    // and everything in it is removed.
    QTemporaryDir root;
    RunState runState;
    QString sitePath;
    // Owned here, moved out of the loader's result in the constructor.
    std::unique_ptr<SiteSession> session;
};

// The pages of a site file in the order they were made, each as its fields joined by "|".
QStringList pageRows(const QString& sitePath, const QStringList& fields)
{
    // Opens its own connection on the file, so it sees what was written to disk. An open or query
    // failure returns a one-item list holding the error, which then shows in the failing
    // comparison.
    auto site = Database::open(sitePath, FileKind::SiteFile);
    if (!site)
        return {site.error()};
    auto rows = site->select("SELECT * FROM Articles ORDER BY ArtID");
    if (!rows)
        return {rows.error()};
    QStringList result;
    for (const Row& row : *rows) {
        QStringList values;
        for (const QString& field : fields)
            values << row.text(field);
        result << values.join('|');
    }
    return result;
}

// The columns compared in the main import test; each imported page is expected to hold -1 in
// AutoIntro and Show_Page.
const QStringList PageFields{"Title", "Category", "Section", "AutoIntro", "Para", "Body", "Show_Page"};

} // namespace

class TestImageImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threePicturesBecomeThreePages()
    {
        ImportFixture fixture;
        const QStringList names{"a.gif", "b.jpg", "c.bmp"};
        const QString folder = fixture.pictures("Holiday", names);
        QStringList progress;
        const ProgramContext context = fixture.context();
        // The Section is the subject proposed from the folder name, so the pages are filed under
        // Images and Holiday. The callback ignores its integer argument and keeps only the texts.
        auto report = ImportImages(*fixture.session,
                                   context,
                                   {fixture.paths(folder, names), "Images", proposedSubject(folder)},
                                   [&progress](const QString& text, int) { progress << text; });
        QVERIFY2(report, qPrintable(report.error()));
        QCOMPARE(report->newPages.size(), 3);
        QVERIFY(report->notCopied.isEmpty());
        // Each page takes its file name as Title and an IMG tag that points at the source folder,
        // not at the copy in LocalImages.
        QCOMPARE(pageRows(fixture.sitePath, PageFields),
                 QStringList({"a.gif|Images|Holiday|-1|&nbsp;|<IMG ALIGN=LEFT HSPACE=5 SRC=" + folder + "/a.gif>|-1",
                              "b.jpg|Images|Holiday|-1|&nbsp;|<IMG ALIGN=LEFT HSPACE=5 SRC=" + folder + "/b.jpg>|-1",
                              "c.bmp|Images|Holiday|-1|&nbsp;|<IMG ALIGN=LEFT HSPACE=5 SRC=" + folder + "/c.bmp>|-1"}));
        // One progress text per picture, in the order the paths were given.
        QCOMPARE(progress, QStringList({"Importing a.gif", "Importing b.jpg", "Importing c.bmp"}));
        // Each copy in LocalImages holds the source bytes, which are the picture's own name.
        for (const QString& name : names)
            QCOMPARE(test::fileBytes(fixture.localImages() + name), name.toUtf8());
        // The editor's page set holds the new pages, the first of them current.
        QCOMPARE(fixture.session->pages().count(), 3);
        QCOMPARE(fixture.session->pages().current().text("Title"), QString("a.gif"));
        // The import marks the session as changed.
        QVERIFY(fixture.session->gSiteChanged);
    }

    void proposedSubjectIsTheFolderNameUpToItsFirstDot_data()
    {
        // Trailing separators are dropped, backslashes count as separators, the root gives an
        // empty subject, and only the part before the first dot is kept; for example a.b.c gives
        // a.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("subject");
        QTest::newRow("plain") << "/home/ann/Holiday"
                               << "Holiday";
        QTest::newRow("dotted") << "/home/ann/Photos/Summer.2001"
                                << "Summer";
        QTest::newRow("two dots") << "/home/ann/a.b.c"
                                  << "a";
        QTest::newRow("trailing slash") << "/home/ann/Holiday/"
                                        << "Holiday";
        QTest::newRow("root") << "/"
                              << "";
        QTest::newRow("windows path") << "C:\\Photos\\Summer.2001"
                                      << "Summer";
        QTest::newRow("blanks and accents") << "/home/ann/Été à Nice.v2"
                                            << "Été à Nice";
    }
    void proposedSubjectIsTheFolderNameUpToItsFirstDot()
    {
        QFETCH(QString, folder);
        QFETCH(QString, subject);
        QCOMPARE(proposedSubject(folder), subject);
    }

    void questionNamesTheCountAndTheFolders()
    {
        // The count fills both places in the text as given, so a count of 1 reads "selected 1
        // images", as the dialog test also expects.
        QCOMPARE(importQuestion(3, "Images", "Holiday"),
                 QString("Importing an image creates a new page and adds the image to this page. You have selected 3 "
                         "images, and will therefore create 3 new pages.\n These pages will be filed in Main Folder "
                         "'Images', and Sub Folder 'Holiday'.  Are you sure you wish to continue?"));
        QCOMPARE(ImportTitle, QString("Importing a batch of images"));
    }

    void patternTakesTheFourKindsAndPng()
    {
        ImportFixture fixture;
        const QString folder =
            fixture.pictures("Mixed", {"a.gif", "b.JPG", "c.jpeg", "d.bmp", "e.png", "notes.txt", "f.tif"});
        // b.JPG is listed because QDir matches name filters without regard to case unless
        // CaseSensitive is set. The text and tif files are left out, and QDir::Name keeps the list
        // alphabetical.
        QCOMPARE(QDir(folder).entryList(importPicturePatterns(), QDir::Files, QDir::Name),
                 QStringList({"a.gif", "b.JPG", "c.jpeg", "d.bmp", "e.png"}));
    }

    void pageBodyQuotesPathsThatNeedIt_data()
    {
        // A path stays bare unless it holds a blank, a quote or an ampersand. Then it is wrapped
        // in double quotes, with double quotes and ampersands turned into entities, while single
        // quotes and letters outside ASCII are left as they are.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << "/p/a.gif"
                               << "<IMG ALIGN=LEFT HSPACE=5 SRC=/p/a.gif>";
        QTest::newRow("accents stay bare") << "/p/Café.png"
                                           << "<IMG ALIGN=LEFT HSPACE=5 SRC=/p/Café.png>";
        QTest::newRow("blank") << "/My Photos/a b.jpg"
                               << "<IMG ALIGN=LEFT HSPACE=5 SRC=\"/My Photos/a b.jpg\">";
        QTest::newRow("quotes") << "/p/Ann's \"best\".jpg"
                                << "<IMG ALIGN=LEFT HSPACE=5 SRC=\"/p/Ann's &quot;best&quot;.jpg\">";
        QTest::newRow("ampersand") << "/p/R&B.gif"
                                   << "<IMG ALIGN=LEFT HSPACE=5 SRC=\"/p/R&amp;B.gif\">";
    }
    void pageBodyQuotesPathsThatNeedIt()
    {
        QFETCH(QString, path);
        QFETCH(QString, body);
        QCOMPARE(importedPageBody(path), body);
    }

    // Quotes, blanks and letters outside ASCII in the folder and file names: the pages are made
    // with the names as they are, and the built site carries each picture and links to it.
    void awkwardNamesReachTheBuiltSite()
    {
        ImportFixture fixture;
        const QStringList names{"Ann's \"best\" day.jpg", "Café Zürich.png"};
        const QString folder = fixture.pictures("My Photos", names);
        const ProgramContext context = fixture.context();
        // The Topic and Subject are given directly here, holding a quote and an accent, instead of
        // being proposed from the folder.
        auto report = ImportImages(*fixture.session, context, {fixture.paths(folder, names), "Rock 'n' Roll", "Été"});
        QVERIFY2(report, qPrintable(report.error()));
        QCOMPARE(pageRows(fixture.sitePath, {"Title", "Category", "Section"}),
                 QStringList({"Ann's \"best\" day.jpg|Rock 'n' Roll|Été", "Café Zürich.png|Rock 'n' Roll|Été"}));
        for (const QString& name : names)
            QCOMPARE(test::fileBytes(fixture.localImages() + name), name.toUtf8());

        // Collects any message the build would show; the check below expects none and prints the
        // first one otherwise.
        ScriptedMessages messages;
        QVERIFY(UpdateSite(*fixture.session, context, messages, {}));
        QVERIFY2(messages.shown().isEmpty(), qPrintable(messages.shown().value(0).text));
        // The build writes into the context's temp folder: the pictures under images/ and each
        // page as articles/art-<id>.htm, with the id taken from report->newPages.
        const QString images = context.TempFolder() + "images/";
        for (const QString& name : names)
            QCOMPARE(test::fileBytes(images + name), name.toUtf8());
        // Reading as Latin-1 is enough here, because the expected link is all ASCII once
        // percent-encoded.
        const QString first = QString::fromLatin1(
            test::fileBytes(context.TempFolder() + "articles/art-" + QString::number(report->newPages[0]) + ".htm"));
        // The built link is relative and unquoted, and it percent-encodes the single quote, the
        // double quotes and the blanks. In the second page, the UTF-8 bytes of the accents are
        // encoded the same way.
        QVERIFY2(first.contains("<img ALIGN=LEFT HSPACE=5 src=../images/Ann%27s%20%22best%22%20day.jpg>"),
                 qPrintable(first.mid(first.indexOf("images/") - 40, 140)));
        const QString second = QString::fromLatin1(
            test::fileBytes(context.TempFolder() + "articles/art-" + QString::number(report->newPages[1]) + ".htm"));
        QVERIFY2(second.contains("<img ALIGN=LEFT HSPACE=5 src=../images/Caf%C3%A9%20Z%C3%BCrich.png>"),
                 qPrintable(second.mid(second.indexOf("images/") - 40, 140)));
    }

    // A page that cannot be written stops the import: none of the batch is kept, and the
    // failure names the picture.
    void aFailedPageLeavesNoPartOfTheBatch()
    {
        ImportFixture fixture;
        // A page that exists before the import, so the check can show it survives while the batch
        // is undone.
        test::addPage(fixture.session->database(), {{"Title", "Old page"}});
        // The trigger makes the insert for the second picture fail, so the first picture's page
        // has already been attempted when the failure comes.
        QVERIFY(fixture.session->database().execute(
            "CREATE TRIGGER refuse BEFORE INSERT ON Articles WHEN NEW.Title = 'b.jpg' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END"));
        const QStringList names{"a.gif", "b.jpg", "c.bmp"};
        const QString folder = fixture.pictures("Holiday", names);
        const ProgramContext context = fixture.context();
        auto report = ImportImages(*fixture.session, context, {fixture.paths(folder, names), "Images", "Holiday"});
        QVERIFY(!report);
        QVERIFY2(report.error().contains("b.jpg"), qPrintable(report.error()));
        QCOMPARE(pageRows(fixture.sitePath, {"Title"}), QStringList({"Old page"}));
        // No copy of a.gif is left in LocalImages either.
        QVERIFY(!QFile::exists(fixture.localImages() + "a.gif"));
    }

    // A picture that cannot be copied still gets its page, which shows it from where it is;
    // a different picture of the same name in LocalImages is kept.
    void copiesThatFailAreReportedAndOthersKept()
    {
        ImportFixture fixture;
        // A different file named a.gif is already in LocalImages before the import.
        QVERIFY(test::writeFile(fixture.localImages() + "a.gif", "the user's own a.gif"));
        const QStringList names{"a.gif", "b.jpg"};
        const QString folder = fixture.pictures("Holiday", names);
        const ProgramContext context = fixture.context();
        // Removing b.jpg after the folder is made makes its copy fail while its path is still in
        // the batch.
        QFile::remove(folder + "/b.jpg");
        auto report = ImportImages(*fixture.session, context, {fixture.paths(folder, names), "Images", "Holiday"});
        QVERIFY2(report, qPrintable(report.error()));
        // notCopied holds the full source path, and it holds only b.jpg. The existing a.gif is not
        // counted as a failed copy.
        QCOMPARE(report->notCopied, QStringList({folder + "/b.jpg"}));
        QCOMPARE(test::fileBytes(fixture.localImages() + "a.gif"), QByteArray("the user's own a.gif"));
        QCOMPARE(pageRows(fixture.sitePath, {"Title"}), QStringList({"a.gif", "b.jpg"}));
    }

    // The page being edited is saved before the new pages are made.
    void pendingEditsAreKept()
    {
        ImportFixture fixture;
        test::addPage(fixture.session->database(), {{"Title", "Old page"}});
        // Makes the page set take in the page added straight to the database, so current() below
        // refers to it.
        QVERIFY(fixture.session->pages().refresh());
        // Changed in memory only; the check below shows the import saved it before adding its own
        // page.
        fixture.session->pages().current().setValue("Title", "Typed title");
        const QString folder = fixture.pictures("Holiday", {"a.gif"});
        const ProgramContext context = fixture.context();
        QVERIFY(ImportImages(*fixture.session, context, {{folder + "/a.gif"}, "Images", "Holiday"}));
        QCOMPARE(pageRows(fixture.sitePath, {"Title"}), QStringList({"Typed title", "a.gif"}));
    }
};

// Runs without a GUI application object, since nothing here shows a widget.
QTEST_GUILESS_MAIN(TestImageImport)
#include "test_image_import.moc"
