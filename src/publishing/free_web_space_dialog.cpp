/*
 * Lets the user browse the free web space providers. The list is filled once from freeProviders,
 * and choosing a name shows that provider's description and two link labels. Clicking a link opens
 * it through OpenLoadingPage instead of Qt's own link handling.
 */
#include "publishing/free_web_space_dialog.h"

#include "gui_support/open_document.h"
#include "publishing/publish_settings.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_free_web_space_dialog.h"

namespace zembra {

namespace {

// An address shown underlined as a link; the label hands it over when clicked.
QString linkText(const QString& address)
{
    // An empty address leaves the label blank rather than showing an empty link.
    if (address.isEmpty())
        return QString();
    const QString escaped = address.toHtmlEscaped();
    return QStringLiteral("<a href=\"") + escaped + QStringLiteral("\"><u>") + escaped + QStringLiteral("</u></a>");
}

} // namespace

FreeWebSpaceDialog::FreeWebSpaceDialog(const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmFreeWebSpace>()), m_context(context)
{
    TraceProc(QStringLiteral("frmFreeWebSpace, Form_Load, Form Module"));
    m_ui->setupUi(this);
    auto names = freeProviders(m_context);
    // When the providers cannot be read, the list stays empty and the failure is shown as a
    // warning.
    if (names)
        m_ui->cmbProvider->addItems(*names);
    else
        m_messages.inform(names.error(), ProgramTitle, MessageIcon::Warning);
    connect(m_ui->cmbProvider, &QListWidget::currentTextChanged, this, &FreeWebSpaceDialog::showProvider);
    for (QLabel* link : {m_ui->lblJoiningPage, m_ui->lblHomepage}) {
        // Turned off so that a click reaches openAddress through linkActivated.
        link->setOpenExternalLinks(false);
        connect(link, &QLabel::linkActivated, this, &FreeWebSpaceDialog::openAddress);
    }
    adjustSize();
}

FreeWebSpaceDialog::~FreeWebSpaceDialog() = default;

void FreeWebSpaceDialog::showProvider(const QString& name)
{
    if (name.isEmpty())
        return;
    auto preset = findProvider(m_context, name);
    if (!preset) {
        m_messages.inform(preset.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    // An unknown name shows an empty preset, which clears the fields while the frame stays shown.
    const ProviderPreset row = *preset ? **preset : ProviderPreset{};
    m_ui->txtDescription->setPlainText(row.description);
    m_ui->lblJoiningPage->setText(linkText(row.joiningPage));
    m_ui->lblHomepage->setText(linkText(row.homepage));
    m_ui->fraInformation->show();
    adjustSize();
}

void FreeWebSpaceDialog::openAddress(const QString& address)
{
    OpenLoadingPage(address, m_context.programFolder(), m_messages);
}

} // namespace zembra
