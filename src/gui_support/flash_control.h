#pragma once

class QWidget;

namespace zembra {

// FlashControl: draws the eye to a control by hiding it for 6 tenths of a second and showing
// it again for 6 tenths, n times; window events keep running meanwhile. A control that goes
// away during the flashing ends it. The control keeps its place while it is hidden, so its
// neighbours do not move. A tenth lasts tenthMilliseconds (tests run the tutorial faster).
void FlashControl(QWidget* control, int times, int tenthMilliseconds = 100);

} // namespace zembra
