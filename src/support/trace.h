#pragma once

#include <QDebug>
#include <QLoggingCategory>
#include <QString>
#include <QVariant>

namespace zembra {

Q_DECLARE_LOGGING_CATEGORY(zembraTrace)
// Problems that the program steps over and goes on (warnings are shown by default).
Q_DECLARE_LOGGING_CATEGORY(zembraLog)

// Records that a procedure (or a stage of one) ran: "Procedure, Module, Kind" plus optional
// context values. Off by default; switch on with QT_LOGGING_RULES="zembra.trace=true".
// It never changes what its caller does.
inline void TraceProc(const QString& identity, const QVariant& value = {}, const QVariant& second = {})
{
    if (!zembraTrace().isDebugEnabled())
        return;
    QDebug line = QMessageLogger().debug(zembraTrace());
    line.noquote() << identity;
    if (value.isValid())
        line << value.toString();
    if (second.isValid())
        line << second.toString();
}

} // namespace zembra
