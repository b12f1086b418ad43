/*
 * Shows the site's pages as a three-column grid, filled once from navigateList with the title in
 * the last column. Two radio buttons switch between all three columns and the title alone. The Go
 * To button or a double-click emits pageChosen with the selected row's title and then closes the
 * dialog, which deletes itself on close.
 */
#include "editor/navigate_dialog.h"

#include "site_data/page_navigation.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_navigate_dialog.h"

namespace zembra {

namespace {

// The grid column that holds the page title; handleGoto reads the chosen title from this column,
// whatever columns are hidden.
constexpr int TitleColumn = 2;

} // namespace

NavigateDialog::NavigateDialog(const Database& site, MessageSink& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmNavigate>()), m_site(site), m_messages(messages)
{
    TraceProc(QStringLiteral("frmNavigate, Form_Load, Form Module"));
    m_ui->setupUi(this);
    m_ui->Option2_0->setObjectName(QStringLiteral("Option2(0)"));
    m_ui->Option2_1->setObjectName(QStringLiteral("Option2(1)"));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->Option2_0, &QRadioButton::toggled, this, &NavigateDialog::showColumns);
    connect(m_ui->Option2_1, &QRadioButton::toggled, this, &NavigateDialog::showColumns);
    connect(m_ui->btnGoto, &QToolButton::clicked, this, &NavigateDialog::handleGoto);
    connect(m_ui->DBListPages, &QTableWidget::cellDoubleClicked, this, &NavigateDialog::handleGoto);
    fill();
    // Option2_1 is the all-columns choice: showColumns hides columns 0 and 1 only while Option2_0
    // is checked.
    m_ui->Option2_1->setChecked(true);
}

NavigateDialog::~NavigateDialog() = default;

void NavigateDialog::fill()
{
    auto entries = navigateList(m_site);
    // When the list cannot be read, the error is shown and the grid stays empty; handleGoto then
    // finds no current row and does nothing.
    if (!entries) {
        m_messages.inform(entries.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    QTableWidget* grid = m_ui->DBListPages;
    grid->setRowCount(int(entries->size()));
    for (int row = 0; row < entries->size(); ++row) {
        const NavigateEntry& entry = entries->at(row);
        grid->setItem(row, 0, new QTableWidgetItem(entry.topic));
        grid->setItem(row, 1, new QTableWidgetItem(entry.subject));
        grid->setItem(row, TitleColumn, new QTableWidgetItem(entry.title));
    }
    if (grid->rowCount() > 0)
        grid->selectRow(0);
}

void NavigateDialog::showColumns()
{
    const bool titleOnly = m_ui->Option2_0->isChecked();
    m_ui->DBListPages->setColumnHidden(0, titleOnly);
    m_ui->DBListPages->setColumnHidden(1, titleOnly);
}

void NavigateDialog::handleGoto()
{
    const int row = m_ui->DBListPages->currentRow();
    // With no row selected, for example in an empty grid, nothing is emitted and the dialog stays
    // open.
    if (row < 0)
        return;
    TraceProc(QStringLiteral("btnGoto_Click, frmNavigate, Form Module"));
    Q_EMIT pageChosen(m_ui->DBListPages->item(row, TitleColumn)->text());
    close();
}

} // namespace zembra
