#pragma once

#include "site_data/database.h"

#include <QString>
#include <QVariantMap>

namespace zembra::test {

// The folder the build puts the program files in (Blnk_Ste.zbs, ZBR.CFN, pictures).
QString programFolder();

// Copies the blank site template to folder/name and gives the new file's path.
QString copyTemplate(const QString& folder, const QString& name = QStringLiteral("site.zbs"));

// Adds one Articles row with the given fields; gives its ArtID.
qint64 addPage(Database& site, const QVariantMap& fields);

// The bytes of a file, to prove that an operation left it untouched.
QByteArray fileBytes(const QString& path);

} // namespace zembra::test
