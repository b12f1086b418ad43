#pragma once

#include <QString>

namespace zembra {

// The text and title of the box that reports an unexpected error in a procedure.
struct ErrorReport
{
    QString text;
    QString title;
};

// description, a line break, the source, " generated error no" and the number (no blank
// before it); titled "ERROR in " + the procedure.
inline ErrorReport
makeErrorReport(const QString& procedure, const QString& description, const QString& source, int number)
{
    return {description + QLatin1Char('\r') + source + QStringLiteral(" generated error no") + QString::number(number),
            QStringLiteral("ERROR in ") + procedure};
}

} // namespace zembra
