#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zembra::bench {

// The folder of the shared bench scripts (ZEMBRA_BENCH_SCRIPTS, else /work/shared/bench).
QString benchScripts();

// Runs a command; gives its standard output, or "" when it failed (the failure is printed).
QString runProgram(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {});

// Writes an N-page site file at target with the shared generator (100 Topics x 5 Subjects,
// pages unnumbered). False when it failed.
bool generateSite(int pages, const QString& target);

} // namespace zembra::bench
