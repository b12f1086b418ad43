/*
 * Tests the page editor window through EditorFixture. Each test gets a fresh fixture, adds pages
 * or opens the editor, then clicks named child widgets and checks the widgets, the session's page
 * set and settings, and the values stored in the site file. Rich text editors are driven by
 * running scripts in their pages. Modal windows are handled by timers that act on the active modal
 * widget while the click that opened it waits. The message box sink records every message and
 * gives scripted answers, and FileDialogScript records file requests and supplies chosen names.
 * Builds are started from the Update button and waited on with QTRY checks until the session's
 * operation flag clears.
 */
#include "editor/hidden_field_widget.h"
#include "editor_fixture.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/message_box_sink.h"
#include "site_data/program_context.h"

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

using namespace zembra;
using namespace zembra::test;

class TestPageEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh fixture for every test, destroyed in cleanup.
    void init() { m_editor.emplace(); }
    void cleanup() { m_editor.reset(); }

    void newSiteInvitesThenAddsPagesWithTheirDefaults()
    {
        openEditor();
        // A new site shows only the invitation and the Add button, with no page form.
        QVERIFY(!child<QWidget>("frmPageContent")->isVisible());
        QVERIFY(child<QLabel>("lblInvitation")->isVisible());
        QCOMPARE(child<QLabel>("lblInvitation")->text(),
                 QString("You can create a web page by clicking the add button"));
        QCOMPARE(child<QAbstractButton>("cmdAdd(1)")->text(), QString("&Add Page"));
        QVERIFY(child<QAbstractButton>("cmdAdd(1)")->isVisible());

        child<QAbstractButton>("cmdAdd(1)")->click();
        QVERIFY(child<QWidget>("frmPageContent")->isVisible());
        QVERIFY(!child<QWidget>("cmdAdd(1)")->isVisible());
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 1"));
        QCOMPARE(box("txtFields(1)")->text(), QString("Personal"));
        QCOMPARE(box("txtFields(2)")->text(), QString("Me"));
        // The id of the first page, used to read its stored fields straight from the file.
        const qint64 first = m_editor->window->session().pages().currentId();
        // The defaults stored for a new page; Show_Page and AutoIntro are stored as -1.
        for (const auto& [field, value] : {std::pair{"Title", "New Page 1"},
                                           {"Para", "<BR>"},
                                           {"Body", "<BR>"},
                                           {"Image_Align", "Left"},
                                           {"Image_Size", "Auto"},
                                           {"Show_Page", "-1"},
                                           {"AutoIntro", "-1"}})
            QCOMPARE(stored(m_editor->sitePath, first, field), QString(value));

        // A page added while a Sports page is shown is filed under Sports.
        box("txtFields(1)")->setText("Sports");
        // cmdAdd(0) adds a page while one is shown, unlike cmdAdd(1) on the empty site.
        child<QAbstractButton>("cmdAdd(0)")->click();
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 2"));
        QCOMPARE(box("txtFields(1)")->text(), QString("Sports"));
        QCOMPARE(box("txtFields(2)")->text(), QString("Me"));
        // Adding a page saved the topic typed on the page shown before it.
        QCOMPARE(stored(m_editor->sitePath, first, "Category"), QString("Sports"));
        QCOMPARE(child<QLabel>("navCaption")->text(), QString("2"));
        // With AutoIntro stored as -1 the intro frame stays hidden, and only the left picture
        // frame shows.
        QVERIFY(child<QWidget>("frmIntro")->isHidden());
        QVERIFY(!child<QWidget>("imgImageLeft")->isHidden());
        QVERIFY(child<QWidget>("imgImageRight")->isHidden());

        // An emptied Subject is stored as Null ("not filed under a Subject").
        const qint64 second = m_editor->window->session().pages().currentId();
        box("txtFields(2)")->setText("");
        // Moving to the first page saves the second page.
        child<QAbstractButton>("navFirst")->click();
        auto site = Database::open(m_editor->sitePath, FileKind::SiteFile);
        // The query asks the database itself whether Section IS NULL, so an empty string stored
        // instead would fail the check.
        auto row = site->selectFirst("SELECT Section IS NULL AS Unfiled FROM Articles WHERE ArtID = ?", {second});
        QCOMPARE((*row)->text("Unfiled"), QString("1"));
    }

    void typedBodyTextIsWrittenOnceWhenTheEditorIsLeft()
    {
        addPages(1);
        auto* body = child<RichTextWidget>("DHTMLBody");
        body->setFocus();
        // Focus may land in a child of the widget, so either case is accepted, and QTRY waits for
        // it.
        QTRY_VERIFY(body->hasFocus() || body->isAncestorOf(QApplication::focusWidget()));
        // Replaces the whole text as typing would; the script ends in true, its value as runScript
        // sees it.
        QVERIFY(runScript(body,
                          "document.body.focus(); document.execCommand('selectAll'); "
                          "document.execCommand('insertText', false, 'Hello walkers'); true"));
        // Typing marks the editor dirty.
        QCOMPARE(dirtyState(body), 1);
        // Leaving the editor must write the text back without reloading the editor's page, so the
        // load count is taken first.
        const int loads = body->loadCount();
        // Moving focus out of the editor is what starts the write-back.
        box("txtFields(3)")->setFocus();
        QTRY_COMPARE(child<HiddenFieldWidget>("txtBodyContentHTML")->toPlainText(), QString("Hello walkers"));
        QCOMPARE(body->loadCount(), loads);
        QCOMPARE(dirtyState(body), 0);
        // The flag for a body write in progress is clear once the write is done.
        QVERIFY(!m_editor->window->session().gWrittingBodyChange);
        QCOMPARE(m_editor->window->session().pages().current().text("Body"), QString("Hello walkers"));
        // Only an explicit save puts the text into the file.
        QVERIFY(m_editor->window->session().pages().saveCurrent());
        QCOMPARE(stored(m_editor->sitePath, m_editor->window->session().pages().currentId(), "Body"),
                 QString("Hello walkers"));
    }

    void unsavedEditorTextIsTakenWhenThePageIsLeft()
    {
        addPages(2);
        const qint64 second = m_editor->window->session().pages().currentId();
        auto* para = child<RichTextWidget>("DHTMLPara");
        // The content is changed and marked dirty by script alone, without focus. Moving to the
        // first page must still take it and store it for the second page.
        QVERIFY(runScript(para, "document.body.innerHTML = 'Short summary'; window.zbrDirty = true; true"));
        child<QAbstractButton>("navFirst")->click();
        QCOMPARE(stored(m_editor->sitePath, second, "Para"), QString("Short summary"));
        QCOMPARE(child<QLabel>("navCaption")->text(), QString("1"));
    }

    void boldOnASelectionChangesTheStoredHtml()
    {
        addPages(1);
        auto* body = child<RichTextWidget>("DHTMLBody");
        QVERIFY(runScript(body, "document.body.innerHTML = 'Walk'; document.execCommand('selectAll'); true"));
        // btnFormat(5) is the Bold button, as its tooltip shows. The selected Walk becomes
        // <b>walk</b>, compared in lowercase so the case of the tags does not matter.
        child<QAbstractButton>("btnFormat(5)")->click();
        QCOMPARE(child<QAbstractButton>("btnFormat(5)")->toolTip(), QString("Bold"));
        QCOMPARE(m_editor->window->session().pages().current().text("Body").toLower(), QString("<b>walk</b>"));
        QVERIFY(m_editor->boxes.shown().isEmpty());

        // A table command outside a table is refused with the message.
        child<QAbstractButton>("btnFormat(15)")->click();
        QCOMPARE(m_editor->boxes.shown().last().title, QString("Can not perform operation"));
    }

    void switchesAdviceAndHomePage()
    {
        addPages(1);
        auto* intro = child<QWidget>("frmIntro");
        // The first click shows the intro frame and stores AutoIntro as 0; the second click hides
        // the frame again.
        child<QAbstractButton>("chkAutoIntro")->click();
        QVERIFY(!intro->isHidden());
        QCOMPARE(m_editor->window->session().pages().current().number("AutoIntro"), 0);
        child<QAbstractButton>("chkAutoIntro")->click();
        QVERIFY(intro->isHidden());

        auto* navigateBy = child<QComboBox>("cmbFileUnder");
        // The navigation choice is saved to the File_Under setting at once and shows or hides the
        // Topic/Subject frame.
        navigateBy->setCurrentText("Topic/Subject");
        QVERIFY(!child<QWidget>("fraTopicAndSubject")->isHidden());
        QCOMPARE(m_editor->window->session().settings().text("File_Under"), QString("Topic/Subject"));
        navigateBy->setCurrentText("Page Title");
        QVERIFY(child<QWidget>("fraTopicAndSubject")->isHidden());

        // The picture advice comes with the first press of the picture button in a run only.
        FileDialogScript files;
        const QString advice = "The best alignments to use for images are Left or Right. This advice will appear "
                               "just once.";
        // Two presses give one advice message but two file requests, because the FileDialogScript
        // is alive for both.
        child<QAbstractButton>("btnFormat(2)")->click();
        child<QAbstractButton>("btnFormat(2)")->click();
        QCOMPARE(m_editor->boxes.shownTexts(), QStringList({advice}));
        QCOMPARE(files.requests().size(), 2);

        m_editor->boxes.clear();
        // Unticking publish makes the homepage button refuse; ticking it again lets the button set
        // Homepage_ArtID to the current page's id.
        child<QAbstractButton>("chkInclude")->click();
        child<QAbstractButton>("btnHompage")->click();
        QVERIFY(m_editor->boxes.shownTexts().first().startsWith("This page is not selected for publish."));
        child<QAbstractButton>("chkInclude")->click();
        child<QAbstractButton>("btnHompage")->click();
        QCOMPARE(m_editor->boxes.shownTexts().last(),
                 QString("The current page has been selected as your site's Homepage."));
        QCOMPARE(m_editor->window->session().settings().number("Homepage_ArtID"),
                 m_editor->window->session().pages().currentId());
    }

    void tableInsertion_data()
    {
        // Yes gives border 1, No gives border 0, and Cancel adds no table at all.
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("border");
        QTest::newRow("Yes") << Answer::Yes << "border=\"1\"";
        QTest::newRow("No") << Answer::No << "border=\"0\"";
        QTest::newRow("Cancel") << Answer::Cancel << "";
    }
    void tableInsertion()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, border);
        addPages(1);
        auto* body = child<RichTextWidget>("DHTMLBody");
        body->setFocus();
        // The table is inserted where the editor has focus, so the test waits for focus first.
        QTRY_VERIFY(body->isAncestorOf(QApplication::focusWidget()));
        m_editor->boxes.setNextAnswers({answer});
        m_editor->boxes.clear();
        child<QAbstractButton>("btnTable")->click();
        // Lowercased so the tag checks below ignore case.
        const QString document = documentOf(body).toLower();
        QCOMPARE(m_editor->boxes.shown().first().text, QString("Would you like your table to have borders?"));
        // The Cancel row stops here: no table and no table buttons.
        if (border.isEmpty()) {
            QVERIFY(!document.contains("<table"));
            QVERIFY(!child<QWidget>("frmTableButtons")->isVisible());
            return;
        }
        QVERIFY(document.contains(border));
        QVERIFY(document.contains("<th>heading a</th>"));
        QVERIFY(child<QWidget>("frmTableButtons")->isVisible());
        QCOMPARE(m_editor->boxes.shownTexts().last(),
                 QString("A new table has been added to the bottom of this page. Use the button bar at the bottom "
                         "to add rows and columns"));
        // The table reaches the body when the editor is left; then rows can be added.
        box("txtFields(3)")->setFocus();
        QTRY_VERIFY(m_editor->window->session().pages().current().text("Body").toLower().contains(border));
        // Puts the selection inside the first cell so the row command acts within the table.
        QVERIFY(runScript(
            body,
            "var cell = document.getElementsByTagName('td')[0]; var r = document.createRange(); "
            "r.selectNodeContents(cell); getSelection().removeAllRanges(); getSelection().addRange(r); true"));
        child<QAbstractButton>("btnFormat(15)")->click();
        // After the row is added, the Body holds four tr tags, counted without regard to case.
        QCOMPARE(m_editor->window->session().pages().current().text("Body").count("<tr", Qt::CaseInsensitive), 4);
    }

    void fullWindowEditor_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Save") << true;
        QTest::newRow("Cancel") << false;
    }
    void fullWindowEditor()
    {
        QFETCH(bool, save);
        addPages(1);
        const qint64 page = m_editor->window->session().pages().currentId();
        const QString edited = "<P ALIGN=CENTER>Hand <i>made</i>\n<BR></P>";
        bool driven = false;
        QString caption;
        QStringList tabCaptions;
        QString shownHtml;
        QTimer poll;
        // Waits for the modal window named frmWebEdit and ignores any other.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog->objectName() != "frmWebEdit")
                return;
            poll.stop();
            caption = dialog->windowTitle();
            auto* tabs = dialog->findChild<QTabWidget*>("tabView");
            tabCaptions = QStringList{tabs->tabText(0), tabs->tabText(1)};
            // Switches to the HTML tab, whose text box holds the page's raw HTML.
            tabs->setCurrentIndex(1);
            auto* html = dialog->findChild<QPlainTextEdit*>("txtTextField");
            // The shown HTML is the new page's default body of <BR>.
            shownHtml = html->toPlainText();
            html->setPlainText(edited);
            dialog->findChild<QAbstractButton*>(save ? "btnSave" : "btnCancel")->click();
            driven = true;
        });
        poll.start(50);
        child<QAbstractButton>("btnAdvancedEdit(1)")->click();
        QVERIFY(driven);
        QCOMPARE(caption, QString("Advanced Edit"));
        QCOMPARE(tabCaptions, QStringList({"Web View", "HTML view"}));
        QCOMPARE(shownHtml.toLower(), QString("<br>"));
        // Cancel leaves the stored body at its default; Save stores the edited HTML exactly as
        // typed.
        const QString expected = save ? edited : QString("<BR>");
        QCOMPARE(stored(m_editor->sitePath, page, "Body"), expected);
        // The hidden body field follows the stored value.
        QCOMPARE(child<HiddenFieldWidget>("txtBodyContentHTML")->toPlainText(), expected);
    }

    void deletingPages()
    {
        addPages(1);
        // The first delete is answered No and keeps the page; the second has no scripted answer
        // and the page is deleted.
        m_editor->boxes.setNextAnswers({Answer::No});
        child<QAbstractButton>("cmdDelete")->click();
        QCOMPARE(pageCount(m_editor->sitePath), 1);
        QCOMPARE(m_editor->boxes.shown().last().text,
                 QString("Are you sure that you want to delete this page?\n\nThere is no undo. Continue with delete?"));
        QCOMPARE(m_editor->boxes.shown().last().title, QString("Delete this record"));
        child<QAbstractButton>("cmdDelete")->click();
        QCOMPARE(pageCount(m_editor->sitePath), 0);
        // With no pages left, the editor goes back to the invitation state.
        QVERIFY(!child<QWidget>("frmPageContent")->isVisible());
        QVERIFY(child<QWidget>("cmdAdd(1)")->isVisible());
    }

    void pageDownAndUpStayAtTheEnds()
    {
        addPages(3);
        QCOMPARE(child<QLabel>("navCaption")->text(), QString("3"));
        // The keys act on release and from any of these fields. PageDown on the last page and
        // PageUp on the first leave the position where it is.
        QTest::keyRelease(box("txtFields(3)"), Qt::Key_PageDown);
        QCOMPARE(child<QLabel>("navCaption")->text(), QString("3"));
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 3"));
        QTest::keyRelease(box("txtFields(7)"), Qt::Key_PageUp);
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 2"));
        child<QAbstractButton>("navFirst")->click();
        QTest::keyRelease(child<QWidget>("cmbImageAlign"), Qt::Key_PageUp);
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 1"));
    }

    void updateButtonBuildsAndShowsTheHomePage()
    {
        addPages(2);
        m_editor->boxes.clear();
        // Records each change of the main menus' enabled state during the build.
        QSignalSpy menus(m_editor->window.data(), &PageEditorWindow::mainMenusEnabled);
        // The click returns while the build is still running.
        child<QAbstractButton>("btnUpdateWeb")->click();
        // While the build runs a second build is ignored and closing is refused.
        QVERIFY(m_editor->window->session().gOperationRunning);
        // A second build asked for now is ignored, and closing is refused with the message.
        m_editor->window->ViewSite();
        QVERIFY(!m_editor->window->close());
        QCOMPARE(m_editor->boxes.shownTexts(),
                 QStringList({"Can not close window until operation finished. Click OK"}));
        QTRY_VERIFY(!m_editor->window->session().gOperationRunning);
        // Two signals: the menus are disabled as the build starts and enabled again as it ends.
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus.at(0).at(0).toBool(), false);
        QCOMPARE(menus.at(1).at(0).toBool(), true);
        QVERIFY(child<QTimer>("tmrClearProgress")->isActive());
        QCOMPARE(child<QTabWidget>("tabEditOptions")->currentIndex(), 1);
        auto* browser = child<QWebEngineView>("WebBrowser1");
        QVERIFY(browser->isVisible());
        // The browser shows the built first page, art-1.htm in TempInternetFiles, titled with the
        // page's name.
        QTRY_VERIFY(browser->title().endsWith("> New Page 1"));
        QVERIFY(browser->url().toString().endsWith("/TempInternetFiles/articles/art-1.htm"));
        QVERIFY(child<QLabel>("lblProgress(0)")->text().startsWith("Done: In "));
        QCOMPARE(child<QLabel>("lblStatus(0)")->text(), QString());
        // A finished build clears the changed flag and stores a Last_Updated time.
        QVERIFY(!m_editor->window->session().gSiteChanged);
        QVERIFY(!m_editor->window->session().gOperationRunning);
        QVERIFY(!m_editor->window->session().settings().text("Last_Updated").isEmpty());

        // Back from the page shown to its record.
        child<QAbstractButton>("navLast")->click();
        child<QTabWidget>("tabEditOptions")->setCurrentIndex(1);
        // Goes back to the record of the page shown in the browser, New Page 1, even though
        // navLast had moved to the second page.
        child<QAbstractButton>("btnEditCurrentPage")->click();
        QCOMPARE(child<QTabWidget>("tabEditOptions")->currentIndex(), 0);
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 1"));
    }

    void editingDuringABuildIsRefused()
    {
        addPages(2);
        auto* navigateBy = child<QComboBox>("cmbFileUnder");
        navigateBy->setCurrentText("Page Title");
        // Every widget that must be disabled while the build runs and enabled again afterwards;
        // the names are used exactly as the window uses them.
        const char* const locked[] = {"frmPageContent",
                                      "cmdAdd(0)",
                                      "cmdDelete",
                                      "txtFields(3)",
                                      "DHTMLBody",
                                      "cmbFileUnder",
                                      "btnUpdateWeb",
                                      "btnEditCurrentPage",
                                      "btnViewInBrowesr"};
        child<QAbstractButton>("btnUpdateWeb")->click();
        QVERIFY(m_editor->window->session().gOperationRunning);
        for (const char* name : locked)
            QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
        // This key call during the build leaves the position at the second page.
        m_editor->window->DoSpecialKeys(33);
        QCOMPARE(child<QLabel>("navCaption")->text(), QString("2"));
        // A change of the live settings meanwhile does not reach the running build.
        navigateBy->setCurrentText("Topic/Subject");
        QTRY_VERIFY(!m_editor->window->session().gOperationRunning);
        for (const char* name : locked)
            QVERIFY2(child<QWidget>(name)->isEnabled(), name);
        const QString site = m_editor->folders.context().TempFolder();
        // The build wrote both page files and no category file, while the live setting keeps
        // Topic/Subject.
        QCOMPARE(QDir(site + "articles").entryList({"art-*.htm"}).size(), 2);
        QCOMPARE(QDir(site + "categories").entryList(QDir::Files), QStringList());
        QCOMPARE(m_editor->window->session().settings().text("File_Under"), QString("Topic/Subject"));
    }

    void backFromAHighlightPageToTheFirstPageOfItsTopic()
    {
        addPages(3);
        child<QAbstractButton>("navLast")->click();
        box("txtFields(1)")->setText("Sports");
        child<QAbstractButton>("navFirst")->click();
        // With nothing loaded in the browser, the user is told to view the whole site first.
        child<QAbstractButton>("btnEditCurrentPage")->click();
        QCOMPARE(m_editor->boxes.shownTexts(), QStringList({"Click 'View Entire Site'"}));

        // A Sports category page is written by hand and loaded into the browser, to act as the
        // page being viewed.
        const QString highlight = m_editor->folders.context().TempFolder() + "categories/cat-sports.htm";
        QDir().mkpath(m_editor->folders.context().TempFolder() + "categories");
        QFile file(highlight);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body>Sports</body></html>");
        file.close();
        auto* browser = child<QWebEngineView>("WebBrowser1");
        browser->setUrl(QUrl::fromLocalFile(highlight));
        QTRY_VERIFY(!browser->url().isEmpty());
        // With this press answered No, the editor stays on New Page 1.
        m_editor->boxes.setNextAnswers({Answer::No});
        child<QAbstractButton>("btnEditCurrentPage")->click();
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 1"));
        child<QTabWidget>("tabEditOptions")->setCurrentIndex(1);
        // The next press shows the highlight message and moves to New Page 3, the page filed under
        // Sports, on the first tab.
        child<QAbstractButton>("btnEditCurrentPage")->click();
        QVERIFY(
            m_editor->boxes.shownTexts().last().startsWith("This is a category/sub category highlight page. You can"));
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 3"));
        QCOMPARE(child<QTabWidget>("tabEditOptions")->currentIndex(), 0);
    }

    void pagePicture_data()
    {
        // A wide picture is shown at 161 by 121, while small ones keep their own size; only the
        // bmp brings a tip.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<QSize>("shownSize");
        QTest::addColumn<bool>("tip");
        QTest::newRow("wide picture squeezed") << "wide photo.jpg" << QSize(400, 50) << QSize(161, 121) << false;
        QTest::newRow("small picture") << "small.jpg" << QSize(60, 40) << QSize(60, 40) << false;
        QTest::newRow("bmp") << "photo.bmp" << QSize(30, 30) << QSize(30, 30) << true;
    }
    // The organising commands of the editor open their windows and the editor follows.
    void organisingPages()
    {
        m_editor->addPages(2);
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 2"));

        // The Topic picker: choosing Hobbies files the page there.
        onModal([](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QString("frmSelectCatSection"));
            auto* list = dialog->findChild<QListWidget*>("lstSelection");
            // front() expects Hobbies to be among the listed topics.
            list->setCurrentItem(list->findItems("Hobbies", Qt::MatchExactly).front());
            dialog->findChild<QAbstractButton*>("btSelect")->click();
        });
        child<QAbstractButton>("btnSelectCat")->click();
        QCOMPARE(box("txtFields(1)")->text(), QString("Hobbies"));
        const qint64 second = m_editor->window->session().pages().currentId();
        QCOMPARE(stored(m_editor->sitePath, second, "Category"), QString("Hobbies"));

        // Go to page: the first page by its title.
        child<QAbstractButton>("cmdGoTo")->click();
        auto* navigate = m_editor->window->findChild<QDialog*>("frmNavigate");
        QVERIFY(navigate && navigate->isVisible());
        auto* grid = navigate->findChild<QTableWidget*>("DBListPages");
        // Column 2 of the grid holds the page title.
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 2)->text() == "New Page 1")
                grid->selectRow(row);
        navigate->findChild<QAbstractButton*>("btnGoto")->click();
        QCOMPARE(box("txtFields(3)")->text(), QString("New Page 1"));

        // The reordering dialog opens on the Topics, numbered.
        QStringList topics;
        onModal([&topics](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QString("Category, Section and Page Ordering"));
            auto* list = dialog->findChild<QListWidget*>("lstOrderCategories");
            for (int row = 0; row < list->count(); ++row)
                topics << list->item(row)->text();
            dialog->findChild<QAbstractButton*>("btnClose")->click();
        });
        child<QAbstractButton>("btnChangeOrder")->click();
        // Sorted because only the set of topics is checked, not their order.
        topics.sort();
        QCOMPARE(topics, QStringList({"Hobbies", "Personal"}));

        // The preview window shows the current page, written into the working folder.
        QString caption;
        onModal([&caption](QWidget* window) {
            caption = window->windowTitle();
            window->findChild<QAbstractButton*>("btnClose")->click();
        });
        child<QAbstractButton>("btnViewSection")->click();
        QCOMPARE(caption, QString("Preview Window"));
        const qint64 first = m_editor->window->session().pages().currentId();
        // Previewing writes the current page to articles/art-<id>.htm in the working folder.
        QVERIFY(QFile::exists(m_editor->folders.context().TempFolder() + QString("articles/art-%1.htm").arg(first)));

        // A page that is not published is not previewed: the message, and no window.
        child<QAbstractButton>("chkInclude")->click();
        m_editor->boxes.clear();
        child<QAbstractButton>("btnViewSection")->click();
        QCOMPARE(m_editor->boxes.shownTexts(),
                 QStringList({"Can not view this page, check that 'Publish this page' is ticked."}));
        // No preview window opened.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void pagePicture()
    {
        QFETCH(QString, fileName);
        QFETCH(QSize, pictureSize);
        QFETCH(QSize, shownSize);
        QFETCH(bool, tip);
        addPages(1);
        const QString chosen = m_editor->folders.dir.filePath(fileName);
        // A real picture of the row's size is saved, because the shown size depends on it.
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(chosen));
        FileDialogScript files;
        files.setNextFileNames({chosen});
        m_editor->boxes.clear();
        child<QAbstractButton>("btnSelectPageImage")->click();
        // The copy in LocalImages keeps the file name, with blanks turned into hyphens.
        const QString copy = m_editor->folders.context().LocalImagesFolder() + QString(fileName).replace(' ', '-');
        // The chooser offers gif, jpg, jpeg and bmp, and no png.
        QCOMPARE(files.requests().first().filter,
                 QString("Graphics files (gif, jpg, jpeg, bmp)|*.gif;*.jpg;*.jpeg;*.bmp"));
        QCOMPARE(box("txtFields(6)")->text(), copy);
        QVERIFY(QFile::exists(copy));
        QCOMPARE(m_editor->window->session().pages().current().text("Image"), copy);
        QCOMPARE(child<QLabel>("imgImage")->size(), shownSize);
        QVERIFY(!child<QLabel>("imgImage")->isHidden());
        // A tip is shown only for the bmp, titled Web Site Tip.
        QCOMPARE(!m_editor->boxes.shown().isEmpty(), tip);
        if (tip)
            QCOMPARE(m_editor->boxes.shown().first().title, QString("Web Site Tip"));
    }

private:
    // Runs the action on the next modal window once it shows.
    static void onModal(const std::function<void(QWidget*)>& action)
    {
        // Parented to the application so it outlives the test method that sets it up.
        auto* poll = new QTimer(qApp);
        // The action is captured by value, because the caller's std::function may be gone when the
        // timer fires.
        QObject::connect(poll, &QTimer::timeout, qApp, [poll, action] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped and scheduled for deletion before the action runs, so it fires once even
                // if the action spins the event loop.
                poll->deleteLater();
                poll->stop();
                action(modal);
            }
        });
        poll->start(50);
    }
    // Thin wrappers over the fixture so the tests read shorter.
    void openEditor() { m_editor->openEditor(); }
    void addPages(int count) { m_editor->addPages(count); }
    template <typename T> T* child(const char* name) { return m_editor->child<T>(name); }
    QLineEdit* box(const char* name) { return m_editor->box(name); }

    // Held in an optional so init and cleanup can make and destroy a fresh fixture around each
    // test.
    std::optional<EditorFixture> m_editor;
};

QTEST_MAIN(TestPageEditor)
#include "test_page_editor.moc"
