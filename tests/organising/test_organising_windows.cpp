/*
 * Exercises the organising windows against a real copied site: the order dialog, the topic and
 * subject picker, the navigate dialog and the preview window. Each test slot gets its own numbered
 * copy of the template site, filled with four pages, and a loaded SiteSession plus scripted
 * messages that cleanup clears. Tests drive the widgets by object name through findChild, mouse
 * clicks and selection changes, then check the lists, the visible frames and what the database or
 * session now holds. Input boxes opened by a click are answered ahead of time by answerInputBox,
 * which queues its answer on the event loop before the click is sent.
 */
#include "common/site_fixture.h"
#include "editor/navigate_dialog.h"
#include "editor/preview_window.h"
#include "editor/topic_subject_dialog.h"
#include "ordering/order_dialog.h"
#include "site_data/site_session.h"

#include <functional>
#include <tuple>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

using namespace zembra;

namespace {

// Answers the input box the next click opens with the text (or cancels it).
void answerInputBox(const QString& text, bool accept = true)
{
    // A zero-delay timer fires only once the click's modal input box runs its own event loop, so
    // this must be called before the click; a failed QVERIFY2 here returns from the lambda only,
    // not from the test.
    QTimer::singleShot(0, qApp, [text, accept] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY2(box, "no input box was shown");
        box->setTextValue(text);
        accept ? box->accept() : box->reject();
    });
}

// Collects the item texts in row order, so list contents can be compared whole with QCOMPARE.
QStringList texts(const QListWidget* list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result << list->item(row)->text();
    return result;
}

} // namespace

// Every slot except init and cleanup is a test; QTest runs init before each and cleanup after
// each.
class TestOrganisingWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The counter gives each test a new file name in the shared temporary folder, so no test
        // sees another's changes.
        m_path = test::copyTemplate(m_dir.path(), QString("site-%1.zbs").arg(++m_count));
        auto site = Database::open(m_path, FileKind::SiteFile);
        QVERIFY(site);
        // Added unnumbered: the numbering lists the page added last first.
        for (const auto& [title, topic, subject] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{{"Open", "Sports", "Golf"},
                                                                                      {"Masters", "Sports", "Golf"},
                                                                                      {"Derby", "Sports", "Racing"},
                                                                                      {"Alps", "Travel", "Walks"}})
            test::addPage(*site, {{"Title", title}, {"Category", topic}, {"Section", subject}});
        // The database handle is closed before SiteSession loads the same file.
        site->close();
        auto session = SiteSession::load(m_path, m_run);
        QVERIFY(session);
        m_session = std::move(*session);
    }
    void cleanup()
    {
        // Dropping the session and the recorded messages lets the next test start with
        // m_messages.shown() empty.
        m_session.reset();
        m_messages.clear();
    }

    void orderDialogRevealsListsAndMovesPages()
    {
        OrderDialog dialog(*m_session, m_messages);
        dialog.show();
        auto* topics = dialog.findChild<QListWidget*>("lstOrderCategories");
        auto* subjects = dialog.findChild<QListWidget*>("lstOrderSections");
        auto* pages = dialog.findChild<QListWidget*>("lstOrderArticles");
        QVERIFY(dialog.findChild<QWidget*>("fraTopicOrder")->isVisible());
        QVERIFY(!dialog.findChild<QWidget*>("fraPageOrder")->isVisible());
        // Pages were added Open, Masters, Derby, Alps, and the numbering puts the last added
        // first, so Travel (from Alps) comes before Sports.
        QCOMPARE(texts(topics), QStringList({"Travel", "Sports"}));
        // The subject and page lists stay hidden until a topic, then a subject, is chosen; the
        // hint labels stand in for them meanwhile.
        QVERIFY(!subjects->isVisible() && !pages->isVisible());
        QVERIFY(dialog.findChild<QLabel*>("lblSectionHint")->isVisible());
        QVERIFY(!dialog.findChild<QPushButton*>("btnSecMove(0)")->isVisible());

        // Row 1 is Sports; choosing it fills the subject list, Racing before Golf because Derby
        // was added after Masters and Open.
        topics->setCurrentRow(1);
        QVERIFY(subjects->isVisible() && !pages->isVisible());
        QVERIFY(dialog.findChild<QLabel*>("lblArticleHint")->isVisible());
        QCOMPARE(texts(subjects), QStringList({"Racing", "Golf"}));
        subjects->setCurrentRow(1);
        QVERIFY(pages->isVisible());
        QCOMPARE(texts(pages), QStringList({"Masters", "Open"}));

        pages->setCurrentRow(1);
        // With Open selected at row 1, the move-up button swaps it with Masters.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnArtMove(0)"), Qt::LeftButton);
        QCOMPARE(texts(pages), QStringList({"Open", "Masters"}));
        QCOMPARE(pages->currentItem()->text(), QString("Open")); // the moved page stays selected
        // Open is already first, so a second move up leaves the order as it was.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnArtMove(0)"), Qt::LeftButton); // at the top
        QCOMPARE(texts(pages), QStringList({"Open", "Masters"}));

        // Sports is still the current topic, so this moves it above Travel.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnCatMove(0)"), Qt::LeftButton);
        QCOMPARE(texts(topics), QStringList({"Sports", "Travel"}));
        QCOMPARE(topics->currentItem()->text(), QString("Sports"));

        // Closing shows the editor's pages in their new order.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        // The editor's order now follows the new ranking: Sports before Travel, Racing before
        // Golf, Open before Masters, giving Derby, Open, Masters, Alps.
        QCOMPARE(titleAt(0), QString("Derby"));
        QCOMPARE(titleAt(1), QString("Open"));
        QVERIFY(m_messages.shown().isEmpty());
    }

    void orderDialogInPageMode()
    {
        // Filing under the page title replaces the topic frame with one flat list of every page.
        m_session->settings().setValue("File_Under", "Page Title");
        OrderDialog dialog(*m_session, m_messages);
        dialog.show();
        QVERIFY(!dialog.findChild<QWidget*>("fraTopicOrder")->isVisible());
        auto* pages = dialog.findChild<QListWidget*>("lstOrderPages");
        QCOMPARE(texts(pages), QStringList({"Alps", "Derby", "Masters", "Open"}));
        // With no row current, the move-down button changes nothing.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnPageMove(1)"), Qt::LeftButton); // nothing chosen
        QCOMPARE(texts(pages), QStringList({"Alps", "Derby", "Masters", "Open"}));
        pages->setCurrentRow(0);
        // Alps at row 0 moves down one place and stays selected.
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnPageMove(1)"), Qt::LeftButton);
        QCOMPARE(texts(pages), QStringList({"Derby", "Alps", "Masters", "Open"}));
        QCOMPARE(pages->currentItem()->text(), QString("Alps"));
    }

    void pickerFilesThePageUnderAnotherOrANewTopic()
    {
        goTo("Open");
        {
            // Opened on the Open page, the picker preselects that page's topic, Sports.
            TopicSubjectDialog dialog(*m_session, m_messages, FilingLevel::Topic);
            dialog.show();
            QCOMPARE(dialog.windowTitle(), QString("Select Topic or Subject"));
            QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(),
                     QString("Please choose from this list of topics (or create a new one)"));
            auto* list = dialog.findChild<QListWidget*>("lstSelection");
            QCOMPARE(list->currentItem()->text(), QString("Sports"));
            // Empty answer: the message, and the dialog stays open.
            answerInputBox(QString());
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnAddNew"), Qt::LeftButton);
            QCOMPARE(m_messages.shown().size(), 1);
            QCOMPARE(m_messages.shown().front().text, QString("No Topic or Subject was added"));
            QVERIFY(dialog.isVisible());
            answerInputBox("Rock 'n' Roll");
            // A new name files the current page under it and closes the dialog.
            QTest::mouseClick(dialog.findChild<QPushButton*>("btnAddNew"), Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        }
        QCOMPARE(filedTopic(m_session->pages().current()), QString("Rock 'n' Roll"));
        // The newly created topic is stored with order 0 on the current page's row.
        QCOMPARE(stored("CatOrder"), QString("0"));

        // The Subject picker of a site that shows only the Subjects in use.
        m_session->settings().setValue("Other_Value", "\"Show Default Topics\"=False");
        goTo("Derby");
        TopicSubjectDialog subjects(*m_session, m_messages, FilingLevel::Subject);
        subjects.show();
        QCOMPARE(subjects.findChild<QLabel*>("Label1")->text(),
                 QString("Please choose from this list of subjects, within topic Sports (or create a new one)"));
        auto* list = subjects.findChild<QListWidget*>("lstSelection");
        QCOMPARE(texts(list), QStringList({"Golf", "Racing"}));
        const QPoint golf = list->visualItemRect(list->item(0)).center();
        // The single click selects Golf; the double click at the same point chooses it and closes
        // the picker.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, golf);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, golf);
        QVERIFY(!subjects.isVisible());
        QCOMPARE(filedSubject(m_session->pages().current()), QString("Golf"));
    }

    void pickerRenamesAcrossTheSite()
    {
        goTo("Open");
        TopicSubjectDialog dialog(*m_session, m_messages, FilingLevel::Subject);
        dialog.show();
        // Blank input counts as empty, so the rename is refused with a message.
        answerInputBox("   ");
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnModify"), Qt::LeftButton);
        QCOMPARE(m_messages.shown().front().text, QString("No Topic or Subject was rename"));
        answerInputBox("Golfing");
        QTest::mouseClick(dialog.findChild<QPushButton*>("btnModify"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // The rename reaches every page filed under Golf, both Open and Masters, not just the
        // current one.
        auto golfing = m_session->database().select("select Title from Articles where Section = 'Golfing'");
        QCOMPARE(golfing->size(), 2);
        QCOMPARE(filedSubject(m_session->pages().current()), QString("Golfing"));
    }

    void navigateJumpsToThePage()
    {
        // Created without a parent; the QPointer lets the test see the dialog delete itself after
        // a choice.
        auto* dialog = new NavigateDialog(m_session->database(), m_messages);
        QPointer<NavigateDialog> alive(dialog);
        dialog->show();
        auto* grid = dialog->findChild<QTableWidget*>("DBListPages");
        QCOMPARE(grid->rowCount(), 4);
        // The second option is checked at first; picking the first leaves only the title column
        // (2) shown.
        QVERIFY(dialog->findChild<QRadioButton*>("Option2(1)")->isChecked());
        dialog->findChild<QRadioButton*>("Option2(0)")->click();
        QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(1) && !grid->isColumnHidden(2));
        int derby = -1;
        // The grid's row order is not assumed, so Derby's row is searched for by title.
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 2)->text() == "Derby")
                derby = row;
        QSignalSpy chosen(dialog, &NavigateDialog::pageChosen);
        grid->selectRow(derby);
        QTest::mouseClick(dialog->findChild<QToolButton*>("btnGoto"), Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().front().toString(), QString("Derby"));
        // The dialog is gone once the QPointer is null; QTRY_VERIFY keeps the event loop running
        // until then or its timeout.
        QTRY_VERIFY(alive.isNull()); // closed and gone
    }

    void previewHidesTheBrowserWhenALinkIsFollowed()
    {
        const QString page = m_dir.filePath("art-1.htm");
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The page's one link points to a file that does not exist; following it is what the test
        // checks, not loading it.
        file.write("<html><body><a id='next' href='art-2.htm'>Next</a></body></html>");
        file.close();
        PreviewWindow window;
        window.show();
        auto* browser = window.findChild<QWebEngineView*>("WebPreview");
        QSignalSpy loaded(browser, &QWebEngineView::loadFinished);
        window.showPage(QUrl::fromLocalFile(page));
        // Web engine loading can be slow, so up to 20 seconds are allowed for the first load.
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
        QVERIFY(window.browserShown());
        // The link is clicked from inside the page, as a reader would, rather than through the
        // window's own API.
        browser->page()->runJavaScript("document.getElementById('next').click();");
        QTRY_VERIFY_WITH_TIMEOUT(!window.browserShown(), 20000);
        QVERIFY(window.findChild<QWidget*>("frmView")->isVisible());
    }

private:
    void goTo(const QString& title)
    {
        // Steps through the session's pages by index until the current page's Title matches; a
        // failed move records the failure and returns from this helper only.
        const QList<qint64>& ids = m_session->pages().ids();
        for (int index = 0; index < ids.size(); ++index) {
            QVERIFY(m_session->pages().moveTo(index));
            if (m_session->pages().current().text("Title") == title)
                return;
        }
        QFAIL("no such page");
    }
    // Title of the page at the given position in the session's page order, read back from the
    // database; the row is dereferenced unchecked, so the index must exist.
    QString titleAt(int index)
    {
        auto row = m_session->database().selectFirst("select Title from Articles where ArtID = ?",
                                                     {m_session->pages().ids().at(index)});
        return (*row)->text("Title");
    }
    // Reads one raw column of the current page's row, to check what the dialogs stored.
    QString stored(const char* field)
    {
        auto row = m_session->database().selectFirst("select * from Articles where ArtID = ?",
                                                     {m_session->pages().currentId()});
        return (*row)->text(field);
    }

    QTemporaryDir m_dir;
    int m_count = 0;
    QString m_path;
    RunState m_run;
    ScriptedMessages m_messages;
    std::unique_ptr<SiteSession> m_session;
};

QTEST_MAIN(TestOrganisingWindows)
#include "test_organising_windows.moc"
