/*
 * Turns a picture the user chose into a copy in the LocalImages folder. localImageCopyPath gives
 * the copy's name and copyPictureIntoLocalImages makes the folder and copies the file there. The
 * BMP check and its tip let a caller warn about that format.
 */
#include "editor/page_picture.h"

#include "support/file_copy.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/settings_strings.h"
#include "support/text.h"
#include "support/trace.h"

namespace zembra {

QString localImageCopyPath(const QString& localImagesFolder, const QString& chosenFile)
{
    return localImagesFolder + Safe_Chars(FileNameOf(chosenFile));
}

QString copyPictureIntoLocalImages(const QString& localImagesFolder, const QString& chosenFile)
{
    const QString copy = localImageCopyPath(localImagesFolder, chosenFile);
    Status status = EnsureFolder(localImagesFolder);
    // When the chosen file already is the copy's path, as for a picture picked from LocalImages
    // itself, nothing is copied.
    if (status && copy != chosenFile)
        status = copyFileReplacing(chosenFile, copy);
    if (!status)
        qCWarning(zembraLog).noquote() << "picture copy skipped:" << status.error();
    return copy;
}

bool isBmpPicture(const QString& path)
{
    return GetField(FileNameOf(path), QStringLiteral("."), 1).toLower() == QLatin1String("bmp");
}

QString bmpPictureTip()
{
    return QStringLiteral("The file selected is a BMP file, this will not compatible with popular NetScape browsers. "
                          "These are also very large and slow  graphics file for a web site. Best format files are "
                          "GIFs and JPGs.");
}

} // namespace zembra
