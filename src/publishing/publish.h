#pragma once

#include "publishing/publish_environment.h"

#include <QString>

namespace zembra {

// The publish started by the login dialog's OK: rebuilds the site when it has changed and runs
// PublishSite with this publish's account. Succeeds only when everything was uploaded.
Status CreateAndPublish(const QString& user, const QString& password, const PublishEnvironment& environment);

// Asks whether the user is online, writes the FTP script and batch file, runs the batch file,
// and finishes the publish (finishPublish).
Status PublishSite(const QString& user, const QString& password, const PublishEnvironment& environment);

// CreateAndPublish in steps, for a caller that builds and uploads elsewhere (the window runs
// them on threads of their own) and runs the steps between on its own thread:

// Before the build: a site without pages is refused with its message; the pending edits of
// the current page and of the settings are saved; a site with no FTP server is refused.
Status prepareToPublish(const PublishEnvironment& environment);

// A publish ready to upload: the batch file to run and the runner's settings for this site.
struct PublishRun
{
    QString batchPath;
    FtpRunnerOptions options;
};

// The failure of a publish the user said No to at "Are you online?".
inline const QString NotPublishedText = QStringLiteral("The site was not published.");

// PublishSite up to the upload: asks "Are you online?" and writes the scripts. A No is a
// failure (NotPublishedText) that uploads nothing.
Result<PublishRun> writePublishRun(const QString& user, const QString& password, const PublishEnvironment& environment);

// Runs a publish's batch file on this thread.
Status runPublishBatch(const PublishRun& run, const PublishEnvironment& environment);

// After the upload: the record of the files that arrived is saved into the site file, the
// site no longer counts as changed, and Last_Published is stamped when everything was
// uploaded. Gives uploaded's failure, or the failure of saving the record or the date.
Status finishPublish(const Status& uploaded, const PublishEnvironment& environment, const PublishRun* run = nullptr);

} // namespace zembra
