/*
 * Builds one article page: the Topic panel, the content cell, the Subject panel, an optional foot
 * bar and the surrounding frame, keeping each panel fragment in the ArticlePage result. Panels
 * that can repeat across consecutive pages go through the FragmentCaches in ArticlePageState,
 * keyed by the Topic, or by the Topic and Subject together. Any panel that fails to build ends the
 * page with that failure. When the site's File Under setting is None, the page is the bare content
 * cell in a minimal HTML document.
 */
#include "generation/article_page.h"

#include "generation/html_builders.h"
#include "generation/page_settings.h"
#include "support/trace.h"

namespace zembra {

Result<ArticlePage>
Article_Page_HTML(BuildContext& context, ArticlePageState& state, const PagePosition& position, const QString& layout)
{
    const Row& page = position.page;
    const QString title = page.text(QStringLiteral("Title"));
    const QString topic = page.text(QStringLiteral("Category"));
    const QString subject = page.text(QStringLiteral("Section"));
    TraceProc(QStringLiteral("Article_Page_HTML, BuildArticles, Module, TITLE='") + title + QStringLiteral("';ARTID=") +
              page.text(QStringLiteral("ArtID")));
    context.pageTitle = title;
    PanelStyles styles = panelStylesFor(context, layout, topic);
    // When pages are filed under their title, the Topic panel lists the pages instead of the
    // Topics, and no Subject panel is built.
    const bool byPageTitle = fileUnderOf(context) == FileUnderPageTitle;
    const bool collapse = isChecked(context, AutoCollapse);
    ArticlePage result;

    // The unit separator joins Topic and Subject into one key, so Topic "A" with Subject "BC" and
    // Topic "AB" with Subject "C" get different keys.
    const QChar separator(0x1F);
    if (byPageTitle) {
        // The layered layout's page list has no heading; the other layouts head it "Pages".
        styles.topic.Heading = layout == LayoutLayered ? QString() : QStringLiteral("Pages");
        auto panel = List_Panel_HTML(context, styles.topic, pageTitleList(), title, false);
        if (!panel)
            return panel.failure();
        // This panel is not cached, since it marks the current page's title, which differs on each
        // page.
        result.topicFragment = Marker_Category_Links() + *panel;
    } else if (layout == LayoutIndexed) {
        // In the indexed layout the Topic panel also lists the current Topic's Subjects, so its
        // key holds both names.
        auto panel = markedPanel(state.topicPanel, topic + separator + subject, Marker_Indexed_Links(), [&] {
            return List_Panel_HTML(context, styles.topic, topicList(), topic, false, subjectsOf(topic), subject);
        });
        if (!panel)
            return panel.failure();
        result.topicFragment = *panel;
    } else {
        auto panel = markedPanel(state.topicPanel, topic, Marker_Category_Links(), [&] {
            return List_Panel_HTML(context, styles.topic, topicList(), topic, false);
        });
        if (!panel)
            return panel.failure();
        result.topicFragment = *panel;
    }

    // Built on every page: it advances state.previous, which links this page to the one written
    // before it.
    result.contentFragment =
        Marker_Content() +
        Create_Article_Panel_HTML(context, state.previous, context.setting(QStringLiteral("DetFontSize")), position);

    // The indexed layout shows the Subjects inside the Topic panel, and pages filed under their
    // title have none, so only the other cases get a Subject panel.
    if (layout != LayoutIndexed && !byPageTitle) {
        auto panel = markedPanel(state.subjectPanel, topic + separator + subject, Marker_Section_Links(), [&] {
            return List_Panel_HTML(context, styles.subject, subjectsOf(topic), subject, collapse);
        });
        if (!panel)
            return panel.failure();
        result.subjectFragment = *panel;
    }

    QString bar;
    if (isChecked(context, RepeatCategories)) {
        const Panel_Style footStyle = footBarStyle(context, styles.topic);
        // makeBar builds a list in the foot style and wraps it as the foot bar; a list failure is
        // passed back unchanged.
        const auto makeBar = [&](const ListSource& source, const QString& current) -> Result<QString> {
            auto list = List_Panel_HTML(context, footStyle, source, current, collapse);
            if (!list)
                return list;
            return footBarHTML(context, {*list, true});
        };
        // The bar of a Topic's pages is the same on each of them.
        auto footBar = byPageTitle ? makeBar({QStringLiteral("list_pages"), {}}, title) : state.footBar.get(topic, [&] {
            return makeBar({QStringLiteral("list_categories"), {}}, topic);
        });
        if (!footBar)
            return footBar.failure();
        bar = *footBar;
    }

    // No link rows or frame are built here: only the content cell inside a body with the CatPanel1
    // background.
    if (fileUnderOf(context) == FileUnderNone) {
        result.html = QStringLiteral("<HTML><TITLE>") + title + QStringLiteral("</TITLE><BODY ") +
                      Background_Attribute(context,
                                           context.setting(QStringLiteral("CatPanel1")),
                                           context.setting(QStringLiteral("Background_Image"))) +
                      QStringLiteral(">") + result.contentFragment + QStringLiteral("</BODY></HTML>");
        return result;
    }

    // The link rows do not depend on the page, so they are cached under a single empty key.
    auto linkRows = state.linkRows.get(QString(), [&] { return linkRowsHTML(context, styles.links); });
    if (!linkRows)
        return linkRows.failure();
    result.html =
        framePageHTML(context,
                      Crumb_Text(2, topic, subject, title),
                      {QStringLiteral("CellPadding"), QStringLiteral("CellSpacing"), QStringLiteral("BorderWidth")},
                      {layout, result.topicFragment, result.subjectFragment, result.contentFragment, 0, *linkRows},
                      bar,
                      state.indented);
    return result;
}

} // namespace zembra
