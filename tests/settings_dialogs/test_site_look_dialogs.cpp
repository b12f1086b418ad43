/*
 * Tests the Layout, Advanced Options and Counter dialogs over a site copied from the template,
 * plus one run through the whole program. init makes temporary folders and a message-box script
 * that answers Yes, copies the site, and sends file URLs to a recorder so that no real application
 * opens. The session and program context are made lazily on first use, so a test writes its pages
 * and Options fields with addPage and setOptions before its first call to session(). The checks
 * read Options straight back from the database with storedOption, and read preview files from the
 * temporary articles folder. cleanup undoes init in reverse order.
 */
#include "../gui/gui_fixture.h"
#include "app/zembra_application.h"
#include "common/cli_process.h"
#include "common/url_recorder.h"
#include "editor/page_editor_window.h"
#include "editor/rich_text_widget.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/message_box_sink.h"
#include "settings_dialogs/advanced_options_dialog.h"
#include "settings_dialogs/counter_dialog.h"
#include "settings_dialogs/layout_dialog.h"
#include "site_data/site_session.h"
#include "support/settings_strings.h"

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace zembra;

namespace {

// Runs the action on the modal dialog that opens next, once it shows.
template <typename Dialog> void onModal(const std::function<void(Dialog*)>& action)
{
    // The zero timer fires inside the event loop of the modal dialog opened by the next click. A
    // call made from within another dialog's action fires inside the dialog that action opens.
    QTimer::singleShot(0, qApp, [action] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no dialog of the expected kind opened");
        action(dialog);
    });
}

// The HTML a browser shows now, "" when it did not answer in time.
QString shownHtml(QWebEngineView* view)
{
    // The value is held by a shared pointer, so the callback still has a live target if the page
    // answers after this function returns.
    auto html = std::make_shared<std::optional<QString>>();
    view->page()->toHtml([html](const QString& text) { *html = text; });
    (void)QTest::qWaitFor([html] { return html->has_value(); }, 5000);
    return html->value_or(QString());
}

// A rich-text editor's whole document, "" when it gave none.
QString documentOf(RichTextWidget* editor)
{
    // documentHtml may give no document, and that case is mapped to an empty string.
    const auto html = editor->documentHtml();
    return html ? *html : QString();
}

} // namespace

class TestSiteLookDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_folders.emplace();
        m_boxes.emplace(Answer::Yes);
        m_sitePath = test::copyTemplate(m_folders->webSites());
        // QDesktopServices::openUrl now hands file URLs to the recorder's open slot instead of the
        // desktop.
        QDesktopServices::setUrlHandler("file", &m_desktop, "open");
        // The recorder outlives each test, so its list is emptied here.
        m_desktop.opened.clear();
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler("file");
        // Teardown runs in the reverse order of creation: session, context, message boxes, then
        // folders.
        m_session.reset();
        m_context.reset();
        m_boxes.reset();
        m_folders.reset();
    }

    // "Page Title" allows two layouts; a stored "Left Edge" becomes "Indexed" on opening.
    // Choosing "Layered" stores it and the page preview takes the whole page width.
    void layoutDialogOnPageTitleOffersTwoLayouts()
    {
        // Pages must exist before session() loads the site.
        const qint64 home = addPage("Home", "Welcome");
        setOptions({{"File_Under", "Page Title"},
                    {"Site_Layout", "Left Edge"},
                    {"Homepage_ArtID", home},
                    {"TotalWidth", "600"},
                    {"CatWidth", "100"},
                    {"SectWidth", "120"}});
        // Building the dialog already turns Left Edge into Indexed and marks the site changed,
        // before it is even shown.
        LayoutDialog dialog(session(), context());
        QCOMPARE(dialog.objectName(), QString("frmLayout"));
        QCOMPARE(dialog.windowTitle(), QString("Layout"));
        QVERIFY(session().gSiteChanged);
        showDialog(dialog);
        // Only Indexed and Layered are enabled when pages are filed under Page Title.
        QCOMPARE(enabledLayouts(dialog), QStringList({"Indexed", "Layered"}));
        QVERIFY(button<QRadioButton>(dialog, "Option3")->isChecked());
        QCOMPARE(session().settings().text("Site_Layout"), QString("Indexed"));
        QCOMPARE(storedOption("Site_Layout"), QString("Indexed"));
        QCOMPARE(dialog.findChild<QLabel*>("lblInstruction")->text(),
                 QString("To use more layouts, close this screen, then set 'Navigate by' to \"Topic/Subject\"."));
        // The Indexed table is 500 wide: TotalWidth 600 less CatWidth 100. The Layered one below
        // takes the full 600.
        QCOMPARE(test::firstTag(previewFile("PagePreview.htm"), "<TABLE"),
                 QString("<TABLE  CELLPADDING=\"4\"  BORDER=\"2\"  CELLSPACING=\"2\" Width = 500 HEIGHT=1000>"));

        button<QRadioButton>(dialog, "Option4")->click();
        QCOMPARE(storedOption("Site_Layout"), QString("Layered"));
        QVERIFY(button<QRadioButton>(dialog, "Option4")->isChecked());
        QCOMPARE(dialog.lastPreview(), LayoutPreview::Outcome::Written);
        QCOMPARE(test::firstTag(previewFile("PagePreview.htm"), "<TABLE"),
                 QString("<TABLE  CELLPADDING=\"4\"  BORDER=\"2\"  CELLSPACING=\"2\" Width = 600>"));
        auto* pagePreview = dialog.findChild<QWebEngineView*>("webPagePrev");
        // The web view loads on its own schedule, so the check retries until the URL arrives.
        QTRY_COMPARE(pagePreview->url(), QUrl::fromLocalFile(context().TempFolder() + "articles/PagePreview.htm"));
        // Rendering can be slow, so the wait is allowed 20 s.
        QTRY_VERIFY_WITH_TIMEOUT(shownHtml(pagePreview).contains("width=\"600\""), 20000);
        QVERIFY(shownHtml(pagePreview).contains("Welcome"));
        // Stacked: no Subject panel when navigated by page title, no panel width boxes.
        QVERIFY(!dialog.findChild<QGroupBox*>("fraSectLook")->isVisible());
        QVERIFY(dialog.findChild<QGroupBox*>("fraCatLook")->isVisible());
        QVERIFY(!dialog.findChild<QComboBox*>("cmbCatWidth")->isVisible());
        QVERIFY(dialog.findChild<QComboBox*>("cmbTotalWidth")->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void layoutDialogArrangesThePanels_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("order");
        // Each row gives the expected left-to-right order of the visible frames; Indexed hides
        // fraSectLook.
        QTest::newRow("Left Edge") << "Left Edge" << QStringList{"fraCatLook", "fraSectLook", "fraDetailLook"};
        QTest::newRow("Channel") << "Channel" << QStringList{"fraCatLook", "fraDetailLook", "fraSectLook"};
        QTest::newRow("Indexed") << "Indexed" << QStringList{"fraCatLook", "fraDetailLook"};
    }
    void layoutDialogArrangesThePanels()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, order);
        setOptions({{"Homepage_ArtID", addPage("Home", "Text")}, {"Site_Layout", layout}});
        LayoutDialog dialog(session(), context());
        showDialog(dialog);
        QList<QGroupBox*> shown;
        // Only shown frames are collected; hidden ones have no place in the order.
        for (const char* name : {"fraCatLook", "fraSectLook", "fraDetailLook"}) {
            auto* frame = dialog.findChild<QGroupBox*>(name);
            if (frame->isVisible())
                shown << frame;
        }
        // Sorting by x position turns the frames into their on-screen order from left to right.
        std::sort(shown.begin(), shown.end(), [](QGroupBox* a, QGroupBox* b) { return a->x() < b->x(); });
        QStringList names;
        for (QGroupBox* frame : shown)
            names << frame->objectName();
        QCOMPARE(names, order);
        QVERIFY(dialog.findChild<QComboBox*>("cmbCatWidth")->isVisible());
        // When not filed under Page Title, all four layouts are enabled.
        QCOMPARE(enabledLayouts(dialog), QStringList({"Indexed", "Layered", "Left Edge", "Channel"}));
    }

    // A cancelled colour dialog changes nothing; a chosen colour is stored and previewed.
    void layoutColourDialogCancelledChangesNothing()
    {
        setOptions({{"Homepage_ArtID", addPage("Home", "Text")}, {"CatPanel1", "C0C0C0"}});
        LayoutDialog dialog(session(), context());
        showDialog(dialog);
        // A snapshot of the preview proves later that a cancel does not rewrite it.
        const QByteArray before = test::fileBytes(context().TempFolder() + "articles/PagePreview.htm");
        onModal<QColorDialog>([](QColorDialog* colours) {
            colours->setCurrentColor(Qt::red);
            colours->reject();
        });
        button<QPushButton>(dialog, "btnPageBackColor")->click();
        QCOMPARE(session().settings().text("CatPanel1"), QString("C0C0C0"));
        // The cancelled choice must not even show as a pending change in the session.
        QVERIFY(!session().settings().changedFields().contains("CatPanel1"));
        QCOMPARE(storedOption("CatPanel1"), QString("C0C0C0"));
        QCOMPARE(test::fileBytes(context().TempFolder() + "articles/PagePreview.htm"), before);

        QColor offered;
        onModal<QColorDialog>([&offered](QColorDialog* colours) {
            offered = colours->currentColor();
            colours->setCurrentColor(Qt::red);
            colours->accept();
        });
        button<QPushButton>(dialog, "btnPageBackColor")->click();
        // The dialog opened on the stored C0C0C0.
        QCOMPARE(offered, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(storedOption("CatPanel1"), QString("FF0000"));
        // The preview picks up the new colour as BGCOLOR.
        QVERIFY(previewFile("PagePreview.htm").contains("BGCOLOR=FF0000"));
    }

    void layoutFontColourIsStoredUnderItsKey()
    {
        setOptions({{"Homepage_ArtID", addPage("Home", "Text")}, {"SectFontSize", "Size=10 "}});
        LayoutDialog dialog(session(), context());
        showDialog(dialog);
        onModal<QColorDialog>([](QColorDialog* colours) {
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
        });
        button<QPushButton>(dialog, "btnSectFontColor")->click();
        // The colour goes into the font string under its key: "Size=10 " becomes "Active=False
        // Color=123456 Size=10 ".
        QCOMPARE(storedOption("SectFontSize"), QString("Active=False Color=123456 Size=10 "));
    }

    void layoutClearAndWidths()
    {
        setOptions({{"Homepage_ArtID", addPage("Home", "Text")}, {"TotalWidth", "760"}});
        LayoutDialog dialog(session(), context());
        // The spy counts lookApplied emissions.
        QSignalSpy applied(&dialog, &LayoutDialog::lookApplied);
        showDialog(dialog);
        for (const char* name : {"cmbCatWidth", "cmbSectWidth", "cmbTotalWidth"})
            QCOMPARE(dialog.findChild<QComboBox*>(name)->count(), 15);
        QCOMPARE(dialog.findChild<QComboBox*>("cmbTotalWidth")->currentText(), QString("760"));

        button<QPushButton>(dialog, "btnPageClear")->click();
        // Clear stores a single blank.
        QCOMPARE(storedOption("CatPanel1"), QString(" "));

        // A width picked from the list is stored and shown at once.
        auto* topicWidth = dialog.findChild<QComboBox*>("cmbCatWidth");
        // Emitting activated with the item's index acts as if the user picked it from the list.
        Q_EMIT topicWidth->activated(topicWidth->findText("90"));
        QCOMPARE(storedOption("CatWidth"), QString("90"));
        // A width typed is kept and saved when the window is closed by its frame; letters
        // cannot be typed.
        auto* pageWidth = dialog.findChild<QComboBox*>("cmbTotalWidth");
        pageWidth->lineEdit()->selectAll();
        // The letter is refused, so "7x15" arrives as 715.
        QTest::keyClicks(pageWidth->lineEdit(), "7x15");
        QCOMPARE(pageWidth->currentText(), QString("715"));
        // A typed width is not stored while typing goes on.
        QCOMPARE(storedOption("TotalWidth"), QString("760"));
        QCOMPARE(applied.size(), 0);
        // Closing by the window frame stores the typed width and emits lookApplied once.
        dialog.close();
        QCOMPARE(applied.size(), 1);
        QCOMPARE(storedOption("TotalWidth"), QString("715"));
    }

    void layoutApplyClosesAndSaysSo()
    {
        setOptions({{"Homepage_ArtID", addPage("Home", "Text")}});
        LayoutDialog dialog(session(), context());
        QSignalSpy applied(&dialog, &LayoutDialog::lookApplied);
        showDialog(dialog);
        // As the default button, Apply is what Enter presses.
        QVERIFY(button<QPushButton>(dialog, "btnApply")->isDefault());
        button<QPushButton>(dialog, "btnApply")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(applied.size(), 1);
    }

    void layoutDialogOfASiteWithoutPagesIsEmpty()
    {
        LayoutDialog dialog(session(), context());
        showDialog(dialog);
        // With no pages, no preview is written, the content frame stays hidden, and no message is
        // shown.
        QCOMPARE(dialog.lastPreview(), LayoutPreview::Outcome::NoPages);
        QVERIFY(!dialog.findChild<QWidget*>("fraDialogContent")->isVisible());
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void layoutOfAnUnpublishedHomePageGivesItsMessage()
    {
        // Show_Page 0 leaves this page unpublished.
        const qint64 draft = addPage("Draft", "Text", false);
        addPage("Published", "Text");
        setOptions({{"Homepage_ArtID", draft}});
        LayoutDialog dialog(session(), context());
        showDialog(dialog);
        QCOMPARE(dialog.lastPreview(), LayoutPreview::Outcome::NotPublished);
        QCOMPARE(m_boxes->shownTexts(),
                 QStringList{"Can not preview the layout of this page, check that 'Publish this page' property is "
                             "checked."});
        // Unlike the empty site, the content frame still shows after the message.
        QVERIFY(dialog.findChild<QWidget*>("fraDialogContent")->isVisible());
    }

    // A site without any of the keys: boxes empty, the advert ticked, the link colours off.
    void advancedOptionsOpenOnTheirDefaults()
    {
        AdvancedOptionsDialog dialog(session(), context());
        QCOMPARE(dialog.objectName(), QString("frmAdvancedOptions"));
        QCOMPARE(dialog.windowTitle(), QString("Advanced Options"));
        // The dialog is shown because isVisible is false for every child of a window that was
        // never shown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* name : {"txtSelectedLinkColor",
                                 "txtBorderWidth",
                                 "txtCellPadding",
                                 "txtCellSpacing",
                                 "txtTopMargin",
                                 "txtLeftMargin",
                                 "txtMarginWidth",
                                 "txtMarginHeight",
                                 "txtCategoryHeading",
                                 "txtLinkColor",
                                 "txtActiveLinkColor",
                                 "txtVLinkColor"})
            QCOMPARE(dialog.findChild<QLineEdit*>(name)->text(), QString());
        QCOMPARE(dialog.findChild<QComboBox*>("cmbSiteAlignment")->currentText(), QString());
        // The alignment list has two entries and starts with none chosen.
        QCOMPARE(dialog.findChild<QComboBox*>("cmbSiteAlignment")->count(), 2);
        QVERIFY(dialog.findChild<QCheckBox*>("chkAddTollwickAdvert")->isChecked());
        auto* useColours = dialog.findChild<QCheckBox*>("chkUseActiveLinkColors");
        QVERIFY(!useColours->isChecked());
        // The link colour frame stays hidden until its box is ticked.
        QVERIFY(!dialog.findChild<QWidget*>("fraActiveLinks")->isVisible());
        useColours->click();
        QVERIFY(dialog.findChild<QWidget*>("fraActiveLinks")->isVisible());
    }

    void advancedOptionsUpDownButtons()
    {
        AdvancedOptionsDialog dialog(session(), context());
        auto* box = dialog.findChild<QLineEdit*>("txtBorderWidth");
        auto* up = dialog.findChild<QToolButton*>("updnBordthWidthUp");
        auto* down = dialog.findChild<QToolButton*>("updnBordthWidthDown");
        box->setText("0");
        // Down stops at 0.
        down->click();
        QCOMPARE(box->text(), QString("0"));
        up->click();
        up->click();
        QCOMPARE(box->text(), QString("2"));
        // Text that is not a number counts as 0, so down gives 0 and up gives 1.
        box->setText("thick");
        down->click();
        QCOMPARE(box->text(), QString("0"));
        auto* margin = dialog.findChild<QLineEdit*>("txtMarginHeight");
        margin->setText("wide");
        dialog.findChild<QToolButton*>("updnMarginHeightUp")->click();
        QCOMPARE(margin->text(), QString("1"));
    }

    void advancedOptionsCancelStoresNothing()
    {
        // The value is read before the dialog's session loads, for comparison afterwards.
        const QString before = storedOption("Other_Value");
        AdvancedOptionsDialog dialog(session(), context());
        dialog.findChild<QLineEdit*>("txtBorderWidth")->setText("9");
        dialog.findChild<QCheckBox*>("chkAddTollwickAdvert")->setChecked(false);
        button<QPushButton>(dialog, "btnCancel")->click();
        // After Cancel, the dialog does not report itself applied, nothing is stored and the site
        // is not marked changed.
        QVERIFY(!dialog.applied());
        QCOMPARE(storedOption("Other_Value"), before);
        QCOMPARE(session().settings().text("Other_Value"), before);
        QVERIFY(!session().gSiteChanged);
    }

    // Apply stores every control of both frames, the unchanged ones too, and keeps the keys
    // of other dialogs.
    void advancedOptionsApplyStoresEveryControl()
    {
        // Other_Value holds key=value pairs; Counter_Acc_No belongs to the counter dialog and must
        // survive Apply.
        setOptions({{"Other_Value", "Counter_Acc_No=4711 txtCellPadding=\"6\" "}});
        AdvancedOptionsDialog dialog(session(), context());
        QCOMPARE(dialog.findChild<QLineEdit*>("txtCellPadding")->text(), QString("6"));
        dialog.findChild<QLineEdit*>("txtBorderWidth")->setText("3");
        dialog.findChild<QComboBox*>("cmbSiteAlignment")->setCurrentText("Center");
        dialog.findChild<QLineEdit*>("txtCategoryHeading")->setText("Our \"walks\"");
        button<QPushButton>(dialog, "btnApply")->click();
        QVERIFY(dialog.applied());
        QVERIFY(session().gSiteChanged);
        const QString stored = storedOption("Other_Value");
        const QStringList expected{"txtBorderWidth=\"3\"",
                                   "txtCellPadding=\"6\"",
                                   "txtCellSpacing=\"\"",
                                   "cmbSiteAlignment=\"Center\"",
                                   "txtTopMargin=\"\"",
                                   "txtLeftMargin=\"\"",
                                   "txtMarginWidth=\"\"",
                                   "txtMarginHeight=\"\"",
                                   "txtCategoryHeading=\"Our 'walks'\"",
                                   "chkAddTollwickAdvert=1",
                                   "chkUseActiveLinkColors=0",
                                   "txtSelectedLinkColor=\"\"",
                                   "txtLinkColor=\"\"",
                                   "txtActiveLinkColor=\"\"",
                                   "txtVLinkColor=\"\"",
                                   "Counter_Acc_No=4711"};
        // Each pair is looked for on its own, so the order of pairs in the stored string does not
        // matter.
        for (const QString& item : expected)
            QVERIFY2(stored.contains(item), qPrintable(item + " missing from " + stored));
    }

    // Choosing or typing a link colour paints its swatch.
    void advancedOptionsSwatchesFollowTheirBoxes()
    {
        setOptions({{"Other_Value", "chkUseActiveLinkColors=1 txtLinkColor=\"00FF00\" "}});
        AdvancedOptionsDialog dialog(session(), context());
        auto* swatch = dialog.findChild<QFrame*>("shpLinkColor");
        // The swatch shows its colour as the Window colour of its palette.
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0, 255, 0));
        dialog.findChild<QLineEdit*>("txtVLinkColor")->setText("0000FF");
        QCOMPARE(dialog.findChild<QFrame*>("shpVLinkColor")->palette().color(QPalette::Window), QColor(0, 0, 255));
        onModal<QColorDialog>([](QColorDialog* colours) {
            colours->setCurrentColor(QColor(0x12, 0x34, 0x56));
            colours->accept();
        });
        button<QPushButton>(dialog, "btnLinkColour")->click();
        QCOMPARE(dialog.findChild<QLineEdit*>("txtLinkColor")->text(), QString("123456"));
        QCOMPARE(swatch->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));
    }

    void advancedOptionsImageListIsWrittenAndOpened()
    {
        // The page's picture is given as a file URL, and the list holds its plain path.
        addPage("Hills", "<img src=\"file:///pics/a.jpg\">");
        setOptions({{"Site_Name", "../Club"}});
        AdvancedOptionsDialog dialog(session(), context());
        button<QPushButton>(dialog, "btnImageList")->click();
        // The list is named after the site: the slash in "../Club" becomes a dash, giving
        // ImageList-..-Club.txt.
        const QString list = context().TempFolder() + "ImageList-..-Club.txt";
        QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(list)});
        // Each page gives a REM line with its title, then its picture paths, then a blank line.
        QCOMPARE(QString::fromUtf8(test::fileBytes(list)), QString("REM  Page Title=Hills\n/pics/a.jpg\n\n"));
        QVERIFY(m_boxes->shown().isEmpty());
    }

    void counterDialogStoresAndRemovesTheNumber()
    {
        // The counter number sits among other pairs, which must be kept.
        setOptions({{"Other_Value", "Counter_Acc_No=4711 Show Default Topics=true "}});
        {
            CounterDialog dialog(session(), context());
            QCOMPARE(dialog.objectName(), QString("frmAddCounter"));
            QCOMPARE(dialog.windowTitle(), QString("Add a site counter"));
            QVERIFY(dialog.findChild<QLabel*>("Label3(0)"));
            QVERIFY(dialog.findChild<QLabel*>("Label3(1)"));
            auto* number = dialog.findChild<QLineEdit*>("txtAccountNum");
            QCOMPARE(number->text(), QString("4711"));
            number->setText("12345");
            button<QPushButton>(dialog, "btnCancel")->click();
            // Cancel leaves the stored string untouched.
            QCOMPARE(storedOption("Other_Value"), QString("Counter_Acc_No=4711 Show Default Topics=true "));
        }
        {
            CounterDialog dialog(session(), context());
            // A blank inside the number gives a message, and the dialog is not accepted.
            dialog.findChild<QLineEdit*>("txtAccountNum")->setText("12 345");
            button<QPushButton>(dialog, "btnOK")->click();
            QCOMPARE(m_boxes->shown().size(), 1);
            QVERIFY(m_boxes->shown()[0].text.startsWith("The account number may hold only"));
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            dialog.findChild<QLineEdit*>("txtAccountNum")->setText("12345");
            button<QPushButton>(dialog, "btnOK")->click();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // A valid number replaces the old one in place and keeps the other pairs.
            QCOMPARE(storedOption("Other_Value"), QString("Counter_Acc_No=12345 Show Default Topics=true "));
        }
        {
            CounterDialog dialog(session(), context());
            // An empty number removes the Counter_Acc_No pair altogether.
            dialog.findChild<QLineEdit*>("txtAccountNum")->clear();
            button<QPushButton>(dialog, "btnOK")->click();
            QCOMPARE(storedOption("Other_Value"), QString("Show Default Topics=true "));
        }
    }

    // The link opens the sign-up page through the loading page beside the program.
    void counterLinkOpensTheSignUpPage()
    {
        CounterDialog dialog(session(), context());
        auto* link = dialog.findChild<QLabel*>("Label4");
        QVERIFY(link->text().contains("sitetally"));
        // The link's target comes from the label's tag property.
        Q_EMIT link->linkActivated(link->property("tag").toString());
        QCOMPARE(m_desktop.opened.size(), 1);
        const QString loadingPage = m_desktop.opened[0].toLocalFile();
        // The loading page is written into the program's folder.
        QCOMPARE(QFileInfo(loadingPage).absolutePath(), QFileInfo(m_folders->program).absoluteFilePath());
        QVERIFY(QString::fromUtf8(test::fileBytes(loadingPage)).contains("http://www.sitetally.example/signup/"));
    }

    // From the running program: Ctrl+L changes the look, the editors show it at once and the
    // next View Site builds it; Advanced Options and the counter reach the next build.
    void lookReachesTheEditorsAndTheBuild()
    {
        // Declared outside the block, so the checks below run after the application is gone.
        QString artFile;
        {
            // The application is destroyed at the end of this block, before the command-line build
            // reads the same site.
            ZembraApplication app(m_folders->context(), "/r");
            app.showMainWindow();
            QVERIFY(app.openSite(m_sitePath));
            PageEditorWindow* editor = app.documentWindow();
            editor->findChild<QAbstractButton*>("cmdAdd(0)")->click();
            // cmdAdd(0) made a new page, and its id is used later to find the generated file.
            const qint64 page = editor->session().pages().currentId();
            auto* body = editor->findChild<RichTextWidget*>("DHTMLBody");
            // The script sets the body and marks the editor as changed, as typing would.
            QVERIFY(body->evaluate("document.body.innerHTML = 'Typed text'; window.zbrDirty = true; true"));

            bool layoutShown = false;
            onModal<LayoutDialog>([&layoutShown](LayoutDialog* dialog) {
                layoutShown = true;
                // Queued from inside the layout dialog's action, so this timer fires in the colour
                // dialog opened by the next click.
                onModal<QColorDialog>([](QColorDialog* colours) {
                    colours->setCurrentColor(Qt::red);
                    colours->accept();
                });
                dialog->findChild<QPushButton*>("btnPageBackColor")->click();
                dialog->findChild<QRadioButton*>("Option2")->click();
                dialog->findChild<QPushButton*>("btnApply")->click();
            });
            // Ctrl+L opens the layout dialog modally; the key click returns only after Apply has
            // closed it.
            QTest::keyClick(&app.mainWindow(), Qt::Key_L, Qt::ControlModifier);
            QVERIFY(layoutShown);
            QCOMPARE(storedOption("CatPanel1"), QString("FF0000"));
            // Option2 is the Channel layout.
            QCOMPARE(storedOption("Site_Layout"), QString("Channel"));
            // The editor shows the new background and keeps what was typed.
            QTRY_VERIFY(documentOf(body).contains("ff0000", Qt::CaseInsensitive));
            QVERIFY(documentOf(body).contains("Typed text"));

            onModal<AdvancedOptionsDialog>([](AdvancedOptionsDialog* dialog) {
                dialog->findChild<QLineEdit*>("txtBorderWidth")->setText("5");
                dialog->findChild<QPushButton*>("btnApply")->click();
            });
            // The menu action opens Advanced Options modally, and GetKeyValue reads one key from
            // the stored pairs.
            app.mainWindow().findChild<QAction*>("mnuViewOptions")->trigger();
            QVERIFY(GetKeyValue(storedOption("Other_Value"), "txtBorderWidth") == "5");

            editor->findChild<QAbstractButton*>("btnAddCounter")->click();
            editor->findChild<QAbstractButton*>("btnAddCounter")->click();
            // A second click shows no second counter dialog; findChild still reaches it because it
            // is not modal.
            QCOMPARE(editor->findChildren<CounterDialog*>().size(), 1);
            auto* counter = editor->findChild<CounterDialog*>();
            QVERIFY(counter && counter->isVisible());
            counter->findChild<QLineEdit*>("txtAccountNum")->setText("12345");
            counter->findChild<QPushButton*>("btnOK")->click();
            // The dialog is removed from the editor's children only after a delay, so the check
            // retries.
            QTRY_VERIFY(!editor->findChild<CounterDialog*>());
            QVERIFY(m_boxes->shown().isEmpty());

            // The build must end with the site no longer marked changed, and with the typed text
            // in the page file.
            editor->ViewSite();
            QTRY_VERIFY_WITH_TIMEOUT(!editor->session().gOperationRunning, 30000);
            QVERIFY(!editor->session().gSiteChanged);
            artFile = QString::fromLatin1(
                test::fileBytes(m_folders->context().TempFolder() + QString("articles/art-%1.htm").arg(page)));
            QVERIFY(artFile.contains("Typed text"));
        }
        QVERIFY(artFile.contains("BGCOLOR=FF0000"));
        QVERIFY(artFile.contains("BORDER=\"5\""));

        // The next build writes the counter script into Index.htm.
        const QString output = m_folders->dir.filePath("built");
        // The command-line program builds the site into its own output folder, using the test's
        // home folder.
        const auto built =
            test::runZembraCli(test::programFolder(), {"build", m_sitePath, "--output", output}, m_folders->home);
        QCOMPARE(built.exitCode, 0);
        const QString index = QString::fromLatin1(test::fileBytes(output + "/Index.htm"));
        // The counter script in Index.htm carries the account number.
        QVERIFY2(index.contains(QStringLiteral("/id=12345\"+r+\"")), qPrintable(index));
        QVERIFY(index.contains("/id=12345\" ALT=\"TC\" BORDER=0></A>"));
    }

private:
    SiteSession& session()
    {
        // The session is loaded once, on first use, and shared by every later call in the test.
        if (!m_session) {
            auto loaded = SiteSession::load(m_sitePath, m_run);
            if (!loaded)
                qFatal("%s", qPrintable(loaded.error()));
            m_session = std::move(*loaded);
        }
        return *m_session;
    }
    ProgramContext& context()
    {
        // Made from the folders' context on first use.
        if (!m_context)
            m_context = std::make_unique<ProgramContext>(m_folders->context());
        return *m_context;
    }
    // Before the session opens.
    qint64 addPage(const QString& title, const QString& body, bool published = true)
    {
        auto site = Database::open(m_sitePath, FileKind::SiteFile);
        // Show_Page -1 marks the page published and 0 leaves it a draft.
        return test::addPage(*site,
                             {{"Title", title},
                              {"Category", "Walks"},
                              {"Section", "Hills"},
                              {"Body", body},
                              {"Show_Page", published ? -1 : 0}});
    }
    void setOptions(const QVariantMap& fields)
    {
        auto site = Database::open(m_sitePath, FileKind::SiteFile);
        // The field name is put into the SQL text and the value is bound; with no WHERE clause,
        // every Options row is updated.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            QVERIFY(site->execute(QString("UPDATE Options SET %1 = ?").arg(it.key()), {it.value()}));
    }
    QString storedOption(const QString& field) const
    {
        auto site = Database::open(m_sitePath, FileKind::SiteFile);
        // Each call opens the file afresh, so the value read is what is on disk, not what the
        // session holds.
        return site->selectFirst(QString("SELECT %1 FROM Options").arg(field)).value()->text(field);
    }
    QString previewFile(const QString& name)
    {
        return QString::fromLatin1(test::fileBytes(context().TempFolder() + "articles/" + name));
    }
    void showDialog(QDialog& dialog)
    {
        dialog.show();
        // Frames report being visible only once their window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    template <typename T> T* button(QDialog& dialog, const char* name)
    {
        auto* found = dialog.findChild<T*>(QLatin1String(name));
        // qFatal stops the run, because a missing control would make any later check meaningless.
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    QStringList enabledLayouts(QDialog& dialog)
    {
        QStringList enabled;
        // This order lists the layouts as Indexed, Layered, Left Edge, Channel.
        for (const char* name : {"Option3", "Option4", "Option1", "Option2"}) {
            auto* option = button<QRadioButton>(dialog, name);
            if (option->isEnabled())
                enabled << option->text();
        }
        return enabled;
    }

    // Rebuilt for each test by init and dropped by cleanup.
    std::optional<test::ProgramFolders> m_folders;
    std::optional<MessageBoxScript> m_boxes;
    QString m_sitePath;
    RunState m_run;
    std::unique_ptr<SiteSession> m_session;
    std::unique_ptr<ProgramContext> m_context;
    // The URL recorder lasts across all the tests; init empties its list.
    test::UrlRecorder m_desktop;
};

QTEST_MAIN(TestSiteLookDialogs)
#include "test_site_look_dialogs.moc"
