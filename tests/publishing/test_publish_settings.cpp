/*
 * Tests the publishing settings functions without a window: choosing a provider, the provider
 * lists read from the configuration, the normal forms of the site folder and FTP root, the FTP
 * security mode kept in Other_Value, the published home page address, and the login defaults and
 * their acceptance. Each test builds its own test::PublishScene, which supplies a session, a
 * context with a configuration path, a recorder of shown messages and the home page number.
 * addProvider writes extra provider rows into that scene's configuration before the call under
 * test. Each *_data method feeds the rows of the test of the same name.
 */
#include "common/site_fixture.h"
#include "publish_fixture.h"
#include "publishing/publish_settings.h"

#include <QTest>

using namespace zembra;

namespace {

// Opens the scene's configuration database and inserts one provider row. row must hold four values
// in this order: provider name, FTP destination, FTP root and account address. list is stored as
// -1 and free as 0 for every row added here.
void addProvider(const test::PublishScene& scene, const QVariantList& row)
{
    auto config = Database::open(scene.context->ConfigPath(), FileKind::Configuration);
    QVERIFY(config);
    QVERIFY(config->execute("INSERT INTO Providers (provider, list, free, ftp_destination, ftp_root, "
                            "account_address) VALUES (?, -1, 0, ?, ?, ?)",
                            row));
}

} // namespace

class TestPublishSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a provider and the settings ChooseProvider is expected to leave. Meadow Net
    // is not added by the test, so its preset comes from the configuration the scene starts with.
    // The other three rows are added in choosingAProvider.
    void choosingAProvider_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("address");
        QTest::newRow("preset") << "Meadow Net"
                                << "upload.meadownet.example"
                                << "/"
                                << "http://Ann.meadownet.example/";
        // Both placeholders in the stored address, [USERNAME] and [UserName], are expected to
        // become the stored user name Ann, so case is ignored when they are filled in.
        QTest::newRow("placeholder in capitals") << "Caps Hosting"
                                                 << "ftp.caps.example"
                                                 << "/www/"
                                                 << "http://caps.example/Ann/Ann/";
        QTest::newRow("name with apostrophes") << "Rock 'n' Roll Hosting"
                                               << "ftp.rock.example"
                                               << "/"
                                               << "http://rock.example/";
        // The preset's columns are Null: destination and root are expected as a single blank,
        // while the account address is expected empty.
        QTest::newRow("Null preset values") << "Empty Preset"
                                            << " "
                                            << " "
                                            << "";
    }

    // For an ordinary listed provider the choice shows the publish frame, opens neither free web
    // space nor the advanced settings, and shows no message. The preset's fields are copied into
    // the session's settings with the placeholders filled in.
    void choosingAProvider()
    {
        QFETCH(QString, name);
        QFETCH(QString, destination);
        QFETCH(QString, root);
        QFETCH(QString, address);
        test::PublishScene scene;
        addProvider(scene, {"Caps Hosting", "ftp.caps.example", "/www/", "http://caps.example/[USERNAME]/[UserName]/"});
        addProvider(scene, {"Rock 'n' Roll Hosting", "ftp.rock.example", "/", "http://rock.example/"});
        // QVariant() stores SQL Null in each preset column, which is the case the "Null preset
        // values" row checks.
        addProvider(scene, {"Empty Preset", QVariant(), QVariant(), QVariant()});
        // Ftp_Username supplies the placeholder value. Ftp_Dir is set to a non-empty value so the
        // last comparison can show that it is left alone.
        scene.setSettings({{"Ftp_Username", "Ann"}, {"Ftp_Dir", "kept/"}});
        auto choice = ChooseProvider(*scene.session, *scene.context, name, scene.messages);
        // The result of ChooseProvider tests as a boolean and carries error(), so a failure prints
        // its reason with the test message.
        QVERIFY2(choice, qPrintable(choice.error()));
        QVERIFY(choice->showPublishFrame);
        QVERIFY(!choice->openFreeWebSpace && !choice->showAdvancedSettings);
        QVERIFY(scene.messages.shown().isEmpty());
        const SiteSettings& settings = scene.session->settings();
        QCOMPARE(settings.text("Provider"), name);
        QCOMPARE(settings.text("Ftp_Destination"), destination);
        QCOMPARE(settings.text("Ftp_Root"), root);
        QCOMPARE(settings.text("Account_address"), address);
        QCOMPARE(settings.text("Ftp_Dir"), "kept/"); // only an empty site folder is filled in
    }

    // The expected "my-club/" shows that an empty site folder is made from the site file's name:
    // ".old.zbs" dropped, lower-cased, the space turned into a hyphen and a trailing slash added.
    void emptySiteFolderComesFromTheFileName()
    {
        test::PublishScene scene;
        // The scene's own session is not used, because this case needs a site file with a known
        // name. A template is copied into a temporary "web.sites" folder and loaded, while the
        // scene still supplies the context and the messages.
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("web.sites"));
        const QString path = test::copyTemplate(dir.filePath("web.sites"), "My Club.old.zbs");
        RunState runState;
        auto session = SiteSession::load(path, runState);
        QVERIFY(session);
        (*session)->settings().setValue("Ftp_Dir", QVariant());
        QVERIFY(ChooseProvider(**session, *scene.context, "Meadow Net", scene.messages));
        QCOMPARE((*session)->settings().text("Ftp_Dir"), "my-club/");
    }

    // Covers three special outcomes of ChooseProvider. "[Other]" opens the advanced settings and
    // shows one information message. A free provider opens the free web space and leaves the
    // settings untouched. A name with no row in the configuration still succeeds, shows the
    // publish frame and changes nothing.
    void otherAndFreeProviders()
    {
        test::PublishScene scene;
        scene.setSettings({{"Ftp_Destination", "mine.example"}});
        auto other = ChooseProvider(*scene.session, *scene.context, "[Other]", scene.messages);
        QVERIFY(other);
        QVERIFY(other->showAdvancedSettings && other->showPublishFrame && !other->openFreeWebSpace);
        QCOMPARE(scene.messages.shown().size(), 1);
        const ShownMessage& shown = scene.messages.shown().front();
        QCOMPARE(shown.title, "Setting ISP Properties");
        QCOMPARE(shown.icon, MessageIcon::Information);
        QCOMPARE(shown.text,
                 "You can publish to any Internet Provider that has an FTP server (quality providers do "
                 "this)\nFind out your providers server and enter in the advanced settings. \n\n"
                 "Alternatively select Acorn Free Sites (FREE) and get web space free and online");
        // The shipped "[Other]" row has no values: its Null presets become single blanks.
        QCOMPARE(scene.session->settings().text("Ftp_Destination"), " ");

        // Ftp_Destination is set again so that the next two choices can be seen to leave it as it
        // is.
        scene.setSettings({{"Ftp_Destination", "mine.example"}});
        auto free = ChooseProvider(*scene.session, *scene.context, "PebblePages (FREE)", scene.messages);
        QVERIFY(free);
        QVERIFY(free->openFreeWebSpace && !free->showPublishFrame);
        QCOMPARE(scene.session->settings().text("Ftp_Destination"), "mine.example");

        // "No Such Provider" has no row, yet the call succeeds and the destination stays
        // "mine.example".
        auto unknown = ChooseProvider(*scene.session, *scene.context, "No Such Provider", scene.messages);
        QVERIFY(unknown && unknown->showPublishFrame);
        QCOMPARE(scene.session->settings().text("Ftp_Destination"), "mine.example");
    }

    // Reads the configuration the scene starts with. The listed names include "[Other]" and an
    // ordinary provider. freeProviders returns exactly the two FREE names, in this order.
    // findProvider returns a preset whose joiningPage is the registration address.
    void providerLists()
    {
        test::PublishScene scene;
        auto listed = listedProviders(*scene.context);
        QVERIFY(listed);
        QVERIFY(listed->contains("[Other]") && listed->contains("Meadow Net"));
        auto free = freeProviders(*scene.context);
        QVERIFY(free);
        QCOMPARE(*free, QStringList({"Acorn Free Sites (FREE)", "PebblePages (FREE)"}));
        auto preset = findProvider(*scene.context, "PebblePages (FREE)");
        // Both levels are checked: findProvider returns a successful result that may still hold no
        // preset.
        QVERIFY(preset && *preset);
        QCOMPARE((*preset)->joiningPage, "http://www.pebblepages.example/register/");
    }

    // Each row gives text typed into a box, with the forms expected for the site folder and for
    // the FTP root. For example, "/Photos/" becomes folder "photos/" but root "/photos/". "/"
    // becomes an empty folder but root "/". "/pub" becomes folder "pub" and root "/pub/". An empty
    // entry stays an empty folder and becomes root "/".
    void normalForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ftpDir");
        QTest::addColumn<QString>("ftpRoot");
        QTest::newRow("leading and trailing slash") << "/Photos/"
                                                    << "photos/"
                                                    << "/photos/";
        QTest::newRow("only a slash") << "/"
                                      << ""
                                      << "/";
        QTest::newRow("plain name") << "News"
                                    << "news/"
                                    << "news/";
        QTest::newRow("leading slash") << "/pub"
                                       << "pub"
                                       << "/pub/";
        QTest::newRow("empty") << ""
                               << ""
                               << "/";
    }

    // Checks the pure functions normalFtpDir and normalFtpRoot, then the leave-box handlers, which
    // must rewrite the stored Ftp_Dir and Ftp_Root in place with the same results. A freshly
    // constructed SiteSettings is enough for the handlers.
    void normalForms()
    {
        QFETCH(QString, typed);
        QFETCH(QString, ftpDir);
        QFETCH(QString, ftpRoot);
        QCOMPARE(normalFtpDir(typed), ftpDir);
        QCOMPARE(normalFtpRoot(typed), ftpRoot);
        SiteSettings settings;
        settings.setValue("Ftp_Dir", typed);
        settings.setValue("Ftp_Root", typed);
        leaveFtpDirBox(settings);
        leaveFtpRootBox(settings);
        QCOMPARE(settings.text("Ftp_Dir"), ftpDir);
        QCOMPARE(settings.text("Ftp_Root"), ftpRoot);
    }

    // The security mode has no field of its own: it is kept as a FtpSecurity="..." entry in the
    // space-separated Other_Value text, which it shares with other entries.
    void ftpSecurityIsKeptInOtherValue()
    {
        test::PublishScene scene;
        // With no entry, TlsIfAvailable is returned.
        QCOMPARE(getFtpSecurity(*scene.session), FtpSecurity::TlsIfAvailable); // nothing stored
        scene.setSettings({{"Other_Value", "SubmitToGlintsites=1"}});
        // Each mode is written and read back in turn, and TlsIfAvailable comes last, so it is what
        // the final text holds.
        for (FtpSecurity security : {FtpSecurity::RequireTls,
                                     FtpSecurity::ImplicitTls,
                                     FtpSecurity::Plain,
                                     FtpSecurity::Sftp,
                                     FtpSecurity::TlsIfAvailable}) {
            setFtpSecurity(scene.session->settings(), security);
            QCOMPARE(getFtpSecurity(*scene.session), security);
        }
        // The security entry is written in front of the existing SubmitToGlintsites=1, which is
        // kept.
        QCOMPARE(scene.session->settings().text("Other_Value"),
                 "FtpSecurity=\"TLS if available\" SubmitToGlintsites=1");
        // Lower-case text still matches a mode, and text that names no mode reads as
        // TlsIfAvailable.
        QCOMPARE(ftpSecurityFromText("require tls"), FtpSecurity::RequireTls);
        QCOMPARE(ftpSecurityFromText("sftp"), FtpSecurity::Sftp);
        QCOMPARE(ftpSecurityFromText("something else"), FtpSecurity::TlsIfAvailable);
    }

    void publishedHomePage_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("ftpDir");
        QTest::addColumn<QString>("expected"); // %1: the home page's number
        QTest::newRow("address without slash") << "http://ann.example"
                                               << "club/"
                                               << "http://ann.example/club/articles/art-%1.htm";
        QTest::newRow("address with slash") << "http://ann.example/"
                                            << "club/"
                                            << "http://ann.example/club/articles/art-%1.htm";
        QTest::newRow("login folder") << "http://ann.example/"
                                      << ""
                                      << "http://ann.example/articles/art-%1.htm";
    }

    void publishedHomePage()
    {
        QFETCH(QString, account);
        QFETCH(QString, ftpDir);
        QFETCH(QString, expected);
        test::PublishScene scene;
        scene.setSettings({{"Account_address", account}, {"Ftp_Dir", ftpDir}});
        auto address = publishedHomePageAddress(*scene.session, *scene.context);
        QVERIFY(address);
        // expected is filled with scene.homePage through QString::arg, so the rows need not know
        // which number the scene gave the home page.
        QCOMPARE(*address, expected.arg(scene.homePage));
    }

    // remember decides whether the password is kept in the site file, and submit is the Glintsites
    // tick. The two rows vary both together.
    void login_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<bool>("submit");
        QTest::newRow("password remembered, submitted") << true << true;
        QTest::newRow("password not remembered") << false << false;
    }

    // loginDefaults reads the stored user, the password and the SubmitToGlintsites flag from
    // Other_Value. acceptLogin then stores the typed user and rebuilds Account_address from the
    // Meadow Net preset with the new user name. It writes the submit flag as "1" or "0" and keeps
    // other Other_Value entries such as Colour.
    void login()
    {
        QFETCH(bool, remember);
        QFETCH(bool, submit);
        test::PublishScene scene;
        scene.setSettings({{"Provider", "Meadow Net"},
                           {"Ftp_Username", "old"},
                           {"Ftp_Password", "oldpass"},
                           {"Other_Value", "Colour=red SubmitToGlintsites=1"}});
        const LoginEntry before = loginDefaults(*scene.session);
        QCOMPARE(before.user, "old");
        QCOMPARE(before.password, "oldpass");
        QVERIFY(before.submit);
        QVERIFY(acceptLogin(*scene.session, *scene.context, {"ann", "typed", remember, submit}));
        const SiteSettings& settings = scene.session->settings();
        QCOMPARE(settings.text("Account_address"), "http://ann.meadownet.example/");
        QCOMPARE(scene.session->GetOtherValue("SubmitToGlintsites"), submit ? "1" : "0");
        QCOMPARE(scene.session->GetOtherValue("Colour"), "red");
        // What the site file holds now.
        auto site = Database::open(scene.session->sitePath(), FileKind::SiteFile, Database::Access::ReadOnly);
        // The site file is opened read-only here to check what reached the file, not only the
        // session's settings.
        auto row = site->selectFirst("select Ftp_Username, Ftp_Password, Save_Password from Options");
        QVERIFY(row && row->has_value());
        QCOMPARE((*row)->text("Ftp_Username"), "ann");
        // Without remember, an empty password is stored and Save_Password is no.
        QCOMPARE((*row)->text("Ftp_Password"), remember ? "typed" : "");
        QCOMPARE((*row)->yes("Save_Password"), remember);
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application, because the settings functions
// use no widgets.
QTEST_GUILESS_MAIN(TestPublishSettings)
#include "test_publish_settings.moc"
