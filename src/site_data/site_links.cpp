/*
 * LinkRows walks one table of links through a list of its row IDs. `refresh` fills that list, and
 * `load` reads one row into `m_current`. Each move, add or delete first goes through
 * `saveCurrent`, so a row's edits are written before another row replaces them. While `m_adding`
 * is set, the current row is not in the table yet, and its position is one past the last ID.
 * `Select_Linked_Site` is separate: it fills a caller's record from another site file opened
 * read-only.
 */
#include "site_data/site_links.h"

#include "site_data/leftover_journal.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QStringList>

namespace zembra {

namespace {

// Every query here finds rows by this column, and `m_ids` holds its values.
const QString KeyField = QStringLiteral("ID");

// Whether a new row holds anything worth a row of its own.
bool holdsSomething(const FieldRecord& row)
{
    // Only changed fields are checked, and a field typed and then emptied again does not count. So
    // a new row whose only edit was cleared is dropped, not inserted.
    for (const QString& field : row.changedFields()) {
        if (!row.text(field).isEmpty())
            return true;
    }
    return false;
}

} // namespace

Status LinkRows::refresh()
{
    // `m_ids` is read once here in ascending ID order, and positions index into it. Rows added to
    // the table by other code are not seen until the next `refresh`.
    auto rows = m_site.select(QStringLiteral("SELECT \"%1\" FROM \"%2\" ORDER BY \"%1\"").arg(KeyField, m_table));
    if (!rows)
        return rows.failure();
    m_ids.clear();
    for (const Row& row : *rows)
        m_ids.append(row.number(KeyField));
    // These are reset before loading, so an empty table, or a `load` that fails, leaves no current
    // row (position -1).
    m_position = -1;
    m_adding = false;
    m_current = FieldRecord();
    // An empty table is a success with no current row.
    return m_ids.isEmpty() ? Status() : load(0);
}

Status LinkRows::load(int index)
{
    auto row = m_site.selectFirst(QStringLiteral("SELECT * FROM \"%1\" WHERE \"%2\" = ?").arg(m_table, KeyField),
                                  {m_ids.at(index)});
    if (!row)
        return row.failure();
    // The ID came from the last `refresh`, but its row has since gone from the table. Position and
    // current row stay as they were.
    if (!row->has_value())
        return Failure{QStringLiteral("The link %1 no longer exists.").arg(m_ids.at(index))};
    m_current = FieldRecord::fromRow(**row);
    m_position = index;
    m_adding = false;
    return {};
}

Status LinkRows::saveCurrent()
{
    if (!hasCurrent())
        return {};
    // An existing row writes only its changed fields, found by its ID.
    if (!m_adding)
        return m_current.saveChanges(m_site, m_table, KeyField);
    if (!holdsSomething(m_current)) {
        // Nothing was put into the new row: it is given up, and the last row is current.
        m_adding = false;
        m_current = FieldRecord();
        m_position = -1;
        // Example: with 3 rows and a blank new row at position 3, `load(2)` makes the last row
        // current. With no rows, nothing is current.
        return m_ids.isEmpty() ? Status() : load(count() - 1);
    }
    QStringList names;
    QStringList marks;
    QVariantList values;
    // Only changed fields are named in the INSERT, so the other columns get whatever the table
    // gives unnamed columns.
    for (const QString& field : m_current.changedFields()) {
        names << QLatin1Char('"') + field + QLatin1Char('"');
        marks << QStringLiteral("?");
        values << m_current.value(field);
    }
    auto id = m_site.insert(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(m_table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                            values);
    if (!id)
        return id.failure();
    // The new ID goes at the end of the list, so the new row becomes the last position until the
    // next `refresh` reorders the list.
    m_ids.append(*id);
    return load(count() - 1);
}

Status LinkRows::moveTo(int index)
{
    // When the edits cannot be written, the current row stays and no move happens.
    if (auto saved = saveCurrent(); !saved)
        return saved;
    if (m_ids.isEmpty())
        return {};
    // The index is kept inside the list. With 4 rows, `moveNext` from position 3 asks for 4 and
    // reloads 3, and `movePrevious` from 0 reloads 0. When adding, the save first inserts the row,
    // so `count()` has already grown.
    return load(std::clamp(index, 0, count() - 1));
}

Status LinkRows::add()
{
    if (auto saved = saveCurrent(); !saved)
        return saved;
    m_current = FieldRecord();
    m_adding = true;
    // One past the last ID marks the unwritten row, so `hasCurrent()` is true while `load` has
    // nothing to read.
    m_position = count();
    return {};
}

Result<bool> LinkRows::deleteCurrent(const QString& question, MessageSink& messages)
{
    // With no current row, nothing is asked and false is given.
    if (!hasCurrent())
        return false;
    const Answer answer =
        messages.ask(question, QStringLiteral("Delete this record"), MessageButtons::YesNo, MessageIcon::Question);
    if (answer != Answer::Yes)
        return false;
    // The failure is both shown and returned; the row stays current because `removeCurrent`
    // changed nothing.
    if (auto removed = removeCurrent(); !removed) {
        messages.inform(QStringLiteral("Delete record : ") + removed.error(), ProgramTitle, MessageIcon::Critical);
        return removed.failure();
    }
    return true;
}

Status LinkRows::removeCurrent()
{
    int next = m_position;
    // A new row was never inserted, so only the flag is dropped, and the last existing row becomes
    // current.
    if (m_adding) {
        m_adding = false;
        next = count() - 1;
    } else {
        auto deleted = m_site.execute(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = ?").arg(m_table, KeyField),
                                      {m_ids.at(m_position)});
        if (!deleted)
            return deleted.failure();
        // The ID leaves the list only after the DELETE succeeded, so a failed delete keeps list
        // and position intact.
        m_ids.removeAt(m_position);
    }
    m_position = -1;
    m_current = FieldRecord();
    if (m_ids.isEmpty())
        return {};
    // The row after the deleted one slides into its position. Example: 3 rows, deleting position 1
    // loads the old third row at 1; deleting position 2 loads position 1.
    return load(std::min(next, count() - 1));
}

void LinkRows::discardEdits()
{
    // A new row stays current and stays new, with its fields emptied; `m_adding` and the position
    // are kept.
    if (m_adding) {
        m_current = FieldRecord();
        return;
    }
    if (hasCurrent())
        (void)load(m_position);
}

LinkedSite Select_Linked_Site(const QString& chosenPath, FieldRecord& link, MessageSink& messages)
{
    TraceProc(QStringLiteral("Select_Linked_Site, frmLinks, Form Module"), chosenPath);
    // An empty path leaves the link untouched.
    if (chosenPath.isEmpty())
        return LinkedSite::NoFile;
    const auto notASiteFile = [&messages] {
        messages.inform(NotASiteFileMessage, ProgramTitle, MessageIcon::None);
        return LinkedSite::NotASiteFile;
    };
    // The file is only read: one that is not a site file, or whose last change was left
    // unfinished (reading it would play its journal back), is refused before it is opened.
    if (checkDatabaseHeader(chosenPath, FileKind::SiteFile) ||
        inspectLeftoverJournal(chosenPath, SiteFileApplicationId) != LeftoverJournal::None)
        return notASiteFile();
    auto site = Database::open(chosenPath, FileKind::SiteFile, Database::Access::ReadOnly);
    if (!site)
        return notASiteFile();
    // A failing query counts the same as a file of the wrong kind.
    auto row = site->selectFirst(QStringLiteral("select * from Options where id=1"));
    if (!row)
        return notASiteFile();
    // The path is kept before the settings row is checked, so `NoSettingsRow` and `NeverPublished`
    // both leave `Filename` filled in.
    link.setValue(QStringLiteral("Filename"), chosenPath);
    if (!row->has_value())
        return LinkedSite::NoSettingsRow;
    const Row& options = **row;
    const QString account = options.text(QStringLiteral("account_address"));
    if (account.isEmpty()) {
        messages.inform(NeverPublishedMessage, ProgramTitle, MessageIcon::None);
        return LinkedSite::NeverPublished;
    }
    // `ftp_dir` is joined as stored, so it needs its own trailing "/". Example: account "host",
    // ftp_dir "mine/", home page 7 gives "host/mine/articles/art-7.htm".
    link.setValue(QStringLiteral("Link"),
                  QString(account + QLatin1Char('/') + options.text(QStringLiteral("ftp_dir")) +
                          QStringLiteral("articles/art-") + options.text(QStringLiteral("homepage_artid")) +
                          QStringLiteral(".htm")));
    link.setValue(QStringLiteral("Name"), QString(options.text(QStringLiteral("site_name")) + QLatin1Char(' ')));
    link.setValue(QStringLiteral("ZBR"), -1);
    return LinkedSite::Filled;
}

} // namespace zembra
