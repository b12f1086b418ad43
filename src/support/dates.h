#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace zembra {

// A date in the "medium date" form: day, abbreviated month name, year ("14-Mar-24"),
// with the system's month names.
QString mediumDate(const QDate& date);

// A date and time in the system's general form: its short date and the time of day.
QString generalDate(const QDateTime& moment);

} // namespace zembra
