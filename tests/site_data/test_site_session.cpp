/*
 * Exercises SiteSession against a new copy of the site template made before every test. It covers
 * page defaults, navigation, deletion, the homepage setting, saving and closing. Each test opens a
 * session through open(), changes it, then reads the file through a separate Database connection
 * (storedText, pageCountOnDisk) to tell pending edits apart from what is stored. The RunState
 * member is reset in init and handed to every load, so the new-page counter is shared by all
 * sessions within one test but restarts for the next. Confirmations go through ScriptedMessages,
 * which replies with queued answers and records each message shown.
 */
#include "common/site_fixture.h"
#include "ordering/order_numbers.h"
#include "site_data/site_file_check.h"
#include "site_data/site_session.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestSiteSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // A fresh RunState is why every test's first added page is titled "New Page 1".
        m_run = RunState();
        m_path = test::copyTemplate(m_dir.path());
    }

    void newSiteHasNoPages()
    {
        auto session = open();
        QVERIFY(!session->hasPages());
        QVERIFY(!session->pages().hasCurrent());
        QCOMPARE(session->navigatorText(), QString());
        // The template's settings row carries ID 1.
        QCOMPARE(session->settings().number("ID"), 1);
    }

    // Whether a site has pages is only answered when the file can be read; a damaged one
    // gives its reason, never "no pages".
    void pagesOfAnUnreadableSiteAreAFailure()
    {
        // value() is only reached when the file could be read; the result is an error-or-value,
        // not a plain bool.
        QCOMPARE(SiteHasNoPages(m_path).value(), true);
        {
            // The inner block ends this connection before SiteHasNoPages reads the file again.
            auto site = Database::open(m_path, FileKind::SiteFile);
            test::addPage(*site, {{"Title", "p"}});
        }
        QCOMPARE(SiteHasNoPages(m_path).value(), false);
        QFile file(m_path);
        // Cutting the template to its first 8192 bytes must give a "damaged" error rather than an
        // answer of true or false.
        QVERIFY(file.resize(8192));
        const auto damaged = SiteHasNoPages(m_path);
        QVERIFY(!damaged);
        QVERIFY2(damaged.error().contains("is damaged"), qPrintable(damaged.error()));
    }

    void addedPageTakesTheDefaults()
    {
        auto session = open();
        QVERIFY(session->addPage());
        const FieldRecord& page = session->pages().current();
        // The number comes from the RunState counter, which starts at 1 after init.
        QCOMPARE(page.text("Title"), QString("New Page 1"));
        QCOMPARE(page.text("Category"), QString("Personal"));
        QCOMPARE(page.text("Section"), QString("Me"));
        QCOMPARE(page.text("Para"), QString("<BR>"));
        QCOMPARE(page.text("Body"), QString("<BR>"));
        QCOMPARE(page.text("Image_Align"), QString("Left"));
        QCOMPARE(page.text("Image_Size"), QString("Auto"));
        QVERIFY(page.yes("Show_Page"));
        QVERIFY(page.yes("AutoIntro"));
        // CatOrder stays null until order numbers are refreshed; see
        // refreshSavesPendingEditsThenNumbers, where it becomes 1.
        QVERIFY(page.isNull("CatOrder"));
        QCOMPARE(session->navigatorText(), QString("1"));
        // Topic and Subject are pending edits until the page is saved or left.
        QCOMPARE(storedText(session->pages().currentId(), "Category"), QString());
        // Saving writes the pending Category, so the same read now finds "Personal".
        QVERIFY(session->pages().saveCurrent());
        QCOMPARE(storedText(session->pages().currentId(), "Category"), QString("Personal"));
    }

    // A new page copies Category and Section from the page shown, and the title counter belongs to
    // the RunState rather than to the file or the session.
    void addedPageFollowsTheShownPageAndTheCounterLivesForTheRun()
    {
        {
            auto session = open();
            QVERIFY(session->addPage());
            session->pages().current().setValue("Category", "Sports");
            session->pages().current().setValue("Section", "Golf");
            QVERIFY(session->addPage());
            QCOMPARE(session->pages().current().text("Title"), QString("New Page 2"));
            QCOMPARE(session->pages().current().text("Category"), QString("Sports"));
            QCOMPARE(session->pages().current().text("Section"), QString("Golf"));
            QCOMPARE(session->navigatorText(), QString("2"));
            // currentId() - 1 is the previous page only because ids here run one after another
            // from a fresh template.
            QCOMPARE(storedText(session->pages().currentId() - 1, "Section"), QString("Golf")); // saved on leaving
        }
        const QString other = test::copyTemplate(m_dir.path(), "other.zbs");
        // Same m_run, different file: the counter continues, so the next page is "New Page 3", not
        // 1.
        auto session = SiteSession::load(other, m_run);
        QVERIFY(session);
        QVERIFY((*session)->addPage());
        QCOMPARE((*session)->pages().current().text("Title"), QString("New Page 3"));
    }

    void deleteAsksFirst()
    {
        auto session = open();
        QVERIFY(session->addPage());
        ScriptedMessages messages(Answer::No);
        // deletePage yields a result holding a bool; the outer check is whether the step worked,
        // the inner one whether the page was deleted.
        auto kept = session->deletePage(messages);
        QVERIFY(kept && !*kept);
        QCOMPARE(session->pages().count(), 1);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown().front().title, QString("Delete this record"));
        QCOMPARE(messages.shown().front().text,
                 QString("Are you sure that you want to delete this page?\n\nThere is no undo. Continue with delete?"));

        // The second call asks again, so a Yes is queued for it.
        messages.queueAnswer(Answer::Yes);
        auto deleted = session->deletePage(messages);
        QVERIFY(deleted && *deleted);
        QVERIFY(!session->hasPages());
        QVERIFY(!session->pages().hasCurrent());
        // The deletion reaches the file itself, not only the session's list.
        QCOMPARE(pageCountOnDisk(), 0);
    }

    void deletingTheLastPageShowsThePageBefore()
    {
        auto session = open();
        // Three pages; after deleting the third, the second becomes current and the navigator
        // shows "2".
        for (int i = 0; i < 3; ++i)
            QVERIFY(session->addPage());
        QVERIFY(session->moveLast());
        QVERIFY(session->movePrevious());
        const qint64 before = session->pages().currentId();
        QVERIFY(session->moveLast());
        ScriptedMessages yes(Answer::Yes);
        QVERIFY(session->deletePage(yes));
        QCOMPARE(session->pages().currentId(), before);
        QCOMPARE(session->navigatorText(), QString("2"));
    }

    void pageKeysStayAtTheEnds()
    {
        auto session = open();
        for (int i = 0; i < 3; ++i)
            QVERIFY(session->addPage());
        QVERIFY(session->moveLast());
        // At the last of three pages (position 2, counting from 0) key 34 keeps the position, and
        // 33 moves back one to position 1.
        QVERIFY(session->DoSpecialKeys(34));
        QCOMPARE(session->pages().position(), 2);
        QVERIFY(session->DoSpecialKeys(33));
        QCOMPARE(session->pages().position(), 1);
        QVERIFY(session->moveFirst());
        // At the first page, 33 leaves the position at 0.
        QVERIFY(session->DoSpecialKeys(33));
        QCOMPARE(session->pages().position(), 0);
        QVERIFY(session->DoSpecialKeys(65)); // any other key does nothing
        QCOMPARE(session->pages().position(), 0);
    }

    void homePageOnlyWhenPublished()
    {
        auto session = open();
        QVERIFY(session->addPage());
        // An unpublished page is refused with a Critical message, and Homepage_ArtID stays null.
        session->pages().current().setYes("Show_Page", false);
        ScriptedMessages messages;
        session->setHomePage(messages);
        QVERIFY(session->settings().isNull("Homepage_ArtID"));
        QCOMPARE(messages.shown().back().text,
                 QString("This page is not selected for publish. Click the 'Publish this page' box and then click the "
                         "Homepage button again."));
        QCOMPARE(messages.shown().back().icon, MessageIcon::Critical);

        session->pages().current().setYes("Show_Page", true);
        // Once Show_Page is set, the page's id is stored and an Information message confirms it.
        session->setHomePage(messages);
        QCOMPARE(session->settings().number("Homepage_ArtID"), session->pages().currentId());
        QCOMPARE(messages.shown().back().text, QString("The current page has been selected as your site's Homepage."));
        QCOMPARE(messages.shown().back().icon, MessageIcon::Information);
    }

    void homePageRepairedFromFirstPage()
    {
        qint64 first = 0;
        {
            auto site = Database::open(m_path, FileKind::SiteFile);
            QVERIFY(site);
            // The hidden page comes first by id, so the repair must skip unpublished pages; 4242
            // names no page at all.
            test::addPage(*site, {{"Title", "hidden"}, {"Show_Page", 0}});
            first = test::addPage(*site, {{"Title", "first"}});
            test::addPage(*site, {{"Title", "second"}});
            QVERIFY(site->execute("UPDATE Options SET Homepage_ArtID = 4242"));
        }
        auto session = open();
        qint64 home = 0;
        // false gives an address relative to the output folder, and home receives the chosen page
        // id.
        auto address = session->HomepageAddress(false, m_dir.path() + "/out/", &home);
        QVERIFY2(address, qPrintable(address.error()));
        QCOMPARE(home, first);
        QCOMPARE(*address, QString("articles/art-%1.htm").arg(first));
        auto fileAddress = session->HomepageAddress(true, m_dir.path() + "/out/");
        QCOMPARE(*fileAddress, QString("file://%1/out/articles/art-%2.htm").arg(m_dir.path()).arg(first));
        // The repaired id is also written back to Options, not only returned.
        auto stored = Database::open(m_path, FileKind::SiteFile);
        auto row = stored->selectFirst("select Homepage_ArtID from Options");
        QCOMPARE((*row)->number("Homepage_ArtID"), first);
    }

    void refreshSavesPendingEditsThenNumbers()
    {
        auto session = open();
        QVERIFY(session->addPage());
        session->pages().current().setValue("Title", "Welcome");
        session->settings().setValue("Site_Name", "Club");
        // Refreshing first saves the pending page and settings edits, then numbers CatOrder and
        // PageOrder starting at 1.
        QVERIFY(Refresh_Order_Numbers(*session));
        const qint64 id = session->pages().currentId();
        QCOMPARE(storedText(id, "Title"), QString("Welcome"));
        QCOMPARE(storedText(id, "Category"), QString("Personal"));
        QCOMPARE(storedText(id, "CatOrder"), QString("1"));
        QCOMPARE(storedText(id, "PageOrder"), QString("1"));
    }

    void savingWritesOnlyChangedFields()
    {
        auto session = open();
        // Only Site_Name is changed in the session; Banner is then changed by another connection.
        session->settings().setValue("Site_Name", "Mine");
        {
            auto other = Database::open(m_path, FileKind::SiteFile);
            QVERIFY(other->execute("UPDATE Options SET Banner = 'saved elsewhere'"));
        }
        // Banner keeps the other connection's value because only fields edited in the session are
        // written.
        QVERIFY(session->saveSettings());
        auto stored = Database::open(m_path, FileKind::SiteFile);
        auto row = stored->selectFirst("select * from Options");
        QCOMPARE((*row)->text("Site_Name"), QString("Mine"));
        QCOMPARE((*row)->text("Banner"), QString("saved elsewhere"));
    }

    void closingRefusedWhileAnOperationRuns()
    {
        auto session = open();
        QVERIFY(session->addPage());
        session->pages().current().setValue("Title", "Kept");
        ScriptedMessages messages;
        // While an operation runs, close refuses, shows a message and saves nothing, so the stored
        // title stays "New Page 1".
        session->gOperationRunning = true;
        QVERIFY(!session->close(2, messages));
        QCOMPARE(messages.shown().back().text, QString("Can not close window until operation finished. Click OK"));
        QCOMPARE(storedText(session->pages().currentId(), "Title"), QString("New Page 1"));

        session->gOperationRunning = false;
        // With no operation running, close saves the pending title and records the tab number it
        // was given as "Last_Tab_No=2 " in Other_Value.
        QVERIFY(session->close(2, messages));
        QCOMPARE(storedText(session->pages().currentId(), "Title"), QString("Kept"));
        auto stored = Database::open(m_path, FileKind::SiteFile);
        auto row = stored->selectFirst("select Other_Value from Options");
        QVERIFY((*row)->text("Other_Value").contains("Last_Tab_No=2 "));
    }

private:
    std::unique_ptr<SiteSession> open()
    {
        auto session = SiteSession::load(m_path, m_run);
        // qFatal ends the whole test run, since no test can go on without a session.
        if (!session)
            qFatal("%s", qPrintable(session.error()));
        return std::move(*session);
    }

    QString storedText(qint64 artId, const char* field)
    {
        // A separate connection reads what is on disk, not the session's pending edits.
        auto site = Database::open(m_path, FileKind::SiteFile);
        auto row = site->selectFirst("select * from Articles where ArtID = ?", {artId});
        // The outer check is whether the query worked, the inner one whether a row was found;
        // either failure gives "(no page)".
        return row && row->has_value() ? (*row)->text(field) : QString("(no page)");
    }

    int pageCountOnDisk()
    {
        auto site = Database::open(m_path, FileKind::SiteFile);
        auto row = site->selectFirst("select count(*) as NumRows from Articles");
        return int((*row)->number("NumRows"));
    }

    QTemporaryDir m_dir;
    QString m_path;
    RunState m_run;
};

QTEST_GUILESS_MAIN(TestSiteSession)
#include "test_site_session.moc"
