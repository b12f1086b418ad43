/*
 * Tests the steps of upgrading a site file: reading its format version, naming the backup made
 * before conversion, merging the Other_Value key list, and converting an older site into the
 * program's template while keeping its data. It also tests the recent-sites list kept in the
 * configuration file. olderSite copies the template into a folder of the running test function and
 * rewrites or drops its Version table, so each test's leftover files can be listed on their own.
 * UpgradeSiteFile asks through ScriptedMessages before anything changes. The tests compare bytes
 * or database content before and after, to show what a declined or failed run leaves behind.
 */
#include "common/site_fixture.h"
#include "site_data/recent_sites.h"
#include "site_data/site_upgrade.h"
#include "support/settings_strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestSiteUpgrade : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void siteFileVersion_data()
    {
        QTest::addColumn<QString>("stored"); // "none": no Version table
        QTest::addColumn<int>("expected");
        // The part after the point is read as a whole number added to the major version times 100:
        // "4.00" gives 400 and "3.5" gives 305, not 350.
        QTest::newRow("4.00") << "4.00" << 400;
        QTest::newRow("3.5") << "3.5" << 305;
        // No point, a non-numeric text, or no Version table at all each fall back to 105.
        QTest::newRow("no point") << "4" << 105;
        QTest::newRow("not a number") << "four" << 105;
        QTest::newRow("no Version table") << "none" << 105;
    }

    void siteFileVersion()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString path = olderSite(stored);
        QCOMPARE(SiteFileVersion(path).value(), expected);
        // The program's own version equals the one a converted file gets.
        QCOMPARE(ProgramVersion(), 400);
    }

    // A file whose version cannot be read is never taken for an older one (which would
    // offer to convert it into an empty site).
    void unreadableFileIsNotAnOlderVersion_data()
    {
        // Each row names how the file is damaged and the words the error must contain.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing"
                                 << "could not be found";
        QTest::newRow("truncated") << "truncated"
                                   << "is damaged";
        QTest::newRow("not SQLite") << "text"
                                    << "is not a site file";
    }

    void unreadableFileIsNotAnOlderVersion()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath("damaged.zbs");
        if (damage == "truncated") {
            // "truncated" keeps the first 8192 bytes of the demo site, "text" writes 4096 'z'
            // bytes, and "missing" writes nothing at all.
            const QByteArray whole = test::fileBytes(test::programFolder() + "/Demo.zbs");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(whole.left(8192)) == 8192);
        } else if (damage == "text") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'z')) == 4096);
        }
        const auto version = SiteFileVersion(path);
        // An error, never a low version number that would lead to a conversion offer.
        QVERIFY(!version);
        QVERIFY2(version.error().contains(reason), qPrintable(version.error()));
    }

    void backupNameCutsTheFileNameAtItsFirstPoint_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("backup");
        // The backup is the folder, the file name up to its first point, then "_" and the version,
        // then ".zbs".
        QTest::newRow("plain") << "/home/ann/sites/shop.zbs"
                               << "/home/ann/sites/shop_105.zbs";
        QTest::newRow("point in folder") << "/home/ann/my.sites/shop.zbs"
                                         << "/home/ann/my.sites/shop_105.zbs";
        QTest::newRow("point in home") << "/home/john.smith/club.zbs"
                                       << "/home/john.smith/club_105.zbs";
        // Only points in the file name count, and everything from the first one on is dropped, so
        // ".old" is lost.
        QTest::newRow("point in name") << "/s/shop.old.zbs"
                                       << "/s/shop_105.zbs";
        QTest::newRow("no folder") << "shop.zbs"
                                   << "shop_105.zbs";
    }

    void backupNameCutsTheFileNameAtItsFirstPoint()
    {
        QFETCH(QString, site);
        QFETCH(QString, backup);
        QCOMPARE(upgradeBackupPath(site, 105), backup);
    }

    void mergeKeepsOldValuesAndAddsTemplateKeys()
    {
        // Template keys the old list lacks go in front; old items keep their values and order, so
        // red wins over BLUE.
        QCOMPARE(MergeOtherValues("txtLinkColor=red Last_Tab_No=2 ", "txtLinkColor=BLUE chkAddTollwickAdvert=1 "),
                 QString("chkAddTollwickAdvert=1 txtLinkColor=red Last_Tab_No=2 "));
        // An empty list on either side gives the other list unchanged.
        QCOMPARE(MergeOtherValues("", "a=1 "), QString("a=1 "));
        QCOMPARE(MergeOtherValues("a=1 ", ""), QString("a=1 "));
    }

    void mergeLeavesOldItemsAsTheyAre()
    {
        // A text box's value is stored in quotes; read back and written without them it
        // would be cut at its first blank.
        const QString old = "txtCategoryHeading=\"Our Topics\" TXTLINKCOLOR=red";
        // TXTLINKCOLOR already matches txtLinkColor, so letter case is ignored when keys are
        // compared and nothing is added.
        const QString merged = MergeOtherValues(old, "txtCategoryHeading=x txtLinkColor=BLUE ");
        QCOMPARE(merged, old);
        QCOMPARE(GetKeyValue(merged, "txtCategoryHeading"), QString("Our Topics"));
    }

    void convertsAnOlderSiteKeepingItsData()
    {
        const QString path = olderSite("3.50");
        qint64 kept = 0;
        {
            auto site = Database::open(path, FileKind::SiteFile);
            QVERIFY(site);
            test::addPage(*site, {{"Title", "one"}});
            // Deleting the middle page leaves a gap in the ids, which the conversion must keep
            // rather than renumber.
            const qint64 gap = test::addPage(*site, {{"Title", "gone"}});
            kept = test::addPage(*site, {{"Title", "Rock 'n' Roll"}, {"Category", "Music"}, {"CatOrder", 3}});
            QVERIFY(site->execute("DELETE FROM Articles WHERE ArtID = ?", {gap}));
            // A column only the old file has, which must not reach the converted file.
            QVERIFY(site->execute("ALTER TABLE Options ADD COLUMN Obsolete_Field TEXT"));
            QVERIFY(site->execute("UPDATE Options SET Site_Name = 'Old club', Homepage_ArtID = ?, "
                                  "Other_Value = 'txtLinkColor=red ', Obsolete_Field = 'x'",
                                  {kept}));
            // These rows are looked for through Contact_Emails and External_Links after
            // conversion.
            QVERIFY(site->execute("INSERT INTO Contact_Address (Text, Email) VALUES ('Me', 'me@x.example')"));
            QVERIFY(site->execute("INSERT INTO External_Sites (Name, Link) VALUES ('News', 'http://n.example/')"));
        }
        // Snapshot taken before the upgrade, for comparison with the backup.
        const QStringList oldContent = test::databaseContent(path);

        ScriptedMessages messages(Answer::Yes);
        // 350 is the version the caller read; the single Yes answers the one question asked.
        const UpgradeResult result = UpgradeSiteFile(path, 350, test::programFolder(), messages);
        QCOMPARE(result.outcome, UpgradeResult::Outcome::Converted);
        QCOMPARE(result.path, path);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().front().title, QString("Convert site file to newer format"));
        QVERIFY(messages.shown().front().text.endsWith("Do you want to convert this site?"));

        QCOMPARE(SiteFileVersion(path).value(), 400);
        // The backup holds exactly the old content.
        QCOMPARE(test::databaseContent(upgradeBackupPath(path, 350)), oldContent);
        auto site = Database::open(path, FileKind::SiteFile);
        QVERIFY(site);
        auto pages = site->select("select ArtID, Title, CatOrder from Articles order by ArtID");
        QVERIFY(pages);
        QCOMPARE(pages->size(), 2);
        QCOMPARE(pages->at(1).number("ArtID"), kept); // page numbers survive the conversion
        QCOMPARE(pages->at(1).text("Title"), QString("Rock 'n' Roll"));
        QCOMPARE(pages->at(1).number("CatOrder"), 3);
        auto options = site->selectFirst("select * from Options where id=1");
        QCOMPARE((*options)->text("Site_Name"), QString("Old club"));
        QCOMPARE((*options)->number("Homepage_ArtID"), kept);
        QVERIFY(!(*options)->has("Obsolete_Field"));
        const QString other = (*options)->text("Other_Value");
        // The old Other_Value is merged with template keys such as Topics=true.
        QVERIFY2(other.contains("txtLinkColor=red ") && other.contains("Topics=true"), qPrintable(other));
        QCOMPARE(site->select("select * from Contact_Emails")->size(), 1);
        QCOMPARE(site->select("select * from External_Links")->size(), 1);
        // Nothing but the converted file and its backup is left behind.
        QCOMPARE(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden), (QStringList{"old.zbs", "old_350.zbs"}));
    }

    void anEarlierBackupIsNeverOverwritten()
    {
        const QString path = olderSite("3.50");
        // A file already holds the name a backup would take.
        const QString earlier = upgradeBackupPath(path, 350);
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("an earlier backup") > 0);
        file.close();
        const QStringList oldContent = test::databaseContent(path);
        ScriptedMessages yes(Answer::Yes);
        QCOMPARE(UpgradeSiteFile(path, 350, test::programFolder(), yes).outcome, UpgradeResult::Outcome::Converted);
        QCOMPARE(test::fileBytes(earlier), QByteArray("an earlier backup"));
        // The new backup gets a "-2" suffix instead of overwriting the earlier one.
        QCOMPARE(test::databaseContent(testFolder() + "/old_350-2.zbs"), oldContent);
    }

    // A table that cannot be copied stops the conversion: the site keeps its own file
    // instead of a template that lacks the table's rows.
    void aFailingTableCopyLeavesTheSiteAsItWas()
    {
        const QString path = olderSite("3.50");
        {
            // External_Sites becomes a view over a dropped table, so reading its rows fails during
            // the copy.
            auto site = Database::open(path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "kept"}});
            QVERIFY(site->execute("DROP VIEW External_Links"));
            QVERIFY(site->execute("DROP TABLE External_Sites"));
            QVERIFY(site->execute("CREATE TABLE Gone (x)"));
            QVERIFY(site->execute("CREATE VIEW External_Sites AS SELECT x FROM Gone"));
            QVERIFY(site->execute("DROP TABLE Gone"));
        }
        const QByteArray before = test::fileBytes(path);
        ScriptedMessages yes(Answer::Yes);
        QCOMPARE(UpgradeSiteFile(path, 350, test::programFolder(), yes).outcome, UpgradeResult::Outcome::Failed);
        const QString shown = yes.shown().back().text;
        QVERIFY2(shown.startsWith("Site file conversion failed: the table External_Sites could not be copied"),
                 qPrintable(shown));
        // Same bytes, and no backup or working file is left beside it.
        QCOMPARE(test::fileBytes(path), before);
        QCOMPARE(QDir(testFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.zbs"});
    }

    void declinedOrFailedConversionLeavesTheFile()
    {
        // No Version table, so the file counts as version 105.
        const QString path = olderSite("none");
        const QByteArray before = test::fileBytes(path);
        ScriptedMessages no(Answer::No);
        QCOMPARE(UpgradeSiteFile(path, 105, test::programFolder(), no).outcome, UpgradeResult::Outcome::Declined);
        QCOMPARE(test::fileBytes(path), before);

        ScriptedMessages yes(Answer::Yes);
        // A program folder without a template makes the conversion fail before any backup is made.
        const QString noTemplateHere = m_dir.filePath("empty-program-folder");
        const UpgradeResult failed = UpgradeSiteFile(path, 105, noTemplateHere, yes);
        QCOMPARE(failed.outcome, UpgradeResult::Outcome::Failed);
        QVERIFY(yes.shown().back().text.startsWith("Site file conversion failed: "));
        QCOMPARE(test::fileBytes(path), before);
        QVERIFY(!QFile::exists(upgradeBackupPath(path, 105)));
    }

    void templateIsStampedInPlace()
    {
        // A file with this name is handled as the template: another question is asked and it is
        // converted under its own path.
        const QString path = test::copyTemplate(m_dir.path(), "Blnk_Ste.zbs");
        {
            auto site = Database::open(path, FileKind::SiteFile);
            QVERIFY(site->execute("UPDATE Version SET VersionNo = '3.00'"));
        }
        ScriptedMessages yes(Answer::Yes);
        const UpgradeResult result = UpgradeSiteFile(path, 300, test::programFolder(), yes);
        QCOMPARE(result.outcome, UpgradeResult::Outcome::Converted);
        QCOMPARE(yes.shown().front().text, QString("Convert template version to new version?"));
        QCOMPARE(SiteFileVersion(path).value(), 400);
    }

    void recentSitesMoveToTheTop()
    {
        // Provides the ZBR.CFN configuration file the recent-sites calls use.
        test::copyProgramFiles(m_dir.path());
        const QString config = m_dir.filePath("ZBR.CFN");
        // Each added site goes first, so three additions come back in reverse order.
        for (const char* site : {"/s/A.zbs", "/s/B.zbs", "/s/C.zbs"})
            QVERIFY(AddRecentSite(config, site));
        QCOMPARE(*recentSites(config), (QStringList{"/s/C.zbs", "/s/B.zbs", "/s/A.zbs"}));
        QVERIFY(AddRecentSite(config, "/s/B.zbs"));
        QCOMPARE(*recentSites(config), (QStringList{"/s/B.zbs", "/s/C.zbs", "/s/A.zbs"}));
        QVERIFY(AddRecentSite(config, "/s/B.zbs")); // already first: nothing moves
        QVERIFY(AddRecentSite(config, "/s/b.zbs")); // letter case makes another entry
        QCOMPARE(*recentSites(config), (QStringList{"/s/b.zbs", "/s/B.zbs", "/s/C.zbs", "/s/A.zbs"}));
        // An empty name adds nothing; the count stays at 4.
        QVERIFY(AddRecentSite(config, ""));
        QCOMPARE(recentSites(config)->size(), 4);
        auto db = Database::open(config, FileKind::Configuration);
        // Order is quoted because it is an SQL keyword; after the moves the stored numbers run 1
        // to 4 with no gaps.
        auto orders = db->select("select \"Order\" from Recent_Sites order by \"Order\"");
        QStringList numbers;
        for (const Row& row : *orders)
            numbers << row.text("Order");
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));
        QVERIFY(clearRecentSites(config));
        QVERIFY(recentSites(config)->isEmpty());
    }

private:
    // A template copy that claims an older format ("none": without a Version table).
    QString olderSite(const QString& version)
    {
        // Always named old.zbs inside the test's own folder, so the folder listings expect that
        // name.
        const QString path = test::copyTemplate(testFolder(), "old.zbs");
        auto site = Database::open(path, FileKind::SiteFile);
        if (version == "none")
            (void)site->execute("DROP TABLE Version");
        else
            (void)site->execute("UPDATE Version SET VersionNo = ?", {version});
        return path;
    }

    // A folder of the running test function's own.
    QString testFolder()
    {
        const QString folder = m_dir.filePath(QTest::currentTestFunction());
        // Makes the folder when needed, so the first call within a test can copy into it.
        QDir().mkpath(folder);
        return folder;
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSiteUpgrade)
#include "test_site_upgrade.moc"
