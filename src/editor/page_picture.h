#pragma once

#include <QString>

namespace zembra {

// Where a chosen picture is copied: the LocalImages folder and the picture's file name with
// every character that does not belong in a file name or address made "-".
QString localImageCopyPath(const QString& localImagesFolder, const QString& chosenFile);

// Copies a chosen picture into LocalImages (the folder is made when missing) and gives the
// copy's path. A copy that fails is not reported: the path is given all the same.
QString copyPictureIntoLocalImages(const QString& localImagesFolder, const QString& chosenFile);

// Whether a picture's file name says it is a BMP: the part between its first and second "."
// (the whole rest without a second one) is "bmp" in any case.
bool isBmpPicture(const QString& path);

// The tip shown when a BMP picture is chosen.
QString bmpPictureTip();

} // namespace zembra
