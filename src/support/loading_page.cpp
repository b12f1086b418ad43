/*
 * Builds a fixed HTML page that forwards to an address and writes it as "Open.htm". The lines are
 * joined with CR LF. Writing goes through writeFileReplacing and tries the program folder first,
 * then the system's temporary folder.
 */
#include "support/loading_page.h"

#include "support/file_copy.h"
#include "support/paths.h"
#include "support/program_names.h"

#include <QDir>

namespace zembra {

QString loadingPageHtml(const QString& address, const QString& programFolder)
{
    const QString lines[] = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"REFRESH\" content=\"1; URL=") + address + QStringLiteral("\">"),
        QStringLiteral("<title>Loading page</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=white><center>"),
        QStringLiteral("Zembra is loading a web page<BR><BR>"),
        QStringLiteral("<img src=\"file://") + ToFileUrl(programFolder + QLatin1Char('/') + LogoFileName) +
            QStringLiteral("\"><BR><BR>"),
        QStringLiteral("Loading page now. Click here if it fails to load <a href=\"") + address +
            QStringLiteral("\">Click me.</a>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    QString html;
    for (const QString& line : lines)
        html += line + QStringLiteral("\r\n");
    return html;
}

Result<QString> writeLoadingPage(const QString& address, const QString& programFolder)
{
    const QString html = loadingPageHtml(address, programFolder);
    QString problem;
    // The folders are tried in this order; the first successful write gives the returned path.
    for (const QString& folder : {programFolder, QDir::tempPath()}) {
        const QString path = QDir(folder).filePath(QStringLiteral("Open.htm"));
        const Status written = writeFileReplacing(path, html.toUtf8());
        if (written)
            return path;
        // Only the error of the last folder tried is kept for the Failure.
        problem = written.error();
    }
    return Failure{problem};
}

} // namespace zembra
