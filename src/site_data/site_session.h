#pragma once

#include "site_data/database.h"
#include "site_data/page_set.h"
#include "site_data/run_state.h"
#include "site_data/site_settings.h"
#include "support/messages.h"

#include <functional>
#include <memory>

#include <QString>

namespace zembra {

// The page that is the home page: the stored number when it names a page, else the first
// published page (nothing when there is none).
Result<std::optional<qint64>> resolveHomePage(const Database& site, qint64 stored);

// The page a visitor of the generated site starts on: the home page when it is published,
// otherwise the first published page; nothing when no page is published.
Result<std::optional<qint64>> publishedPageFor(const Database& site, qint64 home);

// One open site: its file, the settings record with unsaved edits, the page set with its
// current page, and the flags the windows share. Every change the editor makes to data is
// an operation here, so that it can run without a window.
class SiteSession final
{
public:
    // Binds both record sources of a site file (its settings row and its pages).
    static Result<std::unique_ptr<SiteSession>> load(const QString& sitePath, RunState& runState);

    SiteSession(const SiteSession&) = delete;
    SiteSession& operator=(const SiteSession&) = delete;

    // CurrentSitePath.
    const QString& sitePath() const { return m_sitePath; }
    Database& database() { return m_site; }
    const Database& database() const { return m_site; }

    SiteSettings& settings() { return m_settings; }
    const SiteSettings& settings() const { return m_settings; }
    // GetOtherValue: a key of the live Other_Value, unsaved edits included.
    QString GetOtherValue(const QString& key, const QString& defaultValue = QString()) const
    {
        return m_settings.otherValue(key, defaultValue);
    }
    // SaveCurrentRecord on the settings record.
    Status saveSettings() { return m_settings.save(m_site); }
    // A settings dialog's Apply: the fields changed in its copy go into the live settings and
    // are saved (those alone); the site is due to be built again.
    Status applySettings(const SettingsEdit& edit)
    {
        gSiteChanged = true;
        return edit.applyTo(m_settings, m_site);
    }
    // Takes settings fields that another connection wrote (a build repairs the home page and
    // stamps the date) into the live record as stored values.
    Status rereadSettings(const QStringList& fields);

    PageSet& pages() { return m_pages; }
    const PageSet& pages() const { return m_pages; }
    bool hasPages() const { return m_pages.count() > 0; }
    // The navigator's caption: the current page's position counted from 1.
    QString navigatorText() const;

    Status moveFirst() { return m_pages.moveTo(0); }
    Status movePrevious() { return m_pages.moveTo(m_pages.position() - 1); }
    Status moveNext() { return m_pages.moveTo(m_pages.position() + 1); }
    Status moveLast() { return m_pages.moveTo(m_pages.count() - 1); }
    // Page Down (34) and Page Up (33) step through the pages, staying at the ends.
    Status DoSpecialKeys(int keyCode);

    // Adds "New Page n", filed under the Topic and Subject of the page shown before it
    // (or "Personal" and "Me"), and makes it current.
    Status addPage();
    // Asks, then deletes the current page. Gives whether a page was deleted.
    Result<bool> deletePage(MessageSink& messages);
    // Makes the current page the home page when it is published; says which happened.
    void setHomePage(MessageSink& messages);

    // The home page's number, repaired from the first published page when it names no page:
    // "articles/art-N.htm", or its file:/// address inside tempFolder. An unpublished home page
    // gives the first published page's address; a site with no published page gives "".
    Result<QString> HomepageAddress(bool asFileAddress, const QString& tempFolder, qint64* artId = nullptr);

    // Saves the pending edits of the current page and of the settings.
    Status saveEdits();
    // Reads the pages again in their stored order (after a reordering) and stays on the
    // current page.
    Status rereadPages();

    // Closing the editor: refused while an operation runs; otherwise remembers the open tab
    // under Last_Tab_No and saves the settings and the current page. When that fails the user
    // is asked: try again, save a copy of the site with the changes under another name
    // (chooseCopyPath asks for it; without it this choice is not offered), or close without
    // saving. Gives whether the site may close.
    bool close(int openTab, MessageSink& messages, const std::function<QString()>& chooseCopyPath = {});

    // Save As: the whole site file with the unsaved settings and page written to path (made
    // beside it and renamed into place). The open site itself is not changed.
    Status saveCopyAs(const QString& path);

    bool gSiteChanged = false;
    bool gOperationRunning = false;
    bool gWrittingBodyChange = false;

private:
    SiteSession(QString sitePath, Database site, RunState& runState);
    Status saveAll();
    enum class Escape
    {
        Retry,
        Stay,
        Close,
    };
    Escape askWayOut(const QString& error, MessageSink& messages, const std::function<QString()>& chooseCopyPath);

    QString m_sitePath;
    Database m_site;
    RunState& m_runState;
    SiteSettings m_settings;
    PageSet m_pages;
};

} // namespace zembra
