#pragma once

#include "site_data/database.h"

#include <QString>
#include <QVariantMap>

namespace zembra::test {

// The folder the build puts the program files in (Blnk_Ste.zbs, ZBR.CFN, pictures).
QString programFolder();

// Copies the blank site template to folder/name and gives the new file's path.
QString copyTemplate(const QString& folder, const QString& name = QStringLiteral("site.zbs"));

// Copies the program files a test needs (ZBR.CFN with an empty recent-sites list,
// Blnk_Ste.zbs, and the named extra files) into folder, so tests never change build/bin.
void copyProgramFiles(const QString& folder, const QStringList& extraFiles = {});

// The tutorial site Demo.zbs with the program pictures it shows, as copyProgramFiles names them.
QStringList demoSiteFiles();

// Adds one Articles row with the given fields; gives its ArtID.
qint64 addPage(Database& site, const QVariantMap& fields);

// The bytes of a file, to prove that an operation left it untouched.
QByteArray fileBytes(const QString& path);
// Writes a whole file (replacing it); false when that fails.
[[nodiscard]] bool writeFile(const QString& path, const QByteArray& bytes);

// The rows of a table in table order (by ID), each as its fields' texts joined by "|".
QStringList tableRows(const QString& sitePath, const QString& table, const QStringList& fields);

// Every row of every table of a database as text, tables by name and rows in rowid order:
// equal for two files that hold the same data, whatever their bytes.
QStringList databaseContent(const QString& path);

// The first start tag of html that begins with tagStart (for example "<TABLE"), or an empty
// text when there is none.
QString firstTag(const QString& html, const QString& tagStart);

} // namespace zembra::test
