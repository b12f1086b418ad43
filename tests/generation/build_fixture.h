/*
 * Sets up a throwaway site for build tests: a temporary folder holding a program folder with one
 * copied program file, a home folder, and a copy of the site template. The template is opened as a
 * site database and trimmed to plain options by one UPDATE. A ProgramContext is built over the two
 * folders, and the hooks append each progress text, status text and menu switch the build reports
 * to the public lists. session() loads the site on its first call and then keeps it; view() runs
 * ViewSite over that session, the context, the scripted messages and the hooks, and the page
 * helpers read what it wrote in the context's temp folder.
 */
#pragma once

#include "common/site_fixture.h"
#include "generation/site_build.h"
#include "site_data/program_context.h"
#include "site_data/site_session.h"

#include <memory>

#include <QDir>
#include <QTemporaryDir>

namespace zembra::test {

// A site file with a few pages, a program folder and a base folder of its own, and a build
// that records what it reports.
class BuildFixture
{
public:
    BuildFixture()
    {
        QDir().mkpath(m_dir.filePath("program"));
        QDir().mkpath(m_dir.filePath("home"));
        copyProgramFiles(m_dir.filePath("program"), {"zbr_logo.gif"});
        m_context = std::make_unique<ProgramContext>(m_dir.filePath("program"), m_dir.filePath("home"));
        m_sitePath = copyTemplate(m_dir.path(), "site.zbs");
        auto opened = Database::open(m_sitePath, FileKind::SiteFile);
        m_site = std::make_unique<Database>(std::move(opened.value()));
        // A site with no background colours and plain fonts keeps the expected HTML short.
        run("UPDATE Options SET Site_Name = 'Club', CatPanel0 = ' ', CatPanel2 = ' ', CatPanel1 = ' ', "
            "Background_Image = 'FFFFFF', Banner = '', CatFontSize = '', SectFontSize = '', "
            "DetFontSize = '', Other_Value = '', Show_Ext_Links = 0, Show_Email_Links = 0, "
            "Show_YouAreHere = 0, Show_PrevNextLinks = 0, Repeat_Categories = 0");
        hooks.progress = [this](const QString& text, int) {
            progress << text;
        };
        hooks.status = [this](const QString& text, int) {
            status << text;
        };
        hooks.enableMenus = [this](bool on) {
            menus << on;
        };
    }

    qint64 addPage(const QVariantMap& fields)
    {
        QVariantMap all{{"Title", "Page"},
                        {"Category", "Walks"},
                        {"Section", "Hills"},
                        {"AutoIntro", 0},
                        {"Para", "Intro"},
                        {"Body", "Body"}};
        // Given fields override the defaults key by key; for example addPage({{"Title", "Ben"}})
        // still files the page under Walks and Hills.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            all[it.key()] = it.value();
        return test::addPage(*m_site, all);
    }
    void setOption(const QString& field, const QVariant& value)
    {
        // The field name goes into the statement text and the value is bound as a parameter, so
        // field must name an Options column.
        run(QString("UPDATE Options SET %1 = ?").arg(field), {value});
    }

    // Opens the site as the editor does; settings changed through session() are live edits.
    SiteSession& session()
    {
        // Loaded once and kept, so edits made through the session are the ones a later view()
        // builds from.
        if (!m_session) {
            auto loaded = SiteSession::load(m_sitePath, m_runState);
            if (!loaded)
                qFatal("cannot open the site: %s", qPrintable(loaded.error()));
            m_session = std::move(loaded.value());
        }
        return *m_session;
    }
    // Runs a statement on the site file, stopping the test when it fails.
    void run(const QString& sql, const QVariantList& values = {})
    {
        if (auto done = m_site->execute(sql, values); !done)
            qFatal("%s: %s", qPrintable(sql), qPrintable(done.error()));
    }
    ViewResult view() { return ViewSite(session(), *m_context, messages, hooks); }

    const ProgramContext& context() const { return *m_context; }
    QString tempFolder() const { return m_context->TempFolder(); }
    // The relative path is appended to the temp folder as given, with no separator added, and the
    // bytes are read as Latin-1.
    QString page(const QString& relative) const { return QString::fromLatin1(fileBytes(tempFolder() + relative)); }
    bool exists(const QString& relative) const { return QFile::exists(tempFolder() + relative); }
    QStringList filesIn(const QString& folder) const
    {
        return QDir(tempFolder() + folder).entryList(QDir::Files, QDir::Name);
    }
    QString folder() const { return m_dir.path(); }
    Database& site() { return *m_site; }

    ScriptedMessages messages{Answer::No};
    BuildHooks hooks;
    QStringList progress;
    QStringList status;
    QList<bool> menus;

private:
    // Declared before the members that hold files inside it, so it is destroyed after them: the
    // database and session close before the folder is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<ProgramContext> m_context;
    QString m_sitePath;
    std::unique_ptr<Database> m_site;
    RunState m_runState;
    std::unique_ptr<SiteSession> m_session;
};

} // namespace zembra::test
