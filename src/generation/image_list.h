#pragma once

#include "site_data/database.h"

#include <QString>

// The list of the pictures the published pages use, a text file the user reads (or hands to
// an upload program) beside the generated site.
namespace zembra {

// "ImageList-" + the site name + ".txt": the name passes through Safe_Chars and loses its
// slashes, so it names a file inside the working folder whatever the site is called; an
// empty name gives "ImageList-site.txt".
QString imageListFileName(const QString& siteName);

// The list's lines for the published pages in the order of Pages_Article: per page
// "REM  Page Title=" + its title, the src of every img tag of its body longer than one
// character ("file://" dropped from the front), its own picture when it has one and is not
// introduced automatically, then an empty line.
Result<QStringList> imageListLines(const Database& site);

// Writes (replaces) the list into tempFolder; gives the file's path.
Result<QString> writeImageList(const Database& site, const QString& siteName, const QString& tempFolder);

} // namespace zembra
