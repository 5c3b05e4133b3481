// Starring listed words out of free text: the pattern of a listed word or phrase, and the masking
// of every match of a pattern with one asterisk per character. Shared by the game's profanity
// table and the development server, which masks chat it stores with the same table. Text is read
// by code points, so words in any script are whole words and a starred word keeps its length.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::WordMask {

// The pattern text of a listed word: every metacharacter and white-space character escaped, an
// escaped blank turned into "\s*" (the words of a phrase may stand apart by any white space, or
// by none), and, when the word holds a run of word characters, "\b\w*" before and "\w*\b" after,
// so that a match is the whole word holding the listed word. Symbols alone match exactly.
std::string Pattern(const std::string& badWord);

// A compiled pattern text. It knows "\b" (a word boundary), "\w*" (a run of word characters:
// letters, marks and digits of any script, and connector punctuation such as "_"), "\s*" (a run
// of white space), and any other character, escaped or not, as itself; characters compare
// without regard to case.
class Matcher {
public:
    // Null for text that is not one of the patterns above, or is not UTF-8.
    static std::optional<Matcher> Compile(std::string_view pattern);
    // The byte ranges [begin, end) of the non-empty matches in text, leftmost first, each search
    // going on after the previous match.
    std::vector<std::pair<std::size_t, std::size_t>> Matches(std::string_view text) const;
    bool Search(std::string_view text) const;

    enum class Kind { Boundary, WordRun, SpaceRun, Literal };
    struct Token {
        Kind kind;
        char32_t folded = 0;
    };

private:
    std::vector<Token> tokens_;
};

// Every non-empty match of the pattern in text, and every later copy of that match (exactly, with
// case), as asterisks, one per code point.
std::string Mask(const std::string& text, const Matcher& pattern);

} // namespace Engine::WordMask
