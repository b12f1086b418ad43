#include "support/program_names.h"
#pragma once

#include <QString>

class QWidget;

namespace zembra {

// An error as ReportError shows it: what went wrong, where it came from, and its number.
struct ErrorDetails
{
    QString description;
    QString source = ProgramTitle;
    int number = 0;
};

// The box's text: the description, a line break, the source, " generated error no" and the
// number right after it.
QString reportErrorText(const ErrorDetails& error);

// Shows the error in a box titled "ERROR in " + procedure with one OK button; then the caller
// goes on when continueAfter is set, otherwise the program ends (endProgram, exit code 1).
void ReportError(const QString& procedure, bool continueAfter, const ErrorDetails& error, QWidget* parent = nullptr);

} // namespace zembra
