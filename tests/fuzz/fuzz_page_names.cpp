// The page-name filter: Safe_Chars and the file names the site build writes its pages to.
// The input is a list of names, as a site's Topics and Subjects are (every part is one name),
// so that a file-name maker that takes all of a site's names at once can be checked here on
// the same list.

#include "fuzz_target.h"
#include "generation/site_files.h"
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

// A page file name: folder, "/", prefix, the name made safe and lower-cased, ".htm".
void checkPageFileName(const QString& fileName, const QString& folder, const QString& prefix, const QString& name)
{
    const QString start = folder + QLatin1Char('/') + prefix;
    const QString end = QStringLiteral(".htm");
    FUZZ_CHECK(fileName.startsWith(start));
    FUZZ_CHECK(fileName.endsWith(end));
    const QString namePart = fileName.mid(start.size(), fileName.size() - start.size() - end.size());
    FUZZ_CHECK_EQUAL(namePart, Safe_Chars(name).toLower());
}

void checkArticleFileName(const QString& name)
{
    bool numeric = false;
    const qint64 artId = name.toLongLong(&numeric);
    if (numeric)
        FUZZ_CHECK_EQUAL(ArticleFileName(artId),
                         ArticlesFolderName + QStringLiteral("/art-") + QString::number(artId) +
                             QStringLiteral(".htm"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput input(data, size);
    do {
        const QString name = input.text();
        checkSafeChars(name);
        checkPageFileName(TopicFileName(name), TopicsFolderName, QStringLiteral("cat-"), name);
        checkPageFileName(SubjectFileName(name), SubjectsFolderName, QStringLiteral("sect-"), name);
        checkArticleFileName(name);
    } while (!input.atEnd());
    return 0;
}
