#pragma once

#include <QByteArrayView>
#include <string_view>

namespace Rtf {

// One piece of RTF: a group's brace, a control word with its parameter, a control symbol, a
// \'hh byte, a run of plain text bytes or the data of \bin.
struct Token {
    enum Type { End, GroupStart, GroupEnd, Word, Symbol, Hex, Text, Binary };
    Token(Type t = End) : type(t) {}
    Type type;
    std::string_view word;   // Word: the name; Text and Binary: the bytes
    bool hasParameter = false;
    int parameter = 0;       // Word: clamped to the range of int
    char symbol = 0;         // Symbol: the character after the backslash
    unsigned char byte = 0;  // Hex
};

// Reads the bytes of an RTF file one token at a time. Every call moves forward by at least one
// byte until the end, so reading always ends; line ends between tokens are ignored.
class Tokenizer {
public:
    explicit Tokenizer(QByteArrayView bytes)
        : pos_(bytes.constData()), end_(bytes.constData() + bytes.size()) {}

    Token next();

    // Skips the rest of the current group, its closing brace included: braces inside are
    // counted, escapes and \bin data passed over. Returns false when the input ends first.
    bool skipGroup();

    // The number of hex digits that follow, up to the next control, brace or end: the size of a
    // picture's data is known before it is read.
    qsizetype hexDigitsAhead() const;

private:
    Token control();

    const char *pos_;
    const char *end_;
};

}  // namespace Rtf
