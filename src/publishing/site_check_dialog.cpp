/*
 * Shows each of the given problems as one list entry and puts the focus on Cancel. "Publish
 * anyway" accepts and Cancel rejects, so the dialog's result tells the caller whether to publish.
 */
#include "publishing/site_check_dialog.h"

#include "ui_site_check_dialog.h"

namespace zembra {

SiteCheckDialog::SiteCheckDialog(const QStringList& problems, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmSiteCheck>())
{
    m_ui->setupUi(this);
    m_ui->lstProblems->addItems(problems);
    m_ui->btnCancel->setFocus();
    connect(m_ui->btnPublishAnyway, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

SiteCheckDialog::~SiteCheckDialog() = default;

} // namespace zembra
