/*
 * Drives the import dialog through the editor window. Each test opens the dialog with the editor's
 * btnImportImages button and acts on it from a polling timer once it is the active modal widget,
 * while the click is still inside the dialog's modal run. A fresh EditorFixture with an empty
 * LocalImages folder under its home is made before each test and dropped after it. The tests check
 * the dialog's starting state, a full import of three pictures, an import with nothing selected,
 * and a No answer to the confirming question. The fixture's message boxes record each text shown
 * and give the scripted answers.
 */
#include "editor/import_images_dialog.h"
#include "editor_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

using namespace zembra;
using namespace zembra::test;

namespace {

// The message expected when Import is pressed with no file selected.
const QString NothingSelected = "No Images selected. Select images using CTRL or SHIFT key.";

// A folder of pictures beside the fixture's home folder, plus one file that is no picture.
QString picturesFolder(const EditorFixture& fixture, const QString& name, const QStringList& pictures)
{
    const QString folder = fixture.folders.dir.filePath(name);
    QDir().mkpath(folder);
    for (const QString& picture : pictures + QStringList{"readme.txt"}) {
        QFile file(folder + '/' + picture);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture.toUtf8()) < 0)
            qFatal("cannot write %s", qPrintable(picture));
    }
    return folder;
}

// The row texts in display order.
QStringList listed(QListWidget* list)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

} // namespace

class TestImportImagesDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every test gets a new fixture, and LocalImages is made because the dialog is expected to
    // open on it.
    void init() { QDir().mkpath(m_fixture.emplace().folders.home + "/Zembra/LocalImages"); }
    // Destroys the fixture so no window or state carries over to the next test.
    void cleanup() { m_fixture.reset(); }

    // An empty stock.gif is made so the list has exactly one entry to check.
    void opensOnLocalImagesWithItsControls()
    {
        m_fixture->addPages(1);
        const QString localImages = m_fixture->folders.home + "/Zembra/LocalImages";
        QFile stock(localImages + "/stock.gif");
        QVERIFY(stock.open(QIODevice::WriteOnly));
        stock.close();
        runDialog([&](ImportImagesDialog* dialog) {
            QCOMPARE(dialog->objectName(), QString("frmImportImages"));
            QCOMPARE(dialog->windowTitle(), QString("Import one or more images, into new web pages"));
            QCOMPARE(dialog->folder(), localImages);
            QCOMPARE(dialog->findChild<QLineEdit*>("txtCategory")->text(), QString("Images"));
            QCOMPARE(dialog->findChild<QLineEdit*>("txtSection")->text(), QString());
            QCOMPARE(listed(dialog->findChild<QListWidget*>("File1")), QStringList({"stock.gif"}));
            QCOMPARE(dialog->findChild<QListWidget*>("File1")->selectionMode(), QAbstractItemView::ExtendedSelection);
            QVERIFY(dialog->findChild<QPushButton*>("btnImport")->isDefault());
            QVERIFY(dialog->findChild<QPushButton*>("btnClose")->isHidden());
            QVERIFY(dialog->findChild<QTreeView*>("Dir1"));
            QVERIFY(dialog->findChild<QStatusBar*>("StatusBar1"));
            // Closes the dialog without importing anything.
            dialog->reject();
        });
    }

    void importingThreePicturesShowsTheFirstNewPage()
    {
        m_fixture->addPages(1);
        const QString folder = picturesFolder(*m_fixture, "Holiday", {"a.gif", "b.jpg", "c.bmp"});
        QString statusAtEnd;
        runDialog([&](ImportImagesDialog* dialog) {
            auto* files = dialog->findChild<QListWidget*>("File1");
            // Choosing the folder in the tree lists its pictures and proposes its name.
            auto* tree = dialog->findChild<QTreeView*>("Dir1");
            auto* model = qobject_cast<QFileSystemModel*>(tree->model());
            QVERIFY(model);
            // Moving the tree's current index alone is expected to change the dialog's folder, its
            // file list and the proposed subject.
            tree->setCurrentIndex(model->index(folder));
            QCOMPARE(dialog->folder(), folder);
            QCOMPARE(listed(files), QStringList({"a.gif", "b.jpg", "c.bmp"}));
            QCOMPARE(dialog->findChild<QLineEdit*>("txtSection")->text(), QString("Holiday"));
            // No answer is scripted, and the import goes ahead once the confirming question has
            // been shown.
            files->selectAll();
            dialog->findChild<QPushButton*>("btnImport")->click();
            // Read inside the script, because runDialog closes the dialog once the script returns.
            statusAtEnd = dialog->findChild<QLabel*>("statusPanel")->text();
        });
        // The confirming question is the only message shown, naming three pictures and both
        // folders.
        QCOMPARE(m_fixture->boxes.shownTexts(),
                 QStringList({"Importing an image creates a new page and adds the image to this page. You have "
                              "selected 3 images, and will therefore create 3 new pages.\n These pages will be filed "
                              "in Main Folder 'Images', and Sub Folder 'Holiday'.  Are you sure you wish to "
                              "continue?"}));
        QCOMPARE(m_fixture->boxes.shown().first().title, QString("Importing a batch of images"));
        QCOMPARE(statusAtEnd, QString("Done"));
        // One page from before plus three new ones.
        QCOMPARE(pageCount(m_fixture->sitePath), 4);
        // The editor then shows the first new page, with its title, topic and subject.
        QCOMPARE(m_fixture->box("txtFields(3)")->text(), QString("a.gif"));
        QCOMPARE(m_fixture->box("txtFields(1)")->text(), QString("Images"));
        QCOMPARE(m_fixture->box("txtFields(2)")->text(), QString("Holiday"));
        QCOMPARE(m_fixture->child<QTabWidget>("tabEditOptions")->currentIndex(), 0);
        // The pictures were also copied into LocalImages.
        QVERIFY(QFile::exists(m_fixture->folders.home + "/Zembra/LocalImages/b.jpg"));
    }

    void importWithNothingSelectedSaysSo()
    {
        m_fixture->addPages(1);
        const QString folder = picturesFolder(*m_fixture, "Holiday", {"a.gif"});
        runDialog([&](ImportImagesDialog* dialog) {
            // setFolder takes the place of the tree here; no file is selected before Import.
            dialog->setFolder(folder);
            dialog->findChild<QPushButton*>("btnImport")->click();
            // The message is shown and the dialog stays open for another try.
            QCOMPARE(m_fixture->boxes.shownTexts(), QStringList({NothingSelected}));
            QVERIFY(dialog->isVisible());
            dialog->reject();
        });
        QCOMPARE(pageCount(m_fixture->sitePath), 1);
    }

    void answeringNoCreatesNothingAndStays()
    {
        m_fixture->addPages(1);
        const QString folder = picturesFolder(*m_fixture, "Summer.2001", {"a.gif", "b.png"});
        // The confirming question is answered No.
        m_fixture->boxes.setNextAnswers({Answer::No});
        runDialog([&](ImportImagesDialog* dialog) {
            dialog->setFolder(folder);
            QCOMPARE(dialog->findChild<QLineEdit*>("txtSection")->text(), QString("Summer"));
            auto* files = dialog->findChild<QListWidget*>("File1");
            // Row 1 is b.png, because the list is alphabetical and readme.txt is not listed.
            files->item(1)->setSelected(true);
            dialog->findChild<QPushButton*>("btnImport")->click();
            QVERIFY(dialog->isVisible());
            // No report exists, because no import ran.
            QVERIFY(!dialog->report());
            dialog->reject();
        });
        QCOMPARE(m_fixture->boxes.shown().size(), 1);
        QVERIFY(m_fixture->boxes.shown().first().text.contains("You have selected 1 images"));
        QCOMPARE(pageCount(m_fixture->sitePath), 1);
        // The editor still shows the original page.
        QCOMPARE(m_fixture->box("txtFields(3)")->text(), QString("New Page 1"));
    }

private:
    // Runs the dialog from the editor's button; script acts on it once it shows (the editor
    // may wait for its views first).
    void runDialog(const std::function<void(ImportImagesDialog*)>& script)
    {
        // Set only when the dialog was found and the script was run; checked after the click
        // returns.
        bool ran = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            // Polled every 50 ms; ticks before the dialog is the active modal widget do nothing.
            auto* dialog = qobject_cast<ImportImagesDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the script, so the script runs once even if it opens message boxes
            // that spin the event loop.
            poll.stop();
            ran = true;
            script(dialog);
            // A failed check leaves the script early: the dialog is closed so the test goes on.
            if (dialog->isVisible())
                dialog->reject();
        });
        poll.start(50);
        m_fixture->child<QAbstractButton>("btnImportImages")->click();
        QVERIFY(ran);
    }

    // Held in an optional so init and cleanup can make and destroy a fresh fixture around each
    // test.
    std::optional<EditorFixture> m_fixture;
};

QTEST_MAIN(TestImportImagesDialog)
#include "test_import_images_dialog.moc"
