/*
 * Converts between the colour and font settings strings kept in a control's text and the values
 * the colour and font pickers work with. Values are read under their keys with GetKeyValue and
 * written back with SetKeyValue. Colours go through SwapColourOrder and HexToColour: stored
 * "FF8000" is swapped to "0080FF" and read as the number 33023; writing 33023 back gives hex
 * "80FF", which SwapColourOrder pads to "0080FF" and swaps to "FF8000". Font texts keep the face
 * between double quotes, so quotes are removed on reading and added on writing.
 */
#include "support/colour_and_font_texts.h"

#include "support/settings_strings.h"

namespace zembra {

namespace {

QString trueOrFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool isTrue(const QString& value)
{
    return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// The number a size text starts with, as far as it reads as one ("12pt" is 12); 0 for none.
double leadingNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    while (end < trimmed.size() && (trimmed[end].isDigit() || trimmed[end] == QLatin1Char('.')))
        ++end;
    return trimmed.left(end).toDouble();
}

} // namespace

QString SwapColourOrder(const QString& text)
{
    // Only the first six characters make it into the result: "1234567" becomes "563412" and the
    // "7" is dropped.
    const QString padded = text.rightJustified(6, QLatin1Char('0'));
    return padded.mid(4, 2) + padded.mid(2, 2) + padded.mid(0, 2);
}

int HexDigitValue(const QString& character)
{
    if (character.isEmpty())
        return 0;
    const char16_t c = character.front().unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 0;
}

qint64 HexToColour(const QString& text)
{
    // Each digit shifts the value left by four bits; a non-digit adds 0 but still shifts, so "G1"
    // gives 1.
    quint64 value = 0; // unsigned: a text longer than 15 digits wraps instead of overflowing
    for (const QChar c : text)
        value = value * 16 + quint64(HexDigitValue(QString(c)));
    // Clearing the top bit keeps the returned qint64 from being negative, whatever the digits
    // wrapped to.
    return qint64(value & 0x7FFFFFFFFFFFFFFF);
}

qint64 colourPickerStart(const QString& text, const QString& key)
{
    // A colour text holding a "." is taken as an image file name, so there is no colour to start
    // from.
    if (text.contains(QLatin1Char('.')))
        return 0xFFFFFF;
    const QString colour = key.isEmpty() ? text : GetKeyValue(text, key, QStringLiteral("FFFFFF"));
    return HexToColour(SwapColourOrder(colour));
}

QString withChosenColour(const QString& text, const QString& key, qint64 colourNumber)
{
    // QString::number writes lowercase hex without leading zeros; toUpper matches the stored form
    // and the swap pads to six digits.
    const QString colour = SwapColourOrder(QString::number(colourNumber, 16).toUpper());
    if (key.isEmpty())
        return colour;
    // The colour is written under its key first, then "Active" is set on that result.
    return SetKeyValue(SetKeyValue(text, key, colour), QStringLiteral("Active"), QStringLiteral("False"));
}

FontChoice fontPickerStart(const QString& text)
{
    FontChoice choice;
    // The quotes that withChosenFont writes around the face are taken off here.
    choice.face = GetKeyValue(text, QStringLiteral("Face"), QStringLiteral("Arial")).remove(QLatin1Char('"'));
    choice.bold = isTrue(GetKeyValue(text, QStringLiteral("Bold"), QStringLiteral("False")));
    choice.italic = isTrue(GetKeyValue(text, QStringLiteral("Italic"), QStringLiteral("False")));
    // A size text such as "12pt" gives 12; one that does not start with digits gives 0.
    choice.size = leadingNumber(GetKeyValue(text, QStringLiteral("Size"), QStringLiteral("12")));
    return choice;
}

QString withChosenFont(const QString& text, const FontChoice& choice)
{
    QString result = SetKeyValue(text, QStringLiteral("Bold"), trueOrFalse(choice.bold));
    result = SetKeyValue(result, QStringLiteral("Italic"), trueOrFalse(choice.italic));
    // QString::number drops a zero fraction: 12.0 is written "12", 10.5 stays "10.5".
    result = SetKeyValue(result, QStringLiteral("Size"), QString::number(choice.size));
    QString face = choice.face;
    face.remove(QLatin1Char('"')); // a quote inside would end the value early
    result = SetKeyValue(result, QStringLiteral("Face"), QLatin1Char('"') + face + QLatin1Char('"'));
    return SetKeyValue(result, QStringLiteral("Default"), QStringLiteral("False"));
}

} // namespace zembra
