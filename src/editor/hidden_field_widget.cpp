/*
 * Names the widget and hides it at once, so it is never shown.
 */
#include "editor/hidden_field_widget.h"

namespace zembra {

HiddenFieldWidget::HiddenFieldWidget(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    hide();
}

} // namespace zembra
