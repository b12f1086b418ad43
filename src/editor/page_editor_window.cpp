/*
 * Edits one open site's pages. The line edits, check boxes and combos write straight into the
 * current page record as they change, while the two rich text editors (Para and Body) keep their
 * own documents, which are taken back into the record only when dirty: on focus loss, before a
 * move or full-window edit, and on close. Each user command goes through runCommand, which queues
 * it while m_acting is above zero, runs it inside an Acting scope, and drains the queue
 * afterwards; a close that arrives meanwhile is deferred the same way. m_binding stops write-back
 * while the controls are filled from the record, and the hidden fields mirror the text last given
 * to or taken from each editor.
 */
#include "editor/page_editor_window.h"

#include "editor/background_build.h"
#include "editor/editor_document.h"
#include "editor/format_bar_widget.h"
#include "editor/hidden_field_widget.h"
#include "editor/image_file_dialog.h"
#include "editor/web_edit_dialog.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/open_document.h"
#include "ordering/order_numbers.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_page_editor_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace zembra {

namespace {

// Codes handed to DoSpecialKeys, which ignores every other code; eventFilter maps Qt's PageUp and
// PageDown keys onto them.
constexpr int PageUpKey = 33;
constexpr int PageDownKey = 34;

// Names of the page record's fields, shared by the controls, the editors and the table bar test.
const QString Title = QStringLiteral("Title");
const QString Category = QStringLiteral("Category");
const QString Section = QStringLiteral("Section");
const QString Body = QStringLiteral("Body");
const QString Para = QStringLiteral("Para");

// Puts a text into a combo box: the list entry that matches it in any case, else (when the box
// takes free text) the text itself.
void setComboText(QComboBox* box, const QString& text)
{
    const int index = box->findText(text, Qt::MatchFixedString);
    // When a fixed list has no match, the box is left with no selection, so a previous page's
    // entry never stays showing.
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(-1);
}

// The hidden fields hold the text last given to or taken from an editor; setBodyFieldFromEditor
// compares against the Body one to skip unchanged text.
void setHiddenField(HiddenFieldWidget* field, const QString& text)
{
    field->setPlainText(text);
}

} // namespace

PageEditorWindow::PageEditorWindow(std::unique_ptr<SiteSession> session,
                                   int openTab,
                                   const ProgramContext& context,
                                   RunState& runState,
                                   QWidget* parent)
    : QWidget(parent), m_session(std::move(session)), m_context(context), m_runState(runState),
      m_ui(std::make_unique<Ui::PageEditorWindow>())
{
    TraceProc(QStringLiteral("frmMainForm, Form_Load, Form Module"));
    setUpControls();
    setWindowTitle(captionFor(m_session->sitePath()));
    connectControls();
    setUpPublishTab();

    // While this scope keeps m_acting above zero, any command raised by the setup below is queued
    // by runCommand instead of running before the window is complete.
    const Acting acting(*this);
    // Keeps the File_Under handler from writing the value it is being given straight back into the
    // settings.
    m_binding = true;
    setComboText(m_ui->cmbFileUnder, m_session->settings().text(QStringLiteral("File_Under")));
    m_binding = false;
    // Set here directly, because the combo's change handler does not run when the stored text
    // leaves the selection unchanged.
    m_ui->fraTopicAndSubject->setVisible(m_ui->cmbFileUnder->currentText() == QLatin1String("Topic/Subject"));
    if (m_session->hasPages()) {
        showCurrentPage();
    } else {
        m_ui->frmPageContent->hide();
        m_ui->invitation->show();
    }
    // openTab is clamped to the tabs that exist: with three tabs, 7 opens tab 2 and -1 opens tab
    // 0.
    m_ui->tabEditOptions->setCurrentIndex(std::clamp(openTab, 0, m_ui->tabEditOptions->count() - 1));
}

PageEditorWindow::~PageEditorWindow()
{
    // The editors and the publish tab's boxes lose the focus while the window goes away;
    // the session goes first.
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->DHTMLBody,
                                                            m_ui->DHTMLPara,
                                                            m_ui->txtFields_8,
                                                            m_ui->txtFields_11,
                                                            m_ui->txtFields_12,
                                                            m_ui->txtFields_13})
        disconnect(control, nullptr, this, nullptr);
    delete m_build; // waits for a build that still runs
}

QString PageEditorWindow::captionFor(const QString& sitePath)
{
    return FileNameOf(sitePath) + QStringLiteral(" - Zembra Site");
}

void PageEditorWindow::connectControls()
{
    // Wraps a member action so its click goes through runCommand, waiting behind any command
    // already running.
    const auto command = [this](void (PageEditorWindow::*action)()) {
        return [this, action] {
            runCommand([this, action] { (this->*action)(); });
        };
    };
    connect(m_ui->cmdAdd_0, &QAbstractButton::clicked, this, command(&PageEditorWindow::addPage));
    connect(m_ui->cmdAdd_1, &QAbstractButton::clicked, this, command(&PageEditorWindow::addPage));
    connect(m_ui->cmdDelete, &QAbstractButton::clicked, this, command(&PageEditorWindow::deletePage));
    // AdvancedEdit goes through runCommand itself, so these buttons call it directly.
    connect(m_ui->btnAdvancedEdit_0, &QAbstractButton::clicked, this, [this] { AdvancedEdit(false); });
    connect(m_ui->btnAdvancedEdit_1, &QAbstractButton::clicked, this, [this] { AdvancedEdit(true); });
    connect(m_ui->btnHompage, &QAbstractButton::clicked, this, command(&PageEditorWindow::setHomePage));
    connect(m_ui->btnViewSection, &QAbstractButton::clicked, this, &PageEditorWindow::previewCurrentPage);
    connect(m_ui->btnSelectPageImage, &QAbstractButton::clicked, this, &PageEditorWindow::selectPageImage);
    connect(m_ui->cmdGoTo, &QAbstractButton::clicked, this, &PageEditorWindow::goToPage);
    connect(m_ui->btnChangeOrder, &QAbstractButton::clicked, this, &PageEditorWindow::orderPages);
    connect(m_ui->btnSelectCat, &QAbstractButton::clicked, this, [this] { selectFiling(FilingLevel::Topic); });
    connect(m_ui->btnSection, &QAbstractButton::clicked, this, [this] { selectFiling(FilingLevel::Subject); });
    connect(m_ui->btnImportImages, &QAbstractButton::clicked, this, &PageEditorWindow::importImages);
    connect(m_ui->btnAddCounter, &QAbstractButton::clicked, this, &PageEditorWindow::counterRequested);
    const std::pair<QAbstractButton*, Status (SiteSession::*)()> moves[] = {
        {m_ui->navFirst, &SiteSession::moveFirst},
        {m_ui->navPrevious, &SiteSession::movePrevious},
        {m_ui->navNext, &SiteSession::moveNext},
        {m_ui->navLast, &SiteSession::moveLast},
    };
    for (const auto& [button, move] : moves) {
        // Each button's lambda keeps its own copy of the session move; movePage takes the editors'
        // text into the page before that move runs.
        const auto step = move;
        connect(button, &QAbstractButton::clicked, this, [this, step] {
            runCommand([this, step] { movePage([this, step] { return (m_session.get()->*step)(); }); });
        });
    }
    // The format bar and the table bar share one path into handleFormatCommand, each command
    // queued like any other.
    const auto format = [this](EditCommand command) {
        runCommand([this, command] { handleFormatCommand(command); });
    };
    connect(m_formatBar, &FormatBarWidget::commandRequested, this, format);
    connect(m_formatBar, &FormatBarWidget::tableRequested, this, [this] { runCommand([this] { insertTable(); }); });
    connect(m_ui->frmTableButtons, &TableBarWidget::commandRequested, this, format);
    connect(m_ui->btnUpdateWeb, &QAbstractButton::clicked, this, [this] { ViewSite(); });
    connect(m_ui->btnEditCurrentPage, &QAbstractButton::clicked, this, command(&PageEditorWindow::editCurrentPage));
    connect(m_ui->btnViewInBrowesr, &QAbstractButton::clicked, this, command(&PageEditorWindow::viewInBrowser));

    const std::pair<QLineEdit*, QString> boxes[] = {{m_ui->txtFields_3, Title},
                                                    {m_ui->txtFields_1, Category},
                                                    {m_ui->txtFields_2, Section},
                                                    {m_ui->txtFields_6, QStringLiteral("Image")},
                                                    {m_ui->txtFields_7, QStringLiteral("Image_Strap")}};
    for (const auto& [box, field] : boxes) {
        const QString name = field;
        // An emptied Topic or Subject is stored as Null: the generator reads Null as
        // "not filed there".
        const bool emptyIsNull = field == Category || field == Section;
        // Every keystroke writes the field at once; writeField drops it while m_binding is set or
        // no page is current.
        connect(box, &QLineEdit::textChanged, this, [this, name, emptyIsNull](const QString& text) {
            showAlignmentSketch();
            writeField(name, emptyIsNull && text.isEmpty() ? QVariant() : QVariant(text));
        });
        // The filter gives these boxes PageUp/PageDown navigation and select-all on focus; the
        // image path box gets neither.
        if (box != m_ui->txtFields_6)
            box->installEventFilter(this);
    }
    connect(m_ui->txtFields_6, &QLineEdit::textChanged, this, &PageEditorWindow::showPicture);
    connect(m_ui->chkInclude, &QCheckBox::toggled, this, [this](bool on) {
        // Check boxes are stored as -1 for on and 0 for off.
        writeField(QStringLiteral("Show_Page"), on ? -1 : 0);
    });
    connect(m_ui->chkAutoIntro, &QCheckBox::toggled, this, [this](bool on) {
        writeField(QStringLiteral("AutoIntro"), on ? -1 : 0);
        m_ui->frmIntro->setVisible(!on);
    });
    connect(m_ui->cmbImageAlign, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        writeField(QStringLiteral("Image_Align"), text);
        showAlignmentSketch();
    });
    connect(m_ui->cmbImageSize, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        writeField(QStringLiteral("Image_Size"), text);
    });
    m_ui->cmbImageAlign->installEventFilter(this);
    m_ui->cmbImageSize->installEventFilter(this);
    // The size combo takes free text, so its inner line edit is filtered too for PageUp/PageDown;
    // eventFilter leaves it out of select-all.
    m_ui->cmbImageSize->lineEdit()->installEventFilter(this);
    connect(m_ui->cmbFileUnder, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // While the constructor binds the stored value, the settings are left alone, but the
        // Topic/Subject frame is still updated.
        if (!m_binding)
            m_session->settings().setValue(QStringLiteral("File_Under"), text);
        m_ui->fraTopicAndSubject->setVisible(text == QLatin1String("Topic/Subject"));
    });
    connect(m_ui->DHTMLBody, &RichTextWidget::focusLost, this, &PageEditorWindow::handleBodyFocusLost);
    connect(m_ui->DHTMLPara, &RichTextWidget::focusLost, this, &PageEditorWindow::handleParaFocusLost);
    connect(m_ui->DHTMLBody, &RichTextWidget::rendererLost, this, &PageEditorWindow::handleRendererLost);
    connect(m_ui->DHTMLPara, &RichTextWidget::rendererLost, this, &PageEditorWindow::handleRendererLost);
    connect(m_ui->tabEditOptions, &QTabWidget::currentChanged, this, &PageEditorWindow::handleTabChange);
    connect(m_tmrClearProgress, &QTimer::timeout, this, &PageEditorWindow::clearProgress);
}

// ---- The page record ----

void PageEditorWindow::runCommand(const std::function<void()>& command)
{
    // A command that arrives while m_acting is above zero is queued in arrival order and runs once
    // the running command has returned.
    if (m_acting > 0) {
        m_queuedCommands.push_back(command);
        return;
    }
    {
        const Acting acting(*this);
        command();
    }
    // Draining starts only after the Acting scope above has ended, when m_acting is back to zero.
    drainCommands();
}

// The commands that arrived while others waited, then a close that was asked for meanwhile.
void PageEditorWindow::drainCommands()
{
    // Each queued command runs in its own Acting scope, so any command it raises goes behind the
    // rest; a discard stops the drain.
    while (m_acting == 0 && !m_discarded && !m_queuedCommands.empty()) {
        const std::function<void()> next = std::move(m_queuedCommands.front());
        m_queuedCommands.pop_front();
        const Acting acting(*this);
        next();
    }
    // A close that closeEvent deferred runs only once the queue is empty, so queued commands
    // finish before the session closes.
    if (m_acting == 0 && m_closePending && !m_discarded) {
        m_closePending = false;
        closeWindow();
    }
}

void PageEditorWindow::waitForEditors()
{
    (void)m_ui->DHTMLBody->waitWhileBusy();
    (void)m_ui->DHTMLPara->waitWhileBusy();
}

void PageEditorWindow::writeField(const QString& field, const QVariant& value)
{
    // While the controls are being filled from the record, their change signals must not write
    // back; with no current page there is no record to write.
    if (m_binding || !m_session->pages().hasCurrent())
        return;
    m_session->pages().current().setValue(field, value);
}

// The page set moved (or was refreshed): show its current page.
void PageEditorWindow::showCurrentPage()
{
    // Waits first, so an editor still working on the old page finishes before the controls change.
    waitForEditors();
    PageSet& pages = m_session->pages();
    if (!pages.hasCurrent()) {
        m_ui->frmPageContent->setVisible(false);
        m_ui->invitation->setVisible(true);
        return;
    }
    m_ui->invitation->setVisible(false);
    m_ui->frmPageContent->setVisible(true);
    m_ui->navCaption->setText(m_session->navigatorText());
    // position() counts from zero while the trace counts from one: the first page traces AbsPos=1.
    TraceProc(QStringLiteral("datPrimaryRS_Reposition AbsPos="), pages.position() + 1);
    // The table bar is shown when Body contains "table" in any case, for example a <TABLE> tag;
    // any other use of the word also shows it.
    showTableBar(pages.current().text(Body).contains(QLatin1String("table"), Qt::CaseInsensitive));
    loadPageControls();
    // loadPageControls gives both editors new documents; their load state is read only after both
    // have finished.
    waitForEditors();
    reportUnloadedEditors();
}

// An editor whose document did not load is read-only and is never read back: the page keeps
// what the site file holds.
void PageEditorWindow::reportUnloadedEditors()
{
    // Only the first editor that failed to load is reported, so one message appears even when both
    // fail.
    for (RichTextWidget* editor : {m_ui->DHTMLBody, m_ui->DHTMLPara}) {
        if (editor->isLoaded())
            continue;
        qCWarning(zembraLog).noquote() << editor->objectName() << "not loaded:" << editor->loadFailure();
        m_messages.inform(QStringLiteral("The text of this page could not be shown in the editor. It is shown "
                                         "read-only, and the page keeps the text it has."),
                          ProgramTitle,
                          MessageIcon::Warning);
        return;
    }
}

// The editors may share a renderer process, and each hears of its end in its own time: one
// message, and both editors loaded again until no further end has been heard of meanwhile.
// The engine starts a new renderer only once it has finished with the old one, so the
// reload waits for the next turn of the event loop.
void PageEditorWindow::handleRendererLost()
{
    // Every end is counted so restartEditors can see whether another end arrived while it was
    // reloading.
    ++m_rendererEnds;
    // While a reload is already scheduled, further ends are only counted.
    if (m_reloadPending)
        return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] { runCommand([this] { restartEditors(); }); });
}

void PageEditorWindow::restartEditors()
{
    {
        m_messages.inform(QStringLiteral("The page editor stopped unexpectedly and has been started again. The page "
                                         "is shown as it was last kept; what was typed since then is lost."),
                          ProgramTitle,
                          MessageIcon::Warning);
        constexpr int Attempts = 3;
        // Up to three reloads. A reload is repeated only when m_rendererEnds rose during it: an
        // end heard during the first reload causes a second one, and if ends keep arriving, it
        // stops after the third.
        for (int attempt = 0; attempt < Attempts; ++attempt) {
            const int ends = m_rendererEnds;
            reloadEditors();
            if (ends == m_rendererEnds)
                break;
        }
        // Cleared only after the reloads, so ends heard while they ran do not schedule another
        // restart.
        m_reloadPending = false;
        reportUnloadedEditors();
    }
}

// Both editors show the page's Para and Body again.
void PageEditorWindow::reloadEditors()
{
    // With no current page there is nothing to show, and the editors are left as they are.
    if (!m_session->pages().hasCurrent())
        return;
    const FieldRecord& page = m_session->pages().current();
    setHiddenField(m_txtParaContentHTML, page.text(Para));
    setHiddenField(m_txtBodyContentHTML, page.text(Body));
    // Cleared so handleBodyFieldChanged loads Body into the editor instead of taking it for the
    // editor's own text.
    m_session->gWrittingBodyChange = false;
    handleParaFieldChanged();
    handleBodyFieldChanged();
    waitForEditors();
}

void PageEditorWindow::restyleEditors()
{
    // Runs as a queued command. Each editor's unsaved changes are taken into the page first, and
    // only then is the editor given a new document built from the field text.
    runCommand([this] {
        if (!m_session->pages().hasCurrent())
            return;
        waitForEditors();
        // An editor whose changes could not be read is not reloaded, so what was typed there is
        // not replaced.
        if (auto taken = takeEditorInto(m_ui->DHTMLPara, Para, m_txtParaContentHTML); taken)
            handleParaFieldChanged();
        else
            qCWarning(zembraLog).noquote() << "first paragraph editor not restyled:" << taken.error();
        if (auto taken = takeEditorInto(m_ui->DHTMLBody, Body, m_txtBodyContentHTML); taken) {
            m_session->gWrittingBodyChange = false;
            handleBodyFieldChanged();
        } else {
            qCWarning(zembraLog).noquote() << "body editor not restyled:" << taken.error();
        }
        waitForEditors();
    });
}

void PageEditorWindow::loadPageControls()
{
    // Needs a current page; showCurrentPage calls this only after checking hasCurrent.
    const FieldRecord& page = m_session->pages().current();
    m_binding = true;
    m_ui->txtFields_3->setText(page.text(Title));
    m_ui->txtFields_1->setText(page.text(Category));
    m_ui->txtFields_2->setText(page.text(Section));
    m_ui->txtFields_6->setText(page.text(QStringLiteral("Image")));
    m_ui->txtFields_7->setText(page.text(QStringLiteral("Image_Strap")));
    m_ui->txtArtID->setText(page.text(QStringLiteral("ArtID")));
    m_ui->chkInclude->setChecked(page.yes(QStringLiteral("Show_Page")));
    m_ui->chkAutoIntro->setChecked(page.yes(QStringLiteral("AutoIntro")));
    setComboText(m_ui->cmbImageAlign, page.text(QStringLiteral("Image_Align")));
    setComboText(m_ui->cmbImageSize, page.text(QStringLiteral("Image_Size")));
    setHiddenField(m_txtParaContentHTML, page.text(Para));
    setHiddenField(m_txtBodyContentHTML, page.text(Body));
    m_binding = false;
    // Set after binding because toggled does not fire when the box keeps its state from the
    // previous page.
    m_ui->frmIntro->setVisible(!m_ui->chkAutoIntro->isChecked());
    showPicture();
    showAlignmentSketch();
    // Both editors are reloaded from the hidden fields, Para first, then Body.
    handleParaFieldChanged();
    handleBodyFieldChanged();
}

QString PageEditorWindow::editorDocument(const QString& fieldText)
{
    return editorDocumentHtml(m_session->settings(), m_context.TempFolder(), m_messages, fieldText, true);
}

// The body field changed: the editor shows it, unless the text came from the editor itself.
void PageEditorWindow::handleBodyFieldChanged()
{
    // When gWrittingBodyChange is set, the text came from the editor itself, so the editor is not
    // reloaded with what it just produced.
    if (!m_session->gWrittingBodyChange) {
        m_ui->DHTMLBody->setDocumentHtml(editorDocument(m_txtBodyContentHTML->toPlainText()));
        m_ui->frmIntro->setVisible(!m_ui->chkAutoIntro->isChecked());
    }
    // Always cleared here, so the flag covers exactly one change.
    m_session->gWrittingBodyChange = false;
}

void PageEditorWindow::handleParaFieldChanged()
{
    m_ui->DHTMLPara->setDocumentHtml(editorDocument(m_txtParaContentHTML->toPlainText()));
}

void PageEditorWindow::setBodyFieldFromEditor(const QString& text)
{
    // When the text is unchanged, nothing is written, so the page record is not touched.
    if (text == m_txtBodyContentHTML->toPlainText()) {
        m_session->gWrittingBodyChange = false;
        return;
    }
    // Set before handleBodyFieldChanged runs, so that call skips reloading the editor.
    m_session->gWrittingBodyChange = true;
    setHiddenField(m_txtBodyContentHTML, text);
    writeField(Body, text);
    handleBodyFieldChanged();
}

// Only a document the user (or a command) changed is taken back: the browser writes the HTML
// it was given in its own way, and that alone must not count as an edit of the page. An
// editor that does not answer keeps its changes; they are taken at the next save or move.
void PageEditorWindow::handleBodyFocusLost()
{
    if (!m_session->pages().hasCurrent())
        return;
    // Commands raised while the text is being taken back are queued behind this step.
    const Acting acting(*this);
    // A failure to read the HTML is stored in dirty, so one warning below covers both the dirty
    // check and the read.
    auto dirty = m_ui->DHTMLBody->isDirty();
    if (dirty && *dirty) {
        auto html = m_ui->DHTMLBody->documentHtml();
        if (html) {
            setBodyFieldFromEditor(editorFieldText(*html));
            (void)m_ui->DHTMLBody->markClean();
        } else {
            dirty = html.failure();
        }
    }
    if (!dirty)
        qCWarning(zembraLog).noquote() << "body editor not read:" << dirty.error();
    TraceProc(QStringLiteral("DHTMLBody_LostFocus gWrittingBodyChange=") +
              (m_session->gWrittingBodyChange ? QStringLiteral("True") : QStringLiteral("False")));
}

void PageEditorWindow::handleParaFocusLost()
{
    if (!m_session->pages().hasCurrent())
        return;
    const Acting acting(*this);
    // On failure the Para editor keeps its changes and is not reloaded; they are taken again at
    // the next save or move.
    if (auto taken = takeEditorInto(m_ui->DHTMLPara, Para, m_txtParaContentHTML); !taken) {
        qCWarning(zembraLog).noquote() << "first paragraph editor not read:" << taken.error();
        return;
    }
    handleParaFieldChanged();
}

// Takes an editor's document into the page when it has unsaved changes.
Status PageEditorWindow::takeEditorInto(RichTextWidget* editor, const QString& field, HiddenFieldWidget* hiddenField)
{
    // Three outcomes: the dirty check fails and that failure is returned; the document is clean
    // and nothing happens; or it is dirty, and its text goes into the record and the hidden field
    // before the editor is marked clean.
    auto dirty = editor->isDirty();
    if (!dirty)
        return dirty.failure();
    if (!*dirty)
        return {};
    if (editor == m_ui->DHTMLBody)
        TraceProc(QStringLiteral("datPrimaryRS_Validate  DHTMLBody.IsDirty=true"));
    auto html = editor->documentHtml();
    if (!html)
        return html.failure();
    const QString text = editorFieldText(*html);
    // Written straight into the record, past writeField's m_binding check; every caller has
    // already made sure a page is current.
    m_session->pages().current().setValue(field, text);
    setHiddenField(hiddenField, text);
    if (auto clean = editor->markClean(); !clean)
        qCWarning(zembraLog).noquote() << "taken again at the next save:" << clean.error();
    return {};
}

// Before the page is saved or left: the editors' unsaved documents go into Para and Body.
// When an editor does not answer, its changes cannot be taken: the user chooses between
// staying on the page (false) and going on without them (true); the page keeps its stored text.
bool PageEditorWindow::takeEditorsIntoPage()
{
    TraceProc(QStringLiteral("datPrimaryRS_Validate"));
    if (!m_session->pages().hasCurrent())
        return true;
    // Para is taken first; Body is taken only when Para succeeded, so a Para failure leaves Body's
    // changes in its editor.
    Status taken = takeEditorInto(m_ui->DHTMLPara, Para, m_txtParaContentHTML);
    if (taken)
        taken = takeEditorInto(m_ui->DHTMLBody, Body, m_txtBodyContentHTML);
    if (taken)
        return true;
    const Answer answer = m_messages.ask(
        QStringLiteral("The text typed into this page could not be taken from the editor: ") + taken.error() +
            QStringLiteral("\n\nGo on without it? The page then keeps the text it had when it was "
                           "last saved."),
        ProgramTitle,
        MessageButtons::YesNo,
        MessageIcon::Warning);
    return answer == Answer::Yes;
}

// Saves the page (the editors' text first) and moves with one of the session's moves; the
// page stays when it could not be saved.
void PageEditorWindow::movePage(const std::function<Status()>& move)
{
    if (!takeEditorsIntoPage())
        return;
    if (auto moved = move(); !moved)
        m_messages.inform(moved.error(), ProgramTitle, MessageIcon::Critical);
    // Runs even when the move failed, so the controls show wherever the page set now stands.
    showCurrentPage();
}

// ---- Page actions ----

void PageEditorWindow::addPage()
{
    // The current page's editor text goes in first; a No answer keeps the user on this page and
    // adds nothing.
    if (!takeEditorsIntoPage())
        return;
    if (auto added = m_session->addPage(); !added) {
        m_messages.inform(added.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    m_ui->navCaption->setText(QStringLiteral("*"));
    showCurrentPage();
    m_ui->tabContentIntro->setCurrentIndex(0);
    m_ui->txtFields_3->setFocus();
}

void PageEditorWindow::deletePage()
{
    if (!m_session->pages().hasCurrent())
        return;
    // Both a failed call and a false answer (no page deleted) leave the window as it is.
    auto deleted = m_session->deletePage(m_messages);
    if (!deleted || !*deleted)
        return;
    showCurrentPage();
    // The focus goes to a box only when a page remains; otherwise the invitation is showing.
    if (m_session->hasPages())
        m_ui->txtFields_1->setFocus();
    m_ui->tabContentIntro->setCurrentIndex(0);
}

void PageEditorWindow::setHomePage()
{
    m_session->setHomePage(m_messages);
    m_ui->txtFields_3->setFocus();
}

void PageEditorWindow::DoSpecialKeys(int keyCode)
{
    // Any key but the two page keys is ignored, and so are the page keys while a long operation
    // runs.
    if ((keyCode != PageUpKey && keyCode != PageDownKey) || m_session->gOperationRunning)
        return;
    runCommand([this, keyCode] { movePage([this, keyCode] { return m_session->DoSpecialKeys(keyCode); }); });
}

void PageEditorWindow::showTableBar(bool show)
{
    m_ui->frmTableButtons->setVisible(show);
}

void PageEditorWindow::handleFormatCommand(EditCommand command)
{
    // m_runState is held by reference, so the advice is shown once for every window that shares
    // it.
    if (command == EditCommand::Image && !m_runState.imageAdviceShown) {
        m_messages.inform(QStringLiteral("The best alignments to use for images are Left or Right. This advice will "
                                         "appear just once."),
                          ProgramTitle,
                          MessageIcon::None);
        m_runState.imageAdviceShown = true;
    }
    // When the editor refuses the command, nothing is read back and the page is left as it was.
    if (!m_ui->DHTMLBody->ExecCommand(command)) {
        m_messages.inform(QStringLiteral("Can not perform that operation at this time. You may need to select a "
                                         "different item in the edit box."),
                          QStringLiteral("Can not perform operation"),
                          MessageIcon::Critical);
        return;
    }
    // The command's change stays in the editor when it cannot be read now, and is taken later.
    auto html = m_ui->DHTMLBody->documentHtml();
    if (!html) {
        qCWarning(zembraLog).noquote() << "body editor not read:" << html.error();
        return;
    }
    // The new text goes through setBodyFieldFromEditor, so an unchanged document writes nothing.
    setBodyFieldFromEditor(editorFieldText(*html));
    (void)m_ui->DHTMLBody->markClean();
}

void PageEditorWindow::ShowPageContent()
{
    m_ui->tabEditOptions->setCurrentIndex(0);
}

void PageEditorWindow::FindText()
{
    runCommand([this] {
        ShowPageContent();
        m_ui->DHTMLBody->ExecCommand(EditCommand::FindText);
    });
}

void PageEditorWindow::insertTable()
{
    const Answer answer = m_messages.ask(QStringLiteral("Would you like your table to have borders?"),
                                         QStringLiteral("Table Insert"),
                                         MessageButtons::YesNoCancel,
                                         MessageIcon::Question);
    // Yes gives a table with borders and No one without; only Cancel stops.
    if (answer == Answer::Cancel)
        return;
    auto html = m_ui->DHTMLBody->documentHtml();
    if (!html) {
        m_messages.inform(
            QStringLiteral("The table could not be added: ") + html.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    showTableBar(true);
    // The editor is reloaded with its current text with the table template added at the end.
    m_ui->DHTMLBody->setDocumentHtml(editorDocument(editorFieldText(*html) + tableTemplateHtml(answer == Answer::Yes)));
    // The table reaches the body field when the editor's text is next taken back.
    if (auto marked = m_ui->DHTMLBody->evaluate(QStringLiteral("window.zbrDirty = true; true")); !marked) {
        m_messages.inform(
            QStringLiteral("The table could not be added: ") + marked.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    m_messages.inform(QStringLiteral("A new table has been added to the bottom of this page. Use the button bar at "
                                     "the bottom to add rows and columns"),
                      ProgramTitle,
                      MessageIcon::Information);
}

void PageEditorWindow::AdvancedEdit(bool body)
{
    runCommand([this, body] { editInFullWindow(body); });
}

void PageEditorWindow::editInFullWindow(bool body)
{
    PageSet& pages = m_session->pages();
    // Nothing happens during a long operation, without a page, or when the editors' text could not
    // be taken and the user stays.
    if (m_session->gOperationRunning || !pages.hasCurrent() || !takeEditorsIntoPage())
        return;
    // Saved first so the dialog, which reads the database by page id, sees the text just taken
    // from the editors.
    if (auto saved = pages.saveCurrent(); !saved) {
        m_messages.inform(saved.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    {
        // The dialog is scoped so it is gone before the page is read again below.
        WebEditDialog dialog(m_session->database(),
                             pages.currentId(),
                             body ? Body : Para,
                             m_session->settings(),
                             m_context.LocalImagesFolder(),
                             m_context.TempFolder(),
                             this);
        dialog.exec();
    }
    // Saved or cancelled, the page shows what the site file holds now.
    if (auto reread = pages.moveTo(pages.position()); !reread)
        m_messages.inform(reread.error(), ProgramTitle, MessageIcon::Critical);
    // Shown even when the reread failed, so the controls match the page set's state.
    showCurrentPage();
}

void PageEditorWindow::handleTabChange(int index)
{
    if (index == 0) {
        if (m_ui->frmPageContent->isVisible())
            m_ui->txtFields_3->setFocus();
        m_session->gSiteChanged = true;
    } else if (index == 1) {
        m_ui->btnUpdateWeb->setFocus();
    } else if (index == 2 && m_ui->btnPublish->isVisibleTo(this) && m_ui->btnPublish->isEnabled()) {
        m_ui->btnPublish->setFocus();
    }
}

// The preview: at its own size in the outline's top left corner, or squeezed into the outline
// when it is wider or taller.
void PageEditorWindow::showPicture()
{
    const QString path = m_ui->txtFields_6->text();
    if (path.isEmpty()) {
        m_ui->imgImage->clear();
        m_ui->imgImage->hide();
        return;
    }
    const QPixmap picture(path);
    // A file that is not a readable picture leaves the previous preview showing.
    if (picture.isNull())
        return;
    QSize size = picture.size();
    // Either side over the outline gives the full outline size: a picture wider than OutlineWidth
    // gets OutlineWidth by OutlineHeight, whatever its own shape.
    if (size.width() > OutlineWidth || size.height() > OutlineHeight)
        size = QSize(OutlineWidth, OutlineHeight);
    m_ui->imgImage->setPixmap(picture);
    m_ui->imgImage->setGeometry(QRect(QPoint(0, 0), size));
    m_ui->imgImage->show();
}

void PageEditorWindow::showAlignmentSketch()
{
    // Compared in lower case, so "Left" shows the left sketch; any other text hides all three.
    const QString align = m_ui->cmbImageAlign->currentText().toLower();
    const std::pair<QLabel*, QLatin1String> sketches[] = {{m_ui->imgImageLeft, QLatin1String("left")},
                                                          {m_ui->imgImageRight, QLatin1String("right")},
                                                          {m_ui->imgImageCenter, QLatin1String("center")}};
    for (const auto& [sketch, name] : sketches)
        sketch->setVisible(name == align);
}

void PageEditorWindow::selectPageImage()
{
    Select_Image_File(this,
                      QStringLiteral("Select an image for this page"),
                      m_context.LocalImagesFolder(),
                      m_ui->txtFields_6,
                      m_ui->imgImage,
                      m_messages);
}

// ---- Window events ----

// The closing steps: the editors' text is taken into the page, then the session saves the
// open tab, the settings and the page. When the site file cannot be written the session
// offers a way out (try again, a copy saved elsewhere, or closing without saving).
bool PageEditorWindow::closeSession()
{
    const Acting acting(*this);
    // During a long operation the editors are not read, and the session closes with the page as it
    // is stored.
    if (!m_session->gOperationRunning && !takeEditorsIntoPage())
        return false;
    return m_session->close(m_ui->tabEditOptions->currentIndex(), m_messages, [this] {
        return SelectFile(
            this, QStringLiteral("Save a copy of the site as"), FolderOf(m_session->sitePath()), SiteFileFilter);
    });
}

bool PageEditorWindow::saveForReplacement()
{
    // Uses the same steps as closing the window, including the session's way out when the file
    // cannot be written.
    return closeSession();
}

void PageEditorWindow::discard()
{
    // With m_discarded set, closeEvent skips closeSession, so nothing is saved.
    m_discarded = true;
    closeWindow();
}

void PageEditorWindow::closeWindow()
{
    // Inside an MDI area the frame is closed, and the close event reaches this widget's
    // closeEvent.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

// A close that arrives while a command waits for the editors is carried out after it.
void PageEditorWindow::closeEvent(QCloseEvent* event)
{
    if (!m_discarded) {
        // A close that arrives during a command is refused now and carried out by drainCommands
        // once the command is done.
        if (m_acting > 0) {
            m_closePending = true;
            event->ignore();
            return;
        }
        // When closeSession fails or the user stays, the close is refused, and commands queued
        // meanwhile are drained on the next loop turn.
        if (!closeSession()) {
            event->ignore();
            QTimer::singleShot(0, this, &PageEditorWindow::drainCommands);
            return;
        }
    }
    // Commands still in the queue are dropped because the window is going away.
    m_queuedCommands.clear();
    event->accept();
    Q_EMIT siteClosed();
}

bool PageEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the preview opens the image file, and the event is consumed even when
    // there is no path.
    if (watched == m_ui->imgImage && event->type() == QEvent::MouseButtonDblClick) {
        if (!m_ui->txtFields_6->text().isEmpty())
            OpenDocument(m_ui->txtFields_6->text(), m_messages);
        return true;
    }
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_PageDown)
            DoSpecialKeys(PageDownKey);
        else if (key == Qt::Key_PageUp)
            DoSpecialKeys(PageUpKey);
    } else if (event->type() == QEvent::FocusIn) {
        // A box that gets the focus has its whole text selected.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->parent() != m_ui->cmbImageSize)
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    // Events are always passed on, so the boxes still get their own key and focus handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace zembra
