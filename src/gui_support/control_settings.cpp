/*
 * Moves values between the controls placed directly in a frame and a key/value settings text.
 * SaveControls walks the frame's named direct children, turns each into a settings value with
 * controlValue and writes it under the control's objectName with SetKeyValue. LoadControls reads
 * each value back with GetKeyValue and hands it to setControlValue. Check boxes and option buttons
 * are handled first; for other controls the text is looked up by widget type. A control of any
 * other type is skipped when saving and refuses the value when loading.
 */
#include "gui_support/control_settings.h"

#include "support/settings_strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace zembra {

namespace {

// Gives nothing for a widget that holds no text. A list box with no current item gives "" instead,
// so it is still saved, as an empty quoted value.
std::optional<QString> controlText(const QWidget* control)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(control))
        return edit->toPlainText();
    if (const auto* edit = qobject_cast<const QTextEdit*>(control))
        return edit->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* list = qobject_cast<const QListWidget*>(control))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return std::nullopt;
}

bool setControlText(QWidget* control, const QString& value)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(value);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(control)) {
        edit->setPlainText(value);
    } else if (auto* edit = qobject_cast<QTextEdit*>(control)) {
        edit->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box takes any text. A fixed one can only select one of its existing
        // entries: with no entry of that text it gives false and keeps its current selection.
        if (combo->isEditable()) {
            combo->setCurrentText(value);
        } else {
            const int index = combo->findText(value);
            if (index < 0)
                return false;
            combo->setCurrentIndex(index);
        }
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        // The match must be exact; when several items share the text, the first one found becomes
        // current.
        const auto items = list->findItems(value, Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        list->setCurrentItem(items.front());
    } else {
        return false;
    }
    return true;
}

// "True" or "False" in any letter case, or any integer with non-zero meaning true: "-1" gives true
// and "0" gives false. Anything else gives nothing, so the option button keeps its state.
std::optional<bool> truthOf(const QString& value)
{
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number != 0;
}

// A check box's value: 0 unticked, 1 ticked, 2 greyed (partly checked).
QString checkBoxValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked:
        return QStringLiteral("1");
    case Qt::PartiallyChecked:
        return QStringLiteral("2");
    case Qt::Unchecked:
        break;
    }
    return QStringLiteral("0");
}

bool setCheckBox(QCheckBox* box, const QString& value)
{
    bool isNumber = false;
    const int state = value.toInt(&isNumber);
    // Only 0, 1 and 2 are accepted. "3", "" or "yes" give false and leave the box untouched.
    if (!isNumber || state < 0 || state > 2)
        return false;
    // The box is made three-state before the greyed state is set on it.
    if (state == 2)
        box->setTristate(true);
    box->setCheckState(state == 0 ? Qt::Unchecked : state == 1 ? Qt::Checked : Qt::PartiallyChecked);
    return true;
}

// Only direct children take part, so a control inside a group box placed in the frame is not
// reached. A child without an objectName is left out because it has no key to be stored under.
QList<QWidget*> controlsIn(const QWidget* frame)
{
    QList<QWidget*> named;
    for (QWidget* control : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty())
            named << control;
    }
    return named;
}

} // namespace

std::optional<QString> controlValue(const QWidget* control)
{
    if (const auto* box = qobject_cast<const QCheckBox*>(control))
        return checkBoxValue(box);
    if (const auto* option = qobject_cast<const QRadioButton*>(control))
        return option->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    const auto text = controlText(control);
    if (!text)
        return std::nullopt;
    // A double quote inside the text becomes an apostrophe: He said "hi" is stored as "He said
    // 'hi'".
    QString value = *text;
    value.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

bool setControlValue(QWidget* control, const QString& value)
{
    if (auto* box = qobject_cast<QCheckBox*>(control))
        return setCheckBox(box, value);
    if (auto* option = qobject_cast<QRadioButton*>(control)) {
        const auto checked = truthOf(value);
        if (!checked)
            return false;
        option->setChecked(*checked);
        return true;
    }
    return setControlText(control, value);
}

QString SaveControls(const QWidget* frame, const QString& text)
{
    QString result = text;
    // Values are written one after another into the growing text, so each SetKeyValue sees the
    // keys written before it. A control that gives nothing leaves the text as it was.
    for (const QWidget* control : controlsIn(frame)) {
        if (const auto value = controlValue(control))
            result = SetKeyValue(result, control->objectName(), *value);
    }
    return result;
}

void LoadControls(QWidget* frame, const QString& text)
{
    // A missing key gives "". A text box takes that as empty text, while a check box or option
    // button rejects it and keeps its state. Whether each control took its value is not reported.
    for (QWidget* control : controlsIn(frame))
        setControlValue(control, GetKeyValue(text, control->objectName(), QString()));
}

} // namespace zembra
