#pragma once

#include "site_data/database.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/result.h"

#include <QString>
#include <QStringList>

// Filing the current page under a Topic and Subject, and renaming a Topic or Subject across
// the site: the data work of the Topic and Subject picker.
namespace zembra {

enum class FilingLevel
{
    Topic,   // the page's Category
    Subject, // the page's Section
};

// The names the picker offers: with "Show Default Topics" the site's default Topics (or the
// default Subjects of the topic) together with those in use, otherwise only those in use.
Result<QStringList>
filingChoices(const Database& site, FilingLevel level, bool showDefaultTopics, const QString& topic);

// Files the current page under the chosen name. When it equals the value the picker opened
// with nothing changes; otherwise the page's Topic, Subject and page numbers become 0 (the
// numbering places it first in its new Subject) and the page is saved. Its PageOrder stays.
// When the page cannot be saved it keeps its stored filing.
Status fileCurrentPageUnder(SiteSession& session, FilingLevel level, const QString& original, const QString& chosen);

// Add New: files the page under a new name; an empty answer says "No Topic or Subject was
// added" and changes nothing. Gives whether the page was filed.
Result<bool> fileCurrentPageUnderNewName(
    SiteSession& session, MessageSink& messages, FilingLevel level, const QString& original, const QString& answer);

// Rename: gives every page filed under `selection` the answer (untrimmed) instead; a Subject is
// renamed in every Topic. A blank answer says "No Topic or Subject was rename" and changes
// nothing. Renaming to a name already in use merges the two. Pending edits of the current page
// are saved first and the page is read again afterwards. Gives false only after the message.
Result<bool> renameTopicOrSubject(
    SiteSession& session, MessageSink& messages, FilingLevel level, const QString& selection, const QString& answer);

// The editor's boxes: the page's Category, or "Personal" when it has none; its Section, or "Me".
QString filedTopic(const FieldRecord& page);
QString filedSubject(const FieldRecord& page);

} // namespace zembra
