// The page-name filter: Safe_Chars and the file names the site build writes its pages to.
// The input is a list of names, as a site's Topics and Subjects are (every part is one name),
// so that a file-name maker that takes all of a site's names at once can be checked here on
// the same list.

#include "fuzz_target.h"
#include "generation/site_files.h"
#include "site_data/site_names.h"
#include "support/text.h"

using namespace zembra;

namespace {

// What Safe_Chars may keep: letters a-z and A-Z, digits and these few signs. Any character
// outside is turned into "-".
bool isSafeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    return plain || QStringLiteral("?=.\\/:~_@-").contains(c);
}

bool isPlainLetterOrDigit(QChar c)
{
    return c.unicode() < 0x80 && c.isLetterOrNumber();
}

void checkSafeChars(const QString& name)
{
    const QString safe = Safe_Chars(name);
    FUZZ_CHECK_EQUAL(safe.size(), name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = safe.at(i);
        FUZZ_CHECK(isSafeCharacter(c));
        FUZZ_CHECK(c == name.at(i) || c == QLatin1Char('-'));
        if (isPlainLetterOrDigit(name.at(i)))
            FUZZ_CHECK(c == name.at(i));
    }
    FUZZ_CHECK_EQUAL(Safe_Chars(safe), safe);
}

// A highlight name part: the name made safe and lower-cased, with no character that makes a
// folder or a query of it, short enough for a file name; a long name is cut and coded.
void checkNamePart(const QString& part, const QString& name)
{
    FUZZ_CHECK(part.size() <= 120 + 9); // a coded name, and the code of a shared name
    for (const QChar c : part) {
        FUZZ_CHECK(isSafeCharacter(c));
        FUZZ_CHECK(c != u'/' && c != u'\\' && c != u'?');
    }
    FUZZ_CHECK(part.startsWith(highlightNamePart(name)));
    if (name.size() <= 120) {
        QString expected = Safe_Chars(name).toLower();
        for (QChar& c : expected) {
            if (c == u'/' || c == u'\\' || c == u'?')
                c = u'-';
        }
        FUZZ_CHECK_EQUAL(highlightNamePart(name), expected);
    }
}

// A page file name: folder, "/", prefix, the name part, ".htm".
void checkPageFileName(const QString& fileName, const QString& folder, const QString& prefix, const QString& name)
{
    const QString start = folder + QLatin1Char('/') + prefix;
    const QString end = QStringLiteral(".htm");
    FUZZ_CHECK(fileName.startsWith(start));
    FUZZ_CHECK(fileName.endsWith(end));
    checkNamePart(fileName.mid(start.size(), fileName.size() - start.size() - end.size()), name);
}

// The names of one site, each a Topic with a Subject of the same name under it and under the
// first Topic: every Topic and every Topic/Subject pair that compares apart gets a file of
// its own, and the same name asked again gets the same file.
void checkSiteFileNames(const QStringList& names)
{
    QList<std::pair<QVariant, QVariant>> pairs;
    for (const QString& name : names) {
        pairs.append({name, name});
        pairs.append({names.front(), name});
    }
    const HighlightFileNames files = HighlightFileNames::of(pairs);
    QHash<QString, QString> topicByFile;
    QHash<QString, QString> pairByFile;
    for (const auto& [topic, subject] : pairs) {
        const QString topicKey = siteNameKey(topic.toString());
        const QString pairKey = topicKey + QChar(0) + siteNameKey(subject.toString());
        const QString topicFile = files.topicFile(topic);
        const QString subjectFile = files.subjectFile(topic, subject);
        checkPageFileName(topicFile, TopicsFolderName, QStringLiteral("cat-"), topic.toString());
        checkPageFileName(subjectFile, SubjectsFolderName, QStringLiteral("sect-"), subject.toString());
        FUZZ_CHECK_EQUAL(topicByFile.value(topicFile, topicKey), topicKey);
        FUZZ_CHECK_EQUAL(pairByFile.value(subjectFile, pairKey), pairKey);
        topicByFile.insert(topicFile, topicKey);
        pairByFile.insert(subjectFile, pairKey);
    }
}

void checkArticleFileName(const QString& name)
{
    bool numeric = false;
    const qint64 artId = name.toLongLong(&numeric);
    if (numeric)
        FUZZ_CHECK_EQUAL(articleFileName(artId),
                         ArticlesFolderName + QStringLiteral("/art-") + QString::number(artId) +
                             QStringLiteral(".htm"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    QStringList names;
    do {
        const QString name = input.text();
        checkSafeChars(name);
        checkPageFileName(topicFileName(name), TopicsFolderName, QStringLiteral("cat-"), name);
        checkPageFileName(subjectFileName(name), SubjectsFolderName, QStringLiteral("sect-"), name);
        checkArticleFileName(name);
        names.append(name);
    } while (!input.atEnd());
    checkSiteFileNames(names);
    return 0;
}
