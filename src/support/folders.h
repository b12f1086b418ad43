#pragma once

#include "support/result.h"

#include <QString>

// Folder helpers. None of them changes the process's current folder.
namespace zembra {

// Makes sure the folder exists, creating it (one level) when it does not.
Status EnsureFolder(const QString& folder);

// Whether a file can be created in the folder (a test file "temp.fle" is made and removed).
bool FolderIsWritable(const QString& folder);

// Deletes every file in the folder when it is writable; sub-folders stay. Failures end it silently.
void ClearFolder(const QString& folder);

// Waits n tenths of a second while events keep being processed. A tenth lasts
// tenthMilliseconds: the tutorial's demonstrations are run faster by the tests.
void WaitTenths(int tenths, int tenthMilliseconds = 100);

} // namespace zembra
