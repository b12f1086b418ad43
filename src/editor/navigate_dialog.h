#pragma once

#include "site_data/site_session.h"
#include "support/messages.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmNavigate;
}

namespace zembra {

// The go-to-page dialog frmNavigate (modeless): every page in the editor's order; "Go To Page"
// or a double-click makes the chosen page the editor's current one and closes the dialog.
class NavigateDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigateDialog)

public:
    NavigateDialog(SiteSession& session, MessageSink& messages, QWidget* parent = nullptr);
    ~NavigateDialog() override;

Q_SIGNALS:
    // The editor's current page is now the chosen one.
    void pageChosen();

private:
    void fill();
    void showColumns();
    void handleGoto();

    std::unique_ptr<Ui::frmNavigate> m_ui;
    SiteSession& m_session;
    MessageSink& m_messages;
};

} // namespace zembra
