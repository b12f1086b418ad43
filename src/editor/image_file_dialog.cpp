/*
 * Lets the user pick a picture file and copies it through copyPictureIntoLocalImages. The copy's
 * path goes into the optional line edit, and the copy is shown in the optional label if it loads.
 * A chosen BMP file also brings up a tip.
 */
#include "editor/image_file_dialog.h"

#include "editor/page_picture.h"
#include "gui_support/file_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace zembra {

QString Select_Image_File(QWidget* parent,
                          const QString& prompt,
                          const QString& localImagesFolder,
                          QLineEdit* target,
                          QLabel* picture,
                          MessageSink& messages)
{
    const QString chosen = SelectFile(
        parent, prompt, QString(), QStringLiteral("Graphics files (gif, jpg, jpeg, bmp)|*.gif;*.jpg;*.jpeg;*.bmp"));
    // Cancelling returns "" before anything is copied or changed.
    if (chosen.isEmpty())
        return QString();
    const QString copy = copyPictureIntoLocalImages(localImagesFolder, chosen);
    if (target)
        target->setText(copy);
    if (picture) {
        // A copy that does not load as a pixmap leaves the label's picture and visibility as they
        // were.
        if (const QPixmap loaded(copy); !loaded.isNull()) {
            picture->setPixmap(loaded);
            picture->setVisible(true);
        }
    }
    if (isBmpPicture(copy))
        messages.inform(bmpPictureTip(), QStringLiteral("Web Site Tip"), MessageIcon::Information);
    return copy;
}

} // namespace zembra
