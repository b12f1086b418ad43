#pragma once

#include <memory>

#include <QFileDialog>
#include <QList>
#include <QString>
#include <QStringList>

namespace zembra {

// What a file dialog is asked to show.
struct FileDialogRequest
{
    QString title;
    QString initialFolder;
    QString filter; // "Description|pattern;pattern|Description|pattern"
    QString fileName;
};

// The dialog's name filters for a "Description|pattern|..." filter: patterns separated by
// ";" become one filter; "*.*" matches every file, with or without an extension.
QStringList nameFiltersOf(const QString& filter);

// The open-file dialog for a request. A name that does not exist yet is accepted, so the same
// dialog chooses the name of a new file.
std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileDialogRequest& request);

// SelectFile: shows the dialog and gives the chosen path; "" when cancelled. While a
// FileDialogScript is active no dialog is shown: the script's next file name is the answer.
QString SelectFile(QWidget* parent,
                   const QString& title = QStringLiteral("Select a file"),
                   const QString& initialFolder = QString(),
                   const QString& filter = QStringLiteral("All Files (*.*)|*.*"),
                   const QString& fileName = QString());

// Test hook: answers file dialogs with queued names ("" cancels; an empty queue cancels too)
// and records what each dialog was asked to show.
class FileDialogScript final
{
public:
    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;

    void setNextFileNames(const QStringList& paths) { m_answers += paths; }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

    static FileDialogScript* active();
    QString answer(const FileDialogRequest& request);

private:
    QStringList m_answers;
    QList<FileDialogRequest> m_requests;
    FileDialogScript* m_previous = nullptr;
};

} // namespace zembra
