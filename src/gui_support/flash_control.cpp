#include "gui_support/flash_control.h"

#include "support/folders.h"

#include <QPointer>
#include <QWidget>

namespace zembra {

void FlashControl(QWidget* control, int times)
{
    const QPointer<QWidget> flashed(control);
    for (int i = 0; i < times && flashed; ++i) {
        flashed->hide();
        WaitTenths(6);
        if (!flashed)
            return;
        flashed->show();
        WaitTenths(6);
    }
}

} // namespace zembra
