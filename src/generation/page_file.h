#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QString>

namespace zembra {

// The bytes of a generated page: Windows-1252, every character outside it written as a
// numeric character reference ("&#937;"), so the page shows right without a charset declaration.
QByteArray EncodePageText(const QString& text);

// Writes generated pages one after the other, reusing one buffer.
class PageFileWriter
{
public:
    // Creates (or overwrites) the file with the text followed by CR LF.
    Status writePage(const QString& path, const QString& html);

private:
    QByteArray m_buffer;
};

// Replaces a file with the text (encoded as a page) through a temporary file, so that a
// failed write leaves the old file as it was.
Status ReplaceTextFile(const QString& path, const QString& text);

} // namespace zembra
