/*
 * Routes a file path, a "file:" address or a web address to the desktop's opener, and writes a
 * loading page that forwards the browser to an address. OpenLoadingPage passes the written page,
 * converted by ToFileUrl, back through OpenDocument, so a missing page is reported the same way as
 * any missing file.
 */
#include "gui_support/open_document.h"

#include "support/loading_page.h"
#include "support/paths.h"
#include "support/program_names.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zembra {

namespace {

// A web (or mail) address: a scheme of two or more letters that is not "file"; "C:\x" is a path.
bool isRemoteAddress(const QUrl& url)
{
    // Requiring more than one scheme letter stops the drive letter in "C:\x" from counting as a
    // scheme; local-file URLs are excluded so they reach the existence check.
    return url.isValid() && url.scheme().size() > 1 && !url.isLocalFile();
}

} // namespace

bool OpenDocument(const QString& fileOrAddress, MessageSink& messages)
{
    // Strict parsing makes malformed text invalid, so it falls through and is treated as a path.
    const QUrl address(fileOrAddress, QUrl::StrictMode);
    if (isRemoteAddress(address))
        return QDesktopServices::openUrl(address);
    // A "file:" prefix in any letter case becomes a local path; other text is used as the path
    // unchanged.
    const QString path = fileOrAddress.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)
                             ? QUrl(fileOrAddress).toLocalFile()
                             : fileOrAddress;
    // Folders fail isFile too, and a bare "file:" gives an empty path; both are reported as not
    // found.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        messages.inform(QStringLiteral("File ") + fileOrAddress + QStringLiteral(" could not be found"),
                        QStringLiteral("Third Party Software not found"),
                        MessageIcon::Information);
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void OpenLoadingPage(const QString& address, const QString& programFolder, MessageSink& messages)
{
    if (address.isEmpty())
        return;
    const auto page = writeLoadingPage(address, programFolder);
    if (!page) {
        messages.inform(page.error(), ProgramTitle, MessageIcon::Warning);
        return;
    }
    OpenDocument(ToFileUrl(*page), messages);
}

} // namespace zembra
