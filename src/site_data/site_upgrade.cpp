#include "site_data/site_upgrade.h"

#include "site_data/settings_strings.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/trace.h"

#include <QFile>
#include <QSet>
#include <QStringList>

namespace zembra {

namespace {

const QString TemplateName = QStringLiteral("blnk_ste.zbs");
const QString ConversionFailed = QStringLiteral("Site file conversion failed: ");

QString versionText(int version)
{
    return QString::number(version / 100.0, 'f', 2);
}

bool isTemplate(const QString& path)
{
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
        if (!targetColumns.contains(field.toLower()) || field.compare(matchKey, Qt::CaseInsensitive) == 0)
            continue;
        QVariant value = row.value(i);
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
        if (names.isEmpty())
            return {};
        QStringList assignments;
        for (const QString& name : names)
            assignments << quoted(name) + QStringLiteral(" = ?");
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
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(table))
                                        : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                              .arg(quoted(table), quotedNames.join(QLatin1Char(',')), marks);
    auto inserted = target.insert(sql, values);
    return inserted ? Status() : inserted.failure();
}

// The data of the old file poured into the fresh template copy; a failing table is reported
// and left as the template has it, and the conversion goes on.
void copySiteData(const Database& old, Database& converted, MessageSink& messages)
{
    struct Copy
    {
        QString source;
        QString table;
        QString matchKey;
    };
    const Copy copies[] = {
        {QStringLiteral("SELECT * FROM Articles"), QStringLiteral("Articles"), QString()},
        {QStringLiteral("select * from Options where id=1"), QStringLiteral("Options"), QStringLiteral("ID")},
        {QStringLiteral("SELECT * FROM Contact_Address"), QStringLiteral("Contact_Address"), QString()},
        {QStringLiteral("SELECT * FROM External_Sites"), QStringLiteral("External_Sites"), QString()},
    };
    for (const Copy& copy : copies) {
        if (auto status = CopyTableRows(old, copy.source, converted, copy.table, copy.matchKey); !status)
            messages.inform(QStringLiteral("Error: ") + status.error(), QStringLiteral("Zembra"), MessageIcon::Warning);
    }
}

Status checkIntegrity(const QString& path)
{
    auto database = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!database)
        return database.failure();
    auto check = database->selectFirst(QStringLiteral("PRAGMA integrity_check"));
    if (!check)
        return check.failure();
    const QString verdict = check->has_value() ? (*check)->value(0).toString() : QString();
    if (verdict != QLatin1String("ok"))
        return Failure{QStringLiteral("the converted file is damaged (%1)").arg(verdict)};
    return {};
}

UpgradeResult
upgradeTemplate(const QString& path, const QString& blankTemplate, const QString& backup, MessageSink& messages)
{
    const QString failed = QStringLiteral("Blank_Ste upgrade failed");
    if (!copyFileReplacing(blankTemplate, backup))
        messages.inform(failed, QStringLiteral("Zembra"), MessageIcon::Warning);
    auto database = Database::open(path, FileKind::SiteFile);
    if (!database) {
        messages.inform(failed, QStringLiteral("Zembra"), MessageIcon::Warning);
        return {UpgradeResult::Outcome::Failed, QString()};
    }
    if (!database->execute(QStringLiteral("UPDATE Version SET VersionNo = ?"), {versionText(ProgramVersion())}))
        messages.inform(failed, QStringLiteral("Zembra"), MessageIcon::Warning);
    return {UpgradeResult::Outcome::Converted, path};
}

Status convertSiteFile(const QString& path, const QString& blankTemplate, const QString& backup, MessageSink& messages)
{
    const QString temporary = path + QStringLiteral(".upgrade.tmp");
    if (auto copied = copyFileReplacing(blankTemplate, temporary); !copied)
        return copied;
    {
        auto old = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
        if (!old) {
            QFile::remove(temporary);
            return old.failure();
        }
        auto converted = Database::open(temporary, FileKind::SiteFile);
        if (!converted) {
            QFile::remove(temporary);
            return converted.failure();
        }
        copySiteData(*old, *converted, messages);
    }
    Status status = checkIntegrity(temporary);
    if (status)
        status = copyFileReplacing(path, backup);
    if (status)
        status = moveFileReplacing(temporary, path);
    if (!status)
        QFile::remove(temporary);
    return status;
}

} // namespace

int ProgramVersion()
{
    return ZEMBRA_VERSION_MAJOR * 100 + ZEMBRA_VERSION_MINOR;
}

int SiteFileVersion(const QString& path)
{
    constexpr int NoVersion = 105;
    auto database = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!database)
        return NoVersion;
    auto row = database->selectFirst(QStringLiteral("select VersionNo from Version"));
    if (!row || !row->has_value())
        return NoVersion;
    const QString version = (*row)->text(QStringLiteral("VersionNo"));
    bool majorOk = false;
    bool minorOk = false;
    const int major = GetField(version, QStringLiteral("."), 0).toInt(&majorOk);
    const int minor = GetField(version, QStringLiteral("."), 1).toInt(&minorOk);
    return majorOk && minorOk ? minor + 100 * major : NoVersion;
}

QString UpgradeBackupPath(const QString& path, int oldVersion)
{
    return GetField(path, QStringLiteral("."), 0) + QLatin1Char('_') + QString::number(oldVersion) +
           QStringLiteral(".zbs");
}

QString MergeOtherValues(const QString& oldText, const QString& templateText)
{
    QString result = oldText;
    // The template's items are its fields cut at blanks, but for the text after the last
    // blank; cut once, as GetField would cut them one by one.
    const QStringList items = templateText.split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        const QString& item = items.at(i);
        const QString key = GetField(item, QStringLiteral("="), 0);
        if (key.isEmpty() || HasKey(result, key))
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
    auto rows = source.select(sourceStatement);
    if (!rows)
        return rows.failure();
    auto targetColumns = columnsOf(target, targetTable);
    if (!targetColumns)
        return targetColumns.failure();
    return target.transaction([&]() -> Status {
        if (matchKey.isEmpty()) {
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
    const QString backup = UpgradeBackupPath(path, oldVersion);
    const QString blankTemplate = programFolder + QStringLiteral("/Blnk_Ste.zbs");
    const Answer answer = messages.ask(conversionQuestion(path),
                                       QStringLiteral("Convert site file to newer format"),
                                       MessageButtons::YesNo,
                                       MessageIcon::Question);
    if (answer != Answer::Yes)
        return {UpgradeResult::Outcome::Declined, QString()};
    if (isTemplate(path))
        return upgradeTemplate(path, blankTemplate, backup, messages);
    if (auto status = convertSiteFile(path, blankTemplate, backup, messages); !status) {
        messages.inform(ConversionFailed + status.error(), QStringLiteral("Zembra"), MessageIcon::Critical);
        return {UpgradeResult::Outcome::Failed, QString()};
    }
    return {UpgradeResult::Outcome::Converted, path};
}

} // namespace zembra
