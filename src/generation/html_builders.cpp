#include "generation/html_builders.h"

#include "generation/text_filters.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/settings_strings.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <QDir>
#include <QHash>
#include <QUrl>
#include <QVarLengthArray>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zembra {

namespace {

bool isTrue(const QString& value)
{
    return value.toLower() == QLatin1String("true");
}

// The Other_Value check boxes hold 0 or 1.
bool optionIsOne(const BuildContext& context, const QString& key, const QString& defaultValue)
{
    return context.GetOtherValue(key, defaultValue).trimmed() == QLatin1String("1");
}

// A setting written into a double-quoted attribute: its own double quotes would end the value early.
QString quotedAttributeText(QString text)
{
    return text.replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

} // namespace

namespace {

using LineEnds = QVarLengthArray<qsizetype, 64>; // positions of the CR of each CR LF

// Every LF preceded by a CR. Called on every nested block of every page over mostly short
// lines, so the LFs are looked for eight characters at a time rather than one search per line.
LineEnds lineEndsOf(QStringView text)
{
    LineEnds lineEnds;
    const char16_t* chars = text.utf16();
    const qsizetype size = text.size();
    const auto take = [&](qsizetype lineFeed) {
        if (lineFeed > 0 && chars[lineFeed - 1] == u'\r')
            lineEnds.append(lineFeed - 1);
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lineFeeds = _mm_set1_epi16(u'\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        // Two mask bits per character.
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(block, lineFeeds)));
        while (mask != 0) {
            take(i + std::countr_zero(mask) / 2);
            mask &= mask - 1;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < size; ++i) {
        if (chars[i] == u'\n')
            take(i);
    }
    return lineEnds;
}

qsizetype lineCount(QStringView text, const LineEnds& lineEnds)
{
    const qsizetype lastStart = lineEnds.isEmpty() ? 0 : lineEnds.last() + CrLf.size();
    return lineEnds.size() + (lastStart < text.size() ? 1 : 0);
}

// Appends the text with n spaces before each of its lines, in one pass into room made once.
void appendIndented(QString& out, QStringView text, int n, const LineEnds& lineEnds)
{
    const qsizetype written = out.size();
    out.resize(written + text.size() + lineCount(text, lineEnds) * n);
    QChar* target = out.data() + written;
    const QChar* in = text.data();
    qsizetype start = 0;
    const auto copyLine = [&](qsizetype end) {
        for (int i = 0; i < n; ++i)
            *target++ = u' ';
        std::copy(in + start, in + end, target);
        target += end - start;
    };
    for (const qsizetype lineEnd : lineEnds) {
        copyLine(lineEnd + CrLf.size());
        start = lineEnd + CrLf.size();
    }
    if (start < text.size())
        copyLine(text.size());
}

// head, then the body indented by n spaces and ended with CR LF, then tail: the shape of
// every nested block, appended with outer more blanks on every line. Pages nest these many
// levels deep, so the block is written straight into room made once instead of through
// indented copies of the body.
void appendIndentedBlock(QString& out, const QString& head, const QString& body, int n, QStringView tail, int outer)
{
    const LineEnds lineEnds = lineEndsOf(body);
    const bool endsLine = body.endsWith(CrLf);
    const qsizetype bodyLines = lineCount(body, lineEnds);
    out.reserve(out.size() + head.size() + body.size() + bodyLines * (n + outer) +
                (endsLine ? 0 : outer + CrLf.size()) + tail.size() + 8 * outer);
    if (outer == 0) {
        out += head;
        appendIndented(out, body, n, lineEnds);
    } else {
        appendIndented(out, head, outer, lineEndsOf(head));
        appendIndented(out, body, n + outer, lineEnds);
    }
    if (!endsLine) {
        // An empty body still leaves a line of its own, which takes only the outer blanks.
        if (body.isEmpty())
            out.append(QString(outer, u' '));
        out += CrLf;
    }
    if (outer == 0)
        out += tail;
    else
        appendIndented(out, tail, outer, lineEndsOf(tail));
}

QString indentedBlock(const QString& head, const QString& body, int n, QStringView tail)
{
    QString out;
    appendIndentedBlock(out, head, body, n, tail, 0);
    return out;
}

const QStringView TableTail = u" </TBODY>\r\n</TABLE>\r\n";
const QStringView RowHead = u"<TR VALIGN=TOP >\r\n";
const QStringView RowTail = u"</TR>\r\n";

} // namespace

QString tableHead(const QString& attributes)
{
    return QStringLiteral("<TABLE ") + attributes + QStringLiteral(">") + CrLf + QStringLiteral(" <TBODY>") + CrLf;
}

QStringView tableTail()
{
    return TableTail;
}

QStringView rowHead()
{
    return RowHead;
}

QStringView rowTail()
{
    return RowTail;
}

QString Indent_Text(const QString& text, int n)
{
    QString result;
    appendIndented(result, text, n, lineEndsOf(text));
    return result;
}

void appendIndentedText(QString& out, QStringView text, int n)
{
    appendIndented(out, text, n, lineEndsOf(text));
}

QString Table_HTML(const QString& attributes, const QString& body)
{
    return indentedBlock(tableHead(attributes), body, 2, TableTail);
}

void appendIndentedTable(QString& out, const QString& attributes, const QString& body, int n)
{
    appendIndentedBlock(out, tableHead(attributes), body, 2, TableTail, n);
}

QString Row_HTML(const QString& content, const QString& attributes)
{
    return indentedBlock(
        QStringLiteral("<TR VALIGN=TOP ") + attributes + QStringLiteral(">") + CrLf, content, 1, RowTail);
}

QString Cell_HTML(const QString& content, const QString& attributes)
{
    return indentedBlock(QStringLiteral("<TD ") + attributes + QStringLiteral(">") + CrLf, content, 1, u"</TD>\r\n");
}

QString Center_HTML(const QString& text)
{
    return QStringLiteral("<CENTER>") + CrLf + text + New_Line(text) + QStringLiteral("</CENTER>") + CrLf;
}

int Font_Size_Number(const QString& size)
{
    bool numeric = false;
    const double value = size.trimmed().toDouble(&numeric);
    if (!numeric || !std::isfinite(value))
        return 4;
    const double n = std::round(value);
    if (n >= 0 && n <= 8)
        return 1;
    if (n >= 9 && n <= 10)
        return 2;
    if (n >= 11 && n <= 12)
        return 3;
    if (n >= 13 && n <= 16)
        return 4;
    if (n >= 17 && n <= 26)
        return 5;
    if (n >= 27 && n <= 36)
        return 6;
    return 7;
}

namespace {

// What Font_HTML puts before and after its text.
struct FontTags
{
    QString opening;
    QString closing;
};

FontTags fontTagsFor(const QString& fontSettings)
{
    FontTags tags;
    QString closing;
    if (isTrue(GetKeyValue(fontSettings, QStringLiteral("italic"), QStringLiteral("false")))) {
        tags.opening += QStringLiteral("<i>");
        closing += QStringLiteral("</i>");
    }
    if (isTrue(GetKeyValue(fontSettings, QStringLiteral("bold"), QStringLiteral("false")))) {
        tags.opening += QStringLiteral("<b>");
        closing += QStringLiteral("</b>");
    }
    QString attributes =
        QStringLiteral("Size=") +
        QString::number(Font_Size_Number(GetKeyValue(fontSettings, QStringLiteral("Size"), QStringLiteral("16"))));
    const QString colour = GetKeyValue(fontSettings, QStringLiteral("Color"));
    if (!colour.isEmpty())
        attributes += QStringLiteral(" Color=") + colour;
    attributes += QStringLiteral(" Face=\"") +
                  GetKeyValue(fontSettings, QStringLiteral("Face"), QStringLiteral("Arial")) + QStringLiteral("\"");
    tags.opening += QStringLiteral("<FONT ") + attributes + QStringLiteral(">");
    tags.closing = QStringLiteral("</FONT>") + closing;
    return tags;
}

// A site uses a handful of font settings over and over: each is taken apart once.
const FontTags& cachedFontTags(const QString& fontSettings)
{
    constexpr qsizetype MostSettingsKept = 64;
    thread_local QHash<QString, FontTags> known;
    if (const auto found = known.constFind(fontSettings); found != known.constEnd())
        return *found;
    if (known.size() >= MostSettingsKept)
        known.clear();
    return *known.insert(fontSettings, fontTagsFor(fontSettings));
}

} // namespace

QString Font_HTML(const QString& fontSettings, const QString& text)
{
    if (fontSettings.isEmpty())
        return text;
    const FontTags& tags = cachedFontTags(fontSettings);
    return tags.opening + text + tags.closing;
}

QString Link_HTML(const BuildContext& context, const QString& fontSettings, const QString& text, const QString& address)
{
    QString font = fontSettings;
    if (optionIsOne(context, QStringLiteral("chkUseActiveLinkColors"), QStringLiteral("0")))
        font = SetKeyValue(font, QStringLiteral("Color"), QString());
    return QStringLiteral("<A HREF='") + Safe_Chars(address) + QStringLiteral("'>") + Font_HTML(font, text) +
           QStringLiteral("</A>");
}

QString imageFieldPath(const QString& source)
{
    return source.left(7).toLower() == QLatin1String("file://") ? source.mid(7) : source;
}

QString Image_HTML(BuildContext& context, const QString& source, const QString& attributes, const QString& link)
{
    if (source.isEmpty())
        return QString();
    const QString path = imageFieldPath(source);
    const QString name = FileNameOf(path);
    QString tag =
        QStringLiteral("<IMG ") + attributes + QStringLiteral(" SRC='") + imagesAddress(name) + QStringLiteral("'>");
    if (!link.isEmpty())
        tag = Link_HTML(context, QStringLiteral("1"), tag, link);
    // A picture that cannot be copied keeps its tag; the page still builds.
    if (context.copyPicture(path) != BuildContext::CopyOutcome::Copied && context.firstReportOf(path))
        context.messages().inform(missingImageWarning(path, context.pageTitle), ProgramTitle, MessageIcon::Warning);
    return tag + CrLf;
}

QString Background_Attribute(BuildContext& context, const QString& value, const std::optional<QString>& fallback)
{
    QString background = value;
    if (background == QLatin1String(" ")) {
        if (!fallback)
            return QString();
        background = *fallback;
    }
    if (background.contains(QLatin1Char('.'))) {
        if (!FileExists(background))
            return QString();
        (void)context.copyPicture(background); // a failed copy leaves the attribute as it is
        return QStringLiteral(" BACKGROUND=\"") + imagesAddress(FileNameOf(background)) + QStringLiteral("\"");
    }
    return QStringLiteral(" BGCOLOR=") + background;
}

QString
Attribute_HTML(const BuildContext& context, const QString& key, const QString& defaultValue, const QString& name)
{
    const QString attribute = (name.isEmpty() ? key : name).toUpper();
    return QStringLiteral(" ") + attribute + QStringLiteral("=\"") +
           context.GetOtherValue(QStringLiteral("txt") + key, defaultValue) + QStringLiteral("\" ");
}

QString Crumb_Text(int level, const QString& topic, const QString& subject, const QString& title)
{
    switch (level) {
    case 0:
        return QStringLiteral(" : ") + topic;
    case 1:
        return QStringLiteral(" : ") + topic + QStringLiteral(" > ") + subject;
    case 2:
        return QStringLiteral(" : ") + topic + QStringLiteral(" > ") + subject + QStringLiteral(" > ") + title;
    default:
        return QString();
    }
}

namespace {

// The head up to the site's name in the title.
QString headOpening(const BuildContext& context)
{
    return QStringLiteral("<HTML>") + CrLf + Marker_Generated_Site() + CrLf + QStringLiteral("<HEAD>") + CrLf +
           QStringLiteral("<TITLE>") + context.setting(QStringLiteral("Site_Name"));
}

// The head from the end of the title on, to the BODY tag's line and the centring.
QString headClosing(const BuildContext& context, bool withSuffix)
{
    QString margins;
    if (withSuffix) {
        const QString zero = QStringLiteral("0");
        margins = Attribute_HTML(context, QStringLiteral("MARGINHEIGHT"), zero) +
                  Attribute_HTML(context, QStringLiteral("TOPMARGIN"), zero) +
                  Attribute_HTML(context, QStringLiteral("MARGINWIDTH"), zero) +
                  Attribute_HTML(context, QStringLiteral("LEFTMARGIN"), zero);
    } else {
        margins = QStringLiteral(" MARGINHEIGHT=\"0\" TOPMARGIN=\"0\" MARGINWIDTH=\"0\" LEFTMARGIN=\"0\" ");
    }

    // The site background: a picture's full path, else a colour. The whole-site build copies the picture.
    const QString siteBackground = context.setting(QStringLiteral("Background_Image"));
    const QString background =
        QDir::isAbsolutePath(siteBackground)
            ? QStringLiteral("BACKGROUND=\"../images/") + FileNameOf(siteBackground) + QStringLiteral("\">")
            : QStringLiteral("BGCOLOR=\"") + siteBackground + QStringLiteral("\">");

    const bool centred = context.GetOtherValue(QStringLiteral("cmbSiteAlignment"), QStringLiteral("Left")).toUpper() ==
                         QLatin1String("CENTER");

    const QString blue = QStringLiteral("BLUE");
    return QStringLiteral("</TITLE>") + CrLf + QStringLiteral("</HEAD>") + CrLf + CrLf +
           QStringLiteral("<meta name=\"Author\" content=\"Zembra\">") + CrLf +
           QStringLiteral("<meta name=\"ROBOTS\" CONTENT=\"ALL\">") + CrLf +
           QStringLiteral("<meta name=\"description\" content=\"") +
           quotedAttributeText(context.setting(QStringLiteral("Site_Description"))) + QStringLiteral("\">") + CrLf +
           QStringLiteral("<meta name=\"keywords\" content=\"") +
           quotedAttributeText(context.setting(QStringLiteral("Site_Keywords"))) + QStringLiteral("\">") + CrLf + CrLf +
           QStringLiteral("<BODY ") +
           Attribute_HTML(context, QStringLiteral("ActiveLinkColor"), blue, QStringLiteral("ALINK")) +
           Attribute_HTML(context, QStringLiteral("VLinkColor"), blue, QStringLiteral("VLINK")) +
           Attribute_HTML(context, QStringLiteral("LinkColor"), blue, QStringLiteral("LINK")) + margins +
           QStringLiteral(" ") + background + CrLf + (centred ? QStringLiteral("  <CENTER>") : QString()) + CrLf;
}

} // namespace

QString Document_Head_HTML(const BuildContext& context, const std::optional<QString>& suffix)
{
    // All but the title's suffix is the same on every page.
    const QString opening =
        context.settingsFragment(QStringLiteral("head opening"), [&] { return headOpening(context); });
    const QString closing =
        context.settingsFragment(suffix ? QStringLiteral("head closing, page margins") : QStringLiteral("head closing"),
                                 [&] { return headClosing(context, suffix.has_value()); });
    return opening + suffix.value_or(QString()) + closing;
}

QString Home_Link_HTML(BuildContext& context)
{
    // The picture is copied (or reported missing) the first time; later pages share the link.
    return context.settingsFragment(QStringLiteral("Home_Link_HTML"), [&]() -> QString {
        return Image_HTML(context,
                          context.setting(QStringLiteral("Banner")),
                          QString(),
                          QStringLiteral("../articles/art-") + context.homePageId() + QStringLiteral(".htm")) +
               CrLf;
    });
}

namespace {

QString footerAdvert(const BuildContext& context)
{
    if (!optionIsOne(context, QStringLiteral("chkAddTollwickAdvert"), QStringLiteral("1")))
        return Marker_Advert_Box() + CrLf + QStringLiteral("<!-- User choosen not to show Tollwick advert -->");

    const QString address = makersWebAddress();
    const QString shownAddress = address.mid(address.indexOf(QLatin1String("://")) + 3);
    const QString innerCell =
        Cell_HTML(QStringLiteral("<FONT SIZE=-1>Site generated by <b>Zembra</b> ") + QStringLiteral("<BR>") +
                      QStringLiteral("Visit <a href='") + address + QStringLiteral("'>") + shownAddress +
                      QStringLiteral("</a>  for your free evaluation copy.</FONT></CENTRE>"),
                  QStringLiteral("Align=CENTER"));
    const QString box =
        Center_HTML(Table_HTML(QStringLiteral("WIDTH=350 COLOR=GRAY BGCOLOR=LIGHTBLUE BORDER=1"), Row_HTML(innerCell)));
    const QString outer =
        Table_HTML(QStringLiteral("WIDTH=") + context.setting(QStringLiteral("TotalWidth")), Row_HTML(Cell_HTML(box)));
    return QStringLiteral("<BR>") + CrLf + QStringLiteral("<BR>") + CrLf + QStringLiteral("<BR>") + CrLf +
           Marker_Advert_Box() + outer;
}

} // namespace

QString Footer_Advert_HTML(const BuildContext& context)
{
    return context.settingsFragment(QStringLiteral("Footer_Advert_HTML"), [&] { return footerAdvert(context); });
}

QString Document_End_HTML()
{
    return QStringLiteral("</BODY>") + CrLf + Marker_Generated_Site() + CrLf + QStringLiteral("</HTML>") + CrLf;
}

QString Body_Tag_HTML(BuildContext& context)
{
    const QString panel = context.setting(QStringLiteral("CatPanel1"));
    QString attributes;
    if (panel == QLatin1String(" ")) {
        attributes = Background_Attribute(context, context.setting(QStringLiteral("Background_Image")));
        const QString key = QStringLiteral("BACKGROUND");
        const QString picture = GetKeyValue(attributes, key);
        // The editors show the copy in the generated site's images folder.
        if (!picture.isEmpty())
            attributes = SetKeyValue(attributes, key, context.imagesFolder() + FileNameOf(picture));
    } else if (panel.contains(QLatin1Char('.'))) {
        attributes = FileExists(panel) ? QStringLiteral("BACKGROUND=") + panel : QString();
    } else {
        attributes = QStringLiteral("BGCOLOR=") + panel;
    }
    return QStringLiteral("<BODY ") + attributes + QStringLiteral(">");
}

QString Style_Block_HTML(const BuildContext& context)
{
    const QString detailFont = context.setting(QStringLiteral("DetFontSize"));
    const QString size = GetKeyValue(detailFont, QStringLiteral("size"), QStringLiteral("10"));
    const QString face = GetKeyValue(detailFont, QStringLiteral("face"), QStringLiteral("arial"));
    // Without a colour of its own the text is black, as a page without a FONT colour shows it.
    const QString colour = GetKeyValue(detailFont, QStringLiteral("color"), QStringLiteral("000000"));
    return QStringLiteral("<style> body { ") + QStringLiteral(" color : #") + colour + QStringLiteral(" ; ") +
           QStringLiteral(" font-size : ") + size + QStringLiteral("pt ; ") + QStringLiteral(" font-family : ") + face +
           QStringLiteral(" ; ") + QStringLiteral(" } </style> ");
}

QString imagesAddress(const QString& fileName)
{
    // Blanks, quotes, "#", "%" and letters outside ASCII are percent-encoded (as UTF-8, the
    // file names' encoding here), so the address works unquoted in any attribute and on any
    // web server; a plain name stays as it is.
    static const QByteArray keep = QByteArrayLiteral("!$()*+,;:@~[]");
    return QStringLiteral("../images/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName, keep));
}

} // namespace zembra
