/*
 * Builds the preview of one page. It reads the page's row from Pages_Article and makes the
 * articles and images folders in the working folder. It then sets up a build context with its own
 * page writer, the home page and the copied pictures, renders the page with Article_Page_HTML,
 * writes it and gives the file's path.
 */
#include "generation/page_preview.h"

#include "generation/article_page.h"
#include "generation/page_file.h"
#include "generation/page_list.h"
#include "generation/page_settings.h"
#include "generation/site_files.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDir>

namespace zembra {

Result<QString> Preview_Page(SiteSession& session, const ProgramContext& context, MessageSink& messages, qint64 artId)
{
    TraceProc(QStringLiteral("Preview_Page, Functions, Module"), artId);
    auto pages =
        PageList::open(session.database(), QStringLiteral("select * from Pages_Article where artid=%1").arg(artId));
    if (!pages)
        return pages.failure();
    auto found = pages->next();
    if (!found)
        return found.failure();
    // An ArtID with no row in Pages_Article shows the message and gives an empty path, before any
    // folder or file is made.
    if (!*found) {
        messages.inform(QStringLiteral("Can not view this page, check that 'Publish this page' is ticked."),
                        ProgramTitle,
                        MessageIcon::Information);
        return QString();
    }

    const QString tempFolder = withSlash(context.TempFolder());
    for (const char* folder : {"articles", "images"})
        if (!QDir().mkpath(tempFolder + QLatin1String(folder)))
            return Failure{QStringLiteral("The folder %1 could not be made.").arg(tempFolder + QLatin1String(folder))};
    BuildContext buildContext(session.settings(), tempFolder, messages, &session.database());
    buildContext.setPictureFolder(context.LocalImagesFolder());
    PageFileWriter writer;
    buildContext.setFileWriter(&writer);
    // The Home links lead to the home page, as in the whole site.
    qint64 homePage = 0;
    // Only the page id from HomepageAddress is used here: a failed call or an id of 0 or less
    // leaves the context's home page unset, and the preview goes on.
    if (auto home = session.HomepageAddress(false, tempFolder, &homePage); home && homePage > 0)
        buildContext.setHomePageId(homePage);
    // A missing logo or a colour in place of a background picture leaves the page as it is.
    buildContext.copyPicture(context.programFolder() + QLatin1Char('/') + LogoFileName);
    const QString background = buildContext.setting(QStringLiteral("Background_Image"));
    if (!background.trimmed().isEmpty())
        buildContext.copyPicture(background);

    ArticlePageState state;
    // The look-ahead holds a second row only if more than one row matches the ArtID; otherwise the
    // next ArtID is empty.
    auto html = Article_Page_HTML(buildContext, state, {pages->current(), pages->nextArtId()}, layoutOf(buildContext));
    if (!html)
        return html.failure();
    const QString path = tempFolder + articleFileName(artId);
    if (auto written = writer.writePage(path, html->html); !written)
        return written.failure();
    // The path is given back only after both writePage and finish succeed.
    if (auto finished = writer.finish(); !finished)
        return finished.failure();
    return path;
}

} // namespace zembra
