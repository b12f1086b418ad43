#pragma once

#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/result.h"

#include <QString>

namespace zembra {

// Preview_Page: writes one page of the site into the working folder's articles folder, as the
// whole build would, with the program's logo and the site background copied beside it. Gives
// the page file's path; "" after the message "Can not view this page, check that 'Publish this
// page' is ticked." when the page is not published (nothing is written then).
Result<QString> Preview_Page(SiteSession& session, const ProgramContext& context, MessageSink& messages, qint64 artId);

} // namespace zembra
