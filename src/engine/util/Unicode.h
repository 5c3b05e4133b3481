// Unicode character classes of UTF-8 text, through ICU.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Unicode {

// True when every character is a letter (general category L) or a decimal digit (Nd); true for
// the empty text, false for text that is not valid UTF-8.
bool IsLetterOrDigit(std::string_view utf8);
// Well-formed UTF-8: no stray or truncated sequences, overlong forms, surrogates or code points
// past U+10FFFF.
bool IsValidUtf8(std::string_view text);

// One code point: a letter (general category L) or a decimal digit (Nd).
bool IsLetterOrDigit(char32_t c);
// A character of a word as a regular expression's "\w" counts it: a letter (L), a mark (Mn, Mc,
// the vowel signs and viramas of scripts such as Thai or Devanagari), a decimal digit (Nd) or
// connector punctuation (Pc, "_" among them).
bool IsWordCharacter(char32_t c);
// A white-space code point (Unicode White_Space: blanks, tabs, line breaks, wide spaces).
bool IsWhiteSpace(char32_t c);
// The code point's simple case fold, so that case variants compare equal.
char32_t FoldCase(char32_t c);
// The code points of UTF-8 text with the byte offset each starts at; a stray or truncated byte
// sequence counts as one U+FFFD.
struct CodePoint {
    char32_t value;
    std::size_t offset;
};
std::vector<CodePoint> CodePoints(std::string_view utf8);
// The number of code points of UTF-8 text.
std::size_t CodePointCount(std::string_view utf8);

// The text in lower case by the language-neutral (root locale) rules.
std::string ToLower(std::string_view utf8);
// The text in upper case by the language-neutral (root locale) rules, so "ß" becomes "SS" on
// every device.
std::string ToUpper(std::string_view utf8);

// The one collation of sorted texts (character names, category names): -1, 0 or 1. Texts are
// compared, in this order, by the code points of their case-folded canonical decompositions with
// the combining marks left out (so "é" and "E" are alike), then with the marks, then lower case
// before upper case at the first difference, then byte by byte, so only equal texts compare equal.
// Text that is not valid UTF-8 compares byte by byte.
int CollationCompare(std::string_view a, std::string_view b);

// The text as ASCII bytes, one "?" for each character outside ASCII (signatures count that way).
std::vector<std::uint8_t> AsciiBytes(std::string_view utf8);

// The value of a hexadecimal digit of either case, or -1.
int HexDigitValue(char c);

} // namespace Engine::Unicode
