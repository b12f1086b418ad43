#include "generation/html_references.h"

#include "generation/text_filters.h"

#include <algorithm>
#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace zembra {

namespace {

// A character of a tag's or an attribute's name.
bool isNamePart(QChar c)
{
    return !c.isSpace() && c != u'>' && c != u'/' && c != u'=' && c != u'"' && c != u'\'';
}

bool isCheckedAttribute(const QString& name)
{
    return name == u"href" || name == u"src" || name == u"background";
}

struct Tag
{
    QString name;
    QList<std::pair<QString, QString>> attributes;
    qsizetype end = 0; // just after the tag's ">"
};

qsizetype skipSpaces(const QString& html, qsizetype at)
{
    while (at < html.size() && html[at].isSpace())
        ++at;
    return at;
}

// Reads an attribute's value starting at its first character; gives where the value ends.
qsizetype readValue(const QString& html, qsizetype at, QString& value)
{
    if (at < html.size() && (html[at] == u'"' || html[at] == u'\'')) {
        // A quote that is never closed runs to the end, as a browser reads it.
        qsizetype close = html.indexOf(html[at], at + 1);
        if (close < 0)
            close = html.size();
        value = html.mid(at + 1, close - at - 1);
        return close + 1;
    }
    qsizetype end = at;
    while (end < html.size() && !html[end].isSpace() && html[end] != u'>')
        ++end;
    value = html.mid(at, end - at);
    return end;
}

// Reads the start tag whose name begins at html[at].
Tag readTag(const QString& html, qsizetype at)
{
    Tag tag;
    qsizetype i = at;
    while (i < html.size() && isNamePart(html[i]))
        ++i;
    tag.name = html.mid(at, i - at).toLower();
    for (;;) {
        while (i < html.size() && (html[i].isSpace() || html[i] == u'/'))
            ++i;
        if (i >= html.size()) {
            tag.end = html.size();
            return tag;
        }
        if (html[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        const qsizetype nameStart = i;
        while (i < html.size() && isNamePart(html[i]))
            ++i;
        if (i == nameStart) {
            ++i; // a stray quote or "="
            continue;
        }
        const QString name = html.mid(nameStart, i - nameStart).toLower();
        const qsizetype equals = skipSpaces(html, i);
        if (equals >= html.size() || html[equals] != u'=') {
            tag.attributes.append({name, QString()});
            continue;
        }
        QString value;
        i = readValue(html, skipSpaces(html, equals + 1), value);
        tag.attributes.append({name, value});
    }
}

// "file:", or a Windows drive letter such as "C:".
bool namesLocalFile(const QString& scheme)
{
    return scheme.size() == 1 || scheme.compare(u"file", Qt::CaseInsensitive) == 0;
}

SiteAddress addressOfKind(SiteAddress::Kind kind)
{
    SiteAddress address;
    address.kind = kind;
    return address;
}

} // namespace

QList<HtmlReference> htmlReferences(const QString& html)
{
    QList<HtmlReference> found;
    qsizetype at = 0;
    while ((at = html.indexOf(u'<', at)) >= 0) {
        if (QStringView(html).mid(at, 4) == u"<!--") {
            const qsizetype end = html.indexOf(u"-->", at + 4);
            at = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (at + 1 >= html.size() || !html[at + 1].isLetter()) {
            ++at; // an end tag, "<!BR>", or a "<" in the text
            continue;
        }
        const Tag tag = readTag(html, at + 1);
        for (const auto& [name, value] : tag.attributes) {
            if (isCheckedAttribute(name))
                found.append({tag.name, name, decodeAttributeEntities(value)});
        }
        at = tag.end;
        if (tag.name == u"script" || tag.name == u"style") {
            const qsizetype close = indexOfTagNoCase(html, QString(QStringLiteral("</") + tag.name), at);
            at = close < 0 ? html.size() : close;
        }
    }
    return found;
}

SiteAddress siteAddress(const QString& address, const QString& pageFolder)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QString written = address.trimmed();
    if (written.isEmpty() || written.startsWith(u'#') || written.startsWith(QLatin1String("//")))
        return {};
    if (const auto match = scheme.match(written); match.hasMatch())
        return addressOfKind(namesLocalFile(match.captured(1)) ? SiteAddress::Kind::LocalFile
                                                               : SiteAddress::Kind::NotChecked);
    const qsizetype cut =
        std::distance(written.cbegin(),
                      std::find_if(written.cbegin(), written.cend(), [](QChar c) { return c == u'?' || c == u'#'; }));
    const QString path = QUrl::fromPercentEncoding(written.left(cut).toUtf8());
    if (path.isEmpty())
        return {}; // the same page with another query
    if (path.startsWith(u'/')) {
        // The web host's own root is beyond what Zembra builds; an address that names a file
        // of this computer is a mistake worth telling.
        return addressOfKind(QFileInfo::exists(path) ? SiteAddress::Kind::LocalFile : SiteAddress::Kind::NotChecked);
    }
    const QString cleaned = QDir::cleanPath(pageFolder.isEmpty() ? path : pageFolder + u'/' + path);
    if (cleaned == u".." || cleaned.startsWith(QLatin1String("../")))
        return addressOfKind(SiteAddress::Kind::Outside);
    SiteAddress resolved = addressOfKind(SiteAddress::Kind::InSite);
    resolved.path = cleaned == u"." ? QString() : cleaned;
    resolved.folder = resolved.path.isEmpty() || path.endsWith(u'/');
    return resolved;
}

} // namespace zembra
