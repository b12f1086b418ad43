#pragma once

#include "site_data/database.h"
#include "site_data/field_record.h"

#include <QList>

namespace zembra {

// Every page of the open site in the editor's order (Topic, Subject and page numbers, higher
// first) with one current page and its unsaved edits. Leaving the current page saves it.
class PageSet
{
public:
    explicit PageSet(Database& site) : m_site(site) {}

    // Reads the pages again; the first page becomes current.
    Status refresh();

    int count() const { return int(m_ids.size()); }
    // Position of the current page counted from 0; -1 without one.
    int position() const { return m_position; }
    bool hasCurrent() const { return m_position >= 0; }
    FieldRecord& current() { return m_current; }
    const FieldRecord& current() const { return m_current; }
    qint64 currentId() const { return hasCurrent() ? m_ids.at(m_position) : 0; }
    // The pages' numbers in the editor's order.
    const QList<qint64>& ids() const { return m_ids; }

    // Saves the current page and makes the page at index current (clamped to the set).
    Status moveTo(int index);
    // Writes the current page's pending edits. The editor puts its rich-text documents into
    // the page before it calls any operation that saves or leaves the page.
    Status saveCurrent();
    // Adds a page with the given fields at the end of the set and makes it current.
    Status add(const QVariantMap& fields);
    // Deletes the current page (pending edits are dropped); the next page, or the last one
    // when the deleted page was last, becomes current.
    Status deleteCurrent();

private:
    Status load(int index);

    Database& m_site;
    QList<qint64> m_ids;
    int m_position = -1;
    FieldRecord m_current;
};

} // namespace zembra
