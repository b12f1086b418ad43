#pragma once

#include "support/messages.h"

#include <QString>

namespace zembra {

// OpenDocument: hands a file, a "file:" address or a web address to the desktop, which opens it
// with its associated program. A file that does not exist is reported ("File " + name +
// " could not be found") and nothing is opened. Gives whether the desktop took it.
bool OpenDocument(const QString& fileOrAddress, MessageSink& messages);

// OpenLoadingPage: opens an address in the system's web browser through the loading page
// ("Open.htm", beside the program), which forwards to it. Nothing happens for "".
void OpenLoadingPage(const QString& address, const QString& programFolder, MessageSink& messages);

} // namespace zembra
