#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmAddCounter;
}

namespace zembra {

// frmAddCounter: the hit counter's account number. "OK" stores it in the open site (an empty
// number removes it) and closes; "Cancel" closes. The link opens the counter service's
// sign-up page in the system's browser.
class CounterDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CounterDialog)

public:
    CounterDialog(SiteSession& session, const ProgramContext& context, QWidget* parent = nullptr);
    ~CounterDialog() override;

private:
    void handleOk();
    void handleSignUp();

    std::unique_ptr<Ui::frmAddCounter> m_ui;
    SiteSession& m_session;
    const ProgramContext& m_context;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
