/*
 * Drives the editor's main window on its own, with no application around it, and checks its
 * caption, status bar, menu tree, and which menus are enabled for each pair of site-open and
 * operation-running states. The shortcut tests listen for the window's request signals with
 * QSignalSpy, and a MessageBoxScript captures message boxes so that none is shown. Tests that need
 * a document call openDocument, which copies a template site and puts a PageEditorWindow into the
 * window's document area. init swaps the program-end handler and cleanup restores it, so an exit
 * or close records its code in m_endings instead of ending the test run.
 */
#include "common/site_fixture.h"
#include "editor/main_window.h"
#include "editor/page_editor_window.h"
#include "gui_support/message_box_sink.h"
#include "support/program_end.h"
#include "support/settings_strings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// The menu bar as text: "name|caption" for menus, "  name|caption|shortcut" for items, "  -".
QStringList menuTree(const QMainWindow& window)
{
    // Menus are walked in menu-bar order and items in menu order, so comparing the list also
    // checks their order. An item with no shortcut gives an empty third field, as in
    // "mnuFileDemo|Open &Tutorial|".
    QStringList tree;
    for (QAction* top : window.menuBar()->actions()) {
        tree << top->menu()->objectName() + "|" + top->text();
        for (QAction* item : top->menu()->actions()) {
            tree << (item->isSeparator()
                         ? QString("  -")
                         : "  " + item->objectName() + "|" + item->text() + "|" + item->shortcut().toString());
        }
    }
    return tree;
}

// A menu counts as enabled only when both the QMenu and the action that shows it in the menu bar
// are enabled, because either one alone can block it. Any other name is looked up as a QAction.
bool enabled(const QMainWindow& window, const QString& name)
{
    if (auto* menu = window.findChild<QMenu*>(name))
        return menu->isEnabled() && menu->menuAction()->isEnabled();
    return window.findChild<QAction*>(name)->isEnabled();
}

// Opens a fresh handle on the site file and reads one column of the first Options row. The test
// therefore sees what was written to disk, not what the open session holds in memory.
QString storedOption(const QString& sitePath, const QString& field)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    auto rows = site->select("SELECT " + field + " FROM Options");
    return rows->front().text(field);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test starts with no recorded end codes and a handler that appends the code instead of
    // ending. The previous handler is kept so cleanup can put it back.
    void init()
    {
        m_endings.clear();
        m_previousEnd = setProgramEndHandler([this](int code) { m_endings << code; });
    }
    void cleanup() { setProgramEndHandler(m_previousEnd); }

    void captionStatusBarAndMenuTree()
    {
        ZBRWindow window;
        QCOMPARE(window.objectName(), QString("ZBRWindow"));
        QCOMPARE(window.windowTitle(), QString("Zembra"));
        QVERIFY(window.findChild<QStatusBar*>("StatusBar1"));
        window.setStatusText("Loading site design file ..");
        QCOMPARE(window.statusText(), QString("Loading site design file .."));
        const QStringList expected{
            "mnuFile|&File",
            "  mnuNew|&New Web Site ...|Ctrl+N",
            "  mnuOpen|&Open Web Site ...|Ctrl+O",
            "  -",
            "  mnuFileDemo|Open &Tutorial|",
            "  -",
            "  mnuImportImages|Import &Image(s)|Ctrl+I",
            "  -",
            "  mnuImages|Visit Online &Images |",
            "  mnuBackgrounds|Visit Online &Backgrounds|",
            "  -",
            "  mnuexit|E&xit|",
            "mnuEdit|&Edit",
            "  mnuPageContent|&Edit Pages|F2",
            "  mnuEditFind|&Find Text|Ctrl+F",
            "  -",
            "  mnuPageOrder|&Order Pages|",
            "  -",
            "  mnuViewOptions|&Advanced Options|Ctrl+A",
            "mnuView|&View",
            "  mnuPreviewPage|&Preview Page|F5",
            "  mnuViewSite|&Web Site|F6",
            "  -",
            "  mnuOptions|Site P&roperties|Ctrl+R",
            "  mnuLayoutSettings|&Layout && Colors Settings|Ctrl+L",
            "  mnuLinks|&Email and External Links|Ctrl+E",
            "mnuPublish|&Publish",
            "  mnuPublishNow|&Publish to the Internet|F12",
            "mnuHelp|&Help",
            "  mnuHelpContents|Contents|F1",
            "  mnuDemo|Tutorial|",
            "  -",
            "  mnuAbout|&About ...|",
        };
        QCOMPARE(menuTree(window), expected);
    }

    void enablingRules_data()
    {
        QTest::addColumn<bool>("siteOpen");
        QTest::addColumn<bool>("operationRunning");
        QTest::addColumn<QStringList>("enabledItems");
        const QStringList all{
            "mnuFile", "mnuEdit", "mnuView", "mnuPublish", "mnuHelp", "mnuAbout", "mnuImportImages", "mnuNew"};
        // Without a site, only File, Help, About and New are usable. An open site enables all
        // eight names. A running operation disables every one of them, whether or not a site is
        // open.
        QTest::newRow("no site") << false << false << QStringList({"mnuFile", "mnuHelp", "mnuAbout", "mnuNew"});
        QTest::newRow("site open") << true << false << all;
        QTest::newRow("operation running") << true << true << QStringList();
        QTest::newRow("operation without a site") << false << true << QStringList();
    }
    void enablingRules()
    {
        QFETCH(bool, siteOpen);
        QFETCH(bool, operationRunning);
        QFETCH(QStringList, enabledItems);
        ZBRWindow window;
        // The first call sets the opposite state, so each row proves the second call really
        // changes every item rather than finding it already right from construction.
        window.setMenuState(!siteOpen, !operationRunning);
        window.setMenuState(siteOpen, operationRunning);
        // Each name must be enabled exactly when the row lists it, so a wrongly enabled item fails
        // as well as a wrongly disabled one.
        for (const QString name :
             {"mnuFile", "mnuEdit", "mnuView", "mnuPublish", "mnuHelp", "mnuAbout", "mnuImportImages", "mnuNew"})
            QVERIFY2(enabled(window, name) == enabledItems.contains(name), qPrintable(name));
    }

    void shortcutsFollowTheirMenus()
    {
        MessageBoxScript script;
        ZBRWindow window;
        QSignalSpy editPages(&window, &ZBRWindow::editPagesRequested);
        QSignalSpy viewSite(&window, &ZBRWindow::viewSiteRequested);
        QSignalSpy layout(&window, &ZBRWindow::layoutSettingsRequested);
        QSignalSpy publish(&window, &ZBRWindow::publishRequested);
        // Key clicks only reach the shortcuts once the window is shown and active.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F2);
        QTest::keyClick(&window, Qt::Key_F6);
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F12);
        // In the window's initial menu state the shortcuts do nothing: no request signal is
        // emitted and no message box appears.
        QVERIFY(script.shownTexts().isEmpty());
        QCOMPARE(editPages.size() + viewSite.size() + layout.size() + publish.size(), 0);
        // Once the site menus are on, each key emits its own request signal exactly once.
        window.setMenuState(true, false);
        QTest::keyClick(&window, Qt::Key_F2);
        QTest::keyClick(&window, Qt::Key_F6);
        QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_F12);
        QCOMPARE(editPages.size(), 1);
        QCOMPARE(viewSite.size(), 1);
        QCOMPARE(layout.size(), 1);
        QCOMPARE(publish.size(), 1);
        // While an operation runs the publish is out of reach.
        window.setMenuState(true, true);
        QTest::keyClick(&window, Qt::Key_F12);
        QCOMPARE(publish.size(), 1);
        QVERIFY(script.shownTexts().isEmpty());
    }

    void aboutBoxNamesTitleAndVersion()
    {
        MessageBoxScript script;
        ZBRWindow window;
        window.findChild<QAction*>("mnuAbout")->trigger();
        QCOMPARE(script.shown().size(), 1);
        QCOMPARE(script.shown()[0].title, QString("About Zembra"));
        QCOMPARE(script.shown()[0].text,
                 QString("Zembra\nVersion 4.0\nA desktop web-site builder for people who do not write HTML."));
    }

    // Exit ends with code 0 without saving. Disk keeps the 'site' value that openDocument wrote
    // rather than the session's 'unsaved', and the document window is left open.
    void exitEndsAtOnceWithoutSaving()
    {
        ZBRWindow window;
        PageEditorWindow* document = openDocument(window);
        document->session().settings().setValue("Ftp_Dir", "unsaved");
        window.findChild<QAction*>("mnuexit")->trigger();
        QCOMPARE(m_endings, QList<int>({0}));
        QCOMPARE(storedOption(m_sitePath, "Ftp_Dir"), QString("site"));
        QCOMPARE(window.documentArea()->subWindowList().size(), 1);
    }

    void closingSavesTheSiteThenEnds()
    {
        ZBRWindow window;
        window.show();
        // Opening on tab 2 lets the test check that the tab number is stored when the window
        // closes.
        PageEditorWindow* document = openDocument(window, 2);
        QCOMPARE(document->windowTitle(), QString("site.zbs - Zembra Site"));
        document->session().settings().setValue("Ftp_Dir", "changed");
        // A normal close saves the session before ending. Both the changed Ftp_Dir and
        // Last_Tab_No, which is kept as a key inside the Other_Value text, reach the site file.
        QVERIFY(window.close());
        QCOMPARE(m_endings, QList<int>({0}));
        QCOMPARE(storedOption(m_sitePath, "Ftp_Dir"), QString("changed"));
        QCOMPARE(GetKeyValue(storedOption(m_sitePath, "Other_Value"), "Last_Tab_No"), QString("2"));
    }

    void closingIsRefusedWhileAnOperationRuns()
    {
        MessageBoxScript script;
        ZBRWindow window;
        window.show();
        PageEditorWindow* document = openDocument(window);
        // With the session's running flag set, close is refused with a message and nothing ends.
        // Clearing the flag lets the same window close with code 0.
        document->session().gOperationRunning = true;
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QVERIFY(m_endings.isEmpty());
        QCOMPARE(script.shownTexts(), QStringList({"Can not close window until operation finished. Click OK"}));
        QCOMPARE(window.documentArea()->subWindowList().size(), 1);
        document->session().gOperationRunning = false;
        QVERIFY(window.close());
        QCOMPARE(m_endings, QList<int>({0}));
    }

private:
    // Copies the template site into the temporary folder and writes Ftp_Dir = 'site' so tests can
    // tell saved values from unsaved ones. It then loads a SiteSession and shows it in a new
    // sub-window. openTab is handed to the editor as the tab to start on.
    PageEditorWindow* openDocument(ZBRWindow& window, int openTab = 0)
    {
        m_sitePath = test::copyTemplate(m_dir.path());
        {
            // The block ends this handle's lifetime before SiteSession::load opens the same file.
            auto site = Database::open(m_sitePath, FileKind::SiteFile);
            [[maybe_unused]] auto done = site->execute("UPDATE Options SET Ftp_Dir = 'site'");
        }
        auto session = SiteSession::load(m_sitePath, m_runState);
        // qFatal stops the whole run, since none of these tests can go on without a document.
        if (!session)
            qFatal("cannot load the site: %s", qPrintable(session.error()));
        auto* document =
            new PageEditorWindow(std::move(*session), openTab, ProgramContext(m_dir.path(), m_dir.path()), m_runState);
        window.documentArea()->addSubWindow(document)->show();
        return document;
    }

    // QtTest creates this object once, so the folder and the other members persist across tests;
    // openDocument sets m_sitePath again each time.
    QTemporaryDir m_dir;
    QString m_sitePath;
    RunState m_runState;
    QList<int> m_endings;
    ProgramEndHandler m_previousEnd;
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
