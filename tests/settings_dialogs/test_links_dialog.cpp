/*
 * Tests the site links dialog in two ways: opened from the running program with Ctrl+E, and shown
 * on its own over a session loaded from the site file. Each test gets a fresh OpenSiteFixture from
 * init and drops it in cleanup, so the copied site, temporary folders and scripted message boxes
 * and file dialogs never carry over between tests. A test first writes rows into the site
 * database, then opens the dialog and works its controls by object name. It then reads the
 * database back with tableRows and storedSetting and, where it matters, rebuilds the site to see
 * the change reach the generated page. Scripted answers and file names must be queued before the
 * click that asks for them.
 */
#include "settings_dialogs/links_dialog.h"
#include "site_dialog_fixture.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace zembra;
using namespace zembra::test;

namespace {} // namespace

class TestLinksDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new fixture copies the template site and adds its two pages, so every test starts from the
    // same site file in its own folders.
    void init() { m_site.emplace(); }
    // Destroying the fixture takes the application and any loaded session with it before the next
    // init builds a new one.
    void cleanup() { m_site.reset(); }

    // Ctrl+E: unticking "Show Email Links section" hides the section at once and stores no
    // on Apply; the next build has no e-mail links, but the new external link.
    void ctrlEHidesTheEmailSectionAndTheNextBuildFollows()
    {
        {
            // The database handle lives only in this block, so it is closed before the program
            // opens the same file.
            auto site = Database::open(m_site->sitePath, FileKind::SiteFile);
            QVERIFY(site->execute("INSERT INTO Contact_Address (Text, Email) VALUES ('Write', 'ann@example.org')"));
        }
        m_site->open();
        // The first build must carry the mailto link, so that its absence later is due to the
        // dialog and not to a site that never had one.
        QVERIFY(m_site->builtPage().contains("mailto:ann@example.org"));
        bool shown = false;
        // The action is queued before the key press because the dialog is modal: the press returns
        // only once the dialog closes, and the timer fires inside the dialog's own event loop.
        whenShown<QDialog>(
            [&](QDialog* dialog) {
                shown = true;
                QCOMPARE(dialog->objectName(), QString("frmLinks"));
                QCOMPARE(dialog->windowTitle(), QString("Site Properties"));
                auto* tabs = dialog->findChild<QTabWidget*>();
                QCOMPARE(tabs->tabText(0), QString("Site Links"));
                QCOMPARE(tabs->tabText(1), QString("Email Links"));
                tabs->setCurrentIndex(1);
                auto* show = dialog->findChild<QCheckBox*>("chkShowEmailLinks");
                auto* section = dialog->findChild<QWidget*>("fraEmailLinks");
                QCOMPARE(show->text(), QString("Show Email Links section"));
                QVERIFY(show->isChecked());
                QVERIFY(section->isVisible());
                QCOMPARE(dialog->findChild<QLineEdit*>("txtEmailText")->text(), QString("Write"));
                // Unticking hides the frame at once, but the stored value stays -1 until Apply is
                // clicked.
                show->click();
                QVERIFY(!section->isVisible());
                QCOMPARE(storedSetting(m_site->sitePath, "Show_Email_Links"), QString("-1"));

                tabs->setCurrentIndex(0);
                // On the Site Links tab the link frame stays hidden until Add New Link is clicked.
                QVERIFY(!dialog->findChild<QWidget*>("fraLink")->isVisible());
                dialog->findChild<QToolButton*>("btnAddNewLink")->click();
                QVERIFY(dialog->findChild<QWidget*>("fraLink")->isVisible());
                // keyClicks types key by key, so the field's edit handlers run as they would for a
                // user.
                QTest::keyClicks(dialog->findChild<QLineEdit*>("txtExtSiteName"), "Bob & Co");
                QTest::keyClicks(dialog->findChild<QLineEdit*>("txtWebAddress"), "http://bob.example/");
                // Apply is clicked inside the action; whenShown rejects the dialog afterwards only
                // if it is still visible.
                dialog->findChild<QPushButton*>("btnApply")->click();
            },
            "frmLinks");
        // press activates the main window first, so the shortcut reaches it and not a window left
        // over from the first build.
        m_site->press(Qt::Key_E);
        // If no frmLinks dialog showed within 10 s, whenShown gave up and shown is still false, so
        // the test fails here instead of hanging.
        QVERIFY(shown);
        // After Apply, both the stored field and the session's in-memory settings read false.
        QCOMPARE(storedSetting(m_site->sitePath, "Show_Email_Links"), QString("0"));
        QVERIFY(!m_site->session().settings().yes("Show_Email_Links"));
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name", "Link"}),
                 QStringList({"Bob & Co|http://bob.example/"}));
        // The flag must be set here, because builtPage waits for the build to clear it.
        QVERIFY(m_site->session().gSiteChanged);
        const QString page = m_site->builtPage();
        QVERIFY(!page.contains("mailto:"));
        // On failure the whole generated page is printed.
        QVERIFY2(page.contains("http://bob.example/"), qPrintable(page));
        // Nothing in this run should have raised a message box.
        QVERIFY(m_site->boxes.shownTexts().isEmpty());
    }

    // Stepping through the links writes the row left; Cancel drops only the row shown.
    void steppingWritesCancelDropsTheRowShown()
    {
        // The rows are written before openDialog loads the session, so the dialog opens on the
        // first of them.
        addLinks({"One", "Two"});
        // The dialog is shown without the program's window, over a session loaded from the site
        // file.
        auto dialog = openDialog();
        auto* name = dialog->findChild<QLineEdit*>("txtExtSiteName");
        QVERIFY(dialog->findChild<QWidget*>("fraLink")->isVisible());
        QCOMPARE(name->text(), QString("One"));
        name->setText("One changed");
        // Stepping to the next link writes the edited row back to the database before showing the
        // next one.
        dialog->findChild<QToolButton*>("linkNext")->click();
        QCOMPARE(name->text(), QString("Two"));
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name"}), QStringList({"One changed", "Two"}));
        name->setText("Two changed");
        dialog->findChild<QLineEdit*>("txtWebLinksHeading")->setText("Friends");
        // Cancel drops the edits to the row shown and to the heading; the row written by stepping
        // stays written.
        dialog->findChild<QPushButton*>("btnCancel")->click();
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name"}), QStringList({"One changed", "Two"}));
        QCOMPARE(storedSetting(m_site->sitePath, "Ext_Link_Heading"), QString("Links"));
        // The loaded session's settings also keep the old heading.
        QCOMPARE(m_site->loaded->settings().text("Ext_Link_Heading"), QString("Links"));
        // A row was written: the generated site is out of date.
        QVERIFY(m_site->loaded->gSiteChanged);
    }

    void deletingLinksAndEmailAddresses()
    {
        addLinks({"One", "Two"});
        {
            auto site = Database::open(m_site->sitePath, FileKind::SiteFile);
            QVERIFY(site->execute("INSERT INTO Contact_Address (Text, Email) VALUES ('Ann', 'ann@example.org')"));
        }
        auto dialog = openDialog();
        // Answers are used in order: No to the first confirmation keeps both rows, and Yes to the
        // second deletes the row shown.
        m_site->boxes.setNextAnswers({Answer::No, Answer::Yes});
        dialog->findChild<QToolButton*>("btnDeleteLink")->click();
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name"}), QStringList({"One", "Two"}));
        dialog->findChild<QToolButton*>("btnDeleteLink")->click();
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name"}), QStringList({"Two"}));
        // After the delete, the dialog shows the row that is left.
        QCOMPARE(dialog->findChild<QLineEdit*>("txtExtSiteName")->text(), QString("Two"));

        dialog->findChild<QTabWidget*>()->setCurrentIndex(1);
        m_site->boxes.setNextAnswers({Answer::Yes});
        dialog->findChild<QToolButton*>("btnRemoveEmail")->click();
        QCOMPARE(tableRows(m_site->sitePath, "Contact_Address", {"Text"}), QStringList());
        // With the only address gone, the e-mail frame hides.
        QVERIFY(!dialog->findChild<QWidget*>("fraEmail")->isVisible());
        // Three confirmations were shown: two for links, the refused one included, and one for the
        // e-mail address.
        QCOMPARE(m_site->boxes.shownTexts(),
                 QStringList({"Are you sure you want to delete this link?",
                              "Are you sure you want to delete this link?",
                              "Are you sure you want to delete this email address?"}));
        QCOMPARE(m_site->boxes.shown().last().title, QString("Delete this record"));

        // Adding e-mail links and stepping back to the first.
        dialog->findChild<QToolButton*>("btnAddEmail")->click();
        // Adding on an empty list shows the frame again for the new address.
        QVERIFY(dialog->findChild<QWidget*>("fraEmail")->isVisible());
        dialog->findChild<QLineEdit*>("txtEmailText")->setText("First");
        dialog->findChild<QLineEdit*>("txtEmailAddress")->setText("first@example.org");
        // A second Add starts a new empty row and keeps the first one's text.
        dialog->findChild<QToolButton*>("btnAddEmail")->click();
        QCOMPARE(dialog->findChild<QLineEdit*>("txtEmailText")->text(), QString());
        dialog->findChild<QLineEdit*>("txtEmailText")->setText("Second");
        // Stepping back shows First again; Second is kept even though its address is empty.
        dialog->findChild<QToolButton*>("emailPrevious")->click();
        QCOMPARE(dialog->findChild<QLineEdit*>("txtEmailText")->text(), QString("First"));
        dialog->findChild<QPushButton*>("btnApply")->click();
        // Apply writes both rows; "Second|" means an empty Email.
        QCOMPARE(tableRows(m_site->sitePath, "Contact_Address", {"Text", "Email"}),
                 QStringList({"First|first@example.org", "Second|"}));
    }

    void sectionBackgroundsAndHeadings()
    {
        auto dialog = openDialog();
        // The background boxes are hidden, so their text is the only view of the chosen value.
        auto* links = dialog->findChild<QLineEdit*>("cmbExtLinksBackground");
        auto* emails = dialog->findChild<QLineEdit*>("cmbEmailLinksBackground");
        QVERIFY(!links->isVisible() && !emails->isVisible());
        QCOMPARE(dialog->findChild<QPushButton*>("btnExtLinksClear")->toolTip(), QString("Transparent Background "));
        // The colour dialog is modal, so the answer is queued before the click that opens it.
        whenShown<QColorDialog>([](QColorDialog* colours) {
            colours->setCurrentColor(QColor(0x10, 0x20, 0x30));
            colours->accept();
        });
        dialog->findChild<QToolButton*>("btnExtLinksBackgroundColor")->click();
        // The colour is kept as six hex digits with no prefix: red 0x10, green 0x20, blue 0x30
        // give "102030".
        QCOMPARE(links->text(), QString("102030"));
        const QString picture = writePicture(m_dir.filePath("paper.jpg"), Qt::yellow);
        // The scripted file dialog hands back this path to the next request.
        m_site->files.setNextFileNames({picture});
        dialog->findChild<QToolButton*>("btnEmailLinksBackgroundImage")->click();
        QCOMPARE(m_site->files.requests().last().title, QString("Select background image"));
        // The picture is copied into the local images folder, and the box holds the path of the
        // copy, not of the original.
        const QString copy = m_site->folders.context().LocalImagesFolder() + "paper.jpg";
        QCOMPARE(emails->text(), copy);
        // Quotes, an ampersand and angle brackets must be stored exactly as typed, as checked
        // below.
        dialog->findChild<QLineEdit*>("txtEmailAddressHeading")->setText("Write to \"us\" & <friends>");
        dialog->findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(storedSetting(m_site->sitePath, "Ext_Link_Backgroud"), QString("102030"));
        QCOMPARE(storedSetting(m_site->sitePath, "Email_Background"), copy);
        QCOMPARE(storedSetting(m_site->sitePath, "Email_Heading"), QString("Write to \"us\" & <friends>"));

        // A second dialog reuses the session already loaded by the first.
        auto again = openDialog();
        again->findChild<QPushButton*>("btnEmailLinksClear")->click();
        again->findChild<QPushButton*>("btnApply")->click();
        // Clear stores a single blank, not an empty string, and leaves the other section's
        // background as it was.
        QCOMPARE(storedSetting(m_site->sitePath, "Email_Background"), QString(" "));
        QCOMPARE(storedSetting(m_site->sitePath, "Ext_Link_Backgroud"), QString("102030"));
    }

    // The link is filled in from another site file; a file that is not one is refused.
    void linkFromAnotherSiteFile()
    {
        // The other site is made from the template inside the test's own temporary folder.
        const QString other = copyTemplate(m_dir.path(), "garden.zbs");
        {
            auto site = Database::open(other, FileKind::SiteFile);
            // The link built from this site is Account_address, a slash, Ftp_Dir, then
            // articles/art-<Homepage_ArtID>.htm, so here it ends in garden/articles/art-3.htm.
            QVERIFY(site->execute("UPDATE Options SET Site_Name = 'Rose Garden', Account_address = "
                                  "'http://host.example/~rose', Ftp_Dir = 'garden/', Homepage_ArtID = 3"));
        }
        // The file has the right extension but is no database, so the dialog must refuse it.
        const QString junk = m_dir.filePath("junk.zbs");
        {
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a site");
        }
        auto dialog = openDialog();
        dialog->findChild<QToolButton*>("btnAddNewLink")->click();
        // Two names are queued: the first pick gets the junk file, the second gets the real site.
        m_site->files.setNextFileNames({junk, other});
        dialog->findChild<QToolButton*>("btnSelectZBS")->click();
        // The junk file gives one message and leaves the name empty.
        QCOMPARE(m_site->boxes.shownTexts(), QStringList({"Can not read format of file selected. "}));
        QCOMPARE(dialog->findChild<QLineEdit*>("txtExtSiteName")->text(), QString());
        dialog->findChild<QToolButton*>("btnSelectZBS")->click();
        const FileDialogRequest request = m_site->files.requests().last();
        QCOMPARE(request.title, QString("Select your external web site filename"));
        QCOMPARE(request.filter, QString("Zembra Site (zbs)|*.zbs"));
        // The site name comes with a trailing blank, exactly as the dialog fills it in.
        QCOMPARE(dialog->findChild<QLineEdit*>("txtExtSiteName")->text(), QString("Rose Garden "));
        QCOMPARE(dialog->findChild<QLineEdit*>("txtWebAddress")->text(),
                 QString("http://host.example/~rose/garden/articles/art-3.htm"));
        QCOMPARE(dialog->findChild<QLineEdit*>("txtZBSFilename")->text(), other);
        QVERIFY(dialog->findChild<QCheckBox*>("chkZBRSite")->isChecked());
        dialog->findChild<QPushButton*>("btnApply")->click();
        QCOMPARE(tableRows(m_site->sitePath, "External_Sites", {"Name", "Link", "Filename", "ZBR"}),
                 QStringList({"Rose Garden |http://host.example/~rose/garden/articles/art-3.htm|" + other + "|-1"}));
        // Only the junk file's message was shown; the good file raised none.
        QCOMPARE(m_site->boxes.shownTexts().size(), 1);
    }

private:
    // Each name gets the same address. qFatal stops the whole run, because a failed QVERIFY in a
    // helper would only return from the helper.
    void addLinks(const QStringList& names)
    {
        auto site = Database::open(m_site->sitePath, FileKind::SiteFile);
        for (const QString& name : names) {
            if (!site->execute("INSERT INTO External_Sites (Name, Link) VALUES (?, ?)", {name, "http://x.example/"}))
                qFatal("cannot add a link");
        }
    }
    std::unique_ptr<LinksDialog> openDialog()
    {
        // The loaded session is reused if there is one, so every dialog in a test works on the
        // same settings.
        SiteSession& session = m_site->loaded ? *m_site->loaded : m_site->loadSession();
        auto dialog = std::make_unique<LinksDialog>(session, m_site->folders.context());
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            qFatal("the dialog did not show");
        // The caller owns the dialog, which is destroyed when the test slot returns.
        return dialog;
    }

    // Optional, so that init and cleanup can build and destroy the fixture for each test.
    std::optional<OpenSiteFixture> m_site;
    // Made once with the test object, so its files last across all the tests.
    QTemporaryDir m_dir;
};

// QTEST_MAIN creates the QApplication that the widgets and dialogs need.
QTEST_MAIN(TestLinksDialog)
#include "test_links_dialog.moc"
