/*
 * Builds Qt open-file dialogs from a "Description|patterns|..." filter and gives the chosen path,
 * or lets a test answer instead. SelectFile packs its arguments into a FileDialogRequest. While a
 * FileDialogScript exists, the newest one records the request and answers it; otherwise
 * createFileDialog builds a dialog that runs modally. Scripts nest: each remembers the script
 * active before it and restores that one when destroyed, so they must be destroyed in reverse
 * order of creation.
 */
#include "gui_support/file_dialogs.h"

namespace zembra {

namespace {

// The newest live script, shared by SelectFile and every FileDialogScript; null when none exists.
FileDialogScript* activeScript = nullptr;

QString dialogPatterns(const QString& patterns)
{
    // "*.htm; *.html;*.*" becomes "*.htm *.html *". Empty pieces between semicolons are dropped.
    QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& pattern : list) {
        pattern = pattern.trimmed();
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
    }
    return list.join(QLatin1Char(' '));
}

// The description without a trailing "(patterns)" that only repeats the patterns.
QString plainDescription(const QString& description, const QString& patterns)
{
    const QString repeated = QLatin1Char('(') + patterns + QLatin1Char(')');
    QString plain = description;
    // "Pictures (*.jpg;*.png)" with patterns "*.jpg;*.png" gives "Pictures". The repeat must match
    // exactly, so one written with other spacing is kept.
    if (plain.endsWith(repeated))
        plain.chop(repeated.size());
    return plain.trimmed();
}

} // namespace

QStringList nameFiltersOf(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in description/patterns pairs, and a last description with no patterns after
    // it is ignored. "All Files (*.*)|*.*" gives the single filter "All Files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = plainDescription(parts[i], parts[i + 1]);
        filters << description + QStringLiteral(" (") + dialogPatterns(parts[i + 1]) + QLatin1Char(')');
    }
    return filters;
}

std::unique_ptr<QFileDialog> createFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFiltersOf(request.filter));
    if (!request.initialFolder.isEmpty())
        dialog->setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

QString SelectFile(
    QWidget* parent, const QString& title, const QString& initialFolder, const QString& filter, const QString& fileName)
{
    const FileDialogRequest request{title, initialFolder, filter, fileName};
    if (activeScript)
        return activeScript->answer(request);
    const auto dialog = createFileDialog(parent, request);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    // A dialog that is accepted with no selected file also gives "".
    return chosen.isEmpty() ? QString() : chosen.front();
}

FileDialogScript::FileDialogScript() : m_previous(activeScript)
{
    activeScript = this;
}

FileDialogScript::~FileDialogScript()
{
    activeScript = m_previous;
}

FileDialogScript* FileDialogScript::active()
{
    return activeScript;
}

QString FileDialogScript::answer(const FileDialogRequest& request)
{
    m_requests << request;
    // The request is recorded even when no answer is queued. An empty queue then gives "", which
    // callers treat like a cancelled dialog.
    return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
}

} // namespace zembra
