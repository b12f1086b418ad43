#pragma once

#include "site_data/site_session.h"

#include <QString>

// Settings kept as keys of the site's Other_Value: the advanced options, edited all together,
// and the hit counter's account number.
namespace zembra {

// Opening the advanced options: the settings' pending edits are saved first, so that the
// dialog starts from what the site file holds. Gives the Other_Value text to load from.
Result<QString> beginAdvancedOptions(SiteSession& session);

// "Apply": the new Other_Value text is stored and saved, and the site is marked changed so
// that the next view or publish rebuilds it.
Status applyAdvancedOptions(SiteSession& session, const QString& otherValue);

// The up and down buttons of the advanced options' number boxes: a text that is not a whole
// number counts as 0; up adds 1, down takes 1 away only while the value is above 0.
QString stepUp(const QString& text);
QString stepDown(const QString& text);

// The hit counter's account number (Counter_Acc_No), unsaved edits included.
QString counterAccount(const SiteSession& session);

// Stores the account number (an empty one removes the key) and saves it; the next build or
// publish writes the counter script into Index.htm. Blanks around it are dropped. A number
// with other characters than letters, digits, "-", "_" and "." is refused with a message and
// nothing is stored: it would break the settings string or the script it is written into.
Status setCounterAccount(SiteSession& session, const QString& account);

} // namespace zembra
