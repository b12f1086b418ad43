#pragma once

#include <QString>

// Path and file helpers. Paths are native ("/"); a "\" also counts as a separator so that
// Windows paths kept in old site files still split.
namespace zembra {

// The characters after the last separator; the whole text without one; "" after a trailing one.
QString FileNameOf(const QString& path);

// The characters before the last separator; "" without one ("/" for a file in the root).
QString FolderOf(const QString& path);

// Whether the folder holds a file of that name; the name may hold * and ? patterns.
// Without a name the path is split into folder and name. No on any failure.
bool FileExists(const QString& folder, const QString& fileName);
bool FileExists(const QString& path);

// The folder with a trailing "/".
QString withSlash(const QString& folder);

// A proper file:/// URL for a local path or a "file:" address; other texts only have
// their backslashes turned into slashes.
QString ToFileUrl(const QString& pathOrAddress);

} // namespace zembra
