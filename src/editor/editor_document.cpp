/*
 * Builds and unpacks the HTML that page-field editors show, using the site generator's style and
 * body builders, and supplies a fixed sample table.
 */
#include "editor/editor_document.h"

#include "generation/generation_context.h"
#include "generation/html_builders.h"
#include "generation/text_filters.h"

namespace zembra {

QString editorDocumentHtml(const SiteSettings& settings,
                           const QString& tempFolder,
                           MessageSink& messages,
                           const QString& fieldText,
                           bool closeBody)
{
    // A fresh BuildContext is made on each call from the settings, temporary folder and sink, so
    // builder messages go to the caller's sink.
    BuildContext context(settings, tempFolder, messages);
    QString html = Style_Block_HTML(context) + Body_Tag_HTML(context) + fieldText;
    if (closeBody)
        html += QStringLiteral("</BODY>");
    return html;
}

QString editorFieldText(const QString& documentHtml)
{
    return Inner_HTML(QStringLiteral("body"), documentHtml);
}

QString tableTemplateHtml(bool borders)
{
    // Only the BORDER attribute differs between the two forms.
    return QStringLiteral("<TABLE WIDTH=370 CELLPADDING=2 CELLSPACING=0 ") +
           (borders ? QStringLiteral(" BORDER=1 ") : QStringLiteral(" BORDER=0 ")) +
           QStringLiteral("><TR WIDTH=200><TH>Heading A</TH><TH>Heading B</TH></TR><TR><TD>Row 1</TD><TD>Info "
                          "1</TD></TR><TR><TD>Row 2</TD><TD>Info 2</TD></TR></TABLE>");
}

} // namespace zembra
