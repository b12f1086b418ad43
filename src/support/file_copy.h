#pragma once

#include "support/result.h"

#include <QString>

namespace zembra {

// Copies a file over another, atomically: the copy is made beside the target under a
// temporary name and renamed into place, so the target is either the old or the new file.
Status copyFileReplacing(const QString& from, const QString& to);

// Renames a file over another in the same folder, atomically.
Status moveFileReplacing(const QString& from, const QString& to);

} // namespace zembra
