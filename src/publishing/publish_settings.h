#pragma once

#include "publishing/ftp_runner.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"
#include "support/messages.h"
#include "support/result.h"

#include <optional>

#include <QString>
#include <QStringList>

// The rules of the "Publish to Web" tab and of the login dialog, as operations on the open
// site's live settings, so that they run without a window.
namespace zembra {

// One row of ZBR.CFN's Providers table.
struct ProviderPreset
{
    QString provider;
    QVariant ftpDestination; // Null when the preset has none
    QVariant ftpRoot;
    QVariant accountAddress;
    QString description;
    QString homepage;
    QString joiningPage;
};

// The preset named exactly so (letter case aside), or nothing.
Result<std::optional<ProviderPreset>> findProvider(const ProgramContext& context, const QString& name);

// The names offered in the tab's provider list, and in the free web space window; sorted.
Result<QStringList> listedProviders(const ProgramContext& context);
Result<QStringList> freeProviders(const ProgramContext& context);

// What the tab shows after a provider has been chosen.
struct ProviderChoice
{
    bool showAdvancedSettings = false; // "[Other]" ticks "Show advanced FTP settings"
    bool openFreeWebSpace = false;     // a "(FREE)" name opens the free web space window
    bool showPublishFrame = false;
};

// Choosing a provider in cmbProvider: stores it in Provider and fills Ftp_Destination,
// Ftp_Root, Account_address and (when empty) Ftp_Dir from its preset.
Result<ProviderChoice>
ChooseProvider(SiteSession& session, const ProgramContext& context, const QString& name, MessageSink& messages);

// The normal forms kept when the Ftp_Root and Ftp_Dir boxes are left.
QString normalFtpRoot(const QString& value);
QString normalFtpDir(const QString& value);
void leaveFtpRootBox(SiteSettings& settings);
void leaveFtpDirBox(SiteSettings& settings);

// Stores the connection protection under the Other_Value key FtpSecurity.
void setFtpSecurity(SiteSettings& settings, FtpSecurity security);
FtpSecurity getFtpSecurity(const SiteSession& session);

// The address the site's home page has once published:
// Account_address + "/" (unless it ends with one) + Ftp_Dir + "articles/art-N.htm".
Result<QString> publishedHomePageAddress(SiteSession& session, const ProgramContext& context);

// What the login dialog shows and what its OK hands over.
struct LoginEntry
{
    QString user;
    QString password;
    bool rememberPassword = false; // "Remember my password here" (Save_Password)
    bool submit = false;           // "Submit my site to Glintsites, so I get more visitors"
};

// The dialog's boxes when it opens: the stored account and the submission setting.
LoginEntry loginDefaults(const SiteSession& session);

// The dialog's OK before the publish: stores the user name, the password only when it is to
// be remembered, Save_Password and SubmitToGlintsites, and fills Account_address from the
// provider's preset with this user name. The caller then publishes with the entry's account.
Status acceptLogin(SiteSession& session, const ProgramContext& context, const LoginEntry& entry);

} // namespace zembra
