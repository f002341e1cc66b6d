#pragma once

#include <QByteArrayView>
#include <QString>

// The 8-bit text of an RTF file: code pages by the number that \ansicpg gives, and the font
// character sets (\fcharset) that stand for them. Decoding goes through Qt's converters; a code
// page that Qt does not know reads as Windows-1252.
namespace Rtf::CodePage {

constexpr int Windows1252 = 1252;
// The Symbol font's own encoding (\fcharset2): Greek letters, mathematical signs and arrows in
// the places of Latin letters. Read as the Unicode characters that the font shows.
constexpr int Symbol = 42;

// The Unicode character that the Symbol font shows for a byte, or for the private-use character
// U+F020..U+F0FF by which Word writes that byte; other characters are returned as they are.
char16_t symbolCharacter(char16_t c);

// The code page of a font character set; DEFAULT_CHARSET (1) and unknown sets give the
// document's code page or 1252 as noted in the table.
int forCharset(int charset, int documentCodePage);

// A code page number as \ansicpg or \cpg writes it, or 1252 when Qt has no converter for it.
int known(int codePage);

// Appends the text of bytes written in the code page. Characters that would change the shape of
// a QTextDocument (paragraph and frame marks, the object mark, C0 controls other than tab) come
// out as U+FFFD or are dropped, so that decoded text is always plain characters.
void decode(int codePage, QByteArrayView bytes, QString &out);

// The Windows-1252 byte that holds the UTF-16 code unit, or -1 when the code page has none.
int windows1252Byte(char16_t c);

}  // namespace Rtf::CodePage
