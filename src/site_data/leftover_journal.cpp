#include "site_data/leftover_journal.h"

#include <QFile>
#include <QtEndian>

namespace zembra {

namespace {

// The layout of a rollback journal: a header padded to the sector size, then one record per
// page: its number, its content before the change, a checksum.
constexpr char JournalMagic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
constexpr qint64 JournalMagicSize = 8;
constexpr qint64 JournalHeaderSize = 28;
constexpr qint64 RecordCountOffset = 8;
constexpr qint64 InitialSizeOffset = 16;
constexpr qint64 SectorSizeOffset = 20;
constexpr qint64 PageSizeOffset = 24;
constexpr qint64 RecordOverhead = 8;

constexpr qint64 DatabaseHeaderSize = 100;
constexpr qint64 DatabasePageSizeOffset = 16;
constexpr qint64 ApplicationIdOffset = 68;
constexpr char DatabaseMagic[] = "SQLite format 3";

bool isPowerOfTwoBetween(quint32 value, quint32 low, quint32 high)
{
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

quint32 bigEndian32(const QByteArray& bytes, qint64 offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

// The page size a database header records (the value 1 stands for 65536); 0 when unreadable.
quint32 databasePageSize(const QByteArray& header)
{
    if (header.size() < DatabaseHeaderSize || !header.startsWith(DatabaseMagic))
        return 0;
    const quint32 size = qFromBigEndian<quint16>(header.constData() + DatabasePageSizeOffset);
    return size == 1 ? 65536 : size;
}

bool firstPageBelongs(const QByteArray& page, std::int32_t applicationId, quint32 pageSize)
{
    return databasePageSize(page) == pageSize &&
           qFromBigEndian<qint32>(page.constData() + ApplicationIdOffset) == applicationId;
}

} // namespace

QString journalPathOf(const QString& databasePath)
{
    return databasePath + QStringLiteral("-journal");
}

LeftoverJournal inspectLeftoverJournal(const QString& databasePath, std::int32_t applicationId)
{
    QFile journal(journalPathOf(databasePath));
    if (!journal.exists() || !journal.open(QIODevice::ReadOnly))
        return LeftoverJournal::None;
    const QByteArray header = journal.read(JournalHeaderSize);
    if (header.size() < JournalHeaderSize || !header.startsWith(QByteArrayView(JournalMagic, JournalMagicSize)))
        return LeftoverJournal::None;
    const quint32 sectorSize = bigEndian32(header, SectorSizeOffset);
    const quint32 pageSize = bigEndian32(header, PageSizeOffset);
    // A header SQLite itself would not accept is not played back; SQLite decides about it.
    if (!isPowerOfTwoBetween(sectorSize, 32, 65536) || !isPowerOfTwoBetween(pageSize, 512, 65536))
        return LeftoverJournal::Own;

    QFile database(databasePath);
    if (!database.open(QIODevice::ReadOnly))
        return LeftoverJournal::Own;
    if (databasePageSize(database.read(DatabaseHeaderSize)) != pageSize)
        return LeftoverJournal::Foreign;
    // A change only adds pages until it is committed: the file holds at least the pages it
    // had when the journal was started.
    if (bigEndian32(header, InitialSizeOffset) > database.size() / pageSize)
        return LeftoverJournal::Foreign;

    const qint64 recordSize = pageSize + RecordOverhead;
    qint64 records = bigEndian32(header, RecordCountOffset);
    const qint64 recordsInFile = (journal.size() - sectorSize) / recordSize;
    if (records == 0 || records == 0xFFFFFFFF || records > recordsInFile)
        records = recordsInFile;
    for (qint64 i = 0; i < records; ++i) {
        if (!journal.seek(sectorSize + i * recordSize))
            break;
        const QByteArray number = journal.read(4);
        if (number.size() < 4)
            break;
        if (bigEndian32(number, 0) != 1)
            continue;
        return firstPageBelongs(journal.read(pageSize), applicationId, pageSize) ? LeftoverJournal::Own
                                                                                 : LeftoverJournal::Foreign;
    }
    return LeftoverJournal::Own;
}

} // namespace zembra
