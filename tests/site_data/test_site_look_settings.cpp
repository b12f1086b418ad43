/*
 * Tests the rules for a site's look and the editing of its advanced options. The pure functions
 * cover which layouts each "Navigate by" choice allows, how a chosen layout is stored, case-free
 * layout matching, the fifteen-entry width lists, each layout's panel arrangement and the up/down
 * rules for number boxes. These are called directly. The session tests load a fresh copy of the
 * template through SiteSession and read the stored Options row back through a separate Database
 * connection in storedOption.
 */
#include "common/site_fixture.h"
#include "site_data/layout_settings.h"
#include "site_data/other_value_settings.h"
#include "site_data/site_session.h"

#include <QTemporaryDir>
#include <QTest>

using namespace zembra;

// Registering QList<LayoutPanel> lets QTest use it as the type of a data column.
Q_DECLARE_METATYPE(QList<LayoutPanel>)

class TestSiteLookSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The counter gives each test function its own file in the one shared folder, so a file
        // already used by an earlier function is never reused.
        m_path = test::copyTemplate(m_dir.path(), QString("site%1.zbs").arg(++m_count));
    }

    void navigateByDecidesTheLayouts_data()
    {
        QTest::addColumn<QString>("fileUnder");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QString>("instruction");
        // The expected lists follow allLayouts() order, since found is filled in that order; fewer
        // layouts are allowed as Navigate by narrows from Topic/Subject to Page Title to (None).
        QTest::newRow("Topic/Subject") << "Topic/Subject" << QStringList{"Indexed", "Layered", "Left Edge", "Channel"}
                                       << "Select the layout to suit your needs.";
        QTest::newRow("Page Title")
            << "Page Title" << QStringList{"Indexed", "Layered"}
            << "To use more layouts, close this screen, then set 'Navigate by' to \"Topic/Subject\".";
        QTest::newRow("(None)") << "(None)" << QStringList{"Indexed"}
                                << "To use more layouts, close this screen, then set 'Navigate by' to \"Page "
                                   "Title\" or \"Topic/Subject\".";
    }
    void navigateByDecidesTheLayouts()
    {
        QFETCH(QString, fileUnder);
        QFETCH(QStringList, allowed);
        QFETCH(QString, instruction);
        QStringList found;
        for (const QString& layout : allLayouts()) {
            if (layoutAllowed(layout, fileUnder))
                found << layout;
        }
        QCOMPARE(found, allowed);
        QCOMPARE(layoutInstruction(fileUnder), instruction);
    }

    // A chosen layout that File_Under does not allow is stored as Indexed, not left at the
    // previous value.
    void chosenLayoutIsStoredByTheRule_data()
    {
        QTest::addColumn<QString>("fileUnder");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("left edge by topic") << "Topic/Subject"
                                            << "Left Edge"
                                            << "Left Edge";
        QTest::newRow("channel by topic") << "Topic/Subject"
                                          << "Channel"
                                          << "Channel";
        QTest::newRow("left edge by title") << "Page Title"
                                            << "Left Edge"
                                            << "Indexed";
        QTest::newRow("channel by none") << "(None)"
                                         << "Channel"
                                         << "Indexed";
        QTest::newRow("layered by title") << "Page Title"
                                          << "Layered"
                                          << "Layered";
        QTest::newRow("indexed by none") << "(None)"
                                         << "Indexed"
                                         << "Indexed";
    }
    void chosenLayoutIsStoredByTheRule()
    {
        QFETCH(QString, fileUnder);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        SiteSettings settings;
        settings.setValue("File_Under", fileUnder);
        // Site_Layout starts as Layered, so a row that stores Indexed shows chooseLayout replaced
        // it.
        settings.setValue("Site_Layout", "Layered");
        chooseLayout(settings, chosen);
        QCOMPARE(settings.text("Site_Layout"), stored);
    }

    void storedLayoutIsMatchedWithoutCase()
    {
        QCOMPARE(layoutMatching("left edge"), QString("Left Edge"));
        QCOMPARE(layoutMatching("CHANNEL"), QString("Channel"));
        // Case is ignored but spaces are not, so "Leftedge" matches nothing.
        QCOMPARE(layoutMatching("Leftedge"), QString());
        QCOMPARE(layoutMatching(""), QString());
    }

    void widthListsHoldFifteenEntries_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("second");
        // The second column fixes the entry after from in each list: 50 for Topic, 70 for Subject,
        // 300 for page.
        QTest::newRow("Topic") << TopicWidth.from << TopicWidth.to << TopicWidth.step << "50";
        QTest::newRow("Subject") << SubjectWidth.from << SubjectWidth.to << SubjectWidth.step << "70";
        QTest::newRow("page") << PageWidth.from << PageWidth.to << PageWidth.step << "300";
    }
    void widthListsHoldFifteenEntries()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, step);
        QFETCH(QString, second);
        const QStringList choices = widthChoices(from, to, step);
        QCOMPARE(choices.size(), 15);
        QCOMPARE(choices.first(), QString::number(from));
        QCOMPARE(choices[1], second);
        QCOMPARE(choices.last(), QString::number(to));
    }

    void panelsAreArrangedPerLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("fileUnder");
        QTest::addColumn<bool>("stacked");
        QTest::addColumn<QList<LayoutPanel>>("shown");
        QTest::addColumn<bool>("widths");
        using P = LayoutPanel;
        // Only Layered stacks its panels and hides the width boxes; Channel puts Page before
        // Subject; Page Title drops Subject, and (None) drops Topic as well.
        QTest::newRow("left edge") << "Left Edge"
                                   << "Topic/Subject" << false << QList<P>{P::Topic, P::Subject, P::Page} << true;
        QTest::newRow("channel") << "Channel"
                                 << "Topic/Subject" << false << QList<P>{P::Topic, P::Page, P::Subject} << true;
        QTest::newRow("indexed") << "Indexed"
                                 << "Page Title" << false << QList<P>{P::Topic, P::Page} << true;
        QTest::newRow("indexed, none") << "Indexed"
                                       << "(None)" << false << QList<P>{P::Page} << true;
        QTest::newRow("layered") << "Layered"
                                 << "Topic/Subject" << true << QList<P>{P::Topic, P::Subject, P::Page} << false;
        QTest::newRow("layered by title") << "Layered"
                                          << "Page Title" << true << QList<P>{P::Topic, P::Page} << false;
        QTest::newRow("layered, none") << "Layered"
                                       << "(None)" << true << QList<P>{P::Page} << false;
    }
    void panelsAreArrangedPerLayout()
    {
        QFETCH(QString, layout);
        QFETCH(QString, fileUnder);
        QFETCH(bool, stacked);
        QFETCH(QList<LayoutPanel>, shown);
        QFETCH(bool, widths);
        const PanelArrangement arrangement = arrangementFor(layout, fileUnder);
        QCOMPARE(arrangement.stacked, stacked);
        QCOMPARE(arrangement.shown, shown);
        QCOMPARE(arrangement.panelWidthsShown, widths);
    }

    void upDownButtonsKeepToTheirRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        // Text that is not a number, or is empty, counts as 0, so up gives 1 and down gives 0;
        // down stops at 0 from zero, but a typed -3 is kept on down and rises to -2 on up; blanks
        // around " 7 " are ignored, giving 8 and 6.
        QTest::newRow("number") << "4"
                                << "5"
                                << "3";
        QTest::newRow("zero") << "0"
                              << "1"
                              << "0";
        QTest::newRow("text") << "wide"
                              << "1"
                              << "0";
        QTest::newRow("empty") << ""
                               << "1"
                               << "0";
        QTest::newRow("blanks around") << " 7 "
                                       << "8"
                                       << "6";
        QTest::newRow("typed negative") << "-3"
                                        << "-2"
                                        << "-3";
    }
    void upDownButtonsKeepToTheirRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, up);
        QFETCH(QString, down);
        QCOMPARE(stepUp(text), up);
        QCOMPARE(stepDown(text), down);
    }

    // Opening saves what the editor had pending; only Apply changes Other_Value, and then
    // the site is marked changed.
    void advancedOptionsApplyStoresTheText()
    {
        auto session = open();
        // This name is a pending edit in the session that has not been saved yet.
        session->settings().setValue("Site_Name", "Pending name");
        auto start = beginAdvancedOptions(*session);
        QVERIFY(start);
        // The text handed back is the Other_Value that was stored before any edit.
        QCOMPARE(*start, QString("Show Default Topics=true "));
        // Beginning the edit saves the pending settings first, so the new name is in the file.
        QCOMPARE(storedOption("Site_Name"), QString("Pending name"));
        // Saving that pending edit does not mark the site as changed.
        QVERIFY(!session->gSiteChanged);
        // Only Apply marks the site changed and replaces Other_Value with the given text.
        QVERIFY(applyAdvancedOptions(*session, "txtBorderWidth=\"3\" Show Default Topics=true "));
        QVERIFY(session->gSiteChanged);
        QCOMPARE(storedOption("Other_Value"), QString("txtBorderWidth=\"3\" Show Default Topics=true "));
    }

    void counterAccountIsStoredAndRemoved()
    {
        auto session = open();
        QCOMPARE(counterAccount(*session), QString());
        // Blanks around the number are trimmed before it is stored.
        QVERIFY(setCounterAccount(*session, " 12345 "));
        QCOMPARE(counterAccount(*session), QString("12345"));
        // The account is stored as Counter_Acc_No=value followed by a space, in front of the
        // options already there.
        QCOMPARE(storedOption("Other_Value"), QString("Counter_Acc_No=12345 Show Default Topics=true "));
        QVERIFY(session->gSiteChanged);
        // An empty account removes the Counter_Acc_No entry altogether.
        QVERIFY(setCounterAccount(*session, ""));
        QCOMPARE(storedOption("Other_Value"), QString("Show Default Topics=true "));
    }

    // An account number that would break the settings string or the script is refused and
    // the stored one stays.
    void counterAccountWithUnsafeCharactersIsRefused_data()
    {
        QTest::addColumn<QString>("account");
        QTest::newRow("blank inside") << "12 34";
        QTest::newRow("quote") << "12\"34";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("script") << "1\");alert(1);//";
        QTest::newRow("tag") << "<b>";
    }
    void counterAccountWithUnsafeCharactersIsRefused()
    {
        QFETCH(QString, account);
        auto session = open();
        // A valid account is stored first, so the checks below show that a refused one leaves it
        // in place.
        QVERIFY(setCounterAccount(*session, "777"));
        const auto refused = setCounterAccount(*session, account);
        QVERIFY(!refused);
        // Each refused account fails with an error text and does not replace the stored one.
        QVERIFY(refused.error().startsWith("The account number may hold only letters, digits"));
        QCOMPARE(counterAccount(*session), QString("777"));
        QCOMPARE(storedOption("Other_Value"), QString("Counter_Acc_No=777 Show Default Topics=true "));
    }

private:
    std::unique_ptr<SiteSession> open()
    {
        // Each call loads a new session from m_path, and all of them share the one m_run.
        auto session = SiteSession::load(m_path, m_run);
        if (!session)
            qFatal("%s", qPrintable(session.error()));
        return std::move(*session);
    }
    // A new connection is opened for each call, so it reads what reached the file rather than what
    // a session still holds in memory.
    QString storedOption(const QString& field) const
    {
        auto site = Database::open(m_path, FileKind::SiteFile);
        auto row = site->selectFirst(QString("SELECT %1 FROM Options").arg(field));
        // The Options row is assumed to exist and is read from the first row.
        return (*row)->text(field);
    }

    QTemporaryDir m_dir;
    QString m_path;
    RunState m_run;
    // Counts the test functions run so far and numbers their site files.
    int m_count = 0;
};

QTEST_GUILESS_MAIN(TestSiteLookSettings)
#include "test_site_look_settings.moc"
