/*
 * Tests how the program starts, resolves its folders and opens or creates site files, each test in
 * a fresh temporary folder. init builds a program folder holding copied program files plus a
 * banner picture, and a separate home folder, then builds a ProgramContext over the two and resets
 * the run state that every test reads. Most tests first call InitialiseWebEngine with "/r", which
 * creates the base folders, before copying site files into the WebSites folder. OpenSite and
 * CreateNewSite take the context, the run state and a ScriptedMessages object whose shown() list
 * lets a test check each message raised.
 */
#include "common/site_fixture.h"
#include "site_data/program_context.h"
#include "site_data/recent_sites.h"
#include "site_data/site_lifecycle.h"
#include "support/folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zembra;

namespace {

// Creates or truncates a file holding the given bytes; the default "x" keeps it non-empty. A file
// that can't be opened stops the whole run through qFatal instead of failing one check, so later
// steps can rely on the file being there.
void touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

} // namespace

class TestStartupAndLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous temporary folder, which removes it with its contents, so
        // no test sees files left by another.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->filePath("program");
        m_home = m_dir->filePath("home");
        QVERIFY(QDir().mkpath(m_program) && QDir().mkpath(m_home));
        test::copyProgramFiles(m_program);
        // The banner file is what openSiteFillsInDefaults expects as the default Banner, and it is
        // one of the pictures that startup installs.
        touch(m_program + "/std_bnnr.gif", "GIF89a banner");
        // The context is built only after the program files are in place;
        // baseFolderFromConfiguration shows that it takes its base folder from the configuration
        // when it is constructed.
        m_context.emplace(m_program, m_home);
        // A fresh RunState keeps anything set by an earlier OpenSite out of this test.
        m_run = RunState();
    }

    void startupMakesFoldersAndInstallsOnlyPictures()
    {
        // Of these five names only a.gif, b.jpg and c.bmp are expected in LocalImages below; d.png
        // and e.txt are left out.
        for (const char* name : {"a.gif", "b.jpg", "c.bmp", "d.png", "e.txt"})
            touch(m_program + "/" + name);
        // An empty command line leads to the start dialog.
        auto action = InitialiseWebEngine(*m_context, QString());
        QVERIFY2(action, qPrintable(action.error()));
        QCOMPARE(action->kind, StartupAction::Kind::ShowStartDialog);
        // With no LocalBaseDir configured, the base folder is home + "/Zembra/"; it ends with a
        // separator, so the folder names below are appended directly.
        QCOMPARE(m_context->BaseFolder(), m_home + "/Zembra/");
        for (const char* folder : {"LocalImages",
                                   "WebSites",
                                   "TempInternetFiles/articles",
                                   "TempInternetFiles/categories",
                                   "TempInternetFiles/sections",
                                   "TempInternetFiles/images"})
            QVERIFY2(QFileInfo(m_context->BaseFolder() + folder).isDir(), folder);
        // entryList sorted by name gives a fixed order to compare against; std_bnnr.gif comes from
        // init.
        const QStringList installed = QDir(m_context->LocalImagesFolder()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(installed, (QStringList{"a.gif", "b.jpg", "c.bmp", "std_bnnr.gif"}));
    }

    // "{sites}" stands for the WebSites folder and "{dir}" for a folder outside it.
    void commandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("detail");
        const int open = int(StartupAction::Kind::OpenSite);
        const int message = int(StartupAction::Kind::ShowMessage);
        // The switch is matched in any case and may follow a site name, but only as a word of its
        // own, as the next row shows.
        QTest::newRow("/r in capitals") << "/R" << int(StartupAction::Kind::Nothing) << "";
        QTest::newRow("/r after a name") << "club.zbs /r" << int(StartupAction::Kind::Nothing) << "";
        QTest::newRow("a path holding /r is not the switch")
            << "/root/club.zbs" << message << "Can not find /root/club.zbs";
        // A relative name is looked for in the WebSites folder and its subfolders.
        QTest::newRow("site in WebSites") << "club.zbs" << open << "{sites}club.zbs";
        QTest::newRow("site in a subfolder of WebSites") << "sub/club.zbs" << open << "{sites}sub/club.zbs";
        QTest::newRow("full path") << "{dir}/My Sites/club.zbs" << open << "{dir}/My Sites/club.zbs";
        QTest::newRow("missing full path") << "{dir}/gone.zbs" << message << "Can not find {dir}/gone.zbs";
        QTest::newRow("missing site") << "gone.zbs" << message << "Can not find gone.zbs";
        // A folder or a wildcard pattern is not opened, and the message repeats the command line
        // exactly as given.
        QTest::newRow("a folder") << "sub" << message << "Can not find sub";
        QTest::newRow("a pattern") << "*.zbs" << message << "Can not find *.zbs";
    }

    void commandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(int, kind);
        QFETCH(QString, detail);
        // A first start creates the base folders so the site files below can be written into
        // WebSites.
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString outside = m_dir->filePath("outside");
        // Three real site files: one in WebSites, one in its "sub" folder, and one outside it
        // under a folder name with a blank.
        touch(m_context->webSitesFolder() + "club.zbs");
        QVERIFY(QDir().mkpath(m_context->webSitesFolder() + "sub"));
        touch(m_context->webSitesFolder() + "sub/club.zbs");
        QVERIFY(QDir().mkpath(outside + "/My Sites"));
        touch(outside + "/My Sites/club.zbs");
        // Placeholders are expanded in both the command line and the expected detail because the
        // folders exist only at run time: "{dir}/gone.zbs" becomes the temporary folder's
        // "outside/gone.zbs".
        const auto expand = [&](QString text) {
            return text.replace("{sites}", m_context->webSitesFolder()).replace("{dir}", outside);
        };
        auto action = InitialiseWebEngine(*m_context, expand(commandLine));
        QVERIFY(action);
        QCOMPARE(int(action->kind), kind);
        // Only the field that belongs to the kind is compared; a Nothing action has neither.
        if (action->kind == StartupAction::Kind::OpenSite)
            QCOMPARE(action->sitePath, expand(detail));
        if (action->kind == StartupAction::Kind::ShowMessage)
            QCOMPARE(action->message, expand(detail));
    }

    // An installed program is never written to: ZBR.CFN is copied once into the per-user
    // folder, used from there, and kept as the user changed it on every later start.
    void installedProgramKeepsItsOwnConfiguration()
    {
        // A folder under usr/share counts as installed, as the check below confirms, while the
        // test program folder from init does not.
        const QString installed = m_dir->filePath("usr/share/zembra");
        QVERIFY(QDir().mkpath(installed));
        test::copyProgramFiles(installed);
        // The shipped bytes and file list are kept so the end of the test can show the installed
        // folder was never written to.
        const QByteArray shipped = test::fileBytes(installed + "/ZBR.CFN");
        const QStringList shippedFiles = QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ProgramContext context(installed, m_home);
        QVERIFY(isInstalledProgramFolder(installed));
        QCOMPARE(context.userProgramFolder(), m_home + "/.local/share/Zembra");
        // This first start copies ZBR.CFN into the per-user folder, byte for byte as shipped.
        const auto started = InitialiseWebEngine(context, "/r");
        QVERIFY2(started, qPrintable(started.error()));
        const QString own = m_home + "/.local/share/Zembra/ZBR.CFN";
        QCOMPARE(context.ConfigPath(), own);
        QCOMPARE(test::fileBytes(own), shipped);
        {
            // The scope closes the database handle before the file's bytes are read back as the
            // changed version.
            auto config = Database::open(own, FileKind::Configuration);
            QVERIFY(config);
            QVERIFY(config->execute("UPDATE Options SET LocalBaseDir = ?", {m_dir->filePath("base")}));
        }
        const QByteArray changed = test::fileBytes(own);
        // A second context over the same folders must use the changed copy as it stands and take
        // its base folder from it.
        ProgramContext again(installed, m_home);
        QVERIFY(InitialiseWebEngine(again, "/r"));
        QCOMPARE(test::fileBytes(own), changed);
        QCOMPARE(again.BaseFolder(), m_dir->filePath("base") + "/");
        QCOMPARE(test::fileBytes(installed + "/ZBR.CFN"), shipped);
        QCOMPARE(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), shippedFiles);

        // A program folder beside the executable stays the place it writes to.
        QVERIFY(!isInstalledProgramFolder(m_program));
        QCOMPARE(m_context->userProgramFolder(), m_program);
        QCOMPARE(m_context->ConfigPath(), m_program + "/ZBR.CFN");
    }

    void programFilesAreFoundBesideOrInstalled()
    {
        // bin and share/zembra under one prefix form an installed layout.
        const QString prefix = m_dir->filePath("prefix");
        QVERIFY(QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/zembra"));
        // With program files in neither folder, the folder beside the executable is returned.
        QCOMPARE(programFilesFolder(prefix + "/bin"), prefix + "/bin"); // nothing anywhere: beside it
        test::copyProgramFiles(prefix + "/share/zembra");
        QCOMPARE(programFilesFolder(prefix + "/bin"), prefix + "/share/zembra");
        test::copyProgramFiles(prefix + "/bin");
        // Once both hold program files, the one beside the executable wins.
        QCOMPARE(programFilesFolder(prefix + "/bin"), prefix + "/bin"); // a build tree
    }

    void baseFolderFromConfiguration()
    {
        const QString base = m_dir->filePath("elsewhere");
        {
            auto config = Database::open(m_program + "/ZBR.CFN", FileKind::Configuration);
            QVERIFY(config->execute("UPDATE Options SET LocalBaseDir = ?", {base}));
        }
        // The program folder is given with a trailing slash; the base folder still gets exactly
        // one "/" added to the configured value.
        const ProgramContext context(m_program + "/", m_home);
        QCOMPARE(context.BaseFolder(), base + "/");
        {
            auto config = Database::open(m_program + "/ZBR.CFN", FileKind::Configuration);
            QVERIFY(config->execute("UPDATE Options SET LocalBaseDir = 'C:\\Zembra\\'"));
        }
        // A drive-letter path is not absolute here, so a new context falls back to the default
        // under home.
        QCOMPARE(ProgramContext(m_program, m_home).BaseFolder(), m_home + "/Zembra/"); // not an absolute folder
        // The context built before that change keeps the base folder it read when it was
        // constructed.
        QCOMPARE(context.TempFolder(), base + "/TempInternetFiles/");
        QCOMPARE(context.ConfigPath(), m_program + "/ZBR.CFN");
    }

    void outputFoldersAreEmptiedButIndexStays()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString temp = m_context->TempFolder();
        // Index.htm at the top of the temporary folder must survive preparation.
        touch(temp + "Index.htm");
        for (const char* file : {"articles/art-1.htm", "categories/cat-a.htm", "sections/sect-b.htm", "images/p.gif"})
            touch(temp + file);
        // A subfolder inside images checks that only files are removed, never folders.
        QVERIFY(QDir().mkpath(temp + "images/keep"));
        QVERIFY(PrepareOutputFolders(*m_context));
        for (const char* folder : {"articles", "categories", "sections", "images"})
            QVERIFY(QDir(temp + folder).entryList(QDir::Files).isEmpty());
        QVERIFY(QFile::exists(temp + "Index.htm"));
        QVERIFY(QFileInfo(temp + "images/keep").isDir());
    }

    void waitTenthsKeepsEventsFlowing()
    {
        bool ran = false;
        // A zero-delay single shot runs only when events are processed, so ran being true shows
        // WaitTenths handles events while it waits.
        QTimer::singleShot(0, this, [&] { ran = true; });
        WaitTenths(1);
        QVERIFY(ran);
    }

    void openSiteFillsInDefaults()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        // The template is copied under the name "my.club.zbs", which sets the Ftp_Dir checked
        // below.
        const QString path = test::copyTemplate(m_context->webSitesFolder(), "my.club.zbs");
        ScriptedMessages messages;
        QStringList statuses;
        OpenedSite opened =
            OpenSite(path, *m_context, m_run, messages, [&](const QString& text, int) { statuses << text; });
        QVERIFY(opened.session);
        QVERIFY(messages.shown().isEmpty());
        const SiteSettings& settings = opened.session->settings();
        // With no banner of its own, the site gets the program folder's std_bnnr.gif, and the
        // picture is also present in LocalImages.
        QCOMPARE(settings.text("Banner"), m_program + "/std_bnnr.gif");
        QVERIFY(QFile::exists(m_context->LocalImagesFolder() + "std_bnnr.gif"));
        // From "my.club.zbs" only "my", the part before the first dot, becomes the Ftp_Dir.
        QCOMPARE(settings.text("Ftp_Dir"), QString("my"));
        QVERIFY(opened.showTopicFrame);
        QVERIFY(!opened.showPublishFrame);
        QCOMPARE(statuses.first(), QString("Loading site design file "));
        // Opening a site records its path in the recent sites list kept in the configuration file.
        QCOMPARE(*recentSites(m_context->ConfigPath()), QStringList{path});
    }

    void stickyTab_data()
    {
        QTest::addColumn<int>("sticky");
        QTest::addColumn<QString>("otherValue");
        QTest::addColumn<int>("tab");
        // Sticky_Tab -1 takes the tab from the Last_Tab_No item in Other_Value; the item ends with
        // a blank. Without that item the tab is 0, and with Sticky_Tab 0 the stored tab is
        // ignored.
        QTest::newRow("sticky with key") << -1 << "Last_Tab_No=2 " << 2;
        QTest::newRow("sticky without key") << -1 << "" << 0;
        QTest::newRow("not sticky") << 0 << "Last_Tab_No=2 " << 0;
    }

    void stickyTab()
    {
        QFETCH(int, sticky);
        QFETCH(QString, otherValue);
        QFETCH(int, tab);
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString path = test::copyTemplate(m_context->webSitesFolder());
        {
            auto site = Database::open(path, FileKind::SiteFile);
            // Both values are written and the database closed before the site is opened.
            QVERIFY(site->execute("UPDATE Options SET Sticky_Tab = ?, Other_Value = ?", {sticky, otherValue}));
        }
        ScriptedMessages messages;
        QCOMPARE(OpenSite(path, *m_context, m_run, messages).startTab, tab);
    }

    void filesThatAreNotSiteFilesAreRefusedUntouched()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString path = m_context->webSitesFolder() + "notes.zbs";
        // Contents that are not a database at all, given a .zbs name.
        touch(path, "Standard Jet DB, or just anything else");
        // Even with Yes as the scripted answer, the checks below show only a plain message is
        // raised, the file's bytes are unchanged and nothing enters the recent list.
        ScriptedMessages messages(Answer::Yes);
        OpenedSite opened = OpenSite(path, *m_context, m_run, messages);
        QVERIFY(!opened.session);
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(!messages.shown().front().question); // no conversion is offered
        QVERIFY(messages.shown().front().text.contains("is not a site file this version of Zembra can read"));
        QCOMPARE(test::fileBytes(path), QByteArray("Standard Jet DB, or just anything else"));
        QVERIFY(recentSites(m_context->ConfigPath())->isEmpty());
    }

    void newerSiteFileIsNotOpened()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString path = test::copyTemplate(m_context->webSitesFolder());
        {
            auto site = Database::open(path, FileKind::SiteFile);
            // A version number above the one this program reads.
            QVERIFY(site->execute("UPDATE Version SET VersionNo = '5.00'"));
        }
        ScriptedMessages messages(Answer::Yes);
        OpenedSite opened = OpenSite(path, *m_context, m_run, messages);
        QVERIFY(!opened.session);
        QCOMPARE(messages.shown().front().title, QString("Upgrade Tollwick Software"));
        // A refused newer file still hands back an address to open.
        QVERIFY(!opened.addressToOpen.isEmpty());
    }

    void olderSiteFileIsConvertedThenOpened()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        const QString path = test::copyTemplate(m_context->webSitesFolder(), "old.zbs");
        {
            auto site = Database::open(path, FileKind::SiteFile);
            // Dropping the Version table makes the file count as older; the added page shows that
            // data survives conversion.
            QVERIFY(site->execute("DROP TABLE Version"));
            test::addPage(*site, {{"Title", "kept"}});
        }
        ScriptedMessages messages(Answer::Yes);
        OpenedSite opened = OpenSite(path, *m_context, m_run, messages);
        QVERIFY(opened.session);
        QCOMPARE(opened.session->pages().current().text("Title"), QString("kept"));
        // The older file is kept beside the converted one under a new name.
        QVERIFY(QFile::exists(m_context->webSitesFolder() + "old_105.zbs"));
    }

    void newSiteNames_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // ".ZBS" is added unless the name already ends in ".zbs" in any case; "site.zbs.bak" gets
        // it, while ".zbs" alone is kept as it is.
        QTest::newRow("no extension") << "abc"
                                      << "abc.ZBS";
        QTest::newRow("upper case extension") << "x.ZBS"
                                              << "x.ZBS";
        QTest::newRow("other extension last") << "site.zbs.bak"
                                              << "site.zbs.bak.ZBS";
        QTest::newRow("just the extension") << ".zbs"
                                            << ".zbs";
    }

    void newSiteNames()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QCOMPARE(newSiteFileName(chosen), expected);
    }

    void createNewSite()
    {
        QVERIFY(InitialiseWebEngine(*m_context, "/r"));
        ScriptedMessages messages;
        const QString chosen = m_context->webSitesFolder() + "My New Site";
        // A name without an extension gets ".ZBS", blanks become dashes in Ftp_Dir, and the new
        // site has no pages.
        OpenedSite created = CreateNewSite(chosen, *m_context, m_run, messages);
        QVERIFY(created.session);
        QCOMPARE(created.session->sitePath(), chosen + ".ZBS");
        QCOMPARE(created.session->settings().text("Ftp_Dir"), QString("My-New-Site"));
        QVERIFY(!created.session->hasPages());

        // Creating over an existing file is refused with a message.
        OpenedSite again = CreateNewSite(chosen + ".ZBS", *m_context, m_run, messages);
        QVERIFY(!again.session);
        QCOMPARE(messages.shown().back().text,
                 QString("This file already exists. Please choose another name or delete the file and try again."));

        // A folder that does not exist gives a message naming the full path, with ".ZBS" added.
        OpenedSite nowhere = CreateNewSite(m_dir->filePath("no/such/folder/x"), *m_context, m_run, messages);
        QVERIFY(!nowhere.session);
        QCOMPARE(messages.shown().back().text,
                 QString("Sorry! Zembra can not create this file ") + m_dir->filePath("no/such/folder/x.ZBS"));
    }

private:
    // Optional so that init can replace it for every test.
    std::optional<QTemporaryDir> m_dir;
    QString m_program;
    QString m_home;
    // Optional because the context can only be built from paths that init creates.
    std::optional<ProgramContext> m_context;
    RunState m_run;
};

// Runs with a core application only; its event loop is what WaitTenths processes.
QTEST_GUILESS_MAIN(TestStartupAndLifecycle)
#include "test_startup_and_lifecycle.moc"
