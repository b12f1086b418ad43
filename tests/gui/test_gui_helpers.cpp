/*
 * Exercises the GUI support helpers: building message boxes and getting answers through
 * MessageBoxSink, either from a real box or from a MessageBoxScript; ReportError with the
 * program-end handler swapped for a recorder; turning bar-separated filters into Qt name filters
 * and picking files with a real QFileDialog or a FileDialogScript; OpenDocument with the desktop's
 * URL handlers sent to a UrlRecorder; FlashControl; and the settings string written by
 * SaveControls and read by LoadControls. Real modal dialogs are driven by whenShown, which must be
 * called before the blocking call so its action runs inside the dialog's own event loop.
 */
#include "common/url_recorder.h"
#include "gui_support/control_settings.h"
#include "gui_support/file_dialogs.h"
#include "gui_support/flash_control.h"
#include "gui_support/message_box_sink.h"
#include "gui_support/open_document.h"
#include "gui_support/report_error_box.h"
#include "support/program_end.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zembra;

// These enums are used as QTest columns and with QFETCH, which need them registered as meta-types.
Q_DECLARE_METATYPE(zembra::MessageButtons)
Q_DECLARE_METATYPE(zembra::MessageIcon)
Q_DECLARE_METATYPE(zembra::Answer)

// Counts how often a widget was hidden and shown.
class VisibilityCounter : public QObject
{
public:
    QStringList changes;
    // Installed as an event filter, it logs each Hide and Show event the watched widget receives,
    // in order.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            changes << "hide";
        else if (event->type() == QEvent::Show)
            changes << "show";
        // Returning false lets every event reach the widget, so counting does not change what the
        // widget does.
        return false;
    }
};

namespace {

// Runs an action on the modal dialog that the next exec() shows.
template <typename Dialog, typename Action> void whenShown(Action action)
{
    // A zero-delay timer fires only once an event loop runs, which for a modal dialog is inside
    // its exec(), after the dialog is up.
    QTimer::singleShot(0, [action] {
        // QTRY_VERIFY keeps processing events until the dialog is the active modal widget or the
        // wait times out, and returns from the lambda on failure, so the action is never given a
        // null dialog.
        QTRY_VERIFY(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
        action(qobject_cast<Dialog*>(QApplication::activeModalWidget()));
    });
}

} // namespace

class TestGuiHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a MessageButtons and MessageIcon value with the QMessageBox buttons and icon
    // the created box must have.
    void messageBoxShowsTextTitleIconAndButtons_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QMessageBox::StandardButtons>("standardButtons");
        QTest::addColumn<QMessageBox::Icon>("boxIcon");
        QTest::newRow("ok, information") << MessageButtons::Ok << MessageIcon::Information
                                         << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Information;
        QTest::newRow("yes/no, question") << MessageButtons::YesNo << MessageIcon::Question
                                          << (QMessageBox::Yes | QMessageBox::No) << QMessageBox::Question;
        QTest::newRow("yes/no/cancel, warning")
            << MessageButtons::YesNoCancel << MessageIcon::Warning
            << (QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << QMessageBox::Warning;
        QTest::newRow("ok, critical") << MessageButtons::Ok << MessageIcon::Critical
                                      << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Critical;
        QTest::newRow("no icon") << MessageButtons::Ok << MessageIcon::None
                                 << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::NoIcon;
    }
    void messageBoxShowsTextTitleIconAndButtons()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageIcon, icon);
        // The text holds an ampersand, HTML markup and a blank line so that the plain-text format
        // and the unchanged text can be checked.
        const QString text = "Rock & <b>Roll</b>\n\nsecond line";
        const auto box = CreateMessageBox(nullptr, text, "Delete this record", buttons, icon);
        QCOMPARE(box->text(), text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->windowTitle(), QString("Delete this record"));
        // QTEST compares against the current row's column of that name.
        QTEST(box->standardButtons(), "standardButtons");
        QTEST(box->icon(), "boxIcon");
    }

    void realBoxGivesThePressedButton_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("press");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << MessageButtons::YesNo << QMessageBox::Yes << Answer::Yes;
        QTest::newRow("no") << MessageButtons::YesNo << QMessageBox::No << Answer::No;
        QTest::newRow("cancel") << MessageButtons::YesNoCancel << QMessageBox::Cancel << Answer::Cancel;
        QTest::newRow("ok") << MessageButtons::Ok << QMessageBox::Ok << Answer::Ok;
    }
    void realBoxGivesThePressedButton()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(QMessageBox::StandardButton, press);
        QString shownText;
        // The button is pressed from inside the box's event loop; the box's text is kept to show
        // which call put it up.
        whenShown<QMessageBox>([press, &shownText](QMessageBox* box) {
            shownText = box->text();
            box->button(press)->click();
        });
        MessageBoxSink sink;
        // inform returns no answer, so the ok-only row uses a comma expression to call it and then
        // yield Answer::Ok.
        const Answer answer = buttons == MessageButtons::Ok
                                  ? (sink.inform("Done", "Zembra", MessageIcon::Information), Answer::Ok)
                                  : sink.ask("Save?", "Zembra", buttons, MessageIcon::Question);
        QTEST(answer, "answer");
        QCOMPARE(shownText, QString(buttons == MessageButtons::Ok ? "Done" : "Save?"));
    }

    // With no button pressed, answerOf gives Cancel when Cancel is offered, No for a yes/no box,
    // and Ok for an ok-only box.
    void boxClosedWithoutAButton()
    {
        QCOMPARE(answerOf(QMessageBox::NoButton, MessageButtons::YesNoCancel), Answer::Cancel);
        QCOMPARE(answerOf(QMessageBox::NoButton, MessageButtons::YesNo), Answer::No);
        QCOMPARE(answerOf(QMessageBox::NoButton, MessageButtons::Ok), Answer::Ok);
    }

    // Scripts nest: while the inner one lives it records every message and gives the answers, and
    // the outer one, built to answer Cancel, takes over again afterwards.
    void scriptRecordsMessagesAndAnswersQuestions()
    {
        MessageBoxSink sink;
        MessageBoxScript outer(Answer::Cancel);
        {
            MessageBoxScript script;
            // One answer is queued: the second message takes it, and the third, asked after the
            // queue runs out, gets No from this script built without an argument.
            script.setNextAnswers({Answer::Yes});
            sink.inform("first", "Title one", MessageIcon::Warning);
            QCOMPARE(sink.ask("second", "Title two", MessageButtons::YesNo, MessageIcon::Question), Answer::Yes);
            QCOMPARE(sink.ask("third", "Title two", MessageButtons::YesNo, MessageIcon::Question), Answer::No);
            QCOMPARE(script.shownTexts(), QStringList({"first", "second", "third"}));
            QCOMPARE(script.shown()[0].title, QString("Title one"));
            QCOMPARE(script.shown()[0].icon, MessageIcon::Warning);
            QVERIFY(!script.shown()[0].question);
            QVERIFY(script.shown()[1].question);
        }
        // The enclosing script is active again once the inner one ends.
        QCOMPARE(sink.ask("fourth", "T", MessageButtons::YesNoCancel, MessageIcon::Question), Answer::Cancel);
        // The outer script saw only the message shown after the inner one ended.
        QCOMPARE(outer.shownTexts(), QStringList({"fourth"}));
    }

    // continueAfter false must ask the program to end with code 1; true must not ask at all.
    void reportErrorShowsTheErrorThenGoesOnOrEnds_data()
    {
        QTest::addColumn<bool>("continueAfter");
        QTest::addColumn<QList<int>>("endings");
        QTest::newRow("continue") << true << QList<int>();
        QTest::newRow("end") << false << QList<int>({1});
    }
    void reportErrorShowsTheErrorThenGoesOnOrEnds()
    {
        QFETCH(bool, continueAfter);
        QList<int> endings;
        // The handler records end requests instead of ending the test run; it is put back before
        // the comparisons so a failed check cannot leave it installed.
        const auto previous = setProgramEndHandler([&endings](int code) { endings << code; });
        MessageBoxScript script;
        ReportError("frmStartSite Form_Load: ", continueAfter, {"Recent sites unreadable", "Zembra", 3021});
        setProgramEndHandler(previous);
        // The box text is the message, a newline, the source, " generated error no" and the
        // number; the title is "ERROR in " plus the first argument.
        QCOMPARE(script.shownTexts(), QStringList({"Recent sites unreadable\nZembra generated error no3021"}));
        QCOMPARE(script.shown()[0].title, QString("ERROR in frmStartSite Form_Load: "));
        QTEST(endings, "endings");
    }

    // Filters come as description|pattern pairs joined by bars, the same form SelectFile takes;
    // each pair becomes one Qt name filter.
    void nameFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        QTest::newRow("site files") << "Zembra Builder files (*.ZBS)|*.ZBS"
                                    << QStringList({"Zembra Builder files (*.ZBS)"});
        // "*.*" becomes "*", so names without an extension are listed too.
        QTest::newRow("all files, with or without extension")
            << "All Files (*.*)|*.*" << QStringList({"All Files (*)"});
        // A description without its own bracketed patterns gets them added, with semicolons turned
        // into blanks; one that has them is left as it is.
        QTest::newRow("pattern list, two filters")
            << "Pictures|*.gif;*.jpg|Sites (*.zbs)|*.zbs" << QStringList({"Pictures (*.gif *.jpg)", "Sites (*.zbs)"});
    }
    void nameFilters()
    {
        QFETCH(QString, filter);
        QTEST(nameFiltersOf(filter), "nameFilters");
    }

    void fileDialogIsSetUpFromTheRequest()
    {
        QTemporaryDir dir;
        const auto dialog =
            createFileDialog(nullptr, {"Create new Zembra Site", dir.path(), "Zembra Builder files (*.ZBS)|*.ZBS", ""});
        QCOMPARE(dialog->windowTitle(), QString("Create new Zembra Site"));
        QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(dialog->nameFilters(), QStringList({"Zembra Builder files (*.ZBS)"}));
        // AnyFile with AcceptOpen lets the user type a name that does not exist yet, which
        // creating a new site needs.
        QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    }

    void selectFileAcceptsANewNameAndCancelGivesNothing()
    {
        QTemporaryDir dir;
        const QString newName = dir.filePath("My New Site.ZBS");
        whenShown<QFileDialog>([newName](QFileDialog* dialog) {
            dialog->selectFile(newName);
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept, which checks the name
        });
        // The dialog is only asked for a name: SelectFile returns the chosen path and does not
        // create the file.
        QCOMPARE(SelectFile(nullptr, "Create new Zembra Site", dir.path(), "Zembra Builder files (*.ZBS)|*.ZBS"),
                 newName);
        QVERIFY(!QFile::exists(newName));

        // Rejecting gives an empty string, and no dialog is left open afterwards.
        whenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        QCOMPARE(SelectFile(nullptr), QString());
        QVERIFY(!QApplication::activeModalWidget());
    }

    // While the script lives no dialog is shown: each SelectFile takes the next queued name, or an
    // empty string once they run out, and its request is recorded.
    void fileDialogScriptAnswersAndRecords()
    {
        FileDialogScript script;
        script.setNextFileNames({"/tmp/a.zbs"});
        QCOMPARE(SelectFile(nullptr, "Pick", "/tmp", "Sites|*.zbs", "x.zbs"), QString("/tmp/a.zbs"));
        QCOMPARE(SelectFile(nullptr), QString());
        QCOMPARE(script.requests().size(), 2);
        QCOMPARE(script.requests()[0].title, QString("Pick"));
        QCOMPARE(script.requests()[0].initialFolder, QString("/tmp"));
        QCOMPARE(script.requests()[0].fileName, QString("x.zbs"));
        // SelectFile called with just a parent uses the title "Select a file" and the all-files
        // filter.
        QCOMPARE(script.requests()[1].title, QString("Select a file"));
        QCOMPARE(script.requests()[1].filter, QString("All Files (*.*)|*.*"));
    }

    // Both a plain path and a file address to a missing file must be reported.
    void openDocumentReportsAMissingFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("path") << "/no/such/folder/art-90.htm";
        QTest::newRow("file address") << "file:///no/such/folder/art-90.htm";
    }
    void openDocumentReportsAMissingFile()
    {
        QFETCH(QString, name);
        test::UrlRecorder recorder;
        // File addresses go to the recorder's open slot instead of the desktop, so nothing really
        // opens; the handler is removed again before the checks.
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        ScriptedMessages messages;
        // OpenDocument returns false, shows one information message naming the file as given, and
        // hands nothing to the desktop.
        QVERIFY(!OpenDocument(name, messages));
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].text, "File " + name + " could not be found");
        QCOMPARE(messages.shown()[0].title, QString("Third Party Software not found"));
        QCOMPARE(messages.shown()[0].icon, MessageIcon::Information);
        QVERIFY(recorder.opened.isEmpty());
    }

    void openDocumentHandsFilesAndAddressesToTheDesktop()
    {
        QTemporaryDir dir;
        const QString page = dir.filePath("art-90.htm");
        // An empty file is enough to make the path exist.
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        test::UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        QDesktopServices::setUrlHandler("https", &recorder, "open");
        ScriptedMessages messages;
        QVERIFY(OpenDocument(page, messages));
        // A file address is handed over as the same local-file URL as the plain path, so the
        // recorder sees the page twice.
        QVERIFY(OpenDocument(QUrl::fromLocalFile(page).toString(), messages));
        // A web address is passed on as it is.
        QVERIFY(OpenDocument("https://images.example.org/free", messages));
        QDesktopServices::unsetUrlHandler("file");
        QDesktopServices::unsetUrlHandler("https");
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(recorder.opened,
                 QList<QUrl>(
                     {QUrl::fromLocalFile(page), QUrl::fromLocalFile(page), QUrl("https://images.example.org/free")}));
    }

    // FlashControl has finished when it returns: two flashes give hide, show, hide, show and leave
    // the button visible.
    void flashControlHidesAndShowsNTimes()
    {
        QWidget window;
        auto* button = new QPushButton("Update", &window);
        // The window is shown so the button starts out visible.
        window.show();
        VisibilityCounter counter;
        button->installEventFilter(&counter);
        FlashControl(button, 2);
        QCOMPARE(counter.changes, QStringList({"hide", "show", "hide", "show"}));
        QVERIFY(button->isVisible());
    }

    void flashControlStopsWhenTheControlGoesAway()
    {
        QWidget window;
        auto* button = new QPushButton("Update", &window);
        window.show();
        // The timer deletes the button 100 ms into a three-flash run; the check below passes only
        // if FlashControl was still processing events then and returned once the button was gone.
        QTimer::singleShot(100, button, [button] { delete button; });
        FlashControl(button, 3);
        QVERIFY(window.findChildren<QPushButton*>().isEmpty());
    }

    // A frame holds one control of each saved kind, plus a label, a line edit in a nested group
    // box and a line edit outside the frame, none of which the saved string includes.
    void saveThenLoadControlsRoundTrips()
    {
        QWidget form;
        auto* frame = new QGroupBox("Options", &form);
        auto* text = new QLineEdit(frame);
        text->setObjectName("txtCategoryHeading");
        auto* combo = new QComboBox(frame);
        combo->setObjectName("cmbSiteAlignment");
        combo->addItems({"Left", "Center"});
        auto* check = new QCheckBox(frame);
        check->setObjectName("chkUseActiveLinkColors");
        auto* left = new QRadioButton(frame);
        left->setObjectName("optLeft");
        auto* right = new QRadioButton(frame);
        right->setObjectName("optRight");
        auto* label = new QLabel("not a value", frame);
        label->setObjectName("lblHeading");
        auto* inner = new QGroupBox(frame);
        auto* nested = new QLineEdit(inner);
        nested->setObjectName("txtNested");
        auto* greyed = new QCheckBox(frame);
        greyed->setObjectName("chkGreyed");
        greyed->setTristate(true);
        auto* outside = new QLineEdit(&form);
        outside->setObjectName("txtOutside");

        text->setText("My Topics");
        combo->setCurrentText("Center");
        check->setChecked(true);
        right->setChecked(true);
        greyed->setCheckState(Qt::PartiallyChecked);
        nested->setText("inner");
        outside->setText("outer");
        // SaveControls puts its entries in front of the given string, in reverse order of the
        // controls' creation: check boxes as 1 for checked and 2 for partly checked, option
        // buttons as True or False, combo and text boxes as quoted text.
        const QString saved = SaveControls(frame, "Last_Tab_No=2 ");
        QCOMPARE(saved,
                 QString("chkGreyed=2 optRight=True optLeft=False chkUseActiveLinkColors=1 cmbSiteAlignment=\"Center\" "
                         "txtCategoryHeading=\"My Topics\" Last_Tab_No=2 "));

        text->setText("changed");
        combo->setCurrentText("Left");
        check->setChecked(false);
        left->setChecked(true);
        greyed->setCheckState(Qt::Unchecked);
        // Loading puts each saved value back by control name; the label, absent from the string,
        // keeps its text.
        LoadControls(frame, saved);
        QCOMPARE(text->text(), QString("My Topics"));
        QCOMPARE(combo->currentText(), QString("Center"));
        QVERIFY(check->isChecked());
        QVERIFY(right->isChecked());
        QVERIFY(!left->isChecked());
        QCOMPARE(greyed->checkState(), Qt::PartiallyChecked);
        QCOMPARE(label->text(), QString("not a value"));
    }

    // Only the combo box is named, with a value it does not list; the check box and option button
    // keep their states, the combo box stays on Center, and the unnamed line edit is cleared.
    void loadControlsKeepsStatesItCannotTake()
    {
        QGroupBox frame;
        auto* check = new QCheckBox(&frame);
        check->setObjectName("chkAddTollwickAdvert");
        check->setChecked(true);
        auto* option = new QRadioButton(&frame);
        option->setObjectName("optCenter");
        option->setChecked(true);
        auto* combo = new QComboBox(&frame);
        combo->setObjectName("cmbSiteAlignment");
        combo->addItems({"Left", "Center"});
        combo->setCurrentIndex(1);
        auto* text = new QLineEdit("old", &frame);
        text->setObjectName("txtTopMargin");
        LoadControls(&frame, "cmbSiteAlignment=\"Diagonal\" ");
        QVERIFY(check->isChecked());
        QVERIFY(option->isChecked());
        QCOMPARE(combo->currentText(), QString("Center"));
        QCOMPARE(text->text(), QString(""));
    }

    // Double quotes in a text are saved as single quotes, so the quoted value stays one field;
    // loading gives back the single-quoted text.
    void aQuoteInATextCannotBreakTheSettingsString()
    {
        QGroupBox frame;
        auto* text = new QLineEdit("My \"Best\" Pages", &frame);
        text->setObjectName("txtCategoryHeading");
        const QString saved = SaveControls(&frame, "txtTopMargin=5 ");
        QCOMPARE(saved, QString("txtCategoryHeading=\"My 'Best' Pages\" txtTopMargin=5 "));
        text->clear();
        LoadControls(&frame, saved);
        QCOMPARE(text->text(), QString("My 'Best' Pages"));
    }
};

QTEST_MAIN(TestGuiHelpers)
#include "test_gui_helpers.moc"
