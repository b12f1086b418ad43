#pragma once

#include "support/result.h"

#include <QString>
#include <QStringList>

namespace zembra {

// Moves a site file to the top of ZBR.CFN's recent-sites list: entries above it move down one
// place, the others keep their numbers; a file not yet listed is added at the top. Paths
// compare exactly, letter case included. Nothing happens for an empty path.
Status AddRecentSite(const QString& configPath, const QString& sitePath);

// The recent site files, most recent first.
Result<QStringList> recentSites(const QString& configPath);

// Empties the recent-sites list.
Status clearRecentSites(const QString& configPath);

} // namespace zembra
