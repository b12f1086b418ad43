#include "editor/tutorial_window.h"

#include "editor/page_editor_window.h"
#include "gui_support/flash_control.h"
#include "settings_dialogs/layout_dialog.h"
#include "support/folders.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_tutorial_window.h"

#include <utility>

#include <QComboBox>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace zembra {

namespace {

constexpr int PagesTab = 1;
constexpr int LastTab = 4;

// The page editor's option tabs.
constexpr int PageContentTab = 0;
constexpr int ViewSiteTab = 1;
constexpr int PublishTab = 2;

const QString PublishMessage = QStringLiteral("Can not publish demo site, why not make your own and try it out!");

void chooseText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

} // namespace

// One run of a Show Me script. Between its steps window events run (the waits and the
// flashes), so the user may close the tutorial, the editor or the layout dialog meanwhile:
// every step that follows a wait first asks going(), and the script stops when it says no.
// The run keeps guarded pointers only; the layout dialog it opens goes with it, and goes at
// once when the editor closes, since it works on the editor's open site.
class ShowMeRun
{
public:
    ShowMeRun(TutorialWindow& tutorial, PageEditorWindow& editor)
        : m_tutorial(&tutorial), m_editor(&editor), m_context(tutorial.m_context), m_tenth(tutorial.m_tenthMilliseconds)
    {}
    ~ShowMeRun()
    {
        delete m_layoutDialog;
        if (m_editor)
            m_editor->unsetCursor();
    }
    ShowMeRun(const ShowMeRun&) = delete;
    ShowMeRun& operator=(const ShowMeRun&) = delete;

    bool going() const { return m_tutorial && !m_tutorial->m_stopping && m_editor; }
    // The layout dialog's part of a script goes on while the user leaves the dialog open.
    bool dialogGoing() const { return going() && m_layoutDialog && m_layoutDialog->isVisible(); }

    // Valid until the next wait; ask going() first.
    PageEditorWindow& editor() const { return *m_editor; }
    LayoutDialog& layoutDialog() const { return *m_layoutDialog; }

    bool wait(int tenths)
    {
        WaitTenths(tenths, m_tenth);
        return going();
    }
    bool flash(QWidget* control, int times)
    {
        FlashControl(control, times, m_tenth);
        return going();
    }

    // ViewSite; the build runs in the background, and the script goes on once it has ended.
    bool viewSite()
    {
        m_editor->ViewSite();
        while (going() && m_editor->session().gOperationRunning)
            WaitTenths(1, m_tenth);
        return going();
    }

    // Preview_Page of the current page with the demonstration flag.
    bool demonstratePreview()
    {
        m_editor->demonstratePreview(m_tenth);
        return going();
    }

    // The layout dialog, modeless, with the hourglass. Closed by the user ("Apply" or its
    // window), it ends the script and the editors show the new look, as from the menu.
    void showLayoutDialog()
    {
        m_layoutDialog = new LayoutDialog(m_editor->session(), m_context, m_editor->window());
        LayoutDialog* dialog = m_layoutDialog;
        QObject::connect(m_editor, &PageEditorWindow::siteClosed, dialog, [dialog] { delete dialog; });
        QObject::connect(dialog, &LayoutDialog::lookApplied, m_editor, &PageEditorWindow::restyleEditors);
        dialog->setCursor(Qt::WaitCursor);
        dialog->show();
    }

    // The script closes the layout dialog without "Apply": the settings it changed stay
    // stored, the editors are not restyled.
    void closeLayoutDialog()
    {
        if (m_layoutDialog) {
            QObject::disconnect(m_layoutDialog, &LayoutDialog::lookApplied, nullptr, nullptr);
            m_layoutDialog->reject();
        }
        delete m_layoutDialog;
    }

private:
    QPointer<TutorialWindow> m_tutorial;
    QPointer<PageEditorWindow> m_editor;
    ProgramContext m_context;
    int m_tenth;
    QPointer<LayoutDialog> m_layoutDialog;
};

namespace {

// btnShowViewAll: the whole site built and shown on the View Site tab.
bool showWholeSite(ShowMeRun& run)
{
    run.editor().setCursor(Qt::WaitCursor);
    run.editor().optionTabs()->setCurrentIndex(ViewSiteTab);
    return run.flash(run.editor().updateWebButton(), 3) && run.viewSite() && run.wait(20);
}

// btnShowViewOnePage: the current page in the preview window, in the "Indexed" layout.
bool showOnePage(ShowMeRun& run)
{
    run.editor().setCursor(Qt::WaitCursor);
    run.editor().optionTabs()->setCurrentIndex(PageContentTab);
    if (!run.wait(10))
        return false;
    run.editor().session().settings().setValue(QStringLiteral("Site_Layout"), QStringLiteral("Indexed"));
    return run.flash(run.editor().viewPageButton(), 3) && run.demonstratePreview() && run.wait(20);
}

// btnShowFormat: "Navigate by" set to "Page Title", then the layout dialog chooses "Indexed"
// and "Layered" and closes without "Apply", and the page is previewed in its new layout.
bool showFormats(ShowMeRun& run)
{
    run.editor().setCursor(Qt::WaitCursor);
    // "Navigate by" is on the "Page Content" tab: the user is to see it flash.
    run.editor().optionTabs()->setCurrentIndex(PageContentTab);
    if (!run.flash(run.editor().fileUnderBox(), 3))
        return false;
    chooseText(run.editor().fileUnderBox(), QStringLiteral("Page Title"));
    if (!run.wait(20))
        return false;
    run.showLayoutDialog();
    if (!run.dialogGoing())
        return false;
    for (QWidget* frame : run.layoutDialog().lookFrames())
        frame->hide();
    run.layoutDialog().layoutFrame()->hide();
    if (!run.wait(10) || !run.dialogGoing())
        return false;
    run.layoutDialog().layoutFrame()->show();
    if (!run.wait(10) || !run.dialogGoing() || !run.flash(run.layoutDialog().layoutStyleFrame(), 1) ||
        !run.dialogGoing())
        return false;
    run.layoutDialog().layoutButton(QStringLiteral("Indexed"))->click();
    // The three panel frames come back as the chosen layout arranges them.
    run.layoutDialog().ResizeLayoutSection();
    if (!run.wait(32) || !run.dialogGoing() || !run.flash(run.layoutDialog().layoutStyleFrame(), 1) ||
        !run.dialogGoing())
        return false;
    run.layoutDialog().layoutButton(QStringLiteral("Layered"))->click();
    if (!run.wait(37) || !run.dialogGoing() || !run.flash(run.layoutDialog().applyButton(), 2) || !run.dialogGoing())
        return false;
    run.closeLayoutDialog();
    return run.flash(run.editor().viewPageButton(), 2) && run.demonstratePreview();
}

// btnShowPublish: the Publish to Web tab and its button; nothing is published.
bool showPublishing(ShowMeRun& run)
{
    run.editor().optionTabs()->setCurrentIndex(PublishTab);
    return run.flash(run.editor().publishButton(), 3) && run.wait(20);
}

} // namespace

TutorialWindow::TutorialWindow(PageEditorWindow& editor, ProgramContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmDemo>()), m_editor(&editor), m_context(std::move(context))
{
    TraceProc(QStringLiteral("frmDemo, Form_Load, Form Module"));
    m_ui->setupUi(this);
    m_ui->imgDemo->setPixmap(QPixmap(m_context.programFolder() + QLatin1Char('/') + LogoFileName));
    m_ui->tabDemo->setCurrentIndex(0);
    handleTabChanged(0);

    connect(m_ui->tabDemo, &QTabWidget::currentChanged, this, &TutorialWindow::handleTabChanged);
    connect(m_ui->btnNextTab, &QPushButton::clicked, this, &TutorialWindow::handleNextTab);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnShowViewAll, &QPushButton::clicked, this, [this] { runScript(&showWholeSite); });
    connect(m_ui->btnShowViewOnePage, &QPushButton::clicked, this, [this] { runScript(&showOnePage); });
    connect(m_ui->btnShowFormat, &QPushButton::clicked, this, [this] { runScript(&showFormats); });
    connect(m_ui->btnShowPublish, &QPushButton::clicked, this, [this] { runScript(&showPublishing, PublishMessage); });
    connect(&editor, &PageEditorWindow::siteClosed, this, &TutorialWindow::handleSiteClosed);

    editor.ShowPageContent();
    chooseText(editor.fileUnderBox(), QStringLiteral("(None)"));
}

TutorialWindow::~TutorialWindow() = default;

void TutorialWindow::setTenthMilliseconds(int milliseconds)
{
    m_tenthMilliseconds = std::max(1, milliseconds);
}

void TutorialWindow::handleTabChanged(int index)
{
    m_ui->btnNextTab->setVisible(index != LastTab);
    if (index == PagesTab && m_editor) {
        m_editor->ShowPageContent();
        activateWindow();
    }
}

void TutorialWindow::handleNextTab()
{
    const int index = m_ui->tabDemo->currentIndex();
    if (index < LastTab)
        m_ui->tabDemo->setCurrentIndex(index + 1);
}

// The tutorial closes (and goes), and with it the editor of the tutorial site, unless the
// editor's closing is what closes the tutorial. A running script stops at its next step.
void TutorialWindow::done(int result)
{
    const bool closedBefore = std::exchange(m_stopping, true);
    QDialog::done(result);
    if (closedBefore)
        return;
    deleteLater();
    if (m_editorClosing || !m_editor)
        return;
    m_editorClosing = true;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_editor->parentWidget()))
        frame->close();
    else
        m_editor->close();
}

void TutorialWindow::handleSiteClosed()
{
    m_editorClosing = true;
    done(QDialog::Rejected);
}

void TutorialWindow::runScript(bool (*script)(ShowMeRun&), const QString& closingMessage)
{
    if (m_scriptRunning || m_stopping || !m_editor)
        return;
    m_scriptRunning = true;
    setShowMeEnabled(false);
    const QPointer<TutorialWindow> self(this);
    bool finished = false;
    {
        ShowMeRun run(*this, *m_editor);
        showMinimized();
        finished = script(run);
    }
    // The tutorial may have gone while the script waited.
    if (!self)
        return;
    m_scriptRunning = false;
    setShowMeEnabled(true);
    if (!m_stopping) {
        showNormal();
        activateWindow();
        if (finished && !closingMessage.isEmpty())
            m_messages.inform(closingMessage, ProgramTitle, MessageIcon::None);
    }
    Q_EMIT scriptFinished();
}

void TutorialWindow::setShowMeEnabled(bool on)
{
    for (QPushButton* button :
         {m_ui->btnShowViewAll, m_ui->btnShowViewOnePage, m_ui->btnShowFormat, m_ui->btnShowPublish})
        button->setEnabled(on);
}

} // namespace zembra
