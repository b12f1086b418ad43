#include "generation/generation_context.h"

#include "generation/page_file.h"
#include "support/paths.h"
#include "support/plain_files.h"

#include <QDir>

namespace zembra {

namespace {

// The key of the whole list, without its filter.
QString listKey(const ListSource& source)
{
    QString key = source.query;
    for (const QVariant& parameter : source.parameters)
        key += QLatin1Char('\x1f') + parameter.toString();
    return key;
}

// Whether a value reaches SQL as Null: a null variant or a null string.
bool isNullValue(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull());
}

} // namespace

BuildContext::BuildContext(const SiteSettings& settings,
                           QString tempFolder,
                           MessageSink& messages,
                           const Database* site)
    : m_settings(settings), m_tempFolder(withSlash(tempFolder)), m_messages(messages), m_site(site)
{}

QString BuildContext::homePageId() const
{
    return m_homePageId.isEmpty() ? setting(QStringLiteral("Homepage_ArtID")) : m_homePageId;
}

void BuildContext::followSettings() const
{
    if (m_settingsRevision == m_settings.revision())
        return;
    m_settingTexts.clear();
    m_settingYes.clear();
    m_otherValues.clear();
    m_settingsFragments.clear();
    m_settingsRevision = m_settings.revision();
}

QString BuildContext::setting(const QString& field) const
{
    followSettings();
    if (const auto known = m_settingTexts.constFind(field); known != m_settingTexts.constEnd())
        return *known;
    return *m_settingTexts.insert(field, m_settings.text(field));
}

bool BuildContext::settingIsYes(const QString& field) const
{
    followSettings();
    if (const auto known = m_settingYes.constFind(field); known != m_settingYes.constEnd())
        return *known;
    return *m_settingYes.insert(field, m_settings.yes(field));
}

QString BuildContext::GetOtherValue(const QString& key, const QString& defaultValue) const
{
    followSettings();
    const QString cacheKey = key + QLatin1Char('\x1f') + defaultValue;
    if (const auto known = m_otherValues.constFind(cacheKey); known != m_otherValues.constEnd())
        return *known;
    return *m_otherValues.insert(cacheKey, m_settings.otherValue(key, defaultValue));
}

QString BuildContext::cachedSettingsFragment(const QString& key, const std::function<QString()>& make) const
{
    followSettings();
    if (const auto known = m_settingsFragments.constFind(key); known != m_settingsFragments.constEnd())
        return *known;
    return *m_settingsFragments.insert(key, make());
}

QString picturePath(const QString& source, const QString& pictureFolder)
{
    const bool bareName = !pictureFolder.isEmpty() && !source.isEmpty() && source == FileNameOf(source);
    return bareName ? QDir(pictureFolder).filePath(source) : source;
}

BuildContext::CopyOutcome BuildContext::copyPicture(const QString& sourcePath)
{
    const QString name = FileNameOf(sourcePath);
    if (m_copiedSourceByName.value(name) == sourcePath)
        return CopyOutcome::Copied;
    if (const auto known = m_outcomeBySource.constFind(sourcePath); known != m_outcomeBySource.constEnd())
        return *known;

    const QString path = picturePath(sourcePath, m_pictureFolder);
    const CopyOutcome outcome = name.isEmpty() ? CopyOutcome::Missing : copyIntoImages(path, name);

    if (outcome == CopyOutcome::Copied)
        m_copiedSourceByName.insert(name, sourcePath);
    else
        m_outcomeBySource.insert(sourcePath, outcome);
    return outcome;
}

// The images folder is the build's own, emptied at its start, so a plain copy is enough:
// without the flush to disk that replacing a user's file atomically pays for each time. The
// picture is opened here, so a missing or unreadable one is known at once; the copy itself
// goes to the build's writer when there is one.
BuildContext::CopyOutcome BuildContext::copyIntoImages(const QString& path, const QString& name)
{
    ReadableFile source(path);
    if (source.state() == ReadableFile::State::Missing)
        return CopyOutcome::Missing;
    if (source.state() == ReadableFile::State::Unreadable)
        return CopyOutcome::Failed;
    if (m_writer) {
        // A file that cannot be written fails the build; the writer hands that back on the
        // next page.
        (void)m_writer->copyFile(std::move(source), imagesFolder() + name);
        return CopyOutcome::Copied;
    }
    return source.copyTo(imagesFolder() + name) ? CopyOutcome::Copied : CopyOutcome::Failed;
}

bool BuildContext::firstReportOf(const QString& sourcePath)
{
    if (m_reported.contains(sourcePath))
        return false;
    m_reported.insert(sourcePath);
    return true;
}

Result<Rows> BuildContext::listRows(const ListSource& source)
{
    if (!source.filterColumn.isEmpty())
        return filteredListRows(source);
    const QString key = listKey(source);
    if (const auto known = m_listRows.constFind(key); known != m_listRows.constEnd())
        return *known;
    if (!m_site)
        return Failure{QStringLiteral("No site file is open to read the list '%1' from.").arg(source.query)};

    // A bare name is a stored query; anything else is a statement of its own.
    const QString trimmed = source.query.trimmed();
    const QString sql = trimmed.contains(QLatin1Char(' ')) ? trimmed : QStringLiteral("SELECT * FROM ") + trimmed;
    auto rows = m_site->select(sql, source.parameters);
    if (!rows)
        return rows.failure();
    if (auto pointed = pointLinksAtHighlightFiles(*rows); !pointed)
        return pointed.failure();
    m_listRows.insert(key, *rows);
    return rows;
}

Result<const HighlightFileNames*> BuildContext::highlightFiles()
{
    if (!m_highlightFiles) {
        if (!m_site)
            return Failure{QStringLiteral("No site file is open to read the Topics and Subjects from.")};
        auto names = HighlightFileNames::read(*m_site);
        if (!names)
            return names.failure();
        m_highlightFiles = std::move(*names);
    }
    return &*m_highlightFiles;
}

// The stored lists link a Topic or Subject to "../categories/cat-" and "../sections/sect-"
// followed by its name as it is; the file the build writes for it is named here.
Status BuildContext::pointLinksAtHighlightFiles(Rows& rows)
{
    const QString link = QStringLiteral("link");
    const QString topicLink = QStringLiteral("../") + TopicsFolderName + QStringLiteral("/cat-");
    const QString subjectLink = QStringLiteral("../") + SubjectsFolderName + QStringLiteral("/sect-");
    for (Row& row : rows) {
        const QString target = row.text(link);
        const bool topic = target.startsWith(topicLink);
        if (!topic && !target.startsWith(subjectLink))
            continue;
        auto files = highlightFiles();
        if (!files)
            return files.failure();
        const QVariant category = row.value(QStringLiteral("Category"));
        const QVariant subject = row.has(QStringLiteral("Section")) ? row.value(QStringLiteral("Section"))
                                                                    : row.value(QStringLiteral("Text"));
        const QString file = topic ? (*files)->topicFile(category) : (*files)->subjectFile(category, subject);
        row.setValue(link, QString(QStringLiteral("../") + file));
    }
    return {};
}

Result<Rows> BuildContext::filteredListRows(const ListSource& source)
{
    const QString key = listKey(source) + QLatin1Char('\x1e') + source.filterColumn;
    auto groups = m_listGroups.find(key);
    if (groups == m_listGroups.end()) {
        auto rows = listRows({source.query, source.parameters});
        if (!rows)
            return rows.failure();
        QHash<QString, Rows> byName;
        for (const Row& row : *rows) {
            const QVariant value = row.value(source.filterColumn);
            if (!isNullValue(value))
                byName[siteNameKey(value.toString())].append(row);
        }
        groups = m_listGroups.insert(key, byName);
    }
    if (isNullValue(source.filterValue))
        return Rows();
    return groups->value(siteNameKey(source.filterValue.toString()));
}

} // namespace zembra
