/*
 * A Qt Test suite for the site properties dialog, run against a real site file that a fixture
 * opens. Each test first writes Options columns straight into that file if it needs them. It then
 * opens the dialog in one of three ways: with the Ctrl+R key, through the static
 * editSiteProperties, or by building it directly. It works the widgets by object name and checks
 * what reached the file, the session settings, the gSiteChanged flag and the recorded message
 * boxes. Modal windows are handled by whenShown callbacks, which are armed before the action that
 * opens them.
 */
#include "common/url_recorder.h"
#include "settings_dialogs/site_properties_dialog.h"
#include "site_dialog_fixture.h"
#include "support/settings_strings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>

using namespace zembra;
using namespace zembra::test;

// Holds one OpenSiteFixture per test function and one temporary folder for the whole run, where
// test pictures are written.
class TestSitePropertiesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before each test function and cleanup after it, so every test starts with
    // a new site file and an empty list of recorded message boxes.
    void init() { m_site.emplace(); }
    void cleanup() { m_site.reset(); }

    // Ctrl+R opens the dialog on the open site: Cancel stores nothing, Apply stores the name,
    // and the next View Site shows it in every page's title.
    void ctrlRCancelKeepsApplyStoresAndTheNextBuildShowsIt()
    {
        m_site->open();
        // The quote, double quote, ampersand and angle brackets must pass unchanged through
        // storage and into the built page's TITLE text.
        const QString name = "Ann's \"Garden\" & <Co>";
        bool shown = false;
        // The callback has to be armed before the key press that opens the dialog, because its
        // checks run while the dialog is open; the name argument limits it to the site properties
        // window.
        whenShown<QDialog>(
            [&](QDialog* dialog) {
                shown = true;
                QCOMPARE(dialog->objectName(), QString("frmSiteProperties"));
                QCOMPARE(dialog->windowTitle(), QString("Site Properties"));
                auto* box = dialog->findChild<QLineEdit*>("txtSiteName");
                QCOMPARE(box->text(), QString("My Web Site"));
                // Selecting everything first makes the typed text replace the default name instead
                // of adding to it.
                box->selectAll();
                QTest::keyClicks(box, "Typed then cancelled");
                dialog->findChild<QPushButton*>("btnCancel")->click();
            },
            "frmSiteProperties");
        m_site->press(Qt::Key_R);
        QVERIFY(shown);
        // Both the file and the session's in-memory copy are checked, since Cancel must leave both
        // untouched.
        QCOMPARE(storedSetting(m_site->sitePath, "Site_Name"), QString("My Web Site"));
        QCOMPARE(m_site->session().settings().text("Site_Name"), QString("My Web Site"));
        QVERIFY(m_site->boxes.shownTexts().isEmpty());

        // Clearing the flag here proves that the Apply below sets it, rather than some earlier
        // step.
        m_site->session().gSiteChanged = false;
        shown = false;
        whenShown<QDialog>(
            [&](QDialog* dialog) {
                shown = true;
                auto* box = dialog->findChild<QLineEdit*>("txtSiteName");
                QCOMPARE(box->text(), QString("My Web Site"));
                box->selectAll();
                QTest::keyClicks(box, name);
                dialog->findChild<QPushButton*>("btnApply")->click();
            },
            "frmSiteProperties");
        m_site->press(Qt::Key_R);
        QVERIFY(shown);
        QCOMPARE(storedSetting(m_site->sitePath, "Site_Name"), name);
        QCOMPARE(m_site->session().settings().text("Site_Name"), name);
        QVERIFY(m_site->session().gSiteChanged);

        // In the expected title the site name comes first, then " : " and the category path joined
        // by " > ", ending with the page title.
        const QString page = m_site->builtPage();
        QVERIFY2(page.contains("<TITLE>" + name + " : Club > News > Welcome</TITLE>"), qPrintable(page.left(400)));
        auto* browser = m_site->app.documentWindow()->findChild<QWebEngineView*>("WebBrowser1");
        // QTRY_VERIFY polls because the web view takes on its title asynchronously, after the page
        // loads.
        QTRY_VERIFY(browser->title().startsWith(name));
        QVERIFY(m_site->boxes.shownTexts().isEmpty());
    }

    void showsTheSettingsWithTheirCaptions()
    {
        {
            // The inner scope closes the database handle before the dialog reads the same file.
            auto site = Database::open(m_site->sitePath, FileKind::SiteFile);
            // The check box columns use -1 for on and 0 for off; Homepage_ArtID 2 is the page
            // shown as Garden in the home page list below.
            QVERIFY(site->execute("UPDATE Options SET Site_Description = 'Roses\nand more', Site_Keywords = 'roses', "
                                  "Site_Email = 'ann@example.org', Last_Published = '01-Mar-26', "
                                  "Last_Updated = '02-Mar-26', Auto_Collapse = -1, Sticky_Tab = 0, "
                                  "Repeat_Categories = -1, Show_YouAreHere = 0, Show_PrevNextLinks = -1, "
                                  "Homepage_ArtID = 2, Submit_Category = 'Hobbies'"));
        }
        auto dialog = openDialog();
        QCOMPARE(dialog->findChild<QPlainTextEdit*>("txtSiteDescription")->toPlainText(), QString("Roses\nand more"));
        QCOMPARE(dialog->findChild<QLineEdit*>("Text1")->text(), QString("roses"));
        QCOMPARE(dialog->findChild<QLineEdit*>("txtSiteEmail")->text(), QString("ann@example.org"));
        QVERIFY(dialog->findChild<QLineEdit*>("txtSiteEmail")->font().underline());
        QCOMPARE(dialog->findChild<QLineEdit*>("txtLastPublished")->text(), QString("01-Mar-26"));
        QVERIFY(dialog->findChild<QLineEdit*>("txtLastPublished")->isReadOnly());
        QCOMPARE(dialog->findChild<QLineEdit*>("txtLastUpdated")->text(), QString("02-Mar-26"));
        // Each expected state mirrors the -1 or 0 written above, for example Sticky_Tab 0 gives an
        // unchecked chkSticky_tab.
        const QList<std::pair<const char*, bool>> checks{{"chkAutoCollapse", true},
                                                         {"chkSticky_tab", false},
                                                         {"chkAddCatToBase", true},
                                                         {"chkShow_YouAreHere", false},
                                                         {"chkPrevNextLinks", true}};
        for (const auto& [name, on] : checks)
            QVERIFY2(dialog->findChild<QCheckBox*>(name)->isChecked() == on, name);
        QCOMPARE(dialog->findChild<QCheckBox*>("chkAddCatToBase")->text(),
                 QString("Add category links to the base of each page (e.g. Home | Business | Personal | Events)"));
        QCOMPARE(dialog->findChild<QCheckBox*>("chkSticky_tab")->toolTip(),
                 QString("This option means that the next time you open this zembra design file the last tab (eg. "
                         "Site Info) used is active"));
        auto* tabs = dialog->findChild<QTabWidget*>();
        QCOMPARE(tabs->tabText(0), QString("Site Properties"));
        // The doubled ampersand is how Qt stores a literal ampersand in tab text, because a single
        // one marks a keyboard mnemonic.
        QCOMPARE(tabs->tabText(1), QString("Banner && Background"));
        auto* homePage = dialog->findChild<QComboBox*>("cmbHomePageArtID");
        // The list holds page titles, not numbers: the site has two pages, and Welcome comes
        // first.
        QCOMPARE(homePage->count(), 2);
        QCOMPARE(homePage->itemText(0), QString("Welcome"));
        QCOMPARE(homePage->currentText(), QString("Garden"));
        auto* category = dialog->findChild<QComboBox*>("cmbSubmitCategory");
        QVERIFY(category->count() > 1);
        QCOMPARE(category->currentText(), QString("Hobbies"));
        QCOMPARE(dialog->findChild<QLabel*>("lblZBGlintSites")->text(), QString("http://www.glintsites.example/"));
        QVERIFY(dialog->findChild<QLabel*>("lblZBGlintSites")->font().underline());
        QVERIFY(m_site->boxes.shownTexts().isEmpty());
    }

    // The list shows titles; the page chosen is stored by its number. The check boxes store
    // -1 and 0.
    void applyStoresTheHomePageNumberAndTheSwitches()
    {
        auto dialog = openDialog();
        auto* homePage = dialog->findChild<QComboBox*>("cmbHomePageArtID");
        // A fresh site has no home page chosen, so the list starts with no current item.
        QCOMPARE(homePage->currentIndex(), -1);
        homePage->setCurrentIndex(homePage->findText("Garden"));
        dialog->findChild<QCheckBox*>("chkAutoCollapse")->click();
        dialog->findChild<QCheckBox*>("chkShow_YouAreHere")->click();
        auto* category = dialog->findChild<QComboBox*>("cmbSubmitCategory");
        // Index 1 is used because the test only knows the category list has more than one entry;
        // the chosen text is kept for comparison after Apply.
        category->setCurrentIndex(1);
        const QString chosenCategory = category->currentText();
        dialog->findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Choosing Garden stores its number 2, not its title, which shows how the list maps to
        // page numbers.
        QCOMPARE(storedSetting(m_site->sitePath, "Homepage_ArtID"), QString("2"));
        QCOMPARE(storedSetting(m_site->sitePath, "Auto_Collapse"), QString("-1"));
        QCOMPARE(storedSetting(m_site->sitePath, "Show_YouAreHere"), QString("0"));
        QCOMPARE(storedSetting(m_site->sitePath, "Submit_Category"), chosenCategory);
        // Other_Value holds key/value pairs, and GetKeyValue pulls out SubmitFrequency, which
        // Apply writes as 0.
        QCOMPARE(GetKeyValue(storedSetting(m_site->sitePath, "Other_Value"), "SubmitFrequency"), QString("0"));
        QVERIFY(m_site->loaded->gSiteChanged);
    }

    void escapeStoresNothing()
    {
        auto dialog = openDialog();
        dialog->findChild<QLineEdit*>("Text1")->setText("typed");
        dialog->findChild<QCheckBox*>("chkPrevNextLinks")->click();
        // Escape rejects the dialog, so the typed keywords stay empty in the file and
        // Show_PrevNextLinks keeps its -1.
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(storedSetting(m_site->sitePath, "Site_Keywords"), QString(""));
        QCOMPARE(storedSetting(m_site->sitePath, "Show_PrevNextLinks"), QString("-1"));
        // Neither the in-memory settings nor the site-changed flag may be touched when the dialog
        // is rejected.
        QVERIFY(!m_site->loaded->settings().isChanged());
        QVERIFY(!m_site->loaded->gSiteChanged);
    }

    // A colour shows as the sample, a picture with its path; each chooser switches between them.
    void backgroundColourAndPicture()
    {
        // A colour is stored as six hex digits with no prefix: 336699 becomes red 0x33, green
        // 0x66, blue 0x99 in the sample.
        setStored("Background_Image", "336699");
        auto dialog = openDialog();
        auto* value = dialog->findChild<QLineEdit*>("cmbSiteBackground");
        auto* sample = dialog->findChild<QFrame*>("shpBackgroundColor");
        auto* picture = dialog->findChild<QLabel*>("imgBackgroundImage");
        // The second tab is brought to the front because isVisible is true only for widgets on the
        // tab being shown.
        dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
        QVERIFY(sample->isVisible());
        QVERIFY(!picture->isVisible() && !value->isVisible());
        QCOMPARE(sample->palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));

        QColor offered;
        // The callback records the colour the chooser opened with, so the test can check that the
        // stored colour was preselected, and then accepts orange.
        whenShown<QColorDialog>([&offered](QColorDialog* colours) {
            offered = colours->currentColor();
            colours->setCurrentColor(QColor(0xFF, 0x80, 0x00));
            colours->accept();
        });
        dialog->findChild<QToolButton*>("btnBackgroundColor")->click();
        QCOMPARE(offered, QColor(0x33, 0x66, 0x99));
        // The chosen colour comes back as uppercase hex text, FF8000, and repaints the sample.
        QCOMPARE(value->text(), QString("FF8000"));
        QCOMPARE(sample->palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x00));

        // A real image file is written so that the preview pixmap can load.
        const QString chosen = writePicture(m_dir.filePath("sky.jpg"), Qt::cyan);
        // The file chooser fake will return this path from its next request.
        m_site->files.setNextFileNames({chosen});
        dialog->findChild<QToolButton*>("btnBackgroundImage")->click();
        QCOMPARE(m_site->files.requests().last().title, QString("Select background image"));
        // The picture is copied into the site's local images folder, and the field then holds the
        // path of the copy, not of the original file.
        const QString copy = m_site->folders.context().LocalImagesFolder() + "sky.jpg";
        QCOMPARE(value->text(), copy);
        QVERIFY(QFile::exists(copy));
        // Picture mode shows the path and the image and hides the colour sample, the reverse of
        // colour mode above.
        QVERIFY(picture->isVisible() && value->isVisible());
        QVERIFY(!sample->isVisible());
        QVERIFY(!picture->pixmap().isNull());
        dialog->findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(storedSetting(m_site->sitePath, "Background_Image"), copy);
    }

    // A background picture that is gone becomes white, stored before the user does anything;
    // Cancel does not undo it.
    void missingBackgroundIsReplacedAtOnce()
    {
        // The stored path points into a folder that does not exist.
        setStored("Background_Image", m_dir.filePath("gone/sky.gif"));
        loadWithBanner();
        bool shown = false;
        whenShown<QDialog>(
            [&](QDialog* dialog) {
                shown = true;
                // This check runs inside the shown callback, so the white value was written while
                // the dialog was still opening.
                QCOMPARE(storedSetting(m_site->sitePath, "Background_Image"), QString("FFFFFF"));
                QCOMPARE(dialog->findChild<QLineEdit*>("cmbSiteBackground")->text(), QString("FFFFFF"));
                QCOMPARE(dialog->findChild<QFrame*>("shpBackgroundColor")->palette().color(QPalette::Window),
                         QColor(Qt::white));
                dialog->findChild<QPushButton*>("btnCancel")->click();
            },
            "frmSiteProperties");
        // Cancel makes editSiteProperties return false; the null argument is taken as no parent
        // window.
        QVERIFY(!SitePropertiesDialog::editSiteProperties(m_site->loaded.get(), m_site->folders.context(), nullptr));
        QVERIFY(shown);
        QCOMPARE(m_site->boxes.shownTexts(),
                 QStringList({"Can not find background graphic file. Background will default to white."}));
        QCOMPARE(storedSetting(m_site->sitePath, "Background_Image"), QString("FFFFFF"));
    }

    void openingChecksCloseAtOnce()
    {
        // A null session fails the first opening check; deleting the configuration file makes the
        // second check fail on a loaded session. The two messages are expected in the order the
        // calls were made.
        QVERIFY(!SitePropertiesDialog::editSiteProperties(nullptr, m_site->folders.context(), nullptr));
        SiteSession& session = m_site->loadSession();
        QVERIFY(QFile::remove(m_site->folders.configPath()));
        QVERIFY(!SitePropertiesDialog::editSiteProperties(&session, m_site->folders.context(), nullptr));
        QCOMPARE(m_site->boxes.shownTexts(),
                 QStringList({"No site design file open. Use File, Open Site ...",
                              "Can not find ZBR configuration file. Please reinstall ZBR"}));
    }

    void bannerChooserAndDirectoryLink()
    {
        auto dialog = openDialog();
        const QString chosen = writePicture(m_dir.filePath("banner.jpg"), Qt::red);
        m_site->files.setNextFileNames({chosen});
        dialog->findChild<QToolButton*>("btnChooseBanner")->click();
        QCOMPARE(m_site->files.requests().last().title, QString("Select a banner image file"));
        const QString copy = m_site->folders.context().LocalImagesFolder() + "banner.jpg";
        QCOMPARE(dialog->findChild<QLineEdit*>("txtBanner")->text(), copy);
        QCOMPARE(dialog->findChild<QLabel*>("imgBannerImage")->pixmap().size(), QSize(40, 20));

        // The recorder takes file URLs, so clicking the link opens nothing for real; the handler
        // is removed straight away so later tests are not affected.
        test::UrlRecorder desktop;
        QDesktopServices::setUrlHandler("file", &desktop, "open");
        QTest::mouseClick(dialog->findChild<QLabel*>("lblZBGlintSites"), Qt::LeftButton);
        QDesktopServices::unsetUrlHandler("file");
        // Clicking the link does not open the web address itself: it writes Open.htm into the
        // program folder, with the address inside, and opens that local file.
        QCOMPARE(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(m_site->folders.program + "/Open.htm")}));
        QVERIFY(QString::fromLatin1(fileBytes(m_site->folders.program + "/Open.htm"))
                    .contains("URL=http://www.glintsites.example/\">"));
        dialog->findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(storedSetting(m_site->sitePath, "Banner"), copy);
    }

private:
    // A session of the site with its standard banner in place.
    void loadWithBanner()
    {
        // The standard banner is copied into the local images folder so that the dialog finds it
        // there; mkpath runs first because the copy fails if the folder is missing.
        const QString banner = m_site->folders.context().LocalImagesFolder() + "std_bnnr.gif";
        QDir().mkpath(m_site->folders.context().LocalImagesFolder());
        QFile::copy(programFolder() + "/std_bnnr.gif", banner);
        setStored("Banner", banner);
        m_site->loadSession();
    }
    // The dialog on such a session, shown.
    std::unique_ptr<SitePropertiesDialog> openDialog()
    {
        loadWithBanner();
        // The dialog is built directly, not through editSiteProperties, so the tests can drive it
        // without a modal loop.
        auto dialog = std::make_unique<SitePropertiesDialog>(*m_site->loaded, m_site->folders.context());
        dialog->show();
        // Waiting until the window is exposed makes the visibility checks and clicks act on a
        // window that is really shown; qFatal stops the whole run.
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("the dialog did not show");
        return dialog;
    }
    void setStored(const QString& field, const QString& value)
    {
        auto site = Database::open(m_site->sitePath, FileKind::SiteFile);
        // The field name is placed in the SQL text as a quoted identifier and the value is passed
        // as a bound parameter, updating every row of Options.
        if (!site->execute(QString("UPDATE Options SET \"%1\" = ?").arg(field), {value}))
            qFatal("cannot store %s", qPrintable(field));
    }

    std::optional<OpenSiteFixture> m_site;
    QTemporaryDir m_dir;
};

// QTEST_MAIN provides main; the moc include is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestSitePropertiesDialog)
#include "test_site_properties_dialog.moc"
