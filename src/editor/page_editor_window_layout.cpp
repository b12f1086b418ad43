// The page editor's controls: page_editor_window.ui holds their arrangement, texts and sizes;
// here is what Designer cannot give them: the object names of control arrays, the widgets
// whose constructors take arguments, the icons and pictures drawn in code.
#include "editor/format_bar_widget.h"
#include "editor/hidden_field_widget.h"
#include "editor/page_editor_window.h"
#include "gui_support/editor_icons.h"
#include "ui_page_editor_window.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace zembra {

namespace {

// The members of a control array carry their index in their object name ("cmdAdd(0)"), which
// uic cannot take into a member's name: the .ui calls them cmdAdd_0 and so on, and each takes
// its real name here, the one tests and saved settings find it by.
void restoreControlArrayNames(Ui::PageEditorWindow& ui)
{
    const std::pair<QWidget*, const char*> names[] = {
        {ui.cmdAdd_0, "cmdAdd(0)"},
        {ui.cmdAdd_1, "cmdAdd(1)"},
        {ui.btnAdvancedEdit_0, "btnAdvancedEdit(0)"},
        {ui.btnAdvancedEdit_1, "btnAdvancedEdit(1)"},
        {ui.txtFields_1, "txtFields(1)"},
        {ui.txtFields_2, "txtFields(2)"},
        {ui.txtFields_3, "txtFields(3)"},
        {ui.txtFields_6, "txtFields(6)"},
        {ui.txtFields_7, "txtFields(7)"},
        {ui.txtFields_8, "txtFields(8)"},
        {ui.txtFields_9, "txtFields(9)"},
        {ui.txtFields_10, "txtFields(10)"},
        {ui.txtFields_11, "txtFields(11)"},
        {ui.txtFields_12, "txtFields(12)"},
        {ui.txtFields_13, "txtFields(13)"},
        {ui.lblProgress_0, "lblProgress(0)"},
        {ui.lblProgress_1, "lblProgress(1)"},
        {ui.lblStatus_0, "lblStatus(0)"},
        {ui.lblStatus_1, "lblStatus(1)"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

} // namespace

void PageEditorWindow::setUpControls()
{
    m_ui->setupUi(this);
    restoreControlArrayNames(*m_ui);
    createControlsWithArguments();

    const std::pair<QAbstractButton*, EditorIcon> icons[] = {
        {m_ui->cmdAdd_0, EditorIcon::AddPage},
        {m_ui->cmdDelete, EditorIcon::DeletePage},
        {m_ui->btnAdvancedEdit_1, EditorIcon::EditFullWindow},
        {m_ui->btnHompage, EditorIcon::HomePage},
        {m_ui->btnViewSection, EditorIcon::ViewPage},
        {m_ui->cmdGoTo, EditorIcon::GoToPage},
        {m_ui->btnChangeOrder, EditorIcon::PageOrder},
        {m_ui->btnImportImages, EditorIcon::ImportImages},
        {m_ui->btnAddCounter, EditorIcon::Counter},
        {m_ui->btnAdvancedEdit_0, EditorIcon::EditFullWindow},
    };
    for (const auto& [button, icon] : icons)
        button->setIcon(editorIconOf(icon));
    m_ui->imgImageLeft->setPixmap(alignmentSketch(0));
    m_ui->imgImageRight->setPixmap(alignmentSketch(1));
    m_ui->imgImageCenter->setPixmap(alignmentSketch(2));

    m_ui->Shape1->setFixedSize(OutlineWidth, OutlineHeight);
    m_ui->imgImage->installEventFilter(this);
    m_ui->DHTMLBody->setBaseFolder(m_context.LocalImagesFolder());
    m_ui->DHTMLPara->setBaseFolder(m_context.LocalImagesFolder());

    m_tmrClearProgress = new QTimer(this);
    m_tmrClearProgress->setObjectName(QStringLiteral("tmrClearProgress"));
    m_tmrClearProgress->setSingleShot(true);
    m_tmrClearProgress->setInterval(4000);
}

// The controls whose constructors take what Designer cannot give: the format bar its variant
// (it takes its placeholder's place in the body tab's layout), the hidden fields their names.
void PageEditorWindow::createControlsWithArguments()
{
    m_formatBar = new FormatBarWidget(FormatBarWidget::Variant::PageEditor, m_ui->frmBody);
    delete m_ui->bodyLayout->replaceWidget(m_ui->formatBarPlaceholder, m_formatBar);
    delete std::exchange(m_ui->formatBarPlaceholder, nullptr);

    m_txtParaContentHTML = new HiddenFieldWidget(QStringLiteral("txtParaContentHTML"), m_ui->frmPageContent);
    m_txtBodyContentHTML = new HiddenFieldWidget(QStringLiteral("txtBodyContentHTML"), m_ui->frmPageContent);
}

QTabWidget* PageEditorWindow::optionTabs() const
{
    return m_ui->tabEditOptions;
}

QComboBox* PageEditorWindow::fileUnderBox() const
{
    return m_ui->cmbFileUnder;
}

QAbstractButton* PageEditorWindow::updateWebButton() const
{
    return m_ui->btnUpdateWeb;
}

QAbstractButton* PageEditorWindow::viewPageButton() const
{
    return m_ui->btnViewSection;
}

} // namespace zembra
