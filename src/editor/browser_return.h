#pragma once

#include "site_data/site_session.h"

#include <QString>

namespace zembra {

// Which record a page of the generated site shows, read from its address.
struct BrowserPage
{
    enum class Kind
    {
        NotASitePage,     // no page of the generated site
        Article,          // articles/art-<ArtID>.htm
        TopicHighlight,   // categories/cat-<topic>.htm
        SubjectHighlight, // sections/sect-<subject>.htm
    };
    Kind kind = Kind::NotASitePage;
    qint64 artId = 0;
    QString namePrefix; // highlight pages: the start of the Topic or Subject name
};

// Reads the folder and file name at the end of an address: an article page gives its ArtID,
// a highlight page the text after its first "-" up to the next "-" or ".". Only the last two
// parts of the address count, so the working folder's own name never changes the answer.
BrowserPage browserPageOf(const QString& address);

// Makes current the first page (in the editor's order) whose Topic (or Subject) begins with
// the prefix, compared without regard to case. Gives whether such a page was found.
Result<bool> moveToFirstPageFiledUnder(SiteSession& session, bool byTopic, const QString& prefix);

} // namespace zembra
