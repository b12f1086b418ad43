// The page editor when its views misbehave: pages too big for a data address, views that do
// not answer, renderer processes that end, and commands that arrive while a command waits.
#include "editor/editor_document.h"
#include "editor/hidden_field_widget.h"
#include "editor_fixture.h"
#include "gui_support/file_dialogs.h"

#include <csignal>

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

using namespace zembra;
using namespace zembra::test;

namespace {

// 300 ms is well under the 2000 ms that holdBusy blocks the renderer for, so each wait runs out
// before the view can answer.
constexpr int ShortWaitMs = 300;

// A body of more than 2 MB written as the browser writes HTML back, so that it reads back
// character for character.
QString bigBody()
{
    QString body;
    // The loop stops once the body passes 2,200,000 characters, so the text is beyond two
    // megabytes in characters alone, and the accented letters make its UTF-8 longer still.
    for (int i = 0; body.size() <= 2'200'000; ++i)
        body += QStringLiteral("<p>Paragraph %1 of a long page, café and crème brûlée.</p>").arg(i);
    return body;
}

// Puts the caret at the end of the document's last paragraph and types there.
const char* const TypeAtEnd = "var p = document.body.lastElementChild; var r = document.createRange(); "
                              "r.selectNodeContents(p); r.collapse(false); getSelection().removeAllRanges(); "
                              "getSelection().addRange(r); document.execCommand('insertText', false, '!'); true";

// Keeps the editor's renderer busy for a few seconds, much longer than the editors wait.
void holdBusy(RichTextWidget* editor)
{
    // runJavaScript returns at once; the loop then keeps the renderer from answering any other
    // request until it ends.
    editor->page()->runJavaScript(QStringLiteral("var end = Date.now() + 2000; while (Date.now() < end) {}"));
}

// Makes writing the site file fail as on a read-only or removed medium: SQLite cannot create
// the journal it writes beside the file before every change, while reading still works.
void makeUnwritable(const QString& sitePath)
{
    // The journal's name is made a link into a folder that does not exist, so creating the journal
    // fails; removing the link makes writing work again, as the last test does.
    QVERIFY(QFile::link("/nonexistent-folder/journal", sitePath + "-journal"));
}

// Runs the full-window editor; drive is called with it once it is shown.
void withFullWindowEditor(QAbstractButton* opener, const std::function<void(QDialog&)>& drive)
{
    // The timer fires in the dialog's own event loop while the click is still under way; every 50
    // ms it looks for the active modal window named frmWebEdit.
    QTimer poll;
    bool driven = false;
    // The connection has opener as its context, so it ends if the button is destroyed.
    QObject::connect(&poll, &QTimer::timeout, opener, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "frmWebEdit")
            return;
        // Stopped before drive runs, since drive may process events, and a later timeout must not
        // enter it a second time.
        poll.stop();
        driven = true;
        drive(*dialog);
    });
    poll.start(50);
    opener->click();
    // Fails when the full-window dialog never appeared during the click.
    QVERIFY(driven);
}

} // namespace

class TestEditorFailures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each test gets a fresh fixture with a new site copy, new folders and a new message script.
    void init() { m_editor.emplace(); }
    void cleanup()
    {
        m_editor.reset();
        // Tests shorten the views' wait, so it is put back to 20000 ms for the next test.
        RichTextWidget::setLongestWait(20000);
    }

    // A page over two megabytes must load whole, keep a typed character across a page move, and
    // come through a save from the full-window editor unchanged.
    void pagesOverTwoMegabytesRoundTrip()
    {
        const QString big = bigBody();
        qint64 bigPage = 0;
        {
            auto site = Database::open(m_editor->sitePath, FileKind::SiteFile);
            bigPage = addPage(*site, {{"Title", "Big"}, {"Body", big}, {"Para", "<p>Short</p>"}});
            addPage(*site, {{"Title", "Small"}, {"Body", "<p>Small</p>"}, {"Para", "<p>Small</p>"}});
        }
        m_editor->openEditor();
        RichTextWidget* body = m_editor->editor("DHTMLBody");
        QVERIFY(body->isLoaded());
        // editorFieldText turns the view's document back into field text, which must equal the
        // stored body exactly.
        QCOMPARE(editorFieldText(documentOf(body)), big);

        // One character typed, then away and back: the body is the whole text with it.
        QVERIFY(runScript(body, TypeAtEnd));
        // Leaving the page stores the typed text: PageDown shows Small, and PageUp returns to Big.
        QTest::keyRelease(m_editor->box("txtFields(3)"), Qt::Key_PageDown);
        QCOMPARE(m_editor->box("txtFields(3)")->text(), QString("Small"));
        QTest::keyRelease(m_editor->box("txtFields(3)"), Qt::Key_PageUp);
        QString typed = big;
        // The '!' goes before the last paragraph's closing tag, four characters from the end, so
        // "brûlée.</p>" becomes "brûlée.!</p>".
        typed.insert(typed.size() - 4, '!');
        QCOMPARE(stored(m_editor->sitePath, bigPage, "Body"), typed);
        QCOMPARE(editorFieldText(documentOf(body)), typed);

        // Save in the full window with no edit stores the same text.
        withFullWindowEditor(m_editor->child<QAbstractButton>("btnAdvancedEdit(1)"),
                             [](QDialog& dialog) { dialog.findChild<QAbstractButton*>("btnSave")->click(); });
        QCOMPARE(stored(m_editor->sitePath, bigPage, "Body"), typed);
        // The hidden field txtBodyContentHTML must hold the same text after the save.
        QCOMPARE(m_editor->child<HiddenFieldWidget>("txtBodyContentHTML")->toPlainText(), typed);
        // No message box at all, so the size of the page counts as a failure nowhere along the
        // way.
        QVERIFY(m_editor->boxes.shown().isEmpty());
    }

    void aDocumentThatDoesNotArriveWholeIsReadOnly()
    {
        // An unclosed comment swallows the rest of the document.
        {
            auto site = Database::open(m_editor->sitePath, FileKind::SiteFile);
            addPage(*site, {{"Title", "Broken"}, {"Body", "<p>Start</p><!-- never closed"}, {"Para", "<p>P</p>"}});
        }
        m_editor->openEditor();
        const qint64 page = m_editor->window->session().pages().currentId();
        RichTextWidget* body = m_editor->editor("DHTMLBody");
        // A document that does not arrive whole leaves the view unloaded and disabled, with
        // exactly one message.
        QVERIFY(!body->isLoaded());
        QVERIFY(!body->isEnabled());
        QCOMPARE(m_editor->boxes.shownTexts(),
                 QStringList({"The text of this page could not be shown in the editor. It is shown read-only, and "
                              "the page keeps the text it has."}));
        // Even a script that changes the view and sets the dirty flag is not taken; the view still
        // reports clean, 0.
        QVERIFY(runScript(body, "document.body.innerHTML = 'Changed'; window.zbrDirty = true; true"));
        QCOMPARE(dirtyState(body), 0);
        m_editor->box("txtFields(3)")->setText("Renamed");
        // Saving the page writes other fields such as the title but leaves the stored body as it
        // was.
        QVERIFY(m_editor->window->session().pages().saveCurrent());
        QCOMPARE(stored(m_editor->sitePath, page, "Title"), QString("Renamed"));
        QCOMPARE(stored(m_editor->sitePath, page, "Body"), QString("<p>Start</p><!-- never closed"));
    }

    void anEditorThatDoesNotAnswer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<Answer>("answer");
        // shownPage is the caption afterwards: answering No to a page move stays on page 2, Yes
        // goes on to page 1, and the other actions stay on page 2.
        QTest::addColumn<int>("shownPage");
        QTest::addColumn<QString>("message");
        const QString notTaken = "The text typed into this page could not be taken from the editor: The editor did "
                                 "not answer in time.";
        QTest::newRow("page move, stay") << "move" << Answer::No << 2 << notTaken;
        QTest::newRow("page move, go on") << "move" << Answer::Yes << 1 << notTaken;
        QTest::newRow("full-window save") << "full window" << Answer::Yes << 2
                                          << "Your changes could not be saved: The editor did not answer in time.";
        QTest::newRow("table insertion") << "table" << Answer::Yes << 2
                                         << "The table could not be added: The editor did not answer in time.";
    }
    void anEditorThatDoesNotAnswer()
    {
        QFETCH(QString, action);
        QFETCH(Answer, answer);
        QFETCH(int, shownPage);
        QFETCH(QString, message);
        // Two new pages leave page 2 current, and every row checks that its stored body is still
        // <BR> at the end.
        m_editor->addPages(2);
        const qint64 page = m_editor->window->session().pages().currentId();
        RichTextWidget* body = m_editor->editor("DHTMLBody");
        // Typed but not taken yet (the full-window editor takes it before it opens).
        if (action != "full window")
            QVERIFY(runScript(body, "document.body.innerHTML = 'Typed'; window.zbrDirty = true; true"));
        // The short wait is set only after the pages are added and the text typed at the normal
        // wait.
        RichTextWidget::setLongestWait(ShortWaitMs);
        m_editor->boxes.clear();
        // One scripted answer, for the question asked after the wait runs out.
        m_editor->boxes.setNextAnswers({answer});
        if (action == "move") {
            // The busy script starts first, so the move's request for the typed text queues behind
            // it and times out.
            holdBusy(body);
            QTest::keyRelease(m_editor->box("txtFields(3)"), Qt::Key_PageUp);
        } else if (action == "full window") {
            withFullWindowEditor(m_editor->child<QAbstractButton>("btnAdvancedEdit(1)"), [](QDialog& dialog) {
                holdBusy(dialog.findChild<RichTextWidget*>("htmField"));
                dialog.findChild<QAbstractButton*>("btnSave")->click();
                // After a failed save the full window stays open, and Cancel then closes it.
                QVERIFY(dialog.isVisible());
                dialog.findChild<QAbstractButton*>("btnCancel")->click();
            });
        } else {
            holdBusy(body);
            m_editor->child<QAbstractButton>("btnTable")->click();
        }
        QVERIFY(m_editor->boxes.shownTexts().join('\n').contains(message));
        QCOMPARE(m_editor->child<QLabel>("navCaption")->text(), QString::number(shownPage));
        // In every row the text typed in the view is not stored; the body stays <BR>.
        QCOMPARE(stored(m_editor->sitePath, page, "Body"), QString("<BR>"));
    }

    void aRendererThatEndsIsReplacedAndNothingIsSaved()
    {
        m_editor->addPages(1);
        const qint64 page = m_editor->window->session().pages().currentId();
        RichTextWidget* body = m_editor->editor("DHTMLBody");
        QVERIFY(runScript(body, "document.body.innerHTML = 'Typed'; window.zbrDirty = true; true"));
        // The renderer's process id is kept so it can be ended and a replacement told apart from
        // it.
        const qint64 renderer = body->page()->renderProcessPid();
        QVERIFY(renderer > 0);
        m_editor->boxes.clear();
        // SIGKILL ends the renderer at once, as a crash would, so the view has no chance to hand
        // back the typed text.
        QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
        // QTRY keeps handling events until the message arrives, since the view only learns later
        // that its process has ended.
        QTRY_COMPARE(m_editor->boxes.shownTexts(),
                     QStringList({"The page editor stopped unexpectedly and has been started again. The page is "
                                  "shown as it was last kept; what was typed since then is lost."}));
        QTRY_VERIFY(body->isLoaded());
        QVERIFY(body->page()->renderProcessPid() != renderer);
        // The restarted view shows the stored body, compared in lower case because the view may
        // write its tags differently.
        QCOMPARE(editorFieldText(documentOf(body)).toLower(), QString("<br>"));

        m_editor->box("txtFields(3)")->setFocus();
        m_editor->child<QAbstractButton>("navFirst")->click();
        // Moving pages takes nothing from the lost view, so the stored body remains <BR>.
        QCOMPARE(stored(m_editor->sitePath, page, "Body"), QString("<BR>"));
        QVERIFY(runScript(body, "document.body.innerHTML = 'After'; window.zbrDirty = true; true"));
        // Text typed after the restart is taken as usual: closing the window stores After.
        QVERIFY(m_editor->window->close());
        QCOMPARE(stored(m_editor->sitePath, page, "Body"), QString("After"));
    }

    // The full-window editor also restarts with the stored text after its renderer ends, and Save
    // then stores that text, not the lost typing.
    void aFullWindowEditorWhoseRendererEndsSavesNoTypedText()
    {
        m_editor->addPages(1);
        const qint64 page = m_editor->window->session().pages().currentId();
        m_editor->boxes.clear();
        withFullWindowEditor(m_editor->child<QAbstractButton>("btnAdvancedEdit(1)"), [this](QDialog& dialog) {
            auto* web = dialog.findChild<RichTextWidget*>("htmField");
            QVERIFY(runScript(web, "document.body.innerHTML = 'Typed'; window.zbrDirty = true; true"));
            const qint64 renderer = web->page()->renderProcessPid();
            QCOMPARE(::kill(pid_t(renderer), SIGKILL), 0);
            QTRY_COMPARE(m_editor->boxes.shownTexts(),
                         QStringList({"The Web View stopped unexpectedly and has been started again with the stored "
                                      "text; what was typed there since is lost."}));
            QTRY_VERIFY(web->isLoaded());
            QCOMPARE(editorFieldText(documentOf(web)).toLower(), QString("<br>"));
            dialog.findChild<QAbstractButton*>("btnSave")->click();
        });
        QCOMPARE(stored(m_editor->sitePath, page, "Body").toLower(), QString("<br>"));
    }

    void closingWhileAPageMoveWaits()
    {
        // Three pages with the first current; Kept is typed there but not yet taken.
        m_editor->addPages(3);
        m_editor->child<QAbstractButton>("navFirst")->click();
        const qint64 first = m_editor->window->session().pages().currentId();
        RichTextWidget* body = m_editor->editor("DHTMLBody");
        QVERIFY(runScript(body, "document.body.innerHTML = 'Kept'; window.zbrDirty = true; true"));
        // Closing now deletes the window, so the fixture's QPointer becomes null once the deferred
        // delete runs.
        m_editor->window->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy closed(m_editor->window.data(), &PageEditorWindow::siteClosed);
        // The close is queued so that it runs inside the wait PageDown starts while taking the
        // typed text; the close must still store Kept, signal siteClosed once and show no message.
        QTimer::singleShot(0, m_editor->window.data(), [this] { m_editor->window->close(); });
        QTest::keyRelease(m_editor->box("txtFields(3)"), Qt::Key_PageDown);
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY(m_editor->window.isNull());
        QCOMPARE(stored(m_editor->sitePath, first, "Body"), QString("Kept"));
        QVERIFY(m_editor->boxes.shown().isEmpty());
    }

    void pageKeysPressedDuringAWaitAllMove()
    {
        m_editor->addPages(6);
        m_editor->child<QAbstractButton>("navFirst")->click();
        QLineEdit* title = m_editor->box("txtFields(3)");
        // Four more PageDowns are queued to arrive while the first move waits; each must still
        // move, so page 1 plus five moves ends on page 6, New Page 6.
        QTimer::singleShot(0, title, [title] {
            for (int i = 0; i < 4; ++i)
                QTest::keyRelease(title, Qt::Key_PageDown);
        });
        QTest::keyRelease(title, Qt::Key_PageDown);
        QCOMPARE(m_editor->child<QLabel>("navCaption")->text(), QString("6"));
        QCOMPARE(title->text(), QString("New Page 6"));
        QVERIFY(m_editor->boxes.shown().isEmpty());
    }

    void aPageThatCannotBeSavedIsNotLeft()
    {
        m_editor->addPages(2);
        m_editor->child<QAbstractButton>("navFirst")->click();
        m_editor->box("txtFields(3)")->setText("Renamed");
        // From here every write to the site file fails while reading still works.
        makeUnwritable(m_editor->sitePath);
        m_editor->boxes.clear();
        QTest::keyRelease(m_editor->box("txtFields(3)"), Qt::Key_PageDown);
        // Exactly one message, the save error; the window stays on page 1 and keeps the unsaved
        // title in the box.
        QCOMPARE(m_editor->boxes.shown().size(), 1);
        QVERIFY(m_editor->boxes.shownTexts().first().startsWith("The page could not be saved: "));
        QCOMPARE(m_editor->child<QLabel>("navCaption")->text(), QString("1"));
        QCOMPARE(m_editor->box("txtFields(3)")->text(), QString("Renamed"));
    }

    void anUnwritableSiteFileOffersAWayOut_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("copyName");
        QTest::addColumn<bool>("closes");
        // A row lists the answers in order, the name the file dialog returns, whether close
        // succeeds and how many questions are asked: "save a copy" answers No to trying again and
        // Yes to a copy, then closes after two questions.
        QTest::addColumn<int>("questions");
        QTest::newRow("cancel") << QList<Answer>{Answer::Cancel} << "" << false << 1;
        QTest::newRow("try again, then cancel") << QList<Answer>{Answer::Yes, Answer::Cancel} << "" << false << 2;
        QTest::newRow("save a copy") << QList<Answer>{Answer::No, Answer::Yes} << "copy" << true << 2;
        QTest::newRow("no copy chosen, then cancel")
            << QList<Answer>{Answer::No, Answer::Yes, Answer::Cancel} << "" << false << 3;
        QTest::newRow("close without saving") << QList<Answer>{Answer::No, Answer::No, Answer::Yes} << "" << true << 3;
        QTest::newRow("keep it open after all")
            << QList<Answer>{Answer::No, Answer::No, Answer::No} << "" << false << 3;
    }
    void anUnwritableSiteFileOffersAWayOut()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, copyName);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        m_editor->addPages(1);
        const qint64 page = m_editor->window->session().pages().currentId();
        m_editor->box("txtFields(3)")->setText("Renamed");
        makeUnwritable(m_editor->sitePath);
        // These bytes must still match after the close, whatever the answers were.
        const QByteArray before = fileBytes(m_editor->sitePath);
        FileDialogScript files;
        // An empty name makes the file dialog give no file.
        const QString copy = copyName.isEmpty() ? QString() : m_editor->folders.webSites() + "/" + copyName;
        files.setNextFileNames({copy});
        m_editor->boxes.clear();
        m_editor->boxes.setNextAnswers(answers);
        QCOMPARE(m_editor->window->close(), closes);
        QList<ShownMessage> asked;
        // Only question boxes are counted; the note after a saved copy is not a question.
        for (const ShownMessage& shown : m_editor->boxes.shown())
            if (shown.question)
                asked << shown;
        QCOMPARE(asked.size(), questions);
        QVERIFY(asked.first().text.startsWith("Your changes could not be saved: "));
        QVERIFY(asked.first().text.endsWith("\n\nDo you want to try again?"));
        QCOMPARE(fileBytes(m_editor->sitePath), before);
        if (!copy.isEmpty()) {
            // The copy's path is the chosen name with .ZBS added, and the copy holds the renamed
            // title.
            QCOMPARE(m_editor->boxes.shownTexts().last(), "The site and your changes were saved as " + copy + ".ZBS.");
            QCOMPARE(stored(copy + ".ZBS", page, "Title"), QString("Renamed"));
            QCOMPARE(files.requests().first().title, QString("Save a copy of the site as"));
        }
        if (closes)
            return;
        // Once the file can be written again, closing saves.
        QVERIFY(QFile::remove(m_editor->sitePath + "-journal"));
        QVERIFY(m_editor->window->close());
        QCOMPARE(stored(m_editor->sitePath, page, "Title"), QString("Renamed"));
    }

private:
    // Optional, so init and cleanup can build and destroy the fixture around each test, which
    // deletes any window still open.
    std::optional<EditorFixture> m_editor;
};

// QTEST_MAIN gives a full application, which the windows and web views need.
QTEST_MAIN(TestEditorFailures)
#include "test_editor_failures.moc"
