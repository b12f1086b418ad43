#pragma once

#include <array>

#include <QList>
#include <QString>

// The big table of a page, put together from its rows' parts. Most of a page is fragments
// that every page of a Topic shares (its panels, the foot bar, the link rows); those are
// indented once and copied into each page, instead of being scanned line by line on each.
namespace zembra {

// Indented copies of shared fragments. A fragment is known by its text's storage: the memo
// keeps the fragment itself, so that storage cannot be taken by another text meanwhile.
class IndentMemo
{
public:
    // Appends the text indented by n, as appendIndentedText does.
    void append(QString& out, const QString& text, int n);

private:
    struct Entry
    {
        QString text;
        int n = 0;
        QString indented;
    };
    std::array<Entry, 8> m_entries;
    std::size_t m_next = 0; // the entry replaced next
};

// A part of a row's content; a shared part is indented through the memo.
struct RowPart
{
    QString text;
    bool shared = false;
};
using TableRow = QList<RowPart>;

// Appends Indent_Text(Table_HTML(attributes, body), n), where the body is Row_HTML of each
// row's parts run together, followed by moreRows (shared).
void appendIndentedPageTable(QString& out,
                             const QString& attributes,
                             const QList<TableRow>& rows,
                             const QString& moreRows,
                             int n,
                             IndentMemo& memo);

} // namespace zembra
