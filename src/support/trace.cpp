#include "support/trace.h"

namespace zembra {

Q_LOGGING_CATEGORY(zembraTrace, "zembra.trace", QtWarningMsg)

} // namespace zembra
