/*
 * Shows the advanced options dialog. The constructor asks beginAdvancedOptions for the Other_Value
 * text; if that fails it warns and falls back to the stored setting, then fills the controls of
 * both frames from that text. Colour boxes repaint their swatches and the up/down buttons step
 * their number boxes, all inside the dialog without touching the session. handleApply reads the
 * stored Other_Value again, lets SaveControls write both frames into it and passes the result to
 * applyAdvancedOptions; only success sets m_applied and closes. The image list button writes a
 * list into the temp folder and opens it.
 */
#include "settings_dialogs/advanced_options_dialog.h"

#include "generation/image_list.h"
#include "gui_support/control_settings.h"
#include "gui_support/open_document.h"
#include "settings_dialogs/pickers.h"
#include "site_data/other_value_settings.h"
#include "support/colour_and_font_texts.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_advanced_options_dialog.h"

namespace zembra {

namespace {

// A colour number has red in its low byte, then green, then blue.
QColor colourOfNumber(qint64 number)
{
    // Bits above the third byte are dropped, so for example 0x0000FF gives pure red and 0xFF0000
    // pure blue.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(SiteSession& session, const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmAdvancedOptions>()), m_session(session), m_context(context)
{
    TraceProc(QStringLiteral("frmAdvancedOptions, Form_Load, Form Module"));
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_ui->cmbSiteAlignment->addItems({QStringLiteral("Left"), QStringLiteral("Center")});
    // An index of -1 leaves the box with no alignment selected instead of starting on "Left".
    m_ui->cmbSiteAlignment->setCurrentIndex(-1);

    // This is connected before LoadControls, so a loaded tick can already show or hide the frame.
    // The setVisible call after loading covers the case where the loaded state fired no toggle.
    connect(m_ui->chkUseActiveLinkColors, &QCheckBox::toggled, m_ui->fraActiveLinks, &QWidget::setVisible);
    auto text = beginAdvancedOptions(m_session);
    if (!text) {
        m_messages.inform(QStringLiteral("The settings of this site could not be saved: ") + text.error(),
                          ProgramTitle,
                          MessageIcon::Warning);
    }
    // If beginAdvancedOptions fails, the controls are still filled, from the stored setting, so
    // the dialog stays usable.
    const QString otherValue = text ? *text : m_session.settings().text(QStringLiteral("Other_Value"));
    LoadControls(m_ui->fraOptions, otherValue);
    LoadControls(m_ui->fraActiveLinks, otherValue);
    m_ui->fraActiveLinks->setVisible(m_ui->chkUseActiveLinkColors->isChecked());

    // connectColour paints each swatch as it connects it, so this must come after LoadControls for
    // the swatches to show the loaded colours.
    connectColour(m_ui->btnSelectSelectedLinkColor, m_ui->txtSelectedLinkColor, m_ui->shpSelectedLinkColor);
    connectColour(m_ui->btnLinkColour, m_ui->txtLinkColor, m_ui->shpLinkColor);
    connectColour(m_ui->btnActiveLinkColor, m_ui->txtActiveLinkColor, m_ui->shpActiveLinkColor);
    connectColour(m_ui->btnVLinkColor, m_ui->txtVLinkColor, m_ui->shpVLinkColor);
    connectUpDown(m_ui->updnBordthWidthUp, m_ui->updnBordthWidthDown, m_ui->txtBorderWidth);
    connectUpDown(m_ui->updnCellPaddingUp, m_ui->updnCellPaddingDown, m_ui->txtCellPadding);
    connectUpDown(m_ui->updnCellSpacingUp, m_ui->updnCellSpacingDown, m_ui->txtCellSpacing);
    connectUpDown(m_ui->UpDown1Up, m_ui->UpDown1Down, m_ui->txtTopMargin);
    connectUpDown(m_ui->UpDown2Up, m_ui->UpDown2Down, m_ui->txtLeftMargin);
    connectUpDown(m_ui->UpDown3Up, m_ui->UpDown3Down, m_ui->txtMarginWidth);
    connectUpDown(m_ui->updnMarginHeightUp, m_ui->updnMarginHeightDown, m_ui->txtMarginHeight);

    connect(m_ui->btnApply, &QPushButton::clicked, this, &AdvancedOptionsDialog::handleApply);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnImageList, &QPushButton::clicked, this, &AdvancedOptionsDialog::handleImageList);
}

AdvancedOptionsDialog::~AdvancedOptionsDialog() = default;

void AdvancedOptionsDialog::connectUpDown(QToolButton* up, QToolButton* down, QLineEdit* box)
{
    // The box is the context object, so the connection ends if the box is destroyed. The box text
    // is replaced by whatever stepUp or stepDown returns for it.
    connect(up, &QToolButton::clicked, box, [box] { box->setText(stepUp(box->text())); });
    connect(down, &QToolButton::clicked, box, [box] { box->setText(stepDown(box->text())); });
}

// The swatch follows its box, whether the colour was chosen or typed.
void AdvancedOptionsDialog::connectColour(QAbstractButton* button, QLineEdit* box, QFrame* swatch)
{
    connect(button, &QAbstractButton::clicked, this, [box] { ColourPicker(box); });
    connect(box, &QLineEdit::textChanged, swatch, [this, box, swatch] { showSwatch(box, swatch); });
    showSwatch(box, swatch);
}

void AdvancedOptionsDialog::showSwatch(QLineEdit* box, QFrame* swatch)
{
    QPalette palette = swatch->palette();
    // The box holds the colour as hex text. SwapColourOrder and HexToColour turn it into the
    // number that colourOfNumber reads with red in the low byte.
    palette.setColor(QPalette::Window, colourOfNumber(HexToColour(SwapColourOrder(box->text()))));
    swatch->setPalette(palette);
}

// Every control of both frames is stored, the unchanged ones too.
void AdvancedOptionsDialog::handleApply()
{
    // This starts from the stored text, not the one loaded when the dialog opened. SaveControls
    // then writes the entries of both frames' controls into it, so entries under other names carry
    // over as stored.
    QString otherValue = m_session.settings().text(QStringLiteral("Other_Value"));
    otherValue = SaveControls(m_ui->fraOptions, otherValue);
    otherValue = SaveControls(m_ui->fraActiveLinks, otherValue);
    // On failure the dialog stays open with its edits, and m_applied stays false.
    if (auto stored = applyAdvancedOptions(m_session, otherValue); !stored) {
        m_messages.inform(
            QStringLiteral("The options could not be saved: ") + stored.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    m_applied = true;
    accept();
}

void AdvancedOptionsDialog::handleImageList()
{
    // The list is built from the site database for the Site_Name setting and written into the
    // program's temp folder. OpenDocument then opens the returned path and reports through the
    // same message sink.
    auto path = writeImageList(
        m_session.database(), m_session.settings().text(QStringLiteral("Site_Name")), m_context.TempFolder());
    if (!path) {
        m_messages.inform(
            QStringLiteral("The image list could not be written: ") + path.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    OpenDocument(*path, m_messages);
}

} // namespace zembra
