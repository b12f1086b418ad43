/*
 * Carries out zembra-cli build: parse reads the arguments, buildSite makes an --output folder the
 * context's working folder, and buildThen opens the site, installs the stock pictures, generates
 * the pages, writes Index.htm and then hands the open session to the caller's step. BuildMessages
 * answers the core's questions without a person, so the only Yes it can give is to the format
 * conversion, and only with --upgrade. Exit codes are 2 for a bad command line, 1 when the site is
 * not opened, built or indexed, and otherwise whatever the caller's step returns.
 */
#include "app/cli_build_command.h"

#include "generation/generation_context.h"
#include "generation/site_build.h"
#include "generation/site_files.h"
#include "site_data/program_context.h"
#include "site_data/site_lifecycle.h"
#include "support/program_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zembra::cli {

namespace {

// Printed on err, with exit code 2, whenever parse refuses the command line.
const QString Usage = QStringLiteral("usage: zembra-cli build SITE.zbs [--output DIR] [--upgrade]\n");
// BuildMessages tells the conversion question from every other question only by comparing its
// title with this text.
const QString ConversionTitle = QStringLiteral("Convert site file to newer format");

struct BuildArguments
{
    QString sitePath;
    QString outputFolder;
    bool upgrade = false;
};

// Walks the arguments once. --output takes the next argument whatever it is, even one starting
// with --, and a repeated --output keeps the last value. Gives nothing when --output is last, an
// unknown -- option appears, a second bare argument appears, or no site path is given; for example
// 'a.zbs b.zbs' fails at b.zbs.
std::optional<BuildArguments> parse(const QStringList& arguments)
{
    BuildArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--upgrade")) {
            parsed.upgrade = true;
        } else if (argument == QLatin1String("--output")) {
            // The pre-increment both checks that a value follows and steps onto it, so the loop's
            // own ++i then moves past the value.
            if (++i >= arguments.size())
                return std::nullopt;
            parsed.outputFolder = arguments.at(i);
        } else if (argument.startsWith(QLatin1String("--")) || !parsed.sitePath.isEmpty()) {
            return std::nullopt;
        } else {
            parsed.sitePath = argument;
        }
    }
    if (parsed.sitePath.isEmpty())
        return std::nullopt;
    return parsed;
}

// Messages and warnings go to stderr. The format conversion is agreed to only when asked
// for with --upgrade; every other question is answered No.
class BuildMessages final : public MessageSink
{
public:
    BuildMessages(QTextStream& err, bool upgrade) : m_err(err), m_upgrade(upgrade) {}
    void inform(const QString& text, const QString&, MessageIcon) override
    {
        m_err << text << '\n';
        m_err.flush();
    }
    Answer ask(const QString& text, const QString& title, MessageButtons, MessageIcon) override
    {
        // Yes needs both conditions: --upgrade gives No to every question except the conversion,
        // and the conversion gets No without --upgrade.
        const bool yes = m_upgrade && title == ConversionTitle;
        m_err << text << (yes ? " (answered Yes: --upgrade)\n" : " (answered No)\n");
        if (title == ConversionTitle && !yes)
            m_err << "Run again with --upgrade to convert it.\n";
        m_err.flush();
        return yes ? Answer::Yes : Answer::No;
    }

private:
    QTextStream& m_err;
    bool m_upgrade;
};

} // namespace

// The steps run in a fixed order. Stock pictures are installed before the site is opened, and a
// failure there is only a warning. Index.htm is written only after ViewSite reports Built, because
// its target is the built session's home page address.
int buildThen(const SiteBuildRequest& request, ProgramContext& context, Console console, const AfterBuild& then)
{
    RunState runState;
    BuildMessages messages(console.err, request.upgrade);
    // Pictures named by file name alone are the stock pictures, kept in LocalImages.
    Status installed =
        QDir().mkpath(context.LocalImagesFolder())
            ? InstallGraphicsFiles(context)
            : Status(Failure{QStringLiteral("%1 could not be created").arg(context.LocalImagesFolder())});
    // The build goes on without the stock pictures; only a warning goes through messages.
    if (!installed)
        messages.inform(QStringLiteral("The stock pictures were not installed: ") + installed.error(),
                        ProgramTitle,
                        MessageIcon::Warning);
    // A relative site path is made absolute against the current folder before the site is opened.
    OpenedSite opened = OpenSite(QFileInfo(request.sitePath).absoluteFilePath(), context, runState, messages);
    if (!opened.session) {
        console.err << "The site " << request.sitePath << " was not opened; nothing was built.\n";
        return 1;
    }
    SiteSession& session = *opened.session;
    BuildHooks hooks;
    // The hook below captures this stream by reference; both streams belong to the caller's
    // Console, and check chooses err so that its out holds only problem lines.
    QTextStream& progress = request.progressToOut ? console.out : console.err;
    // An empty text still flushes, so earlier lines appear at once. The int argument is ignored.
    hooks.progress = [&](const QString& text, int) {
        if (!text.isEmpty())
            progress << text << '\n';
        progress.flush();
    };
    const ViewResult viewed = ViewSite(session, context, messages, hooks);
    // Any outcome other than Built gives 1, and nothing more is printed here.
    if (viewed.outcome != ViewResult::Outcome::Built)
        return 1;
    auto home = session.HomepageAddress(false, context.TempFolder());
    BuildContext indexContext(session.settings(), context.TempFolder(), messages);
    // A failure to get the home address is passed on as the index result, so it too is reported as
    // Index.htm not written.
    auto index = home ? WriteIndexRedirect(indexContext, *home) : Result<QString>(home.failure());
    if (!index) {
        console.err << "Index.htm could not be written: " << index.error() << '\n';
        return 1;
    }
    // An empty path counts as success with nothing written: only a warning is printed, and the
    // caller's step still runs.
    if (index->isEmpty())
        console.err << "Warning: no page of this site is published, so Index.htm was not written.\n";
    return then(session);
}

int buildSite(const QStringList& arguments, Console console)
{
    const auto parsed = parse(arguments);
    if (!parsed) {
        console.err << Usage;
        return 2;
    }
    ProgramContext context(thisProgramFolder());
    if (!parsed->outputFolder.isEmpty()) {
        const QString output = QFileInfo(parsed->outputFolder).absoluteFilePath();
        if (!QDir().mkpath(output)) {
            console.err << "The folder " << output << " could not be created.\n";
            return 1;
        }
        // The output folder, with a trailing slash, becomes the working folder, so the build and
        // Index.htm are written into it.
        context.setTempFolder(withSlash(output));
    }
    // The third field is progressToOut, so build prints its progress on out, ahead of its final
    // line.
    return buildThen({parsed->sitePath, parsed->upgrade, true}, context, console, [&](SiteSession&) {
        console.out << "Site written to " << QDir::toNativeSeparators(context.TempFolder()) << '\n';
        return 0;
    });
}

} // namespace zembra::cli
