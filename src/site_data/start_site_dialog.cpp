/*
 * Runs the start dialog, where the user opens a site file from a folder tree and a file list,
 * opens a recently used site, creates a site or starts the product tour. Each choice emits a
 * signal for the owner to act on and accepts the dialog, which then deletes itself. An event
 * filter watches the key presses in both lists. Ctrl followed by U converts the selected file to
 * the current format and opens it. Ctrl followed by E in the recent list clears that list.
 */
#include "site_data/start_site_dialog.h"

#include "gui_support/report_error_box.h"
#include "site_data/recent_sites.h"
#include "site_data/site_upgrade.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_start_site_dialog.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QScreen>

namespace zembra {

namespace {

const QStringList SiteFilePatterns{QStringLiteral("*.ZBS"), QStringLiteral("*.mdb")};

} // namespace

StartSiteDialog::StartSiteDialog(const ProgramContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmStartSite>()), m_context(context)
{
    TraceProc(QStringLiteral("frmStartSite, Form_Load, Form Module"));
    m_ui->setupUi(this);
    // Not modal: other windows stay usable while the dialog is shown.
    setModal(false);
    // Every way of leaving the dialog (a command, "&Close", Escape, the window's close button)
    // unloads it.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    setUpFolderViews();
    loadRecentSites();

    connect(m_ui->openButton, &QPushButton::clicked, this, &StartSiteDialog::handleOpen);
    connect(m_ui->fileList, &QAbstractItemView::doubleClicked, this, &StartSiteDialog::handleOpen);
    connect(m_ui->openRecentButton, &QPushButton::clicked, this, &StartSiteDialog::handleOpenRecent);
    connect(m_ui->recentList, &QListWidget::itemDoubleClicked, this, &StartSiteDialog::handleOpenRecent);
    connect(m_ui->createButton, &QPushButton::clicked, this, &StartSiteDialog::handleCreate);
    connect(m_ui->productTourButton, &QPushButton::clicked, this, &StartSiteDialog::handleProductTour);
    connect(m_ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->tabs, &QTabWidget::currentChanged, this, &StartSiteDialog::handleTabChanged);
    // The lists' keys go through eventFilter, so handleListKey sees every key, Ctrl on its own
    // included.
    m_ui->fileList->installEventFilter(this);
    m_ui->recentList->installEventFilter(this);
}

StartSiteDialog::~StartSiteDialog() = default;

void StartSiteDialog::setUpFolderViews()
{
    m_folders = new QFileSystemModel(this);
    // The tree shows only folders and drives; the files go to the second model.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    m_ui->folderTree->setModel(m_folders);
    // Columns after the name (size, type, date) are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_ui->folderTree->hideColumn(column);

    m_files = new QFileSystemModel(this);
    m_files->setFilter(QDir::Files);
    m_files->setNameFilters(SiteFilePatterns);
    // Files that do not match the patterns are hidden rather than shown greyed out.
    m_files->setNameFilterDisables(false);
    m_ui->fileList->setModel(m_files);

    // The tree fills in and sorts itself as folders are read: keep the starting folder in view
    // until the user scrolls or clicks in the tree.
    const auto reveal = [this] {
        if (!m_startFolderShown)
            m_ui->folderTree->scrollTo(m_ui->folderTree->currentIndex(), QAbstractItemView::PositionAtCenter);
    };
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, reveal);
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, reveal);
    // Clicks and wheel turns reach the viewport and keys reach the tree itself, hence two filters.
    m_ui->folderTree->viewport()->installEventFilter(this);
    m_ui->folderTree->installEventFilter(this);
    connect(m_ui->folderTree->selectionModel(),
            &QItemSelectionModel::currentChanged,
            this,
            [this](const QModelIndex& current) { setFolder(m_folders->filePath(current)); });
    setFolder(m_context.webSitesFolder());
}

QString StartSiteDialog::currentFolder() const
{
    return m_files->rootPath();
}

void StartSiteDialog::setFolder(const QString& folder)
{
    const QString path = QDir(folder).absolutePath();
    // Setting the tree's index below calls setFolder again through currentChanged with the same
    // folder; this return stops that loop.
    if (path == currentFolder())
        return;
    // A file chosen in the folder left behind is no longer shown, so it is no longer chosen.
    m_ui->fileList->selectionModel()->clear();
    // setRootPath starts reading the folder and gives its index, which the list shows as its root.
    m_ui->fileList->setRootIndex(m_files->setRootPath(path));
    const QModelIndex inTree = m_folders->index(path);
    // The folder may not be in the tree model yet; the tree is then left as it is.
    if (inTree.isValid() && m_ui->folderTree->currentIndex() != inTree) {
        m_ui->folderTree->setCurrentIndex(inTree);
        m_ui->folderTree->scrollTo(inTree);
    }
}

void StartSiteDialog::loadRecentSites()
{
    m_ui->recentList->clear();
    const auto recent = recentSites(m_context.ConfigPath());
    if (!recent) {
        // The error is reported and the list stays empty; the dialog still opens.
        ReportError(QStringLiteral("frmStartSite Form_Load: "), true, {recent.error()}, this);
        return;
    }
    m_ui->recentList->addItems(*recent);
}

QString StartSiteDialog::selectedFile() const
{
    const QModelIndexList selected = m_ui->fileList->selectionModel()->selectedIndexes();
    // Only the first selected index counts; empty when nothing is chosen.
    return selected.isEmpty() ? QString() : m_files->filePath(selected.front());
}

QString StartSiteDialog::selectedRecentSite() const
{
    const QList<QListWidgetItem*> selected = m_ui->recentList->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

void StartSiteDialog::openAndClose(const QString& path)
{
    // The dialog is hidden and pending events are handled before the signal, so it is off screen
    // while the site opens. Accepting afterwards finishes it, and finishing deletes it later.
    hide();
    QCoreApplication::processEvents();
    Q_EMIT openRequested(path);
    accept();
}

void StartSiteDialog::handleOpen()
{
    const QString path = selectedFile();
    if (!path.isEmpty())
        openAndClose(path);
}

void StartSiteDialog::handleOpenRecent()
{
    const QString path = selectedRecentSite();
    if (path.isEmpty())
        return;
    // Failing to record the site again as recent is only logged; the site still opens.
    if (auto added = AddRecentSite(m_context.ConfigPath(), path); !added)
        qCWarning(zembraLog).noquote() << "recent sites not updated:" << added.error();
    openAndClose(path);
}

void StartSiteDialog::handleCreate()
{
    Q_EMIT createRequested();
    accept();
}

void StartSiteDialog::handleProductTour()
{
    // Accepted first, so the dialog has finished before the tour starts.
    accept();
    Q_EMIT productTourRequested();
}

void StartSiteDialog::handleTabChanged(int index)
{
    // Enter presses the button that fits the tab: Open Recent on the recent tab, Open on the
    // others.
    const bool recentTab = m_ui->tabs->widget(index) == m_ui->recentTab;
    m_ui->openButton->setDefault(!recentTab);
    m_ui->openRecentButton->setDefault(recentTab);
    if (recentTab)
        m_ui->recentList->setFocus();
    else
        m_ui->openButton->setFocus();
}

bool StartSiteDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A click, wheel turn or key in the tree means the user has taken over, so reveal stops
    // scrolling back to the starting folder.
    if ((watched == m_ui->folderTree->viewport() &&
         (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)) ||
        (watched == m_ui->folderTree && event->type() == QEvent::KeyPress))
        m_startFolderShown = true;
    // The key is not consumed here; the lists still handle it as usual.
    if (event->type() == QEvent::KeyPress && (watched == m_ui->fileList || watched == m_ui->recentList))
        handleListKey(watched, static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

// Each list judges a key together with the key pressed before it in the same list.
void StartSiteDialog::handleListKey(QObject* list, int key)
{
    const bool recentList = list == m_ui->recentList;
    // Ctrl counts as a key of its own. Ctrl then U acts; Ctrl, A, U does nothing, because the key
    // before U was A. Each list keeps its own last key.
    int& lastKey = recentList ? m_lastRecentListKey : m_lastFileListKey;
    const int previous = lastKey;
    lastKey = key;
    if (previous != Qt::Key_Control)
        return;
    if (key == Qt::Key_U) {
        const QString path = recentList ? selectedRecentSite() : selectedFile();
        if (!path.isEmpty())
            upgradeAndOpen(path);
    } else if (key == Qt::Key_E && recentList) {
        forgetRecentSites();
    }
}

void StartSiteDialog::upgradeAndOpen(const QString& path)
{
    // A file whose version cannot be read is reported, and nothing is converted.
    const auto version = SiteFileVersion(path);
    if (!version) {
        m_messages.inform(version.error(), ProgramTitle, MessageIcon::Critical);
        return;
    }
    const UpgradeResult upgrade = UpgradeSiteFile(path, *version, m_context.programFolder(), m_messages);
    // Only a converted file is opened; a declined or failed conversion leaves the dialog as it is.
    if (upgrade.outcome == UpgradeResult::Outcome::Converted)
        openAndClose(upgrade.path);
}

void StartSiteDialog::forgetRecentSites()
{
    if (auto cleared = clearRecentSites(m_context.ConfigPath()); !cleared)
        m_messages.inform(cleared.error(), ProgramTitle, MessageIcon::Warning);
    // Reloaded even after a failure, so the list shows what the store holds.
    loadRecentSites();
}

void StartSiteDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the dialog on the available area of its screen each time it is shown, and skips this
    // when it has no screen.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

} // namespace zembra
