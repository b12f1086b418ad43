/*
 * Reads provider presets from the program's configuration database, opened read-only, and writes a
 * chosen preset into the open site's live settings. ChooseProvider and acceptLogin both fill
 * Account_address from the preset by putting a user name in place of "[username]". ChooseProvider
 * uses the stored Ftp_Username, acceptLogin the name just typed, so the address follows the login
 * only when the provider was chosen first. The normal and leave functions keep Ftp_Root and
 * Ftp_Dir in the forms that publishedHomePageAddress joins into one address.
 */
#include "publishing/publish_settings.h"

#include "support/paths.h"
#include "support/settings_strings.h"
#include "support/text.h"
#include "support/trace.h"

#include <algorithm>

namespace zembra {

namespace {

const QString OtherProvider = QStringLiteral("[Other]");
const QString UserPlaceholder = QStringLiteral("[username]");

Result<Database> openConfig(const ProgramContext& context)
{
    return Database::open(context.ConfigPath(), FileKind::Configuration, Database::Access::ReadOnly);
}

Result<QStringList> sortedProviderNames(const ProgramContext& context, const QString& sql)
{
    auto names = FillListFromConfig(context, sql);
    if (!names)
        return names;
    // Letter case is ignored in the order, so "alpha" comes before "Beta".
    std::sort(names->begin(), names->end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString filledAddress(const QVariant& preset, const QString& user)
{
    return ReplaceText(preset.toString(), UserPlaceholder, user);
}

QString otherProviderMessage(const ProgramContext& context)
{
    auto free = FillListFromConfig(context,
                                   QStringLiteral("select provider as field1 from providers "
                                                  "where list <> 0 and free <> 0 order by provider"));
    // The free provider named in the message is the first such row by name; when the query fails
    // or finds none, the name is left empty.
    const QString freeName = free && !free->isEmpty() ? free->front() : QString();
    return QStringLiteral("You can publish to any Internet Provider that has an FTP server (quality providers do "
                          "this)\nFind out your providers server and enter in the advanced settings. \n\n") +
           QStringLiteral("Alternatively select ") + freeName + QStringLiteral(" and get web space free and online");
}

} // namespace

Result<std::optional<ProviderPreset>> findProvider(const ProgramContext& context, const QString& name)
{
    auto config = openConfig(context);
    if (!config)
        return config.failure();
    auto row = config->selectFirst(QStringLiteral("select * from providers where provider = ? collate nocase"), {name});
    if (!row)
        return row.failure();
    // No matching row is a success with no preset, not a failure.
    if (!row->has_value())
        return std::optional<ProviderPreset>();
    const Row& preset = **row;
    return std::optional<ProviderPreset>(ProviderPreset{
        preset.text(QStringLiteral("provider")),
        preset.value(QStringLiteral("ftp_destination")),
        preset.value(QStringLiteral("ftp_root")),
        preset.value(QStringLiteral("account_address")),
        preset.text(QStringLiteral("Description")),
        preset.text(QStringLiteral("Homepage")),
        preset.text(QStringLiteral("Joining_Page")),
    });
}

Result<QStringList> listedProviders(const ProgramContext& context)
{
    return sortedProviderNames(context, QStringLiteral("select provider as field1 from providers where list <> 0"));
}

Result<QStringList> freeProviders(const ProgramContext& context)
{
    return sortedProviderNames(context, QStringLiteral("select provider as field1 from providers where free <> 0"));
}

Result<ProviderChoice>
ChooseProvider(SiteSession& session, const ProgramContext& context, const QString& name, MessageSink& messages)
{
    TraceProc(QStringLiteral("cmbProvider_Click, frmZembra, Form Module"), name);
    SiteSettings& settings = session.settings();
    settings.setValue(QStringLiteral("Provider"), name);
    ProviderChoice choice;
    // "[Other]" shows its message and then goes on like any other name to the preset lookup and
    // the publish frame.
    if (name == OtherProvider) {
        messages.inform(
            otherProviderMessage(context), QStringLiteral("Setting ISP Properties"), MessageIcon::Information);
        choice.showAdvancedSettings = true;
    }
    // A "(FREE)" name returns before any preset is applied, although Provider has already been
    // stored.
    if (name.contains(QLatin1String("(FREE)"))) {
        choice.openFreeWebSpace = true;
        return choice;
    }
    auto preset = findProvider(context, name);
    if (!preset)
        return preset.failure();
    if (*preset) {
        const ProviderPreset& row = **preset;
        settings.setValue(QStringLiteral("Ftp_Destination"), NullTo(row.ftpDestination, QStringLiteral(" ")));
        settings.setValue(QStringLiteral("Ftp_Root"), NullTo(row.ftpRoot, QStringLiteral(" ")));
        settings.setValue(QStringLiteral("Account_address"),
                          filledAddress(row.accountAddress, settings.text(QStringLiteral("Ftp_Username"))));
        // Ftp_Dir is filled only while empty: a site file "Shop.v2.zbr" gives Safe_Chars of
        // "shop/".
        if (settings.text(QStringLiteral("Ftp_Dir")).isEmpty()) {
            // The site file's name up to its first "." (a "." in a folder name does not count).
            const QString siteName = GetField(FileNameOf(session.sitePath()).toLower(), QStringLiteral("."), 0);
            settings.setValue(QStringLiteral("Ftp_Dir"), Safe_Chars(siteName + QLatin1Char('/')));
        }
    }
    choice.showPublishFrame = true;
    return choice;
}

QString normalFtpRoot(const QString& value)
{
    QString root = value;
    // Ftp_Root always ends in "/" and is lower-cased: "/Public_HTML" becomes "/public_html/", and
    // an empty value becomes "/".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return root.toLower();
}

QString normalFtpDir(const QString& value)
{
    // An empty Ftp_Dir stays empty, "/" alone becomes empty, and "Site" becomes "site/".
    if (value.isEmpty())
        return value;
    QString folder = value;
    if (folder == QLatin1String("/"))
        folder.clear();
    else if (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    else if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder.toLower();
}

void leaveFtpRootBox(SiteSettings& settings)
{
    settings.setValue(QStringLiteral("Ftp_Root"), normalFtpRoot(settings.text(QStringLiteral("Ftp_Root"))));
}

void leaveFtpDirBox(SiteSettings& settings)
{
    const QString value = settings.text(QStringLiteral("Ftp_Dir"));
    // An empty box is left alone, so ChooseProvider still finds Ftp_Dir empty and fills it from
    // the site's name.
    if (!value.isEmpty())
        settings.setValue(QStringLiteral("Ftp_Dir"), normalFtpDir(value));
}

void setFtpSecurity(SiteSettings& settings, FtpSecurity security)
{
    // The texts hold blanks, so the value goes between double quotes.
    settings.setOtherValue(QStringLiteral("FtpSecurity"),
                           QLatin1Char('"') + ftpSecurityText(security) + QLatin1Char('"'));
}

FtpSecurity getFtpSecurity(const SiteSession& session)
{
    return ftpSecurityFromText(session.GetOtherValue(QStringLiteral("FtpSecurity")));
}

Result<QString> publishedHomePageAddress(SiteSession& session, const ProgramContext& context)
{
    auto home = session.HomepageAddress(false, context.TempFolder());
    if (!home)
        return home;
    const SiteSettings& settings = session.settings();
    QString address = settings.text(QStringLiteral("Account_address"));
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return QString(address + settings.text(QStringLiteral("Ftp_Dir")) + *home);
}

LoginEntry loginDefaults(const SiteSession& session)
{
    const SiteSettings& settings = session.settings();
    return LoginEntry{
        settings.text(QStringLiteral("Ftp_Username")),
        settings.text(QStringLiteral("Ftp_Password")),
        settings.yes(QStringLiteral("Save_Password")),
        session.GetOtherValue(QStringLiteral("SubmitToGlintsites"), QStringLiteral("0")) == QLatin1String("1"),
    };
}

Status acceptLogin(SiteSession& session, const ProgramContext& context, const LoginEntry& entry)
{
    TraceProc(QStringLiteral("cmdOK_Click, frmLogin, Form Module"));
    SiteSettings& settings = session.settings();
    // An unremembered password is cleared from the site, so it lives only in the entry used for
    // this publish.
    settings.setValue(QStringLiteral("Ftp_Password"), entry.rememberPassword ? entry.password : QString());
    settings.setValue(QStringLiteral("Ftp_Username"), entry.user);
    settings.setYes(QStringLiteral("Save_Password"), entry.rememberPassword);
    // The settings are saved before Account_address and SubmitToGlintsites change, so those two
    // stay unsaved in the live settings until the next saveSettings, such as the one in
    // prepareToPublish.
    if (auto saved = session.saveSettings(); !saved)
        return saved;
    const QString provider = settings.text(QStringLiteral("Provider"));
    // Under "[Other]" Account_address keeps whatever was entered, and a provider without a preset
    // keeps its address too.
    if (provider != OtherProvider) {
        auto preset = findProvider(context, provider);
        if (!preset)
            return preset.failure();
        if (*preset)
            settings.setValue(QStringLiteral("Account_address"), filledAddress((*preset)->accountAddress, entry.user));
    }
    settings.setOtherValue(QStringLiteral("SubmitToGlintsites"),
                           entry.submit ? QStringLiteral("1") : QStringLiteral("0"));
    return {};
}

} // namespace zembra
