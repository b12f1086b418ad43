/*
 * Ends the program through a replaceable handler: a set handler gets the code, else a running
 * event loop exits, else the process does.
 */
#include "support/program_end.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QThread>

namespace zembra {

namespace {

ProgramEndHandler& endHandler()
{
    static ProgramEndHandler handler;
    return handler;
}

} // namespace

void endProgram(int exitCode)
{
    if (endHandler()) {
        endHandler()(exitCode);
        return;
    }
    // A loop level above zero means an event loop is running in this thread.
    if (QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(exitCode);
        return;
    }
    std::exit(exitCode);
}

ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler)
{
    ProgramEndHandler previous = std::move(endHandler());
    endHandler() = std::move(handler);
    return previous;
}

} // namespace zembra
