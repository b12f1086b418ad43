#pragma once

#include <QString>

// What the colour and font pickers read from and write into a control's text. Colours are
// stored as RRGGBB; a colour number (as the colour dialog hands it over) has red in its low
// byte, so its hexadecimal form reads BBGGRR.
namespace zembra {

// Pads to six characters with "0" on the left (a longer text is not cut) and gives characters
// 5-6, 3-4 and 1-2: RRGGBB becomes BBGGRR and back.
QString SwapColourOrder(const QString& text);

// The hexadecimal text's value, digit by digit; characters that are no hexadecimal digit count 0.
qint64 HexToColour(const QString& text);

// 0-9 for a digit, 10-15 for A-F in either case, 0 for anything else and for an empty text.
int HexDigitValue(const QString& character);

// The colour number the colour picker starts on: white when the text names an image file
// (contains "."), otherwise the colour under the key (default FFFFFF) or, without a key,
// the whole text.
qint64 colourPickerStart(const QString& text, const QString& key);

// The text after the user chose the colour number: the whole text without a key; with a key
// the colour under the key and "Active" set to "False".
QString withChosenColour(const QString& text, const QString& key, qint64 colourNumber);

struct FontChoice
{
    QString face;
    double size = 0;
    bool bold = false;
    bool italic = false;
};

// The font the font picker starts on: Face (default Arial, quotes removed), Size (12), Bold and
// Italic (False) of the font settings string.
FontChoice fontPickerStart(const QString& text);

// The font settings string after the user chose a font: Bold, Italic, Size, the face between
// double quotes and Default=False, in that order.
QString withChosenFont(const QString& text, const FontChoice& choice);

} // namespace zembra
