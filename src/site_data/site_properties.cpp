/*
 * Helpers for the site properties dialog. They check before it opens, build its home-page and
 * category lists, and read background values. They also repair missing images in the session's
 * settings and save them, and copy the settings with the submission frequency brought into range.
 * Lists are read fresh on each call: pages from the session's database, and categories from the
 * configuration file opened read-only.
 */
#include "site_data/site_properties.h"

#include "support/colour_and_font_texts.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace zembra {

namespace {

// Kept among the settings' other values, not as a column of its own.
const QString SubmitFrequencyKey = QStringLiteral("SubmitFrequency");
const QString BackgroundField = QStringLiteral("Background_Image");
const QString BannerField = QStringLiteral("Banner");

bool isFile(const QString& path)
{
    // An empty path is refused without asking the file system, and a folder does not count as a
    // file.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

bool SitePropertiesCanOpen(const QString& sitePath, const ProgramContext& context, MessageSink& messages)
{
    TraceProc(QStringLiteral("frmSiteProperties, Form_Load, Form Module"));
    // A site path whose file has gone gets the same message as no site at all.
    if (sitePath.isEmpty() || !isFile(sitePath)) {
        messages.inform(NoSiteOpenMessage, ProgramTitle, MessageIcon::None);
        return false;
    }
    // The configuration file is only checked for being there; it is not opened here.
    if (!isFile(context.ConfigPath())) {
        messages.inform(NoConfigurationMessage, ProgramTitle, MessageIcon::None);
        return false;
    }
    return true;
}

Result<QList<HomePageChoice>> homePageChoices(const SiteSession& session)
{
    auto rows = session.database().select(QStringLiteral("select ArtID, Title from Articles order by ArtID"));
    if (!rows)
        return rows.failure();
    const PageSet& pages = session.pages();
    QList<HomePageChoice> choices;
    choices.reserve(rows->size());
    for (const Row& row : *rows) {
        HomePageChoice choice{row.number(QStringLiteral("ArtID")), row.text(QStringLiteral("Title"))};
        // The current page's title is taken from its record, so a title edited but not yet saved
        // shows in the list.
        if (pages.hasCurrent() && pages.currentId() == choice.artId)
            choice.title = pages.current().text(QStringLiteral("Title"));
        choices << choice;
    }
    return choices;
}

Result<QStringList> submitCategories(const ProgramContext& context)
{
    auto config = Database::open(context.ConfigPath(), FileKind::Configuration, Database::Access::ReadOnly);
    if (!config)
        return config.failure();
    auto rows = config->select(QStringLiteral("select * from Submit_Categories order by category;"));
    if (!rows)
        return rows.failure();
    QStringList categories;
    for (const Row& row : *rows)
        categories << row.text(QStringLiteral("Category"));
    return categories;
}

bool isPictureBackground(const QString& value)
{
    // A Windows path ("C:\pics\sky.gif") kept in a site made elsewhere names a picture too.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // `QDir::isAbsolutePath` follows the running platform, so the pattern also catches "C:/..." or
    // "C:\..." on other systems. A value such as "FFFFFF" matches neither and is a colour.
    return QDir::isAbsolutePath(value) || windowsPath.match(value).hasMatch();
}

Rgb backgroundColour(const QString& value)
{
    // No colour of the pages' own: the browser's white shows.
    if (value.trimmed().isEmpty())
        return Rgb{255, 255, 255};
    // After `SwapColourOrder` and `HexToColour`, red is taken from the lowest byte, green from the
    // next and blue from the third.
    const qint64 number = HexToColour(SwapColourOrder(value.trimmed()));
    return Rgb{int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF)};
}

QString normalisedSubmitFrequency(const QString& stored)
{
    // Only these exact texts pass: " 1", "01" or "3" all become "0".
    const bool inRange = stored == QLatin1String("0") || stored == QLatin1String("1") || stored == QLatin1String("2");
    return inRange ? stored : QStringLiteral("0");
}

Status repairSiteImages(SiteSession& session, const ProgramContext& context, MessageSink& messages)
{
    SiteSettings& settings = session.settings();
    QStringList repaired;
    const QString background = settings.text(BackgroundField);
    // A colour value is never checked. Only a picture path whose file is missing is replaced.
    if (isPictureBackground(background) && !isFile(background)) {
        messages.inform(MissingBackgroundMessage, ProgramTitle, MessageIcon::None);
        settings.setValue(BackgroundField, QStringLiteral("FFFFFF"));
        repaired << BackgroundField;
    }
    const QString banner = settings.text(BannerField);
    // Unlike the background, the banner has no colour to fall back on, so an empty value is
    // replaced too.
    if (banner.isEmpty() || !isFile(banner)) {
        messages.inform(MissingBannerMessage, ProgramTitle, MessageIcon::None);
        settings.setValue(BannerField, QString(context.LocalImagesFolder() + StandardBannerFileName));
        repaired << BannerField;
    }
    // With nothing repaired, nothing is written and the site is not marked changed.
    if (repaired.isEmpty())
        return {};
    session.gSiteChanged = true;
    // Only the names of the repaired fields are passed to be saved.
    return settings.saveFields(session.database(), repaired);
}

SettingsEdit openSitePropertiesEdit(const SiteSession& session)
{
    SettingsEdit edit(session.settings());
    // A missing key reads as "0". The range is fixed in the dialog's copy, so the session's
    // settings change only when that copy is applied.
    const QString stored = edit.otherValue(SubmitFrequencyKey, QStringLiteral("0"));
    edit.setOtherValue(SubmitFrequencyKey, normalisedSubmitFrequency(stored));
    return edit;
}

} // namespace zembra
