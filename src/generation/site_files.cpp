/*
 * Names the files that the build writes for article pages and for Topic and Subject highlight
 * pages. HighlightFileNames::of collects each distinct Topic and each distinct Topic and Subject
 * pair as a claim on a name part. assignParts then sorts the claims by key and gives each later
 * claim on a part that is already taken a hash-based code, so that the names do not depend on row
 * order. topicFile and subjectFile look up the assigned part, and fall back to the plain part for
 * a name that was never collected.
 */
#include "generation/site_files.h"

#include "site_data/site_names.h"
#include "support/text.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCryptographicHash>
#include <QSet>

namespace zembra {

namespace {

// Room for the name in "sect-<name>.htm" well inside the usual 255-byte limit of a file name.
constexpr qsizetype LongestNamePart = 120;
constexpr qsizetype CodeLength = 8;

// The first 8 hex digits of the SHA-1 of the key's UTF-8 bytes. It depends only on the key, so it
// is the same in every build.
QString codeOf(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(digest.left(CodeLength));
}

QString keyOf(const QVariant& name)
{
    // Named keys all start with "=" and a Null key is a single \x01, so a Null name never shares a
    // key with any named one, not even with "".
    return name.isNull() ? QStringLiteral("\x01") : QLatin1Char('=') + siteNameKey(name.toString());
}

QString plainText(const QVariant& name)
{
    return name.isNull() ? QString() : name.toString();
}

struct Claim
{
    QString key;
    QString part;
};

// Gives each key its name part: the plain one to the first key (in key order) that asks for
// it, the plain one with the key's code to every later one.
QHash<QString, QString> assignParts(std::vector<Claim> claims)
{
    // Sorting by key decides which claim keeps the plain part, whatever the order of the rows.
    std::sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) { return a.key < b.key; });
    QHash<QString, QString> parts;
    QSet<QString> taken;
    for (const Claim& claim : claims) {
        QString part = claim.part;
        // Two keys whose parts are both "club": the smaller key keeps "club", and the other gets
        // "club-" plus the code of its key. If that name is taken as well, the code is made from
        // the key with 1, 2, … appended until the name is free.
        for (int n = 0; taken.contains(part); ++n)
            part = claim.part + QLatin1Char('-') + codeOf(n == 0 ? claim.key : claim.key + QString::number(n));
        taken.insert(part);
        parts.insert(claim.key, part);
    }
    return parts;
}

QString topicPath(const QString& part)
{
    return TopicsFolderName + QStringLiteral("/cat-") + part + QStringLiteral(".htm");
}

QString subjectPath(const QString& part)
{
    return SubjectsFolderName + QStringLiteral("/sect-") + part + QStringLiteral(".htm");
}

QString subjectKey(const QVariant& topic, const QVariant& subject)
{
    // The QChar(0) separator keeps Topic "ab" with Subject "c" apart from "a" with "bc". The Topic
    // is part of the key, so the same Subject under two Topics makes two claims.
    return keyOf(topic) + QChar(0) + keyOf(subject);
}

} // namespace

QString articleFileName(qint64 artId)
{
    return ArticlesFolderName + QStringLiteral("/art-") + Safe_Chars(QString::number(artId)).toLower() +
           QStringLiteral(".htm");
}

QString highlightNamePart(const QString& name)
{
    QString part = Safe_Chars(name).toLower();
    for (QChar& c : part) {
        if (c == u'/' || c == u'\\' || c == u'?')
            c = u'-';
    }
    // A name part of over 120 characters keeps its first 111, then "-" and the 8-character code of
    // the whole original name, which makes 120 in all.
    if (part.size() > LongestNamePart)
        part = part.left(LongestNamePart - CodeLength - 1) + QLatin1Char('-') + codeOf(name);
    return part;
}

QString topicFileName(const QString& topic)
{
    return topicPath(highlightNamePart(topic));
}

QString subjectFileName(const QString& subject)
{
    return subjectPath(highlightNamePart(subject));
}

Result<HighlightFileNames> HighlightFileNames::read(const Database& site)
{
    auto rows = site.select(QStringLiteral("SELECT Category, Section FROM Pages_Section"));
    if (!rows)
        return rows.failure();
    QList<std::pair<QVariant, QVariant>> pairs;
    for (const Row& row : *rows)
        pairs.append({row.value(QStringLiteral("Category")), row.value(QStringLiteral("Section"))});
    return of(pairs);
}

HighlightFileNames HighlightFileNames::of(const QList<std::pair<QVariant, QVariant>>& topicsAndSubjects)
{
    std::vector<Claim> topics;
    std::vector<Claim> subjects;
    QSet<QString> seenTopics;
    QSet<QString> seenSubjects;
    // Keys seen before are skipped, so each claim is made once. Their order does not matter
    // because assignParts sorts them.
    for (const auto& [topic, subject] : topicsAndSubjects) {
        if (!seenTopics.contains(keyOf(topic))) {
            seenTopics.insert(keyOf(topic));
            topics.push_back({keyOf(topic), highlightNamePart(plainText(topic))});
        }
        if (!seenSubjects.contains(subjectKey(topic, subject))) {
            seenSubjects.insert(subjectKey(topic, subject));
            subjects.push_back({subjectKey(topic, subject), highlightNamePart(plainText(subject))});
        }
    }
    HighlightFileNames names;
    names.m_topics = assignParts(std::move(topics));
    names.m_subjects = assignParts(std::move(subjects));
    return names;
}

QString HighlightFileNames::topicFile(const QVariant& topic) const
{
    const auto found = m_topics.constFind(keyOf(topic));
    // A name that was never collected gets its plain part, with no code, even if that part belongs
    // to another name.
    return topicPath(found != m_topics.constEnd() ? *found : highlightNamePart(plainText(topic)));
}

QString HighlightFileNames::subjectFile(const QVariant& topic, const QVariant& subject) const
{
    const auto found = m_subjects.constFind(subjectKey(topic, subject));
    return subjectPath(found != m_subjects.constEnd() ? *found : highlightNamePart(plainText(subject)));
}

} // namespace zembra
