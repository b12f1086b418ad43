/*
 * Formats dates with the system locale: medium dates with a fixed day, month name, two-digit year
 * pattern, general dates as the short date plus a 24-hour time.
 */
#include "support/dates.h"

#include <QLocale>

namespace zembra {

QString mediumDate(const QDate& date)
{
    return QLocale::system().toString(date, QStringLiteral("dd-MMM-yy"));
}

QString generalDate(const QDateTime& moment)
{
    const QLocale locale = QLocale::system();
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QStringLiteral("HH:mm:ss"));
}

} // namespace zembra
