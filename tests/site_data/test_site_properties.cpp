/*
 * Exercises the site-properties logic against a fresh copy of the template site and program files
 * in a temporary folder per test. Each test writes Options fields straight into the site file with
 * store, opens a SiteSession through open, and then runs an edit, repair or lookup function. It
 * then reads the file back with stored to tell what was written to disk from what only stays
 * pending in the session. ScriptedMessages captures shown messages so their texts and order can be
 * compared. init rebuilds the context, site path and run state, so every test starts from the same
 * files.
 */
#include "common/site_fixture.h"
#include "site_data/site_properties.h"
#include "support/settings_strings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Opens a separate connection to the site file and reads one field of the Options row with ID 1 as
// text, so checks see what is on disk, not what a session holds in memory.
QString stored(const QString& sitePath, const QString& field)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    auto row = site->selectFirst("SELECT * FROM Options WHERE ID = 1");
    return (*row)->text(field);
}

// The UPDATE has no WHERE clause, so it writes every Options row; the template holds a single one.
// The field name is quoted into the SQL while the value is bound, so the name must be a real
// column or the QVERIFY fails.
void store(const QString& sitePath, const QString& field, const QVariant& value)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    QVERIFY(site->execute(QString("UPDATE Options SET \"%1\" = ?").arg(field), {value}));
}

} // namespace

class TestSiteProperties : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program folder must be filled before the ProgramContext is built over it and a separate
    // home folder. The site path is the template copy in the temporary folder. m_run is reset so
    // no run state carries from one test to the next.
    void init()
    {
        m_dir.emplace();
        m_program = m_dir->filePath("program");
        QDir().mkpath(m_program);
        test::copyProgramFiles(m_program);
        m_context.emplace(m_program, m_dir->filePath("home"));
        m_path = test::copyTemplate(m_dir->path());
        m_run = RunState();
    }
    // Destroying the QTemporaryDir removes the whole folder, with the site and configuration
    // copies in it.
    void cleanup() { m_dir.reset(); }

    // Only the last row can open; an empty site, a missing file and a folder all give the no-site
    // message, and a missing configuration gives its own message.
    void openingChecks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("withConfiguration");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("no site open") << "" << true << QStringList{NoSiteOpenMessage};
        QTest::newRow("site file gone") << "gone.zbs" << true << QStringList{NoSiteOpenMessage};
        // "." resolves to the temporary folder itself, so the path exists but is not a file.
        QTest::newRow("site is a folder") << "." << true << QStringList{NoSiteOpenMessage};
        QTest::newRow("no ZBR.CFN") << "site.zbs" << false << QStringList{NoConfigurationMessage};
        QTest::newRow("both there") << "site.zbs" << true << none;
    }
    void openingChecks()
    {
        QFETCH(QString, site);
        QFETCH(bool, withConfiguration);
        QFETCH(QStringList, messages);
        if (!withConfiguration)
            QVERIFY(QFile::remove(m_context->ConfigPath()));
        ScriptedMessages shown;
        // An empty row value becomes a null path, standing for no site open.
        const QString path = site.isEmpty() ? QString() : m_dir->filePath(site);
        // The check must report it can open exactly when no message is expected.
        QCOMPARE(SitePropertiesCanOpen(path, *m_context, shown), messages.isEmpty());
        QStringList texts;
        for (const ShownMessage& message : shown.shown())
            texts << message.text;
        QCOMPARE(texts, messages);
        // Pins the exact wording of both messages, so changing either text breaks this test.
        QCOMPARE(NoSiteOpenMessage, QString("No site design file open. Use File, Open Site ..."));
        QCOMPARE(NoConfigurationMessage, QString("Can not find ZBR configuration file. Please reinstall ZBR"));
    }

    // Other_Value holds space-separated key=value pairs; only 1 and 2 survive as SubmitFrequency,
    // while 7, a negative, a non-number or a missing key all come out as "0".
    void submitFrequencyComesInRange_data()
    {
        QTest::addColumn<QString>("otherValue");
        QTest::addColumn<QString>("expected");
        QTest::newRow("7") << "SubmitFrequency=7 Show Default Topics=true "
                           << "0";
        QTest::newRow("2 stays") << "SubmitFrequency=2 "
                                 << "2";
        QTest::newRow("1 stays") << "a=b SubmitFrequency=1 "
                                 << "1";
        QTest::newRow("negative") << "SubmitFrequency=-1 "
                                  << "0";
        QTest::newRow("not a number") << "SubmitFrequency=weekly "
                                      << "0";
        QTest::newRow("missing") << "Show Default Topics=true "
                                 << "0";
    }
    void submitFrequencyComesInRange()
    {
        QFETCH(QString, otherValue);
        QFETCH(QString, expected);
        store(m_path, "Other_Value", otherValue);
        auto session = open();
        const SettingsEdit edit = openSitePropertiesEdit(*session);
        // The edit already carries the corrected value when it opens, before anything is written.
        QCOMPARE(edit.otherValue("SubmitFrequency"), expected);
        // Cancel: nothing is stored.
        QCOMPARE(stored(m_path, "Other_Value"), otherValue);
        // Applying writes the corrected value into Other_Value on disk and into the session's own
        // copy.
        QVERIFY(session->applySettings(edit));
        QCOMPARE(GetKeyValue(stored(m_path, "Other_Value"), "SubmitFrequency"), expected);
        QCOMPARE(session->GetOtherValue("SubmitFrequency"), expected);
        // The other keys are as they were.
        if (otherValue.contains("Show Default Topics=true"))
            QCOMPARE(session->GetOtherValue("Show Default Topics"), QString("true"));
    }

    // A background picture path that does not exist must be replaced by the white colour code.
    void missingBackgroundPictureBecomesWhite_data()
    {
        QTest::addColumn<QString>("background");
        QTest::newRow("gone") << "pics/sky.gif";
        QTest::newRow("a Windows path") << "C:\\pics\\sky.gif";
    }
    void missingBackgroundPictureBecomesWhite()
    {
        QFETCH(QString, background);
        // Drive paths are stored as typed; the relative row is made absolute inside the temporary
        // folder, where no such file is ever created.
        store(m_path, "Background_Image", background.startsWith("C:") ? background : m_dir->filePath(background));
        auto session = open();
        ScriptedMessages messages;
        // The banner is not set up here, so the repair also reports the banner, after the
        // background.
        QVERIFY(repairSiteImages(*session, *m_context, messages));
        QCOMPARE(texts(messages),
                 QStringList({"Can not find background graphic file. Background will default to white.",
                              "Can not find banner image file. Banner will default to standard image."}));
        // The repair writes "FFFFFF" to both the file and the session settings, and marks the site
        // changed.
        QCOMPARE(stored(m_path, "Background_Image"), QString("FFFFFF"));
        QCOMPARE(session->settings().text("Background_Image"), QString("FFFFFF"));
        QVERIFY(session->gSiteChanged);
        const Rgb white = backgroundColour("FFFFFF");
        QCOMPARE(QList<int>({white.red, white.green, white.blue}), QList<int>({255, 255, 255}));
    }

    void backgroundsThatStay_data()
    {
        QTest::addColumn<QString>("background");
        QTest::newRow("colour") << "336699";
        QTest::newRow("blank") << " ";
        QTest::newRow("empty") << "";
        QTest::newRow("picture that exists") << "picture";
    }
    void backgroundsThatStay()
    {
        QFETCH(QString, background);
        // The "picture" row is swapped for a real, empty file so the stored path exists.
        if (background == "picture") {
            background = m_dir->filePath("sky.gif");
            QFile file(background);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Puts an existing standard banner in place first, so no banner message can appear and the
        // message list must be empty.
        storeStandardBanner();
        store(m_path, "Background_Image", background);
        auto session = open();
        ScriptedMessages messages;
        QVERIFY(repairSiteImages(*session, *m_context, messages));
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(stored(m_path, "Background_Image"), background);
        QVERIFY(!session->gSiteChanged);
    }

    // Only absolute paths count as pictures: a Unix path and a drive path do, a colour code and a
    // bare file name do not. The colour code is read as three hex pairs, so "336699" gives 0x33,
    // 0x66, 0x99; a blank gives white.
    void backgroundKinds()
    {
        QVERIFY(isPictureBackground("/home/ann/sky.gif"));
        QVERIFY(isPictureBackground("C:\\pics\\sky.gif"));
        QVERIFY(!isPictureBackground("FFFFFF"));
        QVERIFY(!isPictureBackground("sky.gif"));
        const Rgb colour = backgroundColour("336699");
        QCOMPARE(QList<int>({colour.red, colour.green, colour.blue}), QList<int>({0x33, 0x66, 0x99}));
        const Rgb blank = backgroundColour(" ");
        QCOMPARE(QList<int>({blank.red, blank.green, blank.blue}), QList<int>({255, 255, 255}));
    }

    // An empty banner earns the message at every opening and ends as the standard banner.
    void emptyOrMissingBannerBecomesTheStandardBanner_data()
    {
        QTest::addColumn<QString>("banner");
        QTest::newRow("empty") << "";
        QTest::newRow("gone") << "/nowhere/banner.gif";
    }
    void emptyOrMissingBannerBecomesTheStandardBanner()
    {
        QFETCH(QString, banner);
        store(m_path, "Banner", banner);
        // The path the repair must store as Banner, built the same way as in storeStandardBanner.
        const QString standard = m_context->LocalImagesFolder() + "std_bnnr.gif";
        // Two separate sessions run the repair; std_bnnr.gif is not in LocalImages yet, so the
        // stored path still does not exist at the second opening.
        for (int opening = 0; opening < 2; ++opening) {
            auto session = open();
            // A pending edit of another field is not saved by the repair.
            session->settings().setValue("Site_Name", "Typed elsewhere");
            ScriptedMessages messages;
            QVERIFY(repairSiteImages(*session, *m_context, messages));
            QCOMPARE(texts(messages),
                     QStringList({"Can not find banner image file. Banner will default to standard image."}));
            QCOMPARE(stored(m_path, "Banner"), standard);
            QCOMPARE(stored(m_path, "Site_Name"), QString("My Web Site"));
            // The repair wrote Banner to the file without saving Site_Name, and leaves Site_Name
            // as the only pending field.
            QCOMPARE(session->settings().changedFields(), QStringList({"Site_Name"}));
        }
        // Once the standard banner is in LocalImages, the dialog opens without the message.
        QVERIFY(QDir().mkpath(m_context->LocalImagesFolder()));
        // Once the file is copied from the program folder, the stored banner path exists and the
        // repair stays silent.
        QVERIFY(QFile::copy(test::programFolder() + "/std_bnnr.gif", standard));
        auto session = open();
        ScriptedMessages messages;
        QVERIFY(repairSiteImages(*session, *m_context, messages));
        QVERIFY(messages.shown().isEmpty());
    }

    // Checks two things: the home-page choices list each page's title and ArtID, using the unsaved
    // title for the current page; and applying stores the chosen ArtID.
    void homePageListShowsTitlesAndStoresTheNumber()
    {
        qint64 garden = 0;
        {
            // This connection closes at the end of the block, before the session loads the site.
            auto site = Database::open(m_path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "Welcome"}, {"CatOrder", 2}});
            garden = test::addPage(*site, {{"Title", "Garden"}, {"CatOrder", 1}});
        }
        auto session = open();
        // The current page (Welcome, first in the editor's order) is listed as typed.
        session->pages().current().setValue("Title", "Welcome home");
        const auto choices = homePageChoices(*session);
        QVERIFY(choices);
        QCOMPARE(choices->size(), 2);
        QCOMPARE(choices->at(0).title, QString("Welcome home"));
        QCOMPARE(choices->at(1).title, QString("Garden"));
        // Garden's entry carries the ArtID that addPage returned when it was inserted.
        QCOMPARE(choices->at(1).artId, garden);

        SettingsEdit edit = openSitePropertiesEdit(*session);
        edit.setValue("Homepage_ArtID", choices->at(1).artId);
        // Homepage_ArtID ends up as the chosen ArtID both on disk and as a number in the session.
        QVERIFY(session->applySettings(edit));
        QCOMPARE(stored(m_path, "Homepage_ArtID"), QString::number(garden));
        QCOMPARE(session->settings().number("Homepage_ArtID"), garden);
    }

    // Replaces the configuration's categories with three names in unsorted order. submitCategories
    // must return them sorted by name. Once the configuration file is gone, it must give a result
    // that tests false.
    void submitCategoriesComeFromTheConfiguration()
    {
        {
            auto config = Database::open(m_context->ConfigPath(), FileKind::Configuration);
            QVERIFY(config->execute("DELETE FROM Submit_Categories"));
            for (const char* name : {"Travel", "Arts", "Sport"})
                QVERIFY(config->execute("INSERT INTO Submit_Categories (Category) VALUES (?)", {QString(name)}));
        }
        QCOMPARE(submitCategories(*m_context).value(), QStringList({"Arts", "Sport", "Travel"}));
        QVERIFY(QFile::remove(m_context->ConfigPath()));
        QVERIFY(!submitCategories(*m_context));
    }

    // Cancel is dropping the copy: the stored and the live settings stay as they were.
    void cancelLeavesTheStoredValues()
    {
        auto session = open();
        {
            SettingsEdit edit = openSitePropertiesEdit(*session);
            edit.setValue("Site_Name", "Changed");
            edit.setYes("Show_YouAreHere", false);
        }
        QCOMPARE(stored(m_path, "Site_Name"), QString("My Web Site"));
        QCOMPARE(session->settings().text("Site_Name"), QString("My Web Site"));
        QVERIFY(session->settings().yes("Show_YouAreHere"));
        // Dropping the edit also leaves the site unmarked as changed.
        QVERIFY(!session->gSiteChanged);
    }

    // Apply writes the fields the user changed and nothing else: values stored or typed
    // elsewhere since the dialog opened are kept, and texts are stored as typed.
    void applyWritesOnlyWhatTheUserChanged()
    {
        // Opens the edit while File_Under is already pending, so apply must keep that editor
        // change apart from its own fields.
        auto session = open();
        session->settings().setValue("File_Under", "Page Title"); // pending in the editor
        SettingsEdit edit = openSitePropertiesEdit(*session);
        const QString name = "Ann's \"Garden\" & <Kitchen>";
        edit.setValue("Site_Name", name);
        edit.setValue("Site_Description", "Line one\nLine two");
        edit.setYes("Auto_Collapse", true);
        edit.setValue("Site_Keywords", "x");
        edit.setValue("Site_Keywords", ""); // typed, then taken back to what it was
        // Meanwhile a build stamps the date in the file and the session takes it in.
        store(m_path, "Last_Updated", "14-Mar-26");
        // rereadSettings pulls only Last_Updated from the file into the session, so apply must not
        // overwrite it with the value seen when the edit opened.
        QVERIFY(session->rereadSettings({"Last_Updated"}));
        session->settings().setValue("Site_Email", "ann@example.org");

        // changedFields is sorted by name and leaves out Site_Keywords, whose value ended where it
        // started.
        QCOMPARE(edit.changedFields(), QStringList({"Auto_Collapse", "Site_Description", "Site_Name"}));
        QVERIFY(session->applySettings(edit));
        QVERIFY(session->gSiteChanged);
        // The text with quotes, ampersand and angle brackets is stored unchanged, and a true
        // yes/no field is stored as "-1".
        QCOMPARE(stored(m_path, "Site_Name"), name);
        QCOMPARE(stored(m_path, "Site_Description"), QString("Line one\nLine two"));
        QCOMPARE(stored(m_path, "Auto_Collapse"), QString("-1"));
        QCOMPARE(stored(m_path, "Last_Updated"), QString("14-Mar-26"));
        QCOMPARE(session->settings().text("Last_Updated"), QString("14-Mar-26"));
        QCOMPARE(session->settings().text("Site_Email"), QString("ann@example.org"));
        QCOMPARE(session->settings().text("Site_Name"), name);
        // Apply saves its own fields; the editor's pending edits stay pending for its save.
        const QStringList pending = session->settings().changedFields();
        QVERIFY(pending.contains("File_Under") && pending.contains("Site_Email"));
        QVERIFY(!pending.contains("Site_Name") && !pending.contains("Other_Value"));
    }

private:
    // Loads the site for the current run state. A failed load stops the whole test run through
    // qFatal with the error text, since every later step needs a session.
    std::unique_ptr<SiteSession> open()
    {
        auto session = SiteSession::load(m_path, m_run);
        if (!session)
            qFatal("cannot load the site: %s", qPrintable(session.error()));
        return std::move(*session);
    }
    // Copies the standard banner from the program folder into LocalImages and stores that path as
    // Banner. The mkpath and copy results go unchecked here; a copy that is missing shows up later
    // as an unexpected banner message.
    void storeStandardBanner()
    {
        const QString standard = m_context->LocalImagesFolder() + "std_bnnr.gif";
        QDir().mkpath(m_context->LocalImagesFolder());
        QFile::copy(test::programFolder() + "/std_bnnr.gif", standard);
        store(m_path, "Banner", standard);
    }
    // Collects the message texts in the order they were shown.
    static QStringList texts(const ScriptedMessages& messages)
    {
        QStringList list;
        for (const ShownMessage& message : messages.shown())
            list << message.text;
        return list;
    }

    // Optional so init can make a new folder for each test and cleanup can remove it.
    std::optional<QTemporaryDir> m_dir;
    QString m_program;
    // Optional because it can only be built in init, once the program folder holds its files.
    std::optional<ProgramContext> m_context;
    // Path of this test's copy of the template site.
    QString m_path;
    RunState m_run;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSiteProperties)
#include "test_site_properties.moc"
