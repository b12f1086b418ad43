#pragma once

#include "support/result.h"

#include <memory>

#include <QTemporaryDir>
#include <QWebEngineLoadingInfo>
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
// command waits (with an event loop that holds back user input) until the editor is idle.
// A wait that gets no answer in time, a document that did not load whole and a renderer
// process that ended are failures, never an empty answer: an editor whose document did not
// load is read-only and gives nothing back. Documents are loaded from a file of their own or
// written into the document shown, so their size has no limit; pictures with file addresses
// show, relative ones come from the base folder.
class RichTextWidget final : public QWebEngineView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RichTextWidget)

public:
    explicit RichTextWidget(QWidget* parent = nullptr);
    ~RichTextWidget() override;

    // How long a wait lasts before the editor counts as not answering (20 s unless a test
    // shortens it).
    static void setLongestWait(int milliseconds);

    // The folder local pictures and relative addresses are found in.
    void setBaseFolder(const QString& folder) { m_baseFolder = folder; }

    // DocumentHTML: the whole document as it stands now; fails when the editor did not answer
    // or its document did not load.
    Result<QString> documentHtml();
    // Writing DocumentHTML replaces the document (the load goes on after the call returns;
    // Busy until it finishes, isLoaded afterwards tells whether it worked).
    void setDocumentHtml(const QString& html);

    bool isBusy() const { return m_loading || m_pendingScripts > 0; }
    // Lets window events other than user input run until the editor is idle; fails when it
    // did not become idle in time or its renderer ended meanwhile (what was pending is
    // then given up).
    Status waitWhileBusy();
    // The last document given was shown whole and can be edited.
    bool isLoaded() const { return m_loaded; }
    // Why the last document did not load, the last wait failed or the renderer ended.
    const QString& loadFailure() const { return m_lastFailure; }

    // IsDirty: the document has changes that the program has not taken yet (never for a
    // document that did not load).
    Result<bool> isDirty();
    // The program has taken the document's content.
    Status markClean();

    // Runs a command on the selection; false when it cannot run there. Font, hyperlink,
    // picture and find ask the user first (a dialog that is cancelled does nothing).
    bool ExecCommand(EditCommand command);

    // Runs a script in the document once the editor is idle and gives its result.
    Result<QVariant> evaluate(const QString& script);

    // How many documents have been loaded into the editor.
    int loadCount() const { return m_loadCount; }

Q_SIGNALS:
    // The editor (or a part of it) lost the keyboard focus to a widget outside it.
    void focusLost();
    // Nothing is pending any more.
    void idle();
    // The renderer process of the editor ended (crash, out of memory); its document is gone
    // and nothing can be read from it until a document is loaded again.
    void rendererLost();

private:
    void handleFocusChange(QWidget* old, QWidget* now);
    void handleLoading(const QWebEngineLoadingInfo& info);
    void handleRendererEnd();
    void finishLoad(bool complete);
    void finishPending();
    void abandonPending(const QString& reason);
    QString documentSource(const QString& html) const;
    Result<QUrl> writeDocumentFile(const QString& source);
    void writeIntoDocument(const QString& source);
    void runEditingScript(const QString& before);
    bool owns(const QWidget* widget) const;
    bool runScriptCommand(const QString& script);
    bool fontCommand();
    bool hyperlinkCommand();
    bool imageCommand();
    bool findCommand();

    QString m_baseFolder;
    std::unique_ptr<QTemporaryDir> m_documents;
    QString m_documentPath;
    QUrl m_loadingUrl;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_rendererAlive = true;
    bool m_hasDocument = false; // a document is shown that the next one can be written into
    int m_pendingScripts = 0;
    int m_loadCount = 0;
    // Rises whenever pending work is given up; answers that arrive for older work are dropped.
    quint64 m_generation = 0;
    QString m_lastFailure;
};

} // namespace zembra
