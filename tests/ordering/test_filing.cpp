/*
 * Tests how the current page is filed under a Topic (the Category column) and a Subject (the
 * Section column). It covers the choice lists, refiling, adding and renaming names, defaults for
 * Null, and the navigate list. Before each test, init copies a fresh template site into the
 * temporary directory, adds four pages, numbers them with Assign_Order_Numbers and loads a
 * SiteSession placed on the first Sports/Golf page. The stored helper reads columns straight from
 * the Articles table, so assertions check what reached the file rather than the session's
 * in-memory page.
 */
#include "common/site_fixture.h"
#include "ordering/filing.h"
#include "ordering/order_numbers.h"
#include "site_data/page_navigation.h"
#include "site_data/site_session.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

// Lets FilingLevel serve as a QTest data column in the data-driven refiling test.
Q_DECLARE_METATYPE(FilingLevel)

class TestFiling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // init runs before every test function, so the run state is reset here along with the
        // fresh file copy.
        m_run = RunState();
        m_path = test::copyTemplate(m_dir.path());
        auto site = Database::open(m_path, FileKind::SiteFile);
        QVERIFY(site);
        // Sports/Golf holds two pages, Travel/Golf one; all numbered.
        m_first = test::addPage(*site, {{"Title", "Open"}, {"Category", "Sports"}, {"Section", "Golf"}});
        m_second = test::addPage(*site, {{"Title", "Masters"}, {"Category", "Sports"}, {"Section", "Golf"}});
        m_travel = test::addPage(*site, {{"Title", "Links"}, {"Category", "Travel"}, {"Section", "Golf"}});
        test::addPage(*site, {{"Title", "Open"}, {"Category", "Travel"}, {"Section", "Rock 'n' Roll"}});
        // The direct connection is closed before Assign_Order_Numbers and SiteSession::load open
        // the file again by its path.
        site->close();
        // Numbering happens before loading, so every page starts with nonzero order numbers.
        // failuresLeaveTheStoredFiling depends on this when it expects CatOrder to stay non-zero.
        QVERIFY(Assign_Order_Numbers(m_path));
        auto session = SiteSession::load(m_path, m_run);
        QVERIFY(session);
        m_session = std::move(*session);
        // The tests work on the first Sports/Golf page.
        QVERIFY(m_session->pages().moveTo(int(m_session->pages().ids().indexOf(m_first))));
    }
    // Drops the session after each test, before the next init replaces m_path with a new copy.
    void cleanup() { m_session.reset(); }

    void choicesComeFromTheListSource()
    {
        // With the list source included, names that no page uses yet ("Personal", "Hobbies")
        // appear alongside stored ones. A count of 1 shows that "Sports" is not listed twice.
        const auto topics = filingChoices(m_session->database(), FilingLevel::Topic, true, QString());
        QVERIFY(topics->contains("Personal") && topics->contains("Hobbies") && topics->contains("Sports"));
        QCOMPARE(topics->count("Sports"), 1);
        // Without the list source, only the Topics stored on pages come back, in the order Sports,
        // Travel.
        QCOMPARE(*filingChoices(m_session->database(), FilingLevel::Topic, false, QString()),
                 QStringList({"Sports", "Travel"}));
        // Subject choices are limited to the given Topic: Travel holds Golf and Rock 'n' Roll.
        QCOMPARE(*filingChoices(m_session->database(), FilingLevel::Subject, false, "Travel"),
                 QStringList({"Golf", "Rock 'n' Roll"}));
        // Default Subjects for "Personal" come from the list source, and Golf, which is stored
        // only under other Topics, is not among them.
        const auto defaults = filingChoices(m_session->database(), FilingLevel::Subject, true, "Personal");
        QVERIFY(defaults->contains("My Family") && !defaults->contains("Golf"));
    }

    void choosingTheSameNameChangesNothing()
    {
        const QStringList before = test::databaseContent(m_path);
        // Refiling under the name the page already has still reports success, and the whole file
        // content stays byte-for-byte the same in text form.
        QVERIFY(fileCurrentPageUnder(*m_session, FilingLevel::Topic, "Sports", "Sports"));
        QCOMPARE(test::databaseContent(m_path), before);
    }

    void refilingResetsTheNumbersAndTheNumberingPlacesThePageFirst_data()
    {
        // Each row gives the level to change, the name chosen, and the Topic and Subject expected
        // on the page afterwards.
        QTest::addColumn<FilingLevel>("level");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("subject");
        QTest::newRow("another Topic keeps the Subject") << FilingLevel::Topic << "Travel"
                                                         << "Travel"
                                                         << "Golf";
        QTest::newRow("another Subject keeps the Topic") << FilingLevel::Subject << "Rock 'n' Roll"
                                                         << "Sports"
                                                         << "Rock 'n' Roll";
    }

    void refilingResetsTheNumbersAndTheNumberingPlacesThePageFirst()
    {
        QFETCH(FilingLevel, level);
        QFETCH(QString, chosen);
        QCOMPARE(m_session->pages().currentId(), m_first);
        // Captured so the test can show that refiling leaves the page-title number alone.
        const QString pageOrder = stored(m_first, "PageOrder");
        const QString original = level == FilingLevel::Topic ? "Sports" : "Golf";
        QVERIFY(fileCurrentPageUnder(*m_session, level, original, chosen));
        QTEST(stored(m_first, "Category"), "topic");
        QTEST(stored(m_first, "Section"), "subject");
        // Refiling zeroes the three grouping numbers, leaving the page to be numbered again within
        // its new group.
        for (const char* field : {"CatOrder", "SecOrder", "ArtOrder"})
            QCOMPARE(stored(m_first, field), QString("0"));
        QCOMPARE(stored(m_first, "PageOrder"), pageOrder);
        // After Refresh_Order_Numbers, the query lists the new group by ArtOrder, highest first.
        // The refiled page must head it, so it received an ArtOrder above the pages already there
        // (for example above Links when it moves to Travel/Golf).
        QVERIFY(Refresh_Order_Numbers(*m_session));
        auto first = m_session->database().selectFirst(
            "select ArtID from Articles where Category = ? and Section = ? order by ArtOrder desc",
            {
                stored(m_first, "Category"),
                stored(m_first, "Section"),
            });
        QCOMPARE((*first)->number("ArtID"), m_first);
    }

    // A page that cannot be saved (another program holds the file) keeps its stored filing,
    // and a rename changes nothing.
    void failuresLeaveTheStoredFiling()
    {
        // A second connection to the same file. Its transaction performs an update that changes no
        // values but holds the file for writing while the session's calls run inside the lambda.
        auto other = Database::open(m_path, FileKind::SiteFile);
        QVERIFY(other);
        ScriptedMessages messages;
        Status refiled;
        // Starts as a successful false, so the later check only passes if the rename call itself
        // reports failure.
        Result<bool> renamed = false;
        QVERIFY(other->transaction([&]() -> Status {
            if (auto locked = other->execute("UPDATE Options SET ID = ID"); !locked)
                return locked.failure();
            refiled = fileCurrentPageUnder(*m_session, FilingLevel::Topic, "Sports", "Travel");
            renamed = renameTopicOrSubject(*m_session, messages, FilingLevel::Topic, "Sports", "Games");
            return {};
        }));
        QVERIFY(!refiled);
        QVERIFY(!renamed);
        // The session's in-memory page also keeps Sports, not only the stored row.
        QCOMPARE(filedTopic(m_session->pages().current()), QString("Sports"));
        QCOMPARE(stored(m_first, "Category"), QString("Sports"));
        QVERIFY(stored(m_first, "CatOrder") != "0");
        // No page reached the new name, so the failed rename wrote nothing.
        QCOMPARE(m_session->database().select("select ArtID from Articles where Category = 'Games'")->size(), 0);
    }

    void emptyInputsChangeNothing()
    {
        ScriptedMessages messages;
        const QStringList before = test::databaseContent(m_path);
        // Empty or whitespace-only names are not failures: each call returns a successful false
        // and shows one message.
        QCOMPARE(*fileCurrentPageUnderNewName(*m_session, messages, FilingLevel::Topic, "Sports", ""), false);
        QCOMPARE(*renameTopicOrSubject(*m_session, messages, FilingLevel::Topic, "Sports", "   "), false);
        QCOMPARE(messages.shown().size(), 2);
        QCOMPARE(messages.shown().at(0).text, QString("No Topic or Subject was added"));
        // The message texts are compared exactly as shown.
        QCOMPARE(messages.shown().at(1).text, QString("No Topic or Subject was rename"));
        QCOMPARE(test::databaseContent(m_path), before);
    }

    void addNewFilesThePageUnderTheNewName()
    {
        ScriptedMessages messages;
        // A name containing an ampersand and double quotes is stored verbatim and then offered
        // among the Topic choices.
        QCOMPARE(*fileCurrentPageUnderNewName(*m_session, messages, FilingLevel::Topic, "Sports", "Pets & \"Cats\""),
                 true);
        QCOMPARE(stored(m_first, "Category"), QString("Pets & \"Cats\""));
        QVERIFY(
            filingChoices(m_session->database(), FilingLevel::Topic, false, QString())->contains("Pets & \"Cats\""));
    }

    void subjectRenameReachesEveryTopic()
    {
        ScriptedMessages messages;
        // A pending edit of the current page is saved, not lost, and the page is read again.
        m_session->pages().current().setValue("Title", "Open Championship");
        // The three grouping numbers are joined into one string so the rename can be checked for
        // not renumbering.
        const QString numbers = stored(m_first, "CatOrder") + stored(m_first, "SecOrder") + stored(m_first, "ArtOrder");
        QCOMPARE(*renameTopicOrSubject(*m_session, messages, FilingLevel::Subject, "Golf", "Golfing"), true);
        // The Subject rename reaches Golf pages under both Sports and Travel, not only under the
        // current page's Topic.
        for (const qint64 page : {m_first, m_second, m_travel})
            QCOMPARE(stored(page, "Section"), QString("Golfing"));
        QCOMPARE(stored(m_first, "Title"), QString("Open Championship"));
        // The session's current page is read again after the rename, so it shows the new Subject.
        QCOMPARE(filedSubject(m_session->pages().current()), QString("Golfing"));
        // A rename does not refile.
        QCOMPARE(stored(m_first, "CatOrder") + stored(m_first, "SecOrder") + stored(m_first, "ArtOrder"), numbers);
    }

    void editorBoxesShowDefaultsForNull()
    {
        // Only the in-memory page is set to Null. The editor helpers then fall back to "Personal"
        // and "Me".
        m_session->pages().current().setValue("Category", QVariant());
        m_session->pages().current().setValue("Section", QVariant());
        QCOMPARE(filedTopic(m_session->pages().current()), QString("Personal"));
        QCOMPARE(filedSubject(m_session->pages().current()), QString("Me"));
    }

    void goToListsEveryPageAndJumpsToTheFirstWithTheTitle()
    {
        // Links is hidden, yet navigateList still returns all four pages, so hidden pages are
        // listed.
        QVERIFY(m_session->database().execute("update Articles set Show_Page = 0 where ArtID = ?", {m_travel}));
        const auto entries = navigateList(m_session->database());
        QCOMPARE(entries->size(), 4);
        QStringList titles;
        for (const NavigateEntry& entry : *entries)
            titles << entry.title;
        QCOMPARE(m_session->pages().ids().size(), 4);
        // The list runs in the editor's order.
        QStringList editorOrder;
        for (const qint64 id : m_session->pages().ids())
            editorOrder << stored(id, "Title");
        QCOMPARE(titles, editorOrder);
        QVERIFY(titles.contains("Links"));
        // "Open" is the title of two pages: the first in the editor's order is taken.
        const int firstOpen = editorOrder.indexOf("Open");
        // Two pages are titled "Open". The session must land on the position of the first in
        // editor order.
        QVERIFY(*goToFirstPageTitled(*m_session, "Open"));
        QCOMPARE(m_session->pages().position(), firstOpen);
        QVERIFY(*goToFirstPageTitled(*m_session, "Links"));
        QCOMPARE(m_session->pages().currentId(), m_travel);
        // A title that matches nothing returns a successful false and leaves the current page
        // unchanged.
        QCOMPARE(*goToFirstPageTitled(*m_session, "Nowhere \"quoted\""), false);
        QCOMPARE(m_session->pages().currentId(), m_travel);
    }

private:
    // Reads one column of a page from the file by ArtID and returns it as text; it dereferences
    // the row without checking, so the ArtID must exist.
    QString stored(qint64 artId, const char* field)
    {
        auto row = m_session->database().selectFirst("select * from Articles where ArtID = ?", {artId});
        return (*row)->text(field);
    }

    QTemporaryDir m_dir;
    QString m_path;
    RunState m_run;
    std::unique_ptr<SiteSession> m_session;
    // ArtIDs of the pages added in init: the two Sports/Golf pages and the Travel/Golf one.
    qint64 m_first = 0;
    qint64 m_second = 0;
    qint64 m_travel = 0;
};

QTEST_GUILESS_MAIN(TestFiling)
#include "test_filing.moc"
