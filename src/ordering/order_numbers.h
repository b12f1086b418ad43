#pragma once

#include "site_data/database.h"
#include "site_data/site_session.h"
#include "support/result.h"

#include <QString>

namespace zembra {

// Gives every page that lacks one its Topic, Subject, page and page-title order number.
// A new Topic, Subject or page goes to the top of its list (the highest number is listed
// first); a page filed under an existing Topic or Subject joins its number. Idempotent.
// All numbers are written in one transaction: on failure the site file is unchanged.
Status Assign_Order_Numbers(Database& site);
Status Assign_Order_Numbers(const QString& sitePath);

// Saves the session's pending page and settings edits, then numbers the unnumbered pages.
Status Refresh_Order_Numbers(SiteSession& session);

} // namespace zembra
