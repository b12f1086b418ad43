#pragma once

#include "generation/generation_context.h"
#include "generation/page_frame.h"
#include "support/progress.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zembra {

// One entry of a highlight page: a published page as the Mini_Articles query lists it, with
// its intro already made, so that its Topic page and its Subject page share the work.
struct HighlightEntry
{
    QString category;
    QString section;
    QString title;
    QString link;
    bool autointro = false;
    bool bodyHasPicture = false; // autointro pages show the body's first picture
    QString bodyPictureSource;
    QVariant image; // Null when the page has no picture
    QString imageSize;
    QString imageAlign;
    QString intro; // Auto_Intro_Text of the body, or the intro paragraph as stored
};
using HighlightEntries = QList<HighlightEntry>;

// An entry made from a row of Mini_Articles, or of Pages_Article (its link made from its ArtID).
HighlightEntry highlightEntryFrom(const Row& row);

// The entries of every Topic and Subject, in the order of the published pages.
class HighlightIndex
{
public:
    // Reads every published page from Mini_Articles.
    static Result<HighlightIndex> read(const Database& site);

    // Adds the entry of the next published page, in Mini_Articles' order.
    void add(const Row& page);

    // The entries whose Topic (and Subject) equal the given names, the letter case of A-Z
    // ignored; Null names match each other.
    const HighlightEntries& of(const QVariant& topic) const;
    const HighlightEntries& of(const QVariant& topic, const QVariant& subject) const;

private:
    QHash<QString, HighlightEntries> m_byTopic;
    QHash<QString, HighlightEntries> m_bySubject;
};

// One entry: its title linked to the page, its picture (for the first ten entries only),
// its intro and a "more..." link. n counts the entries of the page from 1.
QString Highlight_Entry_HTML(BuildContext& context, const QString& fontSettings, const HighlightEntry& entry, int n);

// The content cell of a highlight page: the you-are-here row and one row per entry.
// subject: "" on Topic pages (and on Subject pages outside the Indexed layout).
QString CatSec_Highlights_HTML(BuildContext& context,
                               const QString& fontSettings,
                               const HighlightEntries& entries,
                               const QString& topic,
                               const QString& subject = QString());

enum class HighlightKind
{
    Topic = 0,
    Subject = 1,
};

// What the highlight pages of one build share: the navigation panels of the Topic being built.
struct HighlightPageState
{
    FragmentCache topicPanel;
    FragmentCache subjectPanel;
    FragmentCache footBar;
    FragmentCache linkRows;
    IndentMemo indented;
};

// The HTML of one highlight page, in the frame of the article pages. row: a row of
// Pages_Category or Pages_Section.
Result<QString> CatSect_Page_HTML(BuildContext& context,
                                  HighlightPageState& state,
                                  HighlightKind kind,
                                  const Row& row,
                                  const HighlightEntries& entries,
                                  const QString& layout);

// Writes a highlight page for every Topic and every Subject that holds published pages
// (with Quick Link on, only for those holding more than one). status receives
// "Creating Topic Highlights '<Topic>'" and the like. index: the entries gathered while the
// article pages were written; without it they are read from the site file.
class PageFileWriter;
Status Create_All_CatSect_Pages(BuildContext& context,
                                PageFileWriter& writer,
                                const ProgressCallback& status,
                                const HighlightIndex* index = nullptr);

} // namespace zembra
