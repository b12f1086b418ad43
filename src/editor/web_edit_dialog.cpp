/*
 * Edits one field of one page in a maximised dialog with two tabs: a formatted web view and a
 * plain-text HTML view. The field is read from the articles table into a hidden holder widget, and
 * both views are filled from it. Switching tabs copies the text across: from the web view to the
 * HTML view through editorFieldText, and back through document(). Save takes the text from
 * whichever tab is open, writes it with an UPDATE on ArtID and then accepts. Any failure is
 * reported through the message sink and leaves the dialog open.
 */
#include "editor/web_edit_dialog.h"

#include "editor/editor_document.h"
#include "editor/format_bar_widget.h"
#include "editor/hidden_field_widget.h"
#include "editor/rich_text_widget.h"
#include "site_data/field_record.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zembra {

WebEditDialog::WebEditDialog(Database& site,
                             qint64 artId,
                             const QString& field,
                             const SiteSettings& settings,
                             const QString& baseFolder,
                             const QString& tempFolder,
                             QWidget* parent)
    : QDialog(parent), m_site(site), m_artId(artId), m_field(field), m_settings(settings), m_tempFolder(tempFolder)
{
    setObjectName(QStringLiteral("frmWebEdit"));
    setWindowTitle(QStringLiteral("Advanced Edit"));
    // No control box: the window is left through Save or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    m_tabView = new QTabWidget(this);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    auto* webPage = new QWidget(m_tabView);
    auto* webLayout = new QVBoxLayout(webPage);
    auto* formatBar = new FormatBarWidget(FormatBarWidget::Variant::FullWindow, webPage);
    m_htmField = new RichTextWidget(webPage);
    m_htmField->setObjectName(QStringLiteral("htmField"));
    m_htmField->setBaseFolder(baseFolder);
    webLayout->addWidget(formatBar);
    webLayout->addWidget(m_htmField, 1);
    m_tabView->addTab(webPage, QStringLiteral("Web View"));

    m_txtTextField = new QPlainTextEdit(m_tabView);
    m_txtTextField->setObjectName(QStringLiteral("txtTextField"));
    m_txtTextField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_tabView->addTab(m_txtTextField, QStringLiteral("HTML view"));

    // The hidden holder keeps the field's stored text; the renderer-lost path rebuilds the views
    // from it.
    m_txtLinkedText = new HiddenFieldWidget(QStringLiteral("txtLinkedText"), this);

    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setToolTip(QStringLiteral("Save Changes"));
    QFont bold = save->font();
    bold.setBold(true);
    save->setFont(bold);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setToolTip(QStringLiteral("Close without saving"));
    // Nothing shows this button; its click would maximise the window, as the constructor does at
    // its end anyway.
    auto* fullScreen = new QPushButton(this);
    fullScreen->setObjectName(QStringLiteral("btnFullScreen"));
    fullScreen->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabView, 1);
    layout->addLayout(buttons);

    // Format-bar commands are passed on as int and turned back into EditCommand in handleCommand.
    connect(formatBar, &FormatBarWidget::commandRequested, this, [this](EditCommand command) {
        handleCommand(int(command));
    });
    connect(m_tabView, &QTabWidget::currentChanged, this, &WebEditDialog::handleTabChange);
    connect(save, &QPushButton::clicked, this, &WebEditDialog::save);
    connect(cancel, &QPushButton::clicked, this, &WebEditDialog::cancel);
    connect(fullScreen, &QPushButton::clicked, this, &QWidget::showMaximized);
    connect(m_htmField, &RichTextWidget::rendererLost, this, &WebEditDialog::handleRendererLost);
    // The load comes before reportUnloaded, so the load check sees the document that was just set.
    loadLinkedText();
    reportUnloaded();
    setWindowState(Qt::WindowMaximized);
}

WebEditDialog::~WebEditDialog() = default;

void WebEditDialog::loadLinkedText()
{
    // Only the first matching row is used; a failed read or no row logs a warning and returns
    // before either view is filled.
    auto row = m_site.selectFirst(QStringLiteral("select * from articles where ArtID = ?"), {m_artId});
    if (!row || !row->has_value()) {
        qCWarning(zembraLog).noquote() << "frmWebEdit: page" << m_artId << "could not be read";
        return;
    }
    // FieldRecord reads the column named by m_field, so the same dialog serves whichever field it
    // was opened for.
    m_txtLinkedText->setPlainText(FieldRecord::fromRow(**row).text(m_field));
    handleLinkedTextChanged();
}

// The field was loaded: both views show it.
void WebEditDialog::handleLinkedTextChanged()
{
    m_txtTextField->setPlainText(m_txtLinkedText->toPlainText());
    // The load builds the document with closeBody true, as the renderer-lost path does; the switch
    // from the HTML view passes false.
    m_htmField->setDocumentHtml(document(m_txtLinkedText->toPlainText(), true));
}

QString WebEditDialog::document(const QString& text, bool closeBody)
{
    // Every web-view document in this dialog is built here from the site settings and the
    // temporary folder.
    return editorDocumentHtml(m_settings, m_tempFolder, m_messages, text, closeBody);
}

// A web view whose document did not load is read-only; the HTML view still edits the text.
void WebEditDialog::reportUnloaded()
{
    (void)m_htmField->waitWhileBusy();
    if (m_htmField->isLoaded())
        return;
    qCWarning(zembraLog).noquote() << "frmWebEdit: web view not loaded:" << m_htmField->loadFailure();
    m_messages.inform(QStringLiteral("The text could not be shown in the Web View, which is read-only for now. The "
                                     "HTML view shows the text as it is stored."),
                      ProgramTitle,
                      MessageIcon::Warning);
}

// The web view's renderer ended: what was typed there is gone; it shows the stored text again.
void WebEditDialog::handleRendererLost()
{
    // A zero-delay timer runs the message and the reload once control is back in the event loop,
    // after the signal's emitter has returned.
    QTimer::singleShot(0, this, [this] {
        m_messages.inform(QStringLiteral("The Web View stopped unexpectedly and has been started again with the "
                                         "stored text; what was typed there since is lost."),
                          ProgramTitle,
                          MessageIcon::Warning);
        // The HTML view is reset only on the Web View tab; on the HTML view tab its text is the
        // user's current edit and is kept.
        if (m_tabView->currentIndex() == 0)
            m_txtTextField->setPlainText(m_txtLinkedText->toPlainText());
        m_htmField->setDocumentHtml(document(m_txtLinkedText->toPlainText(), true));
        reportUnloaded();
    });
}

void WebEditDialog::handleTabChange(int index)
{
    // m_openTab is the tab being left. From web to HTML, the web view's text is read back only if
    // it loaded; a read-only view leaves the HTML view unchanged. From HTML to web, the web view
    // is rebuilt from the HTML view's text.
    if (m_openTab == 0 && index == 1 && m_htmField->isLoaded()) {
        if (auto html = m_htmField->documentHtml())
            m_txtTextField->setPlainText(editorFieldText(*html));
        else
            m_messages.inform(QStringLiteral("The Web View's text could not be read: ") + html.error() +
                                  QStringLiteral("\n\nThe HTML view shows the text as it was before."),
                              ProgramTitle,
                              MessageIcon::Warning);
    } else if (m_openTab == 1 && index == 0) {
        m_htmField->setDocumentHtml(document(m_txtTextField->toPlainText(), false));
    }
    // Recorded after the copy, so the next change knows which view holds the latest text.
    m_openTab = index;
}

void WebEditDialog::handleCommand(int command)
{
    (void)m_htmField->waitWhileBusy();
    // The command runs once the web view is idle, and focus returns to the view whether or not it
    // succeeded.
    const bool done = m_htmField->ExecCommand(EditCommand(command));
    m_htmField->setFocus();
    if (!done) {
        m_messages.inform(QStringLiteral("Can not perform that operation at this time. You may need to select a "
                                         "different item in the edit box."),
                          ProgramTitle,
                          MessageIcon::Critical);
    }
}

// Nothing is written when the Web View's text cannot be read (it did not load or did not
// answer): the dialog stays open and the field keeps what it has.
void WebEditDialog::save()
{
    // On the HTML view tab its text is saved as it stands; on the Web View tab the web view's HTML
    // replaces it.
    QString text = m_txtTextField->toPlainText();
    if (m_tabView->currentIndex() == 0) {
        auto html = m_htmField->documentHtml();
        if (!html) {
            m_messages.inform(QStringLiteral("Your changes could not be saved: ") + html.error(),
                              ProgramTitle,
                              MessageIcon::Critical);
            return;
        }
        text = editorFieldText(*html);
    }
    // The holder takes the new text before the database write, whether or not the write succeeds.
    m_txtLinkedText->setPlainText(text);
    // The column name is quoted into the SQL because a column cannot be a bound parameter; the
    // text and the ArtID are bound.
    auto written =
        m_site.execute(QStringLiteral("UPDATE Articles SET \"%1\" = ? WHERE ArtID = ?").arg(m_field), {text, m_artId});
    if (!written) {
        m_messages.inform(
            QStringLiteral("Your changes could not be saved: ") + written.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    accept();
}

void WebEditDialog::cancel()
{
    (void)m_htmField->waitWhileBusy();
    reject();
}

} // namespace zembra
