/*
 * Tests start-up and the actions that open, switch and close sites through a ZembraApplication. It
 * covers the splash window and its growing titles, the start dialog, command-line handling,
 * handing a site to an already running instance, and the menus that act on the page editor. Each
 * test gets fresh program folders, a message-box script and recorded program endings, all rebuilt
 * by init and cleanup. The file and http schemes are routed to a UrlRecorder, so pages the program
 * asks the desktop to open are collected rather than launched. Most tests pass "/r" so no start
 * dialog appears and then open sites with openSite.
 */
#include "app/instance_handover.h"
#include "app/zembra_application.h"
#include "common/url_recorder.h"
#include "editor/page_editor_window.h"
#include "editor/rich_text_widget.h"
#include "editor/splash_window.h"
#include "gui_fixture.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/message_box_sink.h"
#include "site_data/recent_sites.h"
#include "site_data/start_site_dialog.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace zembra;

class TestStartUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folders.emplace();
        m_boxes.emplace();
        m_endings.emplace();
        // QDesktopServices calls the recorder's open slot for these schemes until cleanup unsets
        // them.
        QDesktopServices::setUrlHandler("file", &m_desktop, "open");
        QDesktopServices::setUrlHandler("http", &m_desktop, "open");
        // The recorder is a plain member that lives across all tests, so its list is emptied here.
        m_desktop.opened.clear();
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("http");
        m_endings.reset();
        m_boxes.reset();
        m_folders.reset();
    }

    void splashUnrollsItsTitles()
    {
        SplashWindow splash(m_folders->program);
        QCOMPARE(splash.objectName(), QString("frmSplash"));
        QCOMPARE(splash.palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xFF));
        auto* company = splash.findChild<QLabel*>("lblCompanyProduct");
        auto* product = splash.findChild<QLabel*>("lblProductName");
        QCOMPARE(company->text(), QString("Tollwick"));
        QCOMPARE(company->font().family(), QString("Times New Roman"));
        QCOMPARE(company->font().pointSizeF(), 18.0);
        QVERIFY(company->font().bold());
        QCOMPARE(product->text(), QString("Zembra"));
        QCOMPARE(product->font().pointSizeF(), 21.75);
        QVERIFY(product->font().bold());
        QCOMPARE(product->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(splash.findChild<QLabel*>("lblVersion")->text(), QString("Version 4.0"));
        QVERIFY(!splash.findChild<QLabel*>("imgLogo")->pixmap().isNull());
        // Both titles start zero wide and widen on each advanceTitles call.
        QCOMPARE(company->width(), 0);
        QCOMPARE(product->width(), 0);
        // 130 and 320 twips a step, 15 twips to the pixel.
        splash.advanceTitles();
        // Widths are truncated: 130/15 is 8.67, giving 8, and 320/15 is 21.33, giving 21.
        QCOMPARE(company->width(), 8);
        QCOMPARE(product->width(), 21);
        splash.advanceTitles();
        // After two steps, 260/15 truncates to 17 and 640/15 to 42. The width comes from the
        // running total, not from adding 8 again.
        QCOMPARE(company->width(), 17);
        QCOMPARE(product->width(), 42);
        for (int i = 0; i < 60; ++i)
            splash.advanceTitles();
        // After 62 steps the uncapped widths would be 537 and 1322 pixels, so 300 and 420 are
        // where the titles stop.
        QCOMPARE(company->width(), 300);
        QCOMPARE(product->width(), 420);
    }

    void startWithoutCommandLineShowsTheStartDialog()
    {
        ZembraApplication app(m_folders->context(), "");
        app.start();
        // start shows only the splash at first. Within ten seconds the start dialog appears, the
        // splash goes away, and the main window shows maximized.
        QVERIFY(app.splashWindow()->isVisible());
        QVERIFY(!app.mainWindow().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(app.startDialog() && app.startDialog()->isVisible(), 10000);
        QTRY_VERIFY(!app.splashWindow());
        QVERIFY(app.mainWindow().isVisible());
        QVERIFY(app.mainWindow().windowState() & Qt::WindowMaximized);
        // The start dialog is a non-modal child of the main window.
        QCOMPARE(app.startDialog()->parentWidget(), &app.mainWindow());
        QVERIFY(!app.startDialog()->isModal());
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOff);
        QVERIFY(test::menuEnabled(app.mainWindow(), "mnuFile"));
        QVERIFY(test::menuEnabled(app.mainWindow(), "mnuHelp"));
        // Start-up also creates the TempInternetFiles/articles folder under Zembra in the home
        // folder.
        QVERIFY(QFileInfo(m_folders->home + "/Zembra/TempInternetFiles/articles").isDir());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void ctrlXOnTheSplashOpensTheMakersSite()
    {
        test::copyTemplate(m_folders->webSites(), "tollwick.zbs");
        ZembraApplication app(m_folders->context(), "");
        app.start();
        // Ctrl+X on the splash opens the site copied into WebSites just before, in place of the
        // start dialog, and the splash still closes afterwards.
        QTest::keyClick(app.splashWindow(), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(app.documentWindow());
        QCOMPARE(app.documentWindow()->windowTitle(), QString("tollwick.zbs - Zembra Site"));
        QVERIFY(!app.startDialog());
        QTRY_VERIFY(!app.splashWindow());
        QVERIFY(app.mainWindow().isVisible());
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("caption");
        // "/r" opens nothing and shows no message. A name that cannot be found gives one box
        // titled Zembra. A bare file name is looked for in the WebSites folder.
        QTest::newRow("/r") << "/r" << QStringList() << "";
        QTest::newRow("missing site") << "gone.zbs" << QStringList({"Can not find gone.zbs"}) << "";
        QTest::newRow("site in WebSites") << "club.zbs" << QStringList() << "club.zbs - Zembra Site";
    }
    void commandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, caption);
        const QString club = test::copyTemplate(m_folders->webSites(), "club.zbs");
        ZembraApplication app(m_folders->context(), commandLine);
        app.showMainWindow();
        QVERIFY(!app.startDialog());
        QTEST(m_boxes->shownTexts(), "messages");
        if (!m_boxes->shown().isEmpty())
            QCOMPARE(m_boxes->shown()[0].title, QString("Zembra"));
        QCOMPARE(app.documentWindow() ? app.documentWindow()->windowTitle() : QString(), caption);
        QCOMPARE(test::siteMenuStates(app.mainWindow()), caption.isEmpty() ? test::SiteMenusOff : test::SiteMenusOn);
        // A site enters the recent list only when it actually opens, and no status text is left
        // behind in any case.
        QCOMPARE(*recentSites(m_folders->configPath()), caption.isEmpty() ? QStringList() : QStringList({club}));
        QCOMPARE(app.mainWindow().statusText(), QString());
    }

    // What a file manager does on a double click while Zembra runs: a second zembra with the
    // site file's full path hands it to the running one and ends; the running one opens it.
    void aLaterStartHandsItsSiteToTheRunningOne()
    {
        const QString folder = m_folders->dir.filePath("My Sites");
        QVERIFY(QDir().mkpath(folder));
        const QString club = test::copyTemplate(folder, "club.zbs");
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        InstanceHandover handover;
        // The listener uses a name derived from the home folder. The later process gets the same
        // HOME, so it computes the same name and finds this instance.
        QVERIFY2(handover.listen(InstanceHandover::serverName(m_folders->home)), qPrintable(handover.error()));
        connect(&handover, &InstanceHandover::commandLineReceived, &app, &ZembraApplication::openFromCommandLine);

        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", m_folders->home);
        // The offscreen platform lets the second instance run without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        later.setProcessEnvironment(environment);
        later.start(test::programFolder() + "/zembra", {club});
        QVERIFY(later.waitForStarted());
        // The event loop runs meanwhile: the running instance must answer.
        QTRY_VERIFY_WITH_TIMEOUT(later.state() == QProcess::NotRunning, 20000);
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        // The later process reports the running instance on standard output and exits normally
        // with code 0 instead of opening the site itself.
        QVERIFY(later.readAllStandardOutput().contains("already running"));
        // The site path arrives through commandLineReceived in the event loop, so the test waits
        // for the document to appear.
        QTRY_VERIFY(app.documentWindow());
        QCOMPARE(app.documentWindow()->session().sitePath(), club);
        QCOMPARE(app.documentWindow()->windowTitle(), QString("club.zbs - Zembra Site"));
        QVERIFY(m_boxes->shownTexts().isEmpty());
    }

    void openingAnotherSiteSavesTheFirstAndKeepsTheMenus()
    {
        const QString first = test::copyTemplate(m_folders->webSites(), "first.zbs");
        const QString second = test::copyTemplate(m_folders->webSites(), "second.zbs");
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(first));
        app.documentWindow()->session().settings().setValue("Site_Name", "First site");
        // Switching sites saves the first site's in-memory change, which is read back from the
        // first file below.
        QVERIFY(app.openSite(second));
        QCOMPARE(app.documentWindow()->windowTitle(), QString("second.zbs - Zembra Site"));
        // The generated site belongs to another site until this one is built.
        QVERIFY(app.documentWindow()->session().gSiteChanged);
        // The old document's sub-window goes away after openSite returns, so the test waits until
        // only one is left.
        QTRY_COMPARE(app.mainWindow().documentArea()->subWindowList().size(), 1);
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOn);
        auto site = Database::open(first, FileKind::SiteFile);
        QCOMPARE(site->select("SELECT Site_Name FROM Options")->front().text("Site_Name"), QString("First site"));
        // The newest site heads the recent list.
        QCOMPARE(*recentSites(m_folders->configPath()), QStringList({second, first}));
    }

    void anotherSiteOpenedWhileTheEditorWaitsOpensAfterIt()
    {
        const QString first = test::copyTemplate(m_folders->webSites(), "first.zbs");
        const QString second = test::copyTemplate(m_folders->webSites(), "second.zbs");
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(first));
        PageEditorWindow* editor = app.documentWindow();
        // Two clicks of the add button create pages. The current page then gets body text through
        // the editor's script and is marked as changed.
        for (int i = 0; i < 2; ++i)
            editor->findChild<QAbstractButton*>("cmdAdd(0)")->click();
        const qint64 page = editor->session().pages().currentId();
        auto* body = editor->findChild<RichTextWidget*>("DHTMLBody");
        QVERIFY(body->evaluate("document.body.innerHTML = 'Kept'; window.zbrDirty = true; true"));
        // The start dialog's Open, pressed while the page move waits for the editors.
        bool opened = true;
        // The zero-delay timer runs openSite inside the event loop that DoSpecialKeys enters while
        // it waits. opened starts true so that the check sees the call's own false result.
        QTimer::singleShot(0, &app, [&] { opened = app.openSite(second); });
        editor->DoSpecialKeys(33);
        QVERIFY(!opened);
        // Even though that call returned false, the second site opens once the wait ends, and the
        // first site's page keeps the typed body under its id.
        QCOMPARE(app.documentWindow()->windowTitle(), QString("second.zbs - Zembra Site"));
        QTRY_COMPARE(app.mainWindow().documentArea()->subWindowList().size(), 1);
        auto site = Database::open(first, FileKind::SiteFile);
        QCOMPARE(site->selectFirst("SELECT Body FROM Articles WHERE ArtID = ?", {page}).value()->text("Body"),
                 QString("Kept"));
    }

    void aSiteThatCannotBeOpenedLeavesTheOpenOne()
    {
        const QString first = test::copyTemplate(m_folders->webSites(), "first.zbs");
        // A .zbs file holding plain text cannot be opened as a site.
        const QString foreign = m_folders->webSites() + "/notes.zbs";
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a site file");
        file.close();
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(first));
        // The failure is reported in one box, and the first site stays open with its menus on.
        QVERIFY(!app.openSite(foreign));
        QCOMPARE(m_boxes->shown().size(), 1);
        QCOMPARE(app.documentWindow()->windowTitle(), QString("first.zbs - Zembra Site"));
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOn);
    }

    void aSiteThatCannotBeSavedCanBeLeft()
    {
        const QString first = test::copyTemplate(m_folders->webSites(), "first.zbs");
        const QString second = test::copyTemplate(m_folders->webSites(), "second.zbs");
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(first));
        app.documentWindow()->session().settings().setValue("Site_Name", "Unsaved");
        // SQLite cannot create its journal beside the file: every change fails, reading works.
        QVERIFY(QFile::link("/nonexistent-folder/journal", first + "-journal"));
        // Cancel on the save question keeps the first site open, and the main window then refuses
        // to close as well.
        m_boxes->setNextAnswers({Answer::Cancel});
        QVERIFY(!app.openSite(second));
        QCOMPARE(app.documentWindow()->windowTitle(), QString("first.zbs - Zembra Site"));
        QVERIFY(!app.mainWindow().close());
        // Not retried, no copy, closed without saving.
        m_boxes->setNextAnswers({Answer::No, Answer::No, Answer::Yes});
        // With these answers queued the switch goes through. The first file does not get the
        // unsaved name, and no program end is recorded.
        QVERIFY(app.openSite(second));
        QCOMPARE(app.documentWindow()->windowTitle(), QString("second.zbs - Zembra Site"));
        auto site = Database::open(first, FileKind::SiteFile);
        QVERIFY(site->select("SELECT Site_Name FROM Options")->front().text("Site_Name") != "Unsaved");
        QVERIFY(m_endings->codes.isEmpty());
    }

    void closingTheDocumentDisablesTheSiteMenus()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(test::copyTemplate(m_folders->webSites(), "club.zbs")));
        // Closing the editor's sub-window leaves no document and turns the site menus off.
        QVERIFY(app.mainWindow().documentArea()->subWindowList().front()->close());
        QVERIFY(!app.documentWindow());
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOff);
    }

    void newWebSiteAsksForANameAndOpensIt()
    {
        FileDialogScript dialogs;
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        // The queued name abc has no extension; the site is created in WebSites as abc.ZBS.
        dialogs.setNextFileNames({m_folders->webSites() + "/abc"});
        app.mainWindow().findChild<QAction*>("mnuNew")->trigger();
        // The request records the dialog title, the start folder, the filter in its
        // description|pattern form, and the suggested file name.
        QCOMPARE(dialogs.requests().size(), 1);
        const FileDialogRequest request = dialogs.requests().front();
        QCOMPARE(request.title, QString("Create new Zembra Site"));
        QCOMPARE(QDir(request.initialFolder).absolutePath(), QDir(m_folders->webSites()).absolutePath());
        QCOMPARE(request.filter, QString("Zembra Builder files (*.ZBS)|*.ZBS"));
        QCOMPARE(request.fileName, QString("My New Site.ZBS"));
        QVERIFY(QFile::exists(m_folders->webSites() + "/abc.ZBS"));
        QCOMPARE(app.documentWindow()->windowTitle(), QString("abc.ZBS - Zembra Site"));
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOn);

        // Cancelling the dialog changes nothing.
        app.mainWindow().findChild<QAction*>("mnuNew")->trigger();
        QCOMPARE(app.documentWindow()->windowTitle(), QString("abc.ZBS - Zembra Site"));
    }

    void tutorialOpensTheTutorialSite()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        // mnuDemo opens Demo.zbs and shows the tutorial dialog without any message box.
        app.mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        QCOMPARE(app.documentWindow()->windowTitle(), QString("Demo.zbs - Zembra Site"));
        auto* tutorial = app.mainWindow().findChild<QDialog*>("frmDemo");
        QVERIFY(tutorial);
        QVERIFY(tutorial->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void editAndViewMenusActOnThePageEditor()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        app.mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        PageEditorWindow* editor = app.documentWindow();
        QVERIFY(editor);
        auto* tabs = editor->findChild<QTabWidget*>("tabEditOptions");
        // View Site switches the editor to tab 1 and loads a generated article page, a real file
        // under TempInternetFiles/articles. Edit Pages returns to tab 0.
        app.mainWindow().findChild<QAction*>("mnuViewSite")->trigger();
        QCOMPARE(tabs->currentIndex(), 1);
        auto* browser = editor->findChild<QWebEngineView*>("WebBrowser1");
        QTRY_VERIFY(browser->url().path().contains("/TempInternetFiles/articles/art-"));
        QVERIFY(QFile::exists(browser->url().toLocalFile()));
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOn);
        app.mainWindow().findChild<QAction*>("mnuPageContent")->trigger();
        QCOMPARE(tabs->currentIndex(), 0);
    }

    void publishMenuOpensTheLogin()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(test::copyTemplate(m_folders->webSites(), "club.zbs")));
        // The login window opens as a child of the document window.
        app.mainWindow().findChild<QAction*>("mnuPublishNow")->trigger();
        auto* login = app.documentWindow()->findChild<QWidget*>("frmLogin");
        QVERIFY(login && login->isVisible());
        QCOMPARE(login->windowTitle(), QString("Internet Provider login"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void onlineImagesOpenThroughTheLoadingPage()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        // The images action writes a loading page, Open.htm, into the program folder and asks the
        // desktop to open it. The page refreshes to the address after one second and shows the
        // logo from the program folder.
        app.mainWindow().findChild<QAction*>("mnuImages")->trigger();
        const QString page = m_folders->program + "/Open.htm";
        QCOMPARE(m_desktop.opened, QList<QUrl>({QUrl::fromLocalFile(page)}));
        const QString address = "http://www.tollwick.example/free-images/";
        const QString expected = "<html>\r\n"
                                 "<head>\r\n"
                                 "<meta http-equiv=\"REFRESH\" content=\"1; URL=" +
                                 address +
                                 "\">\r\n"
                                 "<title>Loading page</title>\r\n"
                                 "</head>\r\n"
                                 "<body bgcolor=white><center>\r\n"
                                 "Zembra is loading a web page<BR><BR>\r\n"
                                 "<img src=\"file://" +
                                 m_folders->program +
                                 "/zbr_logo.gif\"><BR><BR>\r\n"
                                 "Loading page now. Click here if it fails to load <a href=\"" +
                                 address +
                                 "\">Click me.</a>\r\n"
                                 "</body>\r\n"
                                 "</html>\r\n";
        QCOMPARE(QString::fromUtf8(test::fileBytes(page)), expected);
        // The backgrounds action rewrites the same file with its own address.
        app.mainWindow().findChild<QAction*>("mnuBackgrounds")->trigger();
        QVERIFY(QString::fromUtf8(test::fileBytes(page))
                    .contains("URL=http://www.tollwick.example/free-backgrounds/\">\r\n"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void longOperationLocksTheMenusAndTheDocument()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QVERIFY(app.openSite(test::copyTemplate(m_folders->webSites(), "club.zbs")));
        // EnableMainMenus(false) turns every menu off and marks the session as running an
        // operation; passing true reverses both.
        app.EnableMainMenus(false);
        for (const char* name : {"mnuFile", "mnuEdit", "mnuView", "mnuPublish", "mnuHelp", "mnuAbout"})
            QVERIFY2(!test::menuEnabled(app.mainWindow(), name), name);
        QVERIFY(app.documentWindow()->session().gOperationRunning);
        // While the flag is set, the close is refused with the usual message and nothing ends.
        QVERIFY(!app.mainWindow().close());
        QCOMPARE(m_boxes->shownTexts(), QStringList({"Can not close window until operation finished. Click OK"}));
        QVERIFY(m_endings->codes.isEmpty());
        app.EnableMainMenus(true);
        QCOMPARE(test::siteMenuStates(app.mainWindow()), test::SiteMenusOn);
        QVERIFY(test::menuEnabled(app.mainWindow(), "mnuAbout"));
        QVERIFY(!app.documentWindow()->session().gOperationRunning);
        // Once the flag is cleared, the close goes through and records end code 0.
        QVERIFY(app.mainWindow().close());
        QCOMPARE(m_endings->codes, QList<int>({0}));
    }

private:
    std::optional<test::ProgramFolders> m_folders;
    std::optional<MessageBoxScript> m_boxes;
    // Collects end codes in place of ending the process.
    std::optional<test::RecordedEndings> m_endings;
    test::UrlRecorder m_desktop;
};

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
