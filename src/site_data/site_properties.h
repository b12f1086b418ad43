#pragma once

#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"

#include <QList>
#include <QString>
#include <QStringList>

// What the site properties dialog does to data: the checks before it opens, the lists it
// offers, the repairs of a missing background or banner, and the directory submission
// frequency it keeps in range. The dialog edits a SettingsEdit of the session's settings.
namespace zembra {

inline const QString NoSiteOpenMessage = QStringLiteral("No site design file open. Use File, Open Site ...");
inline const QString NoConfigurationMessage =
    QStringLiteral("Can not find ZBR configuration file. Please reinstall ZBR");
inline const QString MissingBackgroundMessage =
    QStringLiteral("Can not find background graphic file. Background will default to white.");
inline const QString MissingBannerMessage =
    QStringLiteral("Can not find banner image file. Banner will default to standard image.");

// The opening checks: a site is open and its file is there, and ZBR.CFN is beside the
// program. Shows the first check's message that fails and gives false.
bool SitePropertiesCanOpen(const QString& sitePath, const ProgramContext& context, MessageSink& messages);

// One entry of the home-page list: a page's title, standing for its number.
struct HomePageChoice
{
    qint64 artId = 0;
    QString title;
};

// Every page of the site in table order (by ArtID), the current page with the title as typed.
Result<QList<HomePageChoice>> homePageChoices(const SiteSession& session);

// The directory's categories, from ZBR.CFN's Submit_Categories in alphabetical order.
Result<QStringList> submitCategories(const ProgramContext& context);

// A background value names a picture when it is a full path (a Windows one included);
// anything else is a colour.
bool isPictureBackground(const QString& value);

// The colour of a background colour value (RRGGBB) as red, green and blue; white for an
// empty or blank value, which gives the pages no colour of their own.
struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
};
Rgb backgroundColour(const QString& value);

// SubmitFrequency from 0 to 2 stays; anything else (a missing key included) is 0.
QString normalisedSubmitFrequency(const QString& stored);

// The opening repairs, saved at once: a background picture that no longer exists becomes
// white ("FFFFFF"), and a banner that is empty or no longer exists becomes the standard
// banner in LocalImages, each after its message.
Status repairSiteImages(SiteSession& session, const ProgramContext& context, MessageSink& messages);

// The site properties dialog's copy of the settings: the submission frequency comes in range
// in it (and is stored with it on Apply).
SettingsEdit openSitePropertiesEdit(const SiteSession& session);

} // namespace zembra
