#include "editor/rich_text_widget.h"

#include "support/file_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QFontDialog>
#include <QInputDialog>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace zembra {

namespace {

// A wait that never ends would freeze the window: after this long the editor counts as idle.
constexpr int LongestWaitMs = 20000;

// Makes the body editable and notes every change the user makes, in each document loaded.
const QString EditingScript = QStringLiteral(R"(
(function() {
    window.zbrDirty = false;
    if (document.body)
        document.body.setAttribute('contenteditable', 'true');
    document.addEventListener('input', function() { window.zbrDirty = true; }, true);
})();
)");

// The cell, row and table that hold the caret; the command runs on them. False without a table.
QString tableScript(const QString& body)
{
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
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("(function() { var ok = document.execCommand('%1', false, '%2'); if (ok) window.zbrDirty = "
                          "true; return ok; })();")
        .arg(command, quoted);
}

// The HTML font size (1 to 7) nearest to a size in points.
int htmlFontSize(int points)
{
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

RichTextWidget::RichTextWidget(QWidget* parent) : QWebEngineView(parent)
{
    QWebEngineScript editing;
    editing.setName(QStringLiteral("editing"));
    editing.setSourceCode(EditingScript);
    editing.setInjectionPoint(QWebEngineScript::DocumentReady);
    editing.setWorldId(QWebEngineScript::MainWorld);
    editing.setRunsOnSubFrames(false);
    page()->scripts().insert(editing);
    connect(this, &QWebEngineView::loadFinished, this, [this](bool) {
        if (!m_loading)
            return;
        m_loading = false;
        finishPending();
    });
    connect(qApp, &QApplication::focusChanged, this, &RichTextWidget::handleFocusChange);
    setDocumentHtml(QStringLiteral("<BODY></BODY>"));
}

RichTextWidget::~RichTextWidget() = default;

bool RichTextWidget::owns(const QWidget* widget) const
{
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

void RichTextWidget::waitWhileBusy()
{
    if (!isBusy())
        return;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &RichTextWidget::idle, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    limit.start(LongestWaitMs);
    loop.exec();
    if (limit.isActive())
        return;
    // The engine never answered: forget what was pending so the editor can be used again.
    m_loading = false;
    m_pendingScripts = 0;
}

void RichTextWidget::setDocumentHtml(const QString& html)
{
    waitWhileBusy();
    m_loading = true;
    ++m_loadCount;
    const QString folder = m_baseFolder.isEmpty() ? QStringLiteral("/") : m_baseFolder;
    setHtml(html, QUrl::fromLocalFile(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')));
}

QVariant RichTextWidget::evaluate(const QString& script)
{
    waitWhileBusy();
    auto result = std::make_shared<QVariant>();
    QPointer<RichTextWidget> self(this);
    ++m_pendingScripts;
    page()->runJavaScript(script, [self, result](const QVariant& value) {
        *result = value;
        if (!self || self->m_pendingScripts == 0)
            return;
        --self->m_pendingScripts;
        self->finishPending();
    });
    waitWhileBusy();
    return *result;
}

QString RichTextWidget::documentHtml()
{
    return evaluate(QStringLiteral("document.documentElement.outerHTML")).toString();
}

bool RichTextWidget::isDirty()
{
    return evaluate(QStringLiteral("window.zbrDirty === true")).toBool();
}

void RichTextWidget::markClean()
{
    evaluate(QStringLiteral("window.zbrDirty = false; true"));
}

bool RichTextWidget::runScriptCommand(const QString& script)
{
    return evaluate(script).toBool();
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
    return false;
}

bool RichTextWidget::fontCommand()
{
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, QFont(QStringLiteral("Arial"), 10), this);
    if (!chosen)
        return true;
    const QColor colour = QColorDialog::getColor(Qt::black, this);
    bool ok = runScriptCommand(execScript(QStringLiteral("fontName"), font.family()));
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
    return runScriptCommand(execScript(QStringLiteral("insertImage"), QUrl::fromLocalFile(file).toString()));
}

bool RichTextWidget::findCommand()
{
    bool chosen = false;
    const QString text = QInputDialog::getText(
        this, QStringLiteral("Find"), QStringLiteral("Find what:"), QLineEdit::Normal, {}, &chosen);
    if (!chosen || text.isEmpty())
        return true;
    waitWhileBusy();
    page()->findText(text);
    return true;
}

} // namespace zembra
