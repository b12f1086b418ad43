/*
 * Checks a site before it is uploaded and reports what would be wrong on the web, both from the
 * saved pages and settings and from the generated files in the working folder. SiteCheck::run
 * reads the pages into PageFacts, checks the site texts, the home page and the pictures named by
 * settings and published pages, then reads every generated article, Topic and Subject page and
 * classifies each of its addresses. Order matters: the picture checks fill m_missingPictureNames
 * and the place lookups fill m_places before the addresses are checked. Any database or file read
 * failure ends the whole check with that failure. joinFindings then merges findings with the same
 * kind and detail into one SiteProblem that names all their places.
 */
#include "generation/site_check.h"

#include "generation/generation_context.h"
#include "generation/html_builders.h"
#include "generation/html_references.h"
#include "generation/page_file.h"
#include "generation/site_files.h"
#include "generation/text_filters.h"
#include "support/paths.h"
#include "support/plain_files.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

namespace zembra {

namespace {

using Kind = SiteProblem::Kind;

// More places than this are counted rather than named.
constexpr int NamedPlaces = 3;

// One page of the site as the check needs it.
struct PageFacts
{
    qint64 id = 0;
    QString title;
    bool published = false;
    bool autoIntro = false;
    QString picture;
    QString intro;
    QString body;
};

// One problem at one place, before the same problems of several places are joined.
struct Finding
{
    Kind kind;
    QString place;  // "" for the whole site
    QString detail; // the line after the place, without its full stop
};

// A title or an address between quotes, on one line whatever it holds.
QString quoted(QString text)
{
    // Line breaks and tabs become spaces so that a problem line stays on one line: a title "A\nB"
    // is shown as 'A B'.
    for (QChar& c : text) {
        if (c == u'\r' || c == u'\n' || c == u'\t')
            c = u' ';
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A title of spaces alone counts as none, so the page is named by its number instead: page 7 with
// a blank title gives "page number 7 (it has no title)".
QString pagePlace(const PageFacts& page)
{
    return page.title.trimmed().isEmpty() ? QStringLiteral("page number %1 (it has no title)").arg(page.id)
                                          : QStringLiteral("page ") + quoted(page.title);
}

// The rows come in ArtID order. A failed select is handed back unchanged. Show_Page gives
// published, Image the picture and Para the intro.
Result<QList<PageFacts>> readPages(const Database& site)
{
    auto rows = site.select(
        QStringLiteral("SELECT ArtID, Title, Show_Page, AutoIntro, Image, Para, Body FROM Articles ORDER BY ArtID"));
    if (!rows)
        return rows.failure();
    QList<PageFacts> pages;
    for (const Row& row : *rows) {
        // The braces fill PageFacts by declaration order, so the columns must stay in the order of
        // its fields.
        pages.append({row.number(QStringLiteral("ArtID")),
                      row.text(QStringLiteral("Title")),
                      row.yes(QStringLiteral("Show_Page")),
                      row.yes(QStringLiteral("AutoIntro")),
                      row.text(QStringLiteral("Image")),
                      row.text(QStringLiteral("Para")),
                      row.text(QStringLiteral("Body"))});
    }
    return pages;
}

// The files of the generated site by the names they have on the server.
class GeneratedFiles
{
public:
    // Lists the files directly inside each of the four folders, with no subfolders, hidden files
    // included and sorted by name; of the top folder only index.htm is known.
    explicit GeneratedFiles(const QString& siteFolder)
    {
        // Index.htm is written by every publish and uploaded as index.htm.
        add(QStringLiteral("index.htm"));
        for (const QString& folder : {ArticlesFolderName, TopicsFolderName, SubjectsFolderName, ImagesFolderName}) {
            // A folder that does not exist gives an empty list, so its files are simply not known.
            for (const QString& name : QDir(siteFolder + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                add(folder + QLatin1Char('/') + name);
        }
    }
    // The comparison is exact, capital and small letters included.
    bool has(const QString& path) const { return m_exact.contains(path); }
    // The file whose name differs from path in capital and small letters alone.
    std::optional<QString> sameButCase(const QString& path) const
    {
        // When two files differ only in case, the one added later holds the lower-case key, so
        // only that one can be returned.
        const auto found = m_byLowerCase.constFind(path.toLower());
        return found == m_byLowerCase.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    // A folder of the site is answered with its index page.
    bool hasFolder(const QString& path) const
    {
        // An empty path is the site's own top folder and always counts as present. For any other
        // folder its index.htm or index.html must be known: "categories" is looked up as
        // "categories/index.htm".
        const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
        return path.isEmpty() || has(folder + QStringLiteral("index.htm")) ||
               has(folder + QStringLiteral("index.html"));
    }
    // The page files (.htm, .html) in folder, in name order.
    QStringList pagesIn(const QString& folder) const
    {
        QStringList pages;
        for (const QString& path : m_inOrder) {
            // The folder is matched together with its "/", so "articles" does not take in a folder
            // like "articles2". The extension test ignores case. m_inOrder follows the
            // constructor's order, so the result is in name order.
            if (path.startsWith(folder + QLatin1Char('/')) &&
                (path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive) ||
                 path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)))
                pages << path;
        }
        return pages;
    }

private:
    // Every known file goes through here, which keeps the exact set, the lower-case lookup and the
    // ordered list in step.
    void add(const QString& path)
    {
        m_exact.insert(path);
        m_byLowerCase.insert(path.toLower(), path);
        m_inOrder << path;
    }
    QSet<QString> m_exact;
    QHash<QString, QString> m_byLowerCase;
    QStringList m_inOrder;
};

// Everything the check reads, and the findings it gathers.
class SiteCheck
{
public:
    // m_files is built from m_siteFolder, which is declared before it and so is already set, with
    // its slash, when GeneratedFiles joins folder names onto it.
    SiteCheck(const SiteSession& session, QString siteFolder, QString pictureFolder)
        : m_session(session), m_siteFolder(withSlash(siteFolder)), m_pictureFolder(std::move(pictureFolder)),
          m_files(m_siteFolder)
    {}

    // Each step that reads the database or a file can fail, and the first failure is returned in
    // place of any findings. Findings keep the order in which they are found, and joinFindings
    // keeps that order for the problems.
    Result<QList<Finding>> run()
    {
        auto pages = readPages(m_session.database());
        if (!pages)
            return pages.failure();
        // m_pages is keyed by ArtID and iterates in ascending order. It must be filled before the
        // home page check and the article ordering, which both look pages up in it.
        for (const PageFacts& page : *pages)
            m_pages.insert(page.id, page);
        checkSiteTexts();
        if (auto home = checkHomePage(); !home)
            return home.failure();
        // The pictures are checked before any address, so that the addresses of a picture already
        // reported as missing are not reported again. Only published pages are checked.
        checkSettingPictures();
        for (const PageFacts& page : *pages) {
            if (page.published)
                checkPagePictures(page);
        }
        // Fills m_places with the readable names of the Topic and Subject files, which placeOf
        // needs when the addresses are checked.
        auto places = highlightPlaces();
        if (!places)
            return places.failure();
        QStringList generatedPages = articleFilesInPageOrder();
        // The Topic pages come before the Subject pages, and each group is in name order.
        for (const QString& folder : {TopicsFolderName, SubjectsFolderName})
            generatedPages << m_files.pagesIn(folder);
        for (const QString& path : std::as_const(generatedPages)) {
            if (auto checked = checkAddresses(path); !checked)
                return checked.failure();
        }
        return m_findings;
    }

private:
    void add(Kind kind, const QString& place, const QString& detail) { m_findings.append({kind, place, detail}); }

    // A name or description made only of spaces counts as empty. Both findings have no place, so
    // they stand alone in the result.
    void checkSiteTexts()
    {
        const SiteSettings& settings = m_session.settings();
        if (settings.text(QStringLiteral("Site_Name")).trimmed().isEmpty())
            add(Kind::NoSiteName,
                QString(),
                QStringLiteral("The site has no name: search engines show it as the title of every page (enter it "
                               "in Site Properties)"));
        if (settings.text(QStringLiteral("Site_Description")).trimmed().isEmpty())
            add(Kind::NoSiteDescription,
                QString(),
                QStringLiteral("The site has no description: search engines show it below the site's name (enter "
                               "it in Site Properties)"));
    }

    Status checkHomePage()
    {
        const Database& site = m_session.database();
        // 99999 is passed as the fallback value of number when the setting holds none.
        const qint64 stored = m_session.settings().number(QStringLiteral("Homepage_ArtID"), 99999);
        auto home = resolveHomePage(site, stored);
        if (!home)
            return home.failure();
        // An empty answer from resolveHomePage means no page is published, and the message says
        // so.
        if (!*home) {
            add(Kind::HomeNotPublished, QString(), QStringLiteral("No page of the site is published"));
            return {};
        }
        // An id that is missing from m_pages gives a default PageFacts: it is not published and
        // has an empty title, so the check goes on to the page shown instead.
        const PageFacts homePage = m_pages.value(**home);
        if (homePage.published)
            return {};
        // The published page that visitors start on in its place, if there is any.
        auto shown = publishedPageFor(site, **home);
        if (!shown)
            return shown.failure();
        const QString title = quoted(homePage.title);
        if (*shown)
            add(Kind::HomeNotPublished,
                QString(),
                QStringLiteral("The home page %1 is not published: visitors will start on the page %2 instead")
                    .arg(title, quoted(m_pages.value(**shown).title)));
        else
            add(Kind::HomeNotPublished,
                QString(),
                QStringLiteral("The home page %1 is not published, nor is any other page").arg(title));
        return {};
    }

    // A picture source as the build reads it; a missing one is noted by the file name the
    // build would give it in the images folder, so that the addresses of it are not told again.
    bool pictureIsMissing(const QString& source)
    {
        // Tried as the build tries it: a picture it could not open is missing from the site.
        if (ReadableFile(picturePath(source, m_pictureFolder)).state() == ReadableFile::State::Open)
            return false;
        // Only the file name is kept: this matches the build, which points every local picture at
        // the images folder by its file name alone, so findingFor can recognise the address.
        m_missingPictureNames.insert(FileNameOf(source));
        return true;
    }

    void checkSettingPictures()
    {
        const SiteSettings& settings = m_session.settings();
        // imageFieldPath gives an empty path when there is no banner, and then nothing is checked.
        const QString banner = imageFieldPath(settings.text(QStringLiteral("Banner")));
        if (!banner.isEmpty() && pictureIsMissing(banner))
            add(Kind::MissingPicture,
                QString(),
                QStringLiteral("The site's banner picture %1 is missing").arg(quoted(banner)));
        // Each field is paired with its message. The findings follow the order of this array.
        const std::pair<QString, QString> backgrounds[] = {
            {QStringLiteral("Background_Image"), QStringLiteral("The site's background picture %1 is missing")},
            {QStringLiteral("CatPanel0"), QStringLiteral("The background picture %1 of the Topic panel is missing")},
            {QStringLiteral("CatPanel2"), QStringLiteral("The background picture %1 of the Subject panel is missing")},
            {QStringLiteral("CatPanel1"), QStringLiteral("The background picture %1 of the page panel is missing")},
        };
        for (const auto& [field, text] : backgrounds) {
            // These fields hold a colour, a blank or a picture's path; only a path has a ".".
            const QString value = settings.text(field).trimmed();
            if (value.contains(QLatin1Char('.')) && pictureIsMissing(value))
                add(Kind::MissingPicture, QString(), text.arg(quoted(value)));
        }
    }

    // The page's picture and those of its texts, as far as its article page shows them.
    void checkPagePictures(const PageFacts& page)
    {
        QStringList sources;
        // With an automatic intro, only the pictures of the body are checked; the stored picture
        // and intro are skipped.
        if (!page.autoIntro) {
            if (const QString picture = imageFieldPath(page.picture); !picture.isEmpty())
                sources << picture;
            sources << localPictureSources(page.intro);
        }
        sources << localPictureSources(page.body);
        // The same picture used twice on one page is reported once for that page.
        sources.removeDuplicates();
        for (const QString& source : std::as_const(sources)) {
            // An img tag with no src gives an empty source, which is skipped.
            if (!source.isEmpty() && pictureIsMissing(source))
                add(Kind::MissingPicture,
                    pagePlace(page),
                    QStringLiteral("the picture file %1 is missing").arg(quoted(source)));
        }
    }

    // The highlight page files, named after their Topic or Subject.
    Status highlightPlaces()
    {
        // Reads the same rows as the query below, so each Topic and Subject has a file name here.
        auto names = HighlightFileNames::read(m_session.database());
        if (!names)
            return names.failure();
        auto rows = m_session.database().select(QStringLiteral("SELECT Category, Section FROM Pages_Section"));
        if (!rows)
            return rows.failure();
        for (const Row& row : *rows) {
            const QVariant topic = row.value(QStringLiteral("Category"));
            const QVariant subject = row.value(QStringLiteral("Section"));
            // The same Topic file is inserted once for each of its rows, each time with the same
            // text. Both a Null and an empty Topic are described as "pages with no Topic", and the
            // same holds for Subjects.
            m_places.insert(names->topicFile(topic),
                            topic.toString().isEmpty() ? QStringLiteral("the Topic page of the pages with no Topic")
                                                       : QStringLiteral("Topic page ") + quoted(topic.toString()));
            m_places.insert(names->subjectFile(topic, subject),
                            subject.toString().isEmpty()
                                ? QStringLiteral("the Subject page of the pages with no Subject")
                                : QStringLiteral("Subject page ") + quoted(subject.toString()));
        }
        return {};
    }

    // The article files by their pages' numbers, then any other file of the folder.
    QStringList articleFilesInPageOrder()
    {
        // Because m_pages is ordered by number, pages 3, 10 and 12 give art-3, art-10 and art-12,
        // not the name order art-10, art-12, art-3. Only files that exist are listed, unpublished
        // pages included.
        QStringList files;
        for (const PageFacts& page : std::as_const(m_pages)) {
            const QString path = articleFileName(page.id);
            if (m_files.has(path)) {
                files << path;
                m_places.insert(path, pagePlace(page));
            }
        }
        // Files of the articles folder that belong to no page follow in name order. They have no
        // entry in m_places, so placeOf names them by their path.
        for (const QString& path : m_files.pagesIn(ArticlesFolderName)) {
            if (!m_places.contains(path))
                files << path;
        }
        return files;
    }

    QString placeOf(const QString& path) const
    {
        // A file with no known place is named by its path: "the file 'articles/old.htm'".
        return m_places.value(path, QStringLiteral("the file ") + quoted(path));
    }

    Status checkAddresses(const QString& path)
    {
        const QString place = placeOf(path);
        QFile file(m_siteFolder + path);
        if (!file.open(QIODevice::ReadOnly))
            return Failure{
                // A page that cannot be opened stops the whole check, with the file's full path
                // and the reason.
                QStringLiteral("The generated page %1 could not be read: %2").arg(file.fileName(), file.errorString())};
        const QString html = decodePageText(file.readAll());
        // The page's own folder lets siteAddress resolve relative addresses against it.
        const QString folder = FolderOf(path);
        QSet<QString> told;
        for (const HtmlReference& reference : htmlReferences(html)) {
            std::optional<Finding> finding = findingFor(reference, folder);
            if (!finding)
                continue;
            // The same kind and text are reported once per page. The detail quotes the address, so
            // two different broken addresses are still reported separately.
            const QString key = QString::number(int(finding->kind)) + finding->detail;
            if (told.contains(key))
                continue;
            told.insert(key);
            add(finding->kind, place, finding->detail);
        }
        return {};
    }

    std::optional<Finding> findingFor(const HtmlReference& reference, const QString& folder) const
    {
        // An img tag or a background attribute counts as a picture; any other address counts as a
        // link, and the wording changes to match.
        const bool picture = reference.tag == u"img" || reference.attribute == u"background";
        const QString what = (picture ? QStringLiteral("the picture ") : QStringLiteral("the link ")) +
                             quoted(reference.address.trimmed());
        const SiteAddress address = siteAddress(reference.address, folder);
        switch (address.kind) {
        case SiteAddress::Kind::NotChecked:
            return std::nullopt;
        case SiteAddress::Kind::LocalFile:
            return Finding{Kind::LocalFile,
                           QString(),
                           what + (picture ? QStringLiteral(" is a file on this computer, which visitors cannot see")
                                           : QStringLiteral(" leads to a file on this computer, which visitors "
                                                            "cannot open"))};
        case SiteAddress::Kind::Outside:
            return Finding{Kind::BrokenAddress, QString(), what + brokenEnding(picture)};
        case SiteAddress::Kind::InSite:
            break;
        }
        // An address that names a folder is answered by that folder's index page, and any other
        // address by an exact file.
        if (address.folder ? m_files.hasFolder(address.path) : m_files.has(address.path))
            return std::nullopt;
        // This is tested before the missing-picture test, so a picture that exists under different
        // capital and small letters is still reported.
        if (const auto actual = m_files.sameButCase(address.path))
            return Finding{
                Kind::WrongCase,
                QString(),
                what +
                    (picture ? QStringLiteral(" will not show on most web servers: ")
                             : QStringLiteral(" will not work on most web servers: ")) +
                    QStringLiteral("the file is called %1 (capital and small letters differ)").arg(quoted(*actual))};
        // Matched by file name alone, just as pictureIsMissing records it.
        if (address.path.startsWith(ImagesFolderName + QLatin1Char('/')) &&
            m_missingPictureNames.contains(FileNameOf(address.path)))
            return std::nullopt; // told already as a missing picture
        // Reached only when no such file exists: "articles/art-12.htm" is reported as an
        // unpublished page when page 12 is known and not published.
        if (const auto page = unpublishedPageAt(address.path))
            return Finding{
                Kind::UnpublishedPage,
                QString(),
                what + QStringLiteral(" leads to the page %1, which is not published").arg(quoted(page->title))};
        return Finding{Kind::BrokenAddress, QString(), what + brokenEnding(picture)};
    }

    static QString brokenEnding(bool picture)
    {
        return picture ? QStringLiteral(" will not show: the site has no such file")
                       : QStringLiteral(" leads nowhere: the site has no such file");
    }

    // The page that the article file at path would hold, when there is one that is not published.
    std::optional<PageFacts> unpublishedPageAt(const QString& path) const
    {
        // The pattern is anchored and ignores case, so "ARTICLES/ART-12.HTM" also gives page 12.
        // Any other path gives no page.
        static const QRegularExpression articleFile(QStringLiteral("^articles/art-(\\d+)\\.htm$"),
                                                    QRegularExpression::CaseInsensitiveOption);
        const auto match = articleFile.match(path);
        if (!match.hasMatch())
            return std::nullopt;
        const auto found = m_pages.constFind(match.captured(1).toLongLong());
        if (found == m_pages.constEnd() || found->published)
            return std::nullopt;
        return *found;
    }

    // A reference: the session must outlive the check.
    const SiteSession& m_session;
    QString m_siteFolder;
    QString m_pictureFolder;
    GeneratedFiles m_files;
    QMap<qint64, PageFacts> m_pages;
    // Filled by highlightPlaces and articleFilesInPageOrder before checkAddresses reads it.
    QHash<QString, QString> m_places; // generated file -> where it is, as told to the user
    // File names alone, without folders.
    QSet<QString> m_missingPictureNames;
    QList<Finding> m_findings;
};

// "page 'A'", "page 'A' and Topic page 'B'", "page 'A', page 'B', page 'C' and 2 more pages".
QString joinPlaces(const QStringList& places)
{
    if (places.size() == 1)
        return places.front();
    if (places.size() <= NamedPlaces)
        return places.mid(0, places.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + places.back();
    return places.mid(0, NamedPlaces).join(QStringLiteral(", ")) +
           QStringLiteral(" and %1 more pages").arg(places.size() - NamedPlaces);
}

QString capitalised(QString text)
{
    // Only the first character is changed: "page 'a'" becomes "Page 'a'".
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QList<SiteProblem> joinFindings(const QList<Finding>& findings)
{
    QList<SiteProblem> problems;
    QList<QString> details;
    QHash<QString, qsizetype> indexOf;
    for (const Finding& finding : findings) {
        // Findings with the same kind and the same text join into one problem. The unit separator
        // keeps the kind's number apart from the text.
        const QString key = QString::number(int(finding.kind)) + QLatin1Char('\x1f') + finding.detail;
        auto known = indexOf.constFind(key);
        if (known == indexOf.constEnd()) {
            // A problem's position is set by its first finding, and the places of later findings
            // are added to it in the order they are found.
            known = indexOf.insert(key, problems.size());
            problems.append({finding.kind, {}, {}});
            details.append(finding.detail);
        }
        // Findings about the whole site add no place, so their problem has none.
        if (!finding.place.isEmpty())
            problems[*known].places.append(finding.place);
    }
    for (qsizetype i = 0; i < problems.size(); ++i) {
        SiteProblem& problem = problems[i];
        // Two pages missing the same picture give "Page 'A' and page 'B': the picture file 'x.jpg'
        // is missing." A problem with no place shows its text alone, followed by a full stop.
        problem.line = (problem.places.isEmpty()
                            ? details.at(i)
                            : capitalised(joinPlaces(problem.places)) + QStringLiteral(": ") + details.at(i)) +
                       QLatin1Char('.');
    }
    return problems;
}

} // namespace

Result<QList<SiteProblem>>
checkSite(const SiteSession& session, const QString& siteFolder, const QString& pictureFolder)
{
    SiteCheck check(session, siteFolder, pictureFolder);
    auto findings = check.run();
    if (!findings)
        return findings.failure();
    return joinFindings(*findings);
}

Result<QList<SiteProblem>> checkSite(const SiteSession& session, const ProgramContext& context)
{
    // The context's TempFolder is the generated site, and its LocalImagesFolder is where the
    // pictures are looked for.
    return checkSite(session, context.TempFolder(), context.LocalImagesFolder());
}

QStringList problemLines(const QList<SiteProblem>& problems)
{
    QStringList lines;
    for (const SiteProblem& problem : problems)
        lines << problem.line;
    return lines;
}

} // namespace zembra
