#pragma once

#include <QString>

namespace zembra {

// A Topic or Subject name as the site file compares names (its NOCASE columns): the letter
// case of A-Z ignored, every other character as it is.
QString siteNameKey(const QString& name);

} // namespace zembra
