#pragma once

#include "site_data/database.h"
#include "support/paths.h"

#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

// Where the build writes each page of the generated site. The folder names are lower case:
// the links inside the pages and the upload use exactly these names.
namespace zembra {

inline const QString ArticlesFolderName = QStringLiteral("articles");
inline const QString TopicsFolderName = QStringLiteral("categories");
inline const QString SubjectsFolderName = QStringLiteral("sections");
inline const QString ImagesFolderName = QStringLiteral("images");
inline const QString IndexFileName = QStringLiteral("Index.htm");

// "articles/art-<ArtID>.htm", relative to the generated site's folder.
QString articleFileName(qint64 artId);

// A Topic or Subject name as it stands in a highlight page's file name: made safe for a file
// name and lower-cased, with the characters that would make a folder or a query of it
// ("/", "\", "?") also turned into "-", and a long name cut so that the file name stays
// within the file system's limit (a cut name ends in a short code made from the whole name).
QString highlightNamePart(const QString& name);

// "categories/cat-<topic>.htm": "Hobbies & Fun" is written to "categories/cat-hobbies---fun.htm".
QString topicFileName(const QString& topic);
// "sections/sect-<subject>.htm", from the Subject alone.
QString subjectFileName(const QString& subject);

// The highlight page files of one site: one per Topic and one per Topic and Subject. Names
// that give the same file (letters the file name cannot hold, the same Subject under two
// Topics) are told apart: the first in alphabetical order keeps the plain name, each other
// one gets a short code made from its own name, so its address stays the same from build
// to build. Topic and Subject names compare as the site file compares them.
class HighlightFileNames
{
public:
    // Every Topic and Subject of the published pages.
    static Result<HighlightFileNames> read(const Database& site);
    // The files of the given Topic and Subject pairs (a Null QVariant is a Null name).
    static HighlightFileNames of(const QList<std::pair<QVariant, QVariant>>& topicsAndSubjects);

    // The file of a Topic (or Topic and Subject); a name the site does not hold gets its
    // plain name. A Null name is its own Topic or Subject.
    QString topicFile(const QVariant& topic) const;
    QString subjectFile(const QVariant& topic, const QVariant& subject) const;

private:
    QHash<QString, QString> m_topics;
    QHash<QString, QString> m_subjects;
};

} // namespace zembra
