/*
 * Reads typed values out of parsed JSON records and converts number, boolean and date text. A
 * reader finds the value at a key and hands it to a converter that switches on its kind; text ends
 * in one shared integer scanner or one float scanner. Failures travel as exceptions, which some
 * readers let through and others turn into 0, a default or an empty optional, with or without a
 * log entry. Readers with similar names differ on a missing key, a null, an empty text and a bad
 * value, so compare those four cases before swapping one for another. Returned views and pointers
 * refer into the record and hold only while it lives unchanged.
 */
#include "core/RJUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace OrvCore {

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Json::Array;
using Engine::Json::Kind;
using Engine::Json::Object;
using Engine::Json::Value;

namespace {

// ---- invariant number text ---------------------------------------------------------------------

enum class NumType { Int16, Int32, Int64, UInt32, UInt64, Single, Double };

// The article is part of the name because the messages insert it as is, as in "too small for an
// Int16."
const char* TypeName(NumType t) {
    switch (t) {
    case NumType::Int16:
        return "an Int16";
    case NumType::Int32:
        return "an Int32";
    case NumType::Int64:
        return "an Int64";
    case NumType::UInt32:
        return "a UInt32";
    case NumType::UInt64:
        return "a UInt64";
    case NumType::Single:
        return "a Single";
    case NumType::Double:
        return "a Double";
    }
    return "a number";
}

[[noreturn]] void ThrowOverflow(NumType t) {
    throw OverflowException(std::string("Value was either too large or too small for ") + TypeName(t) + ".");
}

// The text goes through QuotedText so that a huge bad value cannot flood the message.
[[noreturn]] void ThrowFormat(std::string_view text) {
    throw FormatException("Input string was not in a correct format: \"" + RJDetail::QuotedText(text) + "\"");
}

// Space plus the range tab, line feed, vertical tab, form feed and carriage return. Written out by
// hand, so the result does not depend on the C locale.
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsWhite(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Int64 is served by the default branch; the signed converters pass only Int16, Int32 or Int64.
std::int64_t SignedMin(NumType t) {
    switch (t) {
    case NumType::Int16:
        return std::numeric_limits<std::int16_t>::min();
    case NumType::Int32:
        return std::numeric_limits<std::int32_t>::min();
    default:
        return std::numeric_limits<std::int64_t>::min();
    }
}

std::int64_t SignedMax(NumType t) {
    switch (t) {
    case NumType::Int16:
        return std::numeric_limits<std::int16_t>::max();
    case NumType::Int32:
        return std::numeric_limits<std::int32_t>::max();
    default:
        return std::numeric_limits<std::int64_t>::max();
    }
}

// Every type other than UInt32 gets the 64-bit limit, so callers must pass one of the two unsigned
// types.
std::uint64_t UnsignedMax(NumType t) {
    return t == NumType::UInt32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

// Integer text: blanks around, an optional sign, decimal digits only.
void ParseIntegerText(std::string_view text, bool& negative, std::uint64_t& magnitude, bool& tooLarge) {
    // Only the scan works on the trimmed text; the errors below quote the text as it came in.
    std::string_view t = TrimWhite(text);
    std::size_t i = 0;
    negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Covers empty text, blanks only and a lone sign: none has a digit, so each is a format error
    // and not zero.
    if (i == t.size()) {
        ThrowFormat(text);
    }
    magnitude = 0;
    tooLarge = false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) {
            ThrowFormat(text);
        }
        std::uint64_t d = static_cast<std::uint64_t>(t[i] - '0');
        // Tests before multiplying, so the product cannot wrap. With 1844674407370955161 read so
        // far, a next digit 5 still fits (exactly the 64-bit maximum), while 6 lowers the bound to
        // 1844674407370955160 and sets the flag.
        if (magnitude > (kMax - d) / 10) {
            // The scan goes on after the flag is set, so a stray character later in the text is
            // still reported as a format error instead of an overflow. The magnitude means nothing
            // once the flag is set.
            tooLarge = true;
        } else {
            magnitude = magnitude * 10 + d;
        }
    }
}

std::int64_t SignedFromText(std::string_view text, NumType t) {
    bool negative = false;
    std::uint64_t m = 0;
    bool tooLarge = false;
    ParseIntegerText(text, negative, m, tooLarge);
    if (tooLarge) {
        ThrowOverflow(t);
    }
    if (negative) {
        // The size of the type's minimum, built without negating the minimum itself, which would
        // overflow for Int64. For Int16: -(-32768 + 1) + 1 = 32768, one more than the positive
        // limit.
        std::uint64_t limit = static_cast<std::uint64_t>(-(SignedMin(t) + 1)) + 1;
        if (m > limit) {
            ThrowOverflow(t);
        }
        // The minimum is returned directly because its magnitude does not fit a positive int64 in
        // the Int64 case, so it cannot be cast and then negated.
        return m == limit ? SignedMin(t) : -static_cast<std::int64_t>(m);
    }
    if (m > static_cast<std::uint64_t>(SignedMax(t))) {
        ThrowOverflow(t);
    }
    return static_cast<std::int64_t>(m);
}

std::uint64_t UnsignedFromText(std::string_view text, NumType t) {
    bool negative = false;
    std::uint64_t m = 0;
    bool tooLarge = false;
    ParseIntegerText(text, negative, m, tooLarge);
    // A minus sign is accepted only on zero: "-0" gives 0, "-1" is an overflow and not a format
    // error.
    if (tooLarge || (negative && m != 0) || m > UnsignedMax(t)) {
        ThrowOverflow(t);
    }
    return m;
}

// Decimal text: blanks around, an optional sign, digits with "," group separators in the
// integer part, an optional "." fraction and an optional exponent.
template <class F> F FloatFromText(std::string_view text, NumType t) {
    // First checks the shape of the text by hand, then leaves the value to std::from_chars. The
    // hand check is what keeps out forms from_chars would take, such as "inf" and "nan".
    std::string_view s = TrimWhite(text);
    // The number's text as the conversion reads it: the text itself unless a leading "+" or a
    // group separator has to go.
    const bool rewrite = (!s.empty() && s.front() == '+') || s.find(',') != std::string_view::npos;
    // Stays empty on the common path, where the trimmed text is parsed in place without a copy.
    // "+1,234.5" takes the other path and is rebuilt as "1234.5".
    std::string clean;
    if (rewrite) {
        clean.reserve(s.size());
    }
    const auto keep = [&](char c) {
        if (rewrite) {
            clean.push_back(c);
        }
    };
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // A plus is dropped because from_chars does not accept a leading one; a minus is kept.
        if (s[i] == '-') {
            keep('-');
        }
        ++i;
    }
    int digits = 0;
    bool intDigits = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            keep(s[i]);
            intDigits = true;
            // Counts integer and fraction digits together, so ".5" and "5." pass and a lone "."
            // does not.
            ++digits;
        } else if (s[i] == ',' && intDigits) {
            // Separators are skipped wherever they follow a digit of the integer part, with no
            // check of group size: "1,23" reads as 123. A comma before the first digit ends the
            // loop and leads to a format error.
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        keep('.');
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            keep(s[i]);
            ++digits;
        }
    }
    if (digits == 0) {
        ThrowFormat(text);
    }
    // Remembered for the range check further down, where it tells a vanishing number from a huge
    // one.
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        std::size_t first = j;
        while (j < s.size() && IsDigit(s[j])) {
            ++j;
        }
        // The exponent is consumed only if it has a digit. For "2e" or "2e+" the position stays on
        // the "e", and the check for leftover text below rejects it.
        if (j > first) {
            if (rewrite) {
                clean.push_back('e');
                clean.append(s.substr(i + 1, j - i - 1));
            }
            i = j;
        }
    }
    if (i != s.size()) {
        ThrowFormat(text);
    }
    // Points into either clean or the caller's text, so clean must not change from here on.
    const std::string_view number = rewrite ? std::string_view(clean) : s;
    const char* const begin = number.data();
    const char* const end = begin + number.size();
    F value = 0;
    auto r = std::from_chars(begin, end, value);
    // from_chars reports the same error for too large and too small, so the number is read again
    // in a wider type to tell them apart. As a float, "1e39" is an overflow, while "1e-50" is tiny
    // and becomes 0.
    if (r.ec == std::errc::result_out_of_range) {
        long double wide = 0;
        auto w = std::from_chars(begin, end, wide);
        // If even the wide type cannot hold the number, the sign of the exponent decides: "1e5000"
        // raises, "1e-5000" gives 0.
        bool overflow =
            w.ec == std::errc() ? std::fabs(wide) > std::numeric_limits<F>::max() : !negativeExponent;
        if (overflow) {
            ThrowOverflow(t);
        }
        return w.ec == std::errc() ? static_cast<F>(wide) : F(0);
    }
    if (r.ec != std::errc() || r.ptr != end) {
        ThrowFormat(text);
    }
    return value;
}

// The value as a text for cast messages: its kind.
std::string Describe(const Value& v) {
    switch (v.kind()) {
    case Kind::array:
        return "a list";
    case Kind::object:
        return "a record";
    case Kind::string:
        return "a text";
    case Kind::null:
        return "null";
    case Kind::bool_:
        return "a boolean";
    default:
        return "a number";
    }
}

// Used for kinds with no numeric reading, which are lists and records; bad text raises a format or
// overflow error instead.
[[noreturn]] void ThrowConvertCast(const Value& v, NumType t) {
    throw InvalidCastException("Specified cast is not valid: " + Describe(v) + " cannot be converted to " +
                               TypeName(t) + ".");
}

// Ties to even, as the general conversion rounds fractions.
double RoundHalfEven(double d) {
    double f = std::floor(d);
    double diff = d - f;
    // A tie moves up only from an odd floor: 2.5 stays at 2, 3.5 becomes 4. For -2.5 the floor is
    // -3, which is odd, so the result is -2.
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) {
        f += 1.0;
    }
    return f;
}

// The single path for signed integers from any JSON kind. Null counts as 0, so a caller that must
// tell null from zero has to test for it first. The result is within the range of t, so callers
// can cast it down.
std::int64_t SignedFromValue(const Value& v, NumType t) {
    switch (v.kind()) {
    case Kind::null:
        return 0;
    case Kind::bool_:
        return v.get_bool() ? 1 : 0;
    case Kind::int64: {
        std::int64_t i = v.get_int64();
        if (i < SignedMin(t) || i > SignedMax(t)) {
            ThrowOverflow(t);
        }
        return i;
    }
    case Kind::uint64: {
        std::uint64_t u = v.get_uint64();
        // The limit is cast to unsigned so that both sides compare as unsigned; the cast back is
        // then exact.
        if (u > static_cast<std::uint64_t>(SignedMax(t))) {
            ThrowOverflow(t);
        }
        return static_cast<std::int64_t>(u);
    }
    case Kind::double_: {
        // Rounding comes before the range test, so 2147483647.5 rounds to 2147483648 and is
        // refused as an Int32.
        double r = RoundHalfEven(v.get_double());
        // For Int64 the upper bound is exclusive because the largest int64 has no exact double;
        // the nearest one is 2^63, already out of range. The narrower limits are exact doubles and
        // can be inclusive. NaN fails every comparison and so ends as an overflow.
        bool ok = t == NumType::Int64
                      ? (r >= -9223372036854775808.0 && r < 9223372036854775808.0)
                      : (r >= static_cast<double>(SignedMin(t)) && r <= static_cast<double>(SignedMax(t)));
        if (!ok) {
            ThrowOverflow(t);
        }
        return static_cast<std::int64_t>(r);
    }
    case Kind::string:
        return SignedFromText(v.get_string(), t);
    default:
        ThrowConvertCast(v, t);
    }
}

// Unsigned twin of SignedFromValue, with the same reading of null as 0 and booleans as 0 or 1.
// Negative numbers raise an overflow and do not wrap.
std::uint64_t UnsignedFromValue(const Value& v, NumType t) {
    switch (v.kind()) {
    case Kind::null:
        return 0;
    case Kind::bool_:
        return v.get_bool() ? 1 : 0;
    case Kind::int64: {
        std::int64_t i = v.get_int64();
        // The sign is tested first, since the cast on the right would turn a negative number into
        // a huge one.
        if (i < 0 || static_cast<std::uint64_t>(i) > UnsignedMax(t)) {
            ThrowOverflow(t);
        }
        return static_cast<std::uint64_t>(i);
    }
    case Kind::uint64: {
        std::uint64_t u = v.get_uint64();
        if (u > UnsignedMax(t)) {
            ThrowOverflow(t);
        }
        return u;
    }
    case Kind::double_: {
        double r = RoundHalfEven(v.get_double());
        // Here too the 64-bit bound is exclusive, as 2^64 is the nearest double to the maximum. A
        // value like -0.4 has already been rounded to zero and is accepted.
        bool ok = t == NumType::UInt64 ? (r >= 0.0 && r < 18446744073709551616.0)
                                       : (r >= 0.0 && r <= static_cast<double>(UnsignedMax(t)));
        if (!ok) {
            ThrowOverflow(t);
        }
        return static_cast<std::uint64_t>(r);
    }
    case Kind::string:
        return UnsignedFromText(v.get_string(), t);
    default:
        ThrowConvertCast(v, t);
    }
}

// A double narrowed to F; beyond F's range an overflow, as the text form is, so no infinity
// reaches game arithmetic.
template <class F> F Narrow(double d, NumType t) {
    // For double the function is a plain pass-through. For float, an infinite input also fails the
    // test and raises, while NaN passes unchanged.
    if constexpr (std::is_same_v<F, float>) {
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
            ThrowOverflow(t);
        }
    }
    return static_cast<F>(d);
}

// Null is 0 and booleans are 0 or 1, as for the integers. Whole numbers are cast directly, so a
// large one takes the nearest value F can hold.
template <class F> F FloatFromValue(const Value& v, NumType t) {
    switch (v.kind()) {
    case Kind::null:
        return 0;
    case Kind::bool_:
        return v.get_bool() ? 1 : 0;
    case Kind::int64:
        return static_cast<F>(v.get_int64());
    case Kind::uint64:
        return static_cast<F>(v.get_uint64());
    case Kind::double_:
        return Narrow<F>(v.get_double(), t);
    case Kind::string:
        return FloatFromText<F>(v.get_string(), t);
    default:
        ThrowConvertCast(v, t);
    }
}

// floor(x + 0.5) as a 32-bit integer; beyond the range an overflow.
int RoundHalfUpToInt(double d) {
    // Ties go up, unlike RoundHalfEven: 2.5 gives 3 and -2.5 gives -2. This is why LoadInt and the
    // ToInt32 family can differ on the same value.
    double r = std::floor(d + 0.5);
    // Written as a negated "in range" so that NaN, which fails both comparisons, also raises
    // before the cast, where it would be undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        ThrowOverflow(NumType::Int32);
    }
    return static_cast<int>(r);
}

// True only for a text of length zero. A text of blanks is not empty here and goes on to the
// parser, which rejects it.
bool IsEmptyText(const Value& v) {
    return v.is_string() && v.get_string().empty();
}

// ---- conversion-failure log ---------------------------------------------------------------------

bool LogIsOn() {
    // Both the switch and a handler are needed for output.
    const Engine::Logger& logger = Engine::Debug::defaultLogger();
    return logger.logEnabled && logger.logHandler;
}

// The warning with the caught error, then the reader's error line with the value read again
// (a missing key raises here, so that the error line is not written).
void LogConversionFailure(const std::exception& error, const Object& record, std::string_view key,
                          const Value* value, const char* message) {
    // Meant to be called from a catch block. It returns normally when the key was present, and the
    // caller then decides whether to rethrow or return a fallback.
    Engine::Debug::LogWarning(error.what());
    if (!value) {
        RJDetail::ThrowKeyNotFound(key);
    }
    // The line prints the whole record: never build it for a log that writes nothing.
    if (!LogIsOn()) {
        return;
    }
    Engine::Debug::LogError(
        Engine::Format(message, key, Engine::Json::ToText(*value), RJUtils::DebugDictToString(record)));
}

// Format strings for LogConversionFailure, which fills {0} with the key, {1} with the value as
// JSON text and {2} with the whole record.
constexpr const char* kInt32Message = "Could not convert value to Int32!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kIntMessage = "Could not convert value to int!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kShortMessage = "Could not convert value to short!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kFloatMessage = "Could not convert value to float!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kULongMessage =
    "Could not convert value to UInt64!\nKey={0}, Value={1}, Dictionary={2}";

} // namespace

// ---- RJDetail --------------------------------------------------------------------------------------

namespace RJDetail {

// The wrappers below fix the type for the shared converters. The integer ones return 64-bit
// results already checked against the named type, so callers narrow them without a further test.
std::int64_t ToInt16(const Value& v) {
    return SignedFromValue(v, NumType::Int16);
}
std::int64_t ToInt32(const Value& v) {
    return SignedFromValue(v, NumType::Int32);
}
std::int64_t ToInt64(const Value& v) {
    return SignedFromValue(v, NumType::Int64);
}
std::uint64_t ToUInt32(const Value& v) {
    return UnsignedFromValue(v, NumType::UInt32);
}
std::uint64_t ToUInt64(const Value& v) {
    return UnsignedFromValue(v, NumType::UInt64);
}
// Text is parsed directly as a float, not through double, so it is rounded only once.
float ToSingle(const Value& v) {
    return FloatFromValue<float>(v, NumType::Single);
}
double ToDouble(const Value& v) {
    return FloatFromValue<double>(v, NumType::Double);
}
// The text-only forms. Integers take no fraction or exponent: ParseInt32("12.0") is a format
// error, though ParseDouble accepts it.
std::int64_t ParseInt16(std::string_view text) {
    return SignedFromText(text, NumType::Int16);
}
std::int64_t ParseInt32(std::string_view text) {
    return SignedFromText(text, NumType::Int32);
}
std::int64_t ParseInt64(std::string_view text) {
    return SignedFromText(text, NumType::Int64);
}
std::uint64_t ParseUInt32(std::string_view text) {
    return UnsignedFromText(text, NumType::UInt32);
}
std::uint64_t ParseUInt64(std::string_view text) {
    return UnsignedFromText(text, NumType::UInt64);
}
float ParseSingle(std::string_view text) {
    return FloatFromText<float>(text, NumType::Single);
}
double ParseDouble(std::string_view text) {
    return FloatFromText<double>(text, NumType::Double);
}

// Blanks around the word and its letter case are ignored, so " True " is true. Anything else, "1"
// and "0" included, gives nullopt without raising.
std::optional<bool> ParseBool(std::string_view text) {
    std::string_view t = TrimWhite(text);
    auto iequals = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // Only the left character is lowered, so the right-hand word must be given in
                   // lower case.
                   return std::tolower(static_cast<unsigned char>(x)) == y;
               });
    };
    if (iequals(t, "true")) {
        return true;
    }
    if (iequals(t, "false")) {
        return false;
    }
    return std::nullopt;
}

// Null gives no text, lists and records raise, and other scalars are turned into text, so a number
// in a list of texts is accepted. TextOf is stricter and takes real texts only.
std::optional<std::string> ElementText(const Value& v) {
    switch (v.kind()) {
    case Kind::null:
        return std::nullopt;
    case Kind::array:
    case Kind::object:
        ThrowCast(v, "[list element]", "text");
    default:
        return Engine::Json::ToText(v);
    }
}

// A null element becomes nullptr, which callers must test before use. The pointer refers to the
// element itself, not to a copy.
const Object* ElementObject(const Value& v) {
    if (v.is_null()) {
        return nullptr;
    }
    if (!v.is_object()) {
        ThrowCast(v, "[list element]", "record");
    }
    return &v.get_object();
}

const Array* ElementArray(const Value& v) {
    if (v.is_null()) {
        return nullptr;
    }
    if (!v.is_array()) {
        ThrowCast(v, "[list element]", "list");
    }
    return &v.get_array();
}

int ElementInt(const Value& v) {
    // Tested here because ToInt32 would quietly turn null into 0. Fractions then round to even, so
    // 2.5 gives 2.
    if (v.is_null()) {
        ThrowCast(v, "[list element]", "Int32");
    }
    return static_cast<int>(ToInt32(v));
}

float ElementFloat(const Value& v) {
    // As in ElementInt, null raises here instead of becoming 0.
    if (v.is_null()) {
        ThrowCast(v, "[list element]", "Single");
    }
    return ToSingle(v);
}

void ThrowNullRecord(std::string_view key) {
    throw ArgumentException("Cannot read the key '" + std::string(key) + "' from a null record.");
}

// Separates null (nullopt) from an empty text (an empty view); numbers and booleans raise and are
// not converted. The view refers to the value's own characters and must not outlive it.
std::optional<std::string_view> TextOf(const Value& v, std::string_view key) {
    if (v.is_null()) {
        return std::nullopt;
    }
    if (!v.is_string()) {
        ThrowCast(v, key, "text");
    }
    const Engine::Json::String& text = v.get_string();
    return std::string_view(text.data(), text.size());
}

const Array& RequireList(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // A null at the key is a cast error too, so the returned reference is to a real list, possibly
    // an empty one.
    if (!v->is_array()) {
        ThrowCast(*v, key, "list");
    }
    return v->get_array();
}

// The key appears in the message, which is why the list-element readers pass "[list element]" in
// its place.
void ThrowCast(const Value& v, std::string_view key, std::string_view wanted) {
    throw InvalidCastException("Specified cast is not valid: the value at key '" + std::string(key) +
                               "' is " + Describe(v) + ", not a " + std::string(wanted) + ".");
}

void ThrowKeyNotFound(std::string_view key) {
    throw KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
}

std::string QuotedText(std::string_view text) {
    if (text.size() <= kQuotedTextLimit) {
        return std::string(text);
    }
    std::size_t cut = kQuotedTextLimit;
    // Back off continuation bytes so a multi-byte character is not split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

void ThrowNotAMember(std::string_view text) {
    throw ArgumentException("Requested value '" + QuotedText(text) + "' was not found.");
}

std::string KeyText(std::string_view key) {
    return std::string(key);
}

} // namespace RJDetail

using RJDetail::Require;
using RJDetail::ThrowCast;
using RJDetail::ThrowKeyNotFound;

// ---- text ------------------------------------------------------------------------------------------

std::optional<std::string> RJRecordUtils::LoadString(RecordRef record, std::string_view key) {
    // Strict about the key but not the value: a missing key raises, a null gives nullopt.
    const Value* v = RJDetail::Find(record, key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    std::optional<std::string_view> text = RJDetail::TextOf(*v, key);
    return text ? std::optional<std::string>(std::in_place, *text) : std::nullopt;
}

std::string RJRecordUtils::LoadString(RecordRef record, std::string_view key, std::string_view defaultValue) {
    // The copy makes the result independent of the record, unlike LoadStringView.
    return std::string(LoadStringView(record, key, defaultValue));
}

std::string_view RJRecordUtils::LoadStringView(RecordRef record, std::string_view key,
                                               std::string_view defaultValue) {
    // The default stands in for a missing key and for null, but an empty text in the record is
    // returned as empty. The view refers to the record or to the caller's default, so both must
    // outlive it; do not pass a temporary std::string as default and keep the result.
    const Value* v = RJDetail::Find(record, key);
    if (!v) {
        return defaultValue;
    }
    return RJDetail::TextOf(*v, key).value_or(defaultValue);
}

void RJRecordUtils::LoadStringInto(std::string& out, RecordRef record, std::string_view key,
                                   std::string_view defaultValue) {
    // Assigning into out lets a caller that reads many records reuse the buffer it already has.
    const std::string_view text = LoadStringView(record, key, defaultValue);
    out.assign(text.data(), text.size());
}

std::optional<std::string> RJRecordUtils::TryLoadString(RecordRef record, std::string_view key) {
    // A missing key and a null look the same to the caller; the overload with an output argument
    // tells them apart. A value of another kind still raises.
    const Value* v = RJDetail::Find(record, key);
    std::optional<std::string_view> text = v ? RJDetail::TextOf(*v, key) : std::nullopt;
    return text ? std::optional<std::string>(std::in_place, *text) : std::nullopt;
}

std::optional<std::string> RJRecordUtils::LoadNullableString(RecordRef record, std::string_view key) {
    return TryLoadString(record, key);
}

bool RJRecordUtils::TryLoadString(RecordRef record, std::string_view key,
                                  std::optional<std::string>& output) {
    const Value* v = RJDetail::Find(record, key);
    // Cleared before the value is checked, so no old text remains when the key is missing or
    // TextOf raises.
    output.reset();
    if (!v) {
        return false;
    }
    if (std::optional<std::string_view> text = RJDetail::TextOf(*v, key)) {
        output.emplace(*text);
    }
    // True means the key is present: for a null it is returned with output left empty.
    return true;
}

// ---- 32-bit integers -------------------------------------------------------------------------------

namespace {
// LoadInt(record, key) of the value already found there (or of none).
int IntAt(const Object& r, std::string_view key, const Value* v) {
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        // Goes through double, which holds every 32-bit integer exactly, so whole numbers survive.
        // A null converts to 0 without a log entry.
        return RoundHalfUpToInt(RJDetail::ToDouble(*v));
    } catch (const RJException& e) {
        // For a missing key this call raises a key error of its own, so the rethrow below is
        // reached only for a value that would not convert.
        LogConversionFailure(e, r, key, v, kInt32Message);
        throw;
    }
}

// LoadFloat(record, key) of the value already found there (or of none).
float FloatAt(const Object& r, std::string_view key, const Value* v) {
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        return RJDetail::ToSingle(*v);
    } catch (const RJException& e) {
        // A missing key leaves from here as an exception; only a value that is present but bad
        // reaches the return of 0.
        LogConversionFailure(e, r, key, v, kFloatMessage);
        return 0.0f;
    }
}

// LoadDict of the value found at key.
const Object* DictAt(const Value& v, std::string_view key) {
    // Null becomes nullptr, so a caller cannot tell it from a missing key when it comes through
    // TryLoadDict.
    if (v.is_null()) {
        return nullptr;
    }
    if (!v.is_object()) {
        ThrowCast(v, key, "record");
    }
    return &v.get_object();
}
} // namespace

int RJRecordUtils::LoadInt(RecordRef record, std::string_view key) {
    const Object& r = Require(record, key);
    return IntAt(r, key, Engine::Json::Member(r, key));
}

int RJRecordUtils::LoadInt(RecordRef record, std::string_view key, int defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = Engine::Json::Member(r, key);
    // The default covers a missing key and an empty text. A null gives 0 even when the default is
    // something else, and any other bad value is logged and raised.
    if (!v) {
        return defaultValue;
    }
    if (v->is_null()) {
        return 0;
    }
    if (IsEmptyText(*v)) {
        return defaultValue;
    }
    try {
        return RoundHalfUpToInt(RJDetail::ToDouble(*v));
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kIntMessage);
        throw;
    }
}

std::optional<int> RJRecordUtils::TryLoadInt(RecordRef record, std::string_view key) {
    const Object& r = Require(record, key);
    const Value* v = Engine::Json::Member(r, key);
    // Optional only as to the key: a null still reads as 0, and a bad value, an empty text
    // included, is logged and raised by IntAt.
    if (!v) {
        return std::nullopt;
    }
    return IntAt(r, key, v);
}

std::optional<int> RJRecordUtils::TryLoadNullableInt(RecordRef record, std::string_view key) {
    // Checks for a null record itself and swallows conversion errors, so a bad value gives nullopt
    // with no log entry. A JSON null still converts to 0.
    if (!record) {
        return std::nullopt;
    }
    const Value* v = Engine::Json::Member(*record.get(), key);
    if (!v || IsEmptyText(*v)) {
        return std::nullopt;
    }
    try {
        float f = RJDetail::ToSingle(*v);
        float r = std::floor(f + 0.5f);
        // The upper bound is exclusive because a float cannot hold 2147483647; the nearest float
        // is 2147483648, which does not fit an int. NaN fails the test as well.
        if (!(r >= -2147483648.0f && r < 2147483648.0f)) {
            return std::nullopt;
        }
        return static_cast<int>(r);
    } catch (const RJException&) {
        return std::nullopt;
    }
}

std::optional<int> RJRecordUtils::LoadNullableInt(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    // No conversion at all: only a signed integer within range is accepted. The text "5" or the
    // number 5.0 raises a cast error here, though LoadInt takes both.
    if (v->is_int64() && v->get_int64() >= std::numeric_limits<int>::min() &&
        v->get_int64() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(v->get_int64());
    }
    ThrowCast(*v, key, "32-bit integer");
}

bool RJRecordUtils::TryLoadInt(int& ret, RecordRef record, std::string_view key) {
    // On every false return ret keeps its old value, so a caller can preset it with a default.
    if (!record) {
        return false;
    }
    const Value* v = Engine::Json::Member(*record.get(), key);
    if (!v) {
        return false;
    }
    std::int64_t value = 0;
    if (v->is_string()) {
        try {
            // Integer text only: "12" is taken, "12.5" and the empty text are refused.
            value = RJDetail::ParseInt32(v->get_string());
        } catch (const RJException&) {
            return false;
        }
    } else if (v->is_int64()) {
        // A 64-bit number outside the 32-bit range is refused, never cut to its low bits.
        value = v->get_int64();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return false;
        }
    } else {
        // Doubles, booleans, null and unsigned 64-bit values are refused, not rounded or
        // converted.
        return false;
    }
    ret = static_cast<int>(value);
    return true;
}

bool RJRecordUtils::LoadBoolAsInt(RecordRef record, std::string_view key) {
    // Inherits LoadInt's rounding, so 0.4 is false and 0.5 is true; missing keys and bad values
    // raise.
    return LoadInt(record, key) != 0;
}

bool RJRecordUtils::LoadBoolAsInt(RecordRef record, std::string_view key, bool defaultValue) {
    // The default applies to a missing key or an empty text; a null gives false even if the
    // default is true.
    return LoadInt(record, key, defaultValue ? 1 : 0) != 0;
}

// ---- other integer widths ----------------------------------------------------------------------------

std::uint32_t RJRecordUtils::LoadUint(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // Range-checked: 4294967296 raises here, while the overload with a default keeps its low bits.
    // A null reads as 0.
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::uint32_t RJRecordUtils::LoadUint(RecordRef record, std::string_view key, std::uint32_t defaultValue) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    // Converted as 64 bits and then cut to the low 32, so 4294967297 gives 1. Negative values
    // still raise, because the 64-bit conversion refuses them.
    return static_cast<std::uint32_t>(RJDetail::ToUInt64(*v) & 0xFFFFFFFFu);
}

std::optional<std::uint32_t> RJRecordUtils::TryLoadUint(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    // Only a missing key gives nullopt; a null is converted to 0. TryLoadNullableUInt is the one
    // that treats both as absent.
    if (!v) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::optional<std::uint32_t> RJRecordUtils::LoadNullableUInt(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    // The key must be present, but its value may be null, which is nullopt and not 0.
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::optional<std::uint32_t> RJRecordUtils::TryLoadNullableUInt(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    // Absent and null are alike here; a value that is present must convert, or the error goes to
    // the caller.
    if (!v || v->is_null()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::int64_t RJRecordUtils::LoadLong(RecordRef record, std::string_view key) {
    // Despite the short signature this form does not raise for a missing key; it returns 0.
    return LoadLong(record, key, 0);
}

std::int64_t RJRecordUtils::LoadLong(RecordRef record, std::string_view key, std::int64_t defaultValue) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    // The default serves a missing key only. A null reads as 0 and an empty text raises a format
    // error, with nothing logged.
    if (!v) {
        return defaultValue;
    }
    return RJDetail::ToInt64(*v);
}

std::uint64_t RJRecordUtils::LoadULong(RecordRef record, std::string_view key, std::uint64_t defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = Engine::Json::Member(r, key);
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        return RJDetail::ToUInt64(*v);
    } catch (const RJException& e) {
        // Raises for a missing key, so defaultValue is returned only for a value that is present
        // but does not convert, such as -1 or an empty text.
        LogConversionFailure(e, r, key, v, kULongMessage);
        return defaultValue;
    }
}

std::int16_t RJRecordUtils::LoadShort(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // Fractions round to even and values outside -32768 to 32767 raise; the overload with a
    // default differs on both points.
    return static_cast<std::int16_t>(RJDetail::ToInt16(*v));
}

std::int16_t RJRecordUtils::LoadShort(RecordRef record, std::string_view key, std::int16_t defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = Engine::Json::Member(r, key);
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    if (v->is_null()) {
        return 0;
    }
    try {
        // Rounds halves up through float: 2.5 gives 3, where the overload without a default gives
        // 2.
        float rounded = std::floor(RJDetail::ToSingle(*v) + 0.5f);
        // Ensures the float fits a 64-bit integer, as the cast below is undefined otherwise. It is
        // not a 16-bit check.
        if (!(rounded >= -9.2233720368547758e18f && rounded < 9.2233720368547758e18f)) {
            ThrowOverflow(NumType::Int16);
        }
        // The low 16 bits, as the original cast does.
        auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)) & 0xFFFFu;
        // Values past the 16-bit range wrap: 40000 becomes 40000 - 65536 = -25536.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kShortMessage);
        throw;
    }
}

std::optional<std::int16_t> RJRecordUtils::TryLoadShort(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(RJDetail::ToInt16(*v));
}

// ---- floats ------------------------------------------------------------------------------------------

float RJRecordUtils::LoadFloat(RecordRef record, std::string_view key) {
    const Object& r = Require(record, key);
    // Raises for a missing key, but logs a bad value and returns 0.
    return FloatAt(r, key, Engine::Json::Member(r, key));
}

float RJRecordUtils::LoadFloat(RecordRef record, std::string_view key, float defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = Engine::Json::Member(r, key);
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    try {
        return RJDetail::ToSingle(*v);
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kFloatMessage);
        // A bad value gives 0, not defaultValue; the default is kept for a missing key or an empty
        // text. A null also reads as 0, without a log entry.
        return 0.0f;
    }
}

std::optional<float> RJRecordUtils::TryLoadFloat(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        return std::nullopt;
    }
    // Accepts only a number stored as a double: the integer 3, a text or a null raises a cast
    // error. LoadFloat converts all of these.
    if (!v->is_double()) {
        ThrowCast(*v, key, "double");
    }
    return Narrow<float>(v->get_double(), NumType::Single);
}

std::optional<float> RJRecordUtils::TryLoadNullableFloat(RecordRef record, std::string_view key) {
    if (!record) {
        return std::nullopt;
    }
    const Value* v = Engine::Json::Member(*record.get(), key);
    // Missing, empty and unconvertible values all give nullopt without logging, but a JSON null
    // converts to 0.
    if (!v || IsEmptyText(*v)) {
        return std::nullopt;
    }
    try {
        return RJDetail::ToSingle(*v);
    } catch (const RJException&) {
        return std::nullopt;
    }
}

// ---- booleans ----------------------------------------------------------------------------------------

bool RJRecordUtils::LoadBool(RecordRef record, std::string_view key, bool defaultValue) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        return defaultValue;
    }
    // Does not raise or log over the kind of the value: doubles, null, lists and records fall to
    // the default.
    switch (v->kind()) {
    case Kind::bool_:
        return v->get_bool();
    case Kind::int64:
        return v->get_int64() != 0;
    case Kind::uint64:
        return v->get_uint64() != 0;
    case Kind::string: {
        std::string_view s = v->get_string();
        if (auto b = RJDetail::ParseBool(s)) {
            return *b;
        }
        // The digits are compared with the untrimmed text, so "1" is true but " 1" gives the
        // default, whereas " true " is accepted because ParseBool trims.
        if (s == "0") {
            return false;
        }
        if (s == "1") {
            return true;
        }
        return defaultValue;
    }
    default:
        return defaultValue;
    }
}

std::optional<bool> RJRecordUtils::LoadNullableBool(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    // Strict on kind: 0, 1 or "true" raises here, though LoadBool accepts them.
    if (!v->is_bool()) {
        ThrowCast(*v, key, "bool");
    }
    return v->get_bool();
}

std::optional<bool> RJRecordUtils::TryLoadNullableBool(RecordRef record, std::string_view key) {
    if (!record) {
        return std::nullopt;
    }
    const Value* v = Engine::Json::Member(*record.get(), key);
    // Reads only text such as "true" or "False"; any other kind, a JSON boolean included, gives
    // nullopt.
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return RJDetail::ParseBool(v->get_string());
}

// ---- nested records and vectors ----------------------------------------------------------------------

const Object* RJRecordUtils::LoadDict(RecordRef record, std::string_view key) {
    const Value* v = Engine::Json::Member(Require(record, key), key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // The result points into the parent record, so it is valid only as long as the parent is not
    // changed or destroyed. It is nullptr when the value is null.
    return DictAt(*v, key);
}

const Object* RJRecordUtils::TryLoadDict(RecordRef record, std::string_view key) {
    const Value* v = RJDetail::Find(record, key);
    // nullptr stands for a missing key or a null; a value of another kind still raises.
    return v ? DictAt(*v, key) : nullptr;
}

Engine::Vector3 RJRecordUtils::LoadVector3(RecordRef record, std::string_view key, float defaultValue) {
    const Object* nested = LoadDict(record, key);
    auto component = [&](std::string_view name) {
        const Object& r = Require(nested, name);
        const Value* v = Engine::Json::Member(r, name);
        // The default fills in for a component that is missing. One that is present but bad is
        // logged and becomes 0, and a null also becomes 0. As v is tested first, FloatAt cannot
        // raise for a missing key here.
        return v ? FloatAt(r, name, v) : defaultValue;
    };
    float x = component("x");
    float y = component("y");
    float z = component("z");
    return Engine::Vector3(x, y, z);
}

Engine::Vector2 RJRecordUtils::LoadVector2(RecordRef record, std::string_view key, float defaultValue) {
    Assert(!Engine::Json::Member(Require(record, key), "z"),
           "Don't call LoadVector2 on something that has a z value! (do you want to use LoadVector3?)");
    const Object* nested = LoadDict(record, key);
    auto component = [&](std::string_view name) {
        const Object& r = Require(nested, name);
        const Value* v = Engine::Json::Member(r, name);
        return v ? FloatAt(r, name, v) : defaultValue;
    };
    float x = component("x");
    float y = component("y");
    return Engine::Vector2(x, y);
}

void RJRecordUtils::SaveVector3(const Engine::Vector3& vector, Object& record, std::string_view key) {
    Object v;
    v["x"] = Engine::Json::Float(vector.x);
    v["y"] = Engine::Json::Float(vector.y);
    v["z"] = Engine::Json::Float(vector.z);
    // Built apart and then moved in, replacing whatever the key held before. The x, y and z names
    // must match those LoadVector3 reads.
    record[key] = std::move(v);
}

// ---- dates -------------------------------------------------------------------------------------------

DateTime RJRecordUtils::LoadDateTime(RecordRef record, std::string_view key, bool noDataOK,
                                     DateTime defaultValue) {
    // A null record is handled like a missing key.
    if (const Value* v = record ? Engine::Json::Member(*record.get(), key) : nullptr) {
        return DateAt(*v, key, defaultValue);
    }
    // noDataOK only silences the error line; the default is returned either way.
    if (!noDataOK) {
        Engine::Debug::LogError(Engine::Format(
            "Could not convert value to DateTime due to key not in dictionary!\nKey={0}\"", key));
    }
    return defaultValue;
}

DateTime RJRecordUtils::LoadDateTimeHelper(RecordRef record, std::string_view key, DateTime defaultValue) {
    // The same reading as LoadDateTime, but a missing key is not logged.
    const Value* v = RJDetail::Find(record, key);
    return v ? DateAt(*v, key, defaultValue) : defaultValue;
}

DateTime RJRecordUtils::DateAt(const Value& v, std::string_view key, DateTime defaultValue) {
    // A value that is not text raises a cast error, so numbers are not taken as timestamps. A null
    // gives the default without a log entry.
    std::optional<std::string_view> text = RJDetail::TextOf(v, key);
    if (!text) {
        return defaultValue;
    }
    auto parsed = DateTime::TryParse(*text, RJUtils::dateTimeParserCulture());
    // Unreadable text is logged twice, as a warning and as an error, and does not raise.
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(*text) +
                                  "' was not recognized as a valid DateTime.");
        Engine::Debug::LogError(
            Engine::Format("Could not convert value to DateTime!\nKey={0}, Value={1}\"", key, *text));
        return defaultValue;
    }
    return *parsed;
}

std::optional<DateTime> RJRecordUtils::LoadDateTimeOrNull(RecordRef record, std::string_view key) {
    const Value* v = RJDetail::Find(record, key);
    if (!v) {
        return std::nullopt;
    }
    DateTime d = DateAt(*v, key, DateTime());
    // DateTime() serves as the marker for null or unreadable text, so a text that really parses to
    // that value is reported as nullopt too.
    if (d == DateTime()) {
        return std::nullopt;
    }
    return d;
}

// ---- text converters -----------------------------------------------------------------------------------

int RJRecordUtils::GetIntValue(std::string_view str, int defaultVal) {
    if (str.empty()) {
        return defaultVal;
    }
    // Accepts any decimal text and rounds halves up: "2.5" gives 3. Only an empty text yields the
    // default; blanks or other bad text raise.
    return RoundHalfUpToInt(RJDetail::ParseDouble(str));
}

float RJRecordUtils::GetFloatValue(std::string_view str, float defaultVal) {
    if (str.empty()) {
        return defaultVal;
    }
    // As in GetIntValue, bad text raises and does not fall back to the default.
    return RJDetail::ParseSingle(str);
}

bool RJRecordUtils::GetBoolValue(std::string_view str, bool defaultVal) {
    // Unlike LoadBool, "1" and "0" are not recognised and give the default.
    return RJDetail::ParseBool(str).value_or(defaultVal);
}

// ---- assertions -----------------------------------------------------------------------------------------

void RJRecordUtils::Assert(bool condition, std::string_view message) {
    // Throws in every build, unlike the C assert macro, so the condition may be relied on
    // afterwards.
    if (!condition) {
        throw RJException(std::string(message));
    }
}

void RJRecordUtils::AssertKeyExists(RecordRef dict, std::string_view key) {
    // Must come first: it raises for a null record, which the lookup below would dereference.
    Assert(static_cast<bool>(dict),
           Engine::Format("Can't search for the key '{0}' in a null dictionary", key));
    // The message prints the whole record: built only when the key is missing.
    if (!Engine::Json::Member(*dict.get(), key)) {
        Assert(false, Engine::Format("Could not find the key '{0}' in the given dictionary:\n{1}", key,
                                     RJUtils::DebugDictToString(dict)));
    }
}

void RJRecordUtils::UnexpectedEntry() {
    throw RJException("Unexpected path of code execution! You should not be here!");
}

Object& RJRecordUtils::ConcatenateDictionaryInPlace(Object& dest, const Object& source) {
    for (const auto& entry : source) {
        // Keys are never overwritten. The entries before a duplicate have already been copied when
        // this raises, so dest is then partly merged; a caller that needs all or nothing must work
        // on a copy.
        if (dest.contains(entry.key())) {
            throw ArgumentException("Destination dictionary already contains key " +
                                    std::string(entry.key()));
        }
        dest.emplace(entry.key(), entry.value());
    }
    return dest;
}

} // namespace OrvCore
