/*
 * Checks the helpers that read and edit settings strings, which hold space-separated key=value
 * pairs, and the SiteSettings class that keeps such a string in one of its fields. QTest runs each
 * private slot, and every slot ending in _data supplies rows that its namesake slot fetches with
 * QFETCH and checks once per row. The cases expect key matching to ignore case, values to stop at
 * a blank unless quoted, and each written pair to be followed by one blank. Field splitting,
 * counting, style parsing and change tracking are covered by plain QCOMPARE checks.
 */
#include "site_data/site_settings.h"
#include "support/settings_strings.h"

#include <QTest>

using namespace zembra;

class TestSettingsStrings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void getKeyValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("expected");
        // "SIZE" finds "size", so key lookup ignores case.
        QTest::newRow("key in other case") << "size=3 bold=yes "
                                           << "SIZE"
                                           << "d"
                                           << "3";
        QTest::newRow("absent key gives default") << "size=3 bold=yes "
                                                  << "italic"
                                                  << "d"
                                                  << "d";
        // With a null default, a missing key gives an empty string.
        QTest::newRow("absent key without default") << "size=3 "
                                                    << "italic" << QString() << "";
        QTest::newRow("quoted value keeps blanks") << "a=\"x y\" b=1 "
                                                   << "a"
                                                   << ""
                                                   << "x y";
        // A missing closing quote makes the value run to the end of the text.
        QTest::newRow("unclosed quote runs to end") << "a=\"x y"
                                                    << "a"
                                                    << ""
                                                    << "x y";
        QTest::newRow("unquoted value runs to end") << "b=1 a=xyz"
                                                    << "a"
                                                    << ""
                                                    << "xyz";
        // A key that is present but has nothing before the blank gives an empty value, not the
        // default, so presence is told apart from emptiness.
        QTest::newRow("key then blank is empty") << "a= b=1"
                                                 << "a"
                                                 << "d"
                                                 << "";
        // Lookup matches the key anywhere in the text, so "LinkColor" is found inside
        // "txtVLinkColor".
        QTest::newRow("found inside a longer key") << "txtVLinkColor=red "
                                                   << "LinkColor"
                                                   << ""
                                                   << "red";
        QTest::newRow("null text") << QString() << "a"
                                   << "d"
                                   << "d";
        // Keys may contain blanks, and case is still ignored across the whole key.
        QTest::newRow("key with blanks") << "Show Default Topics=false "
                                         << "show default topics"
                                         << "true"
                                         << "false";
    }

    void getKeyValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, defaultValue);
        QFETCH(QString, expected);
        QCOMPARE(GetKeyValue(text, key, defaultValue), expected);
    }

    void setKeyValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("add to empty") << ""
                                      << "k"
                                      << "v"
                                      << "k=v ";
        // New pairs go in front of the existing text, not at the end.
        QTest::newRow("add in front") << "b=1 "
                                      << "k"
                                      << "v"
                                      << "k=v b=1 ";
        QTest::newRow("replace unquoted") << "k=v b=1 "
                                          << "k"
                                          << "w"
                                          << "k=w b=1 ";
        // An empty value removes the pair together with its trailing blank.
        QTest::newRow("remove") << "k=v b=1 "
                                << "k"
                                << ""
                                << "b=1 ";
        QTest::newRow("remove in the middle") << "a=1 k=v b=1 "
                                              << "K"
                                              << ""
                                              << "a=1 b=1 ";
        QTest::newRow("absent and empty leaves text") << "b=1 "
                                                      << "k"
                                                      << ""
                                                      << "b=1 ";
        // The whole quoted value "x y" is replaced, and the blank before b=1 stays.
        QTest::newRow("replace quoted keeps following blank") << "a=\"x y\" b=1 "
                                                              << "a"
                                                              << "z"
                                                              << "a=z b=1 ";
        // A pair at the end without a blank gets one when it is rewritten.
        QTest::newRow("replace value at end") << "b=1 k=v"
                                              << "k"
                                              << "w"
                                              << "b=1 k=w ";
        // Quotes in the value are written as they are passed in; nothing is added or escaped.
        QTest::newRow("value written as passed") << "k=v "
                                                 << "k"
                                                 << "\"two words\""
                                                 << "k=\"two words\" ";
    }

    void setKeyValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(SetKeyValue(text, key, value), expected);
    }

    void fieldsAndCounts()
    {
        QCOMPARE(GetField("my.site.zbs", ".", 0), QString("my"));
        QCOMPARE(GetField("my.site.zbs", ".", 2), QString("zbs"));
        // An index past the last field gives a null QString.
        QCOMPARE(GetField("my.site.zbs", ".", 5), QString());
        QCOMPARE(GetField("plain", ".", 0), QString("plain"));
        // The separator matches "PX" although "px" is passed, so splitting ignores case.
        QCOMPARE(GetField("120PX;", "px", 0), QString("120"));
        // The trailing blank counts as a separator, so "a=1 b=2 " holds 2.
        QCOMPARE(CountOf("a=1 b=2 ", " "), 2);
        QCOMPARE(CountOf("", " "), 0);
        // CountOf counts the places GetField cuts at, so fields 0 to CountOf are all there are.
        QCOMPARE(CountOf("aaaaa", "AA"), 2);
        // "aaaaa" is cut at positions 0 and 2, which leaves the fields "", "" and "a", so field 2
        // is "a".
        QCOMPARE(GetField("aaaaa", "AA", 2), QString("a"));
    }

    void styleValues()
    {
        // The name includes ": " and matches "HEIGHT: " in any case, and the value stops at the
        // following ";" or at the end of the text.
        QCOMPARE(GetStyleValue("WIDTH: 120px; HEIGHT: 80px", "height: "), QString("80px"));
        QCOMPARE(GetStyleValue("HEIGHT: 80px", "WIDTH: ", "none"), QString("none"));
    }

    void styleToSizeAttributes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("expected");
        // The px suffix is dropped, and the style attribute becomes WIDTH= and HEIGHT= pairs, each
        // followed by a blank.
        QTest::newRow("both sizes") << "src=\"a.gif\" style=\"WIDTH: 120px; HEIGHT: 80px\""
                                    << "src=\"a.gif\" WIDTH=120 HEIGHT=80 ";
        QTest::newRow("width only") << "src=\"a.gif\" style=\"WIDTH: 120px\""
                                    << "src=\"a.gif\" WIDTH=120 ";
        // With no style, the expected output is the input with one added blank in front.
        QTest::newRow("no style: placeholders added in front, then removed") << "src=\"a.gif\" "
                                                                             << " src=\"a.gif\" ";
    }

    void styleToSizeAttributes()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, expected);
        QCOMPARE(StyleToSizeAttributes(attributes), expected);
    }

    void siteSettingsTrackChanges()
    {
        SiteSettings settings;
        // Field names are matched in any case: "OTHER_VALUE" and "other_value" below refer to this
        // same field.
        settings.setValue("Other_Value", "txtLinkColor=green ");
        settings.clearChanges();
        // otherValue reads one key from the Other_Value string, so "txtlinkcolor" finds
        // "txtLinkColor" and gives "green".
        QCOMPARE(settings.otherValue("txtlinkcolor", "BLUE"), QString("green"));
        QCOMPARE(settings.otherValue("txtVLinkColor", "BLUE"), QString("BLUE"));
        settings.setValue("OTHER_VALUE", "txtLinkColor=green ");
        QVERIFY(settings.changedFields().isEmpty()); // same value: no change
        // Writing one key rewrites the whole Other_Value string, so that field is reported as
        // changed under the name it was first set with.
        settings.setOtherValue("Last_Tab_No", "2");
        QCOMPARE(settings.changedFields(), QStringList{"Other_Value"});
        // The new pair goes in front of the existing one, as SetKeyValue does.
        QCOMPARE(settings.text("other_value"), QString("Last_Tab_No=2 txtLinkColor=green "));
    }
};

// Runs all the test slots with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestSettingsStrings)
#include "test_settings_strings.moc"
