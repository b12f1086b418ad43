/*
 * Formats an ErrorDetails as message text and shows it in a critical box with only an OK button,
 * ending the program afterwards unless told to continue.
 */
#include "gui_support/report_error_box.h"

#include "gui_support/message_box_sink.h"
#include "support/program_end.h"

namespace zembra {

QString reportErrorText(const ErrorDetails& error)
{
    return error.description + QLatin1Char('\n') + error.source + QStringLiteral(" generated error no") +
           QString::number(error.number);
}

void ReportError(const QString& procedure, bool continueAfter, const ErrorDetails& error, QWidget* parent)
{
    ShowMessageBox(parent,
                   reportErrorText(error),
                   QStringLiteral("ERROR in ") + procedure,
                   MessageButtons::Ok,
                   MessageIcon::Critical);
    // The exit comes only after ShowMessageBox returns, so the error is shown before the program
    // ends.
    if (!continueAfter)
        endProgram(1);
}

} // namespace zembra
