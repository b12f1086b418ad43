#pragma once

#include "site_data/database.h"
#include "support/messages.h"

#include <QString>

namespace zembra {

// Format versions are major * 100 + minor: 400 for "4.00".
int ProgramVersion();

// A version as the Version table stores it: 400 is "4.00".
QString formatVersionText(int version);

// The format version a site file records in its Version table; 105 when it has no such
// table or its text is not two numbers around a point. A file that cannot be read (locked,
// damaged, not a site file) is a failure with its reason, never an older version.
Result<int> SiteFileVersion(const QString& path);
Result<int> SiteFileVersion(const Database& site);

// The name the old file is kept under, in its own folder: its file name up to the first ".",
// "_", the old version, ".zbs".
QString upgradeBackupPath(const QString& path, int oldVersion);

// Every key of the old text keeps its value; every key only the template has is added in
// front with the template's value. Items already there are left exactly as they are: read
// and written back, a quoted value would lose its quotes and then be cut at its first blank.
QString MergeOtherValues(const QString& oldText, const QString& templateText);

// Copies the rows of a source statement into a target table in one transaction, field by
// field by name:
// fields the target lacks are dropped, Other_Value is merged with the target's. Without a
// match key the target table is emptied first and rows are added; with one, each source row
// updates the target row with the same key. Page numbers (ArtID) are kept.
Status CopyTableRows(const Database& source,
                     const QString& sourceStatement,
                     Database& target,
                     const QString& targetTable,
                     const QString& matchKey = QString());

struct UpgradeResult
{
    enum class Outcome
    {
        Declined,
        Failed,
        Converted,
    };
    Outcome outcome = Outcome::Failed;
    QString path; // the converted file, when converted
};

// Converts a site file of an older format after asking the user: its data are poured into a
// fresh copy of the blank template, the old file is kept under the backup name (a free one:
// an earlier backup is never overwritten), and the converted file replaces it atomically.
// One conversion of a file runs at a time, and no other program writes to the file during
// it. The first failure stops the conversion and leaves the file as it was. The template
// itself is only re-stamped.
UpgradeResult UpgradeSiteFile(const QString& path, int oldVersion, const QString& programFolder, MessageSink& messages);

} // namespace zembra
