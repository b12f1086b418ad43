/*
 * Tests zembra-cli as a separate process: info reports a site's facts, new makes a site from the
 * template, renumber numbers pages and leaves other formats untouched, and bad calls exit with 1
 * or 2 and a message on standard error.
 */
#include "common/cli_process.h"
#include "common/site_fixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Runs zembra-cli from a copy of the program folder, so that nothing the command writes
// beside the program (the recent-sites list) reaches build/bin.
test::CliRun runCli(const QStringList& arguments, const QString& home = QString())
{
    // Static, so the program folder is made and filled once for all tests and removed when the
    // process ends.
    static QTemporaryDir program;
    static const bool copied = [] {
        test::copyProgramFiles(program.path(), {"zembra-cli"});
        return true;
    }();
    // The flag exists only to run the copy once; it is not read.
    Q_UNUSED(copied);
    return test::runZembraCli(program.path(), arguments, home);
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // m_dir lives as long as the test object, so every test shares one folder.
    void init() { QVERIFY(m_dir.isValid()); }

    void infoDescribesASite()
    {
        const QString path = test::copyTemplate(m_dir.path(), "club.zbs");
        {
            // The inner block closes the database before zembra-cli opens the same file.
            auto site = Database::open(path, FileKind::SiteFile);
            // Show_Page 0 keeps this page from being published, so Pages counts 2 and Published 1.
            test::addPage(*site, {{"Title", "draft"}, {"Show_Page", 0}});
            const qint64 home = test::addPage(*site, {{"Title", "home"}});
            QVERIFY(site->execute("UPDATE Options SET Site_Layout = 'Channel', File_Under = 'Page Title', "
                                  "Homepage_ArtID = ?",
                                  {home}));
        }
        const test::CliRun run = runCli({"info", path});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains("Format version: 4.00\n"), qPrintable(run.out));
        QVERIFY(run.out.contains("Pages:          2\n"));
        QVERIFY(run.out.contains("Published:      1\n"));
        // The home page set above is the second page added, reported as articles/art-2.htm.
        QVERIFY(run.out.contains("Home page:      articles/art-2.htm\n"));
        QVERIFY(run.out.contains("Layout:         Channel\n"));
        QVERIFY(run.out.contains("Navigate by:    Page Title\n"));
    }

    void newCreatesASiteFromTheTemplate()
    {
        const QString chosen = m_dir.filePath("Walking Club");
        const test::CliRun run = runCli({"new", chosen}, m_dir.path()); // working folders go to a temporary home
        QCOMPARE(run.exitCode, 0);
        // new adds ".ZBS" to the name it is given.
        QVERIFY(run.out.contains(chosen + ".ZBS"));
        const test::CliRun info = runCli({"info", chosen + ".ZBS"});
        QCOMPARE(info.exitCode, 0);
        QVERIFY(info.out.contains("Pages:          0\n"));
        // A second new on the same file refuses with exit code 1.
        const test::CliRun again = runCli({"new", chosen + ".ZBS"});
        QCOMPARE(again.exitCode, 1);
        QVERIFY(again.err.contains("This file already exists."));
    }

    void renumberNumbersPages()
    {
        const QString path = test::copyTemplate(m_dir.path(), "club.zbs");
        {
            auto site = Database::open(path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "p"}, {"Category", "T"}, {"Section", "S"}});
        }
        QCOMPARE(runCli({"renumber", path}).exitCode, 0);
        auto site = Database::open(path, FileKind::SiteFile);
        // The single page, once renumbered, has PageOrder 1.
        QCOMPARE((*site->selectFirst("select PageOrder from Articles"))->number("PageOrder"), 1);
    }

    // renumber writes only to a site file of this program's format.
    void renumberLeavesOtherFormatsAlone_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("message");
        // An older and a newer format version, each with the message its refusal carries.
        QTest::newRow("older") << "3.50"
                               << "must be converted first";
        QTest::newRow("newer") << "5.00"
                               << "needs a newer version of Zembra";
    }

    void renumberLeavesOtherFormatsAlone()
    {
        QFETCH(QString, version);
        QFETCH(QString, message);
        const QString path = test::copyTemplate(m_dir.path(), "other.zbs");
        {
            auto site = Database::open(path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "p"}});
            QVERIFY(site->execute("UPDATE Version SET VersionNo = ?", {version}));
        }
        // The file's bytes before and after show that the refused command wrote nothing.
        const QByteArray before = test::fileBytes(path);
        const test::CliRun run = runCli({"renumber", path});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(test::fileBytes(path), before);
    }

    void failuresExitNonZeroWithAMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Wrong or missing arguments exit with 2, problems with the file with 1.
        QTest::newRow("no command") << QStringList{} << 2 << "usage:";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command 'frobnicate'";
        QTest::newRow("missing file") << QStringList{"info", "/nonexistent/x.zbs"} << 1 << "could not be found";
        // /etc/hostname exists but is not a site file.
        QTest::newRow("not a site file") << QStringList{"info", "/etc/hostname"} << 1
                                         << "is not a site file this version of Zembra can read";
        QTest::newRow("missing argument") << QStringList{"renumber"} << 2 << "usage: zembra-cli renumber";
    }

    void failuresExitNonZeroWithAMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Each row's arguments go to a fresh run; the message must appear on standard error.
        const test::CliRun run = runCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

private:
    QTemporaryDir m_dir;
};

// Runs the tests with a QCoreApplication, no GUI.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
