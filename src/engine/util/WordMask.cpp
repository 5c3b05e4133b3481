/*
 * Turns a listed word into pattern text, compiles that text into tokens, and stars what the tokens
 * match. Matching works on code points while callers get byte offsets, so Matches decodes the text
 * once and converts each range as it is stored. Pattern and Compile must agree: an escape that
 * Compile does not know makes the whole pattern fail to compile. Mask uses the ranges only to
 * collect the matched strings, then replaces by searching for those strings.
 */
#include "engine/util/WordMask.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Unicode.h"

namespace Engine::WordMask {

namespace {

bool IsWordChar(char32_t c) {
    return Unicode::IsWordCharacter(c);
}

using Token = Matcher::Token;
using Kind = Matcher::Kind;

// Backtracking over the few token kinds: the runs are greedy and give back one character at a
// time, as a regular expression's would.
class Run {
public:
    // Keeps references only, so both vectors must outlive the Run; Matches holds them for the
    // length of one call.
    Run(const std::vector<Token>& tokens, const std::vector<Unicode::CodePoint>& text)
        : tokens_(tokens), text_(text) {}

    // The end of the match starting at pos, if any.
    std::optional<std::size_t> MatchAt(std::size_t pos) const { return Step(0, pos); }

private:
    bool Word(std::size_t at) const { return at < text_.size() && IsWordChar(text_[at].value); }
    // Matches the tokens from the given index on against the text at pos and gives the end
    // position, or none. Each call moves on by one token, so the token count bounds the recursion
    // depth.
    std::optional<std::size_t> Step(std::size_t token, std::size_t pos) const {
        if (token == tokens_.size()) {
            return pos;
        }
        const Token& t = tokens_[token];
        switch (t.kind) {
        case Kind::Boundary: {
            // Both ends of the text count as non-word, so a boundary needs a word character on
            // exactly one side and empty text has none.
            const bool before = pos > 0 && Word(pos - 1);
            if (before == Word(pos)) {
                return std::nullopt;
            }
            return Step(token + 1, pos);
        }
        case Kind::WordRun:
        case Kind::SpaceRun: {
            std::size_t end = pos;
            while (end < text_.size() &&
                   (t.kind == Kind::WordRun ? IsWordChar(text_[end].value)
                                            : Unicode::IsWhiteSpace(text_[end].value))) {
                ++end;
            }
            // Tries the longest run first and the empty one last; testing before the decrement
            // lets at reach pos even when pos is 0. With the pattern of "bad" on "badly", the
            // first run takes all five characters and gives them all back before the literals fit.
            for (std::size_t at = end + 1; at-- > pos;) {
                if (auto found = Step(token + 1, at)) {
                    return found;
                }
            }
            return std::nullopt;
        }
        case Kind::Literal:
            if (pos < text_.size() && Unicode::FoldCase(text_[pos].value) == t.folded) {
                return Step(token + 1, pos + 1);
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    const std::vector<Token>& tokens_;
    const std::vector<Unicode::CodePoint>& text_;
};

} // namespace

std::string Pattern(const std::string& badWord) {
    static const std::u32string kMeta = U"\\^$.|?*+()[]{}-/#";
    std::string escaped;
    bool hasWord = false;
    const auto cps = Unicode::CodePoints(badWord);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const auto& cp = cps[i];
        const std::size_t end = i + 1 < cps.size() ? cps[i + 1].offset : badWord.size();
        const std::string_view character = std::string_view(badWord).substr(cp.offset, end - cp.offset);
        hasWord = hasWord || IsWordChar(cp.value);
        if (cp.value == U' ') {
            escaped += "\\s*";
        } else if (kMeta.find(cp.value) != std::u32string::npos || Unicode::IsWhiteSpace(cp.value)) {
            // Other white space is escaped and matches only itself.
            escaped += '\\';
            escaped += character;
        } else {
            escaped += character;
        }
    }
    return hasWord ? "\\b\\w*" + escaped + "\\w*\\b" : escaped;
}

std::optional<Matcher> Matcher::Compile(std::string_view pattern) {
    if (!Unicode::IsValidUtf8(pattern)) {
        return std::nullopt;
    }
    const auto cps = Unicode::CodePoints(pattern);
    Matcher m;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i].value != U'\\') {
            m.tokens_.push_back(Token{Kind::Literal, Unicode::FoldCase(cps[i].value)});
            continue;
        }
        if (i + 1 == cps.size()) {
            return std::nullopt;
        }
        const char32_t escaped = cps[++i].value;
        // A run needs its star: "\w" or "\s" alone falls through to the rejected letters.
        const bool run = i + 1 < cps.size() && cps[i + 1].value == U'*';
        if (escaped == U'b') {
            m.tokens_.push_back(Token{Kind::Boundary});
        } else if ((escaped == U'w' || escaped == U's') && run) {
            m.tokens_.push_back(Token{escaped == U'w' ? Kind::WordRun : Kind::SpaceRun});
            ++i;
        } else if ((escaped >= U'a' && escaped <= U'z') || (escaped >= U'A' && escaped <= U'Z') ||
                   (escaped >= U'0' && escaped <= U'9')) {
            return std::nullopt; // a class or escape this matcher does not know
        } else {
            m.tokens_.push_back(Token{Kind::Literal, Unicode::FoldCase(escaped)});
        }
    }
    return m;
}

std::vector<std::pair<std::size_t, std::size_t>> Matcher::Matches(std::string_view text) const {
    std::vector<std::pair<std::size_t, std::size_t>> out;
    const auto cps = Unicode::CodePoints(text);
    const Run run(tokens_, cps);
    auto offset = [&](std::size_t at) { return at < cps.size() ? cps[at].offset : text.size(); };
    for (std::size_t start = 0; start <= cps.size();) {
        const auto end = run.MatchAt(start);
        // An empty match is not reported and start moves on by one; without that step the loop
        // would never end.
        if (end && *end > start) {
            out.emplace_back(offset(start), offset(*end));
            start = *end;
        } else {
            ++start;
        }
    }
    return out;
}

bool Matcher::Search(std::string_view text) const {
    return !Matches(text).empty();
}

std::string Mask(const std::string& input, const Matcher& pattern) {
    std::string text = input;
    std::vector<std::string> matches;
    // Copied out before any replacement, because the stars can be shorter in bytes than the match
    // and would shift the later ranges.
    for (const auto& [begin, end] : pattern.Matches(text)) {
        matches.push_back(text.substr(begin, end - begin));
    }
    for (const std::string& match : matches) {
        const std::string stars(Unicode::CodePointCount(match), '*');
        // Going on after the stars keeps a match made of asterisks from being found again at the
        // same place. The step is the star count because the text may have shrunk: a two-byte
        // character becomes one star.
        for (std::size_t at = text.find(match); at != std::string::npos; at = text.find(match, at + stars.size())) {
            text.replace(at, match.size(), stars);
        }
    }
    return text;
}

} // namespace Engine::WordMask
