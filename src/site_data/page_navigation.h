#pragma once

#include "site_data/database.h"
#include "site_data/site_session.h"
#include "support/result.h"

#include <QList>
#include <QString>

// The go-to-page list and the jump to a page by its title.
namespace zembra {

struct NavigateEntry
{
    QString topic;
    QString subject;
    QString title;
};

// Every page, published or not, in the editor's order; ties by Topic, Subject and title.
Result<QList<NavigateEntry>> navigateList(const Database& site);

// Makes the first page (in the editor's order) with exactly this title the current one. Gives
// false, and leaves the editor where it was, when no page has it.
Result<bool> goToFirstPageTitled(SiteSession& session, const QString& title);

} // namespace zembra
