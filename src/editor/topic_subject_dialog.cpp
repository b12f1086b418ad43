/*
 * Lets the user file the current page under a Topic or Subject picked from a list, file it under a
 * new name, or rename one. The constructor fills the list from the site database for the requested
 * level. The page's current filing goes into txtOrgSelection, which stays unchanged, and into
 * txtSelection, which follows the list. Each button hands both values and the level to a filing
 * function, and any error is reported through the message sink and leaves the dialog open.
 * Select_Topic_Or_Subject saves the current page before running the dialog modally.
 */
#include "editor/topic_subject_dialog.h"

#include "support/program_names.h"
#include "support/trace.h"
#include "ui_topic_subject_dialog.h"

#include <QInputDialog>

namespace zembra {

namespace {

// After trimming, any value other than "false" (in any case) or "0" counts as showing, and a
// missing setting reads as True; so "FALSE " hides the default topics while "no" shows them.
bool showsDefaultTopics(const SiteSession& session)
{
    const QString value =
        session.GetOtherValue(QStringLiteral("Show Default Topics"), QStringLiteral("True")).trimmed();
    return value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 && value != QLatin1String("0");
}

} // namespace

TopicSubjectDialog::TopicSubjectDialog(SiteSession& session, MessageSink& messages, FilingLevel level, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmSelectCatSection>()), m_session(session), m_messages(messages)
{
    TraceProc(QStringLiteral("frmSelectCatSection, Form_Load, Form Module"));
    m_ui->setupUi(this);
    const FieldRecord& page = m_session.pages().current();
    // The check box holds the level: level() reads it back, so every later call uses whatever
    // state the box is in.
    m_ui->chkCategory->setChecked(level == FilingLevel::Topic);
    const QString current = level == FilingLevel::Topic ? filedTopic(page) : filedSubject(page);
    m_ui->txtOrgSelection->setText(current);
    m_ui->txtSelection->setText(current);
    m_ui->Label1->setText(level == FilingLevel::Topic
                              ? QStringLiteral("Please choose from this list of topics (or create a new one)")
                              : QStringLiteral("Please choose from this list of subjects, within topic ") +
                                    filedTopic(page) + QStringLiteral(" (or create a new one)"));
    fillChoices();

    // Picking a row copies its text into txtSelection, which is the value Select files under and
    // Modify renames.
    connect(m_ui->lstSelection, &QListWidget::currentTextChanged, m_ui->txtSelection, &QLineEdit::setText);
    connect(m_ui->lstSelection, &QListWidget::itemDoubleClicked, this, &TopicSubjectDialog::handleSelect);
    connect(m_ui->btSelect, &QPushButton::clicked, this, &TopicSubjectDialog::handleSelect);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnAddNew, &QPushButton::clicked, this, &TopicSubjectDialog::handleAddNew);
    connect(m_ui->btnModify, &QPushButton::clicked, this, &TopicSubjectDialog::handleRename);
}

TopicSubjectDialog::~TopicSubjectDialog() = default;

FilingLevel TopicSubjectDialog::level() const
{
    return m_ui->chkCategory->isChecked() ? FilingLevel::Topic : FilingLevel::Subject;
}

void TopicSubjectDialog::fillChoices()
{
    auto choices = filingChoices(
        m_session.database(), level(), showsDefaultTopics(m_session), filedTopic(m_session.pages().current()));
    if (!choices) {
        report(choices.error());
        return;
    }
    m_ui->lstSelection->addItems(*choices);
    // The page's current filing is preselected only on an exact match; this runs before the list
    // is connected to txtSelection, so the text box is not touched here.
    const auto found = m_ui->lstSelection->findItems(m_ui->txtOrgSelection->text(), Qt::MatchExactly);
    if (!found.isEmpty())
        m_ui->lstSelection->setCurrentItem(found.front());
}

void TopicSubjectDialog::handleSelect()
{
    if (auto filed =
            fileCurrentPageUnder(m_session, level(), m_ui->txtOrgSelection->text(), m_ui->txtSelection->text());
        !filed) {
        report(filed.error());
        return;
    }
    accept();
}

void TopicSubjectDialog::handleAddNew()
{
    const QString answer = QInputDialog::getText(
        this, ProgramTitle, QStringLiteral("Enter the name of the new Topic/Subject"), QLineEdit::Normal, QString());
    auto filed = fileCurrentPageUnderNewName(m_session, m_messages, level(), m_ui->txtOrgSelection->text(), answer);
    // An error keeps the dialog open; a false result keeps it open without a message, and only
    // true accepts.
    if (!filed)
        report(filed.error());
    else if (*filed)
        accept();
}

void TopicSubjectDialog::handleRename()
{
    const QString answer = QInputDialog::getText(this,
                                                 QStringLiteral("Modify a category/sub category"),
                                                 QStringLiteral("Enter the new name for the Topic/Subject"),
                                                 QLineEdit::Normal,
                                                 m_ui->txtSelection->text());
    auto renamed = renameTopicOrSubject(m_session, m_messages, level(), m_ui->txtSelection->text(), answer);
    if (!renamed)
        report(renamed.error());
    else if (*renamed)
        accept();
}

void TopicSubjectDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Toggles Frame1 and resizes the dialog to fit what is now shown.
    m_ui->Frame1->setVisible(!m_ui->Frame1->isVisible());
    adjustSize();
    QDialog::mouseDoubleClickEvent(event);
}

void TopicSubjectDialog::report(const QString& error)
{
    m_messages.inform(QStringLiteral("The page could not be filed.\n\n") + error, ProgramTitle, MessageIcon::Critical);
}

void Select_Topic_Or_Subject(SiteSession& session, MessageSink& messages, FilingLevel level, QWidget* parent)
{
    // With no current page nothing happens; a page that fails to save shows its error, and the
    // dialog is not opened.
    if (!session.pages().hasCurrent())
        return;
    if (auto saved = session.pages().saveCurrent(); !saved) {
        messages.inform(saved.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    TopicSubjectDialog dialog(session, messages, level, parent);
    dialog.exec();
}

} // namespace zembra
