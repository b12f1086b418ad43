#pragma once

#include "site_data/database.h"
#include "support/result.h"

#include <QString>
#include <QStringList>

// The moves of the reordering dialog. A move swaps the order number of one item with its
// neighbour's (the item numbered one higher for Up, one lower for Down), parking the item at
// -1 in between; it never renumbers a whole list. Each move is one transaction, so a failure
// or a crash halfway leaves the numbers as they were.
namespace zembra {

enum class MoveDirection
{
    Up = 1,
    Down = -1,
};

// The lists the dialog shows, each re-read after every move, in the order a visitor sees.
Result<QStringList> topicsInOrder(const Database& site);
Result<QStringList> subjectsInOrder(const Database& site, const QString& topic);
Result<QStringList> pagesInOrder(const Database& site, const QString& topic, const QString& subject);
// Page mode ("Navigate by" other than Topic/Subject): the titles of the pages shown in the site.
Result<QStringList> shownPagesInOrder(const Database& site);

// Each gives whether the item moved: false at the top for Up, at number 1 for Down, or when
// no item has that name. Names are matched exactly; with two alike the first page counts.
Result<bool> moveTopic(Database& site, const QString& topic, MoveDirection direction);
Result<bool> moveSubject(Database& site, const QString& topic, const QString& subject, MoveDirection direction);
Result<bool> movePageInSubject(
    Database& site, const QString& topic, const QString& subject, const QString& title, MoveDirection direction);
Result<bool> movePageInPageMode(Database& site, const QString& title, MoveDirection direction);

} // namespace zembra
