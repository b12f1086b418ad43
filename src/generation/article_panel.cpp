/*
 * Builds the content cell of an article page from small HTML tables. Its parts are an optional
 * you-are-here line, the title, a picture block, the intro and body with their image paths fixed,
 * and the Home, Previous and Next links. previousNextLinks is the only stateful part: it reads and
 * rewrites the PreviousPage handed from page to page. Pages must therefore be built in list order
 * for the links to chain.
 */
#include "generation/article_panel.h"

#include "generation/html_builders.h"
#include "generation/page_settings.h"
#include "generation/text_filters.h"
#include "support/trace.h"

namespace zembra {

namespace {

QString pictureBlock(BuildContext& context, const Row& page)
{
    // There is no picture when Image is Null, or on an autointro page, which shows the body alone.
    if (page.isNull(QStringLiteral("Image")) || page.yes(QStringLiteral("autointro")))
        return QString();
    const QString imageSize = page.text(QStringLiteral("image_size"));
    // "Auto" adds no width; any other value becomes a width attribute, so "120" gives "width=120".
    const QString size = imageSize == QLatin1String("Auto") ? QString() : QStringLiteral("width=") + imageSize;
    const QString tag = Image_HTML(context,
                                   page.text(QStringLiteral("Image")),
                                   size + QStringLiteral(" alt=\"\" hspace=0 vspace=0 border=0 align=left"));
    const QString gutter = QStringLiteral("&nbsp;&nbsp;");
    // Three rows: the picture between two 20-wide gutters, the bold image_strap caption in the
    // middle column, and a 2-high spacer.
    const QString rows =
        Row_HTML(Cell_HTML(gutter, QStringLiteral("width=20")) + Cell_HTML(tag, QStringLiteral("border=0")) +
                 Cell_HTML(gutter, QStringLiteral("width=20"))) +
        Row_HTML(Cell_HTML(QString()) +
                 Cell_HTML(QStringLiteral("<font size=-1><B>") + page.text(QStringLiteral("image_strap")) +
                               QStringLiteral("</B></font>"),
                           QStringLiteral("align=left"))) +
        Row_HTML(Cell_HTML(QString(), QStringLiteral("height=2")));
    // image_align goes into the table's align attribute exactly as it is stored.
    return Table_HTML(QStringLiteral("vspace=10 width=1 cellpadding=0 cellspacing=0 border=0 align=") +
                          page.text(QStringLiteral("image_align")),
                      rows);
}

// "Viewing" stays in italics up to "</I>": the "<!/i>" is written on purpose.
QString youAreHereLine(const QString& font, const Row& page)
{
    const QString section = page.text(QStringLiteral("Section"));
    // The " >" after the Subject is added only when Section is not Null, so Topic "Food" with
    // Subject "Bread" gives "Viewing Food > Bread > Page".
    const QString text =
        QStringLiteral("<i>Viewing<!/i> ") + page.text(QStringLiteral("Category")) + QStringLiteral(" > ") + section +
        (page.isNull(QStringLiteral("Section")) ? QString() : QStringLiteral(" >")) + QStringLiteral(" Page</I><BR>");
    return Table_HTML(QStringLiteral("CELLSPACING=0 BORDER=0"), Row_HTML(Cell_HTML(Font_HTML(font, text))));
}

QString titleBlock(const QString& font, const QString& title)
{
    // The second row is an 8-high spacer under the title.
    return Table_HTML(QStringLiteral("vspace=20 CELLSPACING=0 BORDER=0"),
                      Row_HTML(Cell_HTML(QStringLiteral("<B>") + Font_HTML(font, title) + QStringLiteral("</B>"))) +
                          Row_HTML(Cell_HTML(QString()), QStringLiteral("height=8")));
}

QString pageLink(const QString& artId, const QString& caption)
{
    // Article pages are named art-<ArtID>.htm, so ArtID 42 links to art-42.htm.
    return QStringLiteral("<a href='art-") + artId + QStringLiteral(".htm'>") + caption + QStringLiteral("</a>");
}

QString previousNextLinks(BuildContext& context, PreviousPage& previousPage, const PagePosition& position)
{
    // The Previous link uses the ArtID remembered from the page built before; at the start of a
    // list it is empty and no link is shown.
    const QString previous = previousPage.Previous_ArtID.isEmpty()
                                 ? QString()
                                 : pageLink(previousPage.Previous_ArtID, QStringLiteral("Previous"));
    // This page then becomes the previous page for the next call.
    previousPage.Previous_ArtID = position.page.text(QStringLiteral("ArtID"));
    QString next;
    if (position.nextArtId) {
        // " | " goes before Next only when a Previous link precedes it: the first page gives "Home
        // | Next", a middle page "Home | Previous | Next" and the last page "Home | Previous".
        next = (previous.isEmpty() ? QString() : QStringLiteral(" | ")) +
               pageLink(QString::number(*position.nextArtId), QStringLiteral("Next"));
    } else {
        // On the last page the remembered ArtID is cleared, so the next list starts without a
        // Previous link.
        previousPage.Previous_ArtID.clear();
    }
    return QStringLiteral("<BR><P ALIGN=RIGHT>") + pageLink(context.homePageId(), QStringLiteral("Home")) +
           QStringLiteral(" | ") + previous + next + QStringLiteral("<P><BR>");
}

} // namespace

QString Create_Article_Panel_HTML(BuildContext& context,
                                  PreviousPage& previous,
                                  const QString& fontSettings,
                                  const PagePosition& position)
{
    const Row& page = position.page;
    const QString title = page.text(QStringLiteral("Title"));
    TraceProc(QStringLiteral("Create_Article_Panel_HTML, BuildArticles, Module"),
              QString(QStringLiteral("TITLE='") + title + QLatin1Char('\'')));
    const QString picture = pictureBlock(context, page);
    const QString line = isChecked(context, ShowYouAreHere) ? youAreHereLine(fontSettings, page) : QString();
    QString text = line + titleBlock(fontSettings, title);
    if (page.yes(QStringLiteral("autointro"))) {
        text += Font_HTML(fontSettings, Fix_Image_Paths(context, page.text(QStringLiteral("Body")), title));
    } else {
        // The intro is filtered first, so its warnings come before the body's.
        const QString intro = Fix_Image_Paths(context, page.text(QStringLiteral("Para")), title);
        const QString body = Fix_Image_Paths(context, page.text(QStringLiteral("Body")), title);
        // The intro and the body are separated by two line breaks written with CR LF.
        text += picture + Font_HTML(fontSettings, intro + QStringLiteral("<BR>\r\n<BR>\r\n") + body);
    }
    if (isChecked(context, ShowPrevNextLinks))
        text += previousNextLinks(context, previous, position);
    // Outside the layered layout, the cell spans four rows of the outer table.
    const QString span = layoutOf(context) == LayoutLayered ? QString() : QStringLiteral(" ROWSPAN=4");
    return Cell_HTML(text, Background_Attribute(context, context.setting(QStringLiteral("CatPanel1"))) + span);
}

} // namespace zembra
