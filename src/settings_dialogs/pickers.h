#pragma once

#include <QString>

class QLineEdit;

// The settings dialogs never take colour numbers or font names typed in: these open the colour
// or font dialog and write the choice into a text control.
namespace zembra {

// Lets the user choose a colour and stores it (RRGGBB) as the control's whole text, or under
// the key of the settings string the control holds. False when the user cancelled.
bool ColourPicker(QLineEdit* control, const QString& key = QString());

// Lets the user choose face, size, bold and italic and stores them into the control's font
// settings string. False when the user cancelled.
bool FontPicker(QLineEdit* control);

} // namespace zembra
