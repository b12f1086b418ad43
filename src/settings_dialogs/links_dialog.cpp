/*
 * Edits the site's external-link and e-mail sections. Their headings, backgrounds and show flags
 * go into the settings editor m_edit, built from the session settings; their rows are held in two
 * LinkRows lists. Settings boxes write into m_edit and list boxes write into the current row as
 * they change, except while m_loading is set during a fill. Adding, moving or deleting a row
 * writes the row it leaves and sets m_rowsWritten. Apply saves the current rows, then applies
 * m_edit to the session. reject drops the rows' unsaved edits and marks the site changed only if
 * rows were written.
 */
#include "settings_dialogs/links_dialog.h"

#include "editor/image_file_dialog.h"
#include "gui_support/editor_icons.h"
#include "gui_support/file_dialogs.h"
#include "settings_dialogs/pickers.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_links_dialog.h"

namespace zembra {

namespace {

const QString ShowExtLinksField = QStringLiteral("Show_Ext_Links");
const QString ShowEmailLinksField = QStringLiteral("Show_Email_Links");

// The settings fields of the dialog's boxes.
struct BoundBox
{
    // A pointer to member lets the table name boxes before any Ui object exists. loadSettings and
    // connectSettings apply it to m_ui.
    QLineEdit* Ui::frmLinks::*box;
    const char* field;
};

// One table drives both loading and change handling, so a box listed here is both filled and
// stored.
const BoundBox SettingsBoxes[] = {
    {&Ui::frmLinks::txtWebLinksHeading, "Ext_Link_Heading"},
    {&Ui::frmLinks::cmbExtLinksBackground, "Ext_Link_Backgroud"},
    {&Ui::frmLinks::txtEmailAddressHeading, "Email_Heading"},
    {&Ui::frmLinks::cmbEmailLinksBackground, "Email_Background"},
};

} // namespace

bool LinksDialog::editLinks(SiteSession& session, const ProgramContext& context, QWidget* parent)
{
    LinksDialog dialog(session, context, parent);
    // Returns true only when Apply succeeded, since handleApply is the only path to accept.
    return dialog.exec() == QDialog::Accepted;
}

LinksDialog::LinksDialog(SiteSession& session, const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmLinks>()), m_session(session), m_context(context),
      m_edit(session.settings()), m_links(LinkRows::externalSites(session.database())),
      m_emails(LinkRows::emailAddresses(session.database()))
{
    TraceProc(QStringLiteral("frmLinks, Form_Load, Form Module"));
    m_ui->setupUi(this);
    for (QAbstractButton* button : {m_ui->btnExtLinksBackgroundImage, m_ui->btnEmailLinksBackgroundImage})
        button->setIcon(editorIconOf(EditorIcon::Image));
    for (QAbstractButton* button : {m_ui->btnAddNewLink, m_ui->btnAddEmail})
        button->setIcon(editorIconOf(EditorIcon::AddPage));
    for (QAbstractButton* button : {m_ui->btnDeleteLink, m_ui->btnRemoveEmail})
        button->setIcon(editorIconOf(EditorIcon::DeletePage));
    m_ui->btnSelectZBS->setIcon(editorIconOf(EditorIcon::Link));

    m_links.frame = m_ui->fraLink;
    m_links.focusBox = m_ui->txtExtSiteName;
    // The second value of each pair is the row column that showRow reads and connectList's
    // textChanged handlers write.
    m_links.boxes = {{m_ui->txtExtSiteName, QStringLiteral("Name")},
                     {m_ui->txtWebAddress, QStringLiteral("Link")},
                     {m_ui->txtZBSFilename, QStringLiteral("Filename")}};
    m_emails.frame = m_ui->fraEmail;
    m_emails.focusBox = m_ui->txtEmailText;
    m_emails.boxes = {{m_ui->txtEmailText, QStringLiteral("Text")}, {m_ui->txtEmailAddress, QStringLiteral("Email")}};

    // loadSettings runs before connectSettings, so filling the settings boxes and ticks fires none
    // of the handlers that store.
    loadSettings();
    connectSettings();
    for (LinkList* list : {&m_links, &m_emails}) {
        // A failed read is reported, but the list is still shown as it stands.
        if (auto read = list->rows.refresh(); !read)
            m_messages.inform(
                QStringLiteral("The links could not be read: ") + read.error(), ProgramTitle, MessageIcon::Critical);
        showRow(*list);
    }
    connectList(
        m_links, m_ui->btnAddNewLink, m_ui->btnDeleteLink, DeleteLinkQuestion, m_ui->linkPrevious, m_ui->linkNext);
    connectList(
        m_emails, m_ui->btnAddEmail, m_ui->btnRemoveEmail, DeleteEmailQuestion, m_ui->emailPrevious, m_ui->emailNext);
    connect(m_ui->btnSelectZBS, &QAbstractButton::clicked, this, &LinksDialog::selectLinkedSite);
    connect(m_ui->btnApply, &QPushButton::clicked, this, &LinksDialog::handleApply);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &LinksDialog::reject);
}

LinksDialog::~LinksDialog() = default;

void LinksDialog::loadSettings()
{
    m_loading = true;
    for (const BoundBox& bound : SettingsBoxes)
        (m_ui.get()->*bound.box)->setText(m_edit.text(QLatin1String(bound.field)));
    m_ui->chkShowExtLinks->setChecked(m_edit.yes(ShowExtLinksField));
    m_ui->chkShowEmailLinks->setChecked(m_edit.yes(ShowEmailLinksField));
    // Visibility is set here by hand because the toggled handlers are not connected yet.
    m_ui->fraExtLinks->setVisible(m_ui->chkShowExtLinks->isChecked());
    m_ui->fraEmailLinks->setVisible(m_ui->chkShowEmailLinks->isChecked());
    m_loading = false;
}

void LinksDialog::connectSettings()
{
    for (const BoundBox& bound : SettingsBoxes) {
        const QString field = QLatin1String(bound.field);
        connect(m_ui.get()->*bound.box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            if (!m_loading)
                m_edit.setValue(field, text);
        });
    }
    // Each section shows exactly while its box is ticked.
    struct SectionSwitch
    {
        QCheckBox* box;
        QWidget* frame;
        QString field;
    };
    const SectionSwitch switches[] = {
        {m_ui->chkShowExtLinks, m_ui->fraExtLinks, ShowExtLinksField},
        {m_ui->chkShowEmailLinks, m_ui->fraEmailLinks, ShowEmailLinksField},
    };
    for (const SectionSwitch& section : switches) {
        QWidget* frame = section.frame;
        const QString field = section.field;
        // The frame follows the tick even during loading; only the write to m_edit is skipped
        // then.
        connect(section.box, &QCheckBox::toggled, this, [this, frame, field](bool on) {
            frame->setVisible(on);
            if (!m_loading)
                m_edit.setYes(field, on);
        });
    }
    connectSection(m_ui->btnExtLinksBackgroundColor,
                   m_ui->btnExtLinksBackgroundImage,
                   m_ui->btnExtLinksClear,
                   m_ui->cmbExtLinksBackground);
    connectSection(m_ui->btnEmailLinksBackgroundColor,
                   m_ui->btnEmailLinksBackgroundImage,
                   m_ui->btnEmailLinksClear,
                   m_ui->cmbEmailLinksBackground);
}

// A section's background: a colour, a picture, or one blank (transparent).
void LinksDialog::connectSection(QAbstractButton* colour,
                                 QAbstractButton* image,
                                 QAbstractButton* clear,
                                 QLineEdit* background)
{
    // The colour and image buttons only fill the background box. The box's textChanged handler
    // from connectSettings stores the text into m_edit.
    connect(colour, &QAbstractButton::clicked, this, [background] { ColourPicker(background); });
    connect(image, &QAbstractButton::clicked, this, [this, background] {
        Select_Image_File(this,
                          QStringLiteral("Select background image"),
                          m_context.LocalImagesFolder(),
                          background,
                          nullptr,
                          m_messages);
    });
    // A single space is the blank background; like any other text, it reaches the setting through
    // textChanged.
    connect(clear, &QAbstractButton::clicked, this, [background] { background->setText(QStringLiteral(" ")); });
}

void LinksDialog::connectList(LinkList& list,
                              QAbstractButton* add,
                              QAbstractButton* remove,
                              const QString& question,
                              QAbstractButton* previous,
                              QAbstractButton* next)
{
    // The list is captured by reference, and m_links and m_emails are members, so the reference
    // lives as long as the dialog's connections.
    for (const auto& [box, field] : std::as_const(list.boxes)) {
        const QString name = field;
        connect(box, &QLineEdit::textChanged, this, [this, &list, name](const QString& text) {
            // Edits go into the current row only; with no row, the text is dropped.
            if (!m_loading && list.rows.hasCurrent())
                list.rows.current().setValue(name, text);
        });
    }
    connect(add, &QAbstractButton::clicked, this, [this, &list] {
        // Adding goes through runOnList, so the row being left is written first; focus then moves
        // to the new row's first box.
        runOnList(list, [&list] { return list.rows.add(); });
        list.focusBox->setFocus();
    });
    connect(remove, &QAbstractButton::clicked, this, [this, &list, question] {
        // deleteCurrent asks the question. m_rowsWritten is set only when the result holds true;
        // an error or a false result leaves it unchanged.
        auto removed = list.rows.deleteCurrent(question, m_messages);
        if (removed && *removed)
            m_rowsWritten = true;
        showRow(list);
        if (list.rows.hasCurrent())
            list.focusBox->setFocus();
    });
    connect(previous, &QAbstractButton::clicked, this, [this, &list] {
        runOnList(list, [&list] { return list.rows.movePrevious(); });
    });
    connect(next, &QAbstractButton::clicked, this, [this, &list] {
        runOnList(list, [&list] { return list.rows.moveNext(); });
    });
}

// A step through the list (which writes the row left); a row that could not be written is
// said and stays current.
void LinksDialog::runOnList(LinkList& list, const std::function<Status()>& action)
{
    // m_rowsWritten is set even when the step fails, so a later cancel still marks the site
    // changed.
    if (auto done = action(); !done)
        m_messages.inform(
            QStringLiteral("The link could not be saved: ") + done.error(), ProgramTitle, MessageIcon::Critical);
    m_rowsWritten = true;
    showRow(list);
}

// The current row in its boxes; the row's frame shows while there is one.
void LinksDialog::showRow(LinkList& list)
{
    m_loading = true;
    const bool shown = list.rows.hasCurrent();
    // With no current row, the boxes are emptied and the frame is hidden.
    for (const auto& [box, field] : std::as_const(list.boxes))
        box->setText(shown ? list.rows.current().text(field) : QString());
    // Only the external-links list has the ZBR tick.
    if (&list == &m_links)
        m_ui->chkZBRSite->setChecked(shown && list.rows.current().yes(QStringLiteral("ZBR")));
    list.frame->setVisible(shown);
    m_loading = false;
}

void LinksDialog::selectLinkedSite()
{
    // With no current row there is nothing to link, so no file dialog opens.
    if (!m_links.rows.hasCurrent())
        return;
    const QString path = SelectFile(this,
                                    QStringLiteral("Select your external web site filename"),
                                    QString(),
                                    QStringLiteral("Zembra Site (zbs)|*.zbs"));
    // The path is passed on even when empty. showRow then shows whatever the row holds afterwards.
    Select_Linked_Site(path, m_links.rows.current(), m_messages);
    showRow(m_links);
}

// The rows shown are written first: when one cannot be, the dialog stays open with nothing
// else stored. Then the settings go back to the session.
void LinksDialog::handleApply()
{
    TraceProc(QStringLiteral("btnApply_Click, frmLinks, Form Module"));
    for (LinkList* list : {&m_links, &m_emails}) {
        // Both lists are saved before the settings. If the e-mail row fails, the external-link row
        // is already saved.
        if (auto saved = list->rows.saveCurrent(); !saved) {
            m_messages.inform(
                QStringLiteral("The link could not be saved: ") + saved.error(), ProgramTitle, MessageIcon::Critical);
            return;
        }
    }
    // A failed apply warns but still closes the dialog as accepted.
    if (auto applied = m_session.applySettings(m_edit); !applied)
        m_messages.inform(QStringLiteral("The link settings could not be saved: ") + applied.error() +
                              QStringLiteral("\n\nThey are kept with the open site and saved with its next save."),
                          ProgramTitle,
                          MessageIcon::Warning);
    accept();
}

// Cancel (also Escape and the window's close button): the edits of the rows shown are
// dropped and no setting is stored. Rows written before stay, and the site is then due to be
// built again.
void LinksDialog::reject()
{
    m_links.rows.discardEdits();
    m_emails.rows.discardEdits();
    // Rows written by moves, adds or deletes are already stored, so the site still has to be built
    // again.
    if (m_rowsWritten)
        m_session.gSiteChanged = true;
    QDialog::reject();
}

} // namespace zembra
