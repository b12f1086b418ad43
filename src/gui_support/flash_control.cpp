#include "gui_support/flash_control.h"

#include "support/folders.h"

#include <QPointer>
#include <QWidget>

namespace zembra {

void FlashControl(QWidget* control, int times, int tenthMilliseconds)
{
    const QPointer<QWidget> flashed(control);
    if (!flashed)
        return;
    // A hidden control gives its room to the others in its layout: it keeps it while it flashes.
    const QSizePolicy policy = flashed->sizePolicy();
    QSizePolicy keepingRoom = policy;
    keepingRoom.setRetainSizeWhenHidden(true);
    flashed->setSizePolicy(keepingRoom);
    for (int i = 0; i < times && flashed; ++i) {
        flashed->hide();
        WaitTenths(6, tenthMilliseconds);
        if (!flashed)
            return;
        flashed->show();
        WaitTenths(6, tenthMilliseconds);
    }
    if (flashed)
        flashed->setSizePolicy(policy);
}

} // namespace zembra
