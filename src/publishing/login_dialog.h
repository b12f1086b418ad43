#pragma once

#include "publishing/publish_settings.h"

#include <memory>

#include <QDialog>

namespace Ui {
class frmLogin;
}

namespace zembra {

// frmLogin, "Internet Provider login": the FTP account of this publish, whether the password
// is remembered in the site, and whether the site goes to the directory. OK hands the entry
// back (the caller stores it and publishes) and closes; Cancel and Escape close and do
// nothing else. Opened modeless.
class LoginDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginDialog)

public:
    // entry: what the boxes show when the dialog opens (loginDefaults).
    explicit LoginDialog(const LoginEntry& entry, QWidget* parent = nullptr);
    ~LoginDialog() override;

    LoginEntry entry() const;

Q_SIGNALS:
    // OK with a user name: the dialog has closed.
    void loginAccepted(const zembra::LoginEntry& entry);

private:
    void handleOk();

    std::unique_ptr<Ui::frmLogin> m_ui;
};

} // namespace zembra
