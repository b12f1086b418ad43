#pragma once

#include <QList>
#include <QString>

// The addresses a generated page refers to, and where each leads inside the generated site.
namespace zembra {

// One address of a page: the tag and attribute it stands in (both lower case) and the
// address with its character entities decoded.
struct HtmlReference
{
    QString tag;
    QString attribute; // "href", "src" or "background"
    QString address;
};

// Every href, src and background address of an HTML text, in text order. Comments and the
// bodies of scripts and styles are passed over: what a script writes is not an address of
// the page.
QList<HtmlReference> htmlReferences(const QString& html);

// Where an address of a page leads, seen from the generated site's folder.
struct SiteAddress
{
    enum class Kind
    {
        NotChecked, // another site, e-mail, a script, a place on the same page, the host's own root
        LocalFile,  // a file on this computer (file: or a drive letter), which no visitor can open
        Outside,    // a relative address that climbs above the site's folder
        InSite,     // a file or folder of the site
    };
    Kind kind = Kind::NotChecked;
    // InSite: the path relative to the site's folder ("images/photo.gif"; "" for the site's
    // folder itself), without query or fragment, percent-encoding decoded.
    QString path;
    // InSite: the address names a folder (it ends in "/"), which a web server answers with
    // its index page.
    bool folder = false;
};

// Resolves an address written in a page of the site's folder pageFolder ("articles", or ""
// for a page at the top).
SiteAddress siteAddress(const QString& address, const QString& pageFolder);

} // namespace zembra
