/*
 * Exercises Database against copies of the template site file in one temporary folder. The tests
 * check that bound parameters keep quotes and nulls, and that a failed step inside transaction()
 * undoes the insert made before it. They check that two connections on one file see each other's
 * writes and that close() drops exactly one Qt connection name. They also check that open()
 * refuses seven kinds of file that are not site files without changing their bytes. makeFile
 * builds each refused file, either from raw bytes or by copying the program's configuration file,
 * and foreignDatabase makes an ordinary SQLite file through a short-lived named connection.
 */
#include "common/site_fixture.h"
#include "site_data/database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // init runs before every test function, so an invalid folder stops each test here rather than
    // letting copyTemplate build paths into nowhere.
    void init() { QVERIFY(m_dir.isValid()); }

    void boundValuesKeepQuotesAndNulls()
    {
        const QString path = test::copyTemplate(m_dir.path());
        auto site = Database::open(path, FileKind::SiteFile);
        QVERIFY2(site, qPrintable(site.error()));
        // The text holds both kinds of quote, which would break a query built by pasting text in,
        // so it must survive only as a bound value.
        const QString topic = QStringLiteral("Rock 'n' \"Roll\"");
        // Section is bound as an empty QVariant to check that it is stored as NULL rather than as
        // an empty string.
        auto id = site->insert(QStringLiteral("INSERT INTO Articles (Title, Category, Section) VALUES (?, ?, ?)"),
                               {QStringLiteral("T"), topic, QVariant()});
        QVERIFY(id);
        // Table and column are written in lower case here against the mixed case of the insert, so
        // the lookup also checks case-free matching in SQL.
        auto row = site->selectFirst(QStringLiteral("select * from articles where category = ?"), {topic});
        QVERIFY(row && row->has_value());
        const Row& page = **row;
        QCOMPARE(page.text(QStringLiteral("CATEGORY")), topic); // names match without regard to case
        // The value returned by insert is the new row's key, so it must equal the artid column of
        // the row just read.
        QCOMPARE(page.number(QStringLiteral("artid")), *id);
        QVERIFY(page.isNull(QStringLiteral("Section")));
        // A NULL reads back through text() as an empty QString, so isNull is the only way to tell
        // NULL from an empty string.
        QCOMPARE(page.text(QStringLiteral("Section")), QString());
        QVERIFY(page.yes(QStringLiteral("Show_Page"))); // a new row is published by default
    }

    void transactionRollsBackOnFailure()
    {
        const QString path = test::copyTemplate(m_dir.path());
        auto site = Database::open(path, FileKind::SiteFile);
        QVERIFY(site);
        // The lambda's second statement fails, and transaction must then undo the insert that
        // already succeeded inside it.
        const Status status = site->transaction([&]() -> Status {
            if (auto added = site->insert(QStringLiteral("INSERT INTO Articles (Title) VALUES ('kept?')")); !added)
                return added.failure();
            auto broken = site->execute(QStringLiteral("UPDATE NoSuchTable SET x = 1"));
            return broken ? Status() : broken.failure();
        });
        QVERIFY(!status);
        QVERIFY(!status.error().isEmpty());
        // The count is 0 only if the template copy holds no articles and the 'kept?' insert was
        // undone; a count of 1 would mean it was committed on its own.
        auto count = site->selectFirst(QStringLiteral("select count(*) as NumRows from Articles"));
        QVERIFY(count && count->has_value());
        QCOMPARE((*count)->number(QStringLiteral("NumRows")), 0);
    }

    void twoConnectionsToOneFile()
    {
        const QString path = test::copyTemplate(m_dir.path());
        auto first = Database::open(path, FileKind::SiteFile);
        auto second = Database::open(path, FileKind::SiteFile);
        QVERIFY(first && second);
        QVERIFY(first->insert(QStringLiteral("INSERT INTO Articles (Title) VALUES ('a')")));
        // second is a separate connection, so finding the row shows the first connection's insert
        // reached the file without any explicit transaction.
        auto seen = second->select(QStringLiteral("select Title from Articles"));
        QVERIFY(seen);
        QCOMPARE(seen->size(), 1);
        // The count is taken while both connections are open, so closing one must lower it by
        // exactly one name.
        const int before = QSqlDatabase::connectionNames().size();
        first->close();
        QCOMPARE(QSqlDatabase::connectionNames().size(), before - 1);
    }

    void refusesFilesThatAreNotSiteFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << QStringLiteral("missing");
        QTest::newRow("empty file") << QStringLiteral("empty");
        QTest::newRow("text file") << QStringLiteral("text");
        QTest::newRow("old engine file") << QStringLiteral("jet");
        QTest::newRow("foreign SQLite database") << QStringLiteral("foreign");
        QTest::newRow("configuration database") << QStringLiteral("config");
        QTest::newRow("damaged header") << QStringLiteral("truncated");
    }

    void refusesFilesThatAreNotSiteFiles()
    {
        QFETCH(QString, kind);
        // Every refused file carries the site extension, so open cannot reject it by name and must
        // judge it by its content.
        const QString path = m_dir.filePath(kind + QStringLiteral(".zbs"));
        makeFile(kind, path);
        const QByteArray before = test::fileBytes(path);

        auto site = Database::open(path, FileKind::SiteFile);
        QVERIFY(!site);
        // The error must name the path so the user can see which file was refused.
        QVERIFY2(site.error().contains(path), qPrintable(site.error()));
        // Comparing bytes proves open wrote nothing, for example that it did not turn the empty
        // file into a new database.
        QCOMPARE(test::fileBytes(path), before);
        // A missing file must still be missing afterwards, so open must not create it.
        QCOMPARE(QFile::exists(path), kind != QLatin1String("missing"));
    }

private:
    void makeFile(const QString& kind, const QString& path)
    {
        if (kind == QLatin1String("missing"))
            return;
        if (kind == QLatin1String("config")) {
            // The configuration file is a real file shipped in the program folder.
            QVERIFY(QFile::copy(test::programFolder() + QStringLiteral("/ZBR.CFN"), path));
            return;
        }
        QByteArray bytes;
        // "empty" matches no branch, so bytes stays empty and a zero-length file is written.
        if (kind == QLatin1String("text"))
            bytes = "This is not a database.\n";
        else if (kind == QLatin1String("jet"))
            bytes = QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2048, '\x11');
        else if (kind == QLatin1String("truncated"))
            bytes = QByteArray("SQLite format 3\0", 16);
        else if (kind == QLatin1String("foreign"))
            bytes = foreignDatabase();
        // The QFile closes when it goes out of scope, which flushes the bytes before open reads
        // them.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray foreignDatabase()
    {
        const QString path = m_dir.filePath(QStringLiteral("foreign-source.db"));
        {
            // The name "foreign" keeps this connection apart from the default connection and from
            // those that Database opens.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            db.setDatabaseName(path);
            if (db.open())
                db.exec(QStringLiteral("CREATE TABLE Articles (ArtID INTEGER, Title TEXT)"));
            // The QSqlDatabase handle lives only in this inner block, so it is destroyed before
            // removeDatabase; removing a connection while a handle still exists makes Qt warn that
            // it is in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        // Only the bytes are returned, and makeFile writes them to the .zbs path, so the refused
        // file is a valid SQLite database with its own Articles table.
        return test::fileBytes(path);
    }

    // The folder is created once with the test object and shared by every test function, so files
    // written by one function stay in it for the next.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "test_database.moc"
