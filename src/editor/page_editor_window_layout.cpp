// The controls of the page editor and their arrangement. Qt layouts carry the sizing rules:
// the editors and the browser take the room the window gives, and the body editor shrinks
// when the table bar shows.
#include "editor/format_bar_widget.h"
#include "editor/hidden_field_widget.h"
#include "editor/page_editor_window.h"
#include "gui_support/editor_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace zembra {

namespace {

constexpr int MaxFieldLength = 255;
// The picture preview's outline: 2415 x 1815 twips.
constexpr int OutlineWidth = 161;
constexpr int OutlineHeight = 121;

QLabel* label(QWidget* parent, const QString& text, const QString& tip = QString())
{
    auto* result = new QLabel(text, parent);
    result->setToolTip(tip);
    return result;
}

QLineEdit* fieldBox(QWidget* parent, int index, const QString& tip)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    box->setMaxLength(MaxFieldLength);
    box->setToolTip(tip);
    return box;
}

QToolButton* actionButton(QWidget* parent, const QString& name, const QString& tip, EditorIcon icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setIcon(editorIconOf(icon));
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

void PageEditorWindow::buildWindow()
{
    setObjectName(QStringLiteral("frmMainForm"));
    m_tabEditOptions = new QTabWidget(this);
    m_tabEditOptions->setObjectName(QStringLiteral("tabEditOptions"));
    m_tabEditOptions->addTab(buildPageContentTab(), QStringLiteral("Page Content"));
    m_tabEditOptions->addTab(buildViewSiteTab(), QStringLiteral("View Site"));
    m_tabEditOptions->addTab(buildPublishTab(), QStringLiteral("Publish to Web"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabEditOptions);

    m_tmrClearProgress = new QTimer(this);
    m_tmrClearProgress->setObjectName(QStringLiteral("tmrClearProgress"));
    m_tmrClearProgress->setSingleShot(true);
    m_tmrClearProgress->setInterval(4000);
}

QWidget* PageEditorWindow::buildPageContentTab()
{
    auto* tab = new QWidget(m_tabEditOptions);
    auto* layout = new QVBoxLayout(tab);
    m_invitation = new QWidget(tab);
    m_invitation->setObjectName(QStringLiteral("invitation"));
    auto* invitationLayout = new QVBoxLayout(m_invitation);
    auto* text = label(m_invitation, QStringLiteral("You can create a web page by clicking the add button"));
    text->setObjectName(QStringLiteral("lblInvitation"));
    auto* add = new QPushButton(QStringLiteral("&Add Page"), m_invitation);
    add->setObjectName(QStringLiteral("cmdAdd(1)"));
    invitationLayout->addWidget(text);
    invitationLayout->addWidget(add, 0, Qt::AlignLeft);
    invitationLayout->addStretch(1);
    layout->addWidget(m_invitation);
    layout->addWidget(buildPageArea(), 1);
    return tab;
}

QWidget* PageEditorWindow::buildPageArea()
{
    m_frmPageContent = new QWidget(m_tabEditOptions);
    m_frmPageContent->setObjectName(QStringLiteral("frmPageContent"));
    auto* grid = new QGridLayout(m_frmPageContent);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* titleRow = new QHBoxLayout;
    auto* titleLabel =
        label(m_frmPageContent, QStringLiteral("Web Page Title"), QStringLiteral("(e.g. Sport live this weekend)"));
    m_title = fieldBox(m_frmPageContent, 3, QStringLiteral("This is the title of the current page"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_title, 1);
    grid->addLayout(titleRow, 0, 0);

    m_tabContentIntro = new QTabWidget(m_frmPageContent);
    m_tabContentIntro->setObjectName(QStringLiteral("tabContentIntro"));
    m_tabContentIntro->addTab(buildBodyTab(), QStringLiteral(" Web Page Content"));
    m_tabContentIntro->addTab(buildSummaryTab(), QStringLiteral("Page Summary"));
    grid->addWidget(m_tabContentIntro, 1, 0);
    grid->addWidget(buildFoldersRow(), 2, 0);
    grid->addWidget(buildActionsFrame(), 0, 1, 3, 1, Qt::AlignTop);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);

    m_image = fieldBox(m_frmPageContent, 6, QString());
    m_image->hide();
    m_artId = new QLineEdit(m_frmPageContent);
    m_artId->setObjectName(QStringLiteral("txtArtID"));
    m_artId->hide();
    m_txtParaContentHTML = new HiddenFieldWidget(QStringLiteral("txtParaContentHTML"), m_frmPageContent);
    m_txtBodyContentHTML = new HiddenFieldWidget(QStringLiteral("txtBodyContentHTML"), m_frmPageContent);
    return m_frmPageContent;
}

QWidget* PageEditorWindow::buildBodyTab()
{
    auto* frame = new QWidget(m_tabContentIntro);
    frame->setObjectName(QStringLiteral("frmBody"));
    auto* layout = new QVBoxLayout(frame);
    auto* formatBar = new FormatBarWidget(FormatBarWidget::Variant::PageEditor, frame);
    m_DHTMLBody = new RichTextWidget(frame);
    m_DHTMLBody->setObjectName(QStringLiteral("DHTMLBody"));
    m_DHTMLBody->setBaseFolder(m_context.LocalImagesFolder());
    m_tableBar = new TableBarWidget(frame);
    m_tableBar->hide();
    layout->addWidget(formatBar);
    layout->addWidget(m_DHTMLBody, 1);
    layout->addWidget(m_tableBar);
    const auto format = [this](EditCommand command) {
        runCommand([this, command] { handleFormatCommand(command); });
    };
    connect(formatBar, &FormatBarWidget::commandRequested, this, format);
    connect(formatBar, &FormatBarWidget::tableRequested, this, [this] { runCommand([this] { insertTable(); }); });
    connect(m_tableBar, &TableBarWidget::commandRequested, this, format);
    return frame;
}

QWidget* PageEditorWindow::buildSummaryTab()
{
    auto* tab = new QWidget(m_tabContentIntro);
    auto* layout = new QVBoxLayout(tab);
    m_chkAutoIntro = new QCheckBox(QStringLiteral("Let ZBR automatically set the summary. "), tab);
    m_chkAutoIntro->setObjectName(QStringLiteral("chkAutoIntro"));
    m_chkAutoIntro->setToolTip(
        QStringLiteral("Each category you create has multiple pages within it. To help visitors find the right page, "
                       "quick summaries are put together on one single page. You can set these or let ZBR do it for "
                       "you."));
    layout->addWidget(m_chkAutoIntro);

    m_frmIntro = new QGroupBox(QStringLiteral("Introduction of page"), tab);
    m_frmIntro->setObjectName(QStringLiteral("frmIntro"));
    auto* grid = new QGridLayout(m_frmIntro);
    m_shape1 = new QFrame(m_frmIntro);
    m_shape1->setObjectName(QStringLiteral("Shape1"));
    static_cast<QFrame*>(m_shape1)->setFrameShape(QFrame::Box);
    m_shape1->setFixedSize(OutlineWidth, OutlineHeight);
    m_imgImage = new QLabel(m_shape1);
    m_imgImage->setObjectName(QStringLiteral("imgImage"));
    m_imgImage->setToolTip(QStringLiteral("Click here to edit your picture"));
    m_imgImage->setScaledContents(true);
    m_imgImage->move(0, 0);
    m_imgImage->hide();
    m_imgImage->installEventFilter(this);
    grid->addWidget(m_shape1, 0, 0, 3, 1);

    auto* select = new QPushButton(QStringLiteral("Select Picture"), m_frmIntro);
    select->setObjectName(QStringLiteral("btnSelectPageImage"));
    select->setToolTip(QStringLiteral("Click me to select an image for this page"));
    connect(select, &QPushButton::clicked, this, &PageEditorWindow::selectPageImage);
    grid->addWidget(select, 0, 1);

    auto* alignRow = new QHBoxLayout;
    alignRow->addWidget(label(m_frmIntro, QStringLiteral("Align")));
    m_cmbImageAlign = new QComboBox(m_frmIntro);
    m_cmbImageAlign->setObjectName(QStringLiteral("cmbImageAlign"));
    m_cmbImageAlign->setToolTip(QStringLiteral("Align the picture as required and text will flow around it"));
    m_cmbImageAlign->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")});
    alignRow->addWidget(m_cmbImageAlign);
    const char* sketchNames[] = {"imgImageLeft", "imgImageRight", "imgImageCenter"};
    for (int i = 0; i < 3; ++i) {
        m_alignSketches[i] = new QLabel(m_frmIntro);
        m_alignSketches[i]->setObjectName(QLatin1String(sketchNames[i]));
        m_alignSketches[i]->setPixmap(alignmentSketch(i));
        m_alignSketches[i]->hide();
        alignRow->addWidget(m_alignSketches[i]);
    }
    alignRow->addStretch(1);
    grid->addLayout(alignRow, 1, 1);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(label(m_frmIntro, QStringLiteral("Size")));
    m_cmbImageSize = new QComboBox(m_frmIntro);
    m_cmbImageSize->setObjectName(QStringLiteral("cmbImageSize"));
    m_cmbImageSize->setEditable(true);
    m_cmbImageSize->setToolTip(QStringLiteral("Resize your picture as a fixed number of dots (25 dots ~= 1 cm)"));
    m_cmbImageSize->addItem(QStringLiteral("Auto"));
    for (int i = 0; i <= 9; ++i)
        m_cmbImageSize->addItem(QString::number(500 - 50 * i));
    sizeRow->addWidget(m_cmbImageSize);
    sizeRow->addStretch(1);
    grid->addLayout(sizeRow, 2, 1);

    auto* strapRow = new QHBoxLayout;
    strapRow->addWidget(label(m_frmIntro, QStringLiteral("Text under picture:")));
    m_imageStrap =
        fieldBox(m_frmIntro, 7, QStringLiteral("This text will appear as a strap line under the graphic image"));
    strapRow->addWidget(m_imageStrap, 1);
    grid->addLayout(strapRow, 3, 0, 1, 2);

    auto* paraRow = new QHBoxLayout;
    paraRow->addWidget(label(
        m_frmIntro, QStringLiteral("First Paragraph"), QStringLiteral("(used by other pages to summarise this page)")));
    paraRow->addStretch(1);
    auto* paraEdit = new QToolButton(m_frmIntro);
    paraEdit->setObjectName(QStringLiteral("btnAdvancedEdit(0)"));
    paraEdit->setToolTip(QStringLiteral("Add extra format to the text, add links or images"));
    paraEdit->setIcon(editorIconOf(EditorIcon::EditFullWindow));
    connect(paraEdit, &QToolButton::clicked, this, [this] { AdvancedEdit(false); });
    paraRow->addWidget(paraEdit);
    grid->addLayout(paraRow, 4, 0, 1, 2);
    m_DHTMLPara = new RichTextWidget(m_frmIntro);
    m_DHTMLPara->setObjectName(QStringLiteral("DHTMLPara"));
    m_DHTMLPara->setBaseFolder(m_context.LocalImagesFolder());
    grid->addWidget(m_DHTMLPara, 5, 0, 1, 2);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(m_frmIntro, 1);
    return tab;
}

QWidget* PageEditorWindow::buildFoldersRow()
{
    auto* row = new QWidget(m_frmPageContent);
    row->setObjectName(QStringLiteral("fraFolders"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label(row, QStringLiteral("Navigate by")));
    m_cmbFileUnder = new QComboBox(row);
    m_cmbFileUnder->setObjectName(QStringLiteral("cmbFileUnder"));
    m_cmbFileUnder->addItems({QStringLiteral("(None)"), QStringLiteral("Page Title"), QStringLiteral("Topic/Subject")});
    layout->addWidget(m_cmbFileUnder);

    auto* frame = new QGroupBox(row);
    frame->setObjectName(QStringLiteral("fraTopicAndSubject"));
    m_fraTopicAndSubject = frame;
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(label(frame, QStringLiteral("Topic"), QStringLiteral("(e.g My Hobbies)")));
    m_topic = fieldBox(frame, 1, QStringLiteral("Try to keep this short as it is always displayed on your web site"));
    m_topic->setReadOnly(true);
    frameLayout->addWidget(m_topic, 1);
    auto* selectTopic = new QToolButton(frame);
    selectTopic->setObjectName(QStringLiteral("btnSelectCat"));
    selectTopic->setToolTip(QStringLiteral("Select this pages Topic"));
    selectTopic->setText(QStringLiteral("..."));
    frameLayout->addWidget(selectTopic);
    frameLayout->addWidget(label(frame, QStringLiteral("Subject"), QStringLiteral("(e.g Football, Golf)")));
    m_subject = fieldBox(frame, 2, QStringLiteral("Sections are held within a category"));
    m_subject->setReadOnly(true);
    frameLayout->addWidget(m_subject, 1);
    auto* selectSubject = new QToolButton(frame);
    selectSubject->setObjectName(QStringLiteral("btnSection"));
    selectSubject->setToolTip(QStringLiteral("Select this pages Subject"));
    selectSubject->setText(QStringLiteral("..."));
    frameLayout->addWidget(selectSubject);
    layout->addWidget(frame, 1);
    const QString picker = QStringLiteral("The Topic and Subject picker");
    connect(selectTopic, &QToolButton::clicked, this, [this, picker] { showNotAvailable(picker); });
    connect(selectSubject, &QToolButton::clicked, this, [this, picker] { showNotAvailable(picker); });
    return row;
}

QWidget* PageEditorWindow::buildActionsFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Actions"), m_frmPageContent);
    frame->setObjectName(QStringLiteral("frmPageButtons"));
    auto* layout = new QVBoxLayout(frame);
    auto* buttons = new QGridLayout;
    struct Entry
    {
        const char* name;
        QString tip;
        EditorIcon icon;
    };
    const Entry entries[] = {
        {"cmdAdd(0)", QStringLiteral("Add a new web page"), EditorIcon::AddPage},
        {"cmdDelete", QStringLiteral("Delete the current web page"), EditorIcon::DeletePage},
        {"btnAdvancedEdit(1)", QStringLiteral("Edit HTML in full window"), EditorIcon::EditFullWindow},
        {"btnHompage", QStringLiteral("Set as the first page of the site"), EditorIcon::HomePage},
        {"btnViewSection", QStringLiteral("View current page in full"), EditorIcon::ViewPage},
        {"cmdGoTo", QStringLiteral("Go direct to another page"), EditorIcon::GoToPage},
        {"btnChangeOrder", QStringLiteral("Organise page order"), EditorIcon::PageOrder},
        {"btnImportImages", QStringLiteral("Import a single or group of images"), EditorIcon::ImportImages},
        {"btnAddCounter", QStringLiteral("Monitor you visitors with a counter"), EditorIcon::Counter},
    };
    int i = 0;
    for (const Entry& entry : entries) {
        buttons->addWidget(actionButton(frame, QLatin1String(entry.name), entry.tip, entry.icon), i / 3, i % 3);
        ++i;
    }
    layout->addLayout(buttons);
    layout->addWidget(label(frame, QStringLiteral("Next/Previous Page")));

    auto* navigator = new QWidget(frame);
    navigator->setObjectName(QStringLiteral("datPrimaryRS"));
    auto* navigatorLayout = new QHBoxLayout(navigator);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(1);
    const std::pair<const char*, const char*> moves[] = {
        {"navFirst", "|<"}, {"navPrevious", "<"}, {"navNext", ">"}, {"navLast", ">|"}};
    for (int m = 0; m < 4; ++m) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(QLatin1String(moves[m].first));
        button->setText(QLatin1String(moves[m].second));
        navigatorLayout->addWidget(button);
        if (m == 1) {
            m_navigatorCaption = new QLabel(navigator);
            m_navigatorCaption->setObjectName(QStringLiteral("navCaption"));
            m_navigatorCaption->setAlignment(Qt::AlignCenter);
            m_navigatorCaption->setMinimumWidth(40);
            navigatorLayout->addWidget(m_navigatorCaption, 1);
        }
    }
    layout->addWidget(navigator);

    m_chkInclude = new QCheckBox(QStringLiteral("Publish this page"), frame);
    m_chkInclude->setObjectName(QStringLiteral("chkInclude"));
    m_chkInclude->setToolTip(
        QStringLiteral("When drafting or changing a page you can remove this page from your finished web site"));
    layout->addWidget(m_chkInclude);
    layout->addStretch(1);
    return frame;
}

QWidget* PageEditorWindow::buildViewSiteTab()
{
    auto* tab = new QWidget(m_tabEditOptions);
    auto* tabLayout = new QVBoxLayout(tab);
    auto* frame = new QGroupBox(tab);
    frame->setObjectName(QStringLiteral("frmViewSite"));
    auto* layout = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    m_btnUpdateWeb = new QPushButton(QStringLiteral("View Entire Site"), frame);
    m_btnUpdateWeb->setObjectName(QStringLiteral("btnUpdateWeb"));
    m_btnUpdateWeb->setToolTip(QStringLiteral("Click here if you want to see the latest version of your site"));
    top->addWidget(m_btnUpdateWeb);
    top->addWidget(label(frame, QStringLiteral("To view the latest version of your web site click this button.")), 1);
    layout->addLayout(top);

    auto* progressRow = new QHBoxLayout;
    m_lblProgress[0] = new QLabel(frame);
    m_lblProgress[0]->setObjectName(QStringLiteral("lblProgress(0)"));
    m_lblStatus[0] = new QLabel(frame);
    m_lblStatus[0]->setObjectName(QStringLiteral("lblStatus(0)"));
    m_buildProgress = new QProgressBar(frame);
    m_buildProgress->setObjectName(QStringLiteral("prgBuild"));
    m_buildProgress->setRange(0, 100);
    m_buildProgress->hide();
    progressRow->addWidget(m_lblProgress[0]);
    progressRow->addWidget(m_lblStatus[0], 1);
    progressRow->addWidget(m_buildProgress);
    layout->addLayout(progressRow);

    m_WebBrowser1 = new QWebEngineView(frame);
    m_WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    m_WebBrowser1->hide();
    layout->addWidget(m_WebBrowser1, 1);

    auto* bottom = new QHBoxLayout;
    auto* edit = new QPushButton(QStringLiteral("Edit Current Page"), frame);
    edit->setObjectName(QStringLiteral("btnEditCurrentPage"));
    auto* browser = new QPushButton(QStringLiteral("View in Browser"), frame);
    browser->setObjectName(QStringLiteral("btnViewInBrowesr"));
    bottom->addWidget(edit);
    bottom->addWidget(browser);
    auto* stored = label(frame,
                         QStringLiteral("These web pages are stored on your computer, to publish your site to the "
                                        "World Wide Web use the Publish to Web section"));
    stored->setWordWrap(true);
    bottom->addWidget(stored, 1);
    layout->addLayout(bottom);
    tabLayout->addWidget(frame);
    connect(m_btnUpdateWeb, &QPushButton::clicked, this, [this] { ViewSite(); });
    connect(edit, &QPushButton::clicked, this, [this] { runCommand([this] { editCurrentPage(); }); });
    connect(browser, &QPushButton::clicked, this, [this] { runCommand([this] { viewInBrowser(); }); });
    return tab;
}

QWidget* PageEditorWindow::buildPublishTab()
{
    auto* tab = new QWidget(m_tabEditOptions);
    auto* layout = new QVBoxLayout(tab);
    m_lblProgress[1] = new QLabel(tab);
    m_lblProgress[1]->setObjectName(QStringLiteral("lblProgress(1)"));
    m_lblStatus[1] = new QLabel(tab);
    m_lblStatus[1]->setObjectName(QStringLiteral("lblStatus(1)"));
    layout->addWidget(m_lblProgress[1]);
    layout->addWidget(m_lblStatus[1]);
    layout->addStretch(1);
    return tab;
}

} // namespace zembra
