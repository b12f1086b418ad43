#pragma once

#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The check before publishing: what would be wrong with the site on the web, found in the
// open site and in the generated site that is about to be uploaded.
namespace zembra {

struct SiteProblem
{
    enum class Kind
    {
        WrongCase,         // an address names a file of the site with other capital and small letters
        BrokenAddress,     // an address inside the site names no file of it
        UnpublishedPage,   // a link leads to a page that is not published
        LocalFile,         // an address names a file on this computer
        MissingPicture,    // a picture a published page or a setting names does not exist
        NoSiteName,        // the site's name is empty
        NoSiteDescription, // the site's description is empty
        HomeNotPublished,  // the home page is not published
    };
    Kind kind;
    // Where it was found ("page 'Walks'", "Topic page 'Club'"); empty for the whole site.
    QStringList places;
    // The line shown to the user, naming the places.
    QString line;
};

// Examines the open site (its saved pages and live settings) and the generated site in
// siteFolder, the working folder a publish uploads. Pictures named by file name alone are
// looked for in pictureFolder (LocalImages), as the build does. The same problem found on
// several pages is one problem naming them. Nothing is changed.
Result<QList<SiteProblem>>
checkSite(const SiteSession& session, const QString& siteFolder, const QString& pictureFolder);

// checkSite on the context's working folder and LocalImages.
Result<QList<SiteProblem>> checkSite(const SiteSession& session, const ProgramContext& context);

// The problems' lines, in order.
QStringList problemLines(const QList<SiteProblem>& problems);

} // namespace zembra
