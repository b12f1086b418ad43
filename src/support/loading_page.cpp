#include "support/loading_page.h"

#include "support/paths.h"

#include <QDir>
#include <QSaveFile>

namespace zembra {

namespace {

Status writeText(const QString& path, const QString& text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{file.errorString()};
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return Failure{file.errorString()};
    return {};
}

} // namespace

QString LoadingPageHtml(const QString& address, const QString& programFolder)
{
    const QString lines[] = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"REFRESH\" content=\"1; URL=") + address + QStringLiteral("\">"),
        QStringLiteral("<title>Loading page</title>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=white><center>"),
        QStringLiteral("Zembra is loading a web page<BR><BR>"),
        QStringLiteral("<img src=\"file://") + ToFileUrl(programFolder + QStringLiteral("/zbr_logo.gif")) +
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

Result<QString> WriteLoadingPage(const QString& address, const QString& programFolder)
{
    const QString html = LoadingPageHtml(address, programFolder);
    QString problem;
    for (const QString& folder : {programFolder, QDir::tempPath()}) {
        const QString path = QDir(folder).filePath(QStringLiteral("Open.htm"));
        const Status written = writeText(path, html);
        if (written)
            return path;
        problem = written.error();
    }
    return Failure{QStringLiteral("The loading page could not be written: ") + problem};
}

} // namespace zembra
