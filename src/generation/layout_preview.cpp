/*
 * Writes the files of a layout preview into the temporary folder for one page. These are the page
 * itself and three small documents, each wrapping the topic, subject or content fragment of that
 * page in a one-row table. Create_LayoutPreviewPanels does the writing from a BuildContext, and
 * its first overload makes that context from settings. LayoutPreview drives it from a session: it
 * saves the settings, refreshes order numbers, settles the home page and then previews that page
 * with AutoCollapse off. It keeps its BuildContext from one call to the next and reports a failure
 * once until a preview succeeds again.
 */
#include "generation/layout_preview.h"

#include "generation/article_page.h"
#include "generation/html_builders.h"
#include "generation/page_file.h"
#include "generation/page_settings.h"
#include "generation/site_files.h"
#include "ordering/order_numbers.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/plain_files.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDir>

namespace zembra {

namespace {

Status writePreviewFile(const QString& path, const QString& html)
{
    // Every preview file ends with a CR LF after the HTML and is stored in the page encoding.
    return writeWholeFile(path, encodePageText(html + CrLf));
}

QString previewPath(const ProgramContext& context, const QString& fileName)
{
    // The panels sit in the articles folder of the temporary folder, so their "../images/" picture
    // addresses reach the images folder beside it.
    return withSlash(context.TempFolder()) + ArticlesFolderName + QLatin1Char('/') + fileName;
}

} // namespace

// For a total width of 760 with topic and subject widths of 150 each: "layered" gives "Width =
// 760" twice and no height. "indexed" gives "Width = 610" with " HEIGHT=1000", and any other
// layout gives "Width = 460" with that height.
PreviewTableSizes previewTableSizes(const SiteSettings& settings, const QString& layout)
{
    const qint64 total = settings.number(QStringLiteral("TotalWidth"));
    const qint64 topic = settings.number(QStringLiteral("CatWidth"));
    const qint64 subject = settings.number(QStringLiteral("SectWidth"));
    const QString width = QStringLiteral("Width = ");
    const QString lower = layout.toLower();
    if (lower == QLatin1String("layered"))
        return {width + QString::number(total), width + QString::number(total), QString()};
    const QString height = QStringLiteral(" HEIGHT=1000");
    if (lower == QLatin1String("indexed"))
        return {QString(), width + QString::number(total - topic), height};
    return {QString(), width + QString::number(total - topic - subject), height};
}

Result<PreviewOutcome> Create_LayoutPreviewPanels(const Database& site,
                                                  qint64 artId,
                                                  const SiteSettings& settings,
                                                  const ProgramContext& context,
                                                  MessageSink& messages)
{
    BuildContext buildContext(settings, withSlash(context.TempFolder()), messages, &site);
    buildContext.setPictureFolder(context.LocalImagesFolder());
    return Create_LayoutPreviewPanels(buildContext, artId, context);
}

Result<PreviewOutcome>
Create_LayoutPreviewPanels(BuildContext& buildContext, qint64 artId, const ProgramContext& context)
{
    const Database& site = *buildContext.site();
    TraceProc(QStringLiteral("Create_LayoutPreviewPanels, BuildArticles, Module"),
              site.path(),
              QString(QStringLiteral("ARTID=") + QString::number(artId)));
    const QString tempFolder = buildContext.tempFolder();
    // The message names the articles folder even when only the images folder failed.
    if (!QDir().mkpath(tempFolder + ArticlesFolderName) || !QDir().mkpath(tempFolder + ImagesFolderName))
        return Failure{QStringLiteral("The folder %1 could not be made.").arg(tempFolder + ArticlesFolderName)};
    // The preview shows well enough without the logo.
    (void)copyFileReplacing(context.programFolder() + QLatin1Char('/') + LogoFileName,
                            tempFolder + ImagesFolderName + QLatin1Char('/') + LogoFileName);

    auto row = site.selectFirst(QStringLiteral("select * from Pages_Article where artid = ?"), {artId});
    if (!row)
        return row.failure();
    // A page missing from Pages_Article is not published; the user is told so and nothing is
    // written.
    if (!row->has_value()) {
        buildContext.messages().inform(PreviewNotPublishedMessage, ProgramTitle, MessageIcon::None);
        return PreviewOutcome::NotPublished;
    }

    buildContext.setHomePageId(artId);
    // The previews' BODY shows the site background; a picture of it goes beside the others.
    const QString siteBackground = buildContext.setting(QStringLiteral("Background_Image"));
    // A background of blanks only names no picture, so nothing is copied.
    if (!siteBackground.trimmed().isEmpty())
        (void)buildContext.copyPicture(siteBackground);
    const QString layout = layoutOf(buildContext);
    ArticlePageState state;
    auto page = Article_Page_HTML(buildContext, state, {**row, std::nullopt}, layout);
    if (!page)
        return page.failure();
    // The whole page is also written under its own article file name.
    if (auto written = writePreviewFile(tempFolder + articleFileName(artId), page->html); !written)
        return written.failure();

    const PreviewTableSizes sizes = previewTableSizes(buildContext.settings(), layout);
    // Unless the site's values replace them, the table gets CellPadding 4, BORDER 2 and
    // CellSpacing 2.
    const QString attributes =
        Attribute_HTML(buildContext, QStringLiteral("CellPadding"), QStringLiteral("4")) +
        Attribute_HTML(buildContext, QStringLiteral("BORDERwidth"), QStringLiteral("2"), QStringLiteral("BORDER")) +
        Attribute_HTML(buildContext, QStringLiteral("CellSpacing"), QStringLiteral("2"));
    // Without a suffix the head fixes the margins at 0.
    const QString head = Document_Head_HTML(buildContext);
    const auto previewFile = [&](const QString& fragment, const QString& width) -> QString {
        return head + Table_HTML(attributes + width + sizes.height, Row_HTML(fragment)) + Document_End_HTML();
    };
    const std::pair<QString, QString> files[] = {
        {TopicPreviewFileName, previewFile(page->topicFragment, sizes.panelWidth)},
        {SubjectPreviewFileName, previewFile(page->subjectFragment, sizes.panelWidth)},
        {PagePreviewFileName, previewFile(page->contentFragment, sizes.pageWidth)},
    };
    // Writing stops at the first failure, and the files already written stay.
    for (const auto& [name, html] : files) {
        if (auto written = writePreviewFile(previewPath(context, name), html); !written)
            return written.failure();
    }
    return PreviewOutcome::Written;
}

LayoutPreview::LayoutPreview(SiteSession& session, const ProgramContext& context, MessageSink& messages)
    : m_session(session), m_context(context), m_messages(messages)
{}

LayoutPreview::~LayoutPreview() = default;

LayoutPreview::Outcome LayoutPreview::PreviewLayout1()
{
    // With no pages nothing is saved or written.
    if (!m_session.hasPages())
        return Outcome::NoPages;
    Result<PreviewOutcome> outcome = PreviewOutcome::Written;
    // Each step runs only when every step before it succeeded, and the first failure is what gets
    // reported.
    Status prepared = m_session.saveSettings();
    if (prepared)
        prepared = Refresh_Order_Numbers(m_session);
    qint64 home = 0;
    if (prepared) {
        // Repairs a home page that names no page; an unpublished one stays and gets its message.
        if (auto address = m_session.HomepageAddress(false, m_context.TempFolder()); !address)
            prepared = address.failure();
        // The home page is read only after HomepageAddress, because that call may repair it.
        home = m_session.settings().number(QStringLiteral("Homepage_ArtID"));
    }
    if (prepared) {
        // m_previewSettings is refreshed on every call, while the build context made with it is
        // created only on the first call and then reused.
        m_previewSettings = m_session.settings();
        m_previewSettings.setYes(AutoCollapse, false);
        if (!m_buildContext) {
            m_buildContext = std::make_unique<BuildContext>(
                m_previewSettings, withSlash(m_context.TempFolder()), m_messages, &m_session.database());
            m_buildContext->setPictureFolder(m_context.LocalImagesFolder());
        }
        outcome = Create_LayoutPreviewPanels(*m_buildContext, home, m_context);
    } else {
        outcome = prepared.failure();
    }
    // A failure is told to the user only when the previous call did not also fail, so repeated
    // previews do not repeat the message.
    if (!outcome) {
        if (!m_failureReported)
            m_messages.inform(QStringLiteral("The layout preview could not be made: ") + outcome.error(),
                              ProgramTitle,
                              MessageIcon::Warning);
        m_failureReported = true;
        return Outcome::Failed;
    }
    m_failureReported = false;
    // A page that is not published counts as handled; its message was already shown.
    return *outcome == PreviewOutcome::Written ? Outcome::Written : Outcome::NotPublished;
}

QString LayoutPreview::topicPreviewPath() const
{
    return previewPath(m_context, TopicPreviewFileName);
}

QString LayoutPreview::subjectPreviewPath() const
{
    return previewPath(m_context, SubjectPreviewFileName);
}

QString LayoutPreview::pagePreviewPath() const
{
    return previewPath(m_context, PagePreviewFileName);
}

} // namespace zembra
