/*
 * Gives the line-break helper and the fixed HTML comment markers that generated pages carry. Each
 * marker is built once, on its first call, and is handed back by reference from then on.
 */
#include "generation/markers.h"

namespace zembra {

namespace {

// Shared by every marker below, so that each marker starts and ends with a line break whatever is
// written before or after it.
QString commentLine(const QString& comment)
{
    return CrLf + comment + CrLf;
}

} // namespace

QString New_Line(const QString& text)
{
    // Only a trailing CR LF counts, so text that ends in a lone LF still gets a full CR LF.
    return text.endsWith(CrLf) ? QString() : CrLf.toString();
}

QString makersWebAddress()
{
    return QStringLiteral("http://www.tollwick.example/");
}

const QString& Marker_Generated_Site()
{
    // A function-local static is built on the first call, its initialisation is thread-safe under
    // C++ rules, and the reference returned stays valid for the program's life.
    static const QString marker = commentLine(QStringLiteral("<!-- Zembra generated site, visit ") +
                                              makersWebAddress() + QStringLiteral(" for information -->"));
    return marker;
}

const QString& Marker_Indexed_Links()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Indexed links area -->"));
    return marker;
}

const QString& Marker_Category_Links()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Category links area -->"));
    return marker;
}

const QString& Marker_Section_Links()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Section links area -->"));
    return marker;
}

const QString& Marker_Content()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Content area -->"));
    return marker;
}

const QString& Marker_Links()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Links area -->"));
    return marker;
}

const QString& Marker_Email()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Email area -->"));
    return marker;
}

const QString& Marker_Advert_Box()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Advert box -->"));
    return marker;
}

const QString& Marker_Base_Nav_Bar()
{
    static const QString marker = commentLine(QStringLiteral("<!-- ZBR Base nav bar area -->"));
    return marker;
}

} // namespace zembra
