/*
 * Opens the demo site from the program folder read-only and checks that it has enough content to
 * show the program off. It needs at least three topics with two or more subjects each, twelve
 * pages, contact and external-link rows, and an article holding an HTML table. A second test
 * gathers every picture the demo names, through the Image column or src attributes in Body and
 * Para, and requires each one to exist in the program folder.
 */
#include "common/site_fixture.h"
#include "site_data/database.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace zembra;

class TestDemoSite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void demoSiteIsARealSite()
    {
        auto demo = Database::open(test::programFolder() + "/Demo.zbs", FileKind::SiteFile, Database::Access::ReadOnly);
        QVERIFY2(demo, qPrintable(demo.error()));
        // Counts the distinct Section values within each Category and keeps only categories with
        // two or more.
        auto topics = demo->select("select Category, count(distinct Section) as Subjects from Pages_Article "
                                   "group by Category having count(distinct Section) >= 2");
        QVERIFY(topics);
        QVERIFY(topics->size() >= 3);
        QVERIFY(demo->select("select * from Pages_Article")->size() >= 12);
        QVERIFY(!demo->select("select * from Contact_Emails")->isEmpty());
        QVERIFY(!demo->select("select * from External_Links")->isEmpty());
        QVERIFY(!demo->select("select * from Articles where Body like '%<TABLE%'")->isEmpty());
    }

    void everyPictureItNamesIsShipped()
    {
        auto demo = Database::open(test::programFolder() + "/Demo.zbs", FileKind::SiteFile, Database::Access::ReadOnly);
        QVERIFY(demo);
        QStringList pictures;
        // The capture stops at the next double quote, so only double-quoted src values are
        // collected and single-quoted ones are never checked.
        const QRegularExpression source("src=\"([^\"]+)\"", QRegularExpression::CaseInsensitiveOption);
        const auto pages = demo->select("select Image, Body, Para from Articles");
        QVERIFY(pages);
        for (const Row& page : *pages) {
            if (!page.text("Image").isEmpty())
                pictures << page.text("Image");
            for (const char* field : {"Body", "Para"}) {
                for (const auto& match : source.globalMatch(page.text(field)))
                    pictures << match.captured(1);
            }
        }
        // Requiring at least four pictures keeps the existence loop below from passing on an empty
        // list.
        QVERIFY(pictures.size() >= 4);
        for (const QString& picture : pictures)
            QVERIFY2(QFile::exists(test::programFolder() + "/" + picture), qPrintable(picture));
    }
};

QTEST_GUILESS_MAIN(TestDemoSite)
#include "test_demo_site.moc"
