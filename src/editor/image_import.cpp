/*
 * Turns a batch of picture files into pages. ImportImages saves the session's pending edits and
 * inserts one Articles row per file inside one transaction. It marks the site changed, then copies
 * each picture into LocalImages, reporting progress as it goes. Last, it rereads the page set and
 * moves to the first new page. The other functions build the texts that the dialog and the page
 * body use.
 */
#include "editor/image_import.h"

#include "support/file_copy.h"
#include "support/paths.h"
#include "support/settings_strings.h"
#include "support/trace.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

namespace zembra {

namespace {

// An empty Topic or Subject is stored as Null, as the page editor stores an emptied one.
QVariant filingValue(const QString& text)
{
    // filingValue turns "" into a null QVariant and passes any other text through unchanged.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool sameFile(const QString& first, const QString& second)
{
    const QFileInfo a(first);
    const QFileInfo b(second);
    // Both files must exist; canonical paths resolve links and relative parts, so "a/../b.gif" and
    // "b.gif" in the same place compare equal.
    return a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath();
}

// Copies a picture into LocalImages unless it is there already; a different picture of the
// same name there belongs to other pages and is kept. False when the copy failed.
bool copyIntoLocalImages(const QString& picture, const QString& localImages)
{
    const QString target = localImages + FileNameOf(picture);
    // Any existing file of that name counts as done and is never overwritten; only a missing
    // target is copied.
    if (sameFile(picture, target) || QFileInfo::exists(target))
        return true;
    return bool(copyFileReplacing(picture, target));
}

} // namespace

QStringList importPicturePatterns()
{
    return {QStringLiteral("*.gif"),
            QStringLiteral("*.jpg"),
            QStringLiteral("*.jpeg"),
            QStringLiteral("*.bmp"),
            QStringLiteral("*.png")};
}

QString proposedSubject(const QString& folderPath)
{
    QString folder = folderPath;
    // Trailing separators of either kind are dropped, but a single "/" is kept. For example
    // "Pics/Holiday.big/" becomes "Pics/Holiday.big", whose name "Holiday.big" gives "Holiday".
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return GetField(FileNameOf(folder), QStringLiteral("."), 0);
}

QString importQuestion(int count, const QString& topic, const QString& subject)
{
    const QString n = QString::number(count);
    return QStringLiteral("Importing an image creates a new page and adds the image to this page.") +
           QStringLiteral(" You have selected ") + n + QStringLiteral(" images, and will therefore create ") + n +
           QStringLiteral(" new pages.") + QLatin1Char('\n') +
           QStringLiteral(" These pages will be filed in Main Folder '") + topic +
           QStringLiteral("', and Sub Folder '") + subject + QStringLiteral("'. ") +
           QStringLiteral(" Are you sure you wish to continue?");
}

QString importedPageBody(const QString& picturePath)
{
    // Any of these characters would end an unquoted attribute value early.
    static const QString endsBareValue = QStringLiteral(" \t\n\r\"'<>=&`");
    // For example "C:\Pics\a.gif" stays bare, while "C:\My Pics\a&b.gif" contains a blank and
    // becomes SRC="C:\My Pics\a&amp;b.gif".
    const bool needsQuotes =
        std::any_of(picturePath.cbegin(), picturePath.cend(), [](QChar c) { return endsBareValue.contains(c); });
    QString source = picturePath;
    if (needsQuotes) {
        // '&' is replaced before '"', so the '&' of "&quot;" is not escaped a second time.
        source.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
        source.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
        source = QLatin1Char('"') + source + QLatin1Char('"');
    }
    return QStringLiteral("<IMG ALIGN=LEFT HSPACE=5 SRC=") + source + QLatin1Char('>');
}

Result<ImportReport> ImportImages(SiteSession& session,
                                  const ProgramContext& context,
                                  const ImportRequest& request,
                                  const ProgressCallback& progress)
{
    TraceProc(QStringLiteral("ImportImages, frmImportImages, Form Module"));
    ImportReport report;
    // An empty request returns an empty report without saving edits or opening a transaction.
    if (request.files.isEmpty())
        return report;
    // Pending edits are saved first so that the refresh at the end does not lose them.
    if (auto saved = session.saveEdits(); !saved)
        return saved.failure();

    Database& site = session.database();
    // A Failure returned from the lambda ends the whole batch; ids already appended to the report
    // are then never returned.
    const Status written = site.transaction([&]() -> Status {
        for (const QString& file : request.files) {
            auto id =
                site.insert(QStringLiteral("INSERT INTO Articles (Title, Category, Section, AutoIntro, Para, Body) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {FileNameOf(file),
                             filingValue(request.topic),
                             filingValue(request.subject),
                             -1,
                             QStringLiteral("&nbsp;"),
                             importedPageBody(QDir::toNativeSeparators(file))});
            if (!id)
                return Failure{QStringLiteral("The page for ") + FileNameOf(file) +
                               QStringLiteral(" could not be made: ") + id.error()};
            report.newPages.append(*id);
        }
        return {};
    });
    if (!written)
        return written.failure();
    // The site is marked changed only after the rows were written.
    session.gSiteChanged = true;

    // total is at least 1 here, since an empty list returned early. With 3 files the progress goes
    // 33, 66, 100.
    const int total = int(request.files.size());
    for (int i = 0; i < total; ++i) {
        const QString& file = request.files.at(i);
        // A failed copy is recorded in notCopied and the loop goes on with the next picture.
        if (!copyIntoLocalImages(file, context.LocalImagesFolder()))
            report.notCopied.append(file);
        if (progress)
            progress(QStringLiteral("Importing ") + FileNameOf(file), (i + 1) * 100 / total);
    }

    if (auto reread = session.pages().refresh(); !reread)
        return reread.failure();
    // newPages is not empty here, because every file gave a row. If the refreshed set does not
    // hold the first new id, the current page stays where it is.
    const int first = int(session.pages().ids().indexOf(report.newPages.first()));
    if (first >= 0) {
        if (auto moved = session.pages().moveTo(first); !moved)
            return moved.failure();
    }
    return report;
}

} // namespace zembra
