#pragma once

#include "editor/image_import.h"
#include "support/messages.h"

#include <memory>
#include <optional>

#include <QDialog>

class QFileSystemModel;
class QLabel;

namespace Ui {
class frmImportImages;
}

namespace zembra {

// frmImportImages, the batch picture import (modal): a folder tree starting at LocalImages, the
// folder's pictures in a list with extended selection, the Main and Sub Folder the new pages
// are filed under. "Import Images" asks, then makes one page per selected picture through
// ImportImages, shows "Importing <name>" for each and "Done", and closes.
class ImportImagesDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportImagesDialog)

public:
    ImportImagesDialog(SiteSession& session, const ProgramContext& context, MessageSink& messages, QWidget* parent);
    ~ImportImagesDialog() override;

    // The folder whose pictures are listed.
    QString folder() const { return m_folder; }
    // Shows a folder's pictures and proposes its name as the Sub Folder (as a click on it does).
    void setFolder(const QString& folder);
    // What the import made, once it has run.
    const std::optional<ImportReport>& report() const { return m_report; }

public Q_SLOTS:
    void reject() override;

private:
    void handleImport();
    void showStatus(const QString& text);

    std::unique_ptr<Ui::frmImportImages> m_ui;
    SiteSession& m_session;
    const ProgramContext& m_context;
    MessageSink& m_messages;
    QFileSystemModel* m_folders = nullptr;
    QLabel* m_statusPanel = nullptr;
    QString m_folder;
    bool m_importing = false;
    std::optional<ImportReport> m_report;
};

} // namespace zembra
