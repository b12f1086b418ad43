#include "common/site_fixture.h"
#include "site_data/recent_sites.h"
#include "site_data/settings_strings.h"
#include "site_data/site_upgrade.h"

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
        QTest::newRow("4.00") << "4.00" << 400;
        QTest::newRow("3.5") << "3.5" << 305;
        QTest::newRow("no point") << "4" << 105;
        QTest::newRow("not a number") << "four" << 105;
        QTest::newRow("no Version table") << "none" << 105;
    }

    void siteFileVersion()
    {
        QFETCH(QString, stored);
        QFETCH(int, expected);
        const QString path = olderSite(stored);
        QCOMPARE(SiteFileVersion(path), expected);
        QCOMPARE(SiteFileVersion(m_dir.filePath("missing.zbs")), 105);
        QCOMPARE(ProgramVersion(), 400);
    }

    void backupNameCutsAtTheFirstPoint()
    {
        QCOMPARE(UpgradeBackupPath("/home/ann/sites/shop.zbs", 105), QString("/home/ann/sites/shop_105.zbs"));
        QCOMPARE(UpgradeBackupPath("/home/ann/my.sites/shop.zbs", 305), QString("/home/ann/my_305.zbs"));
    }

    void mergeKeepsOldValuesAndAddsTemplateKeys()
    {
        QCOMPARE(MergeOtherValues("txtLinkColor=red Last_Tab_No=2 ", "txtLinkColor=BLUE chkAddTollwickAdvert=1 "),
                 QString("chkAddTollwickAdvert=1 txtLinkColor=red Last_Tab_No=2 "));
        QCOMPARE(MergeOtherValues("", "a=1 "), QString("a=1 "));
        QCOMPARE(MergeOtherValues("a=1 ", ""), QString("a=1 "));
    }

    void mergeLeavesOldItemsAsTheyAre()
    {
        // A text box's value is stored in quotes; read back and written without them it
        // would be cut at its first blank.
        const QString old = "txtCategoryHeading=\"Our Topics\" TXTLINKCOLOR=red";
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
            const qint64 gap = test::addPage(*site, {{"Title", "gone"}});
            kept = test::addPage(*site, {{"Title", "Rock 'n' Roll"}, {"Category", "Music"}, {"CatOrder", 3}});
            QVERIFY(site->execute("DELETE FROM Articles WHERE ArtID = ?", {gap}));
            QVERIFY(site->execute("ALTER TABLE Options ADD COLUMN Obsolete_Field TEXT"));
            QVERIFY(site->execute("UPDATE Options SET Site_Name = 'Old club', Homepage_ArtID = ?, "
                                  "Other_Value = 'txtLinkColor=red ', Obsolete_Field = 'x'",
                                  {kept}));
            QVERIFY(site->execute("INSERT INTO Contact_Address (Text, Email) VALUES ('Me', 'me@x.example')"));
            QVERIFY(site->execute("INSERT INTO External_Sites (Name, Link) VALUES ('News', 'http://n.example/')"));
        }
        const QByteArray oldBytes = test::fileBytes(path);

        ScriptedMessages messages(Answer::Yes);
        const UpgradeResult result = UpgradeSiteFile(path, 350, test::programFolder(), messages);
        QCOMPARE(result.outcome, UpgradeResult::Outcome::Converted);
        QCOMPARE(result.path, path);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().front().title, QString("Convert site file to newer format"));
        QVERIFY(messages.shown().front().text.endsWith("Do you want to convert this site?"));

        QCOMPARE(SiteFileVersion(path), 400);
        QCOMPARE(test::fileBytes(UpgradeBackupPath(path, 350)), oldBytes);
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
        QVERIFY2(other.contains("txtLinkColor=red ") && other.contains("Topics=true"), qPrintable(other));
        QCOMPARE(site->select("select * from Contact_Emails")->size(), 1);
        QCOMPARE(site->select("select * from External_Links")->size(), 1);
        QVERIFY(!QFile::exists(path + ".upgrade.tmp"));
    }

    void declinedOrFailedConversionLeavesTheFile()
    {
        const QString path = olderSite("none");
        const QByteArray before = test::fileBytes(path);
        ScriptedMessages no(Answer::No);
        QCOMPARE(UpgradeSiteFile(path, 105, test::programFolder(), no).outcome, UpgradeResult::Outcome::Declined);
        QCOMPARE(test::fileBytes(path), before);

        ScriptedMessages yes(Answer::Yes);
        const QString noTemplateHere = m_dir.filePath("empty-program-folder");
        const UpgradeResult failed = UpgradeSiteFile(path, 105, noTemplateHere, yes);
        QCOMPARE(failed.outcome, UpgradeResult::Outcome::Failed);
        QVERIFY(yes.shown().back().text.startsWith("Site file conversion failed: "));
        QCOMPARE(test::fileBytes(path), before);
        QVERIFY(!QFile::exists(UpgradeBackupPath(path, 105)));
    }

    void templateIsStampedInPlace()
    {
        const QString path = test::copyTemplate(m_dir.path(), "Blnk_Ste.zbs");
        {
            auto site = Database::open(path, FileKind::SiteFile);
            QVERIFY(site->execute("UPDATE Version SET VersionNo = '3.00'"));
        }
        ScriptedMessages yes(Answer::Yes);
        const UpgradeResult result = UpgradeSiteFile(path, 300, test::programFolder(), yes);
        QCOMPARE(result.outcome, UpgradeResult::Outcome::Converted);
        QCOMPARE(yes.shown().front().text, QString("Convert template version to new version?"));
        QCOMPARE(SiteFileVersion(path), 400);
    }

    void recentSitesMoveToTheTop()
    {
        test::copyProgramFiles(m_dir.path());
        const QString config = m_dir.filePath("ZBR.CFN");
        for (const char* site : {"/s/A.zbs", "/s/B.zbs", "/s/C.zbs"})
            QVERIFY(AddRecentSite(config, site));
        QCOMPARE(*RecentSites(config), (QStringList{"/s/C.zbs", "/s/B.zbs", "/s/A.zbs"}));
        QVERIFY(AddRecentSite(config, "/s/B.zbs"));
        QCOMPARE(*RecentSites(config), (QStringList{"/s/B.zbs", "/s/C.zbs", "/s/A.zbs"}));
        QVERIFY(AddRecentSite(config, "/s/B.zbs")); // already first: nothing moves
        QVERIFY(AddRecentSite(config, "/s/b.zbs")); // letter case makes another entry
        QCOMPARE(*RecentSites(config), (QStringList{"/s/b.zbs", "/s/B.zbs", "/s/C.zbs", "/s/A.zbs"}));
        QVERIFY(AddRecentSite(config, ""));
        QCOMPARE(RecentSites(config)->size(), 4);
        auto db = Database::open(config, FileKind::Configuration);
        auto orders = db->select("select \"Order\" from Recent_Sites order by \"Order\"");
        QStringList numbers;
        for (const Row& row : *orders)
            numbers << row.text("Order");
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "4"}));
        QVERIFY(ClearRecentSites(config));
        QVERIFY(RecentSites(config)->isEmpty());
    }

private:
    // A template copy that claims an older format ("none": without a Version table).
    QString olderSite(const QString& version)
    {
        const QString path = test::copyTemplate(m_dir.path(), "old.zbs");
        auto site = Database::open(path, FileKind::SiteFile);
        if (version == "none")
            (void)site->execute("DROP TABLE Version");
        else
            (void)site->execute("UPDATE Version SET VersionNo = ?", {version});
        return path;
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSiteUpgrade)
#include "test_site_upgrade.moc"
