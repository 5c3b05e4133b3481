// A numeric formula a + m * x^e, read from the text designers write in the racing tables
// ("10 + 2x^1.5", "5 - x", "-0.5x", "25").
#pragma once
#include <string_view>

class Formula {
public:
    float Add = 0;
    float Mult = 0;
    float Exp = 1;

    Formula() = default;
    Formula(float add, float mult, float exp) : Add(add), Mult(mult), Exp(exp) {}
    // The grammar: an optional number and sign first, then an optional multiplier, a lower-case
    // "x", then an optional "^" and exponent; text without "x" is a constant, empty text is 0.
    // Numbers use "." as the decimal point. Text of no such form raises OrvCore::FormatException
    // (a number that does not read) or OrvCore::ArgumentException (a split with nothing after it).
    explicit Formula(std::string_view input);

    // The multiplier's text as a number: 1 for empty text.
    static float ParseMult(std::string_view multString);
    // a + m * x^e; the power is taken only when e is not 1.
    float Evaluate(float x) const;
    // a + m * x, whatever the exponent.
    float EvaluateLinearly(float x) const { return Add + Mult * x; }
    bool NonZero() const { return Add != 0 || Mult != 0; }

    bool operator==(const Formula&) const = default;
};
