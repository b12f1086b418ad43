/*
 * Opens and creates site files for the editor. OpenSite refuses a file that is not a site file,
 * upgrades an older format or offers the download for a newer one, loads the session, and then
 * fills in settings defaults. Finally it adds the file to the recent list. Each refusal is shown
 * through the message sink and gives an OpenedSite without a session. CreateNewSite copies the
 * blank site under the chosen name and then goes through OpenSite.
 */
#include "site_data/site_lifecycle.h"

#include "site_data/recent_sites.h"
#include "site_data/site_upgrade.h"
#include "support/file_copy.h"
#include "support/folders.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/settings_strings.h"
#include "support/text.h"
#include "support/trace.h"

#include <QFileInfo>

namespace zembra {

namespace {

// Stored in addressToOpen only when the user answers Yes to the newer-format question.
const QString MakersSite = QStringLiteral("http://www.tollwick.example/upgrade/");

void report(const ProgressCallback& status, const QString& text)
{
    // The callback may be empty; every text is passed with -1 as its second argument.
    if (status)
        status(text, -1);
}

void logSkipped(const QString& step, const QString& path, const QString& error)
{
    qCWarning(zembraLog).noquote() << "OpenSite" << path << step << "skipped:" << error;
}

// Checks the format version; gives the path to open, or nothing when opening stops here.
std::optional<QString>
checkVersion(const QString& path, const ProgramContext& context, OpenedSite& opened, MessageSink& messages)
{
    const auto readVersion = SiteFileVersion(path);
    if (!readVersion) {
        messages.inform(readVersion.error(), ProgramTitle, MessageIcon::Critical);
        return std::nullopt;
    }
    const int fileVersion = *readVersion;
    const int programVersion = ProgramVersion();
    if (fileVersion < programVersion) {
        // The converted file may be at a different path, and opening continues from upgrade.path
        // rather than from the path given.
        const UpgradeResult upgrade = UpgradeSiteFile(path, fileVersion, context.programFolder(), messages);
        if (upgrade.outcome != UpgradeResult::Outcome::Converted)
            return std::nullopt;
        return upgrade.path;
    }
    if (fileVersion > programVersion) {
        const Answer answer =
            messages.ask(QStringLiteral("The site file you are trying to open requires an upgraded version of Zembra."
                                        "\n\nDo you want to upgrade your software now?"),
                         QStringLiteral("Upgrade Tollwick Software"),
                         MessageButtons::YesNo,
                         MessageIcon::Question);
        // Opening stops whether the answer is Yes or No; Yes only leaves the address for the
        // caller.
        if (answer == Answer::Yes)
            opened.addressToOpen = MakersSite;
        return std::nullopt;
    }
    return path;
}

// A banner that is one of the program's own pictures is found in the program folder of the
// program that opens the site: a site made or opened by a copy of the program elsewhere
// names that copy's folder, which this program may not have.
QString programPicture(const QString& banner, const ProgramContext& context)
{
    // For example, a missing "/opt/old/banner.gif" becomes <programFolder>/banner.gif when this
    // program ships a banner.gif; otherwise the banner is left as it is.
    if (QFileInfo(banner).isAbsolute() && QFileInfo::exists(banner))
        return banner;
    const QString name = FileNameOf(banner);
    if (name.isEmpty() || !FileExists(context.programFolder(), name))
        return banner;
    return context.programFolder() + QLatin1Char('/') + name;
}

void fillInBanner(SiteSettings& settings, const ProgramContext& context, const QString& path)
{
    const QString field = QStringLiteral("Banner");
    if (settings.text(field).isEmpty())
        settings.setValue(field, QString(context.programFolder() + QLatin1Char('/') + StandardBannerFileName));
    else if (const QString found = programPicture(settings.text(field), context); found != settings.text(field))
        settings.setValue(field, found);
    const QString banner = settings.text(field);
    // Only banners that the program folder also holds are copied into LocalImages; a user's own
    // picture stays where it is.
    if (!FileExists(context.programFolder(), FileNameOf(banner)))
        return;
    Status status = EnsureFolder(context.LocalImagesFolder());
    if (status)
        status = copyFileReplacing(banner, context.LocalImagesFolder() + FileNameOf(banner));
    // A failed copy is only logged, and the site still opens.
    if (!status)
        logSkipped(QStringLiteral("banner copy"), path, status.error());
}

void prepareSettings(OpenedSite& opened, const ProgramContext& context, const QString& path)
{
    SiteSettings& settings = opened.session->settings();
    opened.showPublishFrame = !settings.text(QStringLiteral("Provider")).isEmpty();
    fillInBanner(settings, context, path);
    if (settings.text(QStringLiteral("Background_Image")).isEmpty())
        settings.setValue(QStringLiteral("Background_Image"), QString(QLatin1String("")));
    opened.startTab = 0;
    if (settings.yes(QStringLiteral("Sticky_Tab"))) {
        TraceProc(QStringLiteral("Sticky Tab, OpenSite, Functions, Module"));
        // A negative or non-numeric Last_Tab_No gives tab 0.
        opened.startTab = std::max(0, settings.otherValue(QStringLiteral("Last_Tab_No"), QStringLiteral("0")).toInt());
    }
    if (settings.text(QStringLiteral("Ftp_Dir")).isEmpty())
        settings.setValue(QStringLiteral("Ftp_Dir"), defaultFtpDir(path));
    opened.showTopicFrame = settings.text(QStringLiteral("File_Under")) == QLatin1String("Topic/Subject");
}

} // namespace

QString defaultFtpDir(const QString& sitePath)
{
    // The part of the file name before its first dot, passed through Safe_Chars: "My Site.zbs"
    // gives Safe_Chars("My Site"), and "a.b.zbs" gives Safe_Chars("a").
    return Safe_Chars(GetField(FileNameOf(sitePath), QStringLiteral("."), 0));
}

OpenedSite OpenSite(const QString& path,
                    ProgramContext& context,
                    RunState& runState,
                    MessageSink& messages,
                    const ProgressCallback& status)
{
    TraceProc(QStringLiteral("OpenSite, Functions, Module"), path);
    OpenedSite opened;
    QString statusText = QStringLiteral("Loading site design file ");
    report(status, statusText);
    // A file that is not a readable site file is refused, never converted into an empty site.
    if (const auto problem = checkDatabaseHeader(path, FileKind::SiteFile)) {
        messages.inform(*problem, ProgramTitle, MessageIcon::Critical);
        return opened;
    }
    const auto sitePath = checkVersion(path, context, opened, messages);
    if (!sitePath)
        return opened;

    auto session = SiteSession::load(*sitePath, runState);
    if (!session) {
        messages.inform(session.error(), ProgramTitle, MessageIcon::Critical);
        return opened;
    }
    opened.session = std::move(*session);
    // A dot is added after each step, so the status shows the progress so far; the empty report at
    // the end clears it.
    report(status, statusText += QLatin1Char('.'));
    prepareSettings(opened, context, *sitePath);
    report(status, statusText += QLatin1Char('.'));
    // The path recorded is the one that was opened, so after an upgrade that is the converted
    // file's path.
    if (auto added = AddRecentSite(context.ConfigPath(), *sitePath); !added)
        logSkipped(QStringLiteral("recent sites"), *sitePath, added.error());
    report(status, QString());
    return opened;
}

QString newSiteFileName(const QString& chosen)
{
    // The check ignores case, so "site.ZBS" or "site.zbs" are kept and "site" becomes "site.ZBS".
    if (chosen.size() >= 4 && chosen.endsWith(QLatin1String(".zbs"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".ZBS");
}

OpenedSite CreateNewSite(const QString& chosen,
                         ProgramContext& context,
                         RunState& runState,
                         MessageSink& messages,
                         const ProgressCallback& status)
{
    if (chosen.isEmpty())
        return {};
    const QString path = newSiteFileName(chosen);
    // This check is needed because copyFileReplacing below would otherwise overwrite an existing
    // file of that name.
    if (QFileInfo::exists(path)) {
        messages.inform(
            QStringLiteral("This file already exists. Please choose another name or delete the file and try again."),
            ProgramTitle,
            MessageIcon::Information);
        return {};
    }
    if (!copyFileReplacing(context.programFolder() + QLatin1Char('/') + BlankSiteFileName, path)) {
        messages.inform(
            QStringLiteral("Sorry! Zembra can not create this file ") + path, ProgramTitle, MessageIcon::Critical);
        return {};
    }
    OpenedSite opened = OpenSite(path, context, runState, messages, status);
    if (opened.session) {
        // prepareSettings fills Ftp_Dir only when it is empty; here it is always set from the new
        // name and saved, so a folder carried in the blank site is not kept.
        opened.session->settings().setValue(QStringLiteral("Ftp_Dir"), defaultFtpDir(path));
        if (auto saved = opened.session->saveSettings(); !saved)
            logSkipped(QStringLiteral("FTP folder"), path, saved.error());
    }
    return opened;
}

} // namespace zembra
