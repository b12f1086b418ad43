// zembra-cli check: the site built into the working folder, one line per problem on standard
// output, exit code 0 with none and 1 with problems or a failure.
#include "common/cli_process.h"
#include "common/site_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestCliCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        test::copyProgramFiles(m_program.path(), QStringList{"zembra-cli"} + test::demoSiteFiles());
    }

    void init() { QVERIFY(m_home.isValid()); }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("no site") << QStringList{"check"} << 2 << "usage: zembra-cli check SITE.zbs";
        QTest::newRow("unknown option") << QStringList{"check", "x.zbs", "--full"} << 2
                                        << "usage: zembra-cli check SITE.zbs";
        QTest::newRow("two sites") << QStringList{"check", "a.zbs", "b.zbs"} << 2 << "usage: zembra-cli check";
        QTest::newRow("missing file") << QStringList{"check", "/nonexistent/x.zbs"} << 1 << "could not be found";
        QTest::newRow("not a site file") << QStringList{"check", "/etc/hostname"} << 1
                                         << "is not a site file this version of Zembra can read";
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const test::CliRun run = test::runZembraCli(m_program.path(), arguments, m_home.path());
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString()); // no problem line for a site that was never checked
    }

    void helpNamesTheCommand()
    {
        const test::CliRun run = test::runZembraCli(m_program.path(), {"--help"}, m_home.path());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("  zembra-cli check SITE.zbs [--upgrade]\n"), qPrintable(run.out));
    }

    // A site with a broken link, a link to an unpublished page and no description: each is
    // one line of standard output, and the exit code is 1. Put right, the same site checks clean.
    void plantedFaults()
    {
        const QString path = test::copyTemplate(m_home.path(), "club.zbs");
        qint64 walks = 0;
        qint64 hills = 0;
        {
            auto site = Database::open(path, FileKind::SiteFile);
            hills = test::addPage(*site, {{"Title", "Hills"}, {"Show_Page", 0}});
            walks = test::addPage(
                *site,
                {{"Title", "Walks"},
                 {"Category", "Club"},
                 {"Section", "News"},
                 {"Body", QString("<a href='art-%1.htm'>Hills</a> <a href='Gone.htm'>gone</a>").arg(hills)}});
            QVERIFY(site->execute("UPDATE Options SET Homepage_ArtID = ?", {walks}));
        }
        test::CliRun run = test::runZembraCli(m_program.path(), {"check", path}, m_home.path());
        QCOMPARE(run.exitCode, 1);
        // The page's intro is made from its body, so its links show on the Topic and Subject
        // pages too, where the link written for a page beside it leads nowhere.
        QCOMPARE(run.out,
                 QString("The site has no description: search engines show it below the site's name (enter it in "
                         "Site Properties).\n"
                         "Page 'Walks': the link 'art-%1.htm' leads to the page 'Hills', which is not published.\n"
                         "Page 'Walks', Topic page 'Club' and Subject page 'News': the link 'Gone.htm' leads "
                         "nowhere: the site has no such file.\n"
                         "Topic page 'Club' and Subject page 'News': the link 'art-%1.htm' leads nowhere: the site "
                         "has no such file.\n")
                     .arg(hills));
        QVERIFY2(run.err.contains("Updating site, please wait ...\n"), qPrintable(run.err));
        QVERIFY2(run.err.endsWith("4 problems found.\n"), qPrintable(run.err));

        {
            auto site = Database::open(path, FileKind::SiteFile);
            QVERIFY(site->execute("UPDATE Options SET Site_Description = 'Walks of the club'"));
            QVERIFY(site->execute("UPDATE Articles SET Show_Page = -1"));
            QVERIFY(site->execute("UPDATE Articles SET Body = '' WHERE ArtID = ?", {walks}));
        }
        run = test::runZembraCli(m_program.path(), {"check", path}, m_home.path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.endsWith("No problems found.\n"), qPrintable(run.err));
    }

    // The tutorial site, as shipped, is sound.
    void tutorialSiteIsSound()
    {
        const QString site = m_home.filePath("Demo.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        const test::CliRun run = test::runZembraCli(m_program.path(), {"check", site}, m_home.path());
        QCOMPARE(run.out, QString());
        QCOMPARE(run.exitCode, 0);
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_home;
};

QTEST_GUILESS_MAIN(TestCliCheck)
#include "test_cli_check.moc"
