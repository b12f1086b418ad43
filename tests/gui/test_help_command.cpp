/*
 * Drives the Help Contents and Import Image(s) menu commands on a full ZembraApplication. init and
 * cleanup rebuild the temporary program folders and the message-box script around every test, so
 * no test starts with help already built, and questions are answered Yes unless a test replaces
 * the script. File addresses the program opens go to a UrlRecorder rather than the desktop, and
 * tests check the recorded addresses and shown messages.
 */
#include "app/zembra_application.h"
#include "common/url_recorder.h"
#include "editor/help_files.h"
#include "editor/main_window.h"
#include "gui_fixture.h"
#include "gui_support/message_box_sink.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace zembra;

class TestHelpCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The help site's file is copied along with the default files so help can be built.
        m_folders.emplace(QStringList{"Demo.zbs", "zbr_logo.gif", "std_bnnr.gif", HelpSiteFileName});
        m_boxes.emplace(Answer::Yes);
        QDesktopServices::setUrlHandler("file", &m_desktop, "open");
        // The recorder is a member that outlives each test, so its list is emptied here.
        m_desktop.opened.clear();
    }
    void cleanup()
    {
        QDesktopServices::unsetUrlHandler("file");
        m_boxes.reset();
        m_folders.reset();
    }

    // F1 on a fresh program folder asks, builds the help and opens its contents page in the
    // desktop's browser; the second F1 opens it without asking.
    void contentsAsksOnceThenOpensTheBuiltHelp()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QAction* contents = app.mainWindow().findChild<QAction*>("mnuHelpContents");
        QCOMPARE(contents->shortcut(), QKeySequence(Qt::Key_F1));
        contents->trigger();
        const QString page = m_folders->program + "/articles/art-90.htm";
        QVERIFY(QFile::exists(page));
        QCOMPARE(m_boxes->shownTexts(),
                 QStringList({"As you have not run Help before your help files need to be configured.\n\nDo you "
                              "want to do this now (this should take about 1 minute)?"}));
        QCOMPARE(m_boxes->shown().first().title, QString("Configure Help files"));
        QCOMPARE(m_desktop.opened, QList<QUrl>({QUrl::fromLocalFile(page)}));
        QVERIFY(test::menuEnabled(app.mainWindow(), "mnuHelp"));
        QVERIFY(test::menuEnabled(app.mainWindow(), "mnuFile"));
        // The generated-site folder is the user's again.
        QCOMPARE(app.context().TempFolder(), m_folders->home + "/Zembra/TempInternetFiles/");

        // The second F1 finds help already built: no question is asked, and the page opens again.
        m_boxes->clear();
        contents->trigger();
        QVERIFY(m_boxes->shownTexts().isEmpty());
        QCOMPARE(m_desktop.opened, QList<QUrl>({QUrl::fromLocalFile(page), QUrl::fromLocalFile(page)}));
    }

    void answeringNoOpensNothing()
    {
        // Replacing the script makes the help question answered No.
        m_boxes.emplace(Answer::No);
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        app.mainWindow().findChild<QAction*>("mnuHelpContents")->trigger();
        QCOMPARE(m_boxes->shown().size(), 1);
        QVERIFY(m_desktop.opened.isEmpty());
        QVERIFY(!QFile::exists(m_folders->program + "/articles/art-90.htm"));
    }

    // "Import Image(s)" opens the import dialog on the open site.
    void importMenuOpensTheImportDialog()
    {
        ZembraApplication app(m_folders->context(), "/r");
        app.showMainWindow();
        QAction* import = app.mainWindow().findChild<QAction*>("mnuImportImages");
        QVERIFY(!import->isEnabled());
        // Opening the demo site is what enables the command.
        app.mainWindow().findChild<QAction*>("mnuDemo")->trigger();
        QVERIFY(import->isEnabled());
        QString shown;
        QTimer poll;
        // The dialog is modal, so the check runs from a timer every 50 ms inside its event loop;
        // closing the dialog lets trigger() return.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                poll.stop();
                shown = dialog->objectName();
                dialog->close();
            }
        });
        poll.start(50);
        import->trigger();
        QCOMPARE(shown, QString("frmImportImages"));
    }

private:
    // Held in optionals so init and cleanup can create and destroy them around every test.
    std::optional<test::ProgramFolders> m_folders;
    std::optional<MessageBoxScript> m_boxes;
    test::UrlRecorder m_desktop;
};

QTEST_MAIN(TestHelpCommand)
#include "test_help_command.moc"
