#pragma once

#include "ordering/filing.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmSelectCatSection;
}

namespace zembra {

// The Topic and Subject picker frmSelectCatSection: files the current page under another or a
// new Topic (Subject), or renames one across the site. Double-clicking the dialog's background
// shows its working values.
class TopicSubjectDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TopicSubjectDialog)

public:
    TopicSubjectDialog(SiteSession& session, MessageSink& messages, FilingLevel level, QWidget* parent = nullptr);
    ~TopicSubjectDialog() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FilingLevel level() const;
    void fillChoices();
    void handleSelect();
    void handleAddNew();
    void handleRename();
    void report(const QString& error);

    std::unique_ptr<Ui::frmSelectCatSection> m_ui;
    SiteSession& m_session;
    MessageSink& m_messages;
};

// Select_Topic_Or_Subject: saves the current page, shows the picker for its Topic (or its
// Subject) and waits until it closes. The editor then shows the page's filing again.
void Select_Topic_Or_Subject(SiteSession& session, MessageSink& messages, FilingLevel level, QWidget* parent);

} // namespace zembra
