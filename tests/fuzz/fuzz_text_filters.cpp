// The filters a page's HTML passes through (Split_At_Tag, Inner_HTML, Unwrap_First_Paragraph,
// Auto_Intro_Text), the tag and key searches under them, and the indenting block builders.
// Input parts: html, tag, search pattern, search start, indent width.

#include "fuzz_target.h"
#include "generation/html_builders.h"
#include "generation/text_filters.h"
#include "support/settings_strings.h"
#include "support/text.h"

#include <algorithm>

using namespace zembra;

namespace {

// Both fast searches promise the result of Qt's case-insensitive indexOf.
void checkSearches(const QString& html, const QString& pattern, qsizetype from)
{
    const qsizetype expected = html.indexOf(pattern, from, Qt::CaseInsensitive);
    FUZZ_CHECK_EQUAL(indexOfNoCase(html, pattern, from), expected);
    FUZZ_CHECK_EQUAL(indexOfTagNoCase(html, pattern, from), expected);
    const QString tagPattern = QLatin1Char('<') + pattern;
    FUZZ_CHECK_EQUAL(indexOfTagNoCase(html, tagPattern, from), html.indexOf(tagPattern, from, Qt::CaseInsensitive));
}

// The pieces Split_At_Tag leaves give the html back.
void checkSplitAtTag(const QString& tag, const QString& html, bool attributesOnly)
{
    const QString untouched = QStringLiteral("untouched");
    QString before = html;
    QString rest = untouched;
    const QString found = Split_At_Tag(tag, before, rest, attributesOnly);
    const QString pattern = QLatin1Char('<') + tag + QLatin1Char(' ');
    const qsizetype open = html.indexOf(pattern, 0, Qt::CaseInsensitive);
    if (open < 0) {
        FUZZ_CHECK_EQUAL(found, QString());
        FUZZ_CHECK_EQUAL(before, html);
        FUZZ_CHECK_EQUAL(rest, untouched);
        return;
    }
    FUZZ_CHECK_EQUAL(before, html.left(open));
    const qsizetype closing = found.indexOf(QLatin1Char('>'));
    if (!attributesOnly) {
        FUZZ_CHECK_EQUAL(before + found + rest, html);
        FUZZ_CHECK(found.startsWith(pattern, Qt::CaseInsensitive));
        // The tag ends at its first ">", or runs to the end of the text.
        FUZZ_CHECK(closing < 0 ? rest.isEmpty() : closing == found.size() - 1);
        return;
    }
    FUZZ_CHECK(closing < 0);
    const qsizetype attributesEnd = open + pattern.size() + found.size();
    FUZZ_CHECK(html.mid(open + pattern.size(), found.size()) == found);
    if (attributesEnd == html.size()) {
        FUZZ_CHECK(rest.isEmpty());
    } else {
        FUZZ_CHECK(html.at(attributesEnd) == QLatin1Char('>'));
        FUZZ_CHECK_EQUAL(rest, html.mid(attributesEnd + 1));
    }
}

void checkInnerHtml(const QString& tag, const QString& html)
{
    const QString inner = Inner_HTML(tag, html);
    const QString blank = QStringLiteral(" ");
    if (html.indexOf(QLatin1Char('<') + tag, 0, Qt::CaseInsensitive) < 0) {
        FUZZ_CHECK_EQUAL(inner, blank);
        return;
    }
    FUZZ_CHECK(!inner.isEmpty());
    if (inner != blank) {
        FUZZ_CHECK(html.contains(inner));
        FUZZ_CHECK(!inner.contains(QStringLiteral("</") + tag, Qt::CaseInsensitive));
    }
}

void checkUnwrapFirstParagraph(const QString& text)
{
    const QString result = Unwrap_First_Paragraph(text);
    FUZZ_CHECK(result.endsWith(QStringLiteral("  ")));
    const QString padded = text + QStringLiteral("  ");
    const qsizetype open = padded.indexOf(QStringLiteral("<P>"), 0, Qt::CaseInsensitive);
    if (open < 0) {
        FUZZ_CHECK_EQUAL(result, padded);
        return;
    }
    const bool closed = padded.indexOf(QStringLiteral("</P>"), open + 3, Qt::CaseInsensitive) >= 0;
    FUZZ_CHECK_EQUAL(result.size(), padded.size() - 3 - (closed ? 4 : 0));
    FUZZ_CHECK_EQUAL(result.left(open), padded.left(open));
}

void checkAutoIntroText(const QString& body)
{
    const QString intro = Auto_Intro_Text(body);
    FUZZ_CHECK(intro.endsWith(QStringLiteral("  ")));
    // At most the longest ending (a table's) and the two blanks are added to the body.
    FUZZ_CHECK(intro.size() <= body.size() + 10);
    if (body.contains(QLatin1Char('<')))
        return;
    // Plain text: a start of the body, at least 350 characters of it when it has them,
    // possibly cut at a blank that became " ...".
    const QString text = intro.chopped(2);
    constexpr qsizetype Visible = 350;
    FUZZ_CHECK(text.size() >= std::min(body.size(), Visible));
    if (body.left(text.size()) == text)
        return;
    FUZZ_CHECK(text.endsWith(QStringLiteral(" ...")));
    FUZZ_CHECK(body.left(text.size() - 3) == text.chopped(3));
}

// Indenting as the builders describe it, line by line: n blanks before every line, where a
// line ends after CR LF; nothing after a final CR LF.
QString indented(const QString& text, int n)
{
    QString result;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype lineEnd = text.indexOf(QStringLiteral("\r\n"), start);
        const qsizetype next = lineEnd < 0 ? text.size() : lineEnd + 2;
        result += QString(n, QLatin1Char(' ')) + text.mid(start, next - start);
        start = next;
    }
    return result;
}

QString block(const QString& head, const QString& body, int n, QStringView tail)
{
    return head + indented(body, n) + (body.endsWith(CrLf) ? QString() : CrLf.toString()) + tail.toString();
}

void checkIndenting(const QString& attributes, const QString& body, int n)
{
    FUZZ_CHECK_EQUAL(Indent_Text(body, n), indented(body, n));
    QString appended = QStringLiteral("x");
    appendIndentedText(appended, body, n);
    FUZZ_CHECK_EQUAL(appended, QStringLiteral("x") + indented(body, n));

    const QString table = Table_HTML(attributes, body);
    FUZZ_CHECK_EQUAL(table, block(tableHead(attributes), body, 2, tableTail()));
    appended = QStringLiteral("x");
    appendIndentedTable(appended, attributes, body, n);
    FUZZ_CHECK_EQUAL(appended, QStringLiteral("x") + indented(table, n));

    const QString crLf = CrLf.toString();
    FUZZ_CHECK_EQUAL(
        Row_HTML(body, attributes),
        block(QStringLiteral("<TR VALIGN=TOP ") + attributes + QStringLiteral(">") + crLf, body, 1, u"</TR>\r\n"));
    FUZZ_CHECK_EQUAL(Row_HTML(body), block(rowHead().toString(), body, 1, rowTail()));
    FUZZ_CHECK_EQUAL(Cell_HTML(body, attributes),
                     block(QStringLiteral("<TD ") + attributes + QStringLiteral(">") + crLf, body, 1, u"</TD>\r\n"));
}

void checkFont(const QString& fontSettings, const QString& text)
{
    for (const QString& size : {fontSettings, GetKeyValue(fontSettings, QStringLiteral("Size"))}) {
        const int number = Font_Size_Number(size);
        FUZZ_CHECK(number >= 1 && number <= 7);
    }
    const QString html = Font_HTML(fontSettings, text);
    if (fontSettings.isEmpty())
        FUZZ_CHECK_EQUAL(html, text);
    else
        FUZZ_CHECK(html.contains(text) && html.contains(QStringLiteral("</FONT>")));
    // A second call is served from the cache of taken-apart settings: the same result.
    FUZZ_CHECK_EQUAL(Font_HTML(fontSettings, text), html);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    const QString html = input.text();
    const QString tag = input.text();
    const QString pattern = input.text();
    // Qt's search, the reference, counts a negative start from the end; below -size it is undefined.
    const qsizetype from = input.number(-html.size(), html.size() + 2);
    const int n = int(input.number(0, 12));

    checkSearches(html, pattern, from);
    checkSearches(html, tag, from);
    checkSplitAtTag(tag, html, false);
    checkSplitAtTag(tag, html, true);
    checkInnerHtml(tag, html);
    checkUnwrapFirstParagraph(html);
    checkAutoIntroText(html);
    checkIndenting(tag, html, n);
    checkFont(tag, html);
    return 0;
}
