#include "support/plain_files.h"
#include "support/serial_worker.h"
#include "support/sha256.h"

#include <atomic>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

namespace {

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void createFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestFileWriting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesAndReplacesWholeFiles()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("page.htm");
        QVERIFY(writeWholeFile(path, "a longer first text").ok());
        QVERIFY(writeWholeFile(path, "short").ok());
        QCOMPARE(contentsOf(path), QByteArray("short"));

        const Status failed = writeWholeFile(folder.filePath("no such folder/page.htm"), "x");
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error().contains("no such folder/page.htm") && failed.error().contains("No such file"),
                 qPrintable(failed.error()));
    }

    // Only a regular file can be copied; what is not there, or is a folder or a pipe, counts
    // as missing, and finding that out never blocks.
    void opensOnlyRegularFiles()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath("walkers.jpg");
        const QByteArray bytes = QByteArray(200000, 'x') + QByteArray("\0end", 4);
        createFile(picture, bytes);
        const QString pipe = folder.filePath("pipe.jpg");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        QCOMPARE(ReadableFile(folder.filePath("absent.jpg")).state(), ReadableFile::State::Missing);
        QCOMPARE(ReadableFile(folder.path()).state(), ReadableFile::State::Missing);
        QCOMPARE(ReadableFile(pipe).state(), ReadableFile::State::Missing);

        const ReadableFile source(picture);
        QCOMPARE(source.state(), ReadableFile::State::Open);
        QDir(folder.path()).mkdir("images");
        QVERIFY(source.copyTo(folder.filePath("images/walkers.jpg")).ok());
        QVERIFY(source.copyTo(folder.filePath("images/again.jpg")).ok()); // from its start again
        QCOMPARE(contentsOf(folder.filePath("images/walkers.jpg")), bytes);
        QCOMPARE(contentsOf(folder.filePath("images/again.jpg")), bytes);
        QVERIFY(!source.copyTo(folder.filePath("no such folder/walkers.jpg")).ok());
        QVERIFY(!ReadableFile(folder.filePath("absent.jpg")).copyTo(folder.filePath("images/absent.jpg")).ok());
    }

    void runsJobsInTheirOrder()
    {
        SerialWorker worker(2);
        QList<int> done;
        for (int i = 0; i < 50; ++i)
            QVERIFY(worker
                        .add([&done, i]() -> Status {
                            done.append(i);
                            return {};
                        })
                        .ok());
        QVERIFY(worker.finish().ok());
        QList<int> expected;
        for (int i = 0; i < 50; ++i)
            expected.append(i);
        QCOMPARE(done, expected);
        // Finishing waits without stopping: the worker takes more work afterwards.
        QVERIFY(worker
                    .add([&done]() -> Status {
                        done.append(50);
                        return {};
                    })
                    .ok());
        QVERIFY(worker.finish().ok());
        QCOMPARE(done.size(), 51);
    }

    // A file's size and SHA-256, read in blocks of a mebibyte: the sizes around a block's end
    // matter; what is not a readable file gives none.
    void hashesFiles_data()
    {
        QTest::addColumn<qint64>("size"); // -1: no file
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("small") << qint64(13);
        QTest::newRow("one block") << qint64(1 << 20);
        QTest::newRow("a byte more") << qint64((1 << 20) + 1);
        QTest::newRow("missing") << qint64(-1);
    }

    void hashesFiles()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("file");
        QByteArray bytes;
        for (qint64 index = 0; index < size; ++index)
            bytes.append(char(index * 7 % 251));
        if (size >= 0)
            createFile(path, bytes);
        const std::optional<FileDigest> digest = sha256OfFile(path);
        QCOMPARE(digest.has_value(), size >= 0);
        if (!digest)
            return;
        QCOMPARE(digest->size, size);
        QCOMPARE(digest->sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        QVERIFY(!sha256OfFile(dir.path()).has_value()); // a folder
    }

    // After a failure the jobs still waiting are dropped, later ones refused, and the first
    // failure is the one handed back.
    void stopsAtTheFirstFailure()
    {
        SerialWorker worker(100);
        std::atomic<int> ran{0};
        const auto succeed = [&ran]() -> Status {
            ++ran;
            return {};
        };
        QVERIFY(worker.add(succeed).ok());
        QVERIFY(worker.add([]() -> Status { return Failure{"first"}; }).ok());
        // Taken or refused, depending on whether the failure came first; never run either way.
        (void)worker.add([]() -> Status { return Failure{"second"}; });
        const Status finished = worker.finish();
        QCOMPARE(finished.error(), QString("first"));
        QCOMPARE(ran.load(), 1);
        const Status refused = worker.add(succeed);
        QCOMPARE(refused.error(), QString("first"));
        QVERIFY(worker.finish().error() == "first");
        QCOMPARE(ran.load(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFileWriting)
#include "test_file_writing.moc"
