/*
 * Checks the preview of a single page. An unpublished page yields an empty path, one message
 * asking to tick 'Publish this page', and no file. A published page is written to the temp folder
 * with the logo beside it, and a later full build writes the same text for that page.
 */
#include "build_fixture.h"
#include "generation/page_preview.h"
#include "ordering/order_numbers.h"

#include <QTest>

using namespace zembra;

class TestPagePreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unpublishedPageIsNotWritten()
    {
        test::BuildFixture fixture;
        const qint64 page = fixture.addPage({{"Title", "Draft"}, {"Show_Page", 0}});
        // A successful result with an empty path means nothing was written, and the preview does
        // not count this as a failure.
        const auto path = Preview_Page(fixture.session(), fixture.context(), fixture.messages, page);
        QVERIFY(path);
        QCOMPARE(*path, QString());
        QCOMPARE(fixture.messages.shown().size(), 1);
        QCOMPARE(fixture.messages.shown().front().text,
                 QString("Can not view this page, check that 'Publish this page' is ticked."));
        QVERIFY(!fixture.exists(QString("articles/art-%1.htm").arg(page)));
    }

    // The preview of a page is the page the whole build writes, with the logo beside it.
    void previewIsThePageOfTheSite()
    {
        test::BuildFixture fixture;
        fixture.addPage({{"Title", "Home"}});
        const qint64 page = fixture.addPage({{"Title", "Fish and Chips"}, {"Category", "Food"}});
        // Order numbers are refreshed before previewing, since the preview reads the ordered page
        // list.
        QVERIFY(Refresh_Order_Numbers(fixture.session()));
        const auto path = Preview_Page(fixture.session(), fixture.context(), fixture.messages, page);
        QVERIFY2(path, qPrintable(path.error()));
        QCOMPARE(*path, fixture.tempFolder() + QString("articles/art-%1.htm").arg(page));
        const QString preview = fixture.page(QString("articles/art-%1.htm").arg(page));
        QVERIFY(preview.contains("Fish and Chips"));
        QVERIFY(fixture.exists("images/zbr_logo.gif"));
        QVERIFY(fixture.messages.shown().isEmpty());

        // The full build rewrites the file; equal text shows the preview is the same page the
        // build produces.
        QCOMPARE(fixture.view().outcome, ViewResult::Outcome::Built);
        QCOMPARE(fixture.page(QString("articles/art-%1.htm").arg(page)), preview);
    }
};

QTEST_GUILESS_MAIN(TestPagePreview)
#include "test_page_preview.moc"
