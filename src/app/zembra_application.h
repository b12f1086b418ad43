#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"
#include "site_data/run_state.h"
#include "site_data/site_lifecycle.h"

#include <functional>
#include <memory>

#include <QDialog>
#include <QObject>
#include <QPointer>

namespace zembra {

class PageEditorWindow;
class SplashWindow;
class StartSiteDialog;
class ZBRWindow;

// The running program: its folders, what it remembers for the run, the main window and the
// open site. It carries out the menu commands that open sites and keeps the menus in step
// with what is open.
class ZembraApplication final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZembraApplication)

public:
    // commandLine: the whole text after the program's name.
    ZembraApplication(ProgramContext context, QString commandLine, QObject* parent = nullptr);
    ~ZembraApplication() override;

    // Start-up: the splash window, then the main window and the command line's decision.
    void start();
    // The main window's load: shown maximised, menus set, working folders prepared, then the
    // start dialog, nothing, the command line's site, or the message that it is missing.
    // With quickOpen the maker's site "tollwick.zbs" in WebSites is opened instead.
    void showMainWindow(bool quickOpen = false);

    ZBRWindow& mainWindow() { return *m_mainWindow; }
    SplashWindow* splashWindow() const;
    StartSiteDialog* startDialog() const;
    PageEditorWindow* documentWindow() const;
    ProgramContext& context() { return m_context; }

    // OpenSite with the document shown; false when the site was not opened. The open site is
    // saved first and stays open when the new one cannot be opened.
    bool openSite(const QString& path);
    // Asks for a new site file's name, creates it from the blank template and opens it.
    void createNewSite();
    // The start dialog, modeless, owned by the main window.
    void showStartDialog();
    // The tutorial site "Demo.zbs" beside the program (a per-user copy of it when the program
    // is installed), then the tutorial window.
    void openTutorial();
    // A later start's command line: the main window comes to the front and the site it names
    // opens (the open one is saved first); an empty one only brings the window forward.
    void openFromCommandLine(const QString& commandLine);
    // Locks (false) or frees (true) the menus for a long operation: gOperationRunning.
    void EnableMainMenus(bool on);

private:
    bool replaceDocument(const std::function<OpenedSite()>& open);
    bool replaceDocumentNow(const std::function<OpenedSite()>& open);
    void showDocument(OpenedSite opened);
    void refreshMenus();
    void handleStartup(bool quickOpen);
    void carryOut(const StartupAction& action);
    void openOnlineAddress(const QString& address);
    void connectEditorCommands();
    void showLayoutDialog();
    void showAdvancedOptions();
    void showSiteProperties();
    void showLinks();
    void showCounterDialog();
    void showHelp();

    ProgramContext m_context;
    QString m_commandLine;
    RunState m_runState;
    std::unique_ptr<ZBRWindow> m_mainWindow;
    MessageBoxSink m_messages;
    QPointer<SplashWindow> m_splash;
    QPointer<StartSiteDialog> m_startDialog;
    QPointer<PageEditorWindow> m_document;
    QPointer<QDialog> m_counterDialog;
    bool m_operationRunning = false;
};

} // namespace zembra
