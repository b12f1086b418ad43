#pragma once

#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"

#include <memory>

#include <QDialog>

class QFileSystemModel;

namespace Ui {
class frmStartSite;
}

namespace zembra {

// The start dialog frmStartSite: open a site file from a folder, create a new one, take the
// product tour, or reopen a recent site. It hands the choice back as a signal and goes away.
// Ctrl then U in either list converts the selected file to the current format and opens it;
// Ctrl then E in the recent list empties the recent-sites list.
class StartSiteDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StartSiteDialog)

public:
    explicit StartSiteDialog(const ProgramContext& context, QWidget* parent = nullptr);
    ~StartSiteDialog() override;

    // The folder whose site files the file list shows.
    QString currentFolder() const;
    void setFolder(const QString& folder);

Q_SIGNALS:
    void openRequested(const QString& path);
    void createRequested();
    void productTourRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setUpFolderViews();
    void loadRecentSites();
    QString selectedFile() const;
    QString selectedRecentSite() const;
    void handleOpen();
    void handleOpenRecent();
    void handleCreate();
    void handleProductTour();
    void handleTabChanged(int index);
    void handleListKey(QObject* list, int key);
    void upgradeAndOpen(const QString& path);
    void forgetRecentSites();
    void openAndClose(const QString& path);

    std::unique_ptr<Ui::frmStartSite> m_ui;
    const ProgramContext& m_context;
    QFileSystemModel* m_folders = nullptr;
    QFileSystemModel* m_files = nullptr;
    bool m_startFolderShown = false;
    int m_lastFileListKey = 0;
    int m_lastRecentListKey = 0;
    MessageBoxSink m_messages{this};
};

} // namespace zembra
