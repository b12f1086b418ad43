#pragma once

#include <QWebEngineView>

namespace zembra {

// The commands of the rich-text editor, by the numbers the site files' editors have always used.
enum class EditCommand
{
    Bold = 5000,
    DeleteColumns = 5006,
    DeleteRows = 5007,
    FindText = 5008,
    Font = 5009,
    Hyperlink = 5016,
    Image = 5017,
    InsertColumn = 5020,
    InsertRow = 5021,
    Italic = 5023,
    JustifyCenter = 5024,
    JustifyLeft = 5025,
    JustifyRight = 5026,
    Underline = 5048,
    Undo = 5049,
};

// A WYSIWYG HTML editor: a browser view whose document body is editable. Loading a document
// and running a script finish later; Busy says one is pending, and every read, write or
// command waits (with an event loop) until the editor is idle. Pictures with file addresses
// show, since documents load with a local base address.
class RichTextWidget final : public QWebEngineView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextWidget)

public:
    explicit RichTextWidget(QWidget* parent = nullptr);
    ~RichTextWidget() override;

    // The folder local pictures and relative addresses are found in.
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }

    // DocumentHTML: the whole document as it stands now; writing it replaces the document
    // (the load goes on after the call returns; Busy until it finishes).
    QString documentHtml();
    void setDocumentHtml(const QString& html);

    bool isBusy() const { return m_loading || m_pendingScripts > 0; }
    // Lets window events run until the editor is idle.
    void waitWhileBusy();

    // IsDirty: the document has changes that the program has not taken yet.
    bool isDirty();
    // The program has taken the document's content.
    void markClean();

    // Runs a command on the selection; false when it cannot run there. Font, hyperlink,
    // picture and find ask the user first (a dialog that is cancelled does nothing).
    bool ExecCommand(EditCommand command);

    // Runs a script in the document once the editor is idle and gives its result.
    QVariant evaluate(const QString& script);

    // How many documents have been loaded into the editor.
    int loadCount() const { return m_loadCount; }

Q_SIGNALS:
    // The editor (or a part of it) lost the keyboard focus to a widget outside it.
    void focusLost();
    // Nothing is pending any more.
    void idle();

private:
    void handleFocusChange(QWidget* old, QWidget* now);
    void finishPending();
    bool owns(const QWidget* widget) const;
    bool runScriptCommand(const QString& script);
    bool fontCommand();
    bool hyperlinkCommand();
    bool imageCommand();
    bool findCommand();

    QString m_baseFolder;
    bool m_loading = false;
    int m_pendingScripts = 0;
    int m_loadCount = 0;
};

} // namespace zembra
