/*
 * Converts a site file of an older format and reads the format version a file records.
 * UpgradeSiteFile asks the user, then either re-stamps the blank template itself or calls
 * convertSiteFile. That function holds a lock file and opens the old file in a read transaction,
 * checking its version again. It copies the blank template to a temporary file beside it and pours
 * the Articles, Options, Contact_Address and External_Sites rows in through CopyTableRows. The
 * copy is checked and flushed, the old file is kept under a free backup name, and the copy is
 * moved over the original. The temporary file and its journal path are removed at the end in every
 * case.
 */
#include "site_data/site_upgrade.h"

#include "site_data/leftover_journal.h"
#include "site_data/site_file_check.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/settings_strings.h"
#include "support/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QStringList>

namespace zembra {

namespace {

const QString TemplateName = QStringLiteral("blnk_ste.zbs");
const QString ConversionFailed = QStringLiteral("Site file conversion failed: ");

bool isTemplate(const QString& path)
{
    // Only the file name is compared, ignoring case, so the template is recognised in any folder.
    return FileNameOf(path).compare(TemplateName, Qt::CaseInsensitive) == 0;
}

QString conversionQuestion(const QString& path)
{
    if (isTemplate(path))
        return QStringLiteral("Convert template version to new version?");
    return QStringLiteral("This site was built with an older verion of Zembra. \n"
                          "To edit this site you need to upgrade to the latest format.\n\n"
                          "Do you want to convert this site?");
}

Result<QSet<QString>> columnsOf(const Database& database, const QString& table)
{
    auto rows = database.select(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    if (!rows)
        return rows.failure();
    QSet<QString> names;
    for (const Row& row : *rows)
        names.insert(row.text(QStringLiteral("name")).toLower());
    if (names.isEmpty())
        return Failure{QStringLiteral("the table %1 does not exist").arg(table)};
    return names;
}

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

Status copyRow(
    const Row& row, Database& target, const QString& table, const QSet<QString>& targetColumns, const QString& matchKey)
{
    const QString otherValue = QStringLiteral("Other_Value");
    QStringList names;
    QVariantList values;
    for (int i = 0; i < row.count(); ++i) {
        const QString field = row.fieldName(i);
        // Fields the target lacks are dropped, and the match key itself is never written, since it
        // only selects the row to update.
        if (!targetColumns.contains(field.toLower()) || field.compare(matchKey, Qt::CaseInsensitive) == 0)
            continue;
        QVariant value = row.value(i);
        // Other_Value is merged, not copied. With a match key, the target row's text supplies the
        // keys the old text lacks. Without one, current stays empty and the old text comes through
        // unchanged.
        if (field.compare(otherValue, Qt::CaseInsensitive) == 0) {
            QString current;
            if (!matchKey.isEmpty()) {
                auto existing = target.selectFirst(
                    QStringLiteral("SELECT Other_Value FROM %1 WHERE %2 = ?").arg(quoted(table), quoted(matchKey)),
                    {row.value(matchKey)});
                if (!existing)
                    return existing.failure();
                if (existing->has_value())
                    current = (*existing)->text(otherValue);
            }
            value = MergeOtherValues(value.toString(), current);
        }
        names << field;
        values << value;
    }
    if (!matchKey.isEmpty()) {
        // Nothing to set for this row; an UPDATE with an empty SET list would not be valid SQL.
        if (names.isEmpty())
            return {};
        QStringList assignments;
        for (const QString& name : names)
            assignments << quoted(name) + QStringLiteral(" = ?");
        // The key's value goes last, binding the WHERE placeholder after all the SET values.
        values << row.value(matchKey);
        auto updated = target.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                          .arg(quoted(table), assignments.join(QStringLiteral(", ")), quoted(matchKey)),
                                      values);
        return updated ? Status() : updated.failure();
    }
    QStringList quotedNames;
    for (const QString& name : names)
        quotedNames << quoted(name);
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','));
    // A row with no field the target knows still becomes a row, filled with the table's defaults.
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(quoted(table), quotedNames.join(QLatin1Char(',')), marks);
    auto inserted = target.insert(sql, values);
    return inserted ? Status() : inserted.failure();
}

// The data of the old file poured into the fresh template copy. A table the old file lacks
// keeps the template's rows, except for the pages and the settings: a file without them is
// not converted. The first failing copy stops the conversion.
Status copySiteData(const Database& old, Database& converted)
{
    struct Copy
    {
        QString table;
        QString source;
        QString matchKey;
        bool required;
    };
    // Only the settings row with id 1 is taken. It updates the template's row with the same ID
    // instead of emptying Options, while the other tables are emptied and refilled.
    const Copy copies[] = {
        {QStringLiteral("Articles"), QStringLiteral("SELECT * FROM Articles"), QString(), true},
        {QStringLiteral("Options"), QStringLiteral("select * from Options where id=1"), QStringLiteral("ID"), true},
        {QStringLiteral("Contact_Address"), QStringLiteral("SELECT * FROM Contact_Address"), QString(), false},
        {QStringLiteral("External_Sites"), QStringLiteral("SELECT * FROM External_Sites"), QString(), false},
    };
    for (const Copy& copy : copies) {
        auto present = old.hasTable(copy.table);
        if (!present)
            return present.failure();
        if (!*present) {
            if (copy.required)
                return Failure{QStringLiteral("%1 has no %2 table.").arg(old.path(), copy.table)};
            continue;
        }
        // Each table is copied in its own transaction. When a later table fails, the earlier ones
        // are already in the temporary copy, which convertSiteFile then removes.
        if (auto status = CopyTableRows(old, copy.source, converted, copy.table, copy.matchKey); !status)
            return Failure{QStringLiteral("the table %1 could not be copied: %2").arg(copy.table, status.error())};
    }
    return {};
}

UpgradeResult
upgradeTemplate(const QString& path, const QString& blankTemplate, const QString& backup, MessageSink& messages)
{
    // The template is not converted. The program's blank template is copied to the backup name,
    // and the version text is overwritten in place. Each failure is shown as a warning, but only a
    // file that cannot be opened ends in Failed.
    const QString failed = QStringLiteral("Blank_Ste upgrade failed");
    if (!copyFileReplacing(blankTemplate, backup))
        messages.inform(failed, ProgramTitle, MessageIcon::Warning);
    auto database = Database::open(path, FileKind::SiteFile);
    if (!database) {
        messages.inform(failed, ProgramTitle, MessageIcon::Warning);
        return {UpgradeResult::Outcome::Failed, QString()};
    }
    if (!database->execute(QStringLiteral("UPDATE Version SET VersionNo = ?"), {formatVersionText(ProgramVersion())}))
        messages.inform(failed, ProgramTitle, MessageIcon::Warning);
    return {UpgradeResult::Outcome::Converted, path};
}

// The backup name, or when a file of that name exists already, the first free one of
// "<name>-2.zbs", "<name>-3.zbs", ...
QString freeBackupPath(const QString& path, int oldVersion)
{
    const QString first = upgradeBackupPath(path, oldVersion);
    QString candidate = first;
    // Example: site.zbs at version 310 first tries site_310.zbs, then site_310-2.zbs,
    // site_310-3.zbs and so on; chopped(4) drops ".zbs".
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = first.chopped(4) + QStringLiteral("-%1.zbs").arg(n);
    return candidate;
}

// A file that only this conversion writes, beside the site file so that the final rename
// stays on one file system.
QString uniqueTemporaryPath(const QString& path, const QString& purpose)
{
    for (int n = 0;; ++n) {
        // The process id and the counter keep names of two programs and of two calls apart. A name
        // whose journal path exists is skipped as well, so no leftover journal lies beside the new
        // file.
        const QString candidate =
            path + purpose + QStringLiteral("-%1-%2.tmp").arg(QCoreApplication::applicationPid()).arg(n);
        if (!QFileInfo::exists(candidate) && !QFileInfo::exists(journalPathOf(candidate)))
            return candidate;
    }
}

// What a conversion that was stopped (killed, power cut) left beside the file. Called under
// the conversion lock, so none of them belongs to a conversion still running.
void removeLeftoverTemporaries(const QString& path)
{
    const QFileInfo site(path);
    // The trailing * after .tmp matches the temporaries and anything named after them, such as
    // their journal files.
    const QStringList patterns{site.fileName() + QStringLiteral(".upgrade-*.tmp*"),
                               site.fileName() + QStringLiteral(".backup-*.tmp*")};
    const QDir folder = site.dir();
    for (const QString& name : folder.entryList(patterns, QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

// Keeps a consistent copy of the old file under a backup name that nothing else has taken.
Result<QString> keepBackup(const Database& old, int oldVersion)
{
    const QString temporary = uniqueTemporaryPath(old.path(), QStringLiteral(".backup"));
    if (auto copied = old.backupTo(temporary); !copied)
        return copied.failure();
    Result<QString> kept = Failure{QStringLiteral("No free name for a backup of %1 was found.").arg(old.path())};
    // linkWithoutReplacing fails when the name is taken. When the name now exists, because another
    // program took it meanwhile, the next free name is tried, up to 100 times; any other failure
    // ends the search.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString backup = freeBackupPath(old.path(), oldVersion);
        if (auto linked = linkWithoutReplacing(temporary, backup)) {
            kept = backup;
            break;
        } else if (!QFileInfo::exists(backup)) {
            kept = linked.failure(); // not a name taken meanwhile: the folder refuses it
            break;
        }
    }
    // The temporary name is removed whether or not a backup name was found.
    QFile::remove(temporary);
    return kept;
}

// The converted copy: the template with the old file's data, checked and on disk.
Status makeConvertedCopy(const Database& old, const QString& blankTemplate, const QString& temporary)
{
    if (auto copied = copyFileReplacing(blankTemplate, temporary); !copied)
        return copied;
    {
        auto converted = Database::open(temporary, FileKind::SiteFile);
        if (!converted)
            return converted.failure();
        if (auto copied = copySiteData(old, *converted); !copied)
            return copied;
        if (auto checked = checkNotDamaged(*converted); !checked)
            return checked;
    }
    return flushToDisk(temporary);
}

// Keeps a second conversion of the same file out while one runs.
class ConversionLock
{
public:
    explicit ConversionLock(const QString& path) : m_lock(path + QStringLiteral(".converting"))
    {
        m_lock.setStaleLockTime(0); // stale only when the process that held it is gone
    }
    Status acquire(const QString& path)
    {
        // Waits up to LockWait milliseconds (5000) for a conversion in another process to finish.
        if (m_lock.tryLock(LockWait))
            return {};
        // LockFailedError means another process holds the lock; every other error is reported as a
        // folder that cannot be written.
        if (m_lock.error() == QLockFile::LockFailedError)
            return Failure{QStringLiteral("The site file %1 is being converted by another program. "
                                          "Try again when it has finished.")
                               .arg(path)};
        return Failure{QStringLiteral("%1 could not be written: the folder does not allow it.").arg(m_lock.fileName())};
    }

private:
    static constexpr int LockWait = 5000;
    QLockFile m_lock;
};

Status convertSiteFile(const QString& path, int oldVersion, const QString& blankTemplate)
{
    ConversionLock lock(path);
    if (auto held = lock.acquire(path); !held)
        return held;
    removeLeftoverTemporaries(path);
    auto old = Database::open(path, FileKind::SiteFile);
    if (!old)
        return old.failure();
    // A read transaction for the whole conversion: every read sees one state of the file, and
    // no other program can commit a change to it until the converted file has replaced it.
    if (auto begun = old->execute(QStringLiteral("BEGIN")); !begun)
        return begun.failure();
    // Read under the lock: a conversion that ran while this one waited has done the work.
    auto version = SiteFileVersion(*old);
    // A different version ends the conversion as a success with nothing written; an unreadable one
    // ends it with that failure.
    if (!version || *version != oldVersion) {
        (void)old->execute(QStringLiteral("ROLLBACK"));
        return version ? Status() : Status(version.failure());
    }
    const QString temporary = uniqueTemporaryPath(path, QStringLiteral(".upgrade"));
    Status status = makeConvertedCopy(*old, blankTemplate, temporary);
    // The backup is taken only once the converted copy is complete, and the original is replaced
    // only once the backup exists; a failing step leaves the original untouched.
    if (status) {
        auto backup = keepBackup(*old, oldVersion);
        status = backup ? moveFileReplacing(temporary, path) : Status(backup.failure());
    }
    if (status)
        (void)flushToDisk(QFileInfo(path).absolutePath());
    (void)old->execute(QStringLiteral("ROLLBACK"));
    // After a success the temporary has been moved away and these removals find nothing; after a
    // failure they delete the converted copy and its journal.
    QFile::remove(temporary);
    QFile::remove(journalPathOf(temporary));
    return status;
}

} // namespace

QString formatVersionText(int version)
{
    // Example: 405 gives "4.05"; the minor part always shows as two digits.
    return QString::number(version / 100.0, 'f', 2);
}

int ProgramVersion()
{
    // Example: major 4 and minor 2 give 402.
    return ZEMBRA_VERSION_MAJOR * 100 + ZEMBRA_VERSION_MINOR;
}

Result<int> SiteFileVersion(const QString& path)
{
    // Opened read-only, so reading the version does not write to the file.
    auto database = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!database)
        return database.failure();
    return SiteFileVersion(*database);
}

Result<int> SiteFileVersion(const Database& site)
{
    constexpr int NoVersion = 105;
    auto present = site.hasTable(QStringLiteral("Version"));
    if (!present)
        return Failure{QStringLiteral("The version of %1 could not be read: %2").arg(site.path(), present.error())};
    if (!*present)
        return NoVersion;
    auto row = site.selectFirst(QStringLiteral("select VersionNo from Version"));
    if (!row)
        return Failure{QStringLiteral("The version of %1 could not be read: %2").arg(site.path(), row.error())};
    if (!row->has_value())
        return NoVersion;
    // Example: "3.10" gives major 3 and minor 10, so 310; "3.1" gives 301, since the minor part is
    // read as a plain number.
    const QString version = (*row)->text(QStringLiteral("VersionNo"));
    bool majorOk = false;
    bool minorOk = false;
    const int major = GetField(version, QStringLiteral("."), 0).toInt(&majorOk);
    const int minor = GetField(version, QStringLiteral("."), 1).toInt(&minorOk);
    return majorOk && minorOk ? minor + 100 * major : NoVersion;
}

QString upgradeBackupPath(const QString& path, int oldVersion)
{
    const QString name = FileNameOf(path);
    // Example: /sites/my.site.zbs at version 310 gives /sites/my_310.zbs.
    return path.chopped(name.size()) + GetField(name, QStringLiteral("."), 0) + QLatin1Char('_') +
           QString::number(oldVersion) + QStringLiteral(".zbs");
}

QString MergeOtherValues(const QString& oldText, const QString& templateText)
{
    QString result = oldText;
    // The template's items are its fields cut at blanks, but for the text after the last
    // blank; cut once, as GetField would cut them one by one.
    const QStringList items = templateText.split(QLatin1Char(' '));
    // Example: template "a=1 b=2 c=3" and old text "b=9" add key a with 1 and keep b as 9. c=3 is
    // never looked at, being after the last blank.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& item = items.at(i);
        const QString key = GetField(item, QStringLiteral("="), 0);
        // An item without a key, such as the empty text between two blanks, is skipped.
        if (key.isEmpty() || hasKey(result, key))
            continue;
        result = SetKeyValue(result, key, GetField(item, QStringLiteral("="), 1));
    }
    return result;
}

Status CopyTableRows(const Database& source,
                     const QString& sourceStatement,
                     Database& target,
                     const QString& targetTable,
                     const QString& matchKey)
{
    // The source rows and the target's columns are read before the transaction opens, so a missing
    // target table fails before anything is deleted.
    auto rows = source.select(sourceStatement);
    if (!rows)
        return rows.failure();
    auto targetColumns = columnsOf(target, targetTable);
    if (!targetColumns)
        return targetColumns.failure();
    return target.transaction([&]() -> Status {
        if (matchKey.isEmpty()) {
            // The template's rows are deleted inside the same transaction as the inserts, so only
            // the old file's rows remain.
            if (auto emptied = target.execute(QStringLiteral("DELETE FROM ") + quoted(targetTable)); !emptied)
                return emptied.failure();
        }
        for (const Row& row : *rows) {
            if (auto copied = copyRow(row, target, targetTable, *targetColumns, matchKey); !copied)
                return copied;
        }
        return {};
    });
}

UpgradeResult UpgradeSiteFile(const QString& path, int oldVersion, const QString& programFolder, MessageSink& messages)
{
    TraceProc(QStringLiteral("UpgradeSiteFile, Upgrade, Module"), path, oldVersion);
    const QString blankTemplate = programFolder + QLatin1Char('/') + BlankSiteFileName;
    const Answer answer = messages.ask(conversionQuestion(path),
                                       QStringLiteral("Convert site file to newer format"),
                                       MessageButtons::YesNo,
                                       MessageIcon::Question);
    // Any answer but Yes declines.
    if (answer != Answer::Yes)
        return {UpgradeResult::Outcome::Declined, QString()};
    if (isTemplate(path))
        return upgradeTemplate(path, blankTemplate, upgradeBackupPath(path, oldVersion), messages);
    if (auto status = convertSiteFile(path, oldVersion, blankTemplate); !status) {
        // The reason is shown here, after ConversionFailed; the caller sees only the Failed
        // outcome.
        messages.inform(ConversionFailed + status.error(), ProgramTitle, MessageIcon::Critical);
        return {UpgradeResult::Outcome::Failed, QString()};
    }
    return {UpgradeResult::Outcome::Converted, path};
}

} // namespace zembra
