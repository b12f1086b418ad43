/*
 * Helpers shared by the tests. They copy program files or the blank site template into test
 * folders, add pages through the project's Database class, and read files and tables back as plain
 * strings for comparison.
 */
#include "common/site_fixture.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace zembra::test {

QString programFolder()
{
    // ZEMBRA_PROGRAM_DIR comes from the build, not from this code.
    return QStringLiteral(ZEMBRA_PROGRAM_DIR);
}

QString copyTemplate(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so any earlier file is removed first.
    QFile::remove(path);
    if (!QFile::copy(programFolder() + QStringLiteral("/Blnk_Ste.zbs"), path))
        qFatal("cannot copy the site template into %s", qPrintable(folder));
    // Owner read and write, so the copy can be changed even if the template is read-only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void copyProgramFiles(const QString& folder, const QStringList& extraFiles)
{
    // ZBR.CFN and Blnk_Ste.zbs are always copied, before the extra files.
    for (const QString& name : QStringList{"ZBR.CFN", "Blnk_Ste.zbs"} + extraFiles) {
        const QString target = folder + '/' + name;
        QFile::remove(target);
        if (!QFile::copy(programFolder() + '/' + name, target))
            qFatal("cannot copy %s into %s", qPrintable(name), qPrintable(folder));
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    // Empties the recent sites list in the copy, so a test does not start with sites from
    // elsewhere.
    auto config = Database::open(folder + "/ZBR.CFN", FileKind::Configuration);
    if (!config || !config->execute("DELETE FROM Recent_Sites"))
        qFatal("cannot empty the recent sites of the copied ZBR.CFN");
}

qint64 addPage(Database& site, const QVariantMap& fields)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // QVariantMap keeps keys sorted, so columns go in alphabetical order, each matched by position
    // with its value.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    // An empty map still adds a row, taking every column's default.
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO Articles DEFAULT VALUES")
                                        : QStringLiteral("INSERT INTO Articles (%1) VALUES (%2)")
                                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // Returns the id of the new row. Any error is fatal.
    auto id = site.insert(sql, values);
    if (!id)
        qFatal("cannot add a page: %s", qPrintable(id.error()));
    return *id;
}

QStringList demoSiteFiles()
{
    return {QStringLiteral("Demo.zbs"),
            QStringLiteral("zbr_logo.gif"),
            QStringLiteral("std_bnnr.gif"),
            QStringLiteral("walkers.jpg"),
            QStringLiteral("mountain.jpg"),
            QStringLiteral("river.jpg"),
            QStringLiteral("picnic.gif"),
            QStringLiteral("boots.gif"),
            QStringLiteral("flower.jpg")};
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as empty, just as an empty file does.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList tableRows(const QString& sitePath, const QString& table, const QStringList& fields)
{
    auto site = Database::open(sitePath, FileKind::SiteFile);
    // An error comes back as a one-element list, so a comparison fails showing the message.
    if (!site)
        return {site.error()};
    const auto selected = site->select(QStringLiteral("SELECT * FROM \"%1\" ORDER BY ID").arg(table));
    if (!selected)
        return {selected.error()};
    QStringList rows;
    for (const Row& row : *selected) {
        QStringList values;
        for (const QString& field : fields)
            values << row.text(field);
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// One line per row, "Table: v1|v2|…", with tables in name order and rows in rowid order. Nulls
// show as <null>, so they differ from empty text.
QStringList databaseContent(const QString& path)
{
    // Opened read-only, so taking the content does not change the file being compared.
    auto database = Database::open(path, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!database)
        return {database.error()};
    QStringList content;
    auto tables = database->select("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite_%' ORDER BY name");
    if (!tables)
        return {tables.error()};
    for (const Row& table : *tables) {
        const QString name = table.text("name");
        const auto rows = database->select(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(name));
        if (!rows)
            return {rows.error()};
        for (const Row& row : *rows) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values << (row.value(i).isNull() ? QStringLiteral("<null>") : row.value(i).toString());
            content << name + QLatin1String(": ") + values.join(QLatin1Char('|'));
        }
    }
    return content;
}

QString firstTag(const QString& html, const QString& tagStart)
{
    const qsizetype start = html.indexOf(tagStart);
    // For example, with "<p><a href='x'>" and "<a" the result is "<a href='x'>". If no '>'
    // follows, the length is negative and mid returns the rest of the string.
    return start < 0 ? QString() : html.mid(start, html.indexOf(QLatin1Char('>'), start) - start + 1);
}

} // namespace zembra::test
