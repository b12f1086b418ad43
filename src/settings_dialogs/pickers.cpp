/*
 * Moves between the settings' colour numbers and QColor, and runs Qt's own colour and font
 * dialogs, each started from what the text control already holds. Only on Accept is the choice
 * written back into the control's text, through withChosenColour or withChosenFont. Cancel leaves
 * the text as it was and returns false.
 */
#include "settings_dialogs/pickers.h"

#include "support/colour_and_font_texts.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QLineEdit>

namespace zembra {

namespace {

// A colour number has red in its low byte, then green, then blue.
QColor colourOfNumber(qint64 number)
{
    // Each channel is one byte. For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 numberOfColour(const QColor& colour)
{
    // The inverse of colourOfNumber: red 0x56, green 0x34 and blue 0x12 give 0x123456 again.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

} // namespace

bool ColourPicker(QLineEdit* control, const QString& key)
{
    // The starting colour is read from the control's text, either under the key or from the whole
    // text when the key is empty.
    QColorDialog dialog(colourOfNumber(colourPickerStart(control->text(), key)), control->window());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("colourDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The chosen colour replaces only the keyed part of the text, or the whole text when there is
    // no key.
    control->setText(withChosenColour(control->text(), key, numberOfColour(dialog.selectedColor())));
    return true;
}

bool FontPicker(QLineEdit* control)
{
    const FontChoice start = fontPickerStart(control->text());
    QFont font(start.face);
    // A size of zero or less keeps the default point size of the QFont built from the face.
    if (start.size > 0)
        font.setPointSizeF(start.size);
    font.setBold(start.bold);
    font.setItalic(start.italic);
    QFontDialog dialog(font, control->window());
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("fontDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont chosen = dialog.selectedFont();
    FontChoice choice;
    choice.face = chosen.family();
    choice.size = chosen.pointSizeF();
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    control->setText(withChosenFont(control->text(), choice));
    return true;
}

} // namespace zembra
