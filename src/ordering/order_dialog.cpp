/*
 * Implements the ordering dialog: Topics, Subjects of the chosen Topic and pages of the chosen
 * Subject, or one list of all pages, each filled from the site database and moved one place at a
 * time. The constructor renumbers the pages, then shows either the Topic cascade or the page list,
 * depending on the File_Under setting. Choosing a Topic refills Subjects and hides pages; choosing
 * a Subject refills pages. Each move is written through the move functions, then its list is
 * refilled with the moved item still selected; closing reads the session's pages again.
 */
#include "ordering/order_dialog.h"

#include "ordering/order_numbers.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_order_dialog.h"

#include <QSignalBlocker>

namespace zembra {

OrderDialog::OrderDialog(SiteSession& session, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmOrder>()), m_session(session), m_messages(messages)
{
    TraceProc(QStringLiteral("frmOrder, Form_Load, Form Module"));
    m_ui->setupUi(this);
    nameArrayButtons();
    // Pages without numbers get them before any list is read; on failure the error is shown and
    // the dialog still opens with the numbers that exist.
    if (auto numbered = Refresh_Order_Numbers(m_session); !numbered)
        report(numbered.error());

    // Only the exact text "Topic/Subject" selects the Topic frame; any other value, an empty one
    // included, shows the single page list.
    const bool byTopic = m_session.settings().text(QStringLiteral("File_Under")) == QLatin1String("Topic/Subject");
    m_ui->fraTopicOrder->setVisible(byTopic);
    m_ui->fraPageOrder->setVisible(!byTopic);
    if (byTopic) {
        fill(Level::Topic);
        // Subjects and pages stay hidden until a Topic is chosen, because their contents depend on
        // the choice above them.
        showTopicsOnly();
    } else {
        fill(Level::ShownPage);
    }

    // These handlers refill the lower lists; fill blocks each list's signals, so its own refills
    // do not trigger them.
    connect(m_ui->lstOrderCategories, &QListWidget::currentRowChanged, this, &OrderDialog::handleTopicChosen);
    connect(m_ui->lstOrderSections, &QListWidget::currentRowChanged, this, &OrderDialog::handleSubjectChosen);
    // Each button is paired with its list level and direction; the lambda captures both by value,
    // so the table need not outlive the constructor.
    const std::pair<QPushButton*, std::pair<Level, MoveDirection>> moves[] = {
        {m_ui->btnCatMove_0, {Level::Topic, MoveDirection::Up}},
        {m_ui->btnCatMove_1, {Level::Topic, MoveDirection::Down}},
        {m_ui->btnSecMove_0, {Level::Subject, MoveDirection::Up}},
        {m_ui->btnSecMove_1, {Level::Subject, MoveDirection::Down}},
        {m_ui->btnArtMove_0, {Level::Page, MoveDirection::Up}},
        {m_ui->btnArtMove_1, {Level::Page, MoveDirection::Down}},
        {m_ui->btnPageMove_0, {Level::ShownPage, MoveDirection::Up}},
        {m_ui->btnPageMove_1, {Level::ShownPage, MoveDirection::Down}},
    };
    for (const auto& [button, what] : moves) {
        const auto [level, direction] = what;
        connect(button, &QPushButton::clicked, this, [this, level, direction] { move(level, direction); });
    }
    // reject ends in done, so closing also reads the pages again.
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

OrderDialog::~OrderDialog() = default;

void OrderDialog::nameArrayButtons()
{
    const std::pair<QPushButton*, const char*> names[] = {
        {m_ui->btnCatMove_0, "btnCatMove(0)"},
        {m_ui->btnCatMove_1, "btnCatMove(1)"},
        {m_ui->btnSecMove_0, "btnSecMove(0)"},
        {m_ui->btnSecMove_1, "btnSecMove(1)"},
        {m_ui->btnArtMove_0, "btnArtMove(0)"},
        {m_ui->btnArtMove_1, "btnArtMove(1)"},
        {m_ui->btnPageMove_0, "btnPageMove(0)"},
        {m_ui->btnPageMove_1, "btnPageMove(1)"},
    };
    // Replaces the form's object names with indexed ones: "(0)" for the Up button of each pair,
    // "(1)" for Down.
    for (const auto& [button, name] : names)
        button->setObjectName(QLatin1String(name));
}

void OrderDialog::showTopicsOnly()
{
    m_ui->lstOrderSections->hide();
    m_ui->btnSecMove_0->hide();
    m_ui->btnSecMove_1->hide();
    // A hint label stands in for a hidden list: the Subject hint shows until a Topic is chosen,
    // and the page hint stays hidden.
    m_ui->lblSectionHint->show();
    m_ui->lstOrderArticles->hide();
    m_ui->btnArtMove_0->hide();
    m_ui->btnArtMove_1->hide();
    m_ui->lblArticleHint->hide();
}

void OrderDialog::handleTopicChosen()
{
    fill(Level::Subject);
    m_ui->lstOrderSections->show();
    m_ui->btnSecMove_0->show();
    m_ui->btnSecMove_1->show();
    m_ui->lblSectionHint->hide();
    m_ui->lstOrderArticles->hide();
    m_ui->btnArtMove_0->hide();
    m_ui->btnArtMove_1->hide();
    m_ui->lblArticleHint->show();
    // The page list is emptied because its entries belonged to the previous Subject.
    m_ui->lstOrderArticles->clear();
}

void OrderDialog::handleSubjectChosen()
{
    fill(Level::Page);
    m_ui->lstOrderArticles->show();
    m_ui->btnArtMove_0->show();
    m_ui->btnArtMove_1->show();
    m_ui->lblArticleHint->hide();
}

QListWidget* OrderDialog::listOf(Level level) const
{
    switch (level) {
    case Level::Topic:
        return m_ui->lstOrderCategories;
    case Level::Subject:
        return m_ui->lstOrderSections;
    case Level::Page:
        return m_ui->lstOrderArticles;
    case Level::ShownPage:
        break;
    }
    // ShownPage leaves the switch to reach this return.
    return m_ui->lstOrderPages;
}

QString OrderDialog::chosenIn(Level level) const
{
    const QListWidgetItem* item = listOf(level)->currentItem();
    // With nothing chosen this gives a null text, and itemsOf then queries with an empty topic or
    // subject.
    return item ? item->text() : QString();
}

Result<QStringList> OrderDialog::itemsOf(Level level) const
{
    const Database& site = m_session.database();
    const QString topic = chosenIn(Level::Topic);
    switch (level) {
    case Level::Topic:
        return topicsInOrder(site);
    case Level::Subject:
        return subjectsInOrder(site, topic);
    case Level::Page:
        return pagesInOrder(site, topic, chosenIn(Level::Subject));
    case Level::ShownPage:
        break;
    }
    return shownPagesInOrder(site);
}

void OrderDialog::fill(Level level, const QString& selected)
{
    QListWidget* list = listOf(level);
    // Blocking keeps clear, addItems and setCurrentItem from emitting currentRowChanged, which
    // would run the handlers and refill or hide the lower lists in the middle of a refill.
    const QSignalBlocker blocker(list);
    list->clear();
    auto items = itemsOf(level);
    // On failure the list stays empty and the error is shown.
    if (!items) {
        report(items.error());
        return;
    }
    list->addItems(*items);
    // A null selection leaves no row chosen, and so does a text that is no longer found.
    if (!selected.isNull()) {
        const QList<QListWidgetItem*> found = list->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty())
            list->setCurrentItem(found.front());
    }
}

void OrderDialog::move(Level level, MoveDirection direction)
{
    QListWidget* list = listOf(level);
    // Nothing moves until an item is chosen in that level's list.
    if (!list->currentItem())
        return;
    const QString item = list->currentItem()->text();
    const QString topic = chosenIn(Level::Topic);
    const QString subject = chosenIn(Level::Subject);
    Database& site = m_session.database();
    // The chosen Topic and Subject are passed along, so a Subject or page moves only within them.
    Result<bool> moved = level == Level::Topic     ? moveTopic(site, item, direction)
                         : level == Level::Subject ? moveSubject(site, topic, item, direction)
                         : level == Level::Page    ? movePageInSubject(site, topic, subject, item, direction)
                                                   : movePageInPageMode(site, item, direction);
    if (!moved)
        report(moved.error()); // the move changed nothing; the list is read again all the same
    // Refilling selects the moved item by its text, so repeated clicks keep moving the same entry;
    // with duplicate texts the first match is selected.
    fill(level, item);
}

// Every failure, whether from numbering, filling, moving or rereading, is shown under this same
// heading.
void OrderDialog::report(const QString& error)
{
    m_messages.inform(
        QStringLiteral("The page order could not be changed.\n\n") + error, ProgramTitle, MessageIcon::Critical);
}

void OrderDialog::done(int result)
{
    // The editor shows the pages in their new order, on the page it was on.
    if (auto reread = m_session.rereadPages(); !reread)
        report(reread.error());
    // The dialog closes even when the reread failed, after the error has been shown.
    QDialog::done(result);
}

} // namespace zembra
