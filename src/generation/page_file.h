#pragma once

#include "support/plain_files.h"
#include "support/result.h"
#include "support/serial_worker.h"

#include <QByteArray>
#include <QString>

namespace zembra {

// The bytes of a generated page: Windows-1252, every character outside it written as a
// numeric character reference ("&#937;"), so the page shows right without a charset declaration.
QByteArray encodePageText(const QString& text);

// The text of a generated page's bytes, read back as Windows-1252 (the numeric character
// references stay as they are).
QString decodePageText(const QByteArray& bytes);

// Writes the files of a build in a thread of its own, in the order they are handed over,
// so that the next page is built while the last one is written. A failure is handed back
// by the next call, and by finish(), which every build ends with.
class PageFileWriter
{
public:
    PageFileWriter();

    // Creates (or overwrites) the file with the page's text followed by CR LF.
    Status writePage(const QString& path, const QString& html);
    // Copies a file opened beforehand over the target.
    Status copyFile(ReadableFile source, const QString& target);
    // Waits until every file handed over is written; gives the first failure. The writer
    // can be used again afterwards.
    Status finish();

private:
    QByteArray m_buffer; // used by the writing thread alone, kept from page to page
    SerialWorker m_worker;
};

// Replaces a file with the text (encoded as a page) through a temporary file, so that a
// failed write leaves the old file as it was.
Status replaceTextFile(const QString& path, const QString& text);

} // namespace zembra
