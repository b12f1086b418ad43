#pragma once

#include <functional>

#include <QString>

namespace zembra {

// Reports the progress of long work: a status text and, when known, a percentage (else -1).
// The GUI shows it in its status labels and progress bar and lets window events run.
using ProgressCallback = std::function<void(const QString& text, int percent)>;

} // namespace zembra
