/*
 * Qt Test cases for the application's "Demonstration" tutorial window: how it is opened, its tabs
 * and texts, how its life is tied to the site editor, and the "Show Me" scripts that drive the
 * editor, the page preview, the layout dialog and publishing. Each test starts from init, which
 * builds fresh program folders, a message box recorder and an application, then opens the tutorial
 * from the menu with the scripts sped up; cleanup drops them again. Scripts are started through
 * clickShowMe, which expects the click to return only once the script has finished. A stack-local
 * Watcher therefore polls the windows on a timer during the script's own waits, recording passing
 * states and stepping in as the user would. QPointer members let tests check that the tutorial or
 * the editor has been destroyed.
 */
#include "app/zembra_application.h"
#include "editor/page_editor_window.h"
#include "editor/tutorial_window.h"
#include "gui_fixture.h"
#include "gui_support/message_box_sink.h"
#include "settings_dialogs/layout_dialog.h"
#include "site_data/start_site_dialog.h"

#include <functional>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

using namespace zembra;

namespace {

// The one message the publishing script must show; oneScriptAtATime and closingDuringAScript also
// expect exactly this text, once.
const QString PublishMessage = "Can not publish demo site, why not make your own and try it out!";

// A tenth of a second of the scripts lasts this long in these tests.
constexpr int TestTenth = 10;

// Reads a column of the site file's Options table from disk rather than from the editor's session,
// so tests can tell what was saved from what is only held in memory. If the file cannot be opened,
// the error comes back as the result so a QCOMPARE prints it. The field is pasted into the SQL, so
// only known column names are passed.
QString storedOption(const QString& sitePath, const QString& field)
{
    auto site = Database::open(sitePath, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!site)
        return "cannot open: " + site.error();
    auto rows = site->select("SELECT " + field + " FROM Options");
    return rows->front().text(field);
}

// Watches the windows every few milliseconds while a script runs, in the script's own waits:
// what was seen at least once, and one action to take the first time a condition holds.
class Watcher : public QObject
{
public:
    // The timer has this Watcher as its context, so sampling stops when the stack-local Watcher
    // goes out of scope at the end of the test. Samples are taken only while the event loop runs,
    // that is inside the script's waits or a QTRY macro.
    explicit Watcher(std::function<void(Watcher&)> look) : m_look(std::move(look))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { m_look(*this); });
        m_timer.start(3);
    }
    // Only true observations are stored and nothing is removed, so saw() means "held in at least
    // one sample", not "holds now".
    void see(const QString& what, bool seen)
    {
        if (seen)
            m_seen.insert(what);
    }
    bool saw(const QString& what) const { return m_seen.contains(what); }

private:
    std::function<void(Watcher&)> m_look;
    QTimer m_timer;
    QSet<QString> m_seen;
};

// Matches by objectName and skips hidden windows, so a preview that is closed but not yet deleted
// counts as gone.
QWidget* visibleTopLevel(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == name && window->isVisible())
            return window;
    }
    return nullptr;
}

// WA_SetCursor must be set so a wait cursor inherited from a parent does not count; a null widget
// gives false.
bool hasWaitCursor(const QWidget* widget)
{
    return widget && widget->testAttribute(Qt::WA_SetCursor) && widget->cursor().shape() == Qt::WaitCursor;
}

} // namespace

class TestTutorial : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // m_folders is filled first because everything after it reads its paths or context. The site
    // file and the stock pictures are placed in the program folder.
    void init()
    {
        // The tutorial site's pictures are the stock pictures beside the program.
        m_folders.emplace(QStringList{"Demo.zbs"} +
                          QDir(test::programFolder()).entryList({"*.gif", "*.jpg"}, QDir::Files));
        m_boxes.emplace();
        m_endings.emplace();
        m_demoPath = m_folders->program + "/Demo.zbs";
        // The application is built with this "/r" argument in every test here, including the
        // rebuild in openedFromTheMenusAndTheStartDialog.
        m_app.emplace(m_folders->context(), "/r");
        m_app->showMainWindow();
        // Triggering "mnuDemo" opens both the demo site in an editor and the tutorial, so every
        // test begins with both windows present.
        m_app->mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        m_tutorial = m_app->mainWindow().findChild<TutorialWindow*>("frmDemo");
        QVERIFY(m_tutorial);
        // With TestTenth at 10, each tenth of a second the scripts wait lasts 10 ms here.
        m_tutorial->setTenthMilliseconds(TestTenth);
        m_editor = m_app->documentWindow();
        QVERIFY(m_editor);
    }
    void cleanup()
    {
        // The application goes first, so its windows are gone before the recorder, the endings and
        // the folders it was built with are dropped. This is the reverse of the order in init.
        m_app.reset();
        m_endings.reset();
        m_boxes.reset();
        m_folders.reset();
    }

    // Two rows are menu actions and one is a button of the start dialog; the test tells them apart
    // by this name.
    void openedFromTheMenusAndTheStartDialog_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Open Tutorial") << "mnuFileDemo";
        QTest::newRow("Tutorial") << "mnuDemo";
        QTest::newRow("Product Tour") << "productTourButton";
    }
    void openedFromTheMenusAndTheStartDialog()
    {
        QFETCH(QString, command);
        // Drops the application built in init; the QTRY waits until the QPointer clears, showing
        // the tutorial is destroyed with it. The new application is built without opening the
        // tutorial, so each row's command is the only thing that opens it.
        m_app.reset();
        QTRY_VERIFY(!m_tutorial);
        m_app.emplace(m_folders->context(), "/r");
        m_app->showMainWindow();
        if (command == "productTourButton") {
            m_app->showStartDialog();
            m_app->startDialog()->findChild<QPushButton*>(command)->click();
        } else {
            m_app->mainWindow().findChild<QAction*>(command)->trigger();
        }
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("Demo.zbs - Zembra Site"));
        auto* tutorial = m_app->mainWindow().findChild<TutorialWindow*>("frmDemo");
        QVERIFY(tutorial);
        QVERIFY(tutorial->isVisible());
        // The tutorial is modeless and parented to the main window, so the editor stays usable and
        // the two windows are owned together.
        QVERIFY(!tutorial->isModal());
        QCOMPARE(tutorial->parentWidget(), &m_app->mainWindow());
        // Opening must not raise any message box; joining to an empty string shows any unexpected
        // text in the failure output.
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOn);
    }

    // One row per tab: the tab's index and title, its label texts in order, and its buttons as
    // "objectName|text". The Viewing buttons' texts end with a space and are compared exactly.
    void windowAndTexts_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("showMe");
        QTest::newRow("Welcome") << 0 << "Welcome"
                                 << QStringList{"Welcome to Zembra",
                                                "With Zembra you will be able to put together a web site in 15 "
                                                "minutes and publish it too. ",
                                                "There are only a few steps to getting your site up and running"}
                                 << QStringList{};
        QTest::newRow("Pages") << 1 << "Pages"
                               << QStringList{"Entering your content",
                                              "Zembra is content driven, you enter the main pages of your site and "
                                              "the format and backgrounds can all be set easily. Then you can sit "
                                              "back while Zembra builds your site, creating all the links you need "
                                              "for a great site.",
                                              "You concentrate on entering your content and information, while "
                                              "Zembra does the tricky stuff (like links and tables, banners, and "
                                              "menus)"}
                               << QStringList{};
        QTest::newRow("Viewing") << 2 << "Viewing"
                                 << QStringList{"Viewing each page",
                                                "You can browse around the full web site you are creating using the "
                                                "View Entire Site feature.",
                                                "Zembra will let you view each page as you work on it, just click "
                                                "the 'Preview Page' button."}
                                 << QStringList{"btnShowViewAll|Show Me ", "btnShowViewOnePage|Show Me "};
        QTest::newRow("Formats") << 3 << "Formats"
                                 << QStringList{"Choosing your web site format style",
                                                "Many different styles and formats are available, just click the "
                                                "format you prefer and check the new look using the 'Preview Page' "
                                                "button."}
                                 << QStringList{"btnShowFormat|Show Me"};
        QTest::newRow("Publishing")
            << 4 << "Publishing"
            << QStringList{"Publishing your site to the web",
                           "No need for transferring files yourself individually, no danger of losing pages, or "
                           "having invalid links. Zembra does it all for you at the click of a button",
                           "Select your Internet Provider from the list (e.g. AOL) and type in your username and "
                           "password. All you need to do now is press the 'Publish To Web' button and Hey Presto, "
                           "your site is published!",
                           "If your Internet Provider is not in the list you can either, enter the details in "
                           "yourself (your ISP will tell you what they are), or you can use the FREE and universal "
                           "web space providers built into ZBR."}
            << QStringList{"btnShowPublish|Show Me"};
    }
    void windowAndTexts()
    {
        QFETCH(int, tab);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, showMe);
        QCOMPARE(m_tutorial->windowTitle(), QString("Demonstration"));
        // Equal minimum and maximum sizes mean the window cannot be resized; the two flag checks
        // below mean it cannot be minimised or maximised from its title bar.
        QCOMPARE(m_tutorial->minimumSize(), m_tutorial->maximumSize());
        QVERIFY(!(m_tutorial->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(m_tutorial->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(m_tutorial->findChild<QPushButton*>("btnNextTab")->text(), QString("Ne&xt >>"));
        QCOMPARE(m_tutorial->findChild<QPushButton*>("btnClose")->text(), QString("&Close"));
        QVERIFY(!m_tutorial->findChild<QLabel*>("imgDemo")->pixmap().isNull());

        auto* tabs = m_tutorial->findChild<QTabWidget*>("tabDemo");
        QCOMPARE(tabs->count(), 5);
        QCOMPARE(tabs->tabText(tab), title);
        QStringList shown;
        // Labels are numbered from 0 with no gaps; the loop stops at the first missing one. For
        // tab 2 it finds lblText_2_0 to lblText_2_2 and stops at lblText_2_3, giving three texts.
        for (int n = 0;; ++n) {
            auto* label = tabs->widget(tab)->findChild<QLabel*>(QString("lblText_%1_%2").arg(tab).arg(n));
            if (!label)
                break;
            shown << label->text();
            // Only the first label of each tab, its heading, is bold.
            QCOMPARE(label->font().bold(), n == 0);
        }
        QCOMPARE(shown, texts);
        QStringList buttons;
        // findChildren returns buttons in the tab's child order, so the expected list must follow
        // that order; tabs with no button give an empty list.
        for (QPushButton* button : tabs->widget(tab)->findChildren<QPushButton*>())
            buttons << button->objectName() + "|" + button->text();
        QCOMPARE(buttons, showMe);
    }

    // Opening shows the first tab, the editor's "Page Content" and "Navigate by" "(None)".
    void openingSetsTheEditorUp()
    {
        QCOMPARE(m_tutorial->findChild<QTabWidget*>("tabDemo")->currentIndex(), 0);
        QVERIFY(m_tutorial->findChild<QPushButton*>("btnNextTab")->isVisible());
        // Opening the tutorial moves the editor to its first options tab.
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 0);
        // The tutorial site is navigated by "Topic/Subject" as it is shipped.
        QCOMPARE(storedOption(m_demoPath, "File_Under"), QString("Topic/Subject"));
        // The shipped value on disk stays "Topic/Subject", while the editor box and the session
        // hold "(None)". Opening the tutorial changes the setting in memory only.
        QCOMPARE(m_editor->fileUnderBox()->currentText(), QString("(None)"));
        QCOMPARE(m_editor->session().settings().text("File_Under"), QString("(None)"));
    }

    void nextFourTimesReachesPublishing()
    {
        auto* tabs = m_tutorial->findChild<QTabWidget*>("tabDemo");
        auto* next = m_tutorial->findChild<QPushButton*>("btnNextTab");
        const QStringList expected{"Pages", "Viewing", "Formats", "Publishing"};
        for (const QString& title : expected) {
            QVERIFY(next->isVisible());
            // Four clicks step from Welcome through the remaining tabs in order; on the last tab
            // Next is hidden because there is no further tab.
            next->click();
            QCOMPARE(tabs->tabText(tabs->currentIndex()), title);
        }
        QVERIFY(!next->isVisible());

        // Choosing "Pages" shows Next again and the editor's "Page Content".
        m_editor->optionTabs()->setCurrentIndex(1);
        tabs->setCurrentIndex(1);
        QVERIFY(next->isVisible());
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 0);
        // Next follows the current tab however it is chosen, not only through its own clicks:
        // hidden on the last tab, shown again on tab 3.
        tabs->setCurrentIndex(4);
        QVERIFY(!next->isVisible());
        tabs->setCurrentIndex(3);
        QVERIFY(next->isVisible());
    }

    // Closing the tutorial ("&Close", Escape, the window's close button) closes the editor,
    // which saves the site as it closes.
    void closeClosesTheEditor_data()
    {
        // The three rows close the tutorial through its button, the Escape key and a plain
        // close(), the last standing for the window's close button.
        QTest::addColumn<QString>("how");
        QTest::newRow("Close") << "button";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("window") << "window";
    }
    void closeClosesTheEditor()
    {
        QFETCH(QString, how);
        if (how == "button")
            m_tutorial->findChild<QPushButton*>("btnClose")->click();
        else if (how == "escape")
            QTest::keyClick(m_tutorial, Qt::Key_Escape);
        else
            m_tutorial->close();
        // QTRY lets the destruction happen later in the event loop; the QPointer clears once the
        // tutorial is deleted, and the editor must follow.
        QTRY_VERIFY(!m_tutorial);
        QTRY_VERIFY(!m_app->documentWindow());
        QVERIFY(m_app->mainWindow().documentArea()->subWindowList().isEmpty());
        QCOMPARE(test::siteMenuStates(m_app->mainWindow()), test::SiteMenusOff);
        // On disk File_Under is now "(None)", the value set in memory when the tutorial opened.
        // This shows the editor saved its session as it closed, with no message box asked.
        QCOMPARE(storedOption(m_demoPath, "File_Under"), QString("(None)"));
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
    }

    // Closing the editor (the window, another site, the tutorial opened again) closes the
    // tutorial; there is never more than one.
    void closingTheEditorClosesTheTutorial()
    {
        // Closing the editor's sub-window alone must take the tutorial with it.
        m_app->mainWindow().documentArea()->closeAllSubWindows();
        QTRY_VERIFY(!m_tutorial);
        QVERIFY(!m_app->documentWindow());

        // This time the tutorial is opened from the File menu, with no site open before.
        m_app->mainWindow().findChild<QAction*>("mnuFileDemo")->trigger();
        QPointer<TutorialWindow> first = m_app->mainWindow().findChild<TutorialWindow*>("frmDemo");
        QVERIFY(first);
        // Opening the tutorial again replaces the first window rather than adding a second; the
        // QPointer clears when the old one is destroyed.
        m_app->mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        QTRY_VERIFY(!first);
        QCOMPARE(m_app->mainWindow().findChildren<TutorialWindow*>().size(), 1);
        QVERIFY(m_app->mainWindow().findChild<TutorialWindow*>()->isVisible());

        // Opening a copied template site replaces the demo editor, and the tutorial closes with
        // it.
        m_app->openSite(test::copyTemplate(m_folders->webSites(), "mine.zbs"));
        QTRY_VERIFY(m_app->mainWindow().findChildren<TutorialWindow*>().isEmpty());
        QCOMPARE(m_app->documentWindow()->windowTitle(), QString("mine.zbs - Zembra Site"));
    }

    void wholeSiteScript()
    {
        // Each sample records passing states of the "View Entire Site" script. "flash" needs the
        // editor on tab 1 with the update button hidden, so it catches a blink of that button.
        // "building" catches the session's operation flag while the site is built.
        Watcher watcher([this](Watcher& w) {
            if (!m_tutorial || !m_editor)
                return;
            w.see("minimised", m_tutorial->isMinimized());
            w.see("hourglass", hasWaitCursor(m_editor));
            w.see("flash", m_editor->optionTabs()->currentIndex() == 1 && m_editor->updateWebButton()->isHidden());
            w.see("building", m_editor->session().gOperationRunning);
        });
        clickShowMe("btnShowViewAll");
        for (const char* what : {"minimised", "hourglass", "flash", "building"})
            QVERIFY2(watcher.saw(what), what);
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 1);
        auto* browser = m_editor->findChild<QWebEngineView*>("WebBrowser1");
        // The home page of the built site is the first article written under the home folder's
        // temporary files; the browser must show it and the file must exist.
        const QString home = m_folders->home + "/Zembra/TempInternetFiles/articles/art-1.htm";
        QCOMPARE(browser->url(), QUrl::fromLocalFile(home));
        QVERIFY(QFile::exists(home));
        // Building and showing the site does not mark the site as changed.
        QVERIFY(!m_editor->session().gSiteChanged);
        expectRestored();
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
    }

    void onePageScript()
    {
        // The preview page is named after the current page id; for id 3 it is
        // ".../articles/art-3.htm". It must not exist before the script, so the script is the one
        // that writes it.
        const qint64 current = m_editor->session().pages().currentId();
        const QString page =
            m_folders->home + "/Zembra/TempInternetFiles/articles/art-" + QString::number(current) + ".htm";
        QVERIFY(!QFile::exists(page));
        QCOMPARE(m_editor->session().settings().text("Site_Layout"), QString("Left Edge"));
        // The editor starts on tab 2 so that ending on tab 0 shows the script moved it.
        m_editor->optionTabs()->setCurrentIndex(2);
        std::optional<QUrl> previewed;
        Watcher watcher([this, &previewed](Watcher& w) {
            if (!m_tutorial || !m_editor)
                return;
            w.see("minimised", m_tutorial->isMinimized());
            w.see("hourglass", hasWaitCursor(m_editor));
            w.see("flash", m_editor->viewPageButton()->isHidden());
            // These checks run only while the preview window is visible. The layout must already
            // read "Indexed" then, and previewed keeps the last URL the preview showed.
            if (QWidget* preview = visibleTopLevel("frmPreview")) {
                w.see("preview", true);
                w.see("preview hourglass", hasWaitCursor(preview));
                w.see("indexed", m_editor->session().settings().text("Site_Layout") == "Indexed");
                previewed = preview->findChild<QWebEngineView*>("WebPreview")->url();
            }
        });
        clickShowMe("btnShowViewOnePage");
        for (const char* what : {"minimised", "hourglass", "flash", "preview", "preview hourglass", "indexed"})
            QVERIFY2(watcher.saw(what), what);
        QCOMPARE(previewed, std::optional<QUrl>(QUrl::fromLocalFile(page)));
        QVERIFY(QFile::exists(page));
        QVERIFY(!visibleTopLevel("frmPreview"));
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 0);
        QCOMPARE(m_editor->session().settings().text("Site_Layout"), QString("Indexed"));
        expectRestored();
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
    }

    // "View Entire Site" in the demonstration preview: the preview closes and the whole site is
    // built and shown, as from the preview of the menu; the script comes to its end.
    void wholeSiteFromTheDemonstrationPreview()
    {
        bool clicked = false;
        // Clicks the preview's "View Entire Site" once, at the first sample where the preview is
        // visible; clicked stops any repeat and lets the test check that a preview appeared at
        // all.
        Watcher watcher([&](Watcher&) {
            QWidget* preview = visibleTopLevel("frmPreview");
            if (clicked || !preview)
                return;
            clicked = true;
            preview->findChild<QToolButton*>("btnViewWholeSite")->click();
        });
        clickShowMe("btnShowViewOnePage");
        QVERIFY(clicked);
        QVERIFY(!visibleTopLevel("frmPreview"));
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 1);
        auto* browser = m_editor->findChild<QWebEngineView*>("WebBrowser1");
        const QString home = m_folders->home + "/Zembra/TempInternetFiles/articles/art-1.htm";
        // The longer QTRY lets the build finish and the browser's URL settle even if that ends
        // after the script has returned.
        QTRY_COMPARE_WITH_TIMEOUT(browser->url(), QUrl::fromLocalFile(home), 20000);
        QTRY_VERIFY(!m_editor->session().gOperationRunning);
        expectRestored();
    }

    void formatsScript()
    {
        QCOMPARE(storedOption(m_demoPath, "Site_Layout"), QString("Left Edge"));
        m_editor->optionTabs()->setCurrentIndex(2);
        // "flash" needs the editor on tab 0 with the File_Under box hidden, a blink of that box.
        // The dialog checks run only while the layout dialog is shown: its wait cursor, its frames
        // hidden, "Option3" chosen with the layout set to "Indexed", a blink of Apply, and
        // File_Under set to "Page Title".
        Watcher watcher([this](Watcher& w) {
            if (!m_tutorial || !m_editor)
                return;
            w.see("flash", m_editor->optionTabs()->currentIndex() == 0 && m_editor->fileUnderBox()->isHidden());
            auto* dialog = m_app->mainWindow().findChild<LayoutDialog*>();
            if (dialog && dialog->isVisible()) {
                w.see("dialog hourglass", hasWaitCursor(dialog));
                // Only the first of the dialog's look frames is checked.
                w.see("frames hidden", dialog->layoutFrame()->isHidden() && dialog->lookFrames()[0]->isHidden());
                w.see("indexed",
                      dialog->findChild<QRadioButton*>("Option3")->isChecked() &&
                          m_editor->session().settings().text("Site_Layout") == "Indexed");
                w.see("apply flash", dialog->applyButton()->isHidden());
                w.see("page title", m_editor->session().settings().text("File_Under") == "Page Title");
            }
            w.see("preview", visibleTopLevel("frmPreview") != nullptr);
        });
        clickShowMe("btnShowFormat");
        for (const char* what :
             {"flash", "dialog hourglass", "frames hidden", "indexed", "apply flash", "page title", "preview"})
            QVERIFY2(watcher.saw(what), what);
        // By the end the script has passed from "Indexed" on to "Layered", and both the dialog and
        // the preview are gone.
        QCOMPARE(m_editor->fileUnderBox()->currentText(), QString("Page Title"));
        QCOMPARE(m_editor->session().settings().text("File_Under"), QString("Page Title"));
        QCOMPARE(m_editor->session().settings().text("Site_Layout"), QString("Layered"));
        QVERIFY(!m_app->mainWindow().findChild<LayoutDialog*>());
        QVERIFY(!visibleTopLevel("frmPreview"));
        expectRestored();
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());

        // The changes are the site's, saved like any edit.
        m_tutorial->findChild<QPushButton*>("btnClose")->click();
        QTRY_VERIFY(!m_app->documentWindow());
        QCOMPARE(storedOption(m_demoPath, "File_Under"), QString("Page Title"));
        QCOMPARE(storedOption(m_demoPath, "Site_Layout"), QString("Layered"));
    }

    // The user ends the layout dialog's part with "Apply": the script ends there, what was
    // chosen so far stays, and the tutorial comes back.
    void applyInTheLayoutDialogEndsTheScript()
    {
        bool applied = false;
        bool previewAfterwards = false;
        // Presses Apply once the dialog shows "Option3" chosen and its first look frame. From then
        // on any visible preview is recorded, since the script must end without showing one.
        Watcher watcher([&](Watcher&) {
            previewAfterwards = previewAfterwards || (applied && visibleTopLevel("frmPreview"));
            auto* dialog = m_app->mainWindow().findChild<LayoutDialog*>();
            if (applied || !dialog || !dialog->isVisible() ||
                !dialog->findChild<QRadioButton*>("Option3")->isChecked() || dialog->lookFrames()[0]->isHidden())
                return;
            applied = true;
            dialog->applyButton()->click();
        });
        clickShowMe("btnShowFormat");
        QVERIFY(applied);
        QVERIFY(!previewAfterwards);
        QVERIFY(!m_app->mainWindow().findChild<LayoutDialog*>());
        QCOMPARE(m_editor->session().settings().text("File_Under"), QString("Page Title"));
        QCOMPARE(m_editor->session().settings().text("Site_Layout"), QString("Indexed"));
        // The file already holds "Indexed" before any close, so Apply saved the choice itself.
        QCOMPARE(storedOption(m_demoPath, "Site_Layout"), QString("Indexed"));
        expectRestored();
        QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
    }

    void publishingScriptPublishesNothing()
    {
        // The last publish value is read before the script so that after the close it can be shown
        // unchanged.
        const QString published = storedOption(m_demoPath, "Last_Published");
        Watcher watcher([this](Watcher& w) {
            if (!m_tutorial || !m_editor)
                return;
            w.see("minimised", m_tutorial->isMinimized());
            w.see("flash", m_editor->optionTabs()->currentIndex() == 2 && m_editor->publishButton()->isHidden());
            // Any message box recorded in a sample counts as too early; the test thus needs the
            // message to come only after the script's last wait, at its end.
            w.see("message too early", !m_boxes->shown().isEmpty());
        });
        clickShowMe("btnShowPublish");
        QVERIFY(watcher.saw("minimised"));
        QVERIFY(watcher.saw("flash"));
        QVERIFY(!watcher.saw("message too early"));
        QCOMPARE(m_boxes->shownTexts(), QStringList({PublishMessage}));
        QCOMPARE(m_boxes->shown().front().title, QString("Zembra"));
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 2);
        expectRestored();
        const QString base = m_folders->home + "/Zembra/";
        // Publishing writes none of its transfer files nor the site's index page.
        QVERIFY(!QFile::exists(base + "Zembra_ftp.txt"));
        QVERIFY(!QFile::exists(base + "Zembra_ftp.bat"));
        QVERIFY(!QFile::exists(base + "TempInternetFiles/Index.htm"));
        m_tutorial->findChild<QPushButton*>("btnClose")->click();
        QTRY_VERIFY(!m_app->documentWindow());
        QCOMPARE(storedOption(m_demoPath, "Last_Published"), published);
    }

    // While a script runs its buttons do nothing: the message of the publishing script comes
    // once, and no other script starts.
    void oneScriptAtATime()
    {
        // At the first sample where a script runs, records each Show Me button still enabled and
        // clicks all four anyway. tried limits this to one round.
        bool tried = false;
        QStringList enabledWhileRunning;
        Watcher watcher([&](Watcher&) {
            if (tried || !m_tutorial || !m_tutorial->scriptRunning())
                return;
            tried = true;
            for (const char* name : {"btnShowPublish", "btnShowViewAll", "btnShowViewOnePage", "btnShowFormat"}) {
                auto* button = m_tutorial->findChild<QPushButton*>(name);
                if (button->isEnabled())
                    enabledWhileRunning << name;
                button->click();
            }
        });
        clickShowMe("btnShowPublish");
        QVERIFY(tried);
        QCOMPARE(enabledWhileRunning, QStringList());
        // Only the publish message appears once, with no preview, no dialog and an unchanged
        // layout, so none of the extra clicks started a script.
        QCOMPARE(m_boxes->shownTexts(), QStringList({PublishMessage}));
        QVERIFY(!visibleTopLevel("frmPreview"));
        QVERIFY(!m_app->mainWindow().findChild<LayoutDialog*>());
        QCOMPARE(m_editor->optionTabs()->currentIndex(), 2);
        QCOMPARE(m_editor->session().settings().text("Site_Layout"), QString("Left Edge"));
        // The buttons are enabled again after the script ends.
        QVERIFY(m_tutorial->findChild<QPushButton*>("btnShowFormat")->isEnabled());
    }

    // The user closes the tutorial or the editor, or opens another site, in the middle of a
    // script: the script stops, nothing breaks, and no other site is changed by it. While the
    // site is being built the editor refuses to close, as it always does.
    void closingDuringAScript_data()
    {
        // Three actions times four moments give twelve rows. "dialog" and "flash" use the formats
        // script, "preview" the one-page script and "build" the whole-site script. The moment
        // names the condition the Watcher waits for before acting.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("action");
        const QStringList actions{"close tutorial", "close editor", "open another site"};
        for (const QString& action : actions) {
            QTest::addRow("%s in the layout dialog", qPrintable(action)) << "btnShowFormat"
                                                                         << "dialog" << action;
            QTest::addRow("%s in a flash", qPrintable(action)) << "btnShowFormat"
                                                               << "flash" << action;
            QTest::addRow("%s in the preview", qPrintable(action)) << "btnShowViewOnePage"
                                                                   << "preview" << action;
            QTest::addRow("%s in the build", qPrintable(action)) << "btnShowViewAll"
                                                                 << "build" << action;
        }
    }
    void closingDuringAScript()
    {
        QFETCH(QString, script);
        QFETCH(QString, moment);
        QFETCH(QString, action);
        // The other site is copied for every row but opened only by the "open another site"
        // action.
        const QString other = test::copyTemplate(m_folders->webSites(), "other.zbs");
        bool done = false;
        // Acts once, at the first sample where the row's moment holds; done stops any repeat and
        // tells the test the action has happened.
        Watcher watcher([&](Watcher&) {
            if (done || !m_editor)
                return;
            bool now = false;
            if (moment == "dialog") {
                auto* dialog = m_app->mainWindow().findChild<LayoutDialog*>();
                now = dialog && dialog->isVisible();
            } else if (moment == "flash") {
                now = m_editor->fileUnderBox()->isHidden();
            } else if (moment == "preview") {
                now = visibleTopLevel("frmPreview") != nullptr;
            } else {
                now = m_editor->session().gOperationRunning;
            }
            if (!now)
                return;
            done = true;
            if (action == "close tutorial")
                m_tutorial->findChild<QPushButton*>("btnClose")->click();
            else if (action == "close editor")
                m_app->mainWindow().documentArea()->closeAllSubWindows();
            else
                m_app->openSite(other);
        });
        // The click is posted rather than made directly, so the test goes on into the QTRY below
        // while the script runs. The Watcher's action can then close windows under it, which
        // clickShowMe could not survive.
        QTimer::singleShot(0, m_tutorial->findChild<QPushButton*>(script), &QPushButton::click);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        // While the site is being built the editor refuses to close, showing this message, and the
        // same editor stays open. The tutorial is gone only if it was the one closed. Otherwise
        // its script stops, and the build is then left to end and restore the pointer.
        if (moment == "build") {
            QTRY_COMPARE(m_boxes->shownTexts().join("\n"),
                         QString("Can not close window until operation finished. Click OK"));
            QCOMPARE(m_app->documentWindow(), m_editor.data());
            if (action == "close tutorial")
                QTRY_VERIFY(!m_tutorial);
            else
                QTRY_VERIFY_WITH_TIMEOUT(!m_tutorial->scriptRunning(), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_editor->session().gOperationRunning, 20000);
            QTRY_VERIFY(!m_editor->testAttribute(Qt::WA_SetCursor));
        } else {
            // At the other moments both windows go, the editor even when only the tutorial was
            // closed, and no message is shown.
            QTRY_VERIFY_WITH_TIMEOUT(!m_tutorial, 20000);
            QTRY_VERIFY_WITH_TIMEOUT(!m_editor, 20000);
            QCOMPARE(m_boxes->shownTexts().join("\n"), QString());
        }
        QTRY_VERIFY(!m_app->mainWindow().findChild<LayoutDialog*>());
        QTRY_VERIFY(!visibleTopLevel("frmPreview"));
        if (action == "open another site" && moment != "build") {
            QVERIFY(m_app->documentWindow());
            QCOMPARE(m_app->documentWindow()->windowTitle(), QString("other.zbs - Zembra Site"));
            // Whatever the stopped script still had in hand has come to its end: the other
            // site is as it was opened.
            QTest::qWait(40 * TestTenth);
            QCOMPARE(m_app->documentWindow()->session().settings().text("File_Under"), QString("Topic/Subject"));
            QCOMPARE(m_app->documentWindow()->session().settings().text("Site_Layout"),
                     storedOption(other, "Site_Layout"));
            QVERIFY(!m_app->documentWindow()->testAttribute(Qt::WA_SetCursor));
        } else if (moment != "build") {
            QVERIFY(!m_app->documentWindow());
        }
        // The program goes on: the tutorial opens again and its scripts run.
        m_app->mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        QTRY_VERIFY(m_app->mainWindow().findChildren<TutorialWindow*>("frmDemo").size() == 1);
        m_tutorial = m_app->mainWindow().findChild<TutorialWindow*>("frmDemo");
        m_tutorial->setTenthMilliseconds(TestTenth);
        m_editor = m_app->documentWindow();
        m_boxes->clear();
        clickShowMe("btnShowPublish");
        QCOMPARE(m_boxes->shownTexts(), QStringList({PublishMessage}));
    }

private:
    // A failing check here returns only from this helper, not from the test, but QTest still
    // records the failure. The spy is made before the click, and one scriptFinished right after
    // click() means the script ran to its end inside the click.
    void clickShowMe(const char* name)
    {
        auto* button = m_tutorial->findChild<QPushButton*>(name);
        QVERIFY(button->isEnabled());
        QSignalSpy finished(m_tutorial, &TutorialWindow::scriptFinished);
        button->click();
        QCOMPARE(finished.size(), 1);
        QVERIFY(m_tutorial);
        QVERIFY(!m_tutorial->scriptRunning());
    }

    // The end of every script: the tutorial back at its normal size, the normal pointer.
    void expectRestored()
    {
        // The tutorial is shown again at normal size, and the editor has no cursor of its own set,
        // so the wait cursor is gone.
        QVERIFY(m_tutorial->isVisible());
        QVERIFY(!m_tutorial->isMinimized());
        QVERIFY(!m_editor->testAttribute(Qt::WA_SetCursor));
    }

    // The optionals let init and cleanup build and drop these each test in a chosen order. m_boxes
    // records the message boxes shown instead of displaying them.
    std::optional<test::ProgramFolders> m_folders;
    std::optional<MessageBoxScript> m_boxes;
    std::optional<test::RecordedEndings> m_endings;
    std::optional<ZembraApplication> m_app;
    // The QPointers clear when their window is deleted, which is how tests see that a window was
    // destroyed.
    QPointer<TutorialWindow> m_tutorial;
    QPointer<PageEditorWindow> m_editor;
    QString m_demoPath;
};

// Provides main(), which runs every private slot above as a test, with init before and cleanup
// after each.
QTEST_MAIN(TestTutorial)
#include "test_tutorial.moc"
