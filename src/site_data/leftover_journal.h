#pragma once

#include <cstdint>

#include <QString>

namespace zembra {

// A rollback journal left beside a database by a program that stopped in the middle of a
// change. SQLite plays it back into the database on the next read-write open, which restores
// the last committed state. A journal that was copied there from another database would write
// that database's pages into this one, so it is looked at before any open.
enum class LeftoverJournal
{
    None,    // no journal, or one SQLite would not play back
    Own,     // nothing says it belongs elsewhere: playing it back recovers the file
    Foreign, // its page size, the size of the file it was made for or its copy of the
             // first page belong to another database
};

QString journalPathOf(const QString& databasePath);

// Reads the journal's header and page records and the database's header; changes nothing.
LeftoverJournal inspectLeftoverJournal(const QString& databasePath, std::int32_t applicationId);

} // namespace zembra
