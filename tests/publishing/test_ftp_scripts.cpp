/*
 * Tests the FTP publishing step by building a small site in a PublishScene and checking the output
 * of WriteFtpScripts byte for byte. That output is a batch file and an FTP command script, both
 * with CR LF line ends. The tests also cover folder upload lines, owner-only file permissions,
 * parsing of MLSD and LIST directory listings, masking of the password line, the directory
 * submission details file, reading the directory endpoint from the configuration, and the medium
 * date format. Each slot builds its own scene and sets its settings before writing the site or the
 * scripts, so no state carries from one test to the next.
 */
#include "common/site_fixture.h"
#include "publish_fixture.h"
#include "publishing/directory_submission.h"
#include "publishing/ftp_runner.h"
#include "publishing/ftp_script.h"
#include "publishing/remote_listing.h"
#include "support/dates.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

using namespace zembra;

namespace {

QString text(const QString& path)
{
    // Decodes the fixture's raw bytes as UTF-8 so that expected strings can be compared as
    // QString, with every CR LF kept as it is.
    return QString::fromUtf8(test::fileBytes(path));
}

// The upload block of the small site's folders as the script must hold it.
QString articlesBlock(const QString& temp, qint64 home)
{
    // Each put line begins with CR LF and the block has no CR LF at its end, so the caller appends
    // "\r\ncd ..". With home 7 this gives art-1.htm and then art-7.htm, both read from temp +
    // "articles/".
    return "\r\nput " + temp + "articles/art-1.htm art-1.htm" + "\r\nput " + temp +
           QString("articles/art-%1.htm art-%1.htm").arg(home);
}

} // namespace

class TestFtpScripts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderPutLines()
    {
        // The folder lives inside a QTemporaryDir, so it is removed when the test ends.
        QTemporaryDir dir;
        const QString folder = dir.filePath("Images");
        QDir().mkpath(folder + "/sub");
        // Opening each file for writing creates it empty: one capitalised JPG, one plain gif, one
        // dot file and one file inside a subfolder.
        for (const char* name : {"Photo.JPG", "b.gif", ".hidden.gif", "sub/inner.gif"}) {
            QFile file(folder + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The remote name is the file name exactly as the pages refer to it, capitals and all.
        QCOMPARE(FolderPutLines(folder),
                 "\r\nput " + folder + "/b.gif b.gif\r\nput " + folder + "/Photo.JPG Photo.JPG");
        // A trailing slash on the folder must give the same lines as no slash.
        QCOMPARE(FolderPutLines(folder + '/'), FolderPutLines(folder)); // never "//"
        // A missing folder and an empty folder both give an empty string, not a lone CR LF.
        QCOMPARE(FolderPutLines(dir.filePath("missing")), QString());
        QDir().mkpath(dir.filePath("empty"));
        QCOMPARE(FolderPutLines(dir.filePath("empty")), QString());
    }

    // Only a named folder adds the mkdir and cd lines, each with a blank before its CR LF. Both
    // "/" and an empty value mean the login folder and add nothing.
    void scriptAndBatch_data()
    {
        QTest::addColumn<QString>("ftpDir");
        QTest::addColumn<QString>("folderLines");
        QTest::newRow("site folder") << "mysite/"
                                     << "mkdir mysite \r\ncd mysite \r\n";
        QTest::newRow("login folder as /") << "/"
                                           << "";
        QTest::newRow("login folder as empty") << ""
                                               << "";
    }

    void scriptAndBatch()
    {
        QFETCH(QString, ftpDir);
        QFETCH(QString, folderLines);
        test::PublishScene scene;
        // The settings are set before writeSmallSite, so the site and the scripts are built from
        // the same values.
        scene.setSettings({{"Ftp_Destination", "ftp.example.net"}, {"Ftp_Dir", ftpDir}});
        QVERIFY(scene.writeSmallSite());
        // The password is passed with a blank in it, but the script shows only the mask because
        // Save_Password is not set here.
        auto files = WriteFtpScripts("alice", "se cret", scene.environment());
        // The result is tested like a boolean, and its error() text is printed if the write fails.
        QVERIFY2(files, qPrintable(files.error()));
        const QString base = scene.context->BaseFolder();
        const QString temp = scene.temp();
        QCOMPARE(files->batchPath, base + "Zembra_ftp.bat");
        QCOMPARE(files->scriptPath, base + "Zembra_ftp.txt");
        // Base and temp are joined with file names directly, so a doubled slash here would mean a
        // join went wrong.
        QVERIFY(!files->batchPath.contains("//") && !temp.contains("//"));

        // The batch file changes to the base folder, runs ftp with the script and the host, shows
        // two messages, and then pauses and exits.
        QCOMPARE(text(files->batchPath),
                 "cd " + base + "\r\n" + "ftp -s:" + base +
                     "Zembra_ftp.txt ftp.example.net\r\n"
                     "echo off\r\n"
                     "echo Your web site has been published to ftp.example.net\r\n"
                     "echo Please close this window \r\n"
                     "pause\r\n"
                     "exit\r\n");
        // The script has the user name, the masked password, binary and lcd, then the folderLines
        // row. The put for Index.htm uses index.htm as the remote name. Each site folder follows
        // as "mkdir  name" and "cd  name" with two blanks, its put lines, and "cd ..". The
        // sections folder has no files, so its block holds only the blank line and "cd ..". The
        // script ends with quit and two empty lines.
        const QString expected =
            "alice\r\n********\r\nbinary\r\nlcd " + base + "\r\n" + folderLines + "put " + temp +
            "Index.htm index.htm\r\n" + "mkdir  articles\r\ncd  articles\r\n" + articlesBlock(temp, scene.homePage) +
            "\r\ncd ..\r\n" + "mkdir  categories\r\ncd  categories\r\n" + "\r\nput " + temp +
            "categories/cat-club.htm cat-club.htm\r\ncd ..\r\n" + "mkdir  sections\r\ncd  sections\r\n\r\ncd ..\r\n" +
            "mkdir  images\r\ncd  images\r\n" + "\r\nput " + temp + "images/logo.gif logo.gif\r\nput " + temp +
            "images/Photo.JPG Photo.JPG\r\n" + "quit\r\n\r\n\r\n";
        QCOMPARE(text(files->scriptPath), expected);
        // Index.htm is written afresh for the home page's relative address.
        QVERIFY(text(temp + "Index.htm").contains(QString("URL=articles/art-%1.htm\"").arg(scene.homePage)));
    }

    void scriptsAreOwnerOnly()
    {
        // The submit flag in Other_Value, together with a valid email, makes WriteFtpScripts write
        // Submit_ftp.txt as well.
        test::PublishScene scene;
        scene.setSettings({{"Ftp_Destination", "ftp.example.net"},
                           {"Site_Email", "club@walkers.example"},
                           {"Other_Value", "SubmitToGlintsites=1"}});
        const QString base = scene.context->BaseFolder();
        // An older copy readable by everybody is replaced by a private one.
        for (const char* name : {"Zembra_ftp.txt", "Zembra_ftp.bat", "Submit_ftp.txt"}) {
            QFile old(base + name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // Each older copy is made readable by group and others, so the test can tell whether
            // the new write takes those bits away.
            QVERIFY(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        QVERIFY(WriteFtpScripts("alice", "secret", scene.environment()));
        // Qt's User flags describe the running user, who owns these files, so the exact expected
        // set is owner read and write with no group or other bits.
        for (const char* name : {"Zembra_ftp.txt", "Zembra_ftp.bat", "Submit_ftp.txt"})
            QCOMPARE(QFile::permissions(base + name),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        // The old contents are gone, and the password line is masked.
        QVERIFY(text(base + "Zembra_ftp.txt").startsWith("alice\r\n********\r\n"));
    }

    // The script holds the password only when the site keeps that password anyway.
    // The two listing forms servers give: files with their sizes; folders, links and
    // unreadable lines left out; names may hold blanks.
    void folderListings_data()
    {
        QTest::addColumn<bool>("mlsd");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QVariantMap>("files");
        QTest::addColumn<QStringList>("folders");
        // The cdir entry "." is skipped and the dir entry is listed as a folder. Fact names are
        // matched whatever their case ("Type=File", "Size"). The symlink entry is dropped. The
        // name is everything after "; ", blanks included.
        QTest::newRow("MLSD") << true
                              << QByteArray("type=cdir;perm=el; .\r\ntype=dir;modify=20261201; images\r\n"
                                            "type=file;size=120;modify=20261201101010; art-1.htm\r\n"
                                            "Type=File;Size=7;perm=r; My Photo.JPG\r\n"
                                            "type=OS.unix=symlink;size=9; link.htm\r\n")
                              << QVariantMap{{"art-1.htm", 120}, {"My Photo.JPG", 7}} << QStringList{"images"};
        // The "total" line, the "." entry, the symlink line and the short line with only LF are
        // all left out. Both the time form and the year form of the date are accepted, and the
        // double blank inside the file name is kept.
        QTest::newRow("LIST") << false
                              << QByteArray("total 12\r\n"
                                            "drwxr-xr-x   2 alice staff     4096 Dec 01 10:10 .\r\n"
                                            "drwxr-xr-x   2 alice staff     4096 Dec 01 10:10 images\r\n"
                                            "-rw-r--r--   1 alice staff      120 Dec 01 10:10 art-1.htm\r\n"
                                            "-rw-r--r--   1 alice staff        7 Jan 02  2025 My  Photo.JPG\r\n"
                                            "lrwxrwxrwx   1 alice staff        9 Dec 01 10:10 l.htm -> art-1.htm\r\n"
                                            "-rw-r--r-- broken line\n")
                              << QVariantMap{{"art-1.htm", 120}, {"My  Photo.JPG", 7}} << QStringList{"images"};
    }

    void folderListings()
    {
        QFETCH(bool, mlsd);
        QFETCH(QByteArray, text);
        QFETCH(QVariantMap, files);
        QFETCH(QStringList, folders);
        // The boolean in the data row picks which of the two parsers to test.
        const RemoteListing listing = mlsd ? parseMlsdListing(text) : parseLsListing(text);
        QVariantMap found;
        // The entries are copied into a QVariantMap so they can be compared with the data row's
        // map whatever value type the listing uses.
        for (auto it = listing.files.cbegin(); it != listing.files.cend(); ++it)
            found.insert(it.key(), it.value());
        QCOMPARE(found, files);
        // The folders are compared as an ordered list, so each folder must appear exactly once.
        QStringList foundFolders(listing.folders.cbegin(), listing.folders.cend());
        QCOMPARE(foundFolders, folders);
    }

    void passwordLine_data()
    {
        // The real password is written only when Save_Password is nonzero and the stored password
        // equals the one passed in. A stored password that differs gives the mask, as does 0 with
        // nothing stored.
        QTest::addColumn<int>("savePassword");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("not remembered") << 0 << ""
                                        << "********";
        QTest::newRow("remembered") << -1 << "secret"
                                    << "secret";
        QTest::newRow("another one remembered") << -1 << "older"
                                                << "********";
    }

    void passwordLine()
    {
        QFETCH(int, savePassword);
        QFETCH(QString, stored);
        QFETCH(QString, line);
        test::PublishScene scene;
        scene.setSettings(
            {{"Ftp_Destination", "ftp.example.net"}, {"Save_Password", savePassword}, {"Ftp_Password", stored}});
        QVERIFY(scene.writeSmallSite());
        auto files = WriteFtpScripts("alice", "secret", scene.environment());
        QVERIFY2(files, qPrintable(files.error()));
        // value(1) is the second script line, the password line; it returns an empty string if
        // that line is missing.
        QCOMPARE(text(files->scriptPath).split("\r\n").value(1), line);
    }

    // Masking changes the second line and keeps every other byte.
    void maskingThePasswordLine_data()
    {
        // The second line becomes eight asterisks, even when it is empty. A missing final line end
        // stays missing, a line that is already masked stays as it is, and a script of only one
        // line is left alone.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QByteArray>("masked");
        QTest::newRow("script") << QByteArray("ann\r\npass word\r\nbinary\r\nquit\r\n\r\n\r\n")
                                << QByteArray("ann\r\n********\r\nbinary\r\nquit\r\n\r\n\r\n");
        QTest::newRow("empty password") << QByteArray("ann\r\n\r\nquit\r\n")
                                        << QByteArray("ann\r\n********\r\nquit\r\n");
        QTest::newRow("last line, no line end") << QByteArray("ann\r\npw") << QByteArray("ann\r\n********");
        QTest::newRow("masked already") << QByteArray("ann\r\n********\r\n") << QByteArray("ann\r\n********\r\n");
        QTest::newRow("one line only") << QByteArray("ann") << QByteArray("ann");
    }

    void maskingThePasswordLine()
    {
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, masked);
        QTemporaryDir dir;
        const QString path = dir.filePath("Zembra_ftp.txt");
        // The file is first created empty through writePrivateScript so that it gets private
        // permissions. Rewriting an existing file through QFile then changes only its bytes.
        QVERIFY(writePrivateScript(path, {}));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
        }
        QVERIFY(maskScriptPassword(path));
        QCOMPARE(test::fileBytes(path), masked);
        // Masking must not leave the file readable by group or others.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        // A missing script counts as success, because there is nothing to mask.
        QVERIFY(maskScriptPassword(dir.filePath("missing.txt"))); // nothing to mask
    }

    void submission_data()
    {
        QTest::addColumn<QVariant>("email");
        // An empty message marks a row in which the submission goes ahead.
        QTest::addColumn<QString>("message"); // empty: submitted
        // A null variant gives the "not published or no email" message. An empty string or "x@y"
        // instead gives the invalid-address message.
        QTest::newRow("valid address") << QVariant("club@walkers.example") << "";
        QTest::newRow("no address") << QVariant() // Null
                                    << "You can not submit your site if it has not been published or is without a "
                                       "valid contact email address.";
        QTest::newRow("empty address") << QVariant("")
                                       << "The email address you have entered is not valid, please try another.";
        QTest::newRow("invalid address") << QVariant("x@y")
                                         << "The email address you have entered is not valid, please try another.";
    }

    void submission()
    {
        QFETCH(QVariant, email);
        QFETCH(QString, message);
        test::PublishScene scene;
        scene.setSettings({{"Ftp_Destination", "ftp.example.net"},
                           {"Site_Email", email},
                           {"Provider", "Acme"},
                           {"Ftp_Username", "my.name"},
                           {"Other_Value", "SubmitToGlintsites=1"}});
        QVERIFY(scene.writeSmallSite());
        auto files = WriteFtpScripts("my.name", "secret", scene.environment());
        QVERIFY(files);
        // Splitting on CR LF leaves one empty element after the last line end, so seven lines give
        // a list of eight.
        const QStringList lines = text(files->batchPath).split("\r\n");
        const QString base = scene.context->BaseFolder();
        // When submission is refused, exactly one message is shown, the batch file keeps its seven
        // lines, and Submit_ftp.txt is never written.
        if (!message.isEmpty()) {
            QCOMPARE(scene.messages.shown().size(), 1);
            QCOMPARE(scene.messages.shown().front().text, message);
            QCOMPARE(lines.size(), 7 + 1); // seven lines, each ended by CR LF
            QVERIFY(!QFile::exists(base + "Submit_ftp.txt"));
            return;
        }
        QVERIFY(scene.messages.shown().isEmpty());
        // Submission adds two lines after the first run's messages: at index 4 a second ftp run to
        // the directory host, ending in a blank, and at index 5 its echo line.
        QCOMPARE(lines.size(), 9 + 1);
        QCOMPARE(lines.at(4), "ftp -s:" + base + "Submit_ftp.txt ftp.glintsites.example ");
        QCOMPARE(lines.at(5), "echo Your web site submitted to Tollwick Glintsites (http://www.glintsites.example/)");
        QCOMPARE(lines.at(6), "echo Please close this window ");
        // The file name is the provider, a dash, the user name with its dot turned into a dash,
        // "_Club_", and the home page number.
        const QString details = scene.temp() + QString("Acme-my-name_Club_%1.htm").arg(scene.homePage);
        QVERIFY(QFile::exists(details));
        // The submit script's first two lines are fixed literals, not the site's own user name and
        // password. The put line gives no remote name.
        QCOMPARE(text(base + "Submit_ftp.txt"),
                 "zb_glintsites\r\nhopsack3\r\nbinary\r\nlcd " + base + "\r\ncd /pub/\r\nput " + details +
                     "\r\nquit\r\n\r\n\r\n");
    }

    void detailsFile()
    {
        test::PublishScene scene;
        scene.setSettings({{"Site_Email", "club@walkers.example"},
                           {"Provider", "Acme"},
                           {"Ftp_Username", "my.name"},
                           {"Site_Name", "Walking Club"},
                           {"ftp_destination", "ftp.acme.example"},
                           {"ftp_root", "/pub/"},
                           {"account_address", "http://acme.example/~me/"},
                           {"ftp_dir", "club/"},
                           {"Site_Image", "/pictures/boots.gif"},
                           {"Site_Description", "We walk.\r\nEvery Sunday."},
                           {"Last_Published", "01-Mar-24"}});
        PublishEnvironment environment = scene.environment();
        // A fixed clock makes the time field predictable.
        environment.clock = [] {
            return QDateTime(QDate(2024, 3, 14), QTime(10, 22, 5));
        };
        // On success SubmitSiteDetails returns the path of the submit script.
        const auto script = SubmitSiteDetails(environment);
        QVERIFY(script);
        QCOMPARE(*script, scene.context->BaseFolder() + "Submit_ftp.txt");
        const QString name = QString("Acme-my-name_Club_%1.htm").arg(scene.homePage);
        const QString line = text(scene.temp() + name);
        QVERIFY(line.endsWith("Every Sunday.|01-Mar-24\r\n"));
        // The description's CR LF is written inside its field and is not escaped, so the record
        // has two line breaks.
        QCOMPARE(line.count("\r\n"), 2); // the description's own line break, and the end of the line
        // chopped(2) drops the final CR LF, and the nine fields are separated by '|'.
        const QStringList fields = line.chopped(2).split('|');
        QCOMPARE(fields.size(), 9);
        QCOMPARE(fields.at(0), name);
        // Only the time is checked, because the date part of this field is not fixed here.
        QVERIFY2(fields.at(1).contains("10:22:05"), qPrintable(fields.at(1)));
        // The host field joins destination and root ("ftp.acme.example" + "/pub/"). The page field
        // joins account_address, ftp_dir and the home article path.
        QCOMPARE(fields.mid(2),
                 QStringList({"Walking Club",
                              "club@walkers.example",
                              "ftp.acme.example/pub/",
                              QString("http://acme.example/~me/club/articles/art-%1.htm").arg(scene.homePage),
                              "/pictures/boots.gif",
                              "We walk.\r\nEvery Sunday.",
                              "01-Mar-24"}));
    }

    void detailsFileNameIsSafe()
    {
        test::PublishScene scene;
        scene.setSettings(
            {{"Site_Email", "club@walkers.example"}, {"Provider", "Rock 'n' Roll"}, {"Ftp_Username", "my.name"}});
        QVERIFY(SubmitSiteDetails(scene.environment()));
        // Each blank and each apostrophe in the provider becomes one dash: "Rock" + " '" gives
        // "Rock--", and "n" + "' " + "Roll" gives "n--Roll".
        QVERIFY(QFile::exists(scene.temp() + QString("Rock--n--Roll-my-name_Club_%1.htm").arg(scene.homePage)));
    }

    void directoryEndpointFromConfiguration()
    {
        test::PublishScene scene;
        // Before any change, the host comes from the configuration the scene creates.
        QCOMPARE(readDirectoryEndpoint(*scene.context).ftpHost, "ftp.glintsites.example");
        {
            // The Database handle lives only inside this block, so it is closed before
            // readDirectoryEndpoint opens the file again.
            auto config = Database::open(scene.context->ConfigPath(), FileKind::Configuration);
            QVERIFY(config->execute("UPDATE Options SET Directory_Ftp_Host = ?, Directory_Address = ?",
                                    {"127.0.0.1:2121", "http://127.0.0.1/"}));
        }
        const DirectoryEndpoint endpoint = readDirectoryEndpoint(*scene.context);
        QCOMPARE(endpoint.ftpHost, "127.0.0.1:2121");
        QCOMPARE(endpoint.webAddress, "http://127.0.0.1/");
        {
            // A ZBR.CFN made before the fields existed keeps the program's own values.
            auto config = Database::open(scene.context->ConfigPath(), FileKind::Configuration);
            QVERIFY(config->execute("ALTER TABLE Options DROP COLUMN Directory_Ftp_Host"));
            QVERIFY(config->execute("ALTER TABLE Options DROP COLUMN Directory_Address"));
        }
        // Once both columns are dropped, the built-in web address is used.
        QCOMPARE(readDirectoryEndpoint(*scene.context).webAddress, "http://www.glintsites.example/");
    }

    void mediumDateFormat()
    {
        // The month name comes from the system locale, so the expected text follows that locale
        // and not a fixed English name.
        const QString month = QLocale::system().monthName(3, QLocale::ShortFormat);
        // The format is two-digit day, short month name and two-digit year: 4 March 2024 gives
        // "04-" + month + "-24".
        QCOMPARE(mediumDate(QDate(2024, 3, 4)), "04-" + month + "-24");
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFtpScripts)
#include "test_ftp_scripts.moc"
