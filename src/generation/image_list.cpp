/*
 * Lists the pictures that the published pages use and writes that list as a text file into a
 * working folder. imageListLines walks every row of Pages_Article, cutting the img tags off each
 * body one by one and keeping their src. writeImageList joins those lines and writes them under
 * the name imageListFileName gives.
 */
#include "generation/image_list.h"

#include "generation/text_filters.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/settings_strings.h"
#include "support/text.h"
#include "support/trace.h"

#include <QDir>

namespace zembra {

QString imageListFileName(const QString& siteName)
{
    QString name = Safe_Chars(siteName);
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\')
            c = u'-';
    }
    if (name.isEmpty())
        name = QStringLiteral("site");
    return QStringLiteral("ImageList-") + name + QStringLiteral(".txt");
}

Result<QStringList> imageListLines(const Database& site)
{
    auto pages = site.select(QStringLiteral("select * from Pages_Article"));
    if (!pages)
        return pages.failure();
    const QString fileScheme = QStringLiteral("file://");
    QStringList lines;
    for (const Row& page : *pages) {
        lines << QStringLiteral("REM  Page Title=") + page.text(QStringLiteral("Title"));
        QString html = page.text(QStringLiteral("Body"));
        // Each pass takes the first img tag's attributes and goes on with the text after that tag,
        // so the sources are listed in body order.
        while (indexOfTagNoCase(html, u"<img ") >= 0) {
            QString rest;
            const QString attributes = Split_At_Tag(QStringLiteral("img"), html, rest, true);
            QString source = GetKeyValue(attributes, QStringLiteral("src"));
            if (source.startsWith(fileScheme, Qt::CaseInsensitive))
                source = source.mid(fileScheme.size());
            if (source.size() > 1)
                lines << source;
            html = rest;
        }
        const QString picture = page.text(QStringLiteral("Image"));
        // A picture the page introduces by itself (AutoIntro) is not listed.
        if (!picture.isEmpty() && !page.yes(QStringLiteral("AutoIntro")))
            lines << picture;
        lines << QString();
    }
    return lines;
}

Result<QString> writeImageList(const Database& site, const QString& siteName, const QString& tempFolder)
{
    TraceProc(QStringLiteral("btnImageList_Click, frmAdvancedOptions, Form Module"));
    auto lines = imageListLines(site);
    if (!lines)
        return lines.failure();
    QString text;
    // Lines end in LF only, and each page's closing empty line leaves a blank line between pages.
    for (const QString& line : *lines)
        text += line + QLatin1Char('\n');
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(tempFolder))
        return Failure{QStringLiteral("The folder %1 could not be made.").arg(tempFolder)};
    const QString path = withSlash(tempFolder) + imageListFileName(siteName);
    if (auto written = writeFileReplacing(path, text.toUtf8()); !written)
        return written.failure();
    return path;
}

} // namespace zembra
