#pragma once

#include "support/messages.h"

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace zembra {

// Select_Image_File: asks for a picture, copies it into LocalImages, puts the copy's path into
// the target box and, when given, shows it in the picture label. A BMP picture earns a tip.
// Gives the copy's path, or "" when no file was chosen.
QString Select_Image_File(QWidget* parent,
                          const QString& prompt,
                          const QString& localImagesFolder,
                          QLineEdit* target,
                          QLabel* picture,
                          MessageSink& messages);

} // namespace zembra
