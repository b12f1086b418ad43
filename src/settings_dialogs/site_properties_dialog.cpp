/*
 * Edits the site's properties on a SettingsEdit copy taken from the session. loadControls fills
 * the widgets while m_loading is set. connectControls then ties each widget to one field, so that
 * each later change is written into the copy. Apply hands the copy to the session and closes the
 * dialog; Cancel only rejects it. An event filter lets the directory label and the banner picture
 * react to clicks.
 */
#include "settings_dialogs/site_properties_dialog.h"

#include "editor/image_file_dialog.h"
#include "gui_support/editor_icons.h"
#include "gui_support/open_document.h"
#include "publishing/directory_submission.h"
#include "settings_dialogs/pickers.h"
#include "site_data/site_properties.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_site_properties_dialog.h"

#include <QMouseEvent>
#include <QPixmap>

namespace zembra {

namespace {

// Field names used in more than one place, both to load a control and to store its value.
const QString HomePageField = QStringLiteral("Homepage_ArtID");
const QString SubmitCategoryField = QStringLiteral("Submit_Category");
const QString BannerField = QStringLiteral("Banner");
const QString BackgroundField = QStringLiteral("Background_Image");

// A picture shown at its own size, or made smaller to fit the label's room.
void showPicture(QLabel* label, const QString& path, const QSize& room)
{
    // A missing file or a file that is not an image gives a null pixmap, and the label is cleared.
    QPixmap picture(path);
    if (picture.isNull()) {
        label->clear();
        return;
    }
    // The picture is scaled down only, never up. For example, 960×96 in a 480×96 room becomes
    // 480×48.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(picture);
}

} // namespace

bool SitePropertiesDialog::editSiteProperties(SiteSession* session, const ProgramContext& context, QWidget* parent)
{
    MessageBoxSink messages(parent);
    // With no session, the check is given an empty path. The session is dereferenced only after
    // this check has passed.
    if (!SitePropertiesCanOpen(session ? session->sitePath() : QString(), context, messages))
        return false;
    // A failed repair is only logged, and the dialog still opens.
    if (auto repaired = repairSiteImages(*session, context, messages); !repaired)
        qCWarning(zembraLog).noquote() << "site properties: the repaired pictures are saved later:" << repaired.error();
    SitePropertiesDialog dialog(*session, context, parent);
    return dialog.exec() == QDialog::Accepted;
}

SitePropertiesDialog::SitePropertiesDialog(SiteSession& session, const ProgramContext& context, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmSiteProperties>()), m_session(session), m_context(context),
      m_edit(openSitePropertiesEdit(session))
{
    m_ui->setupUi(this);
    m_ui->btnChooseBanner->setIcon(editorIconOf(EditorIcon::Image));
    m_ui->btnBackgroundImage->setIcon(editorIconOf(EditorIcon::Image));
    // The address is kept in a member because eventFilter opens it when the label is clicked.
    m_directoryAddress = readDirectoryEndpoint(m_context).webAddress;
    m_ui->lblZBGlintSites->setText(m_directoryAddress);
    // Both filters are handled in eventFilter: a left click on the label, and a double click on
    // the banner picture.
    m_ui->lblZBGlintSites->installEventFilter(this);
    m_ui->imgBannerImage->installEventFilter(this);
    loadControls();
    connectControls();
}

SitePropertiesDialog::~SitePropertiesDialog() = default;

void SitePropertiesDialog::loadControls()
{
    // Set while the widgets are filled, so that any change handler already connected skips writing
    // back into m_edit.
    m_loading = true;
    m_ui->txtSiteName->setText(m_edit.text(QStringLiteral("Site_Name")));
    m_ui->txtSiteDescription->setPlainText(m_edit.text(QStringLiteral("Site_Description")));
    m_ui->Text1->setText(m_edit.text(QStringLiteral("Site_Keywords")));
    m_ui->txtSiteEmail->setText(m_edit.text(QStringLiteral("Site_Email")));
    m_ui->txtLastPublished->setText(m_edit.text(QStringLiteral("Last_Published")));
    m_ui->txtLastUpdated->setText(m_edit.text(QStringLiteral("Last_Updated")));
    m_ui->txtBanner->setText(m_edit.text(BannerField));
    m_ui->cmbSiteBackground->setText(m_edit.text(BackgroundField));
    m_ui->chkAutoCollapse->setChecked(m_edit.yes(QStringLiteral("Auto_Collapse")));
    m_ui->chkSticky_tab->setChecked(m_edit.yes(QStringLiteral("Sticky_Tab")));
    m_ui->chkAddCatToBase->setChecked(m_edit.yes(QStringLiteral("Repeat_Categories")));
    m_ui->chkShow_YouAreHere->setChecked(m_edit.yes(QStringLiteral("Show_YouAreHere")));
    m_ui->chkPrevNextLinks->setChecked(m_edit.yes(QStringLiteral("Show_PrevNextLinks")));
    fillHomePages();
    fillSubmitCategories();
    // The flag is cleared before the pictures are drawn, because drawing only displays and does
    // not write fields.
    m_loading = false;
    showBanner();
    showBackground();
}

// The titles of all pages; the list stands for their numbers.
void SitePropertiesDialog::fillHomePages()
{
    auto choices = homePageChoices(m_session);
    // When the pages cannot be read, the list stays empty and no home page is selected.
    if (!choices) {
        m_messages.inform(QStringLiteral("The pages of the site could not be read: ") + choices.error(),
                          ProgramTitle,
                          MessageIcon::Critical);
        return;
    }
    for (const HomePageChoice& choice : *choices)
        m_ui->cmbHomePageArtID->addItem(choice.title, choice.artId);
    const QVariant stored = m_edit.value(HomePageField);
    // A null stored value selects nothing. A stored id that no listed page has also selects
    // nothing, because findData then gives -1.
    m_ui->cmbHomePageArtID->setCurrentIndex(stored.isNull() ? -1
                                                            : m_ui->cmbHomePageArtID->findData(stored.toLongLong()));
}

void SitePropertiesDialog::fillSubmitCategories()
{
    auto categories = submitCategories(m_context);
    // When the categories cannot be read, the message is shown but the stored category is still
    // added below.
    if (!categories) {
        m_messages.inform(QStringLiteral("The directory's categories could not be read: ") + categories.error(),
                          ProgramTitle,
                          MessageIcon::Critical);
    } else {
        m_ui->cmbSubmitCategory->addItems(*categories);
    }
    // A stored category the list no longer offers is shown and kept.
    const QString stored = m_edit.text(SubmitCategoryField);
    // MatchFixedString compares without case, so a stored "arts" selects the listed "Arts".
    int index = stored.isEmpty() ? -1 : m_ui->cmbSubmitCategory->findText(stored, Qt::MatchFixedString);
    if (!stored.isEmpty() && index < 0) {
        // The stored category goes to the top of the list, so index 0 selects it.
        m_ui->cmbSubmitCategory->insertItem(0, stored);
        index = 0;
    }
    m_ui->cmbSubmitCategory->setCurrentIndex(index);
}

void SitePropertiesDialog::connectText(QLineEdit* box, const QString& field)
{
    // The field name is captured by value, so every box keeps its own field after this call
    // returns.
    connect(box, &QLineEdit::textChanged, this, [this, field](const QString& text) {
        if (!m_loading)
            m_edit.setValue(field, text);
    });
}

void SitePropertiesDialog::connectCheck(QCheckBox* box, const QString& field)
{
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        if (!m_loading)
            m_edit.setYes(field, on);
    });
}

void SitePropertiesDialog::connectControls()
{
    connectText(m_ui->txtSiteName, QStringLiteral("Site_Name"));
    connectText(m_ui->Text1, QStringLiteral("Site_Keywords"));
    connectText(m_ui->txtSiteEmail, QStringLiteral("Site_Email"));
    connectText(m_ui->txtBanner, BannerField);
    connectText(m_ui->cmbSiteBackground, BackgroundField);
    connect(m_ui->txtSiteDescription, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            m_edit.setValue(QStringLiteral("Site_Description"), m_ui->txtSiteDescription->toPlainText());
    });
    connectCheck(m_ui->chkAutoCollapse, QStringLiteral("Auto_Collapse"));
    connectCheck(m_ui->chkSticky_tab, QStringLiteral("Sticky_Tab"));
    connectCheck(m_ui->chkAddCatToBase, QStringLiteral("Repeat_Categories"));
    connectCheck(m_ui->chkShow_YouAreHere, QStringLiteral("Show_YouAreHere"));
    connectCheck(m_ui->chkPrevNextLinks, QStringLiteral("Show_PrevNextLinks"));
    // An index of -1, such as when the list is cleared, leaves the stored home page unchanged.
    connect(m_ui->cmbHomePageArtID, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_loading && index >= 0)
            m_edit.setValue(HomePageField, m_ui->cmbHomePageArtID->itemData(index).toLongLong());
    });
    connect(m_ui->cmbSubmitCategory, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_loading)
            m_edit.setValue(SubmitCategoryField, text);
    });
    // This is a second handler on the same signal as connectText's, so each edit of the banner
    // path is both stored and redrawn.
    connect(m_ui->txtBanner, &QLineEdit::textChanged, this, &SitePropertiesDialog::showBanner);
    connect(m_ui->cmbSiteBackground, &QLineEdit::textChanged, this, &SitePropertiesDialog::showBackground);
    connect(m_ui->btnChooseBanner, &QAbstractButton::clicked, this, &SitePropertiesDialog::chooseBanner);
    connect(m_ui->btnBackgroundImage, &QAbstractButton::clicked, this, &SitePropertiesDialog::chooseBackgroundImage);
    connect(m_ui->btnBackgroundColor, &QAbstractButton::clicked, this, &SitePropertiesDialog::chooseBackgroundColour);
    connect(m_ui->btnApply, &QPushButton::clicked, this, &SitePropertiesDialog::handleApply);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SitePropertiesDialog::showBanner()
{
    // The banner is given up to 480×96; larger pictures are scaled down to fit.
    showPicture(m_ui->imgBannerImage, m_ui->txtBanner->text(), QSize(480, 96));
}

// The picture with its path for a picture background, the colour sample for a colour.
void SitePropertiesDialog::showBackground()
{
    const QString value = m_ui->cmbSiteBackground->text();
    // The value is either a picture path or a colour; isPictureBackground decides which, and the
    // other controls are hidden.
    const bool picture = isPictureBackground(value);
    if (picture) {
        showPicture(m_ui->imgBackgroundImage, value, QSize(160, 96));
    } else {
        const Rgb colour = backgroundColour(value);
        QPalette palette = m_ui->shpBackgroundColor->palette();
        // The sample shows the colour through its palette's Window role.
        palette.setColor(QPalette::Window, QColor(colour.red, colour.green, colour.blue));
        m_ui->shpBackgroundColor->setPalette(palette);
    }
    // The path box is shown only for a picture, and the colour sample only for a colour.
    m_ui->imgBackgroundImage->setVisible(picture);
    m_ui->cmbSiteBackground->setVisible(picture);
    m_ui->shpBackgroundColor->setVisible(!picture);
}

void SitePropertiesDialog::chooseBanner()
{
    // The banner box is passed as the destination, so a change of its text goes through the
    // handlers connected above.
    Select_Image_File(this,
                      QStringLiteral("Select a banner image file"),
                      m_context.LocalImagesFolder(),
                      m_ui->txtBanner,
                      nullptr,
                      m_messages);
}

void SitePropertiesDialog::chooseBackgroundImage()
{
    Select_Image_File(this,
                      QStringLiteral("Select background image"),
                      m_context.LocalImagesFolder(),
                      m_ui->cmbSiteBackground,
                      nullptr,
                      m_messages);
}

void SitePropertiesDialog::chooseBackgroundColour()
{
    // With no key, the chosen colour becomes the box's whole text. Its textChanged then stores the
    // colour and redraws the background. The result is ignored because Cancel leaves the text
    // unchanged.
    ColourPicker(m_ui->cmbSiteBackground);
}

void SitePropertiesDialog::handleApply()
{
    TraceProc(QStringLiteral("btnApply_Click, frmSiteProperties, Form Module"));
    // When saving fails, the user is only warned and the dialog still closes as accepted.
    if (auto applied = m_session.applySettings(m_edit); !applied)
        m_messages.inform(QStringLiteral("The site properties could not be saved: ") + applied.error() +
                              QStringLiteral("\n\nThey are kept with the open site and saved with its next save."),
                          ProgramTitle,
                          MessageIcon::Warning);
    accept();
}

bool SitePropertiesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only a left-button release on the label counts, and it is consumed so the label does nothing
    // more with it.
    if (watched == m_ui->lblZBGlintSites && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        OpenLoadingPage(m_directoryAddress, m_context.programFolder(), m_messages);
        return true;
    }
    // A double click on the banner opens its file. The click is consumed even when there is no
    // banner path.
    if (watched == m_ui->imgBannerImage && event->type() == QEvent::MouseButtonDblClick) {
        if (!m_ui->txtBanner->text().isEmpty())
            OpenDocument(m_ui->txtBanner->text(), m_messages);
        return true;
    }
    // Every other event goes on to the base class unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace zembra
