/*
 * Shows the batch picture import window. A folder tree of directories and drives, over a
 * QFileSystemModel, drives setFolder, which fills File1 with that folder's pictures and proposes a
 * Sub Folder. handleImport collects the selected files, asks for confirmation and runs
 * ImportImages. While it runs, m_importing keeps off a second import and blocks closing. When the
 * import succeeds, the report is kept and the dialog is accepted.
 */
#include "editor/import_images_dialog.h"

#include "support/folders.h"
#include "support/program_names.h"
#include "support/trace.h"
#include "ui_import_images_dialog.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLabel>

namespace zembra {

ImportImagesDialog::ImportImagesDialog(SiteSession& session,
                                       const ProgramContext& context,
                                       MessageSink& messages,
                                       QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ui(std::make_unique<Ui::frmImportImages>()), m_session(session), m_context(context), m_messages(messages)
{
    TraceProc(QStringLiteral("frmImportImages, Form_Load, Form Module"));
    m_ui->setupUi(this);
    m_statusPanel = new QLabel(this);
    m_statusPanel->setObjectName(QStringLiteral("statusPanel"));
    m_ui->StatusBar1->addWidget(m_statusPanel, 1);

    m_folders = new QFileSystemModel(this);
    // Only folders and drives are listed, so files never appear in the tree.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    m_ui->Dir1->setModel(m_folders);
    // Column 0 holds the name; the size, type and date columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column)
        m_ui->Dir1->hideColumn(column);
    // An invalid index, such as one from a cleared selection, leaves the listed folder as it is.
    connect(m_ui->Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid())
            setFolder(m_folders->filePath(index));
    });
    connect(m_ui->btnImport, &QAbstractButton::clicked, this, &ImportImagesDialog::handleImport);
    connect(m_ui->btnClose, &QAbstractButton::clicked, this, &QDialog::reject);

    // The tree opens on LocalImages; the Sub Folder stays empty until a folder is chosen.
    const QString localImages = QDir::cleanPath(m_context.LocalImagesFolder());
    const QModelIndex start = m_folders->index(localImages);
    {
        // The blocker stops currentChanged from reaching the handler; setFolder is called directly
        // below instead.
        const QSignalBlocker quiet(m_ui->Dir1->selectionModel());
        m_ui->Dir1->setCurrentIndex(start);
    }
    m_ui->Dir1->scrollTo(start);
    // setFolder overwrites txtSection with a proposed name, so the text it had before is saved
    // here and put back after the call.
    const QString subject = m_ui->txtSection->text();
    setFolder(localImages);
    m_ui->txtSection->setText(subject);
}

ImportImagesDialog::~ImportImagesDialog() = default;

void ImportImagesDialog::setFolder(const QString& folder)
{
    m_folder = folder;
    const QModelIndex index = m_folders->index(folder);
    // Selecting the index only when it differs, and with signals blocked, keeps setFolder from
    // calling itself through the tree's handler.
    if (index.isValid() && m_ui->Dir1->currentIndex() != index) {
        const QSignalBlocker quiet(m_ui->Dir1->selectionModel());
        m_ui->Dir1->setCurrentIndex(index);
    }
    m_ui->File1->clear();
    m_ui->File1->addItems(QDir(folder).entryList(importPicturePatterns(), QDir::Files, QDir::Name));
    m_ui->txtSection->setText(proposedSubject(folder));
}

// Closing the window cancels, except while pages are being made.
void ImportImagesDialog::reject()
{
    // While m_importing is set, the close button and Escape do nothing.
    if (!m_importing)
        QDialog::reject();
}

void ImportImagesDialog::showStatus(const QString& text)
{
    m_statusPanel->setText(text);
}

void ImportImagesDialog::handleImport()
{
    // Guards against a second import starting while one is already running.
    if (m_importing)
        return;
    QStringList files;
    for (int row = 0; row < m_ui->File1->count(); ++row) {
        if (m_ui->File1->item(row)->isSelected())
            files << QDir(m_folder).filePath(m_ui->File1->item(row)->text());
    }
    if (files.isEmpty()) {
        m_messages.inform(NoImagesSelectedMessage, ProgramTitle, MessageIcon::Information);
        return;
    }
    // Topic and subject are taken exactly as typed, so an empty box is filed as null.
    const ImportRequest request{files, m_ui->txtCategory->text(), m_ui->txtSection->text()};
    if (m_messages.ask(importQuestion(int(files.size()), request.topic, request.subject),
                       ImportTitle,
                       MessageButtons::YesNo,
                       MessageIcon::Question) != Answer::Yes)
        return;

    // The flag and the disabled button are both cleared again after ImportImages returns, on
    // success and on failure alike.
    m_importing = true;
    m_ui->btnImport->setEnabled(false);
    auto imported = ImportImages(m_session, m_context, request, [this](const QString& text, int) {
        showStatus(text);
        // Every status text is followed by a WaitTenths(3) pause, so n pictures add n such pauses.
        WaitTenths(3);
    });
    m_importing = false;
    m_ui->btnImport->setEnabled(true);
    // On failure the dialog stays open with no report, and the user can try again.
    if (!imported) {
        showStatus(QString());
        m_messages.inform(
            QStringLiteral("No image was imported.\n\n") + imported.error(), ImportTitle, MessageIcon::Critical);
        return;
    }
    m_report = *imported;
    showStatus(QStringLiteral("Done"));
    // Pictures that could not be copied bring a warning, but the pages exist, so the dialog still
    // accepts.
    if (!imported->notCopied.isEmpty()) {
        m_messages.inform(QStringLiteral("The pages were made, but these images could not be copied into ") +
                              m_context.LocalImagesFolder() + QStringLiteral(":\n\n") +
                              imported->notCopied.join(QLatin1Char('\n')),
                          ImportTitle,
                          MessageIcon::Warning);
    }
    accept();
}

} // namespace zembra
