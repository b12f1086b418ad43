/*
 * Builds what a site directory needs to list a published site: where to send the details, a
 * one-line details file, and an FTP script that uploads it. readDirectoryEndpoint starts from
 * fixed values and takes any non-blank replacement from the configuration's Options row.
 * SubmitSiteDetails checks the contact email, writes the details file in the temporary folder,
 * then calls WriteSubmitScript. Every failure there is told to the user and gives nothing.
 */
#include "publishing/directory_submission.h"

#include "publishing/ftp_script.h"
#include "support/dates.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/settings_strings.h"
#include "support/text.h"
#include "support/trace.h"

namespace zembra {

namespace {

const QString DefaultDirectoryHost = QStringLiteral("ftp.glintsites.example");
const QString DefaultDirectoryAddress = QStringLiteral("http://www.glintsites.example/");

Status writeDetailsFile(const QString& path, const QString& line)
{
    // CRLF ends the single line, and the file is replaced rather than appended to.
    return writeFileReplacing(path, QString(line + QStringLiteral("\r\n")).toUtf8());
}

// account_address + "/" + ftp_dir + the home page, without doubling a "/" the address ends with.
QString homePageAddress(const SiteSettings& settings)
{
    // Example: address A, ftp_dir d/ and Homepage_ArtID 7 give A/d/articles/art-7.htm. No '/' is
    // added after ftp_dir, so any slash there must come from its value.
    QString address = settings.text(QStringLiteral("account_address"));
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address + settings.text(QStringLiteral("ftp_dir")) + QStringLiteral("articles/art-") +
           settings.text(QStringLiteral("Homepage_ArtID")) + QStringLiteral(".htm");
}

} // namespace

DirectoryEndpoint readDirectoryEndpoint(const ProgramContext& context)
{
    DirectoryEndpoint endpoint{DefaultDirectoryHost, DefaultDirectoryAddress};
    // Opened read-only; a configuration that cannot be opened leaves both fixed values in place.
    auto config = Database::open(context.ConfigPath(), FileKind::Configuration, Database::Access::ReadOnly);
    if (!config)
        return endpoint;
    // A ZBR.CFN made before these fields existed has no such columns: the fixed values stay.
    auto row = config->selectFirst(QStringLiteral("select * from Options"));
    // A failed query and an empty Options table both keep the fixed values.
    if (!row || !row->has_value())
        return endpoint;
    const QString host = (*row)->text(QStringLiteral("Directory_Ftp_Host")).trimmed();
    const QString address = (*row)->text(QStringLiteral("Directory_Address")).trimmed();
    // Each field replaces its fixed value on its own; a field that is blank after trimming is
    // ignored.
    if (!host.isEmpty())
        endpoint.ftpHost = host;
    if (!address.isEmpty())
        endpoint.webAddress = address;
    return endpoint;
}

std::optional<QString> SubmitSiteDetails(const PublishEnvironment& environment)
{
    TraceProc(QStringLiteral("SubmitSiteDetails, FTP, Module"));
    const SiteSettings& settings = environment.session.settings();
    // A null address and a malformed one get different messages; both stop before any file is
    // written.
    if (settings.isNull(QStringLiteral("Site_Email"))) {
        environment.messages.inform(QStringLiteral("You can not submit your site if it has not been published or is "
                                                   "without a valid contact email address."),
                                    ProgramTitle,
                                    MessageIcon::None);
        return std::nullopt;
    }
    if (!IsValidEmail(settings.text(QStringLiteral("Site_Email")))) {
        environment.messages.inform(
            QStringLiteral("The email address you have entered is not valid, please try another."),
            ProgramTitle,
            MessageIcon::None);
        return std::nullopt;
    }
    // The name is joined from these parts in order: provider, '-', ftp_username with every '.'
    // turned into '-', '_', field 0 of the site file name split at '.', '_', the home page ID, and
    // .htm. Safe_Chars then limits this name below.
    const QString name =
        settings.text(QStringLiteral("provider")) + QLatin1Char('-') +
        ReplaceChar(settings.text(QStringLiteral("ftp_username")), QLatin1Char('.'), QStringLiteral("-")) +
        QLatin1Char('_') + GetField(FileNameOf(environment.session.sitePath()), QStringLiteral("."), 0) +
        QLatin1Char('_') + settings.text(QStringLiteral("Homepage_ArtID")) + QStringLiteral(".htm");
    // The working folder is kept exactly as it is; only the name is limited to safe characters.
    const QString path = environment.context.TempFolder() + Safe_Chars(name);
    // Nine fields in this order, joined with '|' into the file's one line; the first is the
    // details file's own name.
    const QStringList fields{
        FileNameOf(path),
        generalDate(environment.clock()),
        settings.text(QStringLiteral("Site_Name")),
        settings.text(QStringLiteral("Site_Email")),
        settings.text(QStringLiteral("ftp_destination")) + settings.text(QStringLiteral("ftp_root")),
        homePageAddress(settings),
        settings.text(QStringLiteral("Site_Image")),
        settings.text(QStringLiteral("Site_Description")),
        settings.text(QStringLiteral("Last_Published")),
    };
    if (auto written = writeDetailsFile(path, fields.join(QLatin1Char('|'))); !written) {
        environment.messages.inform(written.error(), ProgramTitle, MessageIcon::Warning);
        return std::nullopt;
    }
    // Written only once the details file exists, since the script's put names that file.
    auto script = WriteSubmitScript(path, environment.context);
    if (!script) {
        environment.messages.inform(script.error(), ProgramTitle, MessageIcon::Warning);
        return std::nullopt;
    }
    return *script;
}

Result<QString> WriteSubmitScript(const QString& detailsPath, const ProgramContext& context)
{
    TraceProc(QStringLiteral("WriteSubmitScript, FTP, Module"));
    const QString path = context.BaseFolder() + QStringLiteral("Submit_ftp.txt");
    // The FTP client runs these in order: the two opening lines, binary mode, the local and remote
    // folders, the put of the full details path, and quit. Two empty lines end the script.
    const QStringList lines{
        QStringLiteral("zb_glintsites"),
        QStringLiteral("hopsack3"),
        QStringLiteral("binary"),
        QStringLiteral("lcd ") + context.BaseFolder(),
        QStringLiteral("cd /pub/"),
        QStringLiteral("put ") + detailsPath,
        QStringLiteral("quit"),
        QString(),
        QString(),
    };
    if (auto written = writePrivateScript(path, lines); !written)
        return written.failure();
    return path;
}

} // namespace zembra
