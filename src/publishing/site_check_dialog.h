#pragma once

#include <memory>

#include <QDialog>
#include <QStringList>

namespace Ui {
class frmSiteCheck;
}

namespace zembra {

// frmSiteCheck, "Check before publishing": the problems the check before publishing found,
// one line each. "Publish anyway" accepts, "Cancel" (the default button, and Escape) rejects,
// so that a quick Enter does not publish a site with problems.
class SiteCheckDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SiteCheckDialog)

public:
    explicit SiteCheckDialog(const QStringList& problems, QWidget* parent = nullptr);
    ~SiteCheckDialog() override;

private:
    std::unique_ptr<Ui::frmSiteCheck> m_ui;
};

} // namespace zembra
