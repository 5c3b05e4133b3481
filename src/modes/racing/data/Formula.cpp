/*
 * Reads formula text into Add, Mult and Exp, and evaluates it. The constructor cuts the text at
 * its sign into the constant and the x term, drops the x, then cuts the term at "^". What fails to
 * read raises an exception to the caller.
 */
#include "modes/racing/data/Formula.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/Text.h"

namespace {

float Number(std::string_view text) {
    return OrvCore::RJDetail::ParseSingle(Engine::Trim(text));
}

// Every piece between the separators, empty ones included.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

std::string_view SecondPiece(const std::vector<std::string_view>& pieces, std::string_view text) {
    if (pieces.size() < 2) {
        throw OrvCore::ArgumentException("formula \"" + std::string(text) + "\" has nothing after its sign");
    }
    return pieces[1];
}

} // namespace

Formula::Formula(std::string_view input) {
    if (input.empty()) {
        return;
    }
    if (input.find('x') == std::string_view::npos) {
        Add = Number(input);
        return;
    }
    std::string_view rest = input;
    bool negate = false;
    // Plus is looked for before minus, so "5 + -2x" splits at the plus and its multiplier reads as
    // -2.
    if (input.find('+') != std::string_view::npos) {
        const auto pieces = SplitAll(input, '+');
        Add = Number(pieces[0]);
        rest = SecondPiece(pieces, input);
    } else if (input.find('-') != std::string_view::npos) {
        const auto pieces = SplitAll(input, '-');
        // "-0.5x" has nothing before its minus: Add is 0, and Mult is read as 0.5 and negated at
        // the end.
        Add = Engine::Trim(pieces[0]).empty() ? 0.0f : Number(pieces[0]);
        rest = SecondPiece(pieces, input);
        negate = true;
    }
    std::string term;
    for (char c : rest) {
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        if (lower != 'x') {
            term += lower;
        }
    }
    // With "^" found, the split has at least two pieces. From "10 + 2x^1.5" the term is " 2^1.5",
    // giving Mult 2 and Exp 1.5.
    if (term.find('^') != std::string::npos) {
        const auto pieces = SplitAll(term, '^');
        Mult = ParseMult(pieces[0]);
        Exp = Number(pieces[1]);
    } else {
        Mult = ParseMult(term);
        Exp = 1;
    }
    if (negate) {
        Mult = -Mult;
    }
}

float Formula::ParseMult(std::string_view multString) {
    const std::string_view trimmed = Engine::Trim(multString);
    return trimmed.empty() ? 1.0f : Number(trimmed);
}

float Formula::Evaluate(float x) const {
    // "10 + 2x^1.5" at x = 4 gives 10 + 2 * 8 = 26. A negative x with a fractional exponent gives
    // NaN.
    return Add + Mult * (Exp == 1.0f ? x : std::pow(x, Exp));
}
