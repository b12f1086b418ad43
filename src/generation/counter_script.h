#pragma once

#include "generation/generation_context.h"

#include <QString>

namespace zembra {

// The outside hit-counter service: its name, home page, counter picture (up to "/id=") and
// the page where a site's owner opens an account.
inline const QString CounterServiceName = QStringLiteral("SiteTally");
inline const QString CounterHomeAddress = QStringLiteral("http://www.sitetally.example/");
inline const QString CounterPictureAddress = QStringLiteral("http://count.sitetally.example/counter");
inline const QString CounterSignUpAddress = QStringLiteral("http://www.sitetally.example/signup/");

// The hit-counter service's script for the head of index.htm, for the account number kept
// under the Other_Value key Counter_Acc_No; "" when none is set.
QString Counter_Script_HTML(const BuildContext& context);

} // namespace zembra
