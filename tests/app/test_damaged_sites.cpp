/*
 * Copies the shipped tutorial site into a fresh folder for each case, damages it in one of
 * fourteen ways, then runs info, build --upgrade and renumber through zembra-cli in that order.
 * Each exit code and error message is checked against the data table. Some damage is done through
 * the project's Database class and some by a python3 child process, which can create other
 * databases or kill itself in mid-transaction. Afterwards the file must be byte-for-byte
 * unchanged, have its Articles rows back, or have produced a built Index.htm. A second test holds
 * an exclusive lock from python and expects the build to report the site as in use.
 */
#include "common/cli_process.h"
#include "common/site_fixture.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Damage done to a copy of the tutorial site, as another program, a crash or a user would.
enum class Damage
{
    Empty,
    RandomBytes,
    Truncated,
    FlippedBytes,
    ForeignDatabase,
    NewerVersion,
    LeftoverJournal,
    ForeignJournal,
    Folder,
    NoSettingsRow,
    NoPagesTable,
    NullEverywhere,
    HugeBody,
    OrderNumbersAtTheLimits,
};

// What the file must look like afterwards.
enum class Afterwards
{
    Unchanged,        // every byte as before
    Recovered,        // the data of the last finished change
    ChangedByTheWork, // a command that succeeded wrote to it (numbers, the date of the build)
};

// An absolute path, so these tests need python3 installed there.
const char* PythonPath = "/usr/bin/python3";

void runPython(const QString& script, const QStringList& arguments)
{
    QProcess python;
    python.start(PythonPath, QStringList{"-c", script} + arguments);
    // Only a 30 s timeout is fatal. The exit status is not read, because the script in
    // killMidChange ends by killing its own process.
    if (!python.waitForFinished(30000))
        qFatal("python did not finish");
}

// Leaves a journal beside the file as a program killed in the middle of a change does.
void killMidChange(const QString& path, const QString& table = "Articles", const QString& column = "Body")
{
    // Signal 9 ends python between the update and any commit or rollback, so the journal it wrote
    // stays on disk. A one-page cache pushes changed pages out during the update rather than at
    // commit. The table and column are passed in, so the same script works on the foreign
    // database's table t.
    runPython("import sqlite3, os, sys\n"
              "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
              "c.execute('pragma cache_size=1')\n"
              "c.execute('begin')\n"
              "c.execute(\"update %s set %s = %s || ' changed'\" % (sys.argv[2], sys.argv[3], sys.argv[3]))\n"
              "os.kill(os.getpid(), 9)\n",
              {path, table, column});
    // Without a journal the case would test nothing, so the run is stopped rather than letting the
    // row pass.
    if (!QFile::exists(path + "-journal"))
        qFatal("no journal was left beside %s", qPrintable(path));
}

// Opens and changes the site through the program's own Database class, then lets the handle go
// before any zembra-cli run. A failed open or statement is fatal.
void execute(const QString& path, const QString& sql)
{
    auto site = Database::open(path, FileKind::SiteFile);
    if (!site || !site->execute(sql))
        qFatal("cannot prepare %s", qPrintable(path));
}

// folder is used only for ForeignJournal, to hold the second database.
void damage(Damage kind, const QString& path, const QString& folder)
{
    switch (kind) {
    case Damage::Empty:
        QVERIFY(test::writeFile(path, {}));
        break;
    case Damage::RandomBytes: {
        // The fixed seed of 12 gives the same 64 KiB of bytes on every run, so a failure can be
        // repeated.
        QByteArray bytes(65536, '\0');
        QRandomGenerator generator(12);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        QVERIFY(test::writeFile(path, bytes));
        break;
    }
    case Damage::Truncated:
        // Keeps only the first 20000 bytes of the real site.
        QVERIFY(test::writeFile(path, test::fileBytes(path).left(20000)));
        break;
    case Damage::FlippedBytes: {
        QByteArray bytes = test::fileBytes(path);
        // Inverts the 200 bytes from offset 12288 (3 × 4096) onward, leaving the file's start
        // intact.
        for (int i = 3 * 4096; i < 3 * 4096 + 200; ++i)
            bytes[i] = char(bytes[i] ^ 0xff);
        QVERIFY(test::writeFile(path, bytes));
        break;
    }
    case Damage::ForeignDatabase:
        // The site is replaced by a valid SQLite file holding only a table t, so the format is
        // readable but the content is not a site.
        QFile::remove(path);
        runPython("import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\nc.execute('create table t (x)')\n"
                  "c.commit()\n",
                  {path});
        break;
    case Damage::NewerVersion:
        execute(path, "UPDATE Version SET VersionNo = '5.00'");
        break;
    case Damage::LeftoverJournal:
        killMidChange(path);
        break;
    case Damage::ForeignJournal: {
        // Forty rows of 3000 characters make the update on t span many pages, so its journal is
        // substantial.
        const QString other = folder + "/other.db";
        runPython("import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\n"
                  "c.execute('create table t (x)')\nc.executemany('insert into t values (?)', [('y' * 3000,)] * 40)\n"
                  "c.commit()\n",
                  {other});
        killMidChange(other, "t", "x");
        // Placing that journal under the site's journal name is what the "belongs to another
        // database" row expects to be refused.
        QFile::rename(other + "-journal", path + "-journal");
        break;
    }
    case Damage::Folder:
        QFile::remove(path);
        // mkpath makes a folder under the site's own name.
        QDir().mkpath(path);
        break;
    case Damage::NoSettingsRow:
        execute(path, "DELETE FROM Options");
        break;
    case Damage::NoPagesTable:
        execute(path, "DROP TABLE Articles");
        break;
    case Damage::NullEverywhere:
        runPython("import sqlite3, sys\nc = sqlite3.connect(sys.argv[1])\n"
                  "for table in ('Articles', 'Options', 'Contact_Address', 'External_Sites'):\n"
                  "    for column in c.execute('pragma table_info(%s)' % table).fetchall():\n"
                  "        if not column[3] and not column[5]:\n"
                  "            c.execute('update %s set \"%s\" = null' % (table, column[1]))\n"
                  "c.commit()\n",
                  {path});
        break;
    case Damage::HugeBody:
        // hex() doubles 5,000,000 zero bytes into 10,000,000 characters, hence the "10 MB body"
        // row.
        execute(path, "UPDATE Articles SET Body = '<P>' || hex(zeroblob(5000000)) || '</P>' WHERE ArtID = 2");
        break;
    case Damage::OrderNumbersAtTheLimits:
        // Odd ArtIDs get CatOrder at the qint64 maximum and even ones at the minimum. Every
        // ArtOrder is the maximum and every PageOrder is NULL.
        execute(path,
                QStringLiteral("UPDATE Articles SET CatOrder = CASE WHEN ArtID % 2 THEN %1 ELSE %2 END, "
                               "ArtOrder = %1, PageOrder = NULL")
                    .arg(std::numeric_limits<qint64>::max())
                    .arg(std::numeric_limits<qint64>::min()));
        break;
    }
}

} // namespace

// Every command on a damaged, locked or hostile site file ends with a clear message and
// exit code, and leaves the file as it was (or recovered from its own journal).
class TestDamagedSites : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        // Only the tutorial site and the two images it uses are copied beside the program.
        test::copyProgramFiles(m_program.path(), {"zembra-cli", "Demo.zbs", "std_bnnr.gif", "zbr_logo.gif"});
    }

    void commandsOnADamagedSite_data()
    {
        QTest::addColumn<Damage>("kind");
        // One expected exit code per command, in the order of the commands list in the test.
        QTest::addColumn<QList<int>>("exitCodes"); // info, build --upgrade, renumber
        QTest::addColumn<QString>("message");      // in every failing command's errors
        QTest::addColumn<Afterwards>("afterwards");
        // All three commands fail with exit code 1.
        const auto failing = QList<int>{1, 1, 1};
        QTest::newRow("empty") << Damage::Empty << failing << "is not a site file" << Afterwards::Unchanged;
        QTest::newRow("random bytes") << Damage::RandomBytes << failing << "is not a site file"
                                      << Afterwards::Unchanged;
        QTest::newRow("truncated") << Damage::Truncated << failing << "is damaged" << Afterwards::Unchanged;
        QTest::newRow("flipped bytes") << Damage::FlippedBytes << failing << "is damaged" << Afterwards::Unchanged;
        QTest::newRow("foreign database")
            << Damage::ForeignDatabase << failing << "is not a site file" << Afterwards::Unchanged;
        // info can still read a newer file, but the build and renumbering refuse it.
        QTest::newRow("newer version") << Damage::NewerVersion << QList<int>{0, 1, 1} << "version of Zembra"
                                       << Afterwards::Unchanged;
        // An empty message is not checked, because every command is expected to succeed.
        QTest::newRow("leftover journal")
            << Damage::LeftoverJournal << QList<int>{0, 0, 0} << "" << Afterwards::Recovered;
        QTest::newRow("journal of another database")
            << Damage::ForeignJournal << failing << "belongs to another database" << Afterwards::Unchanged;
        QTest::newRow("folder") << Damage::Folder << failing << "is a folder" << Afterwards::Unchanged;
        QTest::newRow("no settings row") << Damage::NoSettingsRow << failing << "has no settings row"
                                         << Afterwards::Unchanged;
        QTest::newRow("no pages table") << Damage::NoPagesTable << failing << "has no Articles table"
                                        << Afterwards::Unchanged;
        QTest::newRow("null everywhere") << Damage::NullEverywhere << QList<int>{0, 0, 0} << ""
                                         << Afterwards::ChangedByTheWork;
        QTest::newRow("10 MB body") << Damage::HugeBody << QList<int>{0, 0, 0} << "" << Afterwards::ChangedByTheWork;
        QTest::newRow("order numbers at the limits")
            << Damage::OrderNumbersAtTheLimits << QList<int>{0, 0, 0} << "" << Afterwards::ChangedByTheWork;
    }

    void commandsOnADamagedSite()
    {
        QFETCH(Damage, kind);
        QFETCH(QList<int>, exitCodes);
        QFETCH(QString, message);
        QFETCH(Afterwards, afterwards);
        // A new folder per row, so one case's damage, output or journal never reaches the next.
        QTemporaryDir dir;
        const QString site = dir.filePath("site.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        // Taken before the damage: the state the Recovered case must come back to.
        const QStringList committed = test::databaseContent(site);
        damage(kind, site, dir.path());
        // Taken after the damage. fileBytes gives an empty array for a missing file, so the absent
        // journal of most cases compares equal to a still-absent one.
        const QByteArray before = test::fileBytes(site);
        const QByteArray journalBefore = test::fileBytes(site + "-journal");

        const QList<QStringList> commands{
            {"info", site}, {"build", site, "--upgrade", "--output", dir.filePath("out")}, {"renumber", site}};
        for (qsizetype i = 0; i < commands.size(); ++i) {
            const test::CliRun run = test::runZembraCli(m_program.path(), commands.at(i), dir.filePath("home"));
            // Prefixes the command name so a failure shows which of the three commands failed.
            const QString said = commands.at(i).front() + ": " + run.err;
            QVERIFY2(run.exitCode == exitCodes.at(i), qPrintable(said));
            // A failing command must name the file by its name alone, site.zbs, as well as give
            // the row's message.
            if (run.exitCode != 0)
                QVERIFY2(run.err.contains(message) && run.err.contains(site.section('/', -1)), qPrintable(said));
        }

        switch (afterwards) {
        case Afterwards::Unchanged:
            QCOMPARE(test::fileBytes(site), before);
            QCOMPARE(test::fileBytes(site + "-journal"), journalBefore);
            break;
        case Afterwards::Recovered:
            // Only Articles rows are compared: the rollback must undo the killed update of Body.
            QCOMPARE(test::databaseContent(site).filter("Articles:"), committed.filter("Articles:"));
            QVERIFY(!QFile::exists(site + "-journal"));
            break;
        case Afterwards::ChangedByTheWork:
            // Only the build's Index.htm is checked. The site's bytes may differ because
            // successful commands write to it.
            QVERIFY(QFile::exists(dir.filePath("out/Index.htm")));
            break;
        }
        // No conversion ever ran: nothing was kept as a backup, nothing was left beside it.
        QCOMPARE(QDir(dir.path()).entryList({"site_*", "site.zbs.*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    }

    // A site locked by another program for longer than Zembra waits is reported as in use,
    // never read as an older format and converted.
    void lockedSiteIsInUse()
    {
        QTemporaryDir dir;
        const QString site = dir.filePath("site.zbs");
        QVERIFY(QFile::copy(m_program.filePath("Demo.zbs"), site));
        QFile::setPermissions(site, QFile::ReadOwner | QFile::WriteOwner);
        QProcess holder;
        // begin exclusive takes the lock at once. Printing "locked" tells this test the lock is
        // held, and the 30 s sleep keeps it longer than Zembra waits.
        holder.start(PythonPath,
                     {"-c",
                      "import sqlite3, sys, time\n"
                      "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                      "c.execute('begin exclusive')\n"
                      "print('locked', flush=True)\n"
                      "time.sleep(30)\n",
                      site});
        // Waiting for that line makes sure zembra-cli starts only once the lock is held.
        QVERIFY(holder.waitForReadyRead(10000));
        const test::CliRun run = test::runZembraCli(
            m_program.path(), {"build", site, "--upgrade", "--output", dir.filePath("out")}, dir.filePath("home"));
        // Ends the holder at once so its lock goes before the content is compared.
        holder.kill();
        holder.waitForFinished();
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("is in use by another program"), qPrintable(run.err));
        // The error must not speak of an older format, as a site that merely cannot be read might
        // be.
        QVERIFY2(!run.err.contains("older"), qPrintable(run.err));
        // The whole content must still match the shipped tutorial site, so no conversion wrote to
        // it.
        QCOMPARE(test::databaseContent(site), test::databaseContent(m_program.filePath("Demo.zbs")));
    }

private:
    QTemporaryDir m_program;
};

QTEST_GUILESS_MAIN(TestDamagedSites)
#include "test_damaged_sites.moc"
