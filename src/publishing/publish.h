#pragma once

#include "publishing/publish_environment.h"

#include <QString>

namespace zembra {

// The publish started by the login dialog's OK: rebuilds the site when it has changed, runs
// PublishSite with this publish's account, and stamps Last_Published once every file is on
// the server. Succeeds only when everything was uploaded.
Status CreateAndPublish(const QString& user, const QString& password, const PublishEnvironment& environment);

// Asks whether the user is online, writes the FTP script and batch file, and runs the batch file.
Status PublishSite(const QString& user, const QString& password, const PublishEnvironment& environment);

} // namespace zembra
