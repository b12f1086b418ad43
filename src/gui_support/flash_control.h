#pragma once

class QWidget;

namespace zembra {

// FlashControl: draws the eye to a control by hiding it for 6 tenths of a second and showing
// it again for 6 tenths, n times; window events keep running meanwhile. A control that goes
// away during the flashing ends it.
void FlashControl(QWidget* control, int times);

} // namespace zembra
