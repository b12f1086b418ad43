/*
 * Shows an error as a critical message box and, unless told to go on, ends the program with code
 * 1.
 */
#include "support/report_error_box.h"

#include "support/message_box_sink.h"
#include "support/program_end.h"

namespace zembra {

QString ReportErrorText(const ErrorDetails& error)
{
    // Example: description "Disk full", source "Publish" and number 28 give "Disk full", a line
    // break, then "Publish generated error no28", with no blank before the number.
    return error.description + QLatin1Char('\n') + error.source + QStringLiteral(" generated error no") +
           QString::number(error.number);
}

void ReportError(const QString& procedure, bool continueAfter, const ErrorDetails& error, QWidget* parent)
{
    ShowMessageBox(parent,
                   ReportErrorText(error),
                   QStringLiteral("ERROR in ") + procedure,
                   MessageButtons::Ok,
                   MessageIcon::Critical);
    if (!continueAfter)
        EndProgram(1);
}

} // namespace zembra
