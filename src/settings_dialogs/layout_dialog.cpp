/*
 * Edits the site's navigation layout and the look of the Topic, Subject and page panels. Each
 * change goes straight into the session settings and rebuilds three web previews. The constructor
 * builds one Panel per look frame, loads its boxes with m_loading set, and wires the picker
 * buttons to storeBox, which stores a box and calls PreviewLayout1. The stored layout is applied
 * only on the first show, through chooseLayout, after which ResizeLayoutSection arranges the
 * frames for it. done saves the settings and emits lookApplied whatever the result.
 */
#include "settings_dialogs/layout_dialog.h"

#include "editor/image_file_dialog.h"
#include "settings_dialogs/pickers.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_layout_dialog.h"

#include <QIntValidator>
#include <QUrl>
#include <QWebEngineView>

namespace zembra {

namespace {

const QString SiteLayout = QStringLiteral("Site_Layout");
const QString FileUnder = QStringLiteral("File_Under");

// Side by side the Topic and Subject frames are this wide; stacked ("Layered"), this high.
constexpr int SidePanelWidth = 200;
constexpr int StackedPanelHeight = 120;

} // namespace

LayoutDialog::LayoutDialog(SiteSession& session, const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmLayout>()), m_session(session), m_context(context),
      m_preview(session, context, m_messages)
{
    TraceProc(QStringLiteral("frmLayout, Form_Load, Form Module"));
    m_ui->setupUi(this);
    m_session.gSiteChanged = true;

    // The order Topic, Subject, Page must match the rows of pickerButtons and backgroundButtons
    // below, which are read with the same index i.
    m_panels = {
        {LayoutPanel::Topic,
         m_ui->fraCatLook,
         m_ui->fraCatLookControls,
         m_ui->txtCatFontSize,
         m_ui->txtCatPanel0,
         m_ui->cmbCatWidth,
         m_ui->lblCatWidth,
         m_ui->webCatPrev,
         QStringLiteral("CatFontSize"),
         QStringLiteral("CatPanel0"),
         TopicWidth},
        {LayoutPanel::Subject,
         m_ui->fraSectLook,
         m_ui->fraSectLookControls,
         m_ui->txtSectFontSize,
         m_ui->txtCatPanel2,
         m_ui->cmbSectWidth,
         m_ui->lblSectWidth,
         m_ui->webSectPrev,
         QStringLiteral("SectFontSize"),
         QStringLiteral("CatPanel2"),
         SubjectWidth},
        {LayoutPanel::Page,
         m_ui->fraDetailLook,
         m_ui->fraDetailLookControls,
         m_ui->txtDetFontSize,
         m_ui->txtCatPanel1,
         m_ui->cmbTotalWidth,
         m_ui->lblPageWidth,
         m_ui->webPagePrev,
         QStringLiteral("DetFontSize"),
         QStringLiteral("CatPanel1"),
         PageWidth},
    };
    const std::pair<QAbstractButton*, QAbstractButton*> pickerButtons[] = {
        {m_ui->btnCatFontColor, m_ui->btnCatFont},
        {m_ui->btnSectFontColor, m_ui->btnSectFont},
        {m_ui->btnPageFontColor, m_ui->btnPageFont},
    };
    const QAbstractButton* backgroundButtons[][3] = {
        {m_ui->btnCatBackColor, m_ui->btnCatBackImage, m_ui->btnCatClear},
        {m_ui->btnSectBackColor, m_ui->btnSectBackImage, m_ui->btnSectClear},
        {m_ui->btnPageBackColor, m_ui->btnPageBackImage, m_ui->btnPageClear},
    };
    // Filling the width boxes fires setUpPanel's editTextChanged handler. Without this flag, the
    // loaded text would be written back into the settings.
    m_loading = true;
    for (qsizetype i = 0; i < m_panels.size(); ++i) {
        const Panel& panel = m_panels[i];
        setUpPanel(panel);
        // The panel is captured by value, so each lambda holds its own copy of the widget pointers
        // and field names.
        connect(pickerButtons[i].first, &QAbstractButton::clicked, this, [this, panel] {
            // The box is stored and previewed only when the picker returns true; otherwise nothing
            // changes.
            if (ColourPicker(panel.font, QStringLiteral("Color")))
                storeBox(panel.font, panel.fontField);
        });
        connect(pickerButtons[i].second, &QAbstractButton::clicked, this, [this, panel] {
            if (FontPicker(panel.font))
                storeBox(panel.font, panel.fontField);
        });
        connect(backgroundButtons[i][0], &QAbstractButton::clicked, this, [this, panel] {
            if (ColourPicker(panel.background))
                storeBox(panel.background, panel.backgroundField);
        });
        connect(backgroundButtons[i][1], &QAbstractButton::clicked, this, [this, panel] {
            // The background box is passed to the picker, and storeBox stores its text as it then
            // stands. A non-empty return is the only case that stores and previews.
            const QString chosen = Select_Image_File(this,
                                                     QStringLiteral("Select background image"),
                                                     m_context.LocalImagesFolder(),
                                                     panel.background,
                                                     nullptr,
                                                     m_messages);
            if (!chosen.isEmpty())
                storeBox(panel.background, panel.backgroundField);
        });
        connect(backgroundButtons[i][2], &QAbstractButton::clicked, this, [this, panel] {
            // Clearing stores a single space, not an empty text, as the blank background.
            panel.background->setText(QStringLiteral(" "));
            storeBox(panel.background, panel.backgroundField);
        });
    }
    m_loading = false;

    const QString fileUnder = m_session.settings().text(FileUnder);
    // The File_Under setting decides both the instruction text and which layout buttons are
    // enabled. showStoredLayout can still check a disabled button.
    m_ui->lblInstruction->setText(layoutInstruction(fileUnder));
    m_layoutButtons = {m_ui->Option3, m_ui->Option4, m_ui->Option1, m_ui->Option2};
    for (QRadioButton* button : m_layoutButtons) {
        button->setEnabled(layoutAllowed(button->text(), fileUnder));
        // A click passes the button's caption, which is also the value compared with Site_Layout.
        connect(button, &QRadioButton::clicked, this, [this, button] { handleLayoutChosen(button->text()); });
    }
    // Apply only accepts; the saving happens in done, which closing the window also reaches.
    connect(m_ui->btnApply, &QPushButton::clicked, this, &QDialog::accept);
}

LayoutDialog::~LayoutDialog() = default;

// The width list holds its fixed choices; a width picked from it is shown at once, a width
// typed (whole numbers only) is kept and saved when the dialog closes.
void LayoutDialog::setUpPanel(const Panel& panel)
{
    const QString field = panel.widthField.field;
    panel.width->addItems(widthChoices(panel.widthField.from, panel.widthField.to, panel.widthField.step));
    // NoInsert keeps typed widths out of the list, so the list holds only the fixed choices.
    panel.width->setInsertPolicy(QComboBox::NoInsert);
    // The validator is parented to the box, which deletes it. Typing is limited to whole numbers
    // from 0 to 99999.
    panel.width->setValidator(new QIntValidator(0, 99999, panel.width));
    panel.width->setCurrentText(m_session.settings().text(field));
    panel.font->setText(m_session.settings().text(panel.fontField));
    panel.background->setText(m_session.settings().text(panel.backgroundField));
    // Typed text is stored when it parses as an integer and differs from the stored value, but it
    // is not previewed. Typing "120" stores "1", "12" and "120" in turn without rebuilding the
    // previews.
    connect(panel.width, &QComboBox::editTextChanged, this, [this, field](const QString& text) {
        bool number = false;
        text.toInt(&number);
        if (!m_loading && number && m_session.settings().text(field) != text)
            m_session.settings().setValue(field, text);
    });
    // activated fires for every pick from the list, even a repeat of the current item, so the
    // preview is rebuilt even when the value did not change.
    connect(panel.width, &QComboBox::activated, this, [this, field, panel](int index) {
        const QString text = panel.width->itemText(index);
        if (m_session.settings().text(field) != text)
            m_session.settings().setValue(field, text);
        PreviewLayout1();
    });
}

void LayoutDialog::storeBox(QLineEdit* box, const QString& field)
{
    // The text is stored even when unchanged, and every call rebuilds all three previews.
    m_session.settings().setValue(field, box->text());
    PreviewLayout1();
}

// The first time the dialog shows, the stored layout is selected (which may turn it into
// "Indexed") and the previews are built.
void LayoutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows skip this block. done clears the flag, so a dialog shown again applies the
    // stored layout afresh.
    if (!m_layoutShown) {
        m_layoutShown = true;
        showStoredLayout();
    }
}

void LayoutDialog::showStoredLayout()
{
    const QString stored = m_session.settings().text(SiteLayout);
    TraceProc(QStringLiteral("Set layout, OpenSite, Functions, Module"), stored);
    // The panels frame is hidden while the layout is applied and previewed, and shown again at the
    // end in either branch.
    m_ui->fraPanels->setVisible(false);
    // layoutMatching maps the stored value to a button caption; an empty result means no button
    // fits it.
    const QString layout = layoutMatching(stored);
    if (layout.isEmpty()) {
        // No button to select: the previews show the site as the generator will build it.
        PreviewLayout1();
    } else {
        // setChecked does not emit clicked, so handleLayoutChosen is called directly below.
        for (QRadioButton* button : m_layoutButtons) {
            if (button->text() == layout)
                button->setChecked(true);
        }
        handleLayoutChosen(layout);
    }
    m_ui->fraPanels->setVisible(true);
}

void LayoutDialog::handleLayoutChosen(const QString& layout)
{
    // chooseLayout may store a different layout than the one passed in, so the buttons are
    // selected again from Site_Layout and not from the click.
    chooseLayout(m_session.settings(), layout);
    selectStoredLayoutButton();
    PreviewLayout1();
}

void LayoutDialog::selectStoredLayoutButton()
{
    const QString stored = m_session.settings().text(SiteLayout);
    for (QRadioButton* button : m_layoutButtons) {
        if (button->text() == stored)
            button->setChecked(true);
    }
}

void LayoutDialog::PreviewLayout1()
{
    // The outcome is kept for lastPreview(). NoPages hides the whole content frame and skips
    // arranging; Written reloads the three views; any other outcome leaves the views unchanged but
    // still rearranges the frames.
    m_lastPreview = m_preview.PreviewLayout1();
    if (m_lastPreview == LayoutPreview::Outcome::NoPages) {
        m_ui->fraDialogContent->setVisible(false);
        return;
    }
    m_ui->fraDialogContent->setVisible(true);
    if (m_lastPreview == LayoutPreview::Outcome::Written) {
        showPreview(m_ui->webCatPrev, m_preview.topicPreviewPath());
        showPreview(m_ui->webSectPrev, m_preview.subjectPreviewPath());
        showPreview(m_ui->webPagePrev, m_preview.pagePreviewPath());
    }
    ResizeLayoutSection();
}

void LayoutDialog::showPreview(QWebEngineView* view, const QString& path)
{
    // If the view already shows this file, load would not pick up the rewritten content, so reload
    // is used instead.
    const QUrl address = QUrl::fromLocalFile(path);
    if (view->url() == address)
        view->reload();
    else
        view->load(address);
}

void LayoutDialog::ResizeLayoutSection()
{
    const PanelArrangement arrangement =
        arrangementFor(m_session.settings().text(SiteLayout), m_session.settings().text(FileUnder));
    auto* panels = m_ui->panelsLayout;
    // The outer and inner directions are always opposite. Stacked panels run top to bottom with
    // their controls and view side by side; side-by-side panels put the controls above the view.
    panels->setDirection(arrangement.stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    for (const Panel& panel : m_panels) {
        // Every frame is taken out and hidden first. Then only the panels in arrangement.shown are
        // added back, in that order.
        panels->removeWidget(panel.frame);
        panel.frame->setVisible(false);
    }
    for (const LayoutPanel shown : arrangement.shown) {
        for (const Panel& panel : m_panels) {
            if (panel.panel != shown)
                continue;
            const bool page = panel.panel == LayoutPanel::Page;
            // Only the page frame gets stretch 1, so it takes the space left by the fixed-size
            // Topic and Subject frames.
            panels->addWidget(panel.frame, page ? 1 : 0);
            auto* inside = qobject_cast<QBoxLayout*>(panel.frame->layout());
            inside->setDirection(arrangement.stacked ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
            inside->setStretchFactor(panel.view, 1);
            // The limits are reset first so that a fixed height from a stacked arrangement does
            // not remain after switching to side by side, and the same for a fixed width.
            panel.frame->setMinimumSize(0, 0);
            panel.frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            if (!page && arrangement.stacked)
                panel.frame->setFixedHeight(StackedPanelHeight);
            else if (!page)
                panel.frame->setFixedWidth(SidePanelWidth);
            if (!page) {
                // The side panels' width boxes show only when the arrangement allows it; the page
                // width box is never hidden here.
                panel.width->setVisible(arrangement.panelWidthsShown);
                panel.widthLabel->setVisible(arrangement.panelWidthsShown);
            }
            panel.frame->setVisible(true);
        }
    }
}

QWidget* LayoutDialog::layoutFrame() const
{
    return m_ui->fraLayout;
}

QWidget* LayoutDialog::layoutStyleFrame() const
{
    return m_ui->fraLayoutStyle;
}

QList<QWidget*> LayoutDialog::lookFrames() const
{
    return {m_ui->fraCatLook, m_ui->fraSectLook, m_ui->fraDetailLook};
}

QAbstractButton* LayoutDialog::layoutButton(const QString& caption) const
{
    for (QRadioButton* button : m_layoutButtons) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

QAbstractButton* LayoutDialog::applyButton() const
{
    return m_ui->btnApply;
}

// Closing, by "Apply" or by the window: what was typed is saved, and the editors follow.
void LayoutDialog::done(int result)
{
    // A failed save warns but still closes the dialog and emits lookApplied; the settings stay in
    // the session.
    if (auto saved = m_session.saveSettings(); !saved)
        m_messages.inform(QStringLiteral("The layout settings could not be saved: ") + saved.error() +
                              QStringLiteral("\n\nThey stay in the open site and are saved with it later."),
                          ProgramTitle,
                          MessageIcon::Warning);
    // Cleared so that the next show applies the stored layout again.
    m_layoutShown = false;
    Q_EMIT lookApplied();
    QDialog::done(result);
}

} // namespace zembra
