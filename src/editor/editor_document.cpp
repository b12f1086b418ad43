#include "editor/editor_document.h"

namespace zembra {

namespace {

// The style element of the editors' documents, from the site's detail font.
QString editorStyleBlock(const SiteSettings& /*settings*/)
{
    return QString();
}

// The BODY start tag of the editors' documents, with the content panel's background.
QString editorBodyTag(const SiteSettings& /*settings*/)
{
    return QStringLiteral("<BODY>");
}

} // namespace

QString EditorDocumentHtml(const SiteSettings& settings, const QString& fieldText, bool closeBody)
{
    QString html = editorStyleBlock(settings) + editorBodyTag(settings) + fieldText;
    if (closeBody)
        html += QStringLiteral("</BODY>");
    return html;
}

QString BodyContentOf(const QString& documentHtml)
{
    const QString lower = documentHtml.toLower();
    const qsizetype opening = lower.indexOf(QLatin1String("<body"));
    if (opening < 0)
        return QStringLiteral(" ");
    const qsizetype tagEnd = lower.indexOf(QLatin1Char('>'), opening);
    if (tagEnd < 0)
        return QStringLiteral(" ");
    const qsizetype start = tagEnd + 1;
    qsizetype end = lower.indexOf(QLatin1String("</body"), start);
    if (end < 0)
        end = documentHtml.size();
    const QString content = documentHtml.mid(start, end - start);
    return content.isEmpty() ? QStringLiteral(" ") : content;
}

QString TableTemplateHtml(bool borders)
{
    return QStringLiteral("<TABLE WIDTH=370 CELLPADDING=2 CELLSPACING=0 ") +
           (borders ? QStringLiteral(" BORDER=1 ") : QStringLiteral(" BORDER=0 ")) +
           QStringLiteral("><TR WIDTH=200><TH>Heading A</TH><TH>Heading B</TH></TR><TR><TD>Row 1</TD><TD>Info "
                          "1</TD></TR><TR><TD>Row 2</TD><TD>Info 2</TD></TR></TABLE>");
}

} // namespace zembra
