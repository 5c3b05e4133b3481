/*
 * Reads typed values out of parsed JSON records and holds related helpers for dates, the server
 * clock, data files, dumps and recurring time windows. A loader finds the key, decides what a
 * missing, null or empty value means, then hands the value to an RJDetail converter, which
 * switches on its kind and sends strings through the text parsers. Failures travel as exceptions,
 * which a loader passes on or logs and replaces. The clock offset, date culture and device flag
 * are shared atomics; until a culture is set, dates use the invariant one.
 */
#include "core/RJUtils.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>
#include <unordered_map>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Gzip.h"
#include "engine/objects/Transform.h"
#include "engine/util/Unicode.h"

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

// The article belongs to the name, so that messages read "too small for an Int16" but "too small
// for a Single".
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

// QuotedText shortens a long input, so the message stays readable whatever was passed in.
[[noreturn]] void ThrowFormat(std::string_view text) {
    throw FormatException("Input string was not in a correct format: \"" + RJDetail::QuotedText(text) + "\"");
}

bool IsWhite(char c) {
    // The range from tab to carriage return covers tab, line feed, vertical tab, form feed and
    // carriage return.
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

// Meant for the signed types only: Int64 is served by the default branch, and so would be an
// unsigned or floating type passed by mistake.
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

// Every type other than UInt32 gets the 64-bit maximum, so callers pass only the two unsigned
// types.
std::uint64_t UnsignedMax(NumType t) {
    return t == NumType::UInt32 ? std::numeric_limits<std::uint32_t>::max()
                                : std::numeric_limits<std::uint64_t>::max();
}

// Integer text: blanks around, an optional sign, decimal digits only.
void ParseIntegerText(std::string_view text, bool& negative, std::uint64_t& magnitude, bool& tooLarge) {
    std::string_view t = TrimWhite(text);
    std::size_t i = 0;
    negative = false;
    // One sign is taken at most. In "--5" the second minus reaches the digit loop and fails there
    // as a format error.
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Blank text and a lone sign both stop here, so text without digits is a format error and not
    // 0.
    if (i == t.size()) {
        ThrowFormat(text);
    }
    magnitude = 0;
    tooLarge = false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // The scan goes on after an overflow, so that a bad character further along is still reported
    // as a format error. Callers must test tooLarge before they use magnitude, which no longer
    // holds the whole number by then.
    for (; i < t.size(); ++i) {
        if (!IsDigit(t[i])) {
            ThrowFormat(text);
        }
        std::uint64_t d = static_cast<std::uint64_t>(t[i] - '0');
        // Tests the step before taking it, because unsigned arithmetic would wrap silently. With
        // 1844674407370955161 gathered so far, a next digit of 5 gives exactly the 64-bit maximum,
        // while a 6 sets tooLarge.
        if (magnitude > (kMax - d) / 10) {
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
        // The minimum is one further from zero than the maximum, and negating it directly would
        // overflow for Int64. Adding 1 first avoids that: for Int16, -(-32768 + 1) + 1 = 32768.
        std::uint64_t limit = static_cast<std::uint64_t>(-(SignedMin(t) + 1)) + 1;
        if (m > limit) {
            ThrowOverflow(t);
        }
        // For Int64 a magnitude equal to the limit does not fit a positive signed value, so the
        // minimum is returned without a negation.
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
    // "-0" is accepted as 0. Any other negative number counts as an overflow, not as a format
    // error.
    if (tooLarge || (negative && m != 0) || m > UnsignedMax(t)) {
        ThrowOverflow(t);
    }
    return m;
}

// Decimal text: blanks around, an optional sign, digits with "," group separators in the
// integer part, an optional "." fraction and an optional exponent.
template <class F> F FloatFromText(std::string_view text, NumType t) {
    std::string_view s = TrimWhite(text);
    // The text is rebuilt in the form std::from_chars reads, which knows neither a leading plus
    // nor group separators: "+1,234.5" becomes "1234.5".
    std::string clean;
    clean.reserve(s.size());
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') {
            clean.push_back('-');
        }
        ++i;
    }
    int digits = 0;
    bool intDigits = false;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            clean.push_back(s[i]);
            intDigits = true;
            ++digits;
        } else if (s[i] == ',' && intDigits) {
            // A separator is dropped wherever it follows a digit, with no check for groups of
            // three, so "1,2,3" reads as 123. A leading comma ends the loop and fails further
            // down.
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            clean.push_back(s[i]);
            ++digits;
        }
    }
    // One digit on either side of the point is enough: ".5" and "5." pass, while "." and "-" do
    // not. This also refuses words such as "inf" and "nan", which std::from_chars would accept by
    // itself.
    if (digits == 0) {
        ThrowFormat(text);
    }
    bool negativeExponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            exponent.push_back(s[j]);
            ++j;
        }
        std::size_t first = j;
        while (j < s.size() && IsDigit(s[j])) {
            exponent.push_back(s[j]);
            ++j;
        }
        // An exponent mark without digits is not consumed. The index stays on the "e", and the
        // check for leftover text then rejects "1e" and "1e+".
        if (j > first) {
            clean += exponent;
            i = j;
        }
    }
    if (i != s.size()) {
        ThrowFormat(text);
    }
    F value = 0;
    auto r = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // std::from_chars reports too large and too small with the same code, so the text is read
    // again with a wider type to tell them apart. For a float, 1e39 exceeds the maximum and
    // overflows, while 1e-50 is narrowed to 0.
    if (r.ec == std::errc::result_out_of_range) {
        long double wide = 0;
        auto w = std::from_chars(clean.data(), clean.data() + clean.size(), wide);
        // When even the long double cannot hold the number, the sign of the exponent decides:
        // 1e9999 is an overflow and 1e-9999 becomes 0.
        bool overflow =
            w.ec == std::errc() ? std::fabs(wide) > std::numeric_limits<F>::max() : !negativeExponent;
        if (overflow) {
            ThrowOverflow(t);
        }
        return w.ec == std::errc() ? static_cast<F>(wide) : F(0);
    }
    if (r.ec != std::errc() || r.ptr != clean.data() + clean.size()) {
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

[[noreturn]] void ThrowConvertCast(const Value& v, NumType t) {
    throw InvalidCastException("Specified cast is not valid: " + Describe(v) + " cannot be converted to " +
                               TypeName(t) + ".");
}

// Ties to even, as the general conversion rounds fractions.
double RoundHalfEven(double d) {
    // The floor stays when the fraction is below a half, or is a half and the floor is even: 2.5
    // gives 2, 3.5 gives 4. fmod is non-zero for odd negatives too, so -2.5 has floor -3 and moves
    // up to -2.
    double f = std::floor(d);
    double diff = d - f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) {
        f += 1.0;
    }
    return f;
}

// Null reads as 0 and a boolean as 0 or 1. Callers for which null means something else must test
// for it before they convert.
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
        if (u > static_cast<std::uint64_t>(SignedMax(t))) {
            ThrowOverflow(t);
        }
        return static_cast<std::int64_t>(u);
    }
    case Kind::double_: {
        double r = RoundHalfEven(v.get_double());
        // The Int64 maximum has no exact double and rounds up to 2^63, so the upper bound is that
        // number, excluded. The narrower limits are exact as doubles and can be included. NaN
        // fails each comparison and therefore ends as an overflow.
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

std::uint64_t UnsignedFromValue(const Value& v, NumType t) {
    switch (v.kind()) {
    case Kind::null:
        return 0;
    case Kind::bool_:
        return v.get_bool() ? 1 : 0;
    case Kind::int64: {
        std::int64_t i = v.get_int64();
        // The sign is tested first, since a negative number cast to unsigned would turn into a
        // huge positive one.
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
        // The range applies to the rounded value, so -0.4 becomes 0 and passes, while -1.0
        // overflows. For UInt64 the bound is 2^64, excluded, because its maximum has no exact
        // double.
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
    // A double needs no check when F is double. For float, an infinite input exceeds the maximum
    // and overflows, while NaN compares false and passes through.
    if constexpr (std::is_same_v<F, float>) {
        if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
            ThrowOverflow(t);
        }
    }
    return static_cast<F>(d);
}

// Integers are cast straight to F and lose low digits when they need more bits than F's mantissa
// has. Doubles and text go through range checks that raise an overflow.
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
    double r = std::floor(d + 0.5);
    // The negated form makes NaN fail as well, before the cast to int, which would be undefined
    // for it. A half goes up here: 2.5 gives 3, where RoundHalfEven gives 2.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        ThrowOverflow(NumType::Int32);
    }
    return static_cast<int>(r);
}

// Only text of length zero counts. Text made of blanks goes on to the converter and fails there as
// a format error.
bool IsEmptyText(const Value& v) {
    return v.is_string() && v.get_string().empty();
}

// ---- conversion-failure log ---------------------------------------------------------------------

bool LogIsOn() {
    const Engine::Logger& logger = Engine::Debug::defaultLogger();
    return logger.logEnabled && logger.logHandler;
}

// The warning with the caught error, then the reader's error line with the value read again
// (a missing key raises here, so that the error line is not written).
void LogConversionFailure(const std::exception& error, const Object& record, std::string_view key,
                          const Value* value, const char* message) {
    // The warning is written for a missing key too. The throw after it leaves the caller's catch
    // block, so a loader's fallback value is returned only when the key exists but its value does
    // not convert.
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

constexpr const char* kInt32Message = "Could not convert value to Int32!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kIntMessage = "Could not convert value to int!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kShortMessage = "Could not convert value to short!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kFloatMessage = "Could not convert value to float!\nKey={0}, Value={1}, Dictionary={2}";
constexpr const char* kULongMessage =
    "Could not convert value to UInt64!\nKey={0}, Value={1}, Dictionary={2}";

// ---- static state --------------------------------------------------------------------------------

std::atomic<std::int64_t> gServerTimeDiffTicks{0};
// Never null: it starts at the invariant culture, and the setters store either that or a culture
// that was found. dateTimeParserCulture can therefore dereference it without a check.
std::atomic<const Engine::CultureInfo*> gParseCulture{&Engine::CultureInfo::Invariant()};
std::atomic<bool> gAmazonDevice{false};

std::string PersistentPath() {
    // The engine is asked once and the answer kept. A path placed in persistentDataPath beforehand
    // is used as it stands, and ResetForTests clears it so that the next call asks again.
    if (RJUtils::persistentDataPath.empty()) {
        RJUtils::persistentDataPath = Engine::Application::persistentDataPath();
    }
    return RJUtils::persistentDataPath;
}

std::string HostName() {
    char name[256] = {0};
    // Passing one byte less than the buffer holds leaves its final zero untouched, so a name cut
    // short by the system still ends properly.
    if (gethostname(name, sizeof name - 1) != 0) {
        return "localhost";
    }
    return name;
}

// Matches the whole name, case-sensitively, with "?" for one character and "*" for any run, the
// empty one included. It works in a single loop without recursion: only the latest star is
// remembered, since an earlier star never needs to be widened again.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The star first stands for nothing. star keeps its place in the pattern and mark the
            // place in the name where its run begins.
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character and matching restarts behind
            // it. For "*.json" and "a.b.json", the point after "a" matches at first, "j" then
            // fails on "b", and the star grows until it covers "a.b".
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which can stand for nothing, may be left in the pattern:
    // "a*" matches "a", but "a?" does not.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool IsUrl(std::string_view path) {
    return path.find("://") != std::string_view::npos;
}

// Puts in one slash without looking at the ends, so "a/" and "b" give "a//b". The first part
// should come without a trailing slash.
std::string JoinPath(std::string_view a, std::string_view b) {
    std::string out(a);
    out.push_back('/');
    out += b;
    return out;
}

} // namespace

// ---- RJDetail --------------------------------------------------------------------------------------

namespace RJDetail {

// The result has already been checked against the 16-bit range, so a caller may narrow the 64-bit
// return value with a plain cast. The other integer converters and parsers here keep the same
// promise for their own type.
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
float ToSingle(const Value& v) {
    return FloatFromValue<float>(v, NumType::Single);
}
double ToDouble(const Value& v) {
    return FloatFromValue<double>(v, NumType::Double);
}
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

std::optional<bool> ParseBool(std::string_view text) {
    std::string_view t = TrimWhite(text);
    // Only the first argument is lowered, so the second must be given in lower case. The cast to
    // unsigned char is needed because std::tolower is undefined for negative values other than
    // EOF.
    auto iequals = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == y;
               });
    };
    if (iequals(t, "true")) {
        return true;
    }
    if (iequals(t, "false")) {
        return false;
    }
    // "1" and "0" are not recognised here. LoadBool accepts them in a step of its own.
    return std::nullopt;
}

// Numbers and booleans are turned into text instead of being refused, which is more lenient than
// LoadString. Lists and records raise a cast error.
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

// A null element gives nullptr, so callers must check before they use it. Otherwise the pointer
// refers into v and stays valid only as long as that value does.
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
    // Null has to be refused first, because ToInt32 would turn it into 0 and the gap in the list
    // would go unnoticed.
    if (v.is_null()) {
        ThrowCast(v, "[list element]", "Int32");
    }
    return static_cast<int>(ToInt32(v));
}

float ElementFloat(const Value& v) {
    if (v.is_null()) {
        ThrowCast(v, "[list element]", "Single");
    }
    return ToSingle(v);
}

// The common entry check of the loaders: a null record raises an ArgumentException that names the
// key, before anything is dereferenced. The returned reference points at the caller's record and
// must not outlive it.
const Object& Require(RecordRef record, std::string_view key) {
    if (!record) {
        throw ArgumentException("Cannot read the key '" + std::string(key) + "' from a null record.");
    }
    return *record.get();
}

const Array& RequireList(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // A null value is not an array and fails here as well, whereas LoadDict returns nullptr for a
    // null record.
    if (!v->is_array()) {
        ThrowCast(*v, key, "list");
    }
    return v->get_array();
}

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
    // text[cut] is the first byte to be dropped. If a three-byte character starts one byte before
    // the limit, that byte is a continuation byte, so cut moves back by one to the character's
    // start and the whole character is left out.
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

// ---- culture and start-up ----------------------------------------------------------------------------

bool RJUtils::AmazonDevice() {
    return gAmazonDevice;
}
void RJUtils::SetAmazonDevice(bool value) {
    gAmazonDevice = value;
}

// The data path and device name are filled in first, so both are set even when an unknown culture
// name makes the last call throw.
void RJUtils::Init(std::string_view dateTimeParserCultureDesired) {
    PersistentPath();
    DeviceName = HostName();
    // This client runs on desktop Linux only; the device model never names that store's devices.
    std::string model = "linux";
    if (model.find("amazon") != std::string::npos) {
        gAmazonDevice = true;
    }
    SetDateTimeParseCulture(dateTimeParserCultureDesired);
}

void RJUtils::SetDateTimeParseCulture(std::string_view culture) {
    // A blank name selects the invariant culture. An unknown one throws before anything is stored,
    // so the culture in use stays in force.
    if (TrimWhite(culture).empty()) {
        gParseCulture = &Engine::CultureInfo::Invariant();
        return;
    }
    const Engine::CultureInfo* found = Engine::CultureInfo::Find(culture);
    if (!found) {
        throw ArgumentException("Culture is not supported. Culture name: " + std::string(culture));
    }
    gParseCulture = found;
}

const Engine::CultureInfo& RJUtils::dateTimeParserCulture() {
    return *gParseCulture.load();
}

// ---- text ------------------------------------------------------------------------------------------

std::optional<std::string> RJUtils::LoadString(RecordRef record, std::string_view key) {
    // The strict form: a missing key and a value of another kind both throw, and nullopt means
    // that the key is there with a null value.
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        ThrowCast(*v, key, "text");
    }
    return std::string(v->get_string());
}

// The default covers a missing key and a null value. An empty string is returned as it is, and a
// value of another kind still throws.
std::string RJUtils::LoadString(RecordRef record, std::string_view key, std::string_view defaultValue) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v || v->is_null()) {
        return std::string(defaultValue);
    }
    if (!v->is_string()) {
        ThrowCast(*v, key, "text");
    }
    return std::string(v->get_string());
}

std::optional<std::string> RJUtils::TryLoadString(RecordRef record, std::string_view key) {
    // Missing and null both give nullopt here, so a caller that must tell them apart needs the
    // overload with an output parameter.
    const Value* v = Require(record, key).if_contains(key);
    if (!v || v->is_null()) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        ThrowCast(*v, key, "text");
    }
    return std::string(v->get_string());
}

std::optional<std::string> RJUtils::LoadNullableString(RecordRef record, std::string_view key) {
    return TryLoadString(record, key);
}

bool RJUtils::TryLoadString(RecordRef record, std::string_view key, std::optional<std::string>& output) {
    const Value* v = Require(record, key).if_contains(key);
    // Cleared before any return, so a text left from an earlier call cannot survive a missing key
    // or a cast error.
    output.reset();
    if (!v) {
        return false;
    }
    if (v->is_null()) {
        // The result tells whether the key exists, not whether there is text: a null value returns
        // true with an empty output.
        return true;
    }
    if (!v->is_string()) {
        ThrowCast(*v, key, "text");
    }
    output = std::string(v->get_string());
    return true;
}

// ---- 32-bit integers -------------------------------------------------------------------------------

int RJUtils::LoadInt(RecordRef record, std::string_view key) {
    // The value goes through a double, which holds each 32-bit integer exactly, and is then
    // rounded with halves going up: 2.5 and "2.5" both give 3. Null converts to 0.
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        return RoundHalfUpToInt(RJDetail::ToDouble(*v));
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kInt32Message);
        // Reached only when the key exists, since LogConversionFailure itself throws for a missing
        // one. The error is logged and then passed on, never replaced by a value.
        throw;
    }
}

// The default covers a missing key and empty text only. Null gives 0 whatever the default is, and
// text that is no number is logged and thrown.
int RJUtils::LoadInt(RecordRef record, std::string_view key, int defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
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

// Lenient about a missing key only: a value that exists but does not convert still throws from
// LoadInt, and null gives 0.
std::optional<int> RJUtils::TryLoadInt(RecordRef record, std::string_view key) {
    if (!Require(record, key).contains(key)) {
        return std::nullopt;
    }
    return LoadInt(record, key);
}

std::optional<int> RJUtils::TryLoadNullableInt(RecordRef record, std::string_view key) {
    // A null record is accepted here, unlike in the loaders that go through Require. Failed
    // conversions end as nullopt and are not logged.
    if (!record) {
        return std::nullopt;
    }
    const Value* v = record.get()->if_contains(key);
    if (!v || IsEmptyText(*v)) {
        return std::nullopt;
    }
    try {
        float f = RJDetail::ToSingle(*v);
        float r = std::floor(f + 0.5f);
        // The upper bound is excluded because the largest int, 2147483647, has no exact float and
        // would round up to 2147483648, which does not fit. NaN fails the test as well.
        if (!(r >= -2147483648.0f && r < 2147483648.0f)) {
            return std::nullopt;
        }
        // A null value also arrives here, since ToSingle turns it into 0, so the result is 0 and
        // not nullopt.
        return static_cast<int>(r);
    } catch (const RJException&) {
        return std::nullopt;
    }
}

std::optional<int> RJUtils::LoadNullableInt(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    // Takes only a stored integer within the 32-bit range. Text such as "5", a boolean or a
    // fraction is a cast error, with no attempt to convert it.
    if (v->is_int64() && v->get_int64() >= std::numeric_limits<int>::min() &&
        v->get_int64() <= std::numeric_limits<int>::max()) {
        return static_cast<int>(v->get_int64());
    }
    ThrowCast(*v, key, "32-bit integer");
}

// Reports failure by its result alone: a null record, a missing key and an unusable value return
// false and leave ret as it was, so a caller can set its default beforehand.
bool RJUtils::TryLoadInt(int& ret, RecordRef record, std::string_view key) {
    if (!record) {
        return false;
    }
    const Value* v = record.get()->if_contains(key);
    if (!v) {
        return false;
    }
    std::int64_t value = 0;
    if (v->is_string()) {
        try {
            // The text must be a whole number with at most a sign and blanks around it. "2.5",
            // which LoadInt would round, is refused here.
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
        return false;
    }
    ret = static_cast<int>(value);
    return true;
}

// The rounding of LoadInt applies first: 0.4 becomes 0 and so false, 0.5 becomes 1 and so true.
bool RJUtils::LoadBoolAsInt(RecordRef record, std::string_view key) {
    return LoadInt(record, key) != 0;
}

// Null gives false even when defaultValue is true, because LoadInt reads null as 0 before it
// thinks of the default.
bool RJUtils::LoadBoolAsInt(RecordRef record, std::string_view key, bool defaultValue) {
    return LoadInt(record, key, defaultValue ? 1 : 0) != 0;
}

// ---- other integer widths ----------------------------------------------------------------------------

std::uint32_t RJUtils::LoadUint(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::uint32_t RJUtils::LoadUint(RecordRef record, std::string_view key, std::uint32_t defaultValue) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    // The value is checked against the 64-bit range and then cut to its low 32 bits, so 4294967297
    // gives 1, while the overload without a default raises an overflow for it. Null gives 0, not
    // the default.
    return static_cast<std::uint32_t>(RJDetail::ToUInt64(*v) & 0xFFFFFFFFu);
}

std::optional<std::uint32_t> RJUtils::TryLoadUint(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        return std::nullopt;
    }
    // Null counts as present and converts to 0. LoadNullableUInt and TryLoadNullableUInt return
    // nullopt for it instead.
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::optional<std::uint32_t> RJUtils::LoadNullableUInt(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

std::optional<std::uint32_t> RJUtils::TryLoadNullableUInt(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v || v->is_null()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(RJDetail::ToUInt32(*v));
}

// Without a default a missing key gives 0 and does not throw, which differs from the one-key forms
// of LoadInt, LoadUint and LoadShort.
std::int64_t RJUtils::LoadLong(RecordRef record, std::string_view key) {
    return LoadLong(record, key, 0);
}

std::int64_t RJUtils::LoadLong(RecordRef record, std::string_view key, std::int64_t defaultValue) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        return defaultValue;
    }
    // Only a missing key yields the default. Null gives 0, and empty text reaches the parser and
    // fails as a format error.
    return RJDetail::ToInt64(*v);
}

// The default stands in for a value that does not convert, such as a negative number, after the
// failure is logged. A missing key is raised by LogConversionFailure and reaches the caller as an
// exception.
std::uint64_t RJUtils::LoadULong(RecordRef record, std::string_view key, std::uint64_t defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        return RJDetail::ToUInt64(*v);
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kULongMessage);
        return defaultValue;
    }
}

std::int16_t RJUtils::LoadShort(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    // Checked against the 16-bit range, so 40000 raises an overflow here, where the overload with
    // a default wraps it.
    return static_cast<std::int16_t>(RJDetail::ToInt16(*v));
}

std::int16_t RJUtils::LoadShort(RecordRef record, std::string_view key, std::int16_t defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    if (v->is_null()) {
        return 0;
    }
    try {
        float rounded = std::floor(RJDetail::ToSingle(*v) + 0.5f);
        // A cast from float to a 64-bit integer is undefined outside that type's range, so this
        // test has to come first. Its overflow is caught below, logged and thrown again.
        if (!(rounded >= -9.2233720368547758e18f && rounded < 9.2233720368547758e18f)) {
            ThrowOverflow(NumType::Int16);
        }
        // The low 16 bits, as the original cast does.
        auto bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded)) & 0xFFFFu;
        // 40000 lies above the 16-bit maximum and comes out as 40000 - 65536 = -25536; 70000 keeps
        // 70000 - 65536 = 4464.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kShortMessage);
        throw;
    }
}

std::optional<std::int16_t> RJUtils::TryLoadShort(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(RJDetail::ToInt16(*v));
}

// ---- floats ------------------------------------------------------------------------------------------

float RJUtils::LoadFloat(RecordRef record, std::string_view key) {
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
    try {
        if (!v) {
            ThrowKeyNotFound(key);
        }
        return RJDetail::ToSingle(*v);
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kFloatMessage);
        return 0.0f;
    }
}

float RJUtils::LoadFloat(RecordRef record, std::string_view key, float defaultValue) {
    const Object& r = Require(record, key);
    const Value* v = r.if_contains(key);
    // The default is for a missing key or empty text. A value that fails to convert gives 0
    // further down, not the default.
    if (!v || IsEmptyText(*v)) {
        return defaultValue;
    }
    try {
        return RJDetail::ToSingle(*v);
    } catch (const RJException& e) {
        LogConversionFailure(e, r, key, v, kFloatMessage);
        return 0.0f;
    }
}

std::optional<float> RJUtils::TryLoadFloat(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        return std::nullopt;
    }
    // Accepts only a number stored as a double. One stored as an integer, text and null are all
    // cast errors, unlike in LoadFloat, which converts them.
    if (!v->is_double()) {
        ThrowCast(*v, key, "double");
    }
    return Narrow<float>(v->get_double(), NumType::Single);
}

std::optional<float> RJUtils::TryLoadNullableFloat(RecordRef record, std::string_view key) {
    if (!record) {
        return std::nullopt;
    }
    const Value* v = record.get()->if_contains(key);
    if (!v || IsEmptyText(*v)) {
        return std::nullopt;
    }
    try {
        // Null converts to 0 here and is not reported as nullopt. Text that is no number and
        // values beyond the float range give nullopt without a log entry.
        return RJDetail::ToSingle(*v);
    } catch (const RJException&) {
        return std::nullopt;
    }
}

// ---- booleans ----------------------------------------------------------------------------------------

bool RJUtils::LoadBool(RecordRef record, std::string_view key, bool defaultValue) {
    // Accepts booleans, integers and text. Null, fractions, lists and records fall to the default
    // without an error or a log entry.
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        return defaultValue;
    }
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
        // These two comparisons are exact, so "1" is true, while " 1" and "2" give the default.
        // The words true and false were matched before with blanks and case ignored.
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

// The strict counterpart of LoadBool: a missing key throws, null gives nullopt, and a number or
// text is a cast error even when it reads as 1 or "true".
std::optional<bool> RJUtils::LoadNullableBool(RecordRef record, std::string_view key) {
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return std::nullopt;
    }
    if (!v->is_bool()) {
        ThrowCast(*v, key, "bool");
    }
    return v->get_bool();
}

std::optional<bool> RJUtils::TryLoadNullableBool(RecordRef record, std::string_view key) {
    if (!record) {
        return std::nullopt;
    }
    const Value* v = record.get()->if_contains(key);
    // Reads text only, and never throws: a null record, a missing key, another kind of value and
    // an unknown word all give nullopt.
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return RJDetail::ParseBool(v->get_string());
}

// ---- nested records and vectors ----------------------------------------------------------------------

const Object* RJUtils::LoadDict(RecordRef record, std::string_view key) {
    // nullptr stands for a null value, while a missing key throws. The returned pointer refers
    // into the given record, so it must not be used after that record is changed or destroyed.
    const Value* v = Require(record, key).if_contains(key);
    if (!v) {
        ThrowKeyNotFound(key);
    }
    if (v->is_null()) {
        return nullptr;
    }
    if (!v->is_object()) {
        ThrowCast(*v, key, "record");
    }
    return &v->get_object();
}

// Joins two cases that LoadDict keeps apart: a missing key and a null value both give nullptr. A
// value that is no record still throws.
const Object* RJUtils::TryLoadDict(RecordRef record, std::string_view key) {
    if (!Require(record, key).contains(key)) {
        return nullptr;
    }
    return LoadDict(record, key);
}

Engine::Vector3 RJUtils::LoadVector3(RecordRef record, std::string_view key, float defaultValue) {
    const Object* nested = LoadDict(record, key);
    // A component that is missing takes defaultValue, while one that does not convert is logged
    // and becomes 0 through LoadFloat. When the nested record is null, Require throws on the first
    // component.
    auto component = [&](std::string_view name) {
        return Require(nested, name).contains(name) ? LoadFloat(nested, name) : defaultValue;
    };
    // The components are read into locals because the order in which function arguments are
    // evaluated is not fixed. This way the log entries and the first error always come in the
    // order x, y, z.
    float x = component("x");
    float y = component("y");
    float z = component("z");
    return Engine::Vector3(x, y, z);
}

Engine::Vector2 RJUtils::LoadVector2(RecordRef record, std::string_view key, float defaultValue) {
    Assert(!Require(record, key).contains("z"),
           "Don't call LoadVector2 on something that has a z value! (do you want to use LoadVector3?)");
    const Object* nested = LoadDict(record, key);
    auto component = [&](std::string_view name) {
        return Require(nested, name).contains(name) ? LoadFloat(nested, name) : defaultValue;
    };
    float x = component("x");
    float y = component("y");
    return Engine::Vector2(x, y);
}

// Replaces whatever the key held before. The record written has the three names that LoadVector3
// reads back.
void RJUtils::SaveVector3(const Engine::Vector3& vector, Object& record, std::string_view key) {
    Object v;
    v["x"] = Engine::Json::Float(vector.x);
    v["y"] = Engine::Json::Float(vector.y);
    v["z"] = Engine::Json::Float(vector.z);
    record[key] = std::move(v);
}

// ---- dates -------------------------------------------------------------------------------------------

DateTime RJUtils::LoadDateTime(RecordRef record, std::string_view key, bool noDataOK, DateTime defaultValue) {
    // A null record is treated like a missing key. Such absence yields the default, with an error
    // line unless noDataOK is set, while a value that is neither text nor null throws from the
    // helper.
    if (record && record.get()->contains(key)) {
        return LoadDateTimeHelper(record, key, defaultValue);
    }
    if (!noDataOK) {
        Engine::Debug::LogError(Engine::Format(
            "Could not convert value to DateTime due to key not in dictionary!\nKey={0}\"", key));
    }
    return defaultValue;
}

DateTime RJUtils::LoadDateTimeHelper(RecordRef record, std::string_view key, DateTime defaultValue) {
    std::optional<std::string> text = TryLoadString(record, key);
    // Null is accepted as "no date" without a log entry. Only text that cannot be parsed is
    // reported, and both cases return the default.
    if (!text) {
        return defaultValue;
    }
    auto parsed = DateTime::TryParse(*text, dateTimeParserCulture());
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(*text) +
                                  "' was not recognized as a valid DateTime.");
        Engine::Debug::LogError(
            Engine::Format("Could not convert value to DateTime!\nKey={0}, Value={1}\"", key, *text));
        return defaultValue;
    }
    return *parsed;
}

std::optional<DateTime> RJUtils::LoadDateTimeOrNull(RecordRef record, std::string_view key) {
    if (!Require(record, key).contains(key)) {
        return std::nullopt;
    }
    DateTime d = LoadDateTimeHelper(record, key, DateTime());
    // The helper is given DateTime() as its default, so that value marks both null and unreadable
    // text. A text that spells out exactly this date is therefore reported as nullopt as well.
    if (d == DateTime()) {
        return std::nullopt;
    }
    return d;
}

// Unreadable text is logged with the culture's name, since the same text may be valid under
// another culture, and the default is returned. Nothing is thrown.
DateTime RJUtils::ParseDateTime(std::string_view s, DateTime defaultValue) {
    const Engine::CultureInfo& culture = dateTimeParserCulture();
    auto parsed = DateTime::TryParse(s, culture);
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(s) +
                                  "' was not recognized as a valid DateTime.");
        Engine::Debug::LogError(Engine::Format(
            "Could not convert value to DateTime using culture \"{1}\"!\nValue={0}\"", s, culture.Name()));
        return defaultValue;
    }
    return *parsed;
}

// The text is parsed without a culture; its name appears in the error line only.
TimeSpan RJUtils::ParseTimeSpan(std::string_view s, TimeSpan defaultValue) {
    auto parsed = TimeSpan::TryParse(s);
    if (!parsed) {
        Engine::Debug::LogWarning("String '" + RJDetail::QuotedText(s) +
                                  "' was not recognized as a valid TimeSpan.");
        Engine::Debug::LogError(
            Engine::Format("Could not convert value to TimeSpan using culture \"{1}\"!\nValue={0}\"", s,
                           dateTimeParserCulture().Name()));
        return defaultValue;
    }
    return *parsed;
}

// ---- text converters -----------------------------------------------------------------------------------

int RJUtils::GetIntValue(std::string_view str, int defaultVal) {
    // Only empty text takes the default: blanks or letters raise a format error. Text such as
    // "1,234.5" loses its separator and rounds up to 1235.
    if (str.empty()) {
        return defaultVal;
    }
    return RoundHalfUpToInt(RJDetail::ParseDouble(str));
}

float RJUtils::GetFloatValue(std::string_view str, float defaultVal) {
    if (str.empty()) {
        return defaultVal;
    }
    return RJDetail::ParseSingle(str);
}

bool RJUtils::GetBoolValue(std::string_view str, bool defaultVal) {
    // Unrecognised text gives the default without an error. That includes "1" and "0", which
    // LoadBool would accept.
    return RJDetail::ParseBool(str).value_or(defaultVal);
}

// ---- assertions -----------------------------------------------------------------------------------------

void RJUtils::Assert(bool condition, std::string_view message) {
    if (!condition) {
        throw RJException(std::string(message));
    }
}

void RJUtils::AssertKeyExists(RecordRef dict, std::string_view key) {
    // This check must come first, because the lookup below dereferences the record.
    Assert(static_cast<bool>(dict),
           Engine::Format("Can't search for the key '{0}' in a null dictionary", key));
    // The message prints the whole record: built only when the key is missing.
    if (!dict.get()->contains(key)) {
        Assert(false, Engine::Format("Could not find the key '{0}' in the given dictionary:\n{1}", key,
                                     DebugDictToString(dict)));
    }
}

void RJUtils::UnexpectedEntry() {
    throw RJException("Unexpected path of code execution! You should not be here!");
}

// A key found on both sides throws at that entry, and the entries copied before it stay in dest.
// Returning dest lets calls be chained.
Object& RJUtils::ConcatenateDictionaryInPlace(Object& dest, const Object& source) {
    for (const auto& entry : source) {
        if (dest.contains(entry.key())) {
            throw ArgumentException("Destination dictionary already contains key " +
                                    std::string(entry.key()));
        }
        dest.emplace(entry.key(), entry.value());
    }
    return dest;
}

// ---- diagnostics -----------------------------------------------------------------------------------------

std::string RJUtils::DebugDictToString(RecordRef d) {
    return "[Dictionary Debug View]\n" + PrintDict(d, "");
}

std::string RJUtils::DebugListToString(const Array* l) {
    return "[List Debug View]\n" + PrintList(l, "");
}

void RJUtils::DebugDict(RecordRef d) {
    Engine::Debug::Log(DebugDictToString(d));
}

// lead is the indent of the entries and of the closing brace; the opening brace goes where the
// text already stands. A null value prints nothing after its colon, whereas a list prints "null"
// for it.
std::string RJUtils::PrintDict(RecordRef d, std::string_view lead) {
    if (!d) {
        return "null";
    }
    // The indent grows by two spaces per level: one is added here and one more in
    // PrintGenericValue before it descends. In {"a":{"b":2}} the entry b is therefore printed two
    // spaces in.
    std::string inner = std::string(lead) + " ";
    std::string out = "{\n";
    for (const auto& entry : *d.get()) {
        out += lead;
        out += entry.key();
        out += ':';
        if (!entry.value().is_null()) {
            out += PrintGenericValue(&entry.value(), inner);
        }
        out += ",\n";
    }
    out += lead;
    out += '}';
    return out;
}

// Entries are labelled with their index from 0, so a list of 5 and 7 prints the lines "0:5," and
// "1:7," between its brackets.
std::string RJUtils::PrintList(const Array* l, std::string_view lead) {
    if (!l) {
        return "null";
    }
    std::string inner = std::string(lead) + " ";
    std::string out = "[\n";
    for (std::size_t i = 0; i < l->size(); ++i) {
        out += lead;
        out += std::to_string(i);
        out += ':';
        out += PrintGenericValue(&(*l)[i], inner);
        out += ",\n";
    }
    out += lead;
    out += ']';
    return out;
}

// Closes the recursion: records and lists go back to PrintDict and PrintList, and other values end
// it as plain text. The depth of the recursion follows the nesting of the data.
std::string RJUtils::PrintGenericValue(const Value* v, std::string_view lead) {
    if (!v || v->is_null()) {
        return "null\n";
    }
    if (v->is_object()) {
        return PrintDict(&v->get_object(), std::string(lead) + " ");
    }
    if (v->is_array()) {
        return PrintList(&v->get_array(), std::string(lead) + " ");
    }
    return Engine::Json::ToText(*v);
}

// ---- server clock and epoch time ---------------------------------------------------------------------

TimeSpan RJUtils::serverTimeDiff() {
    return TimeSpan(gServerTimeDiffTicks.load());
}

// The device clock is read at each call and corrected by the stored offset, so the result moves on
// between updates, and a change of the device clock shifts it until the next UpdateServerTime.
DateTime RJUtils::ServerTimeUtc() {
    return DateTime::UtcNow() + serverTimeDiff();
}

void RJUtils::UpdateServerTime(DateTime serverTime) {
    TimeSpan candidate = serverTime.ToUniversalTime() - DateTime::UtcNow();
    double difference = std::fabs((candidate - serverTimeDiff()).TotalSeconds());
    // Offsets that differ by a second or less are ignored, so small delays do not make the clock
    // jitter. With 5.0 seconds stored, 5.4 changes nothing, while 7.0 replaces it and is logged as
    // a difference of 2.
    if (difference > 1.0) {
        // Stored before the log line is built, because ServerTimeUtc in that line reads the new
        // offset.
        gServerTimeDiffTicks = candidate.Ticks();
        Engine::Debug::Log("Server time set: " + ServerTimeUtc().ToString() +
                           " difference: " + Engine::Json::DoubleText(difference));
    }
}

std::int64_t RJUtils::EpochTime() {
    return EpochTime(ServerTimeUtc());
}

std::int64_t RJUtils::EpochTime(DateTime dt) {
    // The ticks are used as they stand, with no conversion from local time, so dt must already be
    // in UTC. The division cuts toward zero: 1.9 seconds after the epoch gives 1, and 1.9 before
    // it gives -1.
    return (dt.Ticks() - EPOCH.Ticks()) / TimeSpan::TicksPerSecond;
}

std::int64_t RJUtils::EpochTimeMillis() {
    return UTCToEpochTimeMillis(ServerTimeUtc());
}

std::int64_t RJUtils::UTCToEpochTimeMillis(DateTime timeUTC) {
    // Expects UTC like EpochTime and cuts off fractions of a millisecond, so converting there and
    // back may lose the last ticks.
    return (timeUTC.Ticks() - EPOCH.Ticks()) / TimeSpan::TicksPerMillisecond;
}

DateTime RJUtils::EpochTimeMillisToUTC(std::int64_t milliSecs) {
    constexpr std::int64_t kEpochMillis = 62'135'596'800'000; // 0001-01-01 to 1970-01-01
    constexpr std::int64_t kMaxMillis = DateTime::MaxTicks / TimeSpan::TicksPerMillisecond - kEpochMillis;
    // Testing before the multiplication keeps it from overflowing and keeps the result within the
    // dates DateTime can hold. Both limits are counted from 1970, which is why the lower one is
    // negative.
    if (milliSecs < -kEpochMillis || milliSecs > kMaxMillis) {
        Engine::Debug::LogError(std::to_string(milliSecs) +
                                " is out of range for EpochTimeMillisToUTC conversion");
        // An input out of range is logged and gives DateTime(), whereas EpochToDateTime and
        // ServerTimestamp throw an OverflowException for theirs.
        return DateTime();
    }
    return EPOCH.AddTicks(milliSecs * TimeSpan::TicksPerMillisecond);
}

namespace {
// Date arithmetic beyond years 1 to 9999 is the readers' overflow error, not the date library's.
template <class F> DateTime FromEpoch(F&& add) {
    // Only std::out_of_range is translated; any other exception from the callable passes through
    // unchanged.
    try {
        return add();
    } catch (const std::out_of_range&) {
        throw OverflowException("Value was either too large or too small for a DateTime.");
    }
}
} // namespace

DateTime RJUtils::EpochToDateTime(std::int64_t seconds) {
    return FromEpoch([&] { return EPOCH.AddSeconds(static_cast<double>(seconds)); });
}

DateTime RJUtils::ServerTimestamp(std::int64_t timestamp) {
    // The timestamp is scaled by inv1000 before AddSeconds sees it, and as a double it keeps the
    // fraction of a second.
    return FromEpoch([&] { return EPOCH.AddSeconds(static_cast<double>(timestamp) * inv1000); });
}

DateTime RJUtils::ServerTimeNextDate(Engine::DayOfWeek day, int hour, int minute) {
    DateTime now = ServerTimeUtc();
    int offset = static_cast<int>(day) - static_cast<int>(now.DayOfWeek());
    // The result always lies one to seven days ahead. From a Wednesday, Monday is 1 - 3 = -2, plus
    // 7 gives 5 days. Asking for today's weekday gives the same day next week, even if the hour
    // has not yet come today.
    if (offset <= 0) {
        offset += 7;
    }
    DateTime at(now.Year(), now.Month(), now.Day(), hour, minute, 0, Engine::DateTimeKind::Utc);
    // The days are added to the finished date and not to the day number, so a step past the end of
    // a month or year is carried over.
    return at.AddDays(offset);
}

// Shows at most two units, leaves out a second unit of zero and cuts off the rest without
// rounding: 125 gives "2m 5s", 3725 gives "1h 2m", 3659 gives "1h" and 90000 gives "1d 1h".
// Negative durations take the first branch and print as seconds.
std::string RJUtils::DurationToString(std::int64_t duration) {
    if (duration < 60) {
        return Engine::Format("{0}s", duration);
    }
    if (duration < 3600) {
        std::int64_t m = duration / 60;
        std::int64_t s = duration % 60;
        return s == 0 ? Engine::Format("{0}m", m) : Engine::Format("{0}m {1}s", m, s);
    }
    if (duration < 86400) {
        std::int64_t h = duration / 3600;
        // The whole minutes of the duration, less those already shown as hours: 3725 / 60 = 62,
        // and 62 % 60 = 2.
        std::int64_t m = (duration / 60) % 60;
        return m == 0 ? Engine::Format("{0}h", h) : Engine::Format("{0}h {1}m", h, m);
    }
    std::int64_t d = duration / 86400;
    std::int64_t h = (duration / 3600) % 24;
    return h == 0 ? Engine::Format("{0}d", d) : Engine::Format("{0}d {1}h", d, h);
}

// ---- data files ----------------------------------------------------------------------------------------

std::string RJUtils::GetPersistentAssetsPath() {
    return (std::filesystem::path(PersistentPath()) / "Contents").string();
}

std::string RJUtils::GetStreamingAssetsPath() {
    return Engine::Application::streamingAssetsPath();
}

std::string RJUtils::GetStreamingAssetsSubfolder(std::string_view path) {
    return JoinPath(GetStreamingAssetsPath(), path);
}

std::string RJUtils::GetStreamingAssetsFile(std::string_view fileName) {
    std::string overridePath = JoinPath(GetPersistentAssetsPath(), fileName);
    // A file of the same name under the persistent folder takes the place of the shipped one. It
    // is looked for at each call, so a file added or deleted there counts from the next call on.
    // The fallback path is returned without a check that it exists.
    if (Engine::Files::Exists(overridePath)) {
        return overridePath;
    }
    return JoinPath(GetStreamingAssetsPath(), fileName);
}

std::string RJUtils::GetStreamingAssetsFileInDirectory(std::string_view path, std::string_view filename) {
    // Joining first makes the whole relative path count for the override, so the persistent folder
    // must mirror the directories of the shipped one.
    return GetStreamingAssetsFile(JoinPath(path, filename));
}

std::string RJUtils::GetJsonFileContent(std::string_view filename) {
    return GetJsonLocalContent(GetStreamingAssetsFile(filename));
}

std::string RJUtils::GetJsonLocalContent(std::string_view filename) {
    // A path with "://" in it goes through the URL reader, anything else is read as a local file.
    if (IsUrl(filename)) {
        return getJsonTextFromWWW(filename);
    }
    return Engine::Files::ReadAllText(std::string(filename));
}

std::string RJUtils::GetAndroidFileContents(std::string_view filePath) {
    return getJsonTextFromWWW(filePath);
}

std::string RJUtils::getJsonTextFromWWW(std::string_view filePath) {
    return Engine::Files::ReadUrl(std::string(filePath));
}

std::vector<std::string> RJUtils::GetFilesInPath(std::string_view path, std::string_view searchPattern) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> files; // key, full path, in first-seen order
    std::unordered_map<std::string, std::size_t> index;
    // Gathers the matching files below one root into the shared list. The key is the path relative
    // to that root, so the same file under both roots has the same key, and the second call can
    // replace the entry of the first.
    auto collect = [&](const fs::path& root) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // The pattern is held against the file name alone, not against the directories above
            // it.
            if (!entry.is_regular_file() || !WildcardMatch(searchPattern, entry.path().filename().string())) {
                continue;
            }
            found.emplace_back("/" + entry.path().lexically_relative(root).generic_string(),
                               entry.path().string());
        }
        // Directory order differs between file systems; sort so every machine lists alike.
        std::sort(found.begin(), found.end());
        for (auto& [key, full] : found) {
            // A known key changes only the path, so an override keeps the place of the file it
            // replaces. A new key is added at the end, and index records where.
            auto it = index.find(key);
            if (it != index.end()) {
                files[it->second].second = full;
            } else {
                index.emplace(key, files.size());
                files.emplace_back(key, full);
            }
        }
    };
    // The shipped files must be collected first, since a later root wins. If this directory does
    // not exist, the iterator throws a filesystem error.
    collect(fs::path(GetStreamingAssetsSubfolder(path)));
    fs::path overrideRoot = fs::path(JoinPath(GetPersistentAssetsPath(), path));
    std::error_code ec;
    // The override folder is optional. With the error code passed in, a missing folder gives false
    // and raises no exception.
    if (fs::is_directory(overrideRoot, ec)) {
        collect(overrideRoot);
    }
    std::vector<std::string> out;
    out.reserve(files.size());
    for (auto& entry : files) {
        out.push_back(std::move(entry.second));
    }
    return out;
}

void RJUtils::TruncateFile(const std::string& filePath) {
    // The file is deleted and written anew as an empty one, so it exists afterwards even if it did
    // not before.
    Engine::Files::Delete(filePath);
    Engine::Files::WriteAllText(filePath, "");
}

void RJUtils::DeleteFile(const std::string& filePath) {
    Engine::Files::Delete(filePath);
}

void RJUtils::WriteFile(const std::string& filename, std::string_view data) {
    Engine::Files::WriteAllText(filename, data);
}

void RJUtils::WriteData(const std::string& filename, std::span<const std::uint8_t> data) {
    Engine::Files::WriteAllBytes(filename, data);
}

std::string RJUtils::ReadFile(const std::string& filename) {
    return Engine::Files::ReadAllText(filename);
}

std::vector<std::uint8_t> RJUtils::ReadData(const std::string& filename) {
    return Engine::Files::ReadAllBytes(filename);
}

void RJUtils::PlayMovie(std::string_view movie) {
    Engine::Debug::Log("PlayMovie: no video playback in this client, skipped " + std::string(movie));
}

// ---- gzip ------------------------------------------------------------------------------------------------

std::vector<std::uint8_t> RJUtils::Zip(std::span<const std::uint8_t> bytedata) {
    return Engine::Gzip::Compress(bytedata);
}

std::vector<std::uint8_t> RJUtils::Zip(std::string_view str) {
    return Engine::Gzip::Compress(str);
}

std::vector<std::uint8_t> RJUtils::UnzipToBytes(std::span<const std::uint8_t> input) {
    return Engine::Gzip::Decompress(input);
}

std::string RJUtils::Unzip(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> bytes = UnzipToBytes(input);
    // The bytes are taken over one by one with no check of their encoding, so zero bytes and
    // invalid text survive as well.
    return std::string(bytes.begin(), bytes.end());
}

// ---- small utilities
// ---------------------------------------------------------------------------------------

bool RJUtils::IsASCII(std::string_view value) {
    // The cast matters because char may be signed, which would make bytes from 128 up negative and
    // let them pass as smaller than 128. Empty text counts as ASCII.
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 128; });
}

bool RJUtils::IsLetterOrDigit(std::string_view value) {
    return Engine::Unicode::IsLetterOrDigit(value);
}

// Searches root first and then each child's whole subtree in turn, so with several objects of the
// same name the first in depth-first order is returned. The name must match exactly, and a null
// root gives nullptr.
Engine::GameObject* RJUtils::FindObjectInHierarchy(Engine::GameObject* root, std::string_view name) {
    if (!root) {
        return nullptr;
    }
    if (root->name == name) {
        return root;
    }
    for (Engine::Transform* child : root->transform()->children()) {
        if (Engine::GameObject* found = FindObjectInHierarchy(child->gameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

Engine::GameObject* RJUtils::FindParentObjectInHierarchy(Engine::GameObject* root, std::string_view name) {
    // The walk goes upwards and starts with root itself, so root can be its own match.
    for (Engine::Transform* t = root ? root->transform() : nullptr; t && t->parent(); t = t->parent()) {
        if (t->gameObject()->name == name) {
            return t->gameObject();
        }
    }
    return nullptr;
}

int RJUtils::KontagentCurrencyLevelIndex(int kRange) {
    if (kRange > 0 && kRange < 10) {
        return 1;
    }
    if (kRange > 10 && kRange < 100) {
        return 2;
    }
    if (kRange > 100 && kRange < 1000) {
        return 3;
    }
    if (kRange > 1000 && kRange < 10000) {
        return 4;
    }
    if (kRange > 10000 && kRange < 100000) {
        return 5;
    }
    if (kRange > 100000) {
        return 6;
    }
    return 0;
}

// ---- recurring time windows -------------------------------------------------------------------------------

using Recurrence = RJUtils::Recurrence;
using RJRecurrentTimeUtils = RJUtils::RJRecurrentTimeUtils;

std::optional<Recurrence> RJRecurrentTimeUtils::LoadRecurrence(RecordRef dict, std::string_view key) {
    // The text must equal a member's name exactly, with case and blanks counting. Any other text
    // gives nullopt, which the window functions below treat as a single window that does not
    // repeat.
    std::string text = RJUtils::LoadString(dict, key, "");
    for (const auto& member : Engine::EnumTraits<Recurrence>::members) {
        if (member.name == text) {
            return member.value;
        }
    }
    return std::nullopt;
}

bool RJRecurrentTimeUtils::_InOneTimeWindow(DateTime testTime, DateTime startTime, float durationInHours,
                                            std::optional<DateTime> endTime, bool& afterEnd) {
    // afterEnd is reported apart from the result and does not influence it: a time inside the
    // window still returns true after endTime. The caller decides what the end means.
    afterEnd = endTime && testTime > *endTime;
    // Both edges belong to the window: from 10:00 with 2 hours, 10:00 and 12:00 are both inside.
    return startTime <= testTime && testTime <= startTime.AddHours(durationInHours);
}

DateTime RJRecurrentTimeUtils::_AddRecurrentTime(DateTime time, std::optional<Recurrence> recur) {
    if (!recur) {
        return time;
    }
    // Months and years are added by the calendar and not as a fixed number of days. An addition
    // past the last possible date throws std::out_of_range, which the two search functions catch.
    switch (*recur) {
    case Recurrence::secondly:
        return time.AddSeconds(1);
    case Recurrence::minutely:
        return time.AddMinutes(1);
    case Recurrence::hourly:
        return time.AddHours(1);
    case Recurrence::daily:
        return time.AddDays(1);
    case Recurrence::weekly:
        return time.AddDays(7);
    case Recurrence::monthly:
        return time.AddMonths(1);
    case Recurrence::yearly:
        return time.AddYears(1);
    }
    return time;
}

bool RJRecurrentTimeUtils::InRecurrentTimeWindow(DateTime testTime, DateTime startTime, float durationInHours,
                                                 std::optional<Recurrence> recur,
                                                 std::optional<DateTime>& startFoundWindow,
                                                 std::optional<DateTime>& endFoundWindow,
                                                 std::optional<DateTime> endTime) {
    // Cleared at the start, so each path that returns false leaves both outputs empty.
    startFoundWindow.reset();
    endFoundWindow.reset();
    if (!recur) {
        // Without a recurrence the window reaches from startTime to endTime, and durationInHours
        // plays no part. With no endTime it stays open, and endFoundWindow is then empty although
        // the result is true.
        if (testTime >= startTime && (!endTime || testTime <= *endTime)) {
            startFoundWindow = startTime;
            endFoundWindow = endTime;
            return true;
        }
        return false;
    }
    // A recurring window is closed once its series has ended, even inside an occurrence.
    if (endTime && testTime > *endTime) {
        return false;
    }
    DateTime window = startTime;
    try {
        // Steps from one occurrence to the next, with MAX_ITERATIONS as the limit, so an
        // occurrence beyond that many steps is not found. For a daily window from January 1 at
        // 10:00 lasting 2 hours, January 3 at 11:00 is found at k = 2.
        for (int k = 0; k < MAX_ITERATIONS; ++k) {
            bool afterEnd = false;
            if (_InOneTimeWindow(testTime, window, durationInHours, endTime, afterEnd)) {
                startFoundWindow = window;
                // The end is that of the occurrence alone, so it may lie after endTime if the
                // series stops partway through it.
                endFoundWindow = window.AddHours(durationInHours);
                return true;
            }
            if (testTime < window) {
                return false; // windows only move later
            }
            window = _AddRecurrentTime(window, recur);
        }
    } catch (const std::out_of_range&) {
        // The series ran past the last representable date.
    }
    return false;
}

void RJRecurrentTimeUtils::GetNextRecurrentTimeWindow(DateTime testTime, DateTime startTime,
                                                      float durationInHours, std::optional<Recurrence> recur,
                                                      std::optional<DateTime>& startNextFoundWindow,
                                                      std::optional<DateTime>& endNextFoundWindow,
                                                      std::optional<DateTime> endTime) {
    startNextFoundWindow.reset();
    endNextFoundWindow.reset();
    if (!recur) {
        // A window without recurrence has a next one only while it has not begun. Once startTime
        // is reached, both outputs stay empty, which is how this function reports that nothing was
        // found.
        if (testTime < startTime) {
            startNextFoundWindow = startTime;
            endNextFoundWindow = endTime;
        }
        return;
    }
    DateTime window = startTime;
    try {
        for (int k = 0; k < MAX_ITERATIONS; ++k) {
            bool afterEnd = false;
            bool inside = _InOneTimeWindow(testTime, window, durationInHours, endTime, afterEnd);
            if (inside || testTime < window) {
                // From within an occurrence the next one is a single step further: daily from
                // January 1 at 10:00 for 2 hours, a time of January 3 at 11:00 gives January 4
                // from 10:00 to 12:00.
                DateTime next = _AddRecurrentTime(window, recur);
                startNextFoundWindow = next;
                endNextFoundWindow = next.AddHours(durationInHours);
                return;
            }
            // Past the end of the series the search stops with empty outputs and does not use up
            // the remaining steps.
            if (afterEnd) {
                return;
            }
            window = _AddRecurrentTime(window, recur);
        }
    } catch (const std::out_of_range&) {
        // The start is assigned before the end is computed, and that second step may throw.
        // Clearing both keeps the caller from seeing a start without an end.
        startNextFoundWindow.reset();
        endNextFoundWindow.reset();
    }
}

// ---- tests
// --------------------------------------------------------------------------------------------------

void RJUtils::ResetForTests() {
    // Puts the shared state back to its initial values, so that a test does not depend on what ran
    // before it. The data path is emptied and not set, which makes PersistentPath ask the engine
    // again.
    gServerTimeDiffTicks = 0;
    gParseCulture = &Engine::CultureInfo::Invariant();
    gAmazonDevice = false;
    DeviceName.reset();
    persistentDataPath.clear();
}

} // namespace OrvCore
