/*
 * Shows a stored login entry in the boxes and reads the boxes back as a LoginEntry. OK checks the
 * user name and, when one was typed, closes the dialog and then emits loginAccepted with the entry
 * as typed. Cancel rejects without reading the boxes.
 */
#include "publishing/login_dialog.h"

#include "gui_support/message_box_sink.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_login_dialog.h"

namespace zembra {

LoginDialog::LoginDialog(const LoginEntry& entry, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmLogin>())
{
    TraceProc(QStringLiteral("frmLogin, Form_Load, Form Module"));
    m_ui->setupUi(this);
    m_ui->txtUsername->setText(entry.user);
    m_ui->txtPassword->setText(entry.password);
    m_ui->chkSavePassword->setChecked(entry.rememberPassword);
    m_ui->chkSubmit->setChecked(entry.submit);
    // Typing replaces the stored user name.
    m_ui->txtUsername->selectAll();
    m_ui->txtUsername->setFocus();
    connect(m_ui->cmdOK, &QAbstractButton::clicked, this, &LoginDialog::handleOk);
    connect(m_ui->cmdCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

LoginDialog::~LoginDialog() = default;

LoginEntry LoginDialog::entry() const
{
    // Reads the boxes as they stand at the moment of the call, so it also serves a caller that
    // inspects the dialog after it has closed.
    return LoginEntry{m_ui->txtUsername->text(),
                      m_ui->txtPassword->text(),
                      m_ui->chkSavePassword->isChecked(),
                      m_ui->chkSubmit->isChecked()};
}

// A server takes no login without a user name: the dialog stays open for one.
void LoginDialog::handleOk()
{
    const LoginEntry typed = entry();
    // A name made only of blanks counts as none, but an accepted name is handed on untrimmed.
    if (typed.user.trimmed().isEmpty()) {
        ShowMessageBox(this,
                       QStringLiteral("Please enter the Username of your account with your Internet Provider."),
                       ProgramTitle,
                       MessageButtons::Ok,
                       MessageIcon::Information);
        m_ui->txtUsername->setFocus();
        return;
    }
    // accept() runs before the signal, so the dialog has already closed when loginAccepted reaches
    // its receivers.
    accept();
    Q_EMIT loginAccepted(typed);
}

} // namespace zembra
