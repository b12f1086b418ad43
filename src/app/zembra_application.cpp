/*
 * Runs the program's start-up and the main window's site commands. start shows a splash window,
 * and its finish (or quick-open request) shows the maximised main window and carries out the
 * command line's startup action. Both opening and creating a site go through replaceDocument,
 * which waits behind an editor command still in progress, saves the open site, opens the new one
 * under the hourglass and only then swaps in a new PageEditorWindow. The menus follow two shared
 * values, whether a document is open and m_operationRunning, and refreshMenus is called after each
 * change to either.
 */
#include "app/zembra_application.h"

#include "editor/help_files.h"
#include "editor/main_window.h"
#include "editor/page_editor_window.h"
#include "editor/splash_window.h"
#include "editor/tutorial_window.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/open_document.h"
#include "settings_dialogs/advanced_options_dialog.h"
#include "settings_dialogs/counter_dialog.h"
#include "settings_dialogs/layout_dialog.h"
#include "settings_dialogs/links_dialog.h"
#include "settings_dialogs/site_properties_dialog.h"
#include "site_data/start_site_dialog.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

namespace zembra {

namespace {

// The pages opened by the main window's online image and background commands, both through
// openOnlineAddress.
const QString OnlineImagesAddress = QStringLiteral("http://www.tollwick.example/free-images/");
const QString OnlineBackgroundsAddress = QStringLiteral("http://www.tollwick.example/free-backgrounds/");

// The hourglass pointer for the length of a scope.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Puts the window's centre on the centre of its screen's available area; a window with no screen
// is left where it is.
void centre(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace

ZembraApplication::ZembraApplication(ProgramContext context, QString commandLine, QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_commandLine(std::move(commandLine)),
      m_mainWindow(std::make_unique<ZBRWindow>())
{
    // The message sink gets the main window as its parent before any command can report through
    // it.
    m_messages.setParent(m_mainWindow.get());
    connect(m_mainWindow.get(), &ZBRWindow::newSiteRequested, this, &ZembraApplication::createNewSite);
    connect(m_mainWindow.get(), &ZBRWindow::openSiteRequested, this, &ZembraApplication::showStartDialog);
    connect(m_mainWindow.get(), &ZBRWindow::tutorialRequested, this, &ZembraApplication::openTutorial);
    connect(m_mainWindow.get(), &ZBRWindow::onlineImagesRequested, this, [this] {
        openOnlineAddress(OnlineImagesAddress);
    });
    connect(m_mainWindow.get(), &ZBRWindow::onlineBackgroundsRequested, this, [this] {
        openOnlineAddress(OnlineBackgroundsAddress);
    });
    connectEditorCommands();
    connect(m_mainWindow.get(), &ZBRWindow::helpRequested, this, &ZembraApplication::showHelp);
}

// The Edit and View commands act on the open site's page editor (they are enabled only
// while one is open).
void ZembraApplication::connectEditorCommands()
{
    // Each forwarder checks m_document because the QPointer turns null once the site's window is
    // gone, even if a menu signal still arrives.
    connect(m_mainWindow.get(), &ZBRWindow::editPagesRequested, this, [this] {
        if (m_document)
            m_document->ShowPageContent();
    });
    connect(m_mainWindow.get(), &ZBRWindow::findTextRequested, this, [this] {
        if (m_document)
            m_document->FindText();
    });
    connect(m_mainWindow.get(), &ZBRWindow::viewSiteRequested, this, [this] {
        if (m_document)
            m_document->ViewSite();
    });
    connect(m_mainWindow.get(), &ZBRWindow::pageOrderRequested, this, [this] {
        if (m_document)
            m_document->orderPages();
    });
    connect(m_mainWindow.get(), &ZBRWindow::previewPageRequested, this, [this] {
        if (m_document)
            m_document->previewFromMenu();
    });
    connect(m_mainWindow.get(), &ZBRWindow::importImagesRequested, this, [this] {
        if (m_document)
            m_document->importImages();
    });
    connect(m_mainWindow.get(), &ZBRWindow::layoutSettingsRequested, this, &ZembraApplication::showLayoutDialog);
    connect(m_mainWindow.get(), &ZBRWindow::advancedOptionsRequested, this, &ZembraApplication::showAdvancedOptions);
    connect(m_mainWindow.get(), &ZBRWindow::sitePropertiesRequested, this, &ZembraApplication::showSiteProperties);
    connect(m_mainWindow.get(), &ZBRWindow::linksRequested, this, &ZembraApplication::showLinks);
    connect(m_mainWindow.get(), &ZBRWindow::publishRequested, this, [this] {
        if (m_document)
            m_document->showLogin();
    });
}

// The settings dialogs work on the open site's session; they wait their turn behind a
// command of the editor that is still waiting for its views.
void ZembraApplication::showLayoutDialog()
{
    if (!m_document)
        return;
    m_document->runCommand([this] {
        // The dialog is modal and lives in this lambda's frame; exec returns only when the user
        // closes it.
        LayoutDialog dialog(m_document->session(), m_context, m_mainWindow.get());
        // Queued behind this command, so the editors take the new look once the dialog is gone.
        connect(&dialog, &LayoutDialog::lookApplied, m_document, &PageEditorWindow::restyleEditors);
        dialog.exec();
    });
}

// Without a site its opening check says so (the menu is disabled then).
void ZembraApplication::showSiteProperties()
{
    // With no site the dialog is still called with a null session so its own check can tell the
    // user; there is no editor to wait behind, so runCommand is skipped.
    if (!m_document) {
        SitePropertiesDialog::editSiteProperties(nullptr, m_context, m_mainWindow.get());
        return;
    }
    m_document->runCommand(
        [this] { SitePropertiesDialog::editSiteProperties(&m_document->session(), m_context, m_mainWindow.get()); });
}

void ZembraApplication::showLinks()
{
    if (!m_document)
        return;
    m_document->runCommand([this] { LinksDialog::editLinks(m_document->session(), m_context, m_mainWindow.get()); });
}

void ZembraApplication::showAdvancedOptions()
{
    if (!m_document)
        return;
    m_document->runCommand([this] {
        AdvancedOptionsDialog dialog(m_document->session(), m_context, m_mainWindow.get());
        dialog.exec();
    });
}

// Modeless, one at a time, and gone with the site's window.
void ZembraApplication::showCounterDialog()
{
    if (!m_document)
        return;
    // A dialog left over from an earlier site has a different parent, so it is deleted and rebuilt
    // for the current session; with WA_DeleteOnClose a closed dialog reads as null here and is
    // built again.
    if (!m_counterDialog || m_counterDialog->parent() != m_document) {
        delete m_counterDialog;
        m_counterDialog = new CounterDialog(m_document->session(), m_context, m_document);
        m_counterDialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_counterDialog->show();
    m_counterDialog->raise();
    m_counterDialog->activateWindow();
}

ZembraApplication::~ZembraApplication()
{
    // The splash window has no Qt parent, so it is deleted here; if it is already gone the
    // QPointer is null and delete does nothing.
    delete m_splash;
}

SplashWindow* ZembraApplication::splashWindow() const
{
    return m_splash;
}

StartSiteDialog* ZembraApplication::startDialog() const
{
    return m_startDialog;
}

PageEditorWindow* ZembraApplication::documentWindow() const
{
    return m_document;
}

void ZembraApplication::start()
{
    m_splash = new SplashWindow(m_context.programFolder());
    // Both splash outcomes lead to showMainWindow; only quickOpenRequested asks for the fixed site
    // instead of the command line's action.
    connect(m_splash, &SplashWindow::finished, this, [this] { showMainWindow(false); });
    connect(m_splash, &SplashWindow::quickOpenRequested, this, [this] { showMainWindow(true); });
    centre(*m_splash);
    m_splash->show();
    m_splash->activateWindow();
}

void ZembraApplication::showMainWindow(bool quickOpen)
{
    TraceProc(QStringLiteral("ZBRWindow, Form_Load, Form Module"));
    // The screen's working area first, for desktops whose window manager does not maximise.
    if (const QScreen* screen = m_mainWindow->screen())
        m_mainWindow->setGeometry(screen->availableGeometry());
    m_mainWindow->showMaximized();
    // Menus are set before any site opens, so document commands start disabled; handleStartup may
    // then open a site and change them.
    refreshMenus();
    handleStartup(quickOpen);
}

void ZembraApplication::handleStartup(bool quickOpen)
{
    // The web engine setup also turns the command line into a startup action; when it fails, the
    // error is shown and nothing opens, not even in quick-open mode.
    const auto action = InitialiseWebEngine(m_context, m_commandLine);
    if (!action) {
        m_messages.inform(action.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    if (quickOpen) {
        // Quick open ignores the command line's decision and opens the fixed site file in the
        // WebSites folder.
        openSite(m_context.webSitesFolder() + QStringLiteral("tollwick.zbs"));
        return;
    }
    carryOut(*action);
}

void ZembraApplication::openFromCommandLine(const QString& commandLine)
{
    // Clearing only the minimised bit keeps a maximised window maximised when it comes back.
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
    // A blank command line only brings the window forward; any other is made into a startup action
    // and carried out like the one at start-up.
    if (!commandLine.trimmed().isEmpty())
        carryOut(CommandLineAction(m_context, commandLine));
}

void ZembraApplication::carryOut(const StartupAction& action)
{
    switch (action.kind) {
    case StartupAction::Kind::ShowStartDialog:
        showStartDialog();
        break;
    case StartupAction::Kind::OpenSite:
        openSite(action.sitePath);
        break;
    case StartupAction::Kind::ShowMessage:
        // Messages carried by the startup action are shown without an icon, unlike the critical
        // start-up error.
        m_messages.inform(action.message, ProgramTitle, MessageIcon::None);
        break;
    case StartupAction::Kind::Nothing:
        break;
    }
}

bool ZembraApplication::openSite(const QString& path)
{
    // The open step is a lambda so replaceDocument can run it now or later; path is captured by
    // value because a queued run may come after the caller's string is gone.
    return replaceDocument([this, path] {
        // Opening progress goes to the main window's status bar; the percentage argument is
        // ignored.
        return OpenSite(path, m_context, m_runState, m_messages, [this](const QString& text, int) {
            m_mainWindow->setStatusText(text);
        });
    });
}

void ZembraApplication::createNewSite()
{
    const QString chosen = SelectFile(m_mainWindow.get(),
                                      QStringLiteral("Create new Zembra Site"),
                                      m_context.webSitesFolder(),
                                      SiteFileFilter,
                                      QStringLiteral("My New Site.ZBS"));
    // An empty name means the dialog was cancelled, and the open site stays as it is.
    if (chosen.isEmpty())
        return;
    replaceDocument([this, chosen] {
        return CreateNewSite(chosen, m_context, m_runState, m_messages, [this](const QString& text, int) {
            m_mainWindow->setStatusText(text);
        });
    });
}

// The open site is saved first (its closing steps); when it refuses, nothing else opens.
// It is replaced only when the new site opened. While the open site's editor is in the middle
// of a command (waiting for its views), the replacement waits its turn behind it.
bool ZembraApplication::replaceDocument(const std::function<OpenedSite()>& open)
{
    // isActing marks an editor command still waiting for its views; the whole replacement, save
    // included, is queued behind it and false is returned even though the site may open later.
    if (m_document && m_document->isActing()) {
        m_document->runCommand([this, open] { replaceDocumentNow(open); });
        return false;
    }
    return replaceDocumentNow(open);
}

bool ZembraApplication::replaceDocumentNow(const std::function<OpenedSite()>& open)
{
    // A refused save keeps the current site open and stops here before the new site is touched.
    if (m_document && !m_document->saveForReplacement())
        return false;
    OpenedSite opened;
    {
        // The hourglass covers only the opening work; it is restored before any address or site
        // window is shown.
        const WaitCursor wait;
        opened = open();
    }
    // An address to open is acted on even when the site itself failed to open.
    if (!opened.addressToOpen.isEmpty())
        openOnlineAddress(opened.addressToOpen);
    if (!opened.session)
        return false;
    showDocument(std::move(opened));
    return true;
}

void ZembraApplication::showDocument(OpenedSite opened)
{
    // The old window is discarded only now, after the new session exists, so a failed open never
    // reaches it.
    if (m_document)
        m_document->discard();
    // Whatever the generated-site folder holds belongs to another build until this site is built.
    opened.session->gSiteChanged = true;
    // A long operation already running keeps the new session locked too.
    opened.session->gOperationRunning = m_operationRunning;
    auto* document = new PageEditorWindow(std::move(opened.session), opened.startTab, m_context, m_runState);
    // When the editor closes the site itself, the pointer is cleared and the menus fall back to
    // the no-site state.
    connect(document, &PageEditorWindow::siteClosed, this, [this] {
        m_document = nullptr;
        refreshMenus();
    });
    connect(document, &PageEditorWindow::mainMenusEnabled, this, &ZembraApplication::EnableMainMenus);
    connect(document, &PageEditorWindow::statusTextChanged, m_mainWindow.get(), &ZBRWindow::setStatusText);
    connect(document, &PageEditorWindow::counterRequested, this, &ZembraApplication::showCounterDialog);
    m_document = document;
    QMdiSubWindow* frame = m_mainWindow->documentArea()->addSubWindow(document);
    // The frame is placed at the area's corner before maximising, so that is where it sits if it
    // is restored.
    frame->move(0, 0);
    frame->showMaximized();
    refreshMenus();
    // The beep and the cleared status text mark that opening has finished.
    QApplication::beep();
    m_mainWindow->setStatusText(QString());
}

void ZembraApplication::showStartDialog()
{
    // The dialog is built once and reused; if it is ever destroyed the QPointer turns null and it
    // is built again with its connections.
    if (!m_startDialog) {
        m_startDialog = new StartSiteDialog(m_context, m_mainWindow.get());
        connect(m_startDialog, &StartSiteDialog::openRequested, this, &ZembraApplication::openSite);
        connect(m_startDialog, &StartSiteDialog::createRequested, this, &ZembraApplication::createNewSite);
        connect(m_startDialog, &StartSiteDialog::productTourRequested, this, &ZembraApplication::openTutorial);
        // "&Close" leaves the menus as the open site (or none) has them.
        connect(m_startDialog, &QDialog::finished, this, &ZembraApplication::refreshMenus);
    }
    m_startDialog->show();
    m_startDialog->raise();
    m_startDialog->activateWindow();
}

// The tutorial window belongs to the tutorial site's editor and closes with it.
void ZembraApplication::openTutorial()
{
    // OwnCopyOf gives the tutorial site's path or an error; on error the error is shown and
    // nothing opens.
    const auto tutorialSite = OwnCopyOf(m_context, TutorialSiteFileName);
    if (!tutorialSite) {
        m_messages.inform(tutorialSite.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    // The tutorial window is made only when the site opened right now; a queued or failed open
    // returns without one.
    if (!openSite(*tutorialSite) || !m_document)
        return;
    auto* tutorial = new TutorialWindow(*m_document, m_context, m_mainWindow.get());
    tutorial->show();
}

// Help: built on first use (with the hourglass and the menus locked), then opened in the
// desktop's web browser.
void ZembraApplication::showHelp()
{
    BuildHooks hooks;
    // Help building locks and frees the menus the same way as other long operations, and reports
    // its progress in the status bar.
    hooks.enableMenus = [this](bool on) {
        EnableMainMenus(on);
    };
    hooks.progress = [this](const QString& text, int) {
        m_mainWindow->setStatusText(text);
    };
    // The busy callback sets and restores the hourglass as two calls, because the build decides
    // when it is busy, not a scope here.
    const QString page = HelpContents(m_context, m_messages, hooks, [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // Nothing is opened when HelpContents gives no page.
    if (!page.isEmpty())
        OpenDocument(ToFileUrl(page), m_messages);
}

void ZembraApplication::EnableMainMenus(bool on)
{
    // on is the menus' state, so the flag is its negation: EnableMainMenus(false) marks an
    // operation as running, in the open session too.
    m_operationRunning = !on;
    if (m_document)
        m_document->session().gOperationRunning = !on;
    refreshMenus();
}

void ZembraApplication::refreshMenus()
{
    // The main window takes both values together, e.g. (true, true) for an open site during a long
    // operation.
    m_mainWindow->setMenuState(m_document != nullptr, m_operationRunning);
}

void ZembraApplication::openOnlineAddress(const QString& address)
{
    // OpenLoadingPage gets the user's program folder along with the address and reports problems
    // through the message sink.
    OpenLoadingPage(address, m_context.userProgramFolder(), m_messages);
}

} // namespace zembra
