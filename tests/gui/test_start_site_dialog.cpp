/*
 * Tests the start dialog that the application shows over its main window when started with an
 * empty command line. It covers the Open tab's folder tree and file list, the Recent Sites tab,
 * the Close, Create and Product Tour buttons, and the Ctrl-then-key commands on the lists. init
 * builds fresh program folders, a message-box script and a ZembraApplication, then shows the main
 * window so the dialog appears; cleanup destroys them in reverse order. Recent sites are checked
 * by reading the configuration file back with recentSites.
 */
#include "app/zembra_application.h"
#include "common/site_fixture.h"
#include "editor/page_editor_window.h"
#include "gui_fixture.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/message_box_sink.h"
#include "site_data/recent_sites.h"
#include "site_data/start_site_dialog.h"

#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace zembra;

namespace {

// The names the file list shows, sorted.
QStringList listedFiles(const StartSiteDialog& dialog)
{
    // Reads the names under the view's root index, which is the folder the dialog currently shows.
    // It sorts them so the file system model's own order does not matter.
    const auto* list = dialog.findChild<QListView*>("fileList");
    QStringList names;
    for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
        names << list->model()->index(row, 0, list->rootIndex()).data().toString();
    names.sort();
    return names;
}

QStringList recentEntries(const StartSiteDialog& dialog)
{
    const auto* list = dialog.findChild<QListWidget*>("recentList");
    QStringList entries;
    for (int row = 0; row < list->count(); ++row)
        entries << list->item(row)->text();
    return entries;
}

} // namespace

class TestStartSiteDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folders.emplace();
        m_boxes.emplace();
        // Every test starts with club.zbs in the WebSites folder, so the Open tab's list is never
        // empty at first.
        m_club = test::copyTemplate(m_folders->webSites(), "club.zbs");
        m_app.emplace(m_folders->context(), "");
        m_app->showMainWindow();
        QVERIFY(dialog());
        QVERIFY(dialog()->isVisible());
    }
    void cleanup()
    {
        // The application is destroyed before the message-box script and folders it was created
        // with.
        m_app.reset();
        m_boxes.reset();
        m_folders.reset();
    }

    void captionTabsAndButtons()
    {
        QCOMPARE(dialog()->objectName(), QString("frmStartSite"));
        QCOMPARE(dialog()->windowTitle(), QString("Open or Create a new web site"));
        // The dialog may have neither a minimize nor a maximize button.
        QVERIFY(!(dialog()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        auto* tabs = dialog()->findChild<QTabWidget*>("tabs");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QString("Open"));
        QCOMPARE(tabs->tabText(1), QString("Recent Sites"));
        QCOMPARE(button("productTourButton")->text(), QString("Product Tour"));
        QCOMPARE(button("closeButton")->text(), QString("&Close"));
        QVERIFY(button("openButton")->isDefault());
        // The default button follows the tab: Open Recent on Recent Sites, and Open again after
        // switching back.
        tabs->setCurrentIndex(1);
        QVERIFY(button("openRecentButton")->isDefault());
        QVERIFY(!button("openButton")->isDefault());
        tabs->setCurrentIndex(0);
        QVERIFY(button("openButton")->isDefault());
    }

    void fileListShowsSiteFilesOfWebSites()
    {
        // Only the two site extensions are listed, in either letter case, so notes.txt must not
        // appear. QTRY is needed because the file system model fills its rows in the background.
        QVERIFY(test::writeFile(m_folders->webSites() + "/OLD.MDB", "x"));
        QVERIFY(test::writeFile(m_folders->webSites() + "/BIG.ZBS", "x"));
        QVERIFY(test::writeFile(m_folders->webSites() + "/notes.txt", "x"));
        QCOMPARE(QDir(dialog()->currentFolder()).absolutePath(), QDir(m_folders->webSites()).absolutePath());
        QTRY_COMPARE(listedFiles(*dialog()), QStringList({"BIG.ZBS", "OLD.MDB", "club.zbs"}));
        auto* tree = dialog()->findChild<QTreeView*>("folderTree");
        auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
        QCOMPARE(folders->filePath(tree->currentIndex()), QDir(m_folders->webSites()).absolutePath());
        // A folder made after the dialog opened must show up in the model before the tree can
        // select it. Selecting it moves both currentFolder and the file list there.
        const QString other = m_folders->dir.filePath("other");
        QDir().mkpath(other);
        test::copyTemplate(other, "away.zbs");
        QTRY_VERIFY(folders->index(other).isValid());
        tree->setCurrentIndex(folders->index(other));
        QCOMPARE(dialog()->currentFolder(), other);
        QTRY_COMPARE(listedFiles(*dialog()), QStringList({"away.zbs"}));
    }

    void openFromTheOpenTab_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("open button") << false;
        QTest::newRow("double click") << true;
    }
    void openFromTheOpenTab()
    {
        QFETCH(bool, doubleClick);
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOff);
        auto* list = dialog()->findChild<QListView*>("fileList");
        QTRY_COMPARE(listedFiles(*dialog()), QStringList({"club.zbs"}));
        // Both the Open button and a double click on the chosen row open the site.
        const QModelIndex club = list->model()->index(0, 0, list->rootIndex());
        list->setCurrentIndex(club);
        if (doubleClick) {
            const QRect item = list->visualRect(club);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
        } else {
            button("openButton")->click();
        }
        // After opening, the site menus come on, the absolute path is the only recent site, and
        // the dialog goes away.
        QVERIFY(m_app->documentWindow());
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("club.zbs - Zembra Site"));
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOn);
        QCOMPARE(*recentSites(m_folders->configPath()), QStringList({QFileInfo(m_club).absoluteFilePath()}));
        QTRY_VERIFY(!dialog());
    }

    void openWithoutASelectionDoesNothing()
    {
        // With nothing chosen on either tab, both open buttons do nothing and the dialog stays.
        button("openButton")->click();
        dialog()->findChild<QTabWidget*>("tabs")->setCurrentIndex(1);
        button("openRecentButton")->click();
        QVERIFY(!m_app->documentWindow());
        QVERIFY(dialog() && dialog()->isVisible());
    }

    void changingFolderForgetsTheChosenFile()
    {
        auto* list = dialog()->findChild<QListView*>("fileList");
        QTRY_COMPARE(listedFiles(*dialog()), QStringList({"club.zbs"}));
        list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
        const QString empty = m_folders->dir.filePath("empty");
        QDir().mkpath(empty);
        auto* tree = dialog()->findChild<QTreeView*>("folderTree");
        auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
        QTRY_VERIFY(folders->index(empty).isValid());
        tree->setCurrentIndex(folders->index(empty));
        QCOMPARE(dialog()->currentFolder(), empty);
        // Moving to the empty folder drops the file chosen earlier, so Open has nothing to open.
        button("openButton")->click();
        QVERIFY(!m_app->documentWindow());
        QVERIFY(dialog() && dialog()->isVisible());
        // Nor does Ctrl then U convert it.
        QTest::keyClick(list, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_U, Qt::ControlModifier);
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void openFromTheRecentSitesTab()
    {
        const QString other = test::copyTemplate(m_folders->webSites(), "other.zbs");
        // Adding club and then other puts other first, so the newest entry comes first. Opening
        // row 1, which is club, moves club back to the front, giving club, other.
        QVERIFY(AddRecentSite(m_folders->configPath(), m_club));
        QVERIFY(AddRecentSite(m_folders->configPath(), other));
        // Reopening lets the dialog show the entries added after init.
        reopenDialog();
        QCOMPARE(recentEntries(*dialog()), QStringList({other, m_club}));
        dialog()->findChild<QTabWidget*>("tabs")->setCurrentIndex(1);
        auto* list = dialog()->findChild<QListWidget*>("recentList");
        list->setCurrentRow(1);
        button("openRecentButton")->click();
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("club.zbs - Zembra Site"));
        QCOMPARE(*recentSites(m_folders->configPath()), QStringList({m_club, other}));
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOn);
        QTRY_VERIFY(!dialog());
    }

    void ctrlThenEEmptiesTheRecentSites()
    {
        QVERIFY(AddRecentSite(m_folders->configPath(), m_club));
        reopenDialog();
        auto* list = dialog()->findChild<QListWidget*>("recentList");
        QCOMPARE(list->count(), 1);
        // A plain E leaves the list alone. Only E with Control, after the Control key itself,
        // empties both the list and the stored recent sites.
        QTest::keyClick(list, Qt::Key_E);
        QCOMPARE(list->count(), 1);
        QTest::keyClick(list, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(list->count(), 0);
        QCOMPARE(*recentSites(m_folders->configPath()), QStringList());
    }

    void ctrlThenUConvertsTheSelectedFile_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    void ctrlThenUConvertsTheSelectedFile()
    {
        QFETCH(Answer, answer);
        auto* list = dialog()->findChild<QListView*>("fileList");
        QTRY_COMPARE(listedFiles(*dialog()), QStringList({"club.zbs"}));
        list->setCurrentIndex(list->model()->index(0, 0, list->rootIndex()));
        // The script answers the conversion question. Yes opens the converted site and closes the
        // dialog; No leaves the dialog up with no document.
        m_boxes->setNextAnswers({answer});
        QTest::keyClick(list, Qt::Key_Control, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_boxes->shown()[0].title, QString("Convert site file to newer format"));
        if (answer == Answer::Yes) {
            QCOMPARE(m_app->documentWindow()->windowTitle(), QString("club.zbs - Zembra Site"));
            QTRY_VERIFY(!dialog());
        } else {
            QVERIFY(!m_app->documentWindow());
            QVERIFY(dialog()->isVisible());
        }
    }

    void closeWithoutASiteLeavesTheSiteMenusDisabled()
    {
        // Closing without a site keeps the site menus off while File stays usable.
        button("closeButton")->click();
        QTRY_VERIFY(!dialog());
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOff);
        QVERIFY(test::menuEnabled(m_app->mainWindow(), "mnuFile"));
    }

    void closeWithASiteOpenKeepsItsMenus()
    {
        QVERIFY(m_app->openSite(m_club));
        // With a site open, File > Open shows the dialog again, and closing it must not turn the
        // site menus off.
        m_app->mainWindow().findChild<QAction*>("mnuOpen")->trigger();
        QVERIFY(dialog()->isVisible());
        button("closeButton")->click();
        QTRY_VERIFY(!dialog());
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOn);
    }

    void createAndProductTour()
    {
        FileDialogScript dialogs;
        // The next file dialog returns fresh.zbs in WebSites, so Create makes and opens that site
        // without showing a real dialog.
        dialogs.setNextFileNames({m_folders->webSites() + "/fresh.zbs"});
        button("createButton")->click();
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("fresh.zbs - Zembra Site"));
        QTRY_VERIFY(!dialog());
        m_app->showStartDialog();
        // Product Tour opens the Demo.zbs site and also shows the tutorial dialog frmDemo over the
        // main window.
        button("productTourButton")->click();
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("Demo.zbs - Zembra Site"));
        QTRY_VERIFY(!dialog());
        auto* tutorial = m_app->mainWindow().findChild<QDialog*>("frmDemo");
        QVERIFY(tutorial);
        QVERIFY(tutorial->isVisible());
    }

    void unreadableRecentSitesAreReportedAndTheDialogGoesOn()
    {
        // The application is rebuilt after the configuration file has been overwritten with text
        // that is not a database. Boxes from the first start are cleared, so only the new start's
        // single error is counted, and the dialog still shows with an empty recent list.
        m_app.reset();
        QVERIFY(test::writeFile(m_folders->configPath(), "not a configuration database"));
        m_boxes->clear();
        m_app.emplace(m_folders->context(), "");
        m_app->showMainWindow();
        QVERIFY(dialog() && dialog()->isVisible());
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(m_boxes->shown()[0].title, QString("ERROR in frmStartSite Form_Load: "));
        QVERIFY(m_boxes->shown()[0].text.endsWith("\nZembra generated error no0"));
        QCOMPARE(recentEntries(*dialog()), QStringList());
    }

private:
    // Null once the dialog has closed, which is what the QTRY_VERIFY(!dialog()) checks wait for.
    StartSiteDialog* dialog() const { return m_app->startDialog(); }
    QPushButton* button(const QString& name) const { return dialog()->findChild<QPushButton*>(name); }
    // Closes the dialog and waits until the application no longer has one, then asks for a new
    // start dialog.
    void reopenDialog()
    {
        dialog()->findChild<QPushButton*>("closeButton")->click();
        QTRY_VERIFY(!dialog());
        m_app->showStartDialog();
    }

    // Held in std::optional so init and cleanup can build and destroy them for each test, because
    // QtTest creates this object only once.
    std::optional<test::ProgramFolders> m_folders;
    std::optional<MessageBoxScript> m_boxes;
    std::optional<ZembraApplication> m_app;
    QString m_club;
};

QTEST_MAIN(TestStartSiteDialog)
#include "test_start_site_dialog.moc"
