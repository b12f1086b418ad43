#pragma once

#include <optional>

#include <QString>

class QWidget;

namespace zembra {

// The value a control keeps in a settings string: a text box, combo box or list box gives
// its text between double quotes, a check box "0" or "1" (or "2" when partly checked), an
// option button "True" or "False"; other controls give nothing. A double quote inside a text
// is kept as an apostrophe, since a quoted value ends at the next double quote.
std::optional<QString> controlValue(const QWidget* control);

// Puts a value read from a settings string into a control; gives whether the control took
// it. A check box or option button keeps its state when the value is not one of its own.
bool setControlValue(QWidget* control, const QString& value);

// SaveControls: every named control placed directly in the frame writes its value into the
// settings text under its objectName; gives the new text.
QString SaveControls(const QWidget* frame, const QString& text);

// LoadControls: every named control placed directly in the frame takes the value kept under
// its objectName in the settings text ("" when absent).
void LoadControls(QWidget* frame, const QString& text);

} // namespace zembra
