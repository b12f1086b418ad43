#pragma once

#include "support/paths.h"

#include <QString>

// Where the build writes each page of the generated site. The folder names are lower case:
// the links inside the pages and the upload use exactly these names.
namespace zembra {

inline const QString ArticlesFolderName = QStringLiteral("articles");
inline const QString TopicsFolderName = QStringLiteral("categories");
inline const QString SubjectsFolderName = QStringLiteral("sections");
inline const QString ImagesFolderName = QStringLiteral("images");
inline const QString IndexFileName = QStringLiteral("Index.htm");

// "articles/art-<ArtID>.htm", relative to the generated site's folder.
QString ArticleFileName(qint64 artId);
// "categories/cat-<topic>.htm": the Topic made safe for a file name and lower-cased,
// so "Hobbies & Fun" is written to "categories/cat-hobbies---fun.htm".
QString TopicFileName(const QString& topic);
// "sections/sect-<subject>.htm", from the Subject alone.
QString SubjectFileName(const QString& subject);

} // namespace zembra
