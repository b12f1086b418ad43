#pragma once

#include "generation/site_files.h"
#include "site_data/database.h"
#include "site_data/site_names.h"
#include "site_data/site_settings.h"
#include "support/messages.h"

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>

namespace zembra {

class PageFileWriter;

// A list the navigation panels show: a stored query's name (List_Categories) or a select
// statement, with the values its "?" placeholders are bound to. With a filter column, only
// the rows whose column holds the filter value, compared as the site file compares names
// (see siteNameKey; a Null matches nothing): the whole list is then read once per build and
// shared by every value, instead of one query per value.
struct ListSource
{
    QString query;
    QVariantList parameters;
    QString filterColumn = {};
    QVariant filterValue = {};
};

// Where a picture that a page or a setting names is read from: a file name alone is a stock
// picture in pictureFolder (LocalImages), anything else a path as it stands.
QString picturePath(const QString& source, const QString& pictureFolder);

// What one build of the site shares between the page builders: the open site's live
// settings, the output folders, where warnings go, the site file the lists are read from,
// and the pictures already copied, so that each picture is copied once per build however
// many pages name it.
class BuildContext
{
public:
    // tempFolder: the generated site's folder (TempFolder); a trailing "/" is added when missing.
    // site: the connection the navigation lists are read through; may be null for builders
    // that need no list.
    BuildContext(const SiteSettings& settings,
                 QString tempFolder,
                 MessageSink& messages,
                 const Database* site = nullptr);

    const SiteSettings& settings() const { return m_settings; }
    // A field of the settings row as text ("" when Null).
    QString setting(const QString& field) const;
    // A yes/no field of the settings row.
    bool settingIsYes(const QString& field) const;
    // GetOtherValue: a key of the live Other_Value.
    QString GetOtherValue(const QString& key, const QString& defaultValue = QString()) const;
    // A piece of HTML that depends on the settings alone, made once under its key for as
    // long as the settings stay as they are: the same on every page of a build.
    template <typename Make> QString settingsFragment(const QString& key, Make&& make) const
    {
        // A lambda left to return a string concatenation unevaluated would hand back
        // references to its own temporaries.
        static_assert(std::is_same_v<std::invoke_result_t<Make&>, QString>, "make must return a QString");
        return cachedSettingsFragment(key, std::function<QString()>(std::forward<Make>(make)));
    }

    // Ends in "/".
    const QString& tempFolder() const { return m_tempFolder; }
    // The generated site's images folder; ends in "/".
    QString imagesFolder() const { return m_tempFolder + QStringLiteral("images/"); }

    MessageSink& messages() const { return m_messages; }
    const Database* site() const { return m_site; }

    // The page the Home links of a build lead to: the home page when it is published, else
    // the first published page (set by the build); the stored home page until it is set.
    QString homePageId() const;
    void setHomePageId(qint64 artId) { m_homePageId = QString::number(artId); }

    // The title of the page being built, named in warnings about its pictures.
    QString pageTitle;

    enum class CopyOutcome
    {
        Copied,
        Missing,
        Failed,
    };
    // Pictures named by file name alone (the tutorial's stock pictures) are looked for in
    // this folder, LocalImages.
    void setPictureFolder(const QString& folder) { m_pictureFolder = folder; }

    // The writer the build's files go through; pictures are copied through it too.
    void setFileWriter(PageFileWriter* writer) { m_writer = writer; }

    // Copies a picture into the images folder under its file name, replacing a file of that
    // name, unless this very source is already the one there. Missing and failed sources are
    // remembered too and not tried again within this build.
    CopyOutcome copyPicture(const QString& sourcePath);
    // Whether a missing or failed picture was already reported in this build.
    bool firstReportOf(const QString& sourcePath);

    // The rows of a navigation list, read once per build: the site does not change while it
    // is built, and every page shows the same lists. Links to highlight pages name the files
    // the build writes them to (see HighlightFileNames).
    Result<Rows> listRows(const ListSource& source);

    // The files of the highlight pages, read from the site once per build.
    Result<const HighlightFileNames*> highlightFiles();

private:
    QString cachedSettingsFragment(const QString& key, const std::function<QString()>& make) const;
    CopyOutcome copyIntoImages(const QString& path, const QString& name);
    Result<Rows> filteredListRows(const ListSource& source);
    Status pointLinksAtHighlightFiles(Rows& rows);
    // Empties the settings values kept below when the settings changed since.
    void followSettings() const;

    const SiteSettings& m_settings;
    // Every page reads the same settings many times: each value is looked up once.
    mutable quint64 m_settingsRevision = 0;
    mutable QHash<QString, QString> m_settingTexts;
    mutable QHash<QString, bool> m_settingYes;
    mutable QHash<QString, QString> m_otherValues; // key + "\x1f" + default value
    mutable QHash<QString, QString> m_settingsFragments;
    QString m_tempFolder;
    MessageSink& m_messages;
    const Database* m_site;
    QString m_pictureFolder;
    QString m_homePageId;
    PageFileWriter* m_writer = nullptr;
    QHash<QString, QString> m_copiedSourceByName; // images file name -> source copied there
    QHash<QString, CopyOutcome> m_outcomeBySource;
    QSet<QString> m_reported;
    QHash<QString, Rows> m_listRows;
    std::optional<HighlightFileNames> m_highlightFiles;
    QHash<QString, QHash<QString, Rows>> m_listGroups; // list -> name key -> its rows
};

} // namespace zembra
