#include "generation/generation_context.h"

#include "support/file_copy.h"
#include "support/paths.h"

#include <QDir>
#include <QFileInfo>

namespace zembra {

namespace {

QString withTrailingSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString listKey(const ListSource& source)
{
    QString key = source.query;
    for (const QVariant& parameter : source.parameters)
        key += QLatin1Char('\x1f') + parameter.toString();
    return key;
}

} // namespace

BuildContext::BuildContext(const SiteSettings& settings,
                           QString tempFolder,
                           MessageSink& messages,
                           const Database* site)
    : m_settings(settings), m_tempFolder(withTrailingSlash(std::move(tempFolder))), m_messages(messages), m_site(site)
{}

BuildContext::CopyOutcome BuildContext::copyPicture(const QString& sourcePath)
{
    const QString name = FileNameOf(sourcePath);
    if (m_copiedSourceByName.value(name) == sourcePath)
        return CopyOutcome::Copied;
    if (const auto known = m_outcomeBySource.constFind(sourcePath); known != m_outcomeBySource.constEnd())
        return *known;

    CopyOutcome outcome = CopyOutcome::Copied;
    const bool bareName = !m_pictureFolder.isEmpty() && !sourcePath.isEmpty() && sourcePath == name;
    const QString path = bareName ? QDir(m_pictureFolder).filePath(name) : sourcePath;
    if (name.isEmpty() || !QFileInfo(path).isFile())
        outcome = CopyOutcome::Missing;
    else if (!copyFileReplacing(path, imagesFolder() + name))
        outcome = CopyOutcome::Failed;

    if (outcome == CopyOutcome::Copied)
        m_copiedSourceByName.insert(name, sourcePath);
    else
        m_outcomeBySource.insert(sourcePath, outcome);
    return outcome;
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
    m_listRows.insert(key, *rows);
    return rows;
}

} // namespace zembra
