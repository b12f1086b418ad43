#pragma once

#include <functional>

namespace zembra {

// Ends the program at once with an exit code: the event loop stops and no window runs its
// closing steps. Before the event loop runs, the process exits directly.
void endProgram(int exitCode);

// Test hook: replaces what endProgram does (a test records the request instead of ending);
// gives the handler it replaces. An empty handler restores the real ending.
using ProgramEndHandler = std::function<void(int exitCode)>;
ProgramEndHandler setProgramEndHandler(ProgramEndHandler handler);

} // namespace zembra
