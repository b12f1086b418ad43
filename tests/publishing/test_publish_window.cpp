// The "Publish to Web" tab, the login and free web space dialogs and the publish from the
// window, against a real FTP server on 127.0.0.1.
#include "../editor/editor_fixture.h"
#include "publish_fixture.h"
#include "publishing/free_web_space_dialog.h"
#include "publishing/login_dialog.h"
#include "publishing/publish_progress_dialog.h"
#include "publishing/site_check_dialog.h"
#include "support/dates.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>

using namespace zembra;

namespace {

// These are the account that startServer registers with the test FTP server for serverHome.
// publish types User, together with either Password or a wrong one.
const QString User = QStringLiteral("alice");
const QString Password = QStringLiteral("s3cret pass");
// Name of the provider row that startServer adds to the configuration and that setUpServer picks
// from the list.
const QString TestProvider = QStringLiteral("Loopback Hosting");

// Takes the file addresses handed to the desktop instead of opening them, while it lives.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices calls the slot named "open" on this object for every file: address while
    // the handler is set, so open must stay a slot. Only the file scheme is taken over, because
    // these tests expect the window to hand the desktop a local file whose contents they then
    // read.
    UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler("file"); }
    // The addresses in the order the desktop was asked to open them.
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// A site of pages with a page editor on it, a provider row for a server on 127.0.0.1, and
// the server's folder for the user.
struct WindowScene
{
    test::EditorFixture editor;
    test::FtpTestServer server;
    // The user's home on the test FTP server, inside the fixture's temporary folder.
    QString serverHome;
    QString site; // the site's folder on the server
    // The ArtID of the first page that addPages creates; it is 0 until then.
    qint64 homePage = 0;

    // site is built from serverHome, which is declared and so initialised first.
    // test::makeConfiguration prepares the program folder's configuration, which startServer and
    // the provider list read.
    WindowScene() : serverHome(editor.folders.dir.filePath("server/alice")), site(serverHome + "/club/")
    {
        test::makeConfiguration(editor.folders.program);
    }

    // pages: how many; bodyBytes: the length of each body.
    void addPages(int pages, int bodyBytes = 40)
    {
        // Pages are written straight into the site file; every test here calls this before open().
        auto file = Database::open(editor.sitePath, FileKind::SiteFile);
        QVERIFY(file);
        for (int i = 0; i < pages; ++i) {
            QString body = QString("<P>Page %1 ").arg(i);
            // Pads the body with words until it has at least bodyBytes characters, so it may pass
            // that length by one word. Each word's number is the current length times 7919, modulo
            // 100003. For example, "<P>Page 0 " is 10 characters long, so the first word is
            // "walk79190 ".
            while (body.size() < bodyBytes)
                body += QString("walk%1 ").arg(body.size() * 7919 % 100003);
            const qint64 id = test::addPage(
                *file,
                {{"Title", QString("Walk %1").arg(i)}, {"Category", "Club"}, {"Section", "News"}, {"Body", body}});
            // The first page becomes the site's home page.
            if (i == 0)
                homePage = id;
        }
        // A description, as a sound site has one: the check before publishing finds nothing.
        QVERIFY(
            file->execute("UPDATE Options SET Homepage_ArtID = ?, Site_Description = 'Walks of the club'", {homePage}));
    }
    bool startServer(const QStringList& extra = {})
    {
        // The home folder has to exist before the server is started with it.
        QDir().mkpath(serverHome);
        if (!server.start(QStringList{"--user", User + ':' + Password + ':' + serverHome} + extra))
            return false;
        auto config = Database::open(editor.folders.configPath(), FileKind::Configuration);
        return config && config->execute("INSERT INTO Providers (provider, list, free, ftp_destination, ftp_root, "
                                         "account_address) VALUES (?, -1, 0, ?, '/', 'http://127.0.0.1/~[username]/')",
                                         {TestProvider, server.host()});
    }
    void open()
    {
        editor.openEditor();
        // Index 2 of the options tabs is where these tests find the publishing controls.
        editor.child<QTabWidget>("tabEditOptions")->setCurrentIndex(2);
    }
    template <typename T> T* child(const char* name) { return editor.child<T>(name); }
    // The user picks a provider from the list.
    void chooseProvider(const QString& name)
    {
        auto* providers = child<QComboBox>("cmbProvider");
        const int index = providers->findText(name);
        // A missing name fails the test with that name, rather than choosing index -1.
        QVERIFY2(index >= 0, qPrintable(name));
        providers->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, because QComboBox sends that only for user
        // interaction. Both activated signals are emitted here by hand, so handlers connected to
        // either one run as if the user had picked the entry.
        Q_EMIT providers->activated(index);
        Q_EMIT providers->textActivated(name);
    }
    // The provider, plain FTP and the site's folder typed as "/Club/".
    void setUpServer()
    {
        chooseProvider(TestProvider);
        // The advanced FTP settings are shown before their boxes are edited.
        child<QCheckBox>("chkShowFtpSettings")->click();
        auto* security = child<QComboBox>("cmbFtpSecurity");
        // Index 3 of the security list is Plain, as siteWithAProvider confirms by the value it
        // stores.
        security->setCurrentIndex(3);
        Q_EMIT security->activated(3);
        // txtFields(13) is the site folder box. Return counts as leaving it, so "/Club/" is kept
        // as "club/", as publishesFromTheWindow checks.
        QLineEdit* folder = editor.box("txtFields(13)");
        folder->setFocus();
        folder->selectAll();
        QTest::keyClicks(folder, "/Club/");
        QTest::keyClick(folder, Qt::Key_Return);
    }
    LoginDialog* login()
    {
        child<QPushButton>("btnPublish")->click();
        auto* dialog = editor.window->findChild<LoginDialog*>("frmLogin");
        // Returns null unless the dialog is on screen, so callers can QVERIFY the result.
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
    // Publishes with this account through the login dialog.
    void publish(const QString& password, bool remember)
    {
        editor.window->session().gSiteChanged = true;
        LoginDialog* dialog = login();
        QVERIFY(dialog);
        auto* user = dialog->findChild<QLineEdit*>("txtUsername");
        // The dialog opens with the stored user name selected, as loginDialog shows, so the typed
        // name replaces it.
        QTest::keyClicks(user, User);
        auto* pass = dialog->findChild<QLineEdit*>("txtPassword");
        // The password box may already hold a remembered password, so it is emptied before typing.
        pass->clear();
        QTest::keyClicks(pass, password);
        dialog->findChild<QCheckBox*>("chkSavePassword")->setChecked(remember);
        dialog->findChild<QPushButton*>("cmdOK")->click();
    }
    // The message that ends a publish, once it has come.
    QString result(int timeout = 60000)
    {
        // Polls the message boxes shown so far until one begins like the end of a publish, keeping
        // the last such text. If none arrives within timeout milliseconds, it returns an empty
        // string, which then fails the caller's check.
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                for (const QString& text : editor.boxes.shownTexts()) {
                    if (text.startsWith("Your web site ") || text.startsWith("Publishing stopped"))
                        found = text;
                }
                return !found.isEmpty();
            },
            timeout);
        return found;
    }
    QString stored(const QString& field)
    {
        auto file = Database::open(editor.sitePath, FileKind::SiteFile);
        // Reads one field straight from the site file's Options row, so tests see what was saved
        // rather than the session's copy.
        return (*file->selectFirst("SELECT * FROM Options"))->text(field);
    }
    // test::expectedUploads lists the built files to send from this folder.
    QString temp() const { return editor.folders.context().TempFolder(); }
    // Found by type. It is null once the progress dialog is gone, which the tests wait for with
    // QTRY_VERIFY.
    PublishProgressDialog* progress() { return editor.window->findChild<PublishProgressDialog*>(); }
};

} // namespace

// Each test builds its own WindowScene, so folders, site, configuration and server are fresh for
// every test and every data row.
class TestPublishWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a control on the publishing tab, the caption expected on buttons and group
    // boxes, and its tool tip. Rows for combo boxes and line edits leave the caption empty,
    // because it is not compared for them.
    void tabControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::newRow("provider list") << "cmbProvider"
                                       << ""
                                       << "Select from the list";
        QTest::newRow("check box") << "chkShowFtpSettings"
                                   << "Show advanced FTP settings"
                                   << "";
        QTest::newRow("advanced frame") << "fraFtpSettings"
                                        << "Advanced FTP settings, "
                                        << "";
        QTest::newRow("destination") << "txtFields(8)"
                                     << ""
                                     << "This is the address of the ftp server of your provider";
        QTest::newRow("ftp root") << "txtFields(11)"
                                  << ""
                                  << "This is usually / or /pub";
        QTest::newRow("account address") << "txtFields(12)"
                                         << ""
                                         << "This is the start of the URL that you provider has setup for your web "
                                            "space";
        QTest::newRow("site folder") << "txtFields(13)"
                                     << ""
                                     << "This is the directory, change this to put serval sites onto the same web "
                                        "space";
        QTest::newRow("publish button") << "btnPublish"
                                        << "Publish"
                                        << "Click here to move your site on to the Internet.";
        QTest::newRow("view online") << "btnOpenPublishedPage"
                                     << "View Site Online"
                                     << "Click here to visit the URL your site is published to.";
    }

    void tabControls()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        WindowScene s;
        s.open();
        // Exactly one widget of each name may exist anywhere in the window.
        const QList<QWidget*> found = s.editor.window->findChildren<QWidget*>(name);
        QCOMPARE(found.size(), 1);
        QWidget* control = found.front();
        QCOMPARE(control->toolTip(), tip);
        // The caption is compared only for buttons (their text) and group boxes (their title).
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), caption);
        if (auto* frame = qobject_cast<QGroupBox*>(control))
            QCOMPARE(frame->title(), caption);
    }

    // On a site with no provider, the advanced and publish frames start hidden while the view-site
    // frame shows. txtFields(9) is hidden and txtFields(10) masks its text. The security list
    // shows its default, and the check box toggles the advanced frame both ways.
    void tabOnAFreshSite()
    {
        WindowScene s;
        s.open();
        QVERIFY(!s.child<QWidget>("fraFtpSettings")->isVisible());
        QVERIFY(!s.child<QWidget>("fraPublish")->isVisible());
        QVERIFY(s.child<QWidget>("fraViewSite")->isVisible());
        // The window hands out the same Publish button that it holds as a child.
        QCOMPARE(s.editor.window->publishButton(), s.child<QAbstractButton>("btnPublish"));
        QVERIFY(!s.editor.box("txtFields(9)")->isVisible());
        QCOMPARE(s.editor.box("txtFields(10)")->echoMode(), QLineEdit::Password);
        auto* providers = s.child<QComboBox>("cmbProvider");
        QStringList names;
        for (int i = 0; i < providers->count(); ++i)
            names << providers->itemText(i);
        QVERIFY(names.contains("[Other]") && names.contains("PebblePages (FREE)") &&
                names.contains("Kestrel's Web Space"));
        QStringList sorted = names;
        // The list is compared with a copy sorted without regard to case, so the window must
        // already list the providers in that order.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        QCOMPARE(s.child<QComboBox>("cmbFtpSecurity")->currentText(), "TLS if available");
        s.child<QCheckBox>("chkShowFtpSettings")->click();
        QVERIFY(s.child<QWidget>("fraFtpSettings")->isVisible());
        s.child<QCheckBox>("chkShowFtpSettings")->click();
        QVERIFY(!s.child<QWidget>("fraFtpSettings")->isVisible());
    }

    // A site whose provider is set opens with the publish frame shown and its settings.
    void siteWithAProvider()
    {
        WindowScene s;
        {
            // The handle goes out of scope before open() loads the site.
            auto file = Database::open(s.editor.sitePath, FileKind::SiteFile);
            QVERIFY(file->execute("UPDATE Options SET Provider = ?, Ftp_Destination = ?, Other_Value = ?",
                                  {"Kestrel's Web Space", "ftp.kestrel-web.example", "FtpSecurity=\"Require TLS\""}));
        }
        s.open();
        QVERIFY(s.child<QWidget>("fraPublish")->isVisible());
        QCOMPARE(s.child<QComboBox>("cmbProvider")->currentText(), "Kestrel's Web Space");
        QCOMPARE(s.editor.box("txtFields(8)")->text(), "ftp.kestrel-web.example");
        // The stored Other_Value entry FtpSecurity="Require TLS" selects that text in the list.
        QCOMPARE(s.child<QComboBox>("cmbFtpSecurity")->currentText(), "Require TLS");
        // Another provider whose name holds an apostrophe fills in its own preset.
        s.chooseProvider("Kestrel's Web Space");
        QCOMPARE(s.editor.box("txtFields(11)")->text(), "/www/");
        // Choosing index 3, Plain, writes FtpSecurity=Plain into the session's Other_Value.
        s.child<QComboBox>("cmbFtpSecurity")->setCurrentIndex(3);
        Q_EMIT s.child<QComboBox>("cmbFtpSecurity")->activated(3);
        QCOMPARE(s.editor.window->session().GetOtherValue("FtpSecurity"), "Plain");
    }

    // The same normal forms as normalForms, now typed into the window: txtFields(11) is the FTP
    // root and txtFields(13) is the site folder.
    void boxesKeepTheirNormalForms_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ftp root gets its slash") << "txtFields(11)"
                                                 << "/pub"
                                                 << "/pub/";
        QTest::newRow("site folder loses its first slash") << "txtFields(13)"
                                                           << "/Photos/"
                                                           << "photos/";
        QTest::newRow("site folder of a slash") << "txtFields(13)"
                                                << "/"
                                                << "";
        QTest::newRow("site folder gets its slash") << "txtFields(13)"
                                                    << "News"
                                                    << "news/";
    }

    // After Return, both the box's text and the session's setting must hold the normal form, so
    // the window rewrites the box as well as storing the value.
    void boxesKeepTheirNormalForms()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        WindowScene s;
        s.open();
        s.child<QCheckBox>("chkShowFtpSettings")->click();
        QLineEdit* edit = s.editor.box(qPrintable(box));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return); // leaving the box
        QCOMPARE(edit->text(), kept);
        // Only two boxes appear in the rows, so any box other than the root box is the site
        // folder.
        const QString field = box == "txtFields(11)" ? "Ftp_Root" : "Ftp_Dir";
        QCOMPARE(s.editor.window->session().settings().text(field), kept);
    }

    // A free provider opens the free web space dialog and leaves the publish frame hidden. Its
    // information frame stays hidden until a row is chosen, and row 1 shows PebblePages'
    // description and joining page. Activating the link hands the desktop a local file holding the
    // registration address. "[Other]" then shows one message and ticks and shows the advanced
    // settings, with the publish frame.
    void otherAndFreeProviders()
    {
        WindowScene s;
        s.open();
        // The file handler is set only for the rest of this test and is removed when desktop is
        // destroyed.
        UrlRecorder desktop;
        s.chooseProvider("PebblePages (FREE)");
        auto* free = s.editor.window->findChild<FreeWebSpaceDialog*>("frmFreeWebSpace");
        QVERIFY(free && free->isVisible());
        QCOMPARE(free->windowTitle(), "Free Web Site space");
        QVERIFY(!s.child<QWidget>("fraPublish")->isVisible()); // left as it was
        QVERIFY(!free->findChild<QWidget*>("fraInformation")->isVisible());
        auto* list = free->findChild<QListWidget*>("cmbProvider");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), "Acorn Free Sites (FREE)");
        list->setCurrentRow(1);
        QVERIFY(free->findChild<QWidget*>("fraInformation")->isVisible());
        QCOMPARE(free->findChild<QPlainTextEdit*>("txtDescription")->toPlainText(),
                 "Free web space of 50 MB, with a small banner on each page.");
        auto* joining = free->findChild<QLabel*>("lblJoiningPage");
        QVERIFY(joining->text().contains("<u>http://www.pebblepages.example/register/</u>"));
        Q_EMIT joining->linkActivated("http://www.pebblepages.example/register/");
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(
            test::fileBytes(desktop.opened.front().toLocalFile()).contains("http://www.pebblepages.example/register/"));

        // The recorded boxes are cleared, so the one message counted next is the one shown for
        // "[Other]".
        s.editor.boxes.clear();
        s.chooseProvider("[Other]");
        QCOMPARE(s.editor.boxes.shown().size(), 1);
        QCOMPARE(s.editor.boxes.shown().front().title, "Setting ISP Properties");
        QVERIFY(s.child<QCheckBox>("chkShowFtpSettings")->isChecked());
        QVERIFY(s.child<QWidget>("fraFtpSettings")->isVisible());
        QVERIFY(s.child<QWidget>("fraPublish")->isVisible());
    }

    // With no account address yet, View Site Online opens nothing and shows one message. After the
    // address and site folder are typed, it hands the desktop a local file holding the home page
    // address, built as publishedHomePageAddress builds it.
    void openingThePublishedPage()
    {
        WindowScene s;
        s.addPages(2);
        s.open();
        UrlRecorder desktop;
        s.child<QPushButton>("btnOpenPublishedPage")->click();
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(s.editor.boxes.shown().size(), 1); // no address yet: said so
        s.child<QCheckBox>("chkShowFtpSettings")->click();
        QTest::keyClicks(s.editor.box("txtFields(12)"), "http://ann.example");
        QTest::keyClicks(s.editor.box("txtFields(13)"), "club/");
        s.child<QPushButton>("btnOpenPublishedPage")->click();
        QCOMPARE(desktop.opened.size(), 1);
        QVERIFY(test::fileBytes(desktop.opened.front().toLocalFile())
                    .contains(QString("http://ann.example/club/articles/art-%1.htm").arg(s.homePage).toUtf8()));
    }

    void loginDialog()
    {
        WindowScene s;
        {
            auto file = Database::open(s.editor.sitePath, FileKind::SiteFile);
            // Save_Password = -1 is read as ticked: the save-password box below starts checked.
            QVERIFY(file->execute("UPDATE Options SET Provider = 'Meadow Net', Ftp_Username = 'old', "
                                  "Ftp_Password = 'oldpass', Save_Password = -1"));
        }
        s.open();
        LoginDialog* dialog = s.login();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), "Internet Provider login");
        // The dialog is not modal, so the test goes on while it is open.
        QVERIFY(!dialog->isModal());
        auto* user = dialog->findChild<QLineEdit*>("txtUsername");
        QCOMPARE(user->text(), "old");
        QCOMPARE(user->selectedText(), "old");
        QCOMPARE(dialog->findChild<QLineEdit*>("txtPassword")->text(), "oldpass");
        QCOMPARE(dialog->findChild<QLineEdit*>("txtPassword")->echoMode(), QLineEdit::Password);
        QVERIFY(dialog->findChild<QCheckBox*>("chkSavePassword")->isChecked());
        QCOMPARE(dialog->findChild<QCheckBox*>("chkSubmit")->text(),
                 "Submit my site to Glintsites, so I get more visitors");
        QTest::keyClicks(user, "ann");
        // The typed "ann" replaced the selected "old", yet after Cancel the stored user and
        // password are unchanged.
        dialog->findChild<QPushButton*>("cmdCancel")->click();
        // The test waits until no LoginDialog is left in the window, rather than checking at once.
        QTRY_VERIFY(!s.editor.window->findChild<LoginDialog*>());
        QCOMPARE(s.stored("Ftp_Username"), "old");
        QCOMPARE(s.stored("Ftp_Password"), "oldpass");

        // No user name: asked for, and the dialog stays.
        dialog = s.login();
        // login() has opened a fresh dialog. An empty user name is refused with exactly one
        // message, and the dialog stays open.
        dialog->findChild<QLineEdit*>("txtUsername")->clear();
        dialog->findChild<QPushButton*>("cmdOK")->click();
        QCOMPARE(s.editor.boxes.shownTexts(),
                 QStringList{"Please enter the Username of your account with your Internet Provider."});
        QVERIFY(dialog->isVisible());
    }

    // The whole road: provider, login, build, question, upload with progress, result.
    void publishesFromTheWindow()
    {
        WindowScene s;
        s.addPages(3);
        QVERIFY2(s.startServer(), qPrintable(s.server.log()));
        {
            auto file = Database::open(s.editor.sitePath, FileKind::SiteFile);
            // A password stored in advance, which a publish without remember must clear.
            QVERIFY(file->execute("UPDATE Options SET Ftp_Password = 'stored before'"));
        }
        s.open();
        // Records every mainMenusEnabled emission made during the publish.
        QSignalSpy menus(s.editor.window, &PageEditorWindow::mainMenusEnabled);
        s.setUpServer();
        QVERIFY(s.child<QWidget>("fraPublish")->isVisible());
        QCOMPARE(s.editor.box("txtFields(8)")->text(), s.server.host());
        QCOMPARE(s.editor.box("txtFields(13)")->text(), "club/");
        // remember is false, so the stored password must end empty.
        s.publish(Password, false);
        const QString result = s.result();
        // Maps each name under the site folder to its built file in the temp folder. The number of
        // entries is the count of files sent.
        const QMap<QString, QString> uploads = test::expectedUploads(s.temp());
        // The home page address is the provider's account address with alice put in, then club/,
        // then articles/art-N.htm.
        QCOMPARE(result,
                 QString("Your web site has been published to %1.\nIts home page is "
                         "http://127.0.0.1/~alice/club/articles/art-%2.htm.\n%3 files sent, 0 unchanged, 0 removed")
                     .arg(s.server.host())
                     .arg(s.homePage)
                     .arg(uploads.size()));
        QVERIFY(s.editor.boxes.shownTexts().contains("Zembra will now publish your web site to the internet,\nyou "
                                                     "need to be online to do this.\n\nAre you connected to the "
                                                     "internet?"));
        // Every generated file is on the server, whole, under its name in the pages.
        QVERIFY(uploads.contains(QString("articles/art-%1.htm").arg(s.homePage)));
        // The server's site folder must hold exactly the expected names and nothing more.
        QCOMPARE(test::filesUnder(s.site), QStringList(uploads.keys()));
        for (auto it = uploads.cbegin(); it != uploads.cend(); ++it)
            QVERIFY2(test::fileBytes(s.site + it.key()) == test::fileBytes(it.value()), qPrintable(it.key()));
        // Stamped; the account stored, the password not (and the old one gone).
        QCOMPARE(s.stored("Last_Published"), mediumDate(QDate::currentDate()));
        QCOMPARE(s.stored("Ftp_Username"), User);
        QCOMPARE(s.stored("Ftp_Password"), "");
        QCOMPARE(s.stored("Ftp_Dir"), "club/");
        // The progress window: files counted, the log without the password, Close at the end.
        PublishProgressDialog* progress = s.progress();
        QVERIFY(progress && progress->isVisible());
        // For example, with 12 files this reads "12 of 12 files".
        QCOMPARE(progress->findChild<QLabel*>("lblFiles")->text(), QString("%1 of %1 files").arg(uploads.size()));
        const QString log = progress->findChild<QPlainTextEdit*>("txtLog")->toPlainText();
        // The log shows the PASS command with the password masked as eight asterisks.
        QVERIFY(log.contains("> PASS ********"));
        QVERIFY(!log.contains(Password));
        QVERIFY(progress->findChild<QPushButton*>("btnClose")->isVisible());
        QCOMPARE(progress->findChild<QLabel*>("lblResult")->text(), result);
        // The menus were locked for the publish and are free again.
        QVERIFY(menus.size() >= 2);
        QCOMPARE(menus.last().first().toBool(), true);
        QVERIFY(!s.editor.window->session().gOperationRunning);
        QVERIFY(s.child<QWidget>("publishTab")->isEnabled());
        // Closing the progress dialog removes it from the window.
        progress->findChild<QPushButton*>("btnClose")->click();
        QTRY_VERIFY(!s.progress());
    }

    // SFTP chosen in the window: the unknown server's fingerprint is asked about on the GUI
    // thread while the upload waits, and the site is published once the user trusts it.
    void publishesOverSftpFromTheWindow()
    {
        WindowScene s;
        s.addPages(2);
        const QString home = s.editor.folders.dir.filePath("user");
        QDir().mkpath(home);
        // HOME points at an empty folder in the fixture, so the server's key is unknown and is
        // written to that folder's .ssh/known_hosts, where it is read back below.
        qputenv("HOME", QFile::encodeName(home));
        test::SftpTestServer sftp;
        // The SFTP server serves the same user, password and serverHome as the FTP server, so
        // files land in the same site folder.
        QVERIFY2(sftp.startPython(s.editor.folders.dir.path(), User, Password, s.serverHome), qPrintable(sftp.log()));
        // The FTP server still provides the provider row. Its destination is overwritten below
        // with the SFTP address.
        QVERIFY(s.startServer());
        s.open();
        s.setUpServer();
        QLineEdit* destination = s.editor.box("txtFields(8)");
        destination->setFocus();
        destination->selectAll();
        QTest::keyClicks(destination, sftp.destination());
        QTest::keyClick(destination, Qt::Key_Return);
        auto* security = s.child<QComboBox>("cmbFtpSecurity");
        // Index 4 of the security list is SFTP.
        QCOMPARE(security->itemText(4), "SFTP");
        security->setCurrentIndex(4);
        Q_EMIT security->activated(4);
        s.publish(Password, false);
        const QString result = s.result();
        QVERIFY2(result.startsWith("Your web site has been published to " + sftp.destination()),
                 qPrintable(result + '\n' + s.editor.boxes.shownTexts().join('\n')));
        // value(0) gives an empty string if the host key question never appeared, which fails the
        // next check.
        const QString question = s.editor.boxes.shownTexts().filter("is not known yet").value(0);
        QVERIFY2(question.startsWith(QString("The SFTP server [127.0.0.1]:%1 is not known yet.").arg(sftp.port())),
                 qPrintable(s.editor.boxes.shownTexts().join('\n')));
        QVERIFY(question.contains(" SHA256:"));
        const QStringList words = sftp.publicKeyLine().split(' ');
        // known_hosts must hold exactly one line: the bracketed host and port, followed by the
        // first two words of the server's public key line.
        QCOMPARE(test::fileBytes(home + "/.ssh/known_hosts"),
                 QString("[127.0.0.1]:%1 %2 %3\n").arg(sftp.port()).arg(words.value(0), words.value(1)).toUtf8());
        QCOMPARE(test::filesUnder(s.site), QStringList(test::expectedUploads(s.temp()).keys()));
        QVERIFY(s.stored("Other_Value").contains("FtpSecurity=\"SFTP\""));
    }

    // A second publish sends only what changed, unless "Send every file again" is ticked.
    void republishSendsOnlyWhatChanged_data()
    {
        // everyFile sets "Send every file again" before the second publish.
        QTest::addColumn<bool>("everyFile");
        QTest::newRow("what changed") << false;
        QTest::newRow("every file") << true;
    }

    void republishSendsOnlyWhatChanged()
    {
        QFETCH(bool, everyFile);
        WindowScene s;
        s.addPages(2);
        QVERIFY(s.startServer());
        s.open();
        s.setUpServer();
        s.publish(Password, false);
        // The first publish must succeed, and its progress dialog must be closed, before the
        // second publish starts.
        QVERIFY(s.result().startsWith("Your web site has been published to "));
        s.progress()->findChild<QPushButton*>("btnClose")->click();
        QTRY_VERIFY(!s.progress());
        // Counted after the first publish. Nothing is edited in between, so the second publish
        // sends either all of these files or none.
        const qsizetype files = test::expectedUploads(s.temp()).size();
        s.editor.boxes.clear();
        auto* full = s.child<QCheckBox>("chkFullUpload");
        QVERIFY(full->isVisible());
        QCOMPARE(full->text(), "Send every file again");
        full->setChecked(everyFile);
        s.publish(Password, false);
        // For example, with 9 files, ticking every file gives "9 files sent, 0 unchanged, 0
        // removed", and otherwise "0 files sent, 9 unchanged, 0 removed".
        const QString counts = everyFile ? QString("%1 files sent, 0 unchanged, 0 removed").arg(files)
                                         : QString("0 files sent, %1 unchanged, 0 removed").arg(files);
        QVERIFY2(s.result().endsWith(counts), qPrintable(s.result()));
    }

    // A refused login ends the publish with the server's 530 reply quoted in the result. The site
    // is left unstamped, the server folder stays empty and the session is no longer busy. The
    // wrong password is still stored, because remember was ticked.
    void wrongPasswordIsShown()
    {
        WindowScene s;
        s.addPages(2);
        QVERIFY(s.startServer());
        s.open();
        s.setUpServer();
        s.publish("wrong", true);
        const QString result = s.result();
        QVERIFY2(result.startsWith("Your web site could not be published: the server refused the user name or "
                                   "password (530 "),
                 qPrintable(result));
        QCOMPARE(s.progress()->findChild<QLabel*>("lblResult")->text(), result);
        QVERIFY(s.stored("Last_Published").isEmpty());
        QCOMPARE(s.stored("Ftp_Password"), "wrong"); // remembered as asked
        QCOMPARE(test::filesUnder(s.serverHome), QStringList());
        QVERIFY(!s.editor.window->session().gOperationRunning);
    }

    // Cancel in the middle of a large site's upload: stopped at once, every file on the
    // server whole, nothing stamped, and the window usable again. Closing the editor while
    // the upload runs is refused.
    void cancelStopsCleanly()
    {
        WindowScene s;
        // Forty pages of 30000-character bodies and a throttled server make the upload last long
        // enough to cancel it partway.
        s.addPages(40, 30000);
        QVERIFY(s.startServer({"--throttle", "65536"}));
        s.open();
        s.setUpServer();
        s.publish(Password, false);
        // Waits up to a minute until an article is shown as being sent, so the cancel lands during
        // the upload rather than during the build.
        QTRY_VERIFY_WITH_TIMEOUT(
            s.progress() && s.progress()->findChild<QLabel*>("lblFile")->text().startsWith("Sending /club/articles/"),
            60000);
        QVERIFY(s.editor.window->session().gOperationRunning);
        QVERIFY(!s.child<QWidget>("publishTab")->isEnabled());
        s.editor.boxes.clear();
        // While gOperationRunning is set, close() is refused: the window stays and one message
        // says so.
        s.editor.window->close();
        QVERIFY(s.editor.window->isVisible());
        QCOMPARE(s.editor.boxes.shownTexts(), QStringList{"Can not close window until operation finished. Click OK"});

        s.progress()->findChild<QPushButton*>("btnCancel")->click();
        // Only 3 seconds are allowed, since the cancel is expected to end the publish at once.
        const QString result = s.result(3000);
        QVERIFY2(result.startsWith("Publishing stopped: "), qPrintable(result));
        QVERIFY(result.endsWith(" files were uploaded. No file on the server was left half written; publish again "
                                "to bring the whole site up to date."));
        QVERIFY(s.stored("Last_Published").isEmpty());
        const QStringList onServer = test::filesUnder(s.site);
        const QMap<QString, QString> uploads = test::expectedUploads(s.temp());
        // Fewer files on the server than were built shows that the upload stopped partway.
        QVERIFY(onServer.size() < uploads.size());
        for (const QString& file : onServer) {
            QVERIFY2(uploads.contains(file), qPrintable(file)); // no temporary upload left
            // Each file that did arrive must match its built copy byte for byte.
            QVERIFY2(test::fileBytes(s.site + file) == test::fileBytes(uploads.value(file)), qPrintable(file));
        }
        // Usable again.
        QVERIFY(!s.editor.window->session().gOperationRunning);
        QVERIFY(s.child<QWidget>("publishTab")->isEnabled());
        QVERIFY(s.child<QWidget>("btnPublish")->isEnabled());
    }
    // The check before publishing runs after the build and before the upload: a sound site
    // publishes without it showing; a site with a problem lists it, and "Publish anyway" goes
    // on to the upload while "Cancel" stops before anything is asked or sent.
    void checkBeforePublishing_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("published");
        // The page's intro is made from its body: the link shows on its Topic and Subject pages too.
        const QStringList broken{"Page 'Walk 0', Topic page 'Club' and Subject page 'News': the link "
                                 "'../images/Photo.gif' leads nowhere: the site has no such file."};
        // A sound body raises no dialog, so there is no button to press and no problem listed.
        QTest::newRow("sound site") << "<P>Up the hill</P>"
                                    << "" << QStringList() << true;
        QTest::newRow("publish anyway") << "<a href='../images/Photo.gif'>photo</a>"
                                        << "btnPublishAnyway" << broken << true;
        QTest::newRow("stop") << "<a href='../images/Photo.gif'>photo</a>"
                              << "btnCancel" << broken << false;
    }

    void checkBeforePublishing()
    {
        QFETCH(QString, body);
        QFETCH(QString, button);
        QFETCH(QStringList, listed);
        QFETCH(bool, published);
        WindowScene s;
        s.addPages(2);
        {
            auto file = Database::open(s.editor.sitePath, FileKind::SiteFile);
            // The home page's body is replaced with each row's body. In two rows it holds the
            // broken link that the check reports.
            QVERIFY(file->execute("UPDATE Articles SET Body = ? WHERE ArtID = ?", {body, s.homePage}));
        }
        QVERIFY(s.startServer());
        s.open();
        s.setUpServer();

        // Answers the check's dialog when it shows (Cancel when no button is expected, so that
        // an unexpected dialog fails the test instead of waiting for ever).
        QStringList shown;
        // Stays empty until the dialog is seen. Once set, it also stops the timer from handling
        // the same dialog twice.
        QString caption;
        // The check's dialog is modal and opens inside the publish, so it is answered from this
        // timer's polls in its event loop.
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, this, [&] {
            // Only a SiteCheckDialog that is the active modal widget is handled; other boxes are
            // left alone.
            auto* dialog = qobject_cast<SiteCheckDialog*>(QApplication::activeModalWidget());
            if (!dialog || !caption.isEmpty())
                return;
            caption = dialog->windowTitle();
            auto* list = dialog->findChild<QListWidget*>("lstProblems");
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            QCOMPARE(dialog->findChild<QPushButton*>("btnPublishAnyway")->text(), "Publish anyway");
            QCOMPARE(dialog->findChild<QPushButton*>("btnCancel")->text(), "Cancel");
            dialog->findChild<QPushButton*>(button.isEmpty() ? "btnCancel" : button)->click();
        });
        answer.start();
        s.publish(Password, false);

        const QString onlineQuestion = "Zembra will now publish your web site to the internet,\nyou need to be "
                                       "online to do this.\n\nAre you connected to the internet?";
        if (published) {
            QVERIFY2(s.result().startsWith("Your web site has been published to "), qPrintable(s.result()));
            QCOMPARE(test::filesUnder(s.site), QStringList(test::expectedUploads(s.temp()).keys()));
        } else {
            // After the dialog has been answered, a short wait gives the window time to act on
            // Cancel. Then no online question, no files, no stamp and no progress dialog show that
            // it stopped before anything was asked or sent.
            QTRY_VERIFY(!caption.isEmpty());
            QTest::qWait(200);
            QVERIFY(!s.editor.boxes.shownTexts().contains(onlineQuestion));
            QCOMPARE(test::filesUnder(s.serverHome), QStringList());
            QVERIFY(s.stored("Last_Published").isEmpty());
            QVERIFY(!s.progress());
        }
        // caption is set only when the dialog appeared, so a sound site expects it empty.
        QCOMPARE(caption, listed.isEmpty() ? QString() : QString("Check before publishing"));
        QCOMPARE(shown, listed);
        // The window is usable again either way.
        QVERIFY(!s.editor.window->session().gOperationRunning);
        QVERIFY(s.child<QWidget>("btnPublish")->isEnabled());
    }
};

// QTEST_MAIN creates a full QApplication, which the windows and dialogs need.
QTEST_MAIN(TestPublishWindow)
#include "test_publish_window.moc"
