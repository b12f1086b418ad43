/*
 * Tests two parts of the link editor. Select_Linked_Site reads another site file's Options row and
 * fills a link record's Link, Name, Filename and ZBR fields. LinkRows steps through, adds, saves,
 * cancels and deletes rows of External_Sites or Contact_Address. Each test function gets a fresh
 * temporary folder, a copy of the template site and an open Database from init, all torn down in
 * cleanup. otherSite prepares a second site with a known address, FTP folder and home page, and
 * ScriptedMessages records each message shown and hands out queued answers, so exact texts can be
 * compared.
 */
#include "common/site_fixture.h"
#include "site_data/site_links.h"
#include "site_data/site_session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

// Hashes are compared before and after a call to show that a file was not written to at all.
QByteArray sha256Of(const QString& path)
{
    return QCryptographicHash::hash(test::fileBytes(path), QCryptographicHash::Sha256);
}

// Leaves a journal beside the site file as a program killed in the middle of a change does.
void leaveUnfinishedChange(const QString& path)
{
    // A separate process is used because the kill must end a whole program while its transaction
    // is open; killing this process would end the test.
    QProcess python;
    // With a one-page cache, the large update is likely to spill changed pages into the file
    // before any commit, and signal 9 stops Python before it can roll back, so the rollback
    // journal is left beside the file.
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sqlite3, os, sys\n"
                  "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                  "c.execute('pragma cache_size=1')\n"
                  "c.execute('begin')\n"
                  "c.execute(\"update Options set Site_Description = hex(randomblob(20000))\")\n"
                  "os.kill(os.getpid(), 9)\n",
                  path});
    // Without a journal the "journal" case would test nothing, so the whole run stops.
    if (!python.waitForFinished(30000) || !QFile::exists(path + "-journal"))
        qFatal("no journal was left beside %s", qPrintable(path));
}

// Only message texts are gathered; titles and the question flag are checked directly in
// deletingLinks.
QStringList texts(const ScriptedMessages& messages)
{
    QStringList list;
    for (const ShownMessage& message : messages.shown())
        list << message.text;
    return list;
}

} // namespace

class TestSiteLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // emplace makes a new temporary folder for every test function, so files from one function
        // never reach the next.
        m_dir.emplace();
        m_path = test::copyTemplate(m_dir->path());
        // m_site stays open for the whole function; test::tableRows reads the file separately and
        // so sees only what was actually written.
        m_site.emplace(Database::open(m_path, FileKind::SiteFile).value());
    }
    void cleanup()
    {
        // The database is reset before the folder, so the file is closed before the folder holding
        // it is removed.
        m_site.reset();
        m_dir.reset();
    }

    void linkedSiteFillsTheLink_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "http://host.example/~ann"
                               << "http://host.example/~ann/club/articles/art-7.htm";
        // The "/" is always added: an address ending in one gives two.
        QTest::newRow("ending in a slash") << "http://host.example/~ann/"
                                           << "http://host.example/~ann//club/articles/art-7.htm";
    }
    void linkedSiteFillsTheLink()
    {
        QFETCH(QString, account);
        QFETCH(QString, address);
        const QString other = otherSite("club.zbs", account);
        const QByteArray before = sha256Of(other);
        FieldRecord link;
        link.setValue("Name", "typed");
        ScriptedMessages messages;
        // The typed Name "typed" must be replaced by the other site's name.
        QCOMPARE(Select_Linked_Site(other, link, messages), LinkedSite::Filled);
        QVERIFY(messages.shown().isEmpty());
        QCOMPARE(link.text("Link"), address);
        // The stored site name comes back with one trailing space added, and its quotes, ampersand
        // and angle brackets are not escaped.
        QCOMPARE(link.text("Name"), QString("Ann's \"Club\" & <Co> "));
        QCOMPARE(link.text("Filename"), other);
        // ZBR is set to mark that the link was filled from a site file.
        QVERIFY(link.yes("ZBR"));
        // An unchanged hash and no leftover journal show that the other site was only read.
        QCOMPARE(sha256Of(other), before);
        QVERIFY(!QFile::exists(other + "-journal"));
    }

    void neverPublishedSiteKeepsTheBoxes_data()
    {
        QTest::addColumn<QVariant>("account");
        // An empty string and a NULL in Account_address both count as a site that was never
        // published.
        QTest::newRow("empty") << QVariant(QString(""));
        QTest::newRow("null") << QVariant();
    }
    void neverPublishedSiteKeepsTheBoxes()
    {
        QFETCH(QVariant, account);
        const QString other = otherSite("new.zbs", account);
        FieldRecord link;
        link.setValue("Name", "typed name");
        link.setValue("Link", "http://typed.example/");
        ScriptedMessages messages;
        QCOMPARE(Select_Linked_Site(other, link, messages), LinkedSite::NeverPublished);
        // The message must match character for character, including the missing full stop at its
        // end.
        QCOMPARE(texts(messages),
                 QStringList({"The site you've selected has not been published or has no published information "
                              "saved. You will either have to publish this site or enter the information manually"}));
        QCOMPARE(link.text("Name"), QString("typed name"));
        QCOMPARE(link.text("Link"), QString("http://typed.example/"));
        // The boxes typed by the user are kept, and ZBR stays unset.
        QVERIFY(!link.yes("ZBR"));
        // The file-name box already holds the chosen path.
        QCOMPARE(link.text("Filename"), other);
    }

    void siteWithoutSettingsRowKeepsOnlyItsPath()
    {
        const QString other = otherSite("bare.zbs", "http://host.example");
        {
            auto site = Database::open(other, FileKind::SiteFile);
            // Removing every Options row leaves a valid site file with no settings to read.
            QVERIFY(site->execute("DELETE FROM Options"));
        }
        FieldRecord link;
        ScriptedMessages messages;
        QCOMPARE(Select_Linked_Site(other, link, messages), LinkedSite::NoSettingsRow);
        QVERIFY(messages.shown().isEmpty());
        // Only Filename counts as changed, so no other field was written, not even with its old
        // value.
        QCOMPARE(link.changedFields(), QStringList({"Filename"}));
    }

    // A file that is not a site file is refused with the message and left exactly as it was.
    void fileThatIsNotASiteFileIsRefusedAndUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("junk") << "junk";
        QTest::newRow("foreign SQLite") << "sqlite";
        QTest::newRow("configuration file") << "config";
        QTest::newRow("folder") << "folder";
        QTest::newRow("missing") << "missing";
        QTest::newRow("unfinished change") << "journal";
    }
    void fileThatIsNotASiteFileIsRefusedAndUntouched()
    {
        QFETCH(QString, kind);
        // Every case except "journal" uses this same name inside a fresh folder.
        QString path = m_dir->filePath("other.zbs");
        if (kind == "junk") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(3000, 'z'));
        } else if (kind == "sqlite") {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery query(db);
                // The foreign file even has an Options table with an address column, so it must be
                // refused on other grounds than whether that table exists.
                QVERIFY(query.exec("CREATE TABLE Options (ID INTEGER, account_address TEXT)"));
                QVERIFY(query.exec("INSERT INTO Options VALUES (1, 'http://x.example')"));
                db.close();
            }
            QSqlDatabase::removeDatabase("foreign");
        } else if (kind == "config") {
            QVERIFY(QFile::copy(test::programFolder() + "/ZBR.CFN", path));
        } else if (kind == "folder") {
            // A folder at the path, so nothing there can be read as a file.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "journal") {
            // A real site file with a change left pending by a killed process; it must be refused
            // rather than have its journal rolled back.
            path = otherSite("crashed.zbs", "http://host.example");
            leaveUnfinishedChange(path);
        }
        // Only a regular file is hashed; for a folder or a missing path, before stays empty and
        // the content check below is skipped.
        const QByteArray before = QFileInfo(path).isFile() ? sha256Of(path) : QByteArray();
        // This value is compared only for the "journal" case, where the journal must be left
        // exactly as the killed process left it.
        const QByteArray journalBefore = sha256Of(path + "-journal");
        FieldRecord link;
        link.setValue("Name", "typed");
        // Changes are cleared after the typed name, so changedFields afterwards shows only what
        // Select_Linked_Site changed.
        link.clearChanges();
        ScriptedMessages messages;
        QCOMPARE(Select_Linked_Site(path, link, messages), LinkedSite::NotASiteFile);
        // The expected text ends with a space, which must be kept.
        QCOMPARE(texts(messages), QStringList({"Can not read format of file selected. "}));
        QVERIFY(link.changedFields().isEmpty());
        QCOMPARE(link.text("Name"), QString("typed"));
        if (!before.isEmpty())
            QCOMPARE(sha256Of(path), before);
        if (kind == "journal")
            QCOMPARE(sha256Of(path + "-journal"), journalBefore);
    }

    void noFileChosenDoesNothing()
    {
        FieldRecord link;
        ScriptedMessages messages;
        // An empty path returns NoFile and shows no message.
        QCOMPARE(Select_Linked_Site(QString(), link, messages), LinkedSite::NoFile);
        QVERIFY(messages.shown().isEmpty());
        // No field of the record is touched either.
        QVERIFY(link.changedFields().isEmpty());
    }

    // A new link is written when it is left, texts as typed; a new one left empty is dropped.
    void addingAndSteppingThroughLinks()
    {
        // LinkRows works on m_site's connection, while test::tableRows reads the file on its own,
        // so only rows actually written appear there.
        LinkRows links = LinkRows::externalSites(*m_site);
        QVERIFY(links.refresh());
        QVERIFY(!links.hasCurrent());
        QVERIFY(links.add());
        QVERIFY(links.isAdding());
        // On an empty table the first new row has position 0.
        QCOMPARE(links.position(), 0);
        links.current().setValue("Name", "Bob's <b>\"Place\"</b> & more");
        links.current().setValue("Link", "http://bob.example/?a=1&b=2");
        // Nothing is written while a new row is only being typed into.
        QCOMPARE(test::tableRows(m_path, "External_Sites", {"Name"}), QStringList());
        // AddRecord leaves the row: it is written.
        QVERIFY(links.add());
        QCOMPARE(test::tableRows(m_path, "External_Sites", {"Name", "Link", "ZBR"}),
                 QStringList({"Bob's <b>\"Place\"</b> & more|http://bob.example/?a=1&b=2|0"}));
        // The second add left the first new row and started another, so "Carol" goes into a second
        // new row.
        links.current().setValue("Name", "Carol");
        // Moving off the new "Carol" row writes it, so two rows are stored after this move.
        QVERIFY(links.movePrevious());
        QCOMPARE(links.position(), 0);
        QCOMPARE(links.current().text("Name"), QString("Bob's <b>\"Place\"</b> & more"));
        QCOMPARE(test::tableRows(m_path, "External_Sites", {"Name"}).size(), 2);
        QVERIFY(links.moveNext());
        // moveNext at the last row still succeeds, but the position stays at 1.
        QVERIFY(links.moveNext()); // stays at the last one
        QCOMPARE(links.position(), 1);
        QCOMPARE(links.current().text("Name"), QString("Carol"));
        // A new row left without anything typed into it is not stored.
        QVERIFY(links.add());
        QVERIFY(links.movePrevious());
        // The empty new row was dropped, so the count is still 2.
        QCOMPARE(links.count(), 2);
        QCOMPARE(links.current().text("Name"), QString("Carol"));
        QCOMPARE(test::tableRows(m_path, "External_Sites", {"Name"}).size(), 2);
    }

    // Cancel drops the edit of the row shown; rows written before stay written.
    void cancelDropsTheEditOfTheRowShown()
    {
        LinkRows emails = LinkRows::emailAddresses(*m_site);
        QVERIFY(emails.refresh());
        QVERIFY(emails.add());
        emails.current().setValue("Text", "Write to me");
        emails.current().setValue("Email", "ann@example.org");
        // The second add writes the first new row, so the cancel below can drop only the second
        // one.
        QVERIFY(emails.add());
        emails.current().setValue("Text", "Never stored");
        emails.discardEdits();
        QCOMPARE(test::tableRows(m_path, "Contact_Address", {"Text", "Email"}),
                 QStringList({"Write to me|ann@example.org"}));

        // A fresh LinkRows over the same table starts on the one stored row.
        LinkRows again = LinkRows::emailAddresses(*m_site);
        QVERIFY(again.refresh());
        again.current().setValue("Text", "Changed, not moved");
        again.discardEdits();
        QCOMPARE(again.current().text("Text"), QString("Write to me"));
        // Saving after the cancel writes the row back unchanged, so the file still holds the
        // original text.
        QVERIFY(again.saveCurrent());
        QCOMPARE(test::tableRows(m_path, "Contact_Address", {"Text"}), QStringList({"Write to me"}));
    }

    void deletingLinks_data()
    {
        QTest::addColumn<bool>("emails");
        QTest::newRow("external links") << false;
        QTest::newRow("email links") << true;
    }
    void deletingLinks()
    {
        QFETCH(bool, emails);
        const QString table = emails ? "Contact_Address" : "External_Sites";
        const QString field = emails ? "Text" : "Name";
        const QString question = emails ? "Are you sure you want to delete this email address?"
                                        : "Are you sure you want to delete this link?";
        // The shared question constants must equal these exact texts.
        QCOMPARE(emails ? DeleteEmailQuestion : DeleteLinkQuestion, question);
        for (const char* name : {"one", "two", "three"})
            QVERIFY(m_site->execute(QString("INSERT INTO %1 (%2) VALUES (?)").arg(table, field), {QString(name)}));
        LinkRows rows = emails ? LinkRows::emailAddresses(*m_site) : LinkRows::externalSites(*m_site);
        QVERIFY(rows.refresh());
        // The move makes "two" current; the later deletes rely on this starting point.
        QVERIFY(rows.moveNext());

        // The first answer is No: nothing is deleted and deleteCurrent returns false as a value,
        // not as an error.
        ScriptedMessages messages(Answer::No);
        QCOMPARE(rows.deleteCurrent(question, messages).value(), false);
        QCOMPARE(messages.shown().size(), 1);
        QCOMPARE(messages.shown()[0].text, question);
        QCOMPARE(messages.shown()[0].title, QString("Delete this record"));
        QVERIFY(messages.shown()[0].question);
        QCOMPARE(test::tableRows(m_path, table, {field}), QStringList({"one", "two", "three"}));

        // Yes: the row goes and the next one is shown.
        messages.queueAnswer(Answer::Yes);
        // Deleting "two" shows the row after it, "three".
        QCOMPARE(rows.deleteCurrent(question, messages).value(), true);
        QCOMPARE(test::tableRows(m_path, table, {field}), QStringList({"one", "three"}));
        QCOMPARE(rows.current().text(field), QString("three"));
        // The last row deleted: the one before it is shown.
        messages.queueAnswer(Answer::Yes);
        // "three" is now the last row, so deleting it moves back to "one".
        QVERIFY(rows.deleteCurrent(question, messages).value());
        QCOMPARE(rows.current().text(field), QString("one"));
        // A new row given up: nothing is deleted, the last row is shown again.
        QVERIFY(rows.add());
        rows.current().setValue(field, "new");
        messages.queueAnswer(Answer::Yes);
        // The new row was never written, so giving it up deletes nothing in the file.
        QVERIFY(rows.deleteCurrent(question, messages).value());
        QVERIFY(!rows.isAdding());
        QCOMPARE(rows.current().text(field), QString("one"));
        QCOMPARE(test::tableRows(m_path, table, {field}), QStringList({"one"}));
        // The only row deleted: none is shown.
        messages.queueAnswer(Answer::Yes);
        QVERIFY(rows.deleteCurrent(question, messages).value());
        QVERIFY(!rows.hasCurrent());
        QCOMPARE(test::tableRows(m_path, table, {field}), QStringList());
        // With no row left, deleteCurrent returns false rather than an error.
        QCOMPARE(rows.deleteCurrent(question, messages).value(), false);
    }

    void deleteThatFailsSaysWhy()
    {
        QVERIFY(m_site->execute("INSERT INTO External_Sites (Name) VALUES ('one')"));
        LinkRows links = LinkRows::externalSites(*m_site);
        QVERIFY(links.refresh());
        // The trigger is made after refresh, so the row loads normally and only the delete fails.
        QVERIFY(m_site->execute("CREATE TRIGGER keep BEFORE DELETE ON External_Sites "
                                "BEGIN SELECT RAISE(ABORT, 'kept by a trigger'); END"));
        ScriptedMessages messages(Answer::Yes);
        QVERIFY(!links.deleteCurrent(DeleteLinkQuestion, messages));
        // Two messages are shown: the question, then the error text that begins "Delete record : "
        // and carries the database's own reason.
        QCOMPARE(messages.shown().size(), 2);
        QVERIFY2(messages.shown()[1].text.startsWith("Delete record : "), qPrintable(messages.shown()[1].text));
        QVERIFY(messages.shown()[1].text.contains("kept by a trigger"));
        // After the failed delete the same row stays current.
        QCOMPARE(links.current().text("Name"), QString("one"));
    }

    // A link that cannot be written stays current with what was typed, to be tried again.
    void linkThatCannotBeWrittenStaysCurrent()
    {
        // The trigger makes every insert into External_Sites fail with this text.
        QVERIFY(m_site->execute("CREATE TRIGGER refuse BEFORE INSERT ON External_Sites "
                                "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
        LinkRows links = LinkRows::externalSites(*m_site);
        QVERIFY(links.refresh());
        QVERIFY(links.add());
        links.current().setValue("Name", "Bob");
        // Moving off the new row tries to write it, and the failure comes back as the move's
        // Status.
        const Status moved = links.movePrevious();
        QVERIFY(!moved);
        QVERIFY(moved.error().contains("the disk is full"));
        QVERIFY(links.isAdding());
        // The row stays new and keeps "Bob", so the user can try again.
        QCOMPARE(links.current().text("Name"), QString("Bob"));
        QVERIFY(m_site->execute("DROP TRIGGER refuse"));
        // With the trigger gone, saveCurrent writes the same row and ends adding.
        QVERIFY(links.saveCurrent());
        QCOMPARE(test::tableRows(m_path, "External_Sites", {"Name"}), QStringList({"Bob"}));
        QVERIFY(!links.isAdding());
    }

    // The open site itself may be chosen: it is read on a connection of its own.
    void theOpenSiteCanBeChosen()
    {
        QVERIFY(m_site->execute("UPDATE Options SET Account_address = 'http://me.example', Ftp_Dir = 'me/', "
                                "Homepage_ArtID = 1, Site_Name = 'Me'"));
        RunState run;
        // A SiteSession holds the file open as the editor would, and Select_Linked_Site must still
        // read it on a connection of its own.
        auto session = SiteSession::load(m_path, run);
        QVERIFY(session);
        FieldRecord link;
        ScriptedMessages messages;
        QCOMPARE(Select_Linked_Site(m_path, link, messages), LinkedSite::Filled);
        QCOMPARE(link.text("Link"), QString("http://me.example/me/articles/art-1.htm"));
        // The trailing space is added after the name, the same as for another site.
        QCOMPARE(link.text("Name"), QString("Me "));
    }

private:
    // Another site file with the given published address, home page 7 and FTP folder "club/".
    QString otherSite(const QString& name, const QVariant& account)
    {
        // Giving a file name lets several sites sit side by side in one folder.
        const QString path = test::copyTemplate(m_dir->path(), name);
        auto site = Database::open(path, FileKind::SiteFile);
        // The account is bound as a QVariant so a NULL can be stored; the site name holds quotes,
        // an ampersand and angle brackets to check that Name is copied as it stands.
        if (!site->execute("UPDATE Options SET Account_address = ?, Ftp_Dir = 'club/', Homepage_ArtID = 7, "
                           "Site_Name = ?",
                           {account, QString("Ann's \"Club\" & <Co>")}))
            qFatal("cannot prepare the other site");
        return path;
    }

    // Members are optional so that init and cleanup can build and destroy them for each test
    // function.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
    std::optional<Database> m_site;
};

QTEST_GUILESS_MAIN(TestSiteLinks)
#include "test_site_links.moc"
