#pragma once

#include "site_data/database.h"
#include "site_data/field_record.h"
#include "support/messages.h"

#include <QList>
#include <QString>

// What the e-mail and external links dialog does to data: the two lists of links it steps
// through and edits, and the link filled in from another site file.
namespace zembra {

inline const QString DeleteLinkQuestion = QStringLiteral("Are you sure you want to delete this link?");
inline const QString DeleteEmailQuestion = QStringLiteral("Are you sure you want to delete this email address?");
inline const QString NotASiteFileMessage = QStringLiteral("Can not read format of file selected. ");
inline const QString NeverPublishedMessage =
    QStringLiteral("The site you've selected has not been published or has no published information saved. You will "
                   "either have to publish this site or enter the information manually");

// One list of a site's links in table order, with one current row and its edits not yet
// written, as the dialog steps through it: the e-mail links (Contact_Address: Text, Email) or
// the links to other sites (External_Sites: Name, Link, Filename, ZBR). Leaving a row, or
// starting a new one, writes the row's edits; a new row is added to the table when it is
// written, and only when something was put into it.
class LinkRows final
{
public:
    static LinkRows emailAddresses(Database& site) { return LinkRows(site, QStringLiteral("Contact_Address")); }
    static LinkRows externalSites(Database& site) { return LinkRows(site, QStringLiteral("External_Sites")); }

    // Reads the rows again; the first one becomes current.
    Status refresh();

    int count() const { return int(m_ids.size()); }
    // The current row counted from 0; count() while a new row is being filled in; -1 without one.
    int position() const { return m_position; }
    bool hasCurrent() const { return m_position >= 0; }
    bool isAdding() const { return m_adding; }
    FieldRecord& current() { return m_current; }
    const FieldRecord& current() const { return m_current; }

    // Writes the current row and makes the row at index current (kept inside the list).
    Status moveTo(int index);
    Status movePrevious() { return moveTo(m_position - 1); }
    Status moveNext() { return moveTo(m_position + 1); }
    // Writes the current row's edits; a new row is added (or dropped when left empty).
    Status saveCurrent();
    // AddRecord: the current row is written, then an empty new row becomes current.
    Status add();
    // DeleteRecord: asks the question (Yes, No; "Delete this record"); on Yes a new row is
    // given up (the last row becomes current) or the current row deleted (the next row, or
    // the last, becomes current). Gives whether a row went; a failure is shown as
    // "Delete record : " and its reason.
    Result<bool> deleteCurrent(const QString& question, MessageSink& messages);
    // Cancel: the current row's edits are dropped (rows written before stay written).
    void discardEdits();

private:
    LinkRows(Database& site, QString table) : m_site(site), m_table(std::move(table)) {}
    Status load(int index);
    Status removeCurrent();

    Database& m_site;
    QString m_table;
    QList<qint64> m_ids;
    int m_position = -1;
    bool m_adding = false;
    FieldRecord m_current;
};

// What Select_Linked_Site found in the chosen file.
enum class LinkedSite
{
    NoFile,         // no file was chosen
    Filled,         // name, address and flag were filled in
    NeverPublished, // the site has no published address: its message was shown
    NoSettingsRow,  // the file has no settings row: only its path was kept
    NotASiteFile,   // the file could not be read as a site file: its message was shown
};

// Select_Linked_Site, once a file is chosen: fills an external link (Name, Link, Filename,
// ZBR) from another site file, which is opened read-only and never changed. The address is
// account_address, "/", ftp_dir, "articles/art-", the home page and ".htm"; the name is the
// site's name followed by one blank.
LinkedSite Select_Linked_Site(const QString& chosenPath, FieldRecord& link, MessageSink& messages);

} // namespace zembra
