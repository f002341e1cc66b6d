/*
 * Splits RTF bytes into tokens by moving one pointer, pos_, through the buffer towards end_. next
 * looks at the current byte and hands backslashes to control, which reads a control word, a
 * control symbol, a \'hh byte or the raw data after \bin. skipGroup and hexDigitsAhead work on the
 * same pointer, so a caller can drop a group it does not want or learn the size of a picture's
 * data before reading it. The words and text runs in tokens are views into the input bytes, so
 * they are valid only while those bytes live.
 */
#include "scenario/rtf/rtftokenizer.h"

#include <algorithm>
#include <array>
#include <limits>

namespace Rtf {

namespace {

// Bytes that end a run of plain text.
constexpr auto Special = [] {
    // Indexed by the unsigned byte. Bytes above 127 stay false, so they join plain text runs like
    // any other byte.
    std::array<bool, 256> t{};
    t['\\'] = t['{'] = t['}'] = t['\r'] = t['\n'] = true;
    return t;
}();

// Control words are runs of ASCII letters of either case: Word writes \mmathPr, \ApplyBrkRules.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything that is not a hex digit; callers test for this to reject a bad \' escape
// and to skip other bytes when counting digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Token Tokenizer::next()
{
    while (pos_ < end_) {
        const char c = *pos_;
        switch (c) {
        case '{': ++pos_; return {Token::GroupStart};
        case '}': ++pos_; return {Token::GroupEnd};
        case '\\': return control();
        case '\r':
        // A line end is skipped and also ends a text run, so "ab\r\ncd" gives two Text tokens,
        // "ab" and "cd".
        case '\n': ++pos_; continue;
        default: {
            const char *start = pos_;
            // The first byte is known not to be special, so the run holds at least one byte and
            // pos_ always moves.
            while (pos_ < end_ && !Special[uchar(*pos_)])
                ++pos_;
            Token t{Token::Text};
            t.word = std::string_view(start, size_t(pos_ - start));
            return t;
        }
        }
    }
    return {Token::End};
}

Token Tokenizer::control()
{
    ++pos_;   // the backslash
    // A backslash as the last byte gives End.
    if (pos_ >= end_)
        return {Token::End};
    const char c = *pos_;
    // A control symbol is the single non-letter after the backslash, such as \{ or \~.
    if (!isLetter(c)) {
        ++pos_;
        // Example: \'e9 gives a Hex token with byte 14 * 16 + 9 = 233. When a digit is missing or
        // is not hex, the result is a Symbol token holding '\''.
        if (c == '\'') {
            const int high = pos_ < end_ ? hexValue(pos_[0]) : -1;
            const int low = end_ - pos_ >= 2 ? hexValue(pos_[1]) : -1;
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                Token t{Token::Hex};
                t.byte = uchar(high * 16 + low);
                return t;
            }
            if (high >= 0)
                ++pos_;   // half a byte, cut off by the end of the file
        }
        Token t{Token::Symbol};
        t.symbol = c;
        return t;
    }

    const char *name = pos_;
    while (pos_ < end_ && isLetter(*pos_))
        ++pos_;
    Token t{Token::Word};
    t.word = std::string_view(name, size_t(pos_ - name));

    // A minus belongs to the parameter only when a digit follows it; in "\li-x" the '-' is left to
    // be read as text.
    const bool negative = pos_ + 1 < end_ && *pos_ == '-' && isDigit(pos_[1]);
    if (negative)
        ++pos_;
    if (pos_ < end_ && isDigit(*pos_)) {
        // Any number of digits is read; the value stops growing at the limit of a 64-bit number
        // and is then clamped to an int.
        long long value = 0;
        while (pos_ < end_ && isDigit(*pos_)) {
            // Digits keep being consumed after the value stops growing, so the whole number is
            // passed over. The clamp then turns \fs99999999999 into INT_MAX.
            if (value < std::numeric_limits<long long>::max() / 10 - 10)
                value = value * 10 + (*pos_ - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        t.hasParameter = true;
        t.parameter = int(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
    }
    // One space after a control word only delimits it and is consumed; any further spaces are
    // text.
    if (pos_ < end_ && *pos_ == ' ')
        ++pos_;

    // For \bin, the Word token itself is never returned: the next parameter bytes come back as a
    // Binary token, cut short at the end of the input. With no parameter, or one of zero or less,
    // the data is empty.
    if (t.word == "bin") {
        const qsizetype wanted = t.hasParameter && t.parameter > 0 ? t.parameter : 0;
        const qsizetype n = std::min<qsizetype>(wanted, end_ - pos_);
        Token data{Token::Binary};
        data.word = std::string_view(pos_, size_t(n));
        pos_ += n;
        return data;
    }
    return t;
}

// Digits are counted across line breaks and other bytes, and pos_ is left where it was.
qsizetype Tokenizer::hexDigitsAhead() const
{
    qsizetype n = 0;
    for (const char *p = pos_; p < end_; ++p) {
        const char c = *p;
        if (c == '\\' || c == '{' || c == '}')
            break;
        if (hexValue(c) >= 0)
            ++n;
    }
    return n;
}

bool Tokenizer::skipGroup()
{
    // Depth starts at 1 because the group's opening brace has already been read. A backslash is
    // skipped together with the byte after it, so \{ and \} do not change the depth.
    qsizetype depth = 1;
    while (pos_ < end_) {
        const char c = *pos_;
        if (c == '{') {
            ++depth;
            ++pos_;
        } else if (c == '}') {
            ++pos_;
            if (--depth == 0)
                return true;
        } else if (c == '\\') {
            // Only \bin needs reading in full: its data may hold braces.
            if (end_ - pos_ > 4 && pos_[1] == 'b' && pos_[2] == 'i' && pos_[3] == 'n' && !isLetter(pos_[4]))
                control();
            else
                pos_ += std::min<qsizetype>(2, end_ - pos_);
        } else {
            ++pos_;
        }
    }
    return false;
}

}  // namespace Rtf
