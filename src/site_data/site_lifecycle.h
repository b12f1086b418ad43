#pragma once

#include "site_data/program_context.h"
#include "site_data/run_state.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/progress.h"

#include <memory>

#include <QString>

namespace zembra {

// What opening a site gives the windows: the session, and how to show it.
struct OpenedSite
{
    std::unique_ptr<SiteSession> session; // null when the site was not opened
    int startTab = 0;                     // the editor tab to open (Sticky Tab)
    bool showPublishFrame = false;        // a provider is chosen
    bool showTopicFrame = false;          // the site is navigated by Topic/Subject
    QString addressToOpen;                // the maker's site, when the user asked for a newer Zembra
};

// Opens a site file: checks its format (offering the conversion of older files), binds its
// settings and pages, fills in a missing banner, background and FTP folder, and moves the file
// to the top of the recent sites. Failures after the file is bound are logged and skipped.
OpenedSite OpenSite(const QString& path,
                    ProgramContext& context,
                    RunState& runState,
                    MessageSink& messages,
                    const ProgressCallback& status = {});

// The file name a new site gets: ".ZBS" is appended unless the name ends in ".zbs" (any case).
QString newSiteFileName(const QString& chosen);

// Creates a site file from the blank template under the chosen name and opens it.
OpenedSite CreateNewSite(const QString& chosen,
                         ProgramContext& context,
                         RunState& runState,
                         MessageSink& messages,
                         const ProgressCallback& status = {});

// The FTP folder a site file gets by default: its name before the first ".", made safe for URLs.
QString defaultFtpDir(const QString& sitePath);

} // namespace zembra
