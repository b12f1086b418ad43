#include "common/cli_process.h"
#include "common/site_fixture.h"

#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Every address in an HREF, SRC or REFRESH URL of the site's pages that points inside the
// site and names no file there.
QStringList brokenLinks(const QString& siteFolder)
{
    static const QRegularExpression address("(?:href|src)\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"|([^\\s>]+))|URL=([^\"]+)\"",
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList broken;
    QDirIterator files(siteFolder, {"*.htm"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString page = QString::fromLatin1(test::fileBytes(file));
        for (auto match = address.globalMatch(page); match.hasNext();) {
            const auto found = match.next();
            QString target;
            for (int group = 1; group <= 4 && target.isEmpty(); ++group)
                target = found.captured(group);
            if (target.contains(':') || target.startsWith('#'))
                continue; // another site, an e-mail address
            if (!QFileInfo::exists(QFileInfo(file).absolutePath() + '/' + target))
                broken << QFileInfo(file).fileName() + " -> " + target;
        }
    }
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
        test::copyProgramFiles(m_program.path(),
                               {"zembra-cli",
                                "Demo.zbs",
                                "zbr_logo.gif",
                                "std_bnnr.gif",
                                "walkers.jpg",
                                "mountain.jpg",
                                "river.jpg",
                                "picnic.gif",
                                "boots.gif",
                                "flower.jpg"});
    }

    void buildsTheTutorialSiteWithWorkingLinks()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath("Demo.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        const QString output = dir.filePath("out");
        const test::CliRun run =
            test::runZembraCli(m_program.path(), {"build", site, "--output", output}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(run.out.startsWith("Updating site, please wait ...\n"));
        QVERIFY(run.out.contains(QRegularExpression("\nDone: In \\d+ seconds\n")));
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(QFile::exists(output + "/Index.htm"));
        QVERIFY(!QDir(output + "/articles").entryList(QDir::Files).isEmpty());
        QVERIFY(!QDir(output + "/categories").entryList(QDir::Files).isEmpty());
        const QStringList broken = brokenLinks(output);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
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
        const test::CliRun run = test::runZembraCli(m_program.path(), {"build", site}, dir.filePath("home"));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString folder = dir.filePath("home/Zembra/TempInternetFiles/");
        QVERIFY(QFile::exists(folder + "articles/art-1.htm"));
        QVERIFY(test::fileBytes(folder + "Index.htm").contains("URL=articles/art-1.htm"));
    }

    void refusesWhatItCannotBuild_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no pages") << QStringList{"build", "SITE"} << 1
                                  << "You have not created any pages yet. Use Page Content to enter pages and then "
                                     "return to this screen.";
        QTest::newRow("no site file") << QStringList{"build", "missing.zbs"} << 1 << "nothing was built";
        QTest::newRow("no argument") << QStringList{"build"} << 2 << "usage: zembra-cli build SITE.zbs";
    }
    void refusesWhatItCannotBuild()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        arguments.replaceInStrings("SITE", test::copyTemplate(dir.path(), "empty.zbs"));
        const test::CliRun run = test::runZembraCli(m_program.path(), arguments, dir.filePath("home"));
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!run.out.contains("Done"));
    }

private:
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestCliBuild)
#include "test_cli_build.moc"
