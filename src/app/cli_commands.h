#pragma once

#include <QStringList>
#include <QTextStream>

namespace zembra::cli {

// Output streams of one command-line run: results to out, messages and errors to err.
struct Console
{
    QTextStream& out;
    QTextStream& err;
};

// Runs one zembra-cli command (the arguments after the program name); gives the exit code.
int runCommand(const QStringList& arguments, Console console);

} // namespace zembra::cli
