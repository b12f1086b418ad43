/*
 * A SiteSession holds an open site file, its settings row and its pages for the time the site is
 * open. `load` opens the file, checks its tables, reads the first Options row and reads the pages,
 * and gives a failure, not a session, when any step fails. Edits stay pending in the records until
 * `saveEdits`, `saveAll` or `close` writes them. `close` repeats the save until it succeeds or the
 * user picks a way out in `askWayOut`, which can end in `saveCopyAs`. The home-page address falls
 * back to the first published page through the file's `firstpage` query.
 */
#include "site_data/site_session.h"

#include "site_data/site_file_check.h"
#include "site_data/site_lifecycle.h"
#include "support/file_copy.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/trace.h"

#include <QFile>

namespace zembra {

namespace {

constexpr int PageUpKey = 33;
constexpr int PageDownKey = 34;

} // namespace

namespace {

// The page when the statement finds it by its number, otherwise the first published page
// (firstpage); nothing when no page is published.
Result<std::optional<qint64>> thisPageOrFirstPublished(const Database& site, const QString& findPage, qint64 artId)
{
    // The statement has one placeholder, bound to `artId`.
    auto page = site.selectFirst(findPage, {artId});
    if (!page)
        return page.failure();
    if (page->has_value())
        return std::optional<qint64>(artId);
    auto first = site.selectFirst(QStringLiteral("select * from firstpage"));
    if (!first)
        return first.failure();
    // A missing row and a null `minofartid` both mean no page is published.
    if (!first->has_value() || (*first)->isNull(QStringLiteral("minofartid")))
        return std::optional<qint64>();
    return std::optional<qint64>((*first)->number(QStringLiteral("minofartid")));
}

} // namespace

Result<std::optional<qint64>> resolveHomePage(const Database& site, qint64 stored)
{
    // This checks only that the page exists. `publishedPageFor` also requires `Show_Page <> 0`, so
    // an existing but unpublished home page passes here and is replaced there.
    return thisPageOrFirstPublished(site, QStringLiteral("select ArtID from articles where artID = ?"), stored);
}

Result<std::optional<qint64>> publishedPageFor(const Database& site, qint64 home)
{
    return thisPageOrFirstPublished(
        site, QStringLiteral("select ArtID from articles where artID = ? and Show_Page <> 0"), home);
}

Result<std::unique_ptr<SiteSession>> SiteSession::load(const QString& sitePath, RunState& runState)
{
    // Opened for writing, unlike the read-only opens used for linked sites and the configuration.
    auto site = Database::open(sitePath, FileKind::SiteFile);
    if (!site)
        return site.failure();
    if (auto tables = checkSiteTables(*site); !tables)
        return tables.failure();
    // The constructor is private, so `new` is used here.
    std::unique_ptr<SiteSession> session(new SiteSession(sitePath, std::move(*site), runState));
    TraceProc(QStringLiteral("Set datOptions, OpenSite, Functions, Module"));
    // Only the first Options row is taken; errors carry the site path.
    auto options = session->m_site.selectFirst(QStringLiteral("select * from [Options]"));
    if (!options)
        return Failure{QStringLiteral("The settings of %1 could not be read: %2").arg(sitePath, options.error())};
    if (!options->has_value())
        return Failure{QStringLiteral("%1 has no settings row: its Options table is empty.").arg(sitePath)};
    session->m_settings = SiteSettings::fromRow(**options);
    TraceProc(QStringLiteral("Set datPrimaryRS, OpenSite, Functions, Module"));
    // Pages are read last. On any failure the half-built session is dropped and its database goes
    // with it.
    if (auto pages = session->m_pages.refresh(); !pages)
        return Failure{QStringLiteral("The pages of %1 could not be read: %2").arg(sitePath, pages.error())};
    return session;
}

// `m_pages` is given the session's own `m_site`, so `m_site` has to be initialised before it.
SiteSession::SiteSession(QString sitePath, Database site, RunState& runState)
    : m_sitePath(std::move(sitePath)), m_site(std::move(site)), m_runState(runState), m_pages(m_site)
{}

Status SiteSession::rereadSettings(const QStringList& fields)
{
    auto row = m_site.selectFirst(QStringLiteral("select * from [Options]"));
    if (!row)
        return row.failure();
    if (!row->has_value())
        return Failure{QStringLiteral("%1 has no settings row.").arg(m_sitePath)};
    // The listed fields are refreshed without making the settings look edited. When edits were
    // already pending, the refreshed fields join them, because the changes are not cleared.
    const bool pending = m_settings.isChanged();
    for (const QString& field : fields)
        m_settings.setValue(field, (*row)->value(field));
    if (!pending)
        m_settings.clearChanges();
    return {};
}

QString SiteSession::navigatorText() const
{
    // Counted from 1 for display; empty when no page is current.
    return m_pages.hasCurrent() ? QString::number(m_pages.position() + 1) : QString();
}

Status SiteSession::DoSpecialKeys(int keyCode)
{
    // Any other key is a success that does nothing.
    if (keyCode == PageDownKey)
        return moveNext();
    if (keyCode == PageUpKey)
        return movePrevious();
    return {};
}

Status SiteSession::addPage()
{
    // Read before `add`, because `add` makes the new page current.
    const QString topic = m_pages.current().text(QStringLiteral("Category"));
    const QString subject = m_pages.current().text(QStringLiteral("Section"));
    // The counter lives in `RunState`, so titles go on from "New Page 1", "New Page 2" for the
    // whole run, and it goes up even if the add fails.
    ++m_runState.newPageCount;
    const QVariantMap fields{
        {QStringLiteral("Title"), QStringLiteral("New Page %1").arg(m_runState.newPageCount)},
        {QStringLiteral("Para"), QStringLiteral("<BR>")},
        {QStringLiteral("Body"), QStringLiteral("<BR>")},
        {QStringLiteral("Image_Align"), QStringLiteral("Left")},
        {QStringLiteral("Image_Size"), QStringLiteral("Auto")},
        {QStringLiteral("Show_Page"), -1},
        {QStringLiteral("AutoIntro"), -1},
    };
    if (auto added = m_pages.add(fields); !added)
        return added;
    // Filed like the page shown before; saved with the page at its next save or move.
    m_pages.current().setValue(QStringLiteral("Category"), topic.isEmpty() ? QStringLiteral("Personal") : topic);
    m_pages.current().setValue(QStringLiteral("Section"), subject.isEmpty() ? QStringLiteral("Me") : subject);
    return {};
}

Result<bool> SiteSession::deletePage(MessageSink& messages)
{
    const Answer answer = messages.ask(QStringLiteral("Are you sure that you want to delete this page?\n\n"
                                                      "There is no undo. Continue with delete?"),
                                       QStringLiteral("Delete this record"),
                                       MessageButtons::YesNo,
                                       MessageIcon::Question);
    if (answer != Answer::Yes)
        return false;
    if (auto deleted = m_pages.deleteCurrent(); !deleted) {
        messages.inform(QStringLiteral("Delete record : ") + deleted.error(), ProgramTitle, MessageIcon::Critical);
        return deleted.failure();
    }
    return true;
}

void SiteSession::setHomePage(MessageSink& messages)
{
    if (!m_pages.hasCurrent())
        return;
    // An unpublished page cannot be the home page, because the published site would not contain
    // it.
    if (!m_pages.current().yes(QStringLiteral("Show_Page"))) {
        messages.inform(QStringLiteral("This page is not selected for publish. Click the 'Publish this page' box and "
                                       "then click the Homepage button again."),
                        ProgramTitle,
                        MessageIcon::Critical);
        return;
    }
    // The choice stays pending in the settings until they are saved.
    m_settings.setValue(QStringLiteral("Homepage_ArtID"), m_pages.currentId());
    messages.inform(QStringLiteral("The current page has been selected as your site's Homepage."),
                    ProgramTitle,
                    MessageIcon::Information);
}

Result<QString> SiteSession::HomepageAddress(bool asFileAddress, const QString& tempFolder, qint64* artId)
{
    const QString field = QStringLiteral("Homepage_ArtID");
    if (m_settings.text(field).isEmpty())
        m_settings.setValue(field, 99999); // names no page, so the look-up below stays valid
    qint64 home = m_settings.number(field);
    auto resolved = resolveHomePage(m_site, home);
    if (!resolved)
        return resolved.failure();
    // The stored value changes, and is saved at once, only when the fallback found a different
    // page. With no page at all, the stored value stays.
    if (*resolved && **resolved != home) {
        home = **resolved;
        m_settings.setValue(field, home);
        if (auto saved = saveSettings(); !saved)
            return saved.failure();
    }
    // The generated site holds only published pages: an unpublished home page is stood in
    // for by the first published page (the stored choice stays), and with none there is no
    // address.
    auto shown = publishedPageFor(m_site, home);
    if (!shown)
        return shown.failure();
    if (artId)
        *artId = shown->value_or(0);
    if (!*shown)
        return QString();
    const QString address = QStringLiteral("articles/art-%1.htm").arg(**shown);
    return asFileAddress ? ToFileUrl(QStringLiteral("file://") + tempFolder + address) : address;
}

Status SiteSession::rereadPages()
{
    // Taken before `refresh` resets the current row to the first page.
    const qint64 current = m_pages.currentId();
    if (auto saved = m_pages.saveCurrent(); !saved)
        return saved;
    if (auto read = m_pages.refresh(); !read)
        return read;
    const auto index = m_pages.ids().indexOf(current);
    // Index 0 is already current after `refresh`. A page no longer found (-1) also leaves the
    // first page current.
    return index > 0 ? m_pages.moveTo(int(index)) : Status();
}

Status SiteSession::saveEdits()
{
    if (auto saved = m_pages.saveCurrent(); !saved)
        return saved;
    return saveSettings();
}

bool SiteSession::close(int openTab, MessageSink& messages, const std::function<QString()>& chooseCopyPath)
{
    if (gOperationRunning) {
        messages.inform(QStringLiteral("Can not close window until operation finished. Click OK"),
                        ProgramTitle,
                        MessageIcon::Information);
        return false;
    }
    // Saved by `saveAll` along with the other settings.
    m_settings.setOtherValue(QStringLiteral("Last_Tab_No"), QString::number(openTab));
    // Runs until the save succeeds or the user chooses to stay or to close.
    while (true) {
        const Status saved = saveAll();
        if (saved)
            return true;
        switch (askWayOut(saved.error(), messages, chooseCopyPath)) {
        case Escape::Retry:
            continue;
        case Escape::Stay:
            return false;
        case Escape::Close:
            return true;
        }
    }
}

Status SiteSession::saveAll()
{
    // Settings go first; if they fail, the page is not attempted.
    if (auto saved = saveSettings(); !saved)
        return saved;
    return m_pages.saveCurrent();
}

// The ways out of a save that failed, offered one after the other.
SiteSession::Escape
SiteSession::askWayOut(const QString& error, MessageSink& messages, const std::function<QString()>& chooseCopyPath)
{
    const Answer retry = messages.ask(QStringLiteral("Your changes could not be saved: ") + error +
                                          QStringLiteral("\n\nDo you want to try again?"),
                                      ProgramTitle,
                                      MessageButtons::YesNoCancel,
                                      MessageIcon::Warning);
    // Yes retries and Cancel stays; only No goes on to the other ways out.
    if (retry != Answer::No)
        return retry == Answer::Yes ? Escape::Retry : Escape::Stay;
    // Without a chooser the copy is not offered, and the discard question follows directly.
    if (chooseCopyPath) {
        const Answer copy =
            messages.ask(QStringLiteral("Do you want to save a copy of the site with your changes under another name?"),
                         ProgramTitle,
                         MessageButtons::YesNoCancel,
                         MessageIcon::Question);
        if (copy == Answer::Cancel)
            return Escape::Stay;
        if (copy == Answer::Yes) {
            const QString path = chooseCopyPath();
            // An empty path, such as a cancelled chooser, leads to another save attempt and the
            // same questions.
            if (path.isEmpty())
                return Escape::Retry;
            // ".ZBS" is appended unless the name already ends in ".zbs".
            const QString target = newSiteFileName(path);
            if (auto copied = saveCopyAs(target); !copied) {
                messages.inform(QStringLiteral("The copy could not be saved: ") + copied.error(),
                                ProgramTitle,
                                MessageIcon::Critical);
                return Escape::Retry;
            }
            messages.inform(QStringLiteral("The site and your changes were saved as ") + target + QLatin1Char('.'),
                            ProgramTitle,
                            MessageIcon::Information);
            return Escape::Close;
        }
    }
    // Reached by No to the copy, or when no copy can be offered.
    const Answer discard = messages.ask(QStringLiteral("Close the site without saving? The changes made since it was "
                                                       "last saved will be lost."),
                                        ProgramTitle,
                                        MessageButtons::YesNo,
                                        MessageIcon::Warning);
    return discard == Answer::Yes ? Escape::Close : Escape::Stay;
}

Status SiteSession::saveCopyAs(const QString& path)
{
    // The copy is built under a ".part" name, so the chosen path is untouched until everything has
    // been written. A leftover ".part" from an earlier attempt is removed first.
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    Status status = m_site.backupTo(temporary);
    if (status) {
        // Copies of the records: the session's own pending changes stay pending.
        SiteSettings settings = m_settings;
        FieldRecord page = m_pages.current();
        auto copy = Database::open(temporary, FileKind::SiteFile);
        status = copy ? settings.save(*copy) : Status(copy.failure());
        // The page is written only if one is current, into the Articles table, by its ArtID.
        if (status && m_pages.hasCurrent())
            status = page.saveChanges(*copy, QStringLiteral("Articles"), QStringLiteral("ArtID"));
    }
    // The target is replaced only after backup and edits succeeded; on any failure the partial
    // file is removed.
    if (status)
        status = moveFileReplacing(temporary, path);
    if (!status)
        QFile::remove(temporary);
    return status;
}

} // namespace zembra
