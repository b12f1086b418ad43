/*
 * Edits HTML in a web view. Each document gets a base href and a closing marker. It is loaded from
 * a temporary file the first time and after the renderer ends; later documents are written with
 * document.write. The editing script then removes the marker and makes the body editable only when
 * it found the marker. Callers that need an answer, such as evaluate and documentHtml, block in
 * waitWhileBusy's nested event loop until loading and scripts are done or longestWaitMs passes.
 * abandonPending raises m_generation, so callbacks from abandoned work ignore themselves and waits
 * that started earlier fail with m_lastFailure. Edit commands run execCommand or table scripts
 * that set window.zbrDirty.
 */
#include "editor/rich_text_widget.h"

#include "gui_support/file_dialogs.h"
#include "support/trace.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFile>
#include <QFontDialog>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

namespace zembra {

namespace {

// Shared by all widgets, so setLongestWait changes the limit for every one of them.
int longestWaitMs = 20000;

// The last element of every document loaded: the editing script removes it, and a document
// without it did not arrive whole.
const QString DocumentEnd = QStringLiteral("<span id=\"zbr-document-end\"></span>");

// Run once in every document loaded: makes the body editable when the document arrived
// whole and notes every change the user makes; gives whether it arrived whole.
const QString EditingScript = QStringLiteral(R"(
(function() {
    window.zbrDirty = false;
    var ends = document.querySelectorAll('#zbr-document-end');
    var end = ends.length ? ends[ends.length - 1] : null;
    if (end)
        end.parentNode.removeChild(end);
    if (document.body)
        document.body.setAttribute('contenteditable', end ? 'true' : 'false');
    document.addEventListener('input', function() { window.zbrDirty = true; }, true);
    return end !== null;
})();
)");

const QString NoAnswerText = QStringLiteral("The editor did not answer in time.");
const QString RendererEndedText = QStringLiteral("The editor's display process ended.");
const QString NotLoadedText = QStringLiteral("The editor's document was not loaded.");

// The cell, row and table that hold the caret; the command runs on them. False without a table.
QString tableScript(const QString& body)
{
    // %1 is pasted in as script text, so body can use cell, row, table and column. The climb from
    // the caret's node finds the cell even when the caret sits in text or markup nested inside it.
    return QStringLiteral(R"(
(function() {
    var sel = window.getSelection();
    var node = sel && sel.rangeCount ? sel.anchorNode : null;
    while (node && !(node.nodeName === 'TD' || node.nodeName === 'TH'))
        node = node.parentNode;
    if (!node)
        return false;
    var cell = node, row = cell.parentNode, table = row;
    while (table && table.nodeName !== 'TABLE')
        table = table.parentNode;
    if (!table)
        return false;
    var column = cell.cellIndex;
    %1
    window.zbrDirty = true;
    return true;
})();
)")
        .arg(body);
}

QString execScript(const QString& command, const QString& value = QString())
{
    // Backslashes are doubled before quotes are escaped, so the backslash added to a quote is not
    // doubled again: it's becomes it\'s inside the single-quoted argument.
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("(function() { var ok = document.execCommand('%1', false, '%2'); if (ok) window.zbrDirty = "
                          "true; return ok; })();")
        .arg(command, quoted);
}

// The HTML font size (1 to 7) nearest to a size in points.
int htmlFontSize(int points)
{
    // Each limit is the largest point size of its HTML size. For 11 points, 8 and 10 are passed
    // and the loop stops at 12, giving 3; 24 gives 6 and anything larger gives 7.
    const int limits[] = {8, 10, 12, 14, 18, 24};
    int size = 1;
    for (const int limit : limits) {
        if (points <= limit)
            return size;
        ++size;
    }
    return 7;
}

} // namespace

RichTextWidget::RichTextWidget(QWidget* parent) : QWebEngineView(parent), m_documents(std::make_unique<QTemporaryDir>())
{
    connect(page(), &QWebEnginePage::loadingChanged, this, &RichTextWidget::handleLoading);
    connect(this, &QWebEngineView::renderProcessTerminated, this, &RichTextWidget::handleRendererEnd);
    connect(qApp, &QApplication::focusChanged, this, &RichTextWidget::handleFocusChange);
    // The view gets an empty body at once, so it holds a document before any page is set.
    setDocumentHtml(QStringLiteral("<BODY></BODY>"));
}

RichTextWidget::~RichTextWidget() = default;

void RichTextWidget::setLongestWait(int milliseconds)
{
    longestWaitMs = milliseconds;
}

bool RichTextWidget::owns(const QWidget* widget) const
{
    // Widgets inside the view count as the view, so focus moving between them sends no focusLost.
    return widget && (widget == this || isAncestorOf(widget));
}

void RichTextWidget::handleFocusChange(QWidget* old, QWidget* now)
{
    if (owns(old) && !owns(now))
        Q_EMIT focusLost();
}

void RichTextWidget::finishPending()
{
    if (!isBusy())
        Q_EMIT idle();
}

// What was pending will never be answered (or no longer matters): the editor is idle again
// and the waits that were waiting for it fail with the reason.
void RichTextWidget::abandonPending(const QString& reason)
{
    // Raising the generation makes late callbacks from earlier work ignore themselves. Any wait
    // that began before it sees the change and fails with reason.
    ++m_generation;
    m_lastFailure = reason;
    if (m_loading)
        finishLoad(false);
    m_pendingScripts = 0;
    // This empties what was pending, so idle goes out and wakes any nested wait loop.
    finishPending();
}

Status RichTextWidget::waitWhileBusy()
{
    // The generation is taken before waiting so that the check below catches any abandonment
    // during the wait, such as the renderer ending, and not only a timeout.
    const quint64 generation = m_generation;
    if (isBusy()) {
        const QPointer<RichTextWidget> self(this);
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &RichTextWidget::idle, &loop, &QEventLoop::quit);
        limit.start(longestWaitMs);
        // User input waits in the window system's queue until the editor has answered.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // The nested loop can run a close that deletes this widget.
        if (!self)
            return Failure{QStringLiteral("The editor was closed.")};
        if (isBusy())
            abandonPending(NoAnswerText);
    }
    if (m_generation != generation)
        return Failure{m_lastFailure};
    return {};
}

// The document as the browser gets it: relative addresses are found in the base folder, and
// its last element tells whether it arrived whole.
QString RichTextWidget::documentSource(const QString& html) const
{
    QString folder = m_baseFolder.isEmpty() ? QStringLiteral("/") : m_baseFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QStringLiteral("<base href=\"") + QUrl::fromLocalFile(folder).toString(QUrl::FullyEncoded) +
           QStringLiteral("\">") + html + DocumentEnd;
}

Result<QUrl> RichTextWidget::writeDocumentFile(const QString& source)
{
    if (!m_documents->isValid())
        return Failure{QStringLiteral("No folder for the editor's documents: ") + m_documents->errorString()};
    // Only the latest document file is kept. The name carries m_loadCount, so each load has a URL
    // of its own for handleLoading to match.
    if (!m_documentPath.isEmpty())
        QFile::remove(m_documentPath);
    m_documentPath = m_documents->filePath(QStringLiteral("document-%1.htm").arg(m_loadCount));
    QFile file(m_documentPath);
    // The byte order mark makes the browser read the file as UTF-8, whatever the document says.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + source.toUtf8();
    // A short write or a failed flush counts as failure, so the browser never loads a file that
    // was cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        return Failure{QStringLiteral("The editor's document could not be written: ") + file.errorString()};
    return QUrl::fromLocalFile(m_documentPath);
}

// The first document, and the first after the renderer ended, is loaded from a file; later
// ones are written into the document shown, which spares the browser a navigation per page.
void RichTextWidget::setDocumentHtml(const QString& html)
{
    // A wait that failed gave up what was pending; the new document replaces it anyway.
    (void)waitWhileBusy();
    // m_loaded stays false until the editing script answers, so reads and commands refuse the
    // document until then.
    ++m_loadCount;
    m_loaded = false;
    const QString source = documentSource(html);
    // This path needs a document that loaded and a renderer still running. Otherwise the document
    // goes through a file and a real load.
    if (m_hasDocument && m_rendererAlive) {
        writeIntoDocument(source);
        return;
    }
    m_rendererAlive = true;
    auto url = writeDocumentFile(source);
    if (!url) {
        qCWarning(zembraLog).noquote() << url.error();
        m_lastFailure = url.error();
        // The view is disabled so nothing can be typed while no document is there.
        setEnabled(false);
        return;
    }
    m_loading = true;
    // m_loading and m_loadingUrl let handleLoading pick this load's events out of any other
    // navigation.
    m_loadingUrl = *url;
    load(*url);
}

// document.write in pieces of a size the engine passes along easily; the pieces are run in
// the order given, and only the last one is waited for.
void RichTextWidget::writeIntoDocument(const QString& source)
{
    constexpr qsizetype PieceSize = 256 * 1024;
    m_loading = true;
    // document.open clears the shown document, so the pieces that follow build the new one from
    // the start.
    page()->runJavaScript(QStringLiteral("document.open(); true"));
    for (qsizetype start = 0; start < source.size();) {
        qsizetype size = std::min(PieceSize, source.size() - start);
        if (start + size < source.size() && source.at(start + size - 1).isHighSurrogate())
            --size; // the two halves of a character stay together
        // A one-element JSON array gives a correctly escaped string literal, including quotes,
        // backslashes and newlines; [0] takes the string back out in the script.
        const QByteArray piece = QJsonDocument(QJsonArray{source.mid(start, size)}).toJson(QJsonDocument::Compact);
        page()->runJavaScript(QStringLiteral("document.write(") + QString::fromUtf8(piece) +
                              QStringLiteral("[0]); true"));
        start += size;
    }
    // document.close and the editing script go in one call, so the marker check runs on the fully
    // written document, and only this call's answer ends the load.
    runEditingScript(QStringLiteral("document.close();\n"));
}

void RichTextWidget::handleLoading(const QWebEngineLoadingInfo& info)
{
    // Events for other URLs, such as a link the user follows, events when no load is pending, and
    // start events are left alone.
    if (!m_loading || info.url() != m_loadingUrl || info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus) {
        m_lastFailure = info.errorString();
        // With no document, the next setDocumentHtml loads from a file instead of writing into the
        // failed page.
        m_hasDocument = false;
        finishLoad(false);
        finishPending();
        return;
    }
    m_hasDocument = true;
    runEditingScript(QString());
}

// The editing script sets the new document up and finds whether it arrived whole; the load
// ends with its answer.
void RichTextWidget::runEditingScript(const QString& before)
{
    const QPointer<RichTextWidget> self(this);
    const quint64 generation = m_generation;
    page()->runJavaScript(before + EditingScript, [self, generation](const QVariant& whole) {
        // The answer is dropped when the work was abandoned or the load already ended.
        if (!self || self->m_generation != generation || !self->m_loading)
            return;
        if (!whole.toBool())
            self->m_lastFailure = QStringLiteral("The document did not arrive whole.");
        self->finishLoad(whole.toBool());
        self->finishPending();
    });
}

// A document that did not load whole is shown read-only: the view takes no input.
void RichTextWidget::finishLoad(bool complete)
{
    m_loading = false;
    m_loaded = complete;
    setEnabled(complete);
}

void RichTextWidget::handleRendererEnd()
{
    // Clearing m_rendererAlive and m_hasDocument makes the next setDocumentHtml load a file into a
    // fresh renderer.
    m_rendererAlive = false;
    m_hasDocument = false;
    m_loaded = false;
    abandonPending(RendererEndedText);
    Q_EMIT rendererLost();
}

Result<QVariant> RichTextWidget::evaluate(const QString& script)
{
    // The script waits for any load or earlier script, so it never runs in a document that is
    // being replaced.
    if (auto ready = waitWhileBusy(); !ready)
        return ready.failure();
    if (!m_rendererAlive)
        return Failure{RendererEndedText};
    // The result is shared with the callback, which can arrive after evaluate has given up and
    // returned.
    auto result = std::make_shared<QVariant>();
    const QPointer<RichTextWidget> self(this);
    const quint64 generation = m_generation;
    // The callback lowers the count again and calls finishPending, which ends the wait below.
    ++m_pendingScripts;
    page()->runJavaScript(script, [self, result, generation](const QVariant& value) {
        if (!self || self->m_generation != generation)
            return;
        *result = value;
        --self->m_pendingScripts;
        self->finishPending();
    });
    // On a timeout, the wait abandons the script and fails; the result stays unread.
    if (auto answered = waitWhileBusy(); !answered)
        return answered.failure();
    return *result;
}

Result<QString> RichTextWidget::documentHtml()
{
    // When the last load failed, its reason is given instead of the general text.
    if (!m_loaded)
        return Failure{m_lastFailure.isEmpty() ? NotLoadedText : m_lastFailure};
    auto html = evaluate(QStringLiteral("document.documentElement.outerHTML"));
    if (!html)
        return html.failure();
    return html->toString();
}

Result<bool> RichTextWidget::isDirty()
{
    // A document that did not load whole cannot have been edited, so it counts as clean.
    if (!m_loaded)
        return false;
    auto dirty = evaluate(QStringLiteral("window.zbrDirty === true"));
    if (!dirty)
        return dirty.failure();
    return dirty->toBool();
}

Status RichTextWidget::markClean()
{
    if (!m_loaded)
        return {};
    auto done = evaluate(QStringLiteral("window.zbrDirty = false; true"));
    if (!done)
        return done.failure();
    return {};
}

bool RichTextWidget::runScriptCommand(const QString& script)
{
    if (!m_loaded)
        return false;
    auto done = evaluate(script);
    // False also when the script itself answers false, for example when execCommand refuses or no
    // table is around the caret.
    return done && done->toBool();
}

bool RichTextWidget::ExecCommand(EditCommand command)
{
    switch (command) {
    case EditCommand::Bold:
        return runScriptCommand(execScript(QStringLiteral("bold")));
    case EditCommand::Italic:
        return runScriptCommand(execScript(QStringLiteral("italic")));
    case EditCommand::Underline:
        return runScriptCommand(execScript(QStringLiteral("underline")));
    case EditCommand::JustifyLeft:
        return runScriptCommand(execScript(QStringLiteral("justifyLeft")));
    case EditCommand::JustifyCenter:
        return runScriptCommand(execScript(QStringLiteral("justifyCenter")));
    case EditCommand::JustifyRight:
        return runScriptCommand(execScript(QStringLiteral("justifyRight")));
    case EditCommand::Undo:
        return runScriptCommand(execScript(QStringLiteral("undo")));
    case EditCommand::InsertRow:
        return runScriptCommand(tableScript(
            QStringLiteral("var added = table.insertRow(row.rowIndex + 1);"
                           "for (var i = 0; i < row.cells.length; ++i) added.insertCell(-1).innerHTML = '&nbsp;';")));
    case EditCommand::DeleteRows:
        return runScriptCommand(tableScript(QStringLiteral("row.parentNode.removeChild(row);")));
    case EditCommand::InsertColumn:
        return runScriptCommand(
            tableScript(QStringLiteral("for (var r = 0; r < table.rows.length; ++r) {"
                                       "    var at = Math.min(column + 1, table.rows[r].cells.length);"
                                       "    table.rows[r].insertCell(at).innerHTML = '&nbsp;';"
                                       "}")));
    case EditCommand::DeleteColumns:
        return runScriptCommand(tableScript(QStringLiteral("for (var r = 0; r < table.rows.length; ++r)"
                                                           "    if (column < table.rows[r].cells.length)"
                                                           "        table.rows[r].deleteCell(column);")));
    case EditCommand::Font:
        return fontCommand();
    case EditCommand::Hyperlink:
        return hyperlinkCommand();
    case EditCommand::Image:
        return imageCommand();
    case EditCommand::FindText:
        return findCommand();
    }
    // Reached only for a value outside the listed commands.
    return false;
}

bool RichTextWidget::fontCommand()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QFont(QStringLiteral("Arial"), 10), this);
    // A cancelled dialog changes nothing and counts as success; the link, image and find commands
    // do the same.
    if (!chosen)
        return true;
    // A cancelled colour dialog gives an invalid colour: the font and size are still applied and
    // the colour is left as it was.
    const QColor colour = QColorDialog::getColor(Qt::black, this);
    bool ok = runScriptCommand(execScript(QStringLiteral("fontName"), font.family()));
    // && stops at the first command that fails, so a later one never runs on a document the
    // earlier one could not change.
    ok =
        ok && runScriptCommand(execScript(QStringLiteral("fontSize"), QString::number(htmlFontSize(font.pointSize()))));
    if (ok && colour.isValid())
        ok = runScriptCommand(execScript(QStringLiteral("foreColor"), colour.name()));
    return ok;
}

bool RichTextWidget::hyperlinkCommand()
{
    bool chosen = false;
    const QString address = QInputDialog::getText(this,
                                                  QStringLiteral("Hyperlink"),
                                                  QStringLiteral("Address:"),
                                                  QLineEdit::Normal,
                                                  QStringLiteral("http://"),
                                                  &chosen);
    if (!chosen || address.trimmed().isEmpty())
        return true;
    return runScriptCommand(execScript(QStringLiteral("createLink"), address.trimmed()));
}

bool RichTextWidget::imageCommand()
{
    const QString file = SelectFile(
        this, QStringLiteral("Picture"), m_baseFolder, QStringLiteral("Pictures|*.gif;*.jpg;*.jpeg;*.png;*.bmp"));
    if (file.isEmpty())
        return true;
    // The picture is inserted by its absolute file address, not relative to the base folder.
    return runScriptCommand(execScript(QStringLiteral("insertImage"), QUrl::fromLocalFile(file).toString()));
}

bool RichTextWidget::findCommand()
{
    bool chosen = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Find"), QStringLiteral("Find what:"), QLineEdit::Normal, {}, &chosen);
    if (!chosen || text.isEmpty())
        return true;
    // findText does not go through evaluate, so the wait happens here; the answer is false when
    // the document is not loaded or the wait fails.
    if (!m_loaded || !waitWhileBusy())
        return false;
    page()->findText(text);
    return true;
}

} // namespace zembra
