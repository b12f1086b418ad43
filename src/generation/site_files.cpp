#include "generation/site_files.h"

#include "support/text.h"

namespace zembra {

QString ArticleFileName(qint64 artId)
{
    return ArticlesFolderName + QStringLiteral("/art-") + Safe_Chars(QString::number(artId)).toLower() +
           QStringLiteral(".htm");
}

QString TopicFileName(const QString& topic)
{
    return TopicsFolderName + QStringLiteral("/cat-") + Safe_Chars(topic).toLower() + QStringLiteral(".htm");
}

QString SubjectFileName(const QString& subject)
{
    return SubjectsFolderName + QStringLiteral("/sect-") + Safe_Chars(subject).toLower() + QStringLiteral(".htm");
}

} // namespace zembra
