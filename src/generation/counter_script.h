#pragma once

#include "generation/generation_context.h"

#include <QString>

namespace zembra {

// The hit-counter service's script for the head of index.htm, for the account number kept
// under the Other_Value key Counter_Acc_No; "" when none is set.
QString Counter_Script_HTML(const BuildContext& context);

} // namespace zembra
