/*
 * Text helpers for the build that work on stored page HTML. They find tags while ignoring case,
 * split text at a tag, read a tag's inner HTML, make an automatic intro from a body, and decode
 * entities in attribute values. They also read img sources, list the local picture sources of a
 * text, and rewrite the paths of pictures while copying them. localPictureSources and
 * Fix_Image_Paths both walk img tags through splitAtTag and pictureSource, so the site check reads
 * a picture's source just as the build does.
 */
#include "generation/text_filters.h"

#include "generation/html_builders.h"
#include "generation/markers.h"
#include "support/paths.h"
#include "support/program_names.h"
#include "support/settings_strings.h"
#include "support/text.h"

#include <algorithm>
#include <optional>

#include <QUrl>

namespace zembra {

namespace {

constexpr int IntroVisibleCharacters = 350;
constexpr int IntroWordBreakAfter = 400;

// Split_At_Tag that also tells a tag with no attributes from no tag at all.
std::optional<QString> splitAtTag(const QString& tag, QString& html, QString& rest, bool attributesOnly)
{
    // The trailing space means a bare "<img>" is not found, but "<img >" is found and gives an
    // empty string.
    const QString pattern = QStringLiteral("<") + tag + QStringLiteral(" ");
    const qsizetype open = indexOfTagNoCase(html, pattern);
    if (open < 0)
        return std::nullopt;
    // On "a<img src=x>b" with attributesOnly set, the result is "src=x", html becomes "a" and rest
    // becomes "b". Without attributesOnly the result is "<img src=x>".
    const qsizetype start = attributesOnly ? open + pattern.size() : open;
    const qsizetype close = html.indexOf(QLatin1Char('>'), start);
    QString collected;
    if (close < 0) {
        // An unclosed tag runs to the end of the text.
        collected = html.mid(start);
        rest.clear();
    } else {
        collected = html.mid(start, close - start);
        if (!attributesOnly)
            collected += QLatin1Char('>');
        rest = html.mid(close + 1);
    }
    // The cut comes last because the parts above are still read from the whole html. When no tag
    // is found, neither html nor rest is changed.
    html.truncate(open);
    return collected;
}

bool opensPicture(const QString& text, qsizetype position)
{
    return QStringView(text).mid(position, 4).compare(QLatin1String("<img"), Qt::CaseInsensitive) == 0;
}

bool startsWithNoCase(const QString& text, QLatin1StringView prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

} // namespace

// Found by jumping from one '<' to the next (only '<' itself folds to '<') and comparing the
// pattern there.
qsizetype indexOfTagNoCase(const QString& text, QStringView pattern, qsizetype from)
{
    if (pattern.isEmpty() || pattern.front() != u'<')
        return indexOfNoCase(text, pattern, from);
    const QStringView view(text);
    // The loop stops once the pattern could no longer fit before the end of the text.
    for (qsizetype at = view.indexOf(u'<', from); at >= 0 && at + pattern.size() <= view.size();
         at = view.indexOf(u'<', at + 1)) {
        if (view.sliced(at, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0)
            return at;
    }
    return -1;
}

QString Split_At_Tag(const QString& tag, QString& html, QString& rest, bool attributesOnly)
{
    // Unlike splitAtTag, this gives an empty string both when there is no tag and when the tag has
    // no attributes.
    return splitAtTag(tag, html, rest, attributesOnly).value_or(QString());
}

QString Inner_HTML(const QString& tag, const QString& html)
{
    const QString blank = QStringLiteral(" ");
    const qsizetype open = indexOfTagNoCase(html, QString(QStringLiteral("<") + tag));
    // A single space is returned when the tag is missing, when its opening is never closed, and
    // when it holds nothing.
    if (open < 0)
        return blank;
    const qsizetype openEnd = html.indexOf(QLatin1Char('>'), open);
    if (openEnd < 0)
        return blank;
    const qsizetype start = openEnd + 1;
    const qsizetype close = indexOfTagNoCase(html, QString(QStringLiteral("</") + tag), start);
    // With no closing tag, the inner HTML runs to the end of the text.
    const QString inner = html.mid(start, (close < 0 ? html.size() : close) - start);
    return inner.isEmpty() ? blank : inner;
}

QString Unwrap_First_Paragraph(const QString& text)
{
    // Two spaces are always added. Only the exact first "<P>" is removed, ignoring case, together
    // with the next "</P>", so "<p>Hi</p><p>x</p>" becomes "Hi<p>x</p>  ".
    const QString padded = text + QStringLiteral("  ");
    const qsizetype open = indexOfTagNoCase(padded, u"<P>");
    if (open < 0)
        return padded;
    const QString after = padded.mid(open + 3);
    const qsizetype close = indexOfTagNoCase(after, u"</P>");
    if (close < 0)
        return padded.left(open) + after;
    return padded.left(open) + after.left(close) + after.mid(close + 4);
}

QString Auto_Intro_Text(const QString& body)
{
    bool inTag = false;
    bool inPicture = false;
    bool stop = false;
    qsizetype tagStart = 0;
    // It starts at 1 and grows by one for each character outside tags, so the first loop stops
    // after 350 visible characters, spaces included.
    int count = 1;
    // Written through a pointer into room for the whole body and the longest ending added.
    QString output(body.size() + 8, Qt::Uninitialized);
    QChar* out = output.data();
    const auto append = [&out](QStringView text) {
        out = std::copy(text.begin(), text.end(), out);
    };
    const QChar* in = body.constData();
    qsizetype position = 0;

    // The first 350 visible characters; a table ends the intro at once, left empty.
    for (; position < body.size() && count <= IntroVisibleCharacters && !stop; ++position) {
        const QChar c = in[position];
        bool copy = true;
        if (inTag) {
            copy = !inPicture;
            if (c == QLatin1Char('>')) {
                const bool table = QStringView(body)
                                       .sliced(tagStart, position - tagStart)
                                       .startsWith(QLatin1String("<table"), Qt::CaseInsensitive);
                inTag = false;
                inPicture = false;
                // The ending is written just before this tag's '>', which is copied after it: "Hi
                // <table border=1>…" ends as "Hi <table border=1></TABLE>". Setting stop also
                // skips the second loop, so no more than one ending is ever added.
                if (table) {
                    append(u"></TABLE");
                    stop = true;
                }
            }
        } else if (c == QLatin1Char('<')) {
            inTag = true;
            tagStart = position;
            // The whole of an img tag, '<' and '>' included, is left out of the intro.
            inPicture = opensPicture(body, position);
            copy = !inPicture;
        } else {
            ++count;
        }
        if (copy)
            *out++ = c;
    }

    // Then on to the end of the sentence, or to a word break after 400 visible characters.
    if (!stop && body.size() > IntroVisibleCharacters) {
        bool finished = false;
        for (; position < body.size() && !finished; ++position) {
            const QChar c = in[position];
            bool wordBreak = false;
            bool copy = true;
            if (inTag) {
                copy = !inPicture;
                if (c == QLatin1Char('>')) {
                    inTag = false;
                    inPicture = false;
                }
            } else if (c == QLatin1Char('<')) {
                inTag = true;
                inPicture = opensPicture(body, position);
                copy = !inPicture;
            } else {
                ++count;
                // A full stop ends the intro at any point in this loop and is kept. A space seen
                // after 400 visible characters is replaced by " ...". If neither comes, the intro
                // runs to the end of the body.
                if (c == QLatin1Char('.')) {
                    finished = true;
                } else if (c == QLatin1Char(' ') && count > IntroWordBreakAfter) {
                    wordBreak = true;
                    finished = true;
                }
            }
            if (copy && wordBreak)
                append(u" ...");
            else if (copy)
                *out++ = c;
        }
    }
    // Cuts the string to what was written, dropping its uninitialised tail.
    output.truncate(out - output.constData());
    return Unwrap_First_Paragraph(output);
}

QString decodeAttributeEntities(const QString& value)
{
    if (!value.contains(QLatin1Char('&')))
        return value;
    static const std::pair<QLatin1StringView, QChar> named[] = {{QLatin1StringView("quot"), QLatin1Char('"')},
                                                                {QLatin1StringView("apos"), QLatin1Char('\'')},
                                                                {QLatin1StringView("amp"), QLatin1Char('&')},
                                                                {QLatin1StringView("lt"), QLatin1Char('<')},
                                                                {QLatin1StringView("gt"), QLatin1Char('>')}};
    QString decoded;
    qsizetype at = 0;
    while (at < value.size()) {
        const qsizetype end = value.indexOf(QLatin1Char(';'), at + 1);
        // Only an "&" with a ";" at most 10 characters further on can start an entity. Anything
        // else is copied one character at a time.
        if (value[at] != QLatin1Char('&') || end < 0 || end - at > 10) {
            decoded += value[at++];
            continue;
        }
        const QStringView name = QStringView(value).mid(at + 1, end - at - 1);
        std::optional<char32_t> character;
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
            const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            // Numbers can be decimal or hex ("&#65;" and "&#x41;" both give "A"). Zero, values
            // above 0x10FFFF and surrogate values are left as text.
            if (ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF))
                character = char32_t(code);
        } else {
            for (const auto& [entity, c] : named) {
                // The five names ignore case: "&AMP;" also gives "&".
                if (name.compare(entity, Qt::CaseInsensitive) == 0)
                    character = c.unicode();
            }
        }
        // For an unknown entity only its "&" is copied here, and the rest of it is copied as
        // ordinary text.
        if (!character) {
            decoded += value[at++];
            continue;
        }
        // A character beyond the 16-bit range becomes a surrogate pair.
        decoded += QString::fromUcs4(&*character, 1);
        at = end + 1;
    }
    return decoded;
}

QString pictureSource(const QString& attributes)
{
    QString source = GetKeyValue(attributes, QStringLiteral("src"), QString());
    // Every double quote is removed, not only those at the ends.
    source.remove(QLatin1Char('"'));
    // An attribute value holds its quotes and ampersands as entities (the import writes them
    // so, and so does the editor): the file's own name has the characters.
    source = decodeAttributeEntities(source);
    // A file address is percent-encoded (the editor's picture command writes one): its local
    // path is read back from it.
    if (startsWithNoCase(source, QLatin1StringView("file:"))) {
        const QUrl address(source);
        source = address.isLocalFile() && address.host().isEmpty() ? address.toLocalFile() : source.mid(7);
    }
    return source;
}

bool isWebAddress(const QString& source)
{
    // Only http and https count as web addresses, so any other source is treated as a local
    // picture.
    return startsWithNoCase(source, QLatin1StringView("http:")) ||
           startsWithNoCase(source, QLatin1StringView("https:"));
}

// The sources come in their order in the text, with duplicates and empty ones kept.
QStringList localPictureSources(const QString& text)
{
    QStringList sources;
    QString remaining = text;
    for (;;) {
        QString after;
        const std::optional<QString> found = splitAtTag(QStringLiteral("img"), remaining, after, true);
        if (!found)
            return sources;
        if (const QString source = pictureSource(*found); !isWebAddress(source))
            sources << source;
        remaining = after;
    }
}

QString missingImageWarning(const QString& source, const QString& title)
{
    // The lines are separated with CrLf, and a blank line separates the warning from the remedy.
    return QStringLiteral("WARNING:") + CrLf + QStringLiteral("Missing image file '") + source + QStringLiteral("'") +
           CrLf + QStringLiteral("from page '") + title + QStringLiteral("'") + CrLf + CrLf +
           QStringLiteral("REMEDY:") + CrLf +
           QStringLiteral("Find the page, and select the image, click the Image button and then browse for the "
                          "missing file.") +
           CrLf;
}

// The text before each img tag is copied unchanged, and each tag is rebuilt as "<img attributes>"
// through StyleToSizeAttributes. A bare "<img>" is not found, so it stays in the text as it was.
QString Fix_Image_Paths(BuildContext& context, const QString& text, const QString& title)
{
    QString output;
    QString remaining = text;
    for (;;) {
        QString after;
        const std::optional<QString> found = splitAtTag(QStringLiteral("img"), remaining, after, true);
        if (!found) {
            output += remaining;
            return output;
        }
        QString attributes = *found;
        const QString source = pictureSource(attributes);
        // Pictures on the web stay where they are.
        if (!isWebAddress(source)) {
            // Any outcome other than Copied shows the warning.
            if (context.copyPicture(source) != BuildContext::CopyOutcome::Copied)
                context.messages().inform(missingImageWarning(source, title), ProgramTitle, MessageIcon::Warning);
            // The src is pointed at the images folder by file name alone, even when the copy
            // failed, so the page refers to that address either way.
            attributes = SetKeyValue(attributes, QStringLiteral("src"), imagesAddress(FileNameOf(source)));
        }
        output += remaining + StyleToSizeAttributes(QStringLiteral("<img ") + attributes + QStringLiteral(">"));
        remaining = after;
    }
}

} // namespace zembra
