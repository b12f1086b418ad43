#pragma once

#include "site_data/database.h"
#include "support/messages.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmNavigate;
}

namespace zembra {

// The go-to-page dialog frmNavigate (modeless): every page in the editor's order; "Go To Page"
// or a double-click hands the chosen title to the editor (which goes to the first page with
// that title) and closes the dialog.
class NavigateDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NavigateDialog)

public:
    NavigateDialog(const Database& site, MessageSink& messages, QWidget* parent = nullptr);
    ~NavigateDialog() override;

Q_SIGNALS:
    void pageChosen(const QString& title);

private:
    void fill();
    void showColumns();
    void handleGoto();

    std::unique_ptr<Ui::frmNavigate> m_ui;
    const Database& m_site;
    MessageSink& m_messages;
};

} // namespace zembra
