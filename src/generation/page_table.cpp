#include "generation/page_table.h"

#include "generation/html_builders.h"
#include "generation/markers.h"

namespace zembra {

namespace {

// Below this a fragment is indented on the spot; the memo is for the long shared ones.
constexpr qsizetype ShortText = 256;

bool endsLine(const QString& text)
{
    return text.endsWith(CrLf);
}

// Indenting parts one by one gives the indented whole only where each part ends a line: a
// part that does not would have the next one go on its last line.
bool linesEndBetween(const TableRow& parts)
{
    const RowPart* previous = nullptr;
    for (const RowPart& part : parts) {
        if (part.text.isEmpty())
            continue;
        if (previous && !endsLine(previous->text))
            return false;
        previous = &part;
    }
    return true;
}

QString joined(const TableRow& parts)
{
    QString content;
    for (const RowPart& part : parts)
        content += part.text;
    return content;
}

// The last part with any text, or null when all are empty.
const RowPart* lastWithText(const TableRow& parts)
{
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        if (!part->text.isEmpty())
            return &*part;
    }
    return nullptr;
}

// Appends Indent_Text(Row_HTML(content), n) for the parts' content.
void appendIndentedRow(QString& out, const TableRow& parts, int n, IndentMemo& memo)
{
    appendIndentedText(out, rowHead(), n);
    if (linesEndBetween(parts)) {
        for (const RowPart& part : parts) {
            if (part.shared)
                memo.append(out, part.text, n + 1);
            else
                appendIndentedText(out, part.text, n + 1);
        }
    } else {
        appendIndentedText(out, joined(parts), n + 1);
    }
    // Row_HTML closes a last line left open; an empty row keeps one line of its own.
    const RowPart* last = lastWithText(parts);
    if (!last)
        appendIndentedText(out, CrLf, n);
    else if (!endsLine(last->text))
        out += CrLf;
    appendIndentedText(out, rowTail(), n);
}

} // namespace

void IndentMemo::append(QString& out, const QString& text, int n)
{
    if (text.size() < ShortText) {
        appendIndentedText(out, text, n);
        return;
    }
    for (const Entry& entry : m_entries) {
        if (entry.n == n && entry.text.constData() == text.constData() && entry.text.size() == text.size()) {
            out += entry.indented;
            return;
        }
    }
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % m_entries.size();
    entry.text = text;
    entry.n = n;
    entry.indented = Indent_Text(text, n);
    out += entry.indented;
}

void appendIndentedPageTable(QString& out,
                             const QString& attributes,
                             const QList<TableRow>& rows,
                             const QString& moreRows,
                             int n,
                             IndentMemo& memo)
{
    // Every row ends its last line; the rows after them must too, as Table_HTML would
    // otherwise close the line itself.
    if (rows.isEmpty() || !(moreRows.isEmpty() || endsLine(moreRows))) {
        QString body;
        for (const TableRow& row : rows)
            body += Row_HTML(joined(row));
        appendIndentedTable(out, attributes, body + moreRows, n);
        return;
    }
    appendIndentedText(out, tableHead(attributes), n);
    for (const TableRow& row : rows)
        appendIndentedRow(out, row, n + 2, memo);
    memo.append(out, moreRows, n + 2);
    appendIndentedText(out, tableTail(), n);
}

} // namespace zembra
