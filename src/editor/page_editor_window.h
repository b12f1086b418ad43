#pragma once

#include "editor/rich_text_widget.h"
#include "gui_support/message_box_sink.h"
#include "ordering/filing.h"
#include "site_data/program_context.h"
#include "site_data/run_state.h"
#include "site_data/site_session.h"
#include "support/progress.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QTabWidget;
class QTimer;

namespace Ui {
class PageEditorWindow;
}

namespace zembra {

class BackgroundBuild;
class BackgroundUpload;
class FormatBarWidget;
class FreeWebSpaceDialog;
class HiddenFieldWidget;
class LoginDialog;
class PublishProgressDialog;
struct LoginEntry;
struct PublishEnvironment;

// frmMainForm, the page editor: one page of the open site at a time on its "Page Content"
// tab, the generated site in a browser on "View Site", and "Publish to Web". It shows the
// session's current page in its controls, writes what the user changes into it, and takes
// the rich-text editors' documents into the page's Para and Body before it calls a session
// operation that saves or leaves the page.
//
// The editors answer later than they are asked, so a command may wait for them, and timers
// and window-system events run meanwhile. A command that arrives then (a Page Down, a close,
// another site to open) is queued and runs when the one before has ended, so no command ever
// finds the page or the session half-way through another one.
class PageEditorWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageEditorWindow)

public:
    PageEditorWindow(std::unique_ptr<SiteSession> session,
                     int openTab,
                     const ProgramContext& context,
                     RunState& runState,
                     QWidget* parent = nullptr);
    ~PageEditorWindow() override;

    SiteSession& session() { return *m_session; }
    // The closing steps without closing: the open tab and the settings are saved before
    // another site takes this one's place. False when the session refuses.
    bool saveForReplacement();
    // Closes the window without its closing steps (they ran in saveForReplacement).
    void discard();

    // The caption: the site file's name followed by " - Zembra Site".
    static QString captionFor(const QString& sitePath);

    // Builds the site and shows its home page on the View Site tab (that tab is opened
    // unless keepTab). Refused while an operation runs.
    void ViewSite(bool keepTab = false);
    // Shows the "Page Content" tab (Edit Pages).
    void ShowPageContent();
    // Shows the "Page Content" tab and runs the body editor's find (Find Text).
    void FindText();
    // The reordering dialog; afterwards the editor shows its pages in their new order.
    void orderPages();
    // The batch picture import (modal); afterwards the editor shows the first new page on its
    // "Page Content" tab.
    void importImages();
    // Preview_Page of the current page in the preview window (pending edits saved and the
    // pages numbered first).
    void previewCurrentPage();
    // "Preview Page" of the menu: the current page, or the home page when the editor shows
    // another tab than "Page Content".
    void previewFromMenu();
    // Preview_Page with the demonstration flag, for the tutorial: the current page (its edits
    // saved, the pages not numbered again) in the preview window for six seconds, after which
    // the window closes by itself. A tenth of a second of its waits lasts tenthMilliseconds.
    void demonstratePreview(int tenthMilliseconds = 100);
    // Full-window editing of the current page's Body (or Para).
    void AdvancedEdit(bool body);
    // Page Down (34) and Page Up (33) move through the pages; other keys do nothing.
    void DoSpecialKeys(int keyCode);

    // The login dialog frmLogin, modeless (btnPublish and "Publish to the Internet"); its OK
    // stores the account and publishes. Refused while an operation runs.
    void showLogin();

    // The site's look changed (fonts, colours, layout): both rich-text editors show their
    // text again under the new style block and BODY tag. What was typed is kept: an editor
    // whose text cannot be taken keeps its document as it is.
    void restyleEditors();

    // Runs a command now, or after the command in progress when one is waiting for the
    // editors.
    void runCommand(const std::function<void()>& command);
    // A command is in progress.
    bool isActing() const { return m_acting > 0; }

    // The controls the tutorial drives and flashes: the option tabs, "Navigate by", the
    // View Site tab's update button, "View current page in full" and the "Publish to Web"
    // tab's publish button.
    QTabWidget* optionTabs() const;
    QComboBox* fileUnderBox() const;
    QAbstractButton* updateWebButton() const;
    QAbstractButton* viewPageButton() const;
    QAbstractButton* publishButton() const;

Q_SIGNALS:
    // The window has closed (its closing steps ran); the site is no longer open.
    void siteClosed();
    // A long operation starts (false) or ends (true): the main menus follow.
    void mainMenusEnabled(bool on);
    // The text of the main window's first status panel.
    void statusTextChanged(const QString& text);
    // The counter button: the hit counter's dialog is wanted.
    void counterRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picture preview's outline Shape1: 2415 x 1815 twips.
    static constexpr int OutlineWidth = 161;
    static constexpr int OutlineHeight = 121;

    // The controls of page_editor_window.ui and what Designer cannot give them
    // (page_editor_window_layout.cpp).
    void setUpControls();
    void createControlsWithArguments();
    void connectControls();

    // The page record.
    void showCurrentPage();
    void loadPageControls();
    void writeField(const QString& field, const QVariant& value);
    bool takeEditorsIntoPage();
    Status takeEditorInto(RichTextWidget* editor, const QString& field, HiddenFieldWidget* hiddenField);
    void reportUnloadedEditors();
    void handleRendererLost();
    void restartEditors();
    void reloadEditors();
    void movePage(const std::function<Status()>& move);
    void drainCommands();
    bool closeSession();
    void closeWindow();
    void handleBodyFieldChanged();
    void handleParaFieldChanged();
    void handleBodyFocusLost();
    void handleParaFocusLost();
    void setBodyFieldFromEditor(const QString& text);
    void waitForEditors();
    QString editorDocument(const QString& fieldText);

    // Organising pages (page_editor_window_organise.cpp).
    void selectFiling(FilingLevel level);
    void goToPage();
    void previewPage(bool homePage);
    // The preview window on a written page: modal, or for the tutorial's demonstration with
    // the length of its tenth of a second.
    void showPreviewWindow(const QString& page, std::optional<int> demonstrationTenth);
    // Page actions.
    void addPage();
    void deletePage();
    void setHomePage();
    void showTableBar(bool show);
    void handleFormatCommand(EditCommand command);
    void insertTable();
    void editInFullWindow(bool body);
    void buildAndShowSite(bool keepTab, const std::function<void()>& whenBuilt = {});
    void finishBuild(const std::function<void()>& whenBuilt);
    void lockForBuild(bool locked);
    void openHomePage();
    void handleTabChange(int index);
    void showPicture();
    void showAlignmentSketch();
    void selectPageImage();

    // View Site tab (page_editor_window_site_view.cpp).
    void setProgressText(const QString& text);
    void setStatusLabels(const QString& text);
    void clearProgress();
    void viewInBrowser();
    void editCurrentPage();

    // Publish to Web tab (page_editor_window_publish.cpp).
    void setUpPublishTab();
    void loadPublishControls();
    void chooseProvider(const QString& name);
    void showFtpSettings(bool show);
    void leavePublishBox(const QString& field);
    void openPublishedPage();
    void publishWithLogin(const LoginEntry& entry);
    PublishEnvironment publishEnvironment(MessageSink& messages);
    void uploadSite(const QString& user, const QString& password);
    void finishUpload();

    // Marks a command in progress for the length of a scope.
    class Acting
    {
    public:
        explicit Acting(PageEditorWindow& window) : m_window(window) { ++m_window.m_acting; }
        ~Acting() { --m_window.m_acting; }
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;

    private:
        PageEditorWindow& m_window;
    };

    std::unique_ptr<SiteSession> m_session;
    ProgramContext m_context;
    RunState& m_runState;
    MessageBoxSink m_messages{this};
    bool m_binding = false;
    bool m_discarded = false;
    int m_acting = 0;
    std::deque<std::function<void()>> m_queuedCommands;
    bool m_closePending = false;
    bool m_reloadPending = false;
    BackgroundBuild* m_build = nullptr;
    BackgroundUpload* m_upload = nullptr;
    QPointer<PublishProgressDialog> m_publishProgress;
    QPointer<LoginDialog> m_login;
    QPointer<FreeWebSpaceDialog> m_freeWebSpace;
    int m_rendererEnds = 0;

    std::unique_ptr<Ui::PageEditorWindow> m_ui;
    // Made in code: their constructors take arguments.
    FormatBarWidget* m_formatBar = nullptr;
    HiddenFieldWidget* m_txtParaContentHTML = nullptr;
    HiddenFieldWidget* m_txtBodyContentHTML = nullptr;
    QTimer* m_tmrClearProgress = nullptr;
};

} // namespace zembra
