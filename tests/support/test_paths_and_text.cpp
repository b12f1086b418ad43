/*
 * Tests the path and text helpers: splitting paths at either separator, finding files by name or
 * wildcard, forming file addresses, replacing text in any case, searching without case, making
 * link-safe characters and a simple e-mail check. Each data slot pairs inputs with expected
 * results, except the case-insensitive search, whose expected answer is computed by Qt's own
 * QString::indexOf.
 */
#include "support/paths.h"
#include "support/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

class TestPathsAndText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("native path") << "/home/ann/site.zbs"
                                     << "/home/ann"
                                     << "site.zbs";
        // A trailing separator leaves an empty name and a folder without the separator.
        QTest::newRow("trailing separator") << "/home/ann/"
                                            << "/home/ann"
                                            << "";
        QTest::newRow("no separator") << "site.zbs"
                                      << ""
                                      << "site.zbs";
        // A file in the root keeps "/" as its folder instead of an empty text.
        QTest::newRow("file in the root") << "/site.zbs"
                                          << "/"
                                          << "site.zbs";
        QTest::newRow("old Windows path") << "C:\\Sites\\shop.zbs"
                                          << "C:\\Sites"
                                          << "shop.zbs";
        // The split is at the last separator of either kind.
        QTest::newRow("mixed separators") << "C:\\p/a.gif"
                                          << "C:\\p"
                                          << "a.gif";
    }

    void splitPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(FolderOf(path), folder);
        QCOMPARE(FileNameOf(path), name);
    }

    void fileExists()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("pic.gif"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(FileExists(dir.path(), "pic.gif"));
        QVERIFY(FileExists(dir.filePath("pic.gif")));
        // Wildcard patterns are matched within the folder.
        QVERIFY(FileExists(dir.path(), "*.gif"));
        QVERIFY(FileExists(dir.path(), "p?c.*"));
        QVERIFY(!FileExists(dir.path(), "*.jpg"));
        QVERIFY(!FileExists(dir.path(), "PIC.GIF")); // names are case-sensitive here
        // A folder that does not exist holds no files.
        QVERIFY(!FileExists(dir.filePath("missing"), "pic.gif"));
        // An empty name checks the folder itself, which is not a file.
        QVERIFY(!FileExists(dir.path(), "")); // a folder is not a file
        QVERIFY(!FileExists(dir.path()));
    }

    void fileUrls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("file address") << "file:///tmp/site/articles/art-1.htm"
                                      << "file:///tmp/site/articles/art-1.htm";
        // A file address with only two slashes gets the third; the blank is left as it is.
        QTest::newRow("file address with two slashes") << "file://tmp/a b.htm"
                                                       << "file:///tmp/a b.htm";
        QTest::newRow("web address untouched") << "http://example.org/x"
                                               << "http://example.org/x";
        // Backslashes become slashes in a relative name.
        QTest::newRow("backslashes turned") << "articles\\art-1.htm"
                                            << "articles/art-1.htm";
    }

    void fileUrls()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ToFileUrl(text), expected);
    }

    void replaceText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");
        // The searched text is found in any case.
        QTest::newRow("any case") << "http://x/[USERNAME]/"
                                  << "[username]"
                                  << "ann"
                                  << "http://x/ann/";
        // Replaced text is not searched again: each of the three "a" becomes "aa", giving six.
        QTest::newRow("no rescan") << "aaa"
                                   << "a"
                                   << "aa"
                                   << "aaaaaa";
        QTest::newRow("empty text") << ""
                                    << "a"
                                    << "b"
                                    << "";
        // An empty find text leaves the text unchanged.
        QTest::newRow("empty find") << "abc"
                                    << ""
                                    << "x"
                                    << "abc";
    }

    void replaceText()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceText(text, find, replacement), expected);
    }

    void replaceCharAndNullTo()
    {
        // ReplaceChar matches only the exact character, so "A" stays.
        QCOMPARE(ReplaceChar("a/b/C", '/', "\\"), QString("a\\b\\C"));
        QCOMPARE(ReplaceChar("abA", 'a', "x"), QString("xbA"));
        QCOMPARE(ReplaceChar(QString(), 'a', "x"), QString());
        // NullTo swaps only a null variant for the fallback value.
        QCOMPARE(NullTo(QVariant(), 5).toInt(), 5);
        QCOMPARE(NullTo(QVariant(QString()), 5).toString(), QString()); // an empty text is not Null
        QCOMPARE(NullTo(7, 5).toInt(), 7);
    }

    // The same answers as Qt's own case-insensitive search, letters outside ASCII included.
    void indexOfNoCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<int>("from");
        QTest::newRow("key in other case") << "alt=x STYLE=\"WIDTH: 4px\""
                                           << "style=" << 0;
        QTest::newRow("second occurrence") << "width=1 WIDTH=2"
                                           << "Width=" << 1;
        QTest::newRow("absent") << "src=a.gif"
                                << "style=" << 0;
        QTest::newRow("longer than the text") << "ab"
                                              << "abc" << 0;
        QTest::newRow("at the very end") << "xxAb"
                                         << "ab" << 0;
        QTest::newRow("from past the match") << "ab ab"
                                             << "AB" << 4;
        // A negative start counts back from the end, as in Qt.
        QTest::newRow("from before the start") << "ab ab"
                                               << "AB" << -2;
        QTest::newRow("empty searched") << "ab"
                                        << "" << 1;
        QTest::newRow("accented letters")
            << QString::fromUtf8("caf\u00c9 CAF\u00e9") << QString::fromUtf8("caf\u00e9") << 1;
        // The Kelvin sign folds to "k" under Qt's case folding.
        QTest::newRow("Kelvin sign folds to k") << QString::fromUtf8("\u212Aey=1") << "key=" << 0;
        // An emoji is two UTF-16 units; the match starts at index 1 and the "b" after it must
        // still match "B".
        QTest::newRow("character outside the plane")
            << QString::fromUtf8("a\U0001F600b") << QString::fromUtf8("\U0001F600B") << 0;
    }
    void indexOfNoCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, searched);
        QFETCH(int, from);
        // Qt's case-insensitive indexOf supplies the expected index, so the rows carry none.
        QCOMPARE(zembra::indexOfNoCase(text, searched, from), text.indexOf(searched, from, Qt::CaseInsensitive));
    }

    void safeChars_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Blanks and "&" become dashes; "@" is kept.
        QTest::newRow("blank and ampersand") << "a b&c@d"
                                             << "a-b-c@d";
        // "#" becomes a dash too, so an anchor stays part of the name.
        QTest::newRow("anchor") << "../articles/art-3.htm#top"
                                << "../articles/art-3.htm-top";
        QTest::newRow("kept punctuation") << "?=.\\/:~_@-"
                                          << "?=.\\/:~_@-";
        // Each accented letter, blank and quote becomes one dash: "Café 'x'" gives "Caf---x-".
        QTest::newRow("accents and quotes") << QString::fromUtf8("Caf\u00e9 'x'") << "Caf---x-";
        QTest::newRow("empty") << ""
                               << "";
    }

    void safeChars()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Safe_Chars(text), expected);
    }

    void validEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ordinary") << "ann@home.example" << true;
        // Two characters on each side of the at sign suffice, with no dot needed.
        QTest::newRow("two characters each side, no dot") << "ab@cd" << true;
        QTest::newRow("one character before the at sign") << "a@home.example" << false;
        // The part after the at sign up to the first dot must also be at least two characters
        // long.
        QTest::newRow("one-character first piece") << "ann@h.example" << false;
        QTest::newRow("no at sign") << "annhome.example" << false;
        QTest::newRow("empty") << "" << false;
    }

    void validEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(IsValidEmail(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestPathsAndText)
#include "test_paths_and_text.moc"
