#pragma once

#include "support/result.h"

#include <QString>

namespace zembra {

// The small "loading" page that forwards to an address after one second, showing the
// program's logo and a link to click when forwarding fails. Lines end in CR LF.
QString loadingPageHtml(const QString& address, const QString& programFolder);

// Writes the loading page as "Open.htm" into the program folder, or into the system's
// temporary folder when the program folder is not writable; gives the file's path.
Result<QString> writeLoadingPage(const QString& address, const QString& programFolder);

} // namespace zembra
