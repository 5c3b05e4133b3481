/*
 * Turns numbers, texts and self-formatting values into strings by numeric specifiers, fills
 * templates such as "{0,8:F2}", and reads numbers back from text. A template goes through
 * FormatInto, which hands each placeholder to TryToString and so to FormatOne, where a standard
 * letter, a custom pattern or the default text is chosen. Floating values, and integers that need
 * more than their plain digits, pass through Decimal, so rounding works on decimal digits and
 * comes before any writing. Errors are thrown inside and end at the public functions as false, or
 * as a warning with a fallback text. Separators are fixed, and no state is kept between calls.
 */
#include "engine/util/Format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/util/Log.h"

namespace Engine {

// The getters do not check the kind, so a caller looks at the kind first and reads only the field
// that belongs to it. A Bool is read through the integer getter.
struct FormatAccess {
    static const FormatArg::Kind& kind(const FormatArg& a) { return a.kind_; }
    static std::int64_t i(const FormatArg& a) { return a.int_; }
    static std::uint64_t u(const FormatArg& a) { return a.uint_; }
    static double d(const FormatArg& a) { return a.double_; }
    static float f(const FormatArg& a) { return a.float_; }
    // How many low bits Hex keeps of a signed value.
    static int bits(const FormatArg& a) { return a.bits_; }
    static const std::string& text(const FormatArg& a) { return a.text_; }
    static const std::function<std::string(std::string_view)>& custom(const FormatArg& a) {
        return a.custom_;
    }
};

namespace {

using K = FormatArg::Kind;
using A = FormatAccess;

// Thrown when a specifier does not fit the value. TryToString catches it together with other
// standard exceptions, such as those of a self-formatting value.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number as decimal digits: value = 0.digits x 10^exponent, digits without leading or trailing
// zeros (empty for zero).
struct Decimal {
    // The sign survives rounding to zero, so the writers also ask IsZero before they put a minus.
    bool negative = false;
    std::string digits;
    // 1234.5 is "12345" with exponent 4, and 0.05 is "5" with exponent -1. A positive exponent is
    // thus the number of integer digits, and adding 2 multiplies by 100.
    int exponent = 0;
    bool special = false; // NaN or infinity: text holds its form
    std::string text;

    bool IsZero() const { return digits.empty(); }

    // Brings the digits back to the form the other methods rely on. Dropping a leading zero lowers
    // the exponent so the value stays the same: "0012" with exponent 4 becomes "12" with exponent
    // 2. All zeros collapse to no digits and exponent 0, the form IsZero tests for.
    void Trim() {
        std::size_t lead = digits.find_first_not_of('0');
        if (lead == std::string::npos) {
            digits.clear();
            exponent = 0;
            return;
        }
        if (lead > 0) {
            digits.erase(0, lead);
            exponent -= int(lead);
        }
        digits.erase(digits.find_last_not_of('0') + 1);
    }

    // Keeps at most `keep` leading digits, rounding half away from zero.
    void RoundToDigits(int keep) {
        // The first digit lies more than one place below the last place kept, so the result is
        // zero: 0.0004 has exponent -3, and two fraction digits ask for -1 digits.
        if (keep < 0) {
            digits.clear();
            exponent = 0;
            return;
        }
        if (std::size_t(keep) >= digits.size()) {
            return;
        }
        // The first dropped digit alone decides. Keeping 0 digits is valid: 0.5 rounded to a whole
        // number drops its "5", carries into the empty string and becomes "1" with exponent 1.
        bool up = digits[std::size_t(keep)] >= '5';
        digits.resize(std::size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9') {
                digits[std::size_t(i)] = '0';
                --i;
            }
            // The carry ran through all kept digits: 9.996 to two places keeps "999", turns it
            // into "000" and then "1000" with exponent 2, which is 10.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exponent;
            } else {
                ++digits[std::size_t(i)];
            }
        }
        // Both a carry and a plain cut can leave zeros at the end: "104" cut to two digits is
        // "10".
        Trim();
    }
    // The exponent counts the integer digits, so 1234.5678 to two places keeps 4 + 2 digits,
    // "123457".
    void RoundToFraction(int fractionDigits) { RoundToDigits(exponent + fractionDigits); }

    // The digits of the integer part ("" for a value below 1).
    std::string IntegerDigits() const {
        if (exponent <= 0) {
            return {};
        }
        // Trailing zeros are not stored and have to be put back: "12" with exponent 4 gives
        // "1200".
        std::string out = digits.substr(0, std::min(digits.size(), std::size_t(exponent)));
        out.append(std::size_t(exponent) - out.size(), '0');
        return out;
    }
    // The first n digits after the decimal point, padded with zeros.
    std::string FractionDigits(int n) const {
        std::string out;
        for (int pos = 0; pos < n; ++pos) {
            // A negative index is a zero between the point and the first stored digit: for 0.05 it
            // runs -1, 0 and gives "05".
            int index = exponent + pos; // index into digits
            out += (index >= 0 && std::size_t(index) < digits.size()) ? digits[std::size_t(index)] : '0';
        }
        return out;
    }
};

// Takes the shortest digits that read back to the same T. Float and double have separate
// instantiations, so the float 0.1 gives "1" and not the long digits of its value widened to
// double.
template <class T> Decimal FromFloating(T v) {
    Decimal d;
    if (std::isnan(v)) {
        d.special = true;
        d.text = "NaN";
        return d;
    }
    if (std::isinf(v)) {
        d.special = true;
        // The sign is part of the text because callers return it as it is, without looking at
        // negative.
        d.text = v < 0 ? "-Infinity" : "Infinity";
        return d;
    }
    d.negative = std::signbit(v);
    T a = std::fabs(v);
    if (a == 0) {
        return d;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string_view s(buf, std::size_t(res.ptr - buf));
    std::size_t e = s.find('e');
    std::string mant(s.substr(0, e));
    int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    for (char c : mant) {
        if (c != '.') {
            d.digits += c;
        }
    }
    // Scientific text has one digit before the point, this form has none, so the exponent is one
    // higher: "1.2345e+03" becomes "12345" with exponent 4.
    d.exponent = exp10 + 1;
    d.Trim();
    return d;
}

Decimal FromInteger(bool negative, std::uint64_t magnitude) {
    Decimal d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // Must be counted before Trim removes trailing zeros: 1200 ends as "12" with exponent 4.
    d.exponent = int(d.digits.size());
    d.Trim();
    return d;
}

Decimal ToDecimal(const FormatArg& a) {
    switch (A::kind(a)) {
    case K::Int: {
        std::int64_t v = A::i(a);
        // Subtracting in unsigned arithmetic also gives the right magnitude for the smallest
        // 64-bit integer, whose signed negation would overflow.
        std::uint64_t m = v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
        return FromInteger(v < 0, m);
    }
    case K::UInt:
        return FromInteger(false, A::u(a));
    case K::Float:
        return FromFloating(A::f(a));
    case K::Double:
        return FromFloating(A::d(a));
    default:
        throw FormatError("not a number");
    }
}

// A comma follows a digit when the count of digits to its right is a multiple of three: in 1234567
// after the 1 (six left) and the 4 (three left).
std::string Group(const std::string& intDigits) {
    std::string out;
    int n = int(intDigits.size());
    for (int i = 0; i < n; ++i) {
        out += intDigits[std::size_t(i)];
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) {
            out += ',';
        }
    }
    return out;
}

// Fixed-point text of an already rounded decimal.
std::string Fixed(const Decimal& d, int fraction, bool grouping) {
    std::string intPart = d.IntegerDigits();
    if (intPart.empty()) {
        intPart = "0";
    }
    // A negative value that rounded to zero loses its sign: -0.001 to two places is "0.00".
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    out += grouping ? Group(intPart) : intPart;
    if (fraction > 0) {
        out += '.';
        out += d.FractionDigits(fraction);
    }
    return out;
}

std::string ExponentText(int exp, int minDigits, bool plusSign, char letter) {
    std::string digits = std::to_string(std::abs(exp));
    // The minimum pads but does not cut, and the sign stays outside the padding: -5 with three
    // digits is "E-005".
    if (int(digits.size()) < minDigits) {
        digits.insert(0, std::size_t(minDigits) - digits.size(), '0');
    }
    std::string out(1, letter);
    if (exp < 0) {
        out += '-';
    } else if (plusSign) {
        out += '+';
    }
    return out + digits;
}

// d.ddd E+xx with the given digits (already rounded).
std::string Scientific(const Decimal& d, int fractionDigits, bool trimZeros, int minExpDigits, char letter) {
    std::string out = d.negative && !d.IsZero() ? "-" : "";
    std::string digits = d.digits.empty() ? "0" : d.digits;
    // One digit stands before the point, hence one less than the stored exponent. Zero needs its
    // own case, or it would be written with exponent -1.
    int exp = d.IsZero() ? 0 : d.exponent - 1;
    out += digits[0];
    std::string frac = digits.substr(1);
    if (!trimZeros && int(frac.size()) < fractionDigits) {
        frac.append(std::size_t(fractionDigits) - frac.size(), '0');
    }
    if (!frac.empty()) {
        out += '.';
        out += frac;
    }
    return out + ExponentText(exp, minExpDigits, true, letter);
}

// The general form: shortest digits (or `precision` significant ones), scientific for very large
// or very small values.
std::string General(Decimal d, int precision, int defaultPrecision, char letter) {
    // A precision of 0 or below means no rounding: all the shortest digits stay, and
    // defaultPrecision only decides when the scientific form begins.
    if (precision > 0) {
        d.RoundToDigits(precision);
    }
    int limit = precision > 0 ? precision : defaultPrecision;
    if (d.IsZero()) {
        return "0";
    }
    // With the limit 15, 1e14 has exponent 15 and stays plain, while 1e15 has 16 and becomes
    // "1E+15". At the small end 0.0001 has exponent -3 and stays plain, and 0.00001 becomes
    // "1E-05".
    if (d.exponent > limit || d.exponent < -3) {
        return Scientific(d, 0, true, 2, letter);
    }
    std::string out = d.negative ? "-" : "";
    std::string intPart = d.IntegerDigits();
    out += intPart.empty() ? "0" : intPart;
    // Counts the zeros after the point too: 0.05 has one digit and exponent -1, so two places.
    int fracCount = int(d.digits.size()) - d.exponent;
    if (fracCount > 0) {
        out += '.';
        out += d.FractionDigits(fracCount);
    }
    return out;
}

std::string DefaultText(const FormatArg& a) {
    switch (A::kind(a)) {
    case K::None:
        return {};
    case K::Bool:
        return A::i(a) ? "True" : "False";
    case K::Text:
        return A::text(a);
    case K::Custom:
        return A::custom(a)({});
    case K::Int:
        return std::to_string(A::i(a));
    case K::UInt:
        return std::to_string(A::u(a));
    case K::Float: {
        Decimal d = FromFloating(A::f(a));
        return d.special ? d.text : General(d, 0, 7, 'E');
    }
    case K::Double: {
        Decimal d = FromFloating(A::d(a));
        return d.special ? d.text : General(d, 0, 15, 'E');
    }
    }
    return {};
}

bool IsInteger(const FormatArg& a) {
    return A::kind(a) == K::Int || A::kind(a) == K::UInt;
}

std::string Hex(const FormatArg& a, int minDigits, bool upper) {
    std::uint64_t v;
    if (A::kind(a) == K::Int) {
        v = std::uint64_t(A::i(a));
        // Widening a negative value to 64 bits fills the high bits with ones; the mask cuts it
        // back, so a 32-bit -1 is "ffffffff". Width 64 skips it because a shift by 64 is
        // undefined.
        if (A::bits(a) < 64) {
            v &= (std::uint64_t(1) << A::bits(a)) - 1;
        }
    } else {
        v = A::u(a);
    }
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string out(buf, res.ptr);
    if (upper) {
        for (char& c : out) {
            if (c >= 'a' && c <= 'f') {
                c = char(c - 'a' + 'A');
            }
        }
    }
    if (int(out.size()) < minDigits) {
        out.insert(0, std::size_t(minDigits) - out.size(), '0');
    }
    return out;
}

// A custom numeric pattern such as "#,##0.00" or "##.###".
std::string Custom(const FormatArg& a, std::string_view fmtSpec) {
    Decimal d = ToDecimal(a);
    if (d.special) {
        return d.text;
    }
    // Split into sections by unquoted ';'.
    std::vector<std::string> sections(1);
    // Quotes and backslashes are copied along with the text they protect, because scan and the
    // writing loop must recognise the same literals again.
    char quote = 0;
    for (std::size_t i = 0; i < fmtSpec.size(); ++i) {
        char c = fmtSpec[i];
        if (quote) {
            sections.back() += c;
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            sections.back() += c;
        } else if (c == '\\' && i + 1 < fmtSpec.size()) {
            sections.back() += c;
            sections.back() += fmtSpec[++i];
        } else if (c == ';') {
            sections.emplace_back();
        } else {
            sections.back() += c;
        }
    }

    // Scans a section for its placeholders.
    struct Layout {
        // The pattern "#,##0.0#" gives intPlaceholders 4, minInt 1, maxFrac 2 and minFrac 1.
        int intPlaceholders = 0, minInt = 0, maxFrac = 0, minFrac = 0;
        bool grouping = false, percent = false, point = false;
    };
    auto scan = [](const std::string& s) {
        Layout l;
        bool seenDigit = false, inFrac = false;
        int firstZero = -1, intCount = 0;
        char q = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            char c = s[i];
            if (q) {
                if (c == q) {
                    q = 0;
                }
                continue;
            }
            if (c == '\'' || c == '"') {
                q = c;
                continue;
            }
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '0' || c == '#') {
                if (inFrac) {
                    ++l.maxFrac;
                    if (c == '0') {
                        // The last '0' after the point sets the minimum, so a '#' before it counts
                        // as required too.
                        l.minFrac = l.maxFrac;
                    }
                } else {
                    if (c == '0' && firstZero < 0) {
                        firstZero = intCount;
                    }
                    ++intCount;
                }
                seenDigit = true;
            } else if (c == '.' && !inFrac) {
                inFrac = true;
                l.point = true;
            } else if (c == ',' && !inFrac && seenDigit) {
                // A comma groups only after a digit placeholder and before the point; its exact
                // place does not matter.
                l.grouping = true;
            } else if (c == '%') {
                l.percent = true;
            }
        }
        l.intPlaceholders = intCount;
        // All integer placeholders from the first '0' on are required: "0##" asks for three
        // digits.
        l.minInt = firstZero < 0 ? 0 : intCount - firstZero;
        return l;
    };

    const std::string* section = &sections[0];
    bool useSign = true;
    // The negative section brings its own sign marks: "0.0;(0.0)" writes -2.5 as "(2.5)".
    if (sections.size() >= 2 && d.negative && !d.IsZero()) {
        section = &sections[1];
        useSign = false;
    }
    Layout layout = scan(*section);
    if (layout.percent) {
        // Zero must keep exponent 0; with 2, IntegerDigits would make "00" of it.
        if (!d.IsZero()) {
            d.exponent += 2;
        }
    }
    d.RoundToFraction(layout.maxFrac);
    // Tested after rounding, so a small value can reach the zero section: 0.04 with
    // "0.0;-0.0;none" is written as "none". The layout is scanned anew because the sections have
    // different placeholders.
    if (d.IsZero() && sections.size() >= 3) {
        section = &sections[2];
        layout = scan(*section);
        useSign = false;
    }

    std::string intDigits = d.IntegerDigits();
    if (int(intDigits.size()) < layout.minInt) {
        intDigits.insert(0, std::size_t(layout.minInt) - intDigits.size(), '0');
    }
    std::string frac = d.FractionDigits(layout.maxFrac);
    // Drops zeros that only a '#' asked for: 1.5 with "0.0#" starts as "50" and ends as "5".
    while (int(frac.size()) > layout.minFrac && !frac.empty() && frac.back() == '0') {
        frac.pop_back();
    }

    std::string out;
    // The minus goes before the whole section, literals included: -5 with "$0" is "-$5".
    if (useSign && d.negative && !d.IsZero()) {
        out += '-';
    }
    int n = int(intDigits.size());
    int intSeen = 0;
    std::size_t fracUsed = 0;
    bool inFrac = false;
    // Group commas follow from the digits left to the right, padding zeros included, and not from
    // where the pattern has its comma.
    auto emitDigit = [&](int index) {
        out += intDigits[std::size_t(index)];
        int left = n - 1 - index;
        if (layout.grouping && left > 0 && left % 3 == 0) {
            out += ',';
        }
    };
    const std::string& s = *section;
    char q = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (q) {
            if (c == q) {
                q = 0;
            } else {
                out += c;
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            q = c;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < s.size()) {
                out += s[++i];
            }
            continue;
        }
        if ((c == '0' || c == '#') && !inFrac) {
            // Right-align the integer digits on the placeholders; extra digits go to the first.
            int k = intSeen++;
            int offset = layout.intPlaceholders - n; // placeholders without a digit, at the left
            // "#,##0" has four placeholders. For 1234567 the offset is -3, so the first
            // placeholder writes digits 0 to 3 and the others one each. For 5 the offset is 3, and
            // only the last placeholder writes.
            if (k == 0 && offset < 0) {
                for (int j = 0; j <= -offset; ++j) {
                    emitDigit(j);
                }
            } else if (k - offset >= 0) {
                emitDigit(k - offset);
            }
        } else if ((c == '0' || c == '#') && inFrac) {
            // Placeholders whose digit was trimmed from frac write nothing.
            if (fracUsed < frac.size()) {
                out += frac[fracUsed++];
            }
        } else if (c == '.' && !inFrac) {
            inFrac = true;
            // A pattern such as ".00" has no place for the integer digits, so they are written
            // before the point: 12.5 gives "12.50".
            if (layout.intPlaceholders == 0 && n > 0) {
                for (int j = 0; j < n; ++j) {
                    emitDigit(j);
                }
            }
            // The point goes when no fraction digit is left: 3 with "0.##" is "3".
            if (!frac.empty()) {
                out += '.';
            }
        } else if (c == ',') {
            // grouping marker, not written
        } else if (c == '%') {
            out += '%';
        } else {
            out += c;
        }
    }
    return out;
}

// Returns the fallback for a lone letter and -1 for a bad number. The cap inside the loop also
// keeps p from overflowing.
int ParsePrecision(std::string_view fmtSpec, int fallback) {
    if (fmtSpec.size() <= 1) {
        return fallback;
    }
    int p = 0;
    for (std::size_t i = 1; i < fmtSpec.size(); ++i) {
        if (fmtSpec[i] < '0' || fmtSpec[i] > '9') {
            return -1;
        }
        p = p * 10 + (fmtSpec[i] - '0');
        if (p > 999) {
            return -1;
        }
    }
    return p;
}

// One letter with at most three digits. Other specifiers, "0.00" as well as "F1000", are read as
// custom patterns.
bool IsStandard(std::string_view fmtSpec) {
    if (fmtSpec.empty() || fmtSpec.size() > 4) {
        return false;
    }
    char c = fmtSpec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
        return false;
    }
    for (std::size_t i = 1; i < fmtSpec.size(); ++i) {
        if (fmtSpec[i] < '0' || fmtSpec[i] > '9') {
            return false;
        }
    }
    return true;
}

std::string FormatOne(const FormatArg& a, std::string_view fmtSpec) {
    K kind = A::kind(a);
    if (kind == K::Custom) {
        return A::custom(a)(fmtSpec);
    }
    // A specifier on a value that is not a number is ignored, not refused.
    if (fmtSpec.empty() || !a.IsNumber()) {
        return DefaultText(a);
    }
    if (!IsStandard(fmtSpec)) {
        return Custom(a, fmtSpec);
    }
    char letter = fmtSpec[0];
    char upper = letter >= 'a' ? char(letter - 'a' + 'A') : letter;
    // -1 stands for no precision, which the cases tell apart from an explicit 0: "F" writes two
    // places, "F0" none.
    int precision = ParsePrecision(fmtSpec, -1);
    if (fmtSpec.size() > 1 && precision < 0) {
        throw FormatError("bad precision");
    }
    switch (upper) {
    case 'D': {
        if (!IsInteger(a)) {
            throw FormatError("D needs an integer");
        }
        Decimal d = ToDecimal(a);
        std::string digits = d.IntegerDigits();
        if (digits.empty()) {
            digits = "0";
        }
        // The precision counts digits without the sign: -5 with "D3" is "-005".
        if (int(digits.size()) < precision) {
            digits.insert(0, std::size_t(precision) - digits.size(), '0');
        }
        return (d.negative ? "-" : "") + digits;
    }
    case 'X': {
        if (!IsInteger(a)) {
            throw FormatError("X needs an integer");
        }
        return Hex(a, precision < 0 ? 0 : precision, letter == 'X');
    }
    case 'F':
    case 'N': {
        Decimal d = ToDecimal(a);
        if (d.special) {
            return d.text;
        }
        int frac = precision < 0 ? 2 : precision;
        d.RoundToFraction(frac);
        return Fixed(d, frac, upper == 'N');
    }
    case 'P': {
        Decimal d = ToDecimal(a);
        if (d.special) {
            return d.text;
        }
        // Moves the point for the percentage, 0.256 to "25.60 %"; zero keeps exponent 0 as in
        // Custom.
        if (!d.IsZero()) {
            d.exponent += 2;
        }
        int frac = precision < 0 ? 2 : precision;
        d.RoundToFraction(frac);
        return Fixed(d, frac, true) + " %";
    }
    case 'E': {
        Decimal d = ToDecimal(a);
        if (d.special) {
            return d.text;
        }
        int frac = precision < 0 ? 6 : precision;
        // One digit stands before the point, so "E2" keeps three: 1234.5 becomes "1.23E+003".
        d.RoundToDigits(frac + 1);
        return Scientific(d, frac, false, 3, letter);
    }
    case 'G': {
        // Without a precision an integer keeps all its digits; with "G3", 1234 becomes "1.23E+03".
        if (IsInteger(a) && precision <= 0) {
            return DefaultText(a);
        }
        Decimal d = ToDecimal(a);
        if (d.special) {
            return d.text;
        }
        int defaultPrecision = kind == K::Float ? 7 : (kind == K::Double ? 15 : 19);
        return General(d, precision, defaultPrecision, letter == 'G' ? 'E' : 'e');
    }
    case 'R':
        // The default text already holds the shortest digits that read back to the same value.
        return DefaultText(a);
    default:
        throw FormatError("unknown format letter");
    }
}

void LogBadFormat(std::string_view format, const char* why) {
    Debug::LogWarning("Bad format string \"" + std::string(format) + "\": " + why);
}

std::string_view TrimView(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e &&
           (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r' || s[b] == '\f' || s[b] == '\v')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r' ||
                     s[e - 1] == '\f' || s[e - 1] == '\v')) {
        --e;
    }
    return s.substr(b, e - b);
}

} // namespace

bool TryToString(const FormatArg& value, std::string_view fmtSpec, std::string& out) {
    try {
        // Assigned only once FormatOne has returned, so a failure leaves out as it was.
        out = FormatOne(value, fmtSpec);
        return true;
    } catch (const std::exception&) {
        // Also a self-formatting value that refuses the fmtSpec.
        return false;
    }
}

std::string ToString(const FormatArg& value, std::string_view fmtSpec) {
    std::string out;
    if (TryToString(value, fmtSpec, out)) {
        return out;
    }
    LogBadFormat(fmtSpec, "not a valid format for this value");
    // The value still shows, without the specifier: 5 with "Q" logs a warning and gives "5".
    return DefaultText(value);
}

namespace {

// Formats into out; the reason the format is bad, or null when it is good.
const char* FormatInto(std::string_view format, const FormatArg* args, std::size_t count, std::string& out) {
    out.clear();
    out.reserve(format.size() + 16);
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return "unmatched '}'";
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // The first '}' ends the placeholder, so a specifier cannot contain one, not even doubled.
        std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) {
            return "unmatched '{'";
        }
        std::string_view item = format.substr(i + 1, close - i - 1);
        std::string_view fmtSpec;
        // The colon is split off before the comma is looked for; otherwise the comma in
        // "{0:#,##0}" would be taken for an alignment.
        if (std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            fmtSpec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
            std::string_view alignText = TrimView(item.substr(comma + 1));
            item = item.substr(0, comma);
            long long width = 0;
            // The range limits the padding one placeholder can ask for and makes the cast to int
            // exact. An empty width, as in "{0,}", fails here too.
            if (!TryParseLong(alignText, width) || width < -1000 || width > 1000) {
                return "bad alignment";
            }
            alignment = int(width);
        }
        item = TrimView(item);
        std::size_t index = 0;
        if (item.empty()) {
            return "missing index";
        }
        for (char ch : item) {
            if (ch < '0' || ch > '9') {
                return "bad index";
            }
            index = index * 10 + std::size_t(ch - '0');
            // Stops before a long run of digits could wrap round to a small index.
            if (index > 1000000) {
                break;
            }
        }
        if (index >= count) {
            return "index beyond the arguments";
        }
        std::string text;
        if (!TryToString(args[index], fmtSpec, text)) {
            return "not a valid format for this value";
        }
        std::size_t width = std::size_t(std::abs(alignment));
        // A positive width puts the blanks in front, a negative one behind: 42 in "{0,5}" gets
        // three leading blanks. Longer text is not cut.
        if (text.size() < width) {
            if (alignment > 0) {
                text.insert(0, width - text.size(), ' ');
            } else {
                text.append(width - text.size(), ' ');
            }
        }
        out += text;
        i = close + 1;
    }
    return nullptr;
}

} // namespace

std::string FormatArgs(std::string_view format, const FormatArg* args, std::size_t count) {
    std::string out;
    if (const char* why = FormatInto(format, args, count, out)) {
        LogBadFormat(format, why);
        // Returns the template unchanged, not the part already filled in.
        return std::string(format);
    }
    return out;
}

bool TryFormatArgs(std::string_view format, const FormatArg* args, std::size_t count, std::string& out) {
    std::string text;
    // Works in a local string and logs nothing; out changes only on success.
    if (FormatInto(format, args, count, text)) {
        return false;
    }
    out = std::move(text);
    return true;
}

// --- parsing ---------------------------------------------------------------------------------

namespace {

// Trims the outer blanks and takes off one sign, returning false when nothing is left. Blanks
// after the sign stay, so "- 5" is refused by the callers' character checks.
bool SplitSign(std::string_view& s, bool& negative) {
    s = TrimView(s);
    negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    return !s.empty();
}

template <class T> bool ParseInteger(std::string_view text, T& out) {
    bool negative;
    if (!SplitSign(text, negative)) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    std::uint64_t magnitude = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Fails for digits that do not fit 64 unsigned bits; the narrower range of T is checked below.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) {
        return false;
    }
    using Limits = std::numeric_limits<T>;
    if (negative) {
        if (magnitude > std::uint64_t(Limits::max()) + 1) {
            return false;
        }
        // The lowest value has a magnitude one above the maximum, 2147483648 for int, which T
        // cannot hold as a positive number. It is therefore assigned directly and not negated.
        out = magnitude == std::uint64_t(Limits::max()) + 1 ? Limits::min() : -T(magnitude);
    } else {
        if (magnitude > std::uint64_t(Limits::max())) {
            return false;
        }
        out = T(magnitude);
    }
    return true;
}

template <class T> bool ParseFloating(std::string_view text, T& out) {
    bool negative;
    if (!SplitSign(text, negative)) {
        return false;
    }
    // Group separators are allowed before the decimal point and the exponent.
    std::string clean;
    clean.reserve(text.size());
    bool inInteger = true, anyDigit = false;
    for (char c : text) {
        // Commas are dropped without checking the group size, so "1,2,3" reads as 123. After the
        // point or the exponent letter a comma is refused.
        if (c == ',' && inInteger) {
            continue;
        }
        if (c == '.' || c == 'e' || c == 'E') {
            inInteger = false;
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
        } else if (!((c == '+' || c == '-') && !clean.empty() &&
                     (clean.back() == 'e' || clean.back() == 'E'))) {
            return false;
        }
        clean += c;
    }
    // Testing anyDigit first also ensures that clean is not empty when its first character is
    // read.
    if (!anyDigit || clean[0] == 'e' || clean[0] == 'E') {
        return false;
    }
    T value{};
    auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value, std::chars_format::general);
    // The end check catches leftovers such as the "e" of "1e" or a second point; the error code
    // catches values out of range, such as "1e999" for a double.
    if (res.ec != std::errc() || res.ptr != clean.data() + clean.size()) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

} // namespace

bool TryParseInt(std::string_view text, int& out) {
    return ParseInteger(text, out);
}
// FormatInto reads alignments with this, so what it accepts also decides which templates are
// valid.
bool TryParseLong(std::string_view text, long long& out) {
    return ParseInteger(text, out);
}
// Parses straight to float, so the text is rounded once and not a second time by way of double.
bool TryParseFloat(std::string_view text, float& out) {
    return ParseFloating(text, out);
}
bool TryParseDouble(std::string_view text, double& out) {
    return ParseFloating(text, out);
}

} // namespace Engine
