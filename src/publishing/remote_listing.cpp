/*
 * Turns the text of a server's folder listing into a RemoteListing of plain files with their sizes
 * and of folder names. It reads two forms: MLSD fact lines, or "ls -l" lines. Both parsers first
 * split the text with linesOf and skip any line they cannot read rather than fail. The ls parser
 * finds the start of the name in the raw line with afterWords, so blanks inside a name are kept.
 */
#include "publishing/remote_listing.h"

#include <QList>

namespace zembra {

namespace {

QList<QByteArray> linesOf(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        // Strips the CR of CRLF line ends, so that names do not end in '\r'.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The position after the given number of blank-separated words from the start of line, and
// after the blanks that follow them; -1 when line has fewer words.
qsizetype afterWords(const QByteArray& line, int words)
{
    qsizetype position = 0;
    for (int word = 0; word < words; ++word) {
        while (position < line.size() && line.at(position) == ' ')
            ++position;
        if (position == line.size())
            return -1;
        while (position < line.size() && line.at(position) != ' ')
            ++position;
    }
    while (position < line.size() && line.at(position) == ' ')
        ++position;
    // Also -1 when only blanks follow the words, so a line without a name counts as too short.
    return position < line.size() ? position : -1;
}

} // namespace

RemoteListing parseMlsdListing(const QByteArray& text)
{
    RemoteListing listing;
    for (const QByteArray& line : linesOf(text)) {
        const qsizetype blank = line.indexOf(' ');
        // A line with no blank, or one that starts with a blank, has no facts before its name and
        // is skipped.
        if (blank <= 0)
            continue;
        QByteArray type;
        qint64 size = -1;
        for (const QByteArray& fact : line.left(blank).split(';')) {
            const qsizetype equals = fact.indexOf('=');
            if (equals <= 0)
                continue;
            const QByteArray name = fact.left(equals).toLower();
            const QByteArray value = fact.mid(equals + 1);
            if (name == "type")
                type = value.toLower();
            else if (name == "size")
                size = value.toLongLong();
        }
        // Everything after the first blank is the name, blanks included: "type=file;size=120; my
        // page.html" gives size 120 and the name "my page.html".
        const QString name = QString::fromUtf8(line.mid(blank + 1));
        // A file without a size fact keeps -1 and is left out.
        if (type == "file" && size >= 0)
            listing.files.insert(name, size);
        else if (type == "dir")
            listing.folders.insert(name);
    }
    return listing;
}

RemoteListing parseLsListing(const QByteArray& text)
{
    RemoteListing listing;
    for (const QByteArray& line : linesOf(text)) {
        const bool plainFile = line.startsWith('-');
        if (!plainFile && !line.startsWith('d'))
            continue;
        const QList<QByteArray> words = line.simplified().split(' ');
        // The name follows eight words: mode, links, owner, group, size, month, day, and time or
        // year.
        const qsizetype nameStart = afterWords(line, 8);
        bool number = false;
        // Word 4 is the size: 120 in "-rw-r--r-- 1 owner group 120 Jan 01 12:00 name".
        const qint64 size = words.size() >= 9 ? words.at(4).toLongLong(&number) : -1;
        if (!number || nameStart <= 0)
            continue;
        const QString name = QString::fromUtf8(line.mid(nameStart));
        if (plainFile)
            listing.files.insert(name, size);
        else if (name != QLatin1String(".") && name != QLatin1String(".."))
            listing.folders.insert(name);
    }
    return listing;
}

} // namespace zembra
