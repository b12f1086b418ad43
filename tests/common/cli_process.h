#pragma once

#include <QString>
#include <QStringList>

namespace zembra::test {

// What a finished zembra-cli process gave back; exitCode -1 when it crashed or timed out.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs programFolder/zembra-cli with the arguments and no input; with a home folder, HOME
// points there so the working folders stay inside the test's own folder.
CliRun runZembraCli(const QString& programFolder, const QStringList& arguments, const QString& home = QString());

} // namespace zembra::test
