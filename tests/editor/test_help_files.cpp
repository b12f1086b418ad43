/*
 * Checks how the help is built and found. HelpContents asks once, builds the help pages from the
 * help site beside the program and returns the contents page; later calls return that page with no
 * question. Each test makes a HelpFixture, a temporary root holding a program folder filled by
 * copyProgramFiles and a separate home folder, and passes both to a ProgramContext.
 * ScriptedMessages answers the question and records every box shown. The cases are a first build,
 * answering No, a program folder that cannot be written, a missing help site and a help site newer
 * than the built help.
 */
#include "common/site_fixture.h"
#include "editor/help_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// A program folder with the program files the help build needs, and a home folder.
struct HelpFixture
{
    HelpFixture()
    {
        QDir().mkpath(program());
        QDir().mkpath(home());
        // The help site and two pictures are added to the usual program files.
        test::copyProgramFiles(program(), {HelpSiteFileName, "zbr_logo.gif", "std_bnnr.gif"});
    }
    QString program() const { return root.filePath("program"); }
    QString home() const { return root.filePath("home"); }
    // Where the help goes when the program folder cannot be written; the trailing slash lets file
    // names be added straight on.
    QString userHelp() const { return home() + "/.local/share/Zembra/help/"; }

    QTemporaryDir root;
};

QString questionText()
{
    return "As you have not run Help before your help files need to be configured.\n\nDo you want to do this now "
           "(this should take about 1 minute)?";
}

} // namespace

class TestHelpFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstUseAsksBuildsAndLaterOpensAtOnce()
    {
        HelpFixture fixture;
        ProgramContext context(fixture.program(), fixture.home());
        // The temp folder is read before building, so the test can check that building leaves it
        // unchanged.
        const QString defaultTemp = context.TempFolder();
        ScriptedMessages messages(Answer::Yes);
        QList<bool> menus;
        BuildHooks hooks;
        // Each call is recorded, so the test can check that menus go off for the build and back
        // on, and busy goes on and then off.
        hooks.enableMenus = [&menus](bool on) {
            menus << on;
        };
        QList<bool> busy;
        const QString page = HelpContents(context, messages, hooks, [&busy](bool on) { busy << on; });
        // Built in the program folder, the contents page is articles/art-90.htm there.
        QCOMPARE(page, fixture.program() + "/articles/art-90.htm");
        QVERIFY(QFile::exists(page));
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().first().text, questionText());
        QCOMPARE(messages.shown().first().title, QString("Configure Help files"));
        QVERIFY(messages.shown().first().question);
        QCOMPARE(menus, QList<bool>({false, true}));
        QCOMPARE(busy, QList<bool>({true, false}));
        QCOMPARE(context.TempFolder(), defaultTemp);

        // The contents page links every page of the help, and each of them was built.
        const QString contents = QString::fromLatin1(test::fileBytes(page));
        // Pages 91 to 109, nineteen in all, must each be linked from the contents, matched without
        // regard to case, and exist on disk.
        for (int artId = 91; artId <= 109; ++artId) {
            const QString file = "art-" + QString::number(artId) + ".htm";
            QVERIFY2(contents.contains("href=\"" + file + "\"", Qt::CaseInsensitive), qPrintable(file));
            QVERIFY2(QFile::exists(fixture.program() + "/articles/" + file), qPrintable(file));
        }
        QVERIFY(contents.contains("Zembra Help: Contents"));

        messages.clear();
        // On the second call the built help is found, so there is no question and the same page
        // comes back.
        QCOMPARE(HelpContents(context, messages, hooks), page);
        QVERIFY(messages.shown().isEmpty());
    }

    void answeringNoBuildsNothing()
    {
        HelpFixture fixture;
        ProgramContext context(fixture.program(), fixture.home());
        ScriptedMessages messages(Answer::No);
        // Answering No returns an empty path and creates neither the articles folder nor the
        // user's help folder.
        QCOMPARE(HelpContents(context, messages, {}), QString());
        QCOMPARE(messages.shown().size(), 1);
        QVERIFY(!QDir(fixture.program() + "/articles").exists());
        QVERIFY(!QDir(fixture.userHelp()).exists());
    }

    // An installed program's folder takes no new files: the help goes to the user's own
    // folder, and is found there next time.
    void unwritableProgramFolderBuildsIntoTheUsersFolder()
    {
        HelpFixture fixture;
        // A folder named like the probe file refuses the probe even to root.
        QVERIFY(QDir().mkpath(fixture.program() + "/temp.fle"));
        ProgramContext context(fixture.program(), fixture.home());
        // The probe in the program folder fails, so helpBuildFolder picks the user's folder.
        QCOMPARE(helpBuildFolder(context), fixture.userHelp());
        ScriptedMessages messages(Answer::Yes);
        const QString page = HelpContents(context, messages, {});
        QCOMPARE(page, fixture.userHelp() + "articles/art-90.htm");
        QVERIFY(QFile::exists(page));
        QVERIFY(!QDir(fixture.program() + "/articles").exists());
        messages.clear();
        QCOMPARE(HelpContents(context, messages, {}), page);
        QVERIFY(messages.shown().isEmpty());
    }

    void aMissingHelpSiteFailsWithTheMessage()
    {
        HelpFixture fixture;
        // Without the help site the build fails after the question: two boxes, the question and
        // then a plain error.
        QVERIFY(QFile::remove(fixture.program() + "/" + HelpSiteFileName));
        ProgramContext context(fixture.program(), fixture.home());
        const QString defaultTemp = context.TempFolder();
        ScriptedMessages messages(Answer::Yes);
        QCOMPARE(HelpContents(context, messages, {}), QString());
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(messages.shown().last().text, QString("Failed to create Help file."));
        QVERIFY(!messages.shown().last().question);
        // Even a failed build leaves the temp folder as it was.
        QCOMPARE(context.TempFolder(), defaultTemp);
    }

    // Help built from an older help site than the one beside the program is built again.
    void helpOlderThanTheHelpSiteIsBuiltAgain()
    {
        HelpFixture fixture;
        ProgramContext context(fixture.program(), fixture.home());
        ScriptedMessages messages(Answer::Yes);
        const QString page = HelpContents(context, messages, {});
        QVERIFY(!page.isEmpty());
        QCOMPARE(builtHelpContents(context), page);
        QFile site(fixture.program() + "/" + HelpSiteFileName);
        QVERIFY(site.open(QIODevice::ReadWrite));
        // The help site is dated a minute after the built contents page, so builtHelpContents no
        // longer accepts that build and returns an empty path.
        QVERIFY(site.setFileTime(QFileInfo(page).lastModified().addSecs(60), QFileDevice::FileModificationTime));
        site.close();
        QCOMPARE(builtHelpContents(context), QString());
    }
};

// No window is shown, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestHelpFiles)
#include "test_help_files.moc"
