/*
 * Edits the hit counter account. The constructor fills the labels with the service name and a
 * sign-up link, and loads the stored account number into the box. OK passes the box text to
 * setCounterAccount and closes only when that succeeds. The link label opens the sign-up address
 * kept in its tag property.
 */
#include "settings_dialogs/counter_dialog.h"

#include "generation/counter_script.h"
#include "gui_support/open_document.h"
#include "site_data/other_value_settings.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_counter_dialog.h"

#include <QUrl>

namespace zembra {

CounterDialog::CounterDialog(SiteSession& session, const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmAddCounter>()), m_session(session), m_context(context)
{
    TraceProc(QStringLiteral("frmAddCounter, Form_Load, Form Module"));
    m_ui->setupUi(this);
    // The control array Label3 keeps its indexes in the names it is known by.
    m_ui->Label3_0->setObjectName(QStringLiteral("Label3(0)"));
    m_ui->Label3_1->setObjectName(QStringLiteral("Label3(1)"));
    m_ui->Label2->setText(QStringLiteral("Follow the link below and register with ") + CounterServiceName +
                          QStringLiteral(" for free statistics about the visitors of your site."));
    // Only the host of the home address is shown as the link text, while the href points at the
    // sign-up address. Both are HTML-escaped because the label renders rich text.
    const QString shown = QUrl(CounterHomeAddress).host();
    m_ui->Label4->setText(QStringLiteral("<a href=\"%1\" style=\"color:#0000FF; text-decoration:underline\">%2</a>")
                              .arg(CounterSignUpAddress.toHtmlEscaped(), shown.toHtmlEscaped()));
    // The address is also kept on the label, and handleSignUp reads it back from there.
    m_ui->Label4->setProperty("tag", CounterSignUpAddress);
    m_ui->Label3_1->setText(CounterServiceName + QStringLiteral(" account number:"));
    m_ui->txtAccountNum->setText(counterAccount(m_session));
    connect(m_ui->btnOK, &QPushButton::clicked, this, &CounterDialog::handleOk);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Label4, &QLabel::linkActivated, this, &CounterDialog::handleSignUp);
}

CounterDialog::~CounterDialog() = default;

// A number that cannot be stored is explained and stays in the box to be put right.
void CounterDialog::handleOk()
{
    if (auto stored = setCounterAccount(m_session, m_ui->txtAccountNum->text()); !stored) {
        m_messages.inform(stored.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    accept();
}

void CounterDialog::handleSignUp()
{
    // The text of the activated link is ignored; the tag set in the constructor decides which page
    // opens.
    OpenLoadingPage(m_ui->Label4->property("tag").toString(), m_context.programFolder(), m_messages);
}

} // namespace zembra
