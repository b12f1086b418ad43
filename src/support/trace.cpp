/*
 * Defines both logging categories, each showing warnings and above by default.
 */
#include "support/trace.h"

namespace zembra {

Q_LOGGING_CATEGORY(zembraTrace, "zembra.trace", QtWarningMsg)
Q_LOGGING_CATEGORY(zembraLog, "zembra", QtWarningMsg)

} // namespace zembra
