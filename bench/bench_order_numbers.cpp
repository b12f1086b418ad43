// Numbers 10,000 new pages (100 Topics x 5 Subjects x 20 pages), then runs the pass again
// with nothing to number. Targets: under 1 s and under 50 ms.
#include "common/site_fixture.h"
#include "ordering/order_numbers.h"

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace zembra;

namespace {

// Inserts count pages in one transaction, reusing one prepared statement, and gives only Title,
// Category and Section. For i = 237: topic 37, subject (237 / 100) % 5 = 2, so "Subject 37-2".
// Subject names carry the topic's number, so each of the 500 is distinct; at 10,000 pages each
// gets 20.
void addPages(Database& site, int count)
{
    const Status status = site.transaction([&]() -> Status {
        QSqlQuery insert = site.newQuery();
        insert.prepare("INSERT INTO Articles (Title, Category, Section) VALUES (?, ?, ?)");
        for (int i = 0; i < count; ++i) {
            const int topic = i % 100;
            const int subject = (i / 100) % 5;
            // The first failing row's status ends the loop and becomes the transaction's status.
            if (auto s = site.run(insert,
                                  {QString("Page %1").arg(i),
                                   QString("Topic %1").arg(topic),
                                   QString("Subject %1-%2").arg(topic).arg(subject)});
                !s)
                return s;
        }
        return {};
    });
    if (!status)
        qFatal("%s", qPrintable(status.error()));
}

// Gives milliseconds; a failed pass stops the program through qFatal.
double timeNumbering(Database& site)
{
    QElapsedTimer timer;
    timer.start();
    if (auto status = Assign_Order_Numbers(site); !status)
        qFatal("%s", qPrintable(status.error()));
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int pages = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    QTemporaryDir dir;
    auto site = Database::open(test::copyTemplate(dir.path()), FileKind::SiteFile);
    if (!site)
        qFatal("%s", qPrintable(site.error()));
    addPages(*site, pages);

    const double first = timeNumbering(*site);
    // Same database as the first pass, so this times a pass with nothing left to number.
    const double second = timeNumbering(*site);
    std::printf("order numbers: %d new pages numbered in %.1f ms (target < 1000 ms)\n", pages, first);
    std::printf("order numbers: second run with nothing to number in %.1f ms (target < 50 ms)\n", second);
    const bool met = first < 1000.0 && second < 50.0;
    std::printf("order numbers: targets %s\n", met ? "met" : "NOT met");
    // Exits nonzero when either target is missed.
    return met ? 0 : 1;
}
