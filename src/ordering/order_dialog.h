#pragma once

#include "ordering/page_moves.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QDialog>

class QListWidget;
class QPushButton;

namespace Ui {
class frmOrder;
}

namespace zembra {

// The reordering dialog frmOrder: Topics, Subjects and pages moved up and down one place at a
// time, or, when the site is navigated by page title or not at all, the pages in one list.
// Every move is written at once; closing reads the editor's pages again in their new order.
class OrderDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDialog)

public:
    OrderDialog(SiteSession& session, MessageSink& messages, QWidget* parent = nullptr);
    ~OrderDialog() override;

    void done(int result) override;

private:
    enum class Level
    {
        Topic,
        Subject,
        Page,
        ShownPage,
    };

    void nameArrayButtons();
    void showTopicsOnly();
    void handleTopicChosen();
    void handleSubjectChosen();
    void move(Level level, MoveDirection direction);
    QListWidget* listOf(Level level) const;
    // The text of the chosen item of a level's list; empty when none is chosen.
    QString chosenIn(Level level) const;
    Result<QStringList> itemsOf(Level level) const;
    // Fills the list again and selects the entry with that text, if any.
    void fill(Level level, const QString& selected = QString());
    void report(const QString& error);

    std::unique_ptr<Ui::frmOrder> m_ui;
    SiteSession& m_session;
    MessageSink& m_messages;
};

} // namespace zembra
