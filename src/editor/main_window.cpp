/*
 * Runs the program's main MDI window. It sets up the designer UI and a stretching status label,
 * and turns each menu action into a signal for other code to handle. setMenuState enables menus by
 * whether a site is open and whether an operation is running. Closing the window first closes
 * every document window and refuses to close if any stays open; after that it writes an end trace
 * and calls endProgram. Exit from the menu calls endProgram directly.
 */
#include "editor/main_window.h"

#include "support/program_end.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_main_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>

namespace zembra {

namespace {

// Writes the identity, then "...", then an empty line, in that order.
void traceEnd(const QString& identity)
{
    TraceProc(identity);
    TraceProc(QStringLiteral("..."));
    TraceProc(QString());
}

} // namespace

ZBRWindow::ZBRWindow(QWidget* parent) : QMainWindow(parent), m_ui(std::make_unique<Ui::ZBRWindow>())
{
    m_ui->setupUi(this);
    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_ui->StatusBar1->addWidget(m_statusPanel, 1);
    connectCommands();
    // The window starts with no site open and nothing running, so only File and Help are enabled.
    setMenuState(false, false);
}

ZBRWindow::~ZBRWindow() = default;

QMdiArea* ZBRWindow::documentArea() const
{
    return m_ui->mdiArea;
}

void ZBRWindow::setStatusText(const QString& text)
{
    m_statusPanel->setText(text);
}

QString ZBRWindow::statusText() const
{
    return m_statusPanel->text();
}

void ZBRWindow::setMenuState(bool siteOpen, bool operationRunning)
{
    // While an operation runs every menu is off. With nothing running and no site, only File and
    // Help are on; with a site open, all of them are.
    const bool free = !operationRunning;
    const bool withSite = siteOpen && free;
    const auto enableMenu = [](QMenu* menu, bool on) {
        menu->setEnabled(on);
        // The items too, so that their shortcuts do nothing while their menu is disabled.
        for (QAction* item : menu->actions())
            item->setEnabled(on);
    };
    enableMenu(m_ui->mnuFile, free);
    enableMenu(m_ui->mnuEdit, withSite);
    enableMenu(m_ui->mnuView, withSite);
    enableMenu(m_ui->mnuPublish, withSite);
    enableMenu(m_ui->mnuHelp, free);
    // Set after the menu loops, so this item's own state holds over whatever a loop gave it.
    m_ui->mnuImportImages->setEnabled(withSite);
}

bool ZBRWindow::closeDocuments()
{
    m_ui->mdiArea->closeAllSubWindows();
    // A document window that refuses to close stays in the list, which makes this return false.
    return m_ui->mdiArea->subWindowList().isEmpty();
}

void ZBRWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the main window open and the program running.
    if (!closeDocuments()) {
        event->ignore();
        return;
    }
    traceEnd(QStringLiteral("EXIT Program, MDIForm_Unload, Form Module"));
    event->accept();
    // endProgram runs only after every document window has closed.
    endProgram(0);
}

void ZBRWindow::connectCommands()
{
    connect(m_ui->mnuNew, &QAction::triggered, this, &ZBRWindow::newSiteRequested);
    connect(m_ui->mnuOpen, &QAction::triggered, this, &ZBRWindow::openSiteRequested);
    connect(m_ui->mnuFileDemo, &QAction::triggered, this, &ZBRWindow::tutorialRequested);
    // Both tutorial items send the same signal.
    connect(m_ui->mnuDemo, &QAction::triggered, this, &ZBRWindow::tutorialRequested);
    connect(m_ui->mnuImages, &QAction::triggered, this, &ZBRWindow::onlineImagesRequested);
    connect(m_ui->mnuBackgrounds, &QAction::triggered, this, &ZBRWindow::onlineBackgroundsRequested);
    connect(m_ui->mnuexit, &QAction::triggered, this, &ZBRWindow::handleExit);
    connect(m_ui->mnuAbout, &QAction::triggered, this, &ZBRWindow::handleAbout);
    connect(m_ui->mnuPageContent, &QAction::triggered, this, &ZBRWindow::editPagesRequested);
    connect(m_ui->mnuEditFind, &QAction::triggered, this, &ZBRWindow::findTextRequested);
    connect(m_ui->mnuViewSite, &QAction::triggered, this, &ZBRWindow::viewSiteRequested);
    connect(m_ui->mnuPageOrder, &QAction::triggered, this, &ZBRWindow::pageOrderRequested);
    connect(m_ui->mnuPreviewPage, &QAction::triggered, this, &ZBRWindow::previewPageRequested);
    connect(m_ui->mnuLayoutSettings, &QAction::triggered, this, &ZBRWindow::layoutSettingsRequested);
    connect(m_ui->mnuViewOptions, &QAction::triggered, this, &ZBRWindow::advancedOptionsRequested);
    connect(m_ui->mnuOptions, &QAction::triggered, this, &ZBRWindow::sitePropertiesRequested);
    connect(m_ui->mnuLinks, &QAction::triggered, this, &ZBRWindow::linksRequested);
    connect(m_ui->mnuPublishNow, &QAction::triggered, this, &ZBRWindow::publishRequested);
    connect(m_ui->mnuImportImages, &QAction::triggered, this, &ZBRWindow::importImagesRequested);
    connect(m_ui->mnuHelpContents, &QAction::triggered, this, &ZBRWindow::helpRequested);
}

void ZBRWindow::handleAbout()
{
    // The version text is "major.minor", taken from the build's version macros.
    const QString version =
        QString::number(ZEMBRA_VERSION_MAJOR) + QLatin1Char('.') + QString::number(ZEMBRA_VERSION_MINOR);
    m_messages.inform(ProgramTitle + QStringLiteral("\nVersion ") + version +
                          QStringLiteral("\nA desktop web-site builder for people who do not write HTML."),
                      QStringLiteral("About ") + ProgramTitle,
                      MessageIcon::Information);
}

// Exit ends the program at once: the document window's closing steps do not run.
void ZBRWindow::handleExit()
{
    // No document windows are asked to close before the program ends.
    traceEnd(QStringLiteral("EXIT program, mnuExit, Menu Command, ZBRWindow, Form Module"));
    endProgram(0);
}

} // namespace zembra
