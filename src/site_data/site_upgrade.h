#pragma once

#include "site_data/database.h"
#include "support/messages.h"

#include <QString>

namespace zembra {

// Format versions are major * 100 + minor: 400 for "4.00".
int ProgramVersion();

// The format version a site file records in its Version table; 105 when it has none or
// the file cannot be read.
int SiteFileVersion(const QString& path);

// The name the old file is kept under: the path up to its first ".", "_", the old version, ".zbs".
QString UpgradeBackupPath(const QString& path, int oldVersion);

// Every key of the old text keeps its value; every key only the template has is added in
// front with the template's value. Items already there are left exactly as they are: read
// and written back, a quoted value would lose its quotes and then be cut at its first blank.
QString MergeOtherValues(const QString& oldText, const QString& templateText);

// Copies the rows of a source statement into a target table, field by field by name:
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
// fresh copy of the blank template, the old file is kept under the backup name, and the
// converted file replaces it atomically. The template itself is only re-stamped.
UpgradeResult UpgradeSiteFile(const QString& path, int oldVersion, const QString& programFolder, MessageSink& messages);

} // namespace zembra
