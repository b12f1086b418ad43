/*
 * Builds the Topic and Subject highlight pages, each listing the published pages filed under a
 * Topic, or under a Topic and Subject, with a linked title, a picture, an intro and a "more..."
 * link. HighlightIndex walks Mini_Articles once and turns each row into a HighlightEntry. It files
 * that entry under a key for its Topic and under a key for its Topic and Subject pair, so both
 * pages reuse the same intro. Create_All_CatSect_Pages takes a gathered index or reads one, then
 * writes every Topic page and after them every Subject page. Each page is rendered by
 * CatSect_Page_HTML and written to the file HighlightFileNames gives it, with one
 * HighlightPageState per kind holding its navigation fragments.
 */
#include "generation/highlight_pages.h"

#include "generation/html_builders.h"
#include "generation/page_file.h"
#include "generation/page_list.h"
#include "generation/page_settings.h"
#include "generation/site_files.h"
#include "generation/text_filters.h"
#include "support/settings_strings.h"
#include "support/trace.h"

#include <optional>

namespace zembra {

namespace {

// Entries are counted from 1, so entries 1 to 10 get a picture and every later entry shows text
// only.
constexpr int EntriesWithPicture = 10;

// Topic and Subject names compare as the site file compares them: letter case of A-Z
// ignored. A Null name matches no name.
QString nameKey(const QVariant& value)
{
    // The two prefixes keep a Null apart from every name, an empty name included. All Nulls share
    // one key, so pages with a Null Topic are grouped together.
    if (value.isNull())
        return QStringLiteral("\x01");
    return QStringLiteral("=") + siteNameKey(value.toString());
}

// A missing key yields a static empty list, so callers can hold the returned reference for as long
// as they like, and a lookup never inserts into the map.
const HighlightEntries& entriesAt(const QHash<QString, HighlightEntries>& map, const QString& key)
{
    static const HighlightEntries none;
    const auto found = map.constFind(key);
    return found == map.constEnd() ? none : *found;
}

// Autointro entries show the body's first picture, left-aligned and without a size. Other entries
// show their Image field, aligned by imageAlign. An imageSize of "Auto" adds no width, while "120"
// gives "width=120". Returns "" when there is no picture. Image_HTML copies the file and reports a
// missing one.
QString entryPicture(BuildContext& context, const HighlightEntry& entry)
{
    if (entry.autointro) {
        if (!entry.bodyHasPicture)
            return QString();
        const QString tag = Image_HTML(context, entry.bodyPictureSource, QString(), entry.link);
        return Table_HTML(QStringLiteral("align=left"),
                          QStringLiteral("<TR VALIGN=TOP>") + Cell_HTML(tag) + QStringLiteral("</TR>"));
    }
    if (entry.image.isNull())
        return QString();
    const QString size =
        entry.imageSize == QLatin1String("Auto") ? QString() : QStringLiteral("width=") + entry.imageSize;
    const QString tag = Image_HTML(context, entry.image.toString(), size, entry.link);
    return Table_HTML(QStringLiteral("align=") + entry.imageAlign,
                      QStringLiteral("<TR VALIGN=TOP>") + Cell_HTML(tag) + QStringLiteral("</TR>"));
}

Status writeHighlightPages(BuildContext& context,
                           PageFileWriter& writer,
                           const ProgressCallback& status,
                           const HighlightIndex& index,
                           HighlightKind kind,
                           const QString& filter)
{
    // The filter is appended as it stands, so it must be empty or begin with a blank and a where
    // clause.
    const bool topics = kind == HighlightKind::Topic;
    // Dereferences site(), which Create_All_CatSect_Pages has already checked for null.
    auto rows = context.site()->select(
        (topics ? QStringLiteral("select * from Pages_Category ") : QStringLiteral("select * from Pages_Section ")) +
        filter);
    if (!rows)
        return rows.failure();
    // Fetched once for all rows. The same names are what the navigation links point at.
    auto files = context.highlightFiles();
    if (!files)
        return files.failure();
    // A fresh state per kind, so fragments cached for Topic pages are never reused on Subject
    // pages.
    HighlightPageState state;
    const QString layout = layoutOf(context);
    for (const Row& row : *rows) {
        const QVariant topic = row.value(QStringLiteral("category"));
        const QVariant subject = row.value(QStringLiteral("Section"));
        const QString name = topics ? topic.toString() : subject.toString();
        if (status)
            status((topics ? QStringLiteral("Creating Topic Highlights '")
                           : QStringLiteral("Creating Subject Highlights '")) +
                       name + QLatin1Char('\''),
                   -1);
        // Topic pages look up by the Topic alone, and Subject pages by the pair. A Topic with no
        // published entries still gets a page, with an empty list.
        const HighlightEntries& entries = topics ? index.of(topic) : index.of(topic, subject);
        auto html = CatSect_Page_HTML(context, state, kind, row, entries, layout);
        if (!html)
            return html.failure();
        const QString file = topics ? (*files)->topicFile(topic) : (*files)->subjectFile(topic, subject);
        // The first failed write ends the loop, so the rows after it get no page.
        if (auto written = writer.writePage(context.tempFolder() + file, *html); !written)
            return written;
    }
    return {};
}

} // namespace

// Works on rows with or without a "link" column. For example, without one, ArtID 42 gives
// "../articles/art-42.htm".
HighlightEntry highlightEntryFrom(const Row& row)
{
    HighlightEntry entry;
    entry.category = row.text(QStringLiteral("Category"));
    entry.section = row.text(QStringLiteral("Section"));
    entry.title = row.text(QStringLiteral("Title"));
    entry.link = row.has(QStringLiteral("link"))
                     ? row.text(QStringLiteral("link"))
                     : QStringLiteral("../articles/art-") + row.text(QStringLiteral("ArtID")) + QStringLiteral(".htm");
    entry.autointro = row.yes(QStringLiteral("autointro"));
    entry.image = row.value(QStringLiteral("Image"));
    entry.imageSize = row.text(QStringLiteral("image_size"));
    entry.imageAlign = row.text(QStringLiteral("image_align"));
    // The intro is made here from the whole body, before the picture's attributes are split off,
    // so the body needs to be read only once.
    if (entry.autointro) {
        QString body = row.text(QStringLiteral("Body"));
        entry.intro = Auto_Intro_Text(body);
        // The tag is searched for before Split_At_Tag is called, so bodies without a picture leave
        // bodyHasPicture false.
        if (indexOfTagNoCase(body, u"<img") >= 0) {
            QString rest;
            const QString attributes = Split_At_Tag(QStringLiteral("img"), body, rest, true);
            entry.bodyHasPicture = true;
            entry.bodyPictureSource = pictureSource(attributes);
        }
    } else {
        entry.intro = row.text(QStringLiteral("Para"));
    }
    return entry;
}

// next() gives a failure, false at the end, or true with the row in current(). Entries keep
// Mini_Articles' order.
Result<HighlightIndex> HighlightIndex::read(const Database& site)
{
    // Walked row by row: the bodies are needed only until their intro is made.
    auto rows = PageList::open(site, QStringLiteral("select * from Mini_Articles"));
    if (!rows)
        return rows.failure();
    HighlightIndex index;
    while (true) {
        auto more = rows->next();
        if (!more)
            return more.failure();
        if (!*more)
            break;
        index.add(rows->current());
    }
    return index;
}

// The entry is copied into both maps. The \x1F between the two keys keeps a Topic and Subject pair
// from merging with a different split of the same text.
void HighlightIndex::add(const Row& page)
{
    const HighlightEntry entry = highlightEntryFrom(page);
    const QString topic = nameKey(page.value(QStringLiteral("Category")));
    const QString subject = nameKey(page.value(QStringLiteral("Section")));
    m_byTopic[topic].append(entry);
    m_bySubject[topic + QLatin1Char('\x1F') + subject].append(entry);
}

const HighlightEntries& HighlightIndex::of(const QVariant& topic) const
{
    return entriesAt(m_byTopic, nameKey(topic));
}

const HighlightEntries& HighlightIndex::of(const QVariant& topic, const QVariant& subject) const
{
    return entriesAt(m_bySubject, nameKey(topic) + QLatin1Char('\x1F') + nameKey(subject));
}

QString Highlight_Entry_HTML(BuildContext& context, const QString& fontSettings, const HighlightEntry& entry, int n)
{
    // Set before the picture is made, so a missing picture is reported with this entry's title.
    context.pageTitle = entry.title; // a missing picture is reported with its page's title
    const QString picture = n <= EntriesWithPicture ? entryPicture(context, entry) : QString();
    const QString title = Table_HTML(
        QStringLiteral("vspace=20"),
        QStringLiteral("<TR VALIGN=TOP>") +
            Cell_HTML(
                Link_HTML(
                    context, fontSettings, QStringLiteral("<B>") + entry.title + QStringLiteral("</B>"), entry.link) +
                QStringLiteral("<!BR><!BR>")) +
            QStringLiteral("</TR>") + Row_HTML(Cell_HTML(QString()), QStringLiteral("height=4")));
    return title + picture + Font_HTML(fontSettings, entry.intro) + QStringLiteral("<BR><a href=") + entry.link +
           QStringLiteral(">more...</a><BR><BR>");
}

QString CatSec_Highlights_HTML(BuildContext& context,
                               const QString& fontSettings,
                               const HighlightEntries& entries,
                               const QString& topic,
                               const QString& subject)
{
    TraceProc(QStringLiteral("CatSec_Highlights_HTML, BuildCategories, Module"),
              topic,
              subject.isEmpty() ? QStringLiteral("Missing") : subject);
    QString rows;
    // The you-are-here row appears only when there are entries and the ShowYouAreHere option is
    // checked. An empty subject gives the Topic form of the text.
    if (!entries.isEmpty() && isChecked(context, ShowYouAreHere)) {
        const QString text = subject.isEmpty()
                                 ? QString(QStringLiteral("<i>Viewing:<!/i> ") + topic + QStringLiteral("</i>"))
                                 : QStringLiteral("<i>Viewing<!/i> > ") + topic + QStringLiteral(" > ") + subject +
                                       QStringLiteral("</i>");
        // A table holding a cell directly, without a row.
        rows = Row_HTML(Cell_HTML(Table_HTML(QString(), Cell_HTML(Font_HTML(fontSettings, text)))));
    }
    int n = 1;
    for (const HighlightEntry& entry : entries) {
        rows += QStringLiteral("<TR VALIGN=TOP>") + Cell_HTML(Highlight_Entry_HTML(context, fontSettings, entry, n)) +
                QStringLiteral("</TR>");
        ++n;
    }
    const QString table = Table_HTML(QStringLiteral("CELLSPACING=1"), rows);
    // The content cell spans three rows in every layout except the layered one.
    const QString span = layoutOf(context) == LayoutLayered ? QString() : QStringLiteral(" ROWSPAN=3");
    return Cell_HTML(table, Background_Attribute(context, context.setting(QStringLiteral("CatPanel1"))) + span);
}

Result<QString> CatSect_Page_HTML(BuildContext& context,
                                  HighlightPageState& state,
                                  HighlightKind kind,
                                  const Row& row,
                                  const HighlightEntries& entries,
                                  const QString& layout)
{
    const QString topic = row.text(QStringLiteral("category"));
    const QString subject = kind == HighlightKind::Subject ? row.text(QStringLiteral("Section")) : QString();
    TraceProc(QStringLiteral("CatSect_Page_HTML, BuildCategories, Module"), topic);
    // Cleared so that warnings raised while the panels are built do not name the previous page's
    // last entry.
    context.pageTitle = QString();
    PanelStyles styles = panelStylesFor(context, layout, topic);
    // These three layouts head the Topic panel "Contents" and stretch the Subject panel over three
    // rows.
    if (layout == LayoutLeftEdge || layout == LayoutChannel || layout == LayoutIndexed) {
        styles.topic.Heading = QStringLiteral("Contents");
        styles.subject.RowSpan = 3;
    }
    const QString font = context.setting(QStringLiteral("DetFontSize"));

    QString topicFragment;
    QString contentFragment;
    QString subjectFragment;
    // The Indexed layout nests the Topic's Subjects inside the Topic panel and names the Subject
    // in the content. The other layouts put the Subjects in a panel of their own and show only the
    // Topic in the content.
    if (layout == LayoutIndexed) {
        // The panel is made through the state's topic cache, keyed by the Topic, and carries the
        // category-links marker.
        auto panel = markedPanel(state.topicPanel, topic, Marker_Category_Links(), [&] {
            return List_Panel_HTML(context, styles.topic, topicList(), topic, false, subjectsOf(topic), QString());
        });
        if (!panel)
            return panel.failure();
        topicFragment = *panel;
        contentFragment = Marker_Content() + CatSec_Highlights_HTML(context, font, entries, topic, subject);
    } else {
        auto panel = markedPanel(state.topicPanel, topic, Marker_Category_Links(), [&] {
            return List_Panel_HTML(context, styles.topic, topicList(), topic, false);
        });
        if (!panel)
            return panel.failure();
        topicFragment = *panel;
        contentFragment = Marker_Content() + CatSec_Highlights_HTML(context, font, entries, topic);
        auto subjects = markedPanel(state.subjectPanel, topic, Marker_Section_Links(), [&] {
            return List_Panel_HTML(
                context, styles.subject, subjectsOf(topic), QString(), isChecked(context, AutoCollapse));
        });
        if (!subjects)
            return subjects.failure();
        subjectFragment = *subjects;
    }

    QString bar;
    if (isChecked(context, RepeatCategories)) {
        const Panel_Style footStyle = footBarStyle(context, styles.topic);
        // The foot bar repeats the Topic list under the page. It is made through the state's
        // cache, keyed by the Topic.
        auto footBar = state.footBar.get(topic, [&]() -> Result<QString> {
            auto list = List_Panel_HTML(context, footStyle, topicList(), topic, isChecked(context, AutoCollapse));
            if (!list)
                return list;
            return footBarHTML(context, {*list, false});
        });
        if (!footBar)
            return footBar.failure();
        bar = *footBar;
    }

    // Keyed by "", so one set of link rows serves every page of this kind.
    auto linkRows = state.linkRows.get(QString(), [&] { return linkRowsHTML(context, styles.links); });
    if (!linkRows)
        return linkRows.failure();
    // int(kind) picks the crumb form: Topic (0) gives " : topic", and Subject (1) gives " : topic
    // > subject".
    return framePageHTML(context,
                         Crumb_Text(int(kind), topic, subject, QString()),
                         {QStringLiteral("CELLPADDING"), QStringLiteral("CELLSPACING"), QStringLiteral("BORDERWIDTH")},
                         {layout, topicFragment, subjectFragment, contentFragment, 4, *linkRows},
                         bar,
                         state.indented);
}

Status Create_All_CatSect_Pages(BuildContext& context,
                                PageFileWriter& writer,
                                const ProgressCallback& status,
                                const HighlightIndex* gathered)
{
    TraceProc(QStringLiteral("Create_All_CatSect_Pages, BuildCategories, Module"));
    // Fails before anything is read or written when no site connection was given.
    if (!context.site())
        return Failure{QStringLiteral("The highlight pages need the site file.")};
    // Holds an index only when none was gathered, so that the reference below always points at a
    // live index.
    std::optional<HighlightIndex> read;
    if (!gathered) {
        auto index = HighlightIndex::read(*context.site());
        if (!index)
            return index.failure();
        read = std::move(*index);
    }
    // The gathered index is used as given and is not read again from the site file.
    const HighlightIndex& index = gathered ? *gathered : *read;
    // With Quick Link, a Topic or Subject holding a single page links straight to it.
    const QString filter = isChecked(context, QuickLink) ? QStringLiteral(" where MultiPage=-1") : QString();
    // Topic pages are written first. If any of them fails, no Subject page is written.
    if (auto written = writeHighlightPages(context, writer, status, index, HighlightKind::Topic, filter); !written)
        return written;
    return writeHighlightPages(context, writer, status, index, HighlightKind::Subject, filter);
}

} // namespace zembra
