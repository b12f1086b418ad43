#pragma once

#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/progress.h"
#include "support/result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zembra {

// The picture files the import lists: the pattern "*.gif;*.jpg;*.jpeg;*.bmp", with "*.png"
// added for the pictures of today's cameras and screenshots. Matched in any letter case.
QStringList importPicturePatterns();

// The Sub Folder proposed for a folder: its own name cut at its first "." ("" for the root).
QString proposedSubject(const QString& folderPath);

inline const QString ImportTitle = QStringLiteral("Importing a batch of images");
inline const QString NoImagesSelectedMessage =
    QStringLiteral("No Images selected. Select images using CTRL or SHIFT key.");

// The question asked before n pictures become n pages filed under topic and subject.
QString importQuestion(int count, const QString& topic, const QString& subject);

// The Body of the page made for a picture: the picture shown at the left, from the file where
// it was imported from. A path with blanks, quotes or other characters that end a bare HTML
// attribute value is written between double quotes, its quotes and ampersands as entities.
QString importedPageBody(const QString& picturePath);

struct ImportRequest
{
    QStringList files; // full paths of the pictures, in the order their pages are made
    QString topic;     // the Main Folder
    QString subject;   // the Sub Folder
};

struct ImportReport
{
    QList<qint64> newPages; // ArtIDs of the new pages, in the order of the files
    QStringList notCopied;  // pictures that could not be copied into LocalImages
};

// The batch import: one new page per picture (Title its file name, filed under the topic and
// subject, AutoIntro yes, Para "&nbsp;", Body the picture), all written in one transaction,
// so that a failure leaves no page of the batch behind. Then each picture is copied into
// LocalImages under its own name ("Importing <name>" reported for each); a picture already
// there, or a different one of the same name, is left as it is; a failed copy is reported in
// notCopied and its page keeps referring to the file where it was. The session's pending edits
// are saved first; its page set is read again afterwards, with the first new page current.
Result<ImportReport> ImportImages(SiteSession& session,
                                  const ProgramContext& context,
                                  const ImportRequest& request,
                                  const ProgressCallback& progress = {});

} // namespace zembra
