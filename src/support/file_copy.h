#pragma once

#include "support/result.h"

#include <QByteArrayView>
#include <QString>

namespace zembra {

// Copies a file over another, atomically: the copy is made beside the target under a
// temporary name and renamed into place, so the target is either the old or the new file.
Status copyFileReplacing(const QString& from, const QString& to);

enum class FileAccess
{
    Default,   // the permissions new files get
    OwnerOnly, // readable and writable by its owner alone, before the first byte is written
};

// Writes the bytes over a file atomically (QSaveFile: a temporary file beside it, checked,
// flushed and renamed into place): the file is either the old one or every new byte, never
// a part. Every file that replaces another goes through here.
Status writeFileReplacing(const QString& path, QByteArrayView bytes, FileAccess access = FileAccess::Default);

// Renames a file over another in the same folder, atomically.
Status moveFileReplacing(const QString& from, const QString& to);

// Gives a file a second name, failing when that name is taken: a file is never overwritten.
Status linkWithoutReplacing(const QString& from, const QString& to);

// Writes a file's bytes (or a folder's entries) through to the disk, so that a rename that
// follows cannot outlive the data after a power cut.
Status flushToDisk(const QString& path);

} // namespace zembra
