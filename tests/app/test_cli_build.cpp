/*
 * Builds sites with zembra-cli run from a copied program folder and checks what it writes: the
 * tutorial site with no broken link, a build into the working folder under the home folder, a
 * banner found beside the program, a file for each odd name, Index.htm's forwarding, concurrent
 * conversions of one old-format site, and refusals. brokenLinks scans every page written for links
 * inside the site that name no file; pageTexts reads the pages back for comparison.
 */
#include "common/cli_process.h"
#include "common/site_fixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Every address in an HREF, SRC or REFRESH URL of the site's pages that points inside the
// site and names no file there.
QStringList brokenLinks(const QString& siteFolder)
{
    // Four groups: a single-quoted, a double-quoted or a bare HREF/SRC value, and a REFRESH target
    // from "URL=" up to the closing double quote; only one of them is filled in a match.
    static const QRegularExpression address("(?:href|src)\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"|([^\\s>]+))|URL=([^\"]+)\"",
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList broken;
    QDirIterator files(siteFolder, {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Latin-1 maps each byte to one character, so any page decodes without loss.
        const QString page = QString::fromLatin1(test::fileBytes(file));
        for (auto match = address.globalMatch(page); match.hasNext();) {
            const auto found = match.next();
            QString target;
            // Takes the first group that captured anything.
            for (int group = 1; group <= 4 && target.isEmpty(); ++group)
                target = found.captured(group);
            // Any colon, as in http: or mailto:, marks an address outside the site; a leading # is
            // a place on the same page.
            if (target.contains(':') || target.startsWith('#'))
                continue; // another site, an e-mail address
            // Targets resolve against the folder of the page that holds them, so "../images/x.gif"
            // on articles/art-1.htm is looked for in the output folder's images.
            if (!QFileInfo::exists(QFileInfo(file).absolutePath() + '/' + target))
                broken << QFileInfo(file).fileName() + " -> " + target;
        }
    }
    // The same link on the same page is reported once.
    broken.removeDuplicates();
    return broken;
}

} // namespace

class TestCliBuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        // The program and the tutorial site's files are copied once; every test builds from this
        // folder.
        test::copyProgramFiles(m_program.path(), QStringList{"zembra-cli"} + test::demoSiteFiles());
    }

    void buildsTheTutorialSiteWithWorkingLinks()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath("Demo.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        // Makes sure the owner may read and write the copy, whatever the source allowed.
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        const QString output = dir.filePath("out");
        const test::CliRun run =
            test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.startsWith("Updating site, please wait ...\n"));
        // The elapsed seconds vary, so only their digits are matched.
        QVERIFY(run.out.contains(QRegularExpression("\nDone: In \\d+ seconds\n")));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(QFile::exists(output + "/Index.htm"));
        QVERIFY(!QDir(output + "/articles").entryList(QDir::Files).isEmpty());
        QVERIFY(!QDir(output + "/categories").entryList(QDir::Files).isEmpty());
        const QStringList broken = brokenLinks(output);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
        // With --output the pages go there alone; the working folder receives no articles folder.
        QVERIFY(!QDir(dir.filePath("home/Zembra/TempInternetFiles/articles")).exists());
    }

    void buildsIntoTheWorkingFolder()
    {
        QTemporaryDir dir;
        const QString site = test::copyTemplate(dir.path(), "club.zbs");
        {
            auto database = Database::open(site, FileKind::SiteFile);
            test::addPage(*database, {{"Title", "Home"}, {"Category", "Club"}, {"Section", "News"}});
        }
        // Without --output the site is built into Zembra/TempInternetFiles under the given home.
        const test::CliRun run = test::runZembraCli(m_program.path(), {"build", site}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString folder = dir.filePath("home/Zembra/TempInternetFiles/");
        QVERIFY(QFile::exists(folder + "articles/art-1.htm"));
        // Index.htm forwards to the one page, art-1.
        QVERIFY(test::fileBytes(folder + "Index.htm").contains("URL=articles/art-1.htm"));
    }

    // The tutorial site names the program's banner; a copy of the program in another folder
    // (here: one that never had the banner's stored folder) still finds it.
    void findsTheProgramBannerWhereverTheProgramIs()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath("Demo.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto database = Database::open(site, FileKind::SiteFile);
            // A banner path in a folder that does not exist here, so the build must look beside
            // the program instead.
            QVERIFY(database->execute("UPDATE Options SET Banner = '/opt/old-place/zembra/std_bnnr.gif'"));
        }
        const QString output = dir.filePath("out");
        const test::CliRun run =
            test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0 && run.err.isEmpty(), qPrintable(run.err));
        // The banner in the output is byte for byte the program's own.
        QCOMPARE(test::fileBytes(output + "/images/std_bnnr.gif"), test::fileBytes(m_program.filePath("std_bnnr.gif")));
    }

    // Every Topic and Subject gets a highlight page of its own inside its folder, whatever
    // its name, and every link finds its page; plain names keep their usual file names.
    void writesAHighlightPageForEveryName()
    {
        QTemporaryDir dir;
        const QString site = test::copyTemplate(dir.path(), "names.zbs");
        // Names that hold path separators, a path climbing upward, 300 characters, non-Latin
        // scripts and punctuation.
        const QStringList topics{"Hiking/Walking",
                                 "../../etc/passwd",
                                 QString(300, 'x'),
                                 "日本",
                                 "中国",
                                 "why?-because",
                                 "a\\b",
                                 "50% #1",
                                 "Hobbies & Fun"};
        {
            auto database = Database::open(site, FileKind::SiteFile);
            for (const QString& topic : topics) {
                // Two pages per topic, all in one section.
                test::addPage(*database, {{"Title", topic}, {"Category", topic}, {"Section", "General"}});
                test::addPage(*database, {{"Title", "second"}, {"Category", topic}, {"Section", "General"}});
            }
        }
        const QString output = dir.filePath("out");
        const test::CliRun run =
            test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QDirIterator all(output, QDir::Files, QDirIterator::Subdirectories);
        while (all.hasNext()) {
            const QString file = QDir(output).relativeFilePath(all.next());
            // No file may lie outside the output or more than one folder deep.
            QVERIFY2(!file.startsWith("..") && file.count('/') <= 1, qPrintable(file));
        }
        // One file per topic: distinct names, even the two non-Latin ones, never share a file.
        QCOMPARE(QDir(output + "/categories").entryList(QDir::Files).size(), topics.size());
        QCOMPARE(QDir(output + "/sections").entryList(QDir::Files).size(), topics.size());
        // Example: "Hobbies & Fun" becomes "Hobbies---Fun", blank, ampersand and blank each
        // turning into "-", then lower case with the "cat-" prefix.
        QVERIFY(QFile::exists(output + "/categories/cat-hobbies---fun.htm"));
        // The slash in "Hiking/Walking" becomes "-" rather than a subfolder.
        QVERIFY(QFile::exists(output + "/categories/cat-hiking-walking.htm"));
        const QStringList broken = brokenLinks(output);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }

    // Index.htm forwards to a page the site has: the home page when it is published, the
    // first published page when it is not, and there is none without a published page.
    void indexForwardsToAPublishedPage()
    {
        QTemporaryDir dir;
        const QString site = test::copyTemplate(dir.path(), "club.zbs");
        qint64 draft = 0;
        {
            auto database = Database::open(site, FileKind::SiteFile);
            // The draft, chosen as home page below, is not published.
            draft = test::addPage(*database, {{"Title", "Draft"}, {"Show_Page", 0}});
            test::addPage(*database, {{"Title", "Shown"}});
            QVERIFY(database->execute("UPDATE Options SET Homepage_ArtID = ?", {draft}));
        }
        const QString output = dir.filePath("out");
        test::CliRun run = test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The unpublished home page is passed over for the first published page, art-2.
        QVERIFY(test::fileBytes(output + "/Index.htm").contains("URL=articles/art-2.htm"));
        QVERIFY2(brokenLinks(output).isEmpty(), qPrintable(brokenLinks(output).join('\n')));
        const auto stored = Database::open(site, FileKind::SiteFile)->selectFirst("select Homepage_ArtID from Options");
        // The build substitutes only in the output; the stored choice is unchanged.
        QCOMPARE((*stored)->number("Homepage_ArtID"), draft); // the user's choice stays

        // With no page published the build still succeeds but warns and leaves no Index.htm, not
        // even the one from the first build.
        QVERIFY(Database::open(site, FileKind::SiteFile)->execute("UPDATE Articles SET Show_Page = 0"));
        run = test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains("no page of this site is published"), qPrintable(run.err));
        QVERIFY(!QFile::exists(output + "/Index.htm"));
    }

    // Two conversions of one site at once: one converts, the other finds it done or waits;
    // the pages are all there and exactly one backup is kept.
    void twoConversionsAtOnceKeepTheSite()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath("Demo.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        // 3.50 marks the site as an older format, which --upgrade converts before building.
        QVERIFY(Database::open(site, FileKind::SiteFile)->execute("UPDATE Version SET VersionNo = '3.50'"));
        const QStringList pagesBefore = pageTexts(site);
        // Three processes, each with its own home and output folder, are all started before any is
        // waited for, so their conversions can overlap.
        QList<QProcess*> runs;
        for (const char* output : {"out1", "out2", "out3"}) {
            auto* process = new QProcess(this);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("HOME", dir.filePath(output));
            process->setProcessEnvironment(environment);
            process->start(m_program.filePath("zembra-cli"),
                           {"build", site, "--upgrade", "--output", dir.filePath(output)});
            runs << process;
        }
        for (QProcess* process : runs) {
            // Each run gets up to 60 seconds.
            QVERIFY(process->waitForFinished(60000));
            QVERIFY2(process->exitCode() == 0, process->readAllStandardError().constData());
        }
        // Every page's id, title and texts are the same as before the conversion.
        QCOMPARE(pageTexts(site), pagesBefore);
        // Hidden files are listed too, so a leftover temporary or lock file next to the site would
        // fail the test; Demo_350.zbs is the single backup.
        QCOMPARE(QDir(dir.path()).entryList({"Demo*"}, QDir::Files | QDir::Hidden),
                 (QStringList{"Demo.zbs", "Demo_350.zbs"}));
    }

    void refusesWhatItCannotBuild_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pages") << QStringList{"build", "SITE"} << 1
                                  << "You have not created any pages yet. Use Page Content to enter pages and then "
                                     "return to this screen.";
        // missing.zbs names no file, so nothing is built.
        QTest::newRow("no site file") << QStringList{"build", "missing.zbs"} << 1 << "nothing was built";
        QTest::newRow("no argument") << QStringList{"build"} << 2 << "usage: zembra-cli build SITE.zbs";
    }
    void refusesWhatItCannotBuild()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // SITE becomes the path of a copy of the template with no pages; rows without SITE are
        // unchanged.
        arguments.replaceInStrings("SITE", test::copyTemplate(dir.path(), "empty.zbs"));
        const test::CliRun run = test::runZembraCli(m_program.path(), arguments, dir.filePath("home"));
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // No "Done" line means no build was reported as finished.
        QVERIFY(!run.out.contains("Done"));
    }

private:
    static QStringList pageTexts(const QString& site)
    {
        QStringList texts;
        // Opened read-only, so reading for the comparison does not write to the site.
        auto database = Database::open(site, FileKind::SiteFile, Database::Access::ReadOnly);
        const auto rows = database->select("select ArtID, Title, Para, Body from Articles order by ArtID");
        for (const Row& row : *rows)
            texts << row.text("ArtID") + row.text("Title") + row.text("Para") + row.text("Body");
        return texts;
    }

    // Filled by initTestCase and shared by every test in this class.
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestCliBuild)
#include "test_cli_build.moc"
