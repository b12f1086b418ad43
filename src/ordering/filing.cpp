/*
 * Reads and writes the Topic (Category) and Subject (Section) filing of pages in the site
 * database. fileCurrentPageUnder rewrites the current page's filing fields and saves them through
 * the session's PageSet, and the Add New path reuses it after checking the answer.
 * renameTopicOrSubject instead changes all matching Articles rows in one UPDATE, so it saves the
 * current page first and reads it again afterwards. filedTopic and filedSubject supply the
 * defaults shown for a page with no filing.
 */
#include "ordering/filing.h"

#include "support/program_names.h"
#include "support/trace.h"

namespace zembra {

namespace {

// Any level other than Topic maps to the Section column.
QString fieldOf(FilingLevel level)
{
    return level == FilingLevel::Topic ? QStringLiteral("Category") : QStringLiteral("Section");
}

} // namespace

Result<QStringList> filingChoices(const Database& site, FilingLevel level, bool showDefaultTopics, const QString& topic)
{
    QString sql;
    QVariantList parameters;
    if (level == FilingLevel::Topic) {
        sql = showDefaultTopics ? QStringLiteral("SELECT Category FROM topic_list_all")
                                : QStringLiteral("SELECT DISTINCT Category FROM Articles");
    } else {
        // Subjects are limited to the given topic, which is bound as a parameter rather than
        // placed in the SQL text.
        sql = showDefaultTopics ? QStringLiteral("SELECT Section FROM subject_list_all WHERE Category = ?")
                                : QStringLiteral("SELECT DISTINCT Section FROM Articles WHERE Category = ?");
        parameters << topic;
    }
    auto rows = site.select(sql, parameters);
    if (!rows)
        return rows.failure();
    QStringList names;
    // Null names are skipped instead of being listed as empty text.
    for (const Row& row : *rows)
        if (!row.value(0).isNull())
            names << row.value(0).toString();
    return names;
}

Status fileCurrentPageUnder(SiteSession& session, FilingLevel level, const QString& original, const QString& chosen)
{
    // An empty Status means success with nothing written, which also covers having no current
    // page.
    if (chosen == original || !session.pages().hasCurrent())
        return {};
    TraceProc(QStringLiteral("btSelect_Click, frmSelectCatSection, Form Module"), chosen);
    FieldRecord& page = session.pages().current();
    // The level's field comes first so it takes the chosen name while the loop zeroes the three
    // order numbers; PageOrder is not in the list and keeps its value.
    const QStringList fields{
        fieldOf(level), QStringLiteral("CatOrder"), QStringLiteral("SecOrder"), QStringLiteral("ArtOrder")};
    // Old values are kept in the same order as fields, so a failed save restores each one by
    // index.
    QVariantList before;
    for (const QString& field : fields)
        before << page.value(field);
    page.setValue(fields.front(), chosen);
    for (qsizetype i = 1; i < fields.size(); ++i)
        page.setValue(fields.at(i), 0);
    Status saved = session.pages().saveCurrent();
    if (!saved) {
        // The page keeps showing what is stored.
        for (qsizetype i = 0; i < fields.size(); ++i)
            page.setValue(fields.at(i), before.at(i));
    }
    return saved;
}

Result<bool> fileCurrentPageUnderNewName(
    SiteSession& session, MessageSink& messages, FilingLevel level, const QString& original, const QString& answer)
{
    if (answer.isEmpty()) {
        messages.inform(QStringLiteral("No Topic or Subject was added"), ProgramTitle, MessageIcon::None);
        return false;
    }
    if (auto filed = fileCurrentPageUnder(session, level, original, answer); !filed)
        return filed.failure();
    return true;
}

Result<bool> renameTopicOrSubject(
    SiteSession& session, MessageSink& messages, FilingLevel level, const QString& selection, const QString& answer)
{
    if (answer.trimmed().isEmpty()) {
        messages.inform(QStringLiteral("No Topic or Subject was rename"), ProgramTitle, MessageIcon::None);
        return false;
    }
    TraceProc(QStringLiteral("btnModify_Click, frmSelectCatSection, Form Module"), selection, answer);
    // An unchanged name succeeds without saving or touching the database.
    if (answer == selection)
        return true; // nothing to rename
    PageSet& pages = session.pages();
    // Pending edits are written before the bulk UPDATE, so they are already stored when the page
    // is read again below.
    if (auto saved = pages.saveCurrent(); !saved)
        return saved.failure();
    const QString field = fieldOf(level);
    // Only the column name is placed in the SQL text, and it comes from fieldOf; with no Category
    // condition a Subject is renamed under every Topic.
    auto renamed = session.database().execute(QStringLiteral("UPDATE Articles SET %1 = ? WHERE %1 = ?").arg(field),
                                              {answer, selection});
    if (!renamed)
        return renamed.failure();
    // Moving to the current position reads the page again, so its Category or Section shows the
    // new name.
    if (pages.hasCurrent())
        if (auto reread = pages.moveTo(pages.position()); !reread)
            return reread.failure();
    return true;
}

QString filedTopic(const FieldRecord& page)
{
    const QVariant value = page.value(QStringLiteral("Category"));
    // Only Null gives the default; an empty text is returned as it is.
    return value.isNull() ? QStringLiteral("Personal") : value.toString();
}

QString filedSubject(const FieldRecord& page)
{
    const QVariant value = page.value(QStringLiteral("Section"));
    return value.isNull() ? QStringLiteral("Me") : value.toString();
}

} // namespace zembra
