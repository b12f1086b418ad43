#include "common/site_fixture.h"

#include <QFile>
#include <QStringList>
#include <QTest>

namespace zembra::test {

QString programFolder()
{
    return QStringLiteral(ZEMBRA_PROGRAM_DIR);
}

QString copyTemplate(const QString& folder, const QString& name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile::remove(path);
    if (!QFile::copy(programFolder() + QStringLiteral("/Blnk_Ste.zbs"), path))
        qFatal("cannot copy the site template into %s", qPrintable(folder));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void copyProgramFiles(const QString& folder, const QStringList& extraFiles)
{
    for (const QString& name : QStringList{"ZBR.CFN", "Blnk_Ste.zbs"} + extraFiles) {
        const QString target = folder + '/' + name;
        QFile::remove(target);
        if (!QFile::copy(programFolder() + '/' + name, target))
            qFatal("cannot copy %s into %s", qPrintable(name), qPrintable(folder));
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
    }
    auto config = Database::open(folder + "/ZBR.CFN", FileKind::Configuration);
    if (!config || !config->execute("DELETE FROM Recent_Sites"))
        qFatal("cannot empty the recent sites of the copied ZBR.CFN");
}

qint64 addPage(Database& site, const QVariantMap& fields)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    const QString sql = names.isEmpty() ? QStringLiteral("INSERT INTO Articles DEFAULT VALUES")
                                        : QStringLiteral("INSERT INTO Articles (%1) VALUES (%2)")
                                              .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    auto id = site.insert(sql, values);
    if (!id)
        qFatal("cannot add a page: %s", qPrintable(id.error()));
    return *id;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace zembra::test
