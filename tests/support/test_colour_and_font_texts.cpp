/*
 * Tests the conversions between hexadecimal colour texts and colour numbers, and the editing of
 * colour and font values held in texts of "Key=Value" items. Each conversion row is checked with
 * both SwapColourOrder and HexToColour, and each picker row with both the start value and the text
 * written back, so one row fixes how a text reads in and how a choice writes out.
 */
#include "support/colour_and_font_texts.h"

#include <QTest>

using namespace zembra;

class TestColourAndFontTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void conversions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("swapped");
        QTest::addColumn<qint64>("value");
        // Short texts are padded on the left to six digits before the pairs are reversed: "FF"
        // becomes "0000FF", then "FF0000"; the number is read from the text as given.
        QTest::newRow("short text is padded") << "FF"
                                              << "FF0000" << qint64(255);
        QTest::newRow("blue becomes red") << "0000FF"
                                          << "FF0000" << qint64(255);
        QTest::newRow("pairs reversed") << "123456"
                                        << "563412" << qint64(0x123456);
        QTest::newRow("green") << "00FF00"
                               << "00FF00" << qint64(65280);
        QTest::newRow("lower case") << "00ff00"
                                    << "00ff00" << qint64(65280);
        // A text that is not hexadecimal is padded and swapped like any other but reads as 0.
        QTest::newRow("not hexadecimal") << "zz"
                                         << "zz0000" << qint64(0);
        QTest::newRow("empty") << ""
                               << "000000" << qint64(0);
        // The swap uses only the first six digits, while the number uses all seven.
        QTest::newRow("longer text is not cut") << "1234567"
                                                << "563412" << qint64(0x1234567);
    }

    void conversions()
    {
        QFETCH(QString, text);
        QFETCH(QString, swapped);
        QFETCH(qint64, value);
        QCOMPARE(SwapColourOrder(text), swapped);
        QCOMPARE(HexToColour(text), value);
    }

    void hexDigits()
    {
        // Digits are read in either case; anything else, and an empty text, gives 0.
        QCOMPARE(HexDigitValue(QStringLiteral("7")), 7);
        QCOMPARE(HexDigitValue(QStringLiteral("b")), 11);
        QCOMPARE(HexDigitValue(QStringLiteral("F")), 15);
        QCOMPARE(HexDigitValue(QStringLiteral("g")), 0);
        QCOMPARE(HexDigitValue(QString()), 0);
    }

    void colourPicker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<QString>("result");
        // Colour numbers have red in the low byte: 0x0000FF is red, 0xFF0000 blue.
        QTest::newRow("picture path starts on white, red replaces it")
            << "/home/ann/paper.jpg"
            << "" << qint64(0xFFFFFF) << qint64(0x0000FF) << "FF0000";
        // With no key the whole text is the colour: "00FF00" starts on green, and the chosen
        // 0xFF0000 is written as "0000FF".
        QTest::newRow("whole text") << "00FF00"
                                    << "" << qint64(0x00FF00) << qint64(0xFF0000) << "0000FF";
        QTest::newRow("dark grey keeps its leading zeros") << "FFFFFF"
                                                           << "" << qint64(0xFFFFFF) << qint64(0x010203) << "030201";
        // With a key, its value is replaced in place and "Active=False" is put in front of the
        // text.
        QTest::newRow("font colour under a key")
            << "Color=0000FF Size=12"
            << "Color" << qint64(0xFF0000) << qint64(0x0000FF) << "Active=False Color=FF0000 Size=12";
        // A missing key is added after "Active=False", ahead of the items already there.
        QTest::newRow("missing key starts on white")
            << "Size=12"
            << "Color" << qint64(0xFFFFFF) << qint64(0x00FF00) << "Active=False Color=00FF00 Size=12";
    }

    void colourPicker()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(qint64, start);
        QFETCH(qint64, chosen);
        QFETCH(QString, result);
        QCOMPARE(colourPickerStart(text, key), start);
        QCOMPARE(withChosenColour(text, key, chosen), result);
    }

    void fontPickerStartsOnTheStoredFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Without keys the picker starts on 12-point Arial, neither bold nor italic.
        QTest::newRow("no keys") << ""
                                 << "Arial" << 12.0 << false << false;
        // A quoted face may contain blanks, and "true" is accepted in lower case.
        QTest::newRow("stored font") << "Face=\"Times New Roman\" Size=18 Bold=True Italic=true"
                                     << "Times New Roman" << 18.0 << true << true;
        // A unit after the size is ignored.
        QTest::newRow("size with a unit") << "Size=10pt Bold=False"
                                          << "Arial" << 10.0 << false << false;
    }

    void fontPickerStartsOnTheStoredFont()
    {
        QFETCH(QString, text);
        const FontChoice start = fontPickerStart(text);
        QTEST(start.face, "face");
        QTEST(start.size, "size");
        QTEST(start.bold, "bold");
        QTEST(start.italic, "italic");
    }

    void chosenFontIsWrittenBack()
    {
        // The fields are face, size, bold, italic, which is why the expected text has Bold=True
        // and Italic=False.
        const FontChoice choice{QStringLiteral("Times New Roman"), 14, true, false};
        // Each key is set on the text left by the one before; new keys go in front, and a
        // value set at the end of the text keeps the blank that ends an item.
        QCOMPARE(withChosenFont(QStringLiteral("Color=FF0000 Size=12"), choice),
                 QStringLiteral("Default=False Face=\"Times New Roman\" Italic=False Bold=True Color=FF0000 Size=14 "));
        // Quotes inside the face are dropped so that the quoted value stays one item.
        const FontChoice quoted{QStringLiteral("My \"Best\" Font"), 9, false, true};
        QCOMPARE(withChosenFont(QString(), quoted),
                 QStringLiteral("Default=False Face=\"My Best Font\" Size=9 Italic=True Bold=False "));
    }
};

QTEST_GUILESS_MAIN(TestColourAndFontTexts)
#include "test_colour_and_font_texts.moc"
