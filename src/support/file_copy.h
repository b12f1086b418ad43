#pragma once

#include "support/result.h"

#include <QString>

namespace zembra {

// Copies a file over another, atomically: the copy is made beside the target under a
// temporary name and renamed into place, so the target is either the old or the new file.
Status copyFileReplacing(const QString& from, const QString& to);

// Renames a file over another in the same folder, atomically.
Status moveFileReplacing(const QString& from, const QString& to);

// Gives a file a second name, failing when that name is taken: a file is never overwritten.
Status linkWithoutReplacing(const QString& from, const QString& to);

// Writes a file's bytes (or a folder's entries) through to the disk, so that a rename that
// follows cannot outlive the data after a power cut.
Status flushToDisk(const QString& path);

} // namespace zembra
