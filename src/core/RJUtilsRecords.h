// Reading values from table rows and server replies: the readers by kind (text, integers, floats,
// booleans, enumerations, nested records, lists, vectors, dates), text converted with the
// invariant culture, the assertions on records, and record copies. Part of RJUtils (RJUtils.h).
//
// Number text is always read with the invariant culture ("." decimal point), on every thread;
// nothing here reads or changes the process locale. Each reader's rules for a missing key, a
// null, an empty text and an unconvertible value are the ones written beside it; raised errors
// are the ReaderErrors.h family. Log lines go to the general log (Engine::Debug).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/ReaderErrors.h"
#include "core/RecordRef.h"
#include "engine/util/DateTime.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Math.h"

namespace OrvCore {

namespace RJDetail {
// The general numeric conversion (numbers by value, fractions to integers with ties to even,
// text parsed with the invariant culture, booleans 1/0, null 0, lists and records a cast error).
std::int64_t ToInt16(const Engine::Json::Value& v);
std::int64_t ToInt32(const Engine::Json::Value& v);
std::int64_t ToInt64(const Engine::Json::Value& v);
std::uint64_t ToUInt32(const Engine::Json::Value& v);
std::uint64_t ToUInt64(const Engine::Json::Value& v);
float ToSingle(const Engine::Json::Value& v);
double ToDouble(const Engine::Json::Value& v);
// The same for a text.
std::int64_t ParseInt16(std::string_view text);
std::int64_t ParseInt32(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
std::uint64_t ParseUInt32(std::string_view text);
std::uint64_t ParseUInt64(std::string_view text);
float ParseSingle(std::string_view text);
double ParseDouble(std::string_view text);
// "true"/"false" in any case with blanks around; none otherwise.
std::optional<bool> ParseBool(std::string_view text);

// List element conversions of LoadList.
std::optional<std::string> ElementText(const Engine::Json::Value& v);
const Engine::Json::Object* ElementObject(const Engine::Json::Value& v);
const Engine::Json::Array* ElementArray(const Engine::Json::Value& v);
int ElementInt(const Engine::Json::Value& v);
float ElementFloat(const Engine::Json::Value& v);

[[noreturn]] void ThrowNullRecord(std::string_view key);
// The record itself; none raises ArgumentException naming the key.
inline const Engine::Json::Object& Require(RecordRef record, std::string_view key) {
    if (!record) {
        ThrowNullRecord(key);
    }
    return *record.get();
}
// The value at key, or null when the record lacks it; none raises as Require.
inline const Engine::Json::Value* Find(RecordRef record, std::string_view key) {
    return Engine::Json::Member(Require(record, key), key);
}
// The text of a value read as LoadString reads it: null gives none; another kind raises
// InvalidCastException naming the key.
std::optional<std::string_view> TextOf(const Engine::Json::Value& v, std::string_view key);
const Engine::Json::Array& RequireList(RecordRef record, std::string_view key);
[[noreturn]] void ThrowCast(const Engine::Json::Value& v, std::string_view key, std::string_view wanted);
[[noreturn]] void ThrowKeyNotFound(std::string_view key);
[[noreturn]] void ThrowNotAMember(std::string_view text);
std::string KeyText(std::string_view key);
template <class K> std::string KeyText(const K& key) {
    if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else {
        return std::to_string(key);
    }
}
// The offending text as an error message quotes it: at most its first kQuotedTextLimit bytes
// (cut at a character boundary), then "..." when there was more.
constexpr std::size_t kQuotedTextLimit = 64;
std::string QuotedText(std::string_view text);
} // namespace RJDetail

class RJRecordUtils {
public:
    // Named values of LoadDateTime's noDataOK.
    static constexpr bool CheckKeyAssert = true;
    static constexpr bool NO_DATA_OK = true;
    static constexpr bool NO_DATA_NOT_OK = false;
    static constexpr double inv1000 = 0.001;

    // ---- text ---------------------------------------------------------------------------------
    // Key missing: KeyNotFoundException. Null: none. Another kind: InvalidCastException.
    static std::optional<std::string> LoadString(RecordRef record, std::string_view key);
    // Key missing or null: defaultValue. Another kind: InvalidCastException.
    static std::string LoadString(RecordRef record, std::string_view key, std::string_view defaultValue);
    // The same without a copy: the text stays in the record (or is defaultValue itself), valid as
    // long as both are.
    static std::string_view LoadStringView(RecordRef record, std::string_view key,
                                           std::string_view defaultValue);
    // The same assigned into out, reusing its room.
    static void LoadStringInto(std::string& out, RecordRef record, std::string_view key,
                               std::string_view defaultValue);
    // Key missing or null: none. Another kind: InvalidCastException.
    static std::optional<std::string> TryLoadString(RecordRef record, std::string_view key);
    static std::optional<std::string> LoadNullableString(RecordRef record, std::string_view key);
    // Key missing: false and none. Null: true and none. Another kind: InvalidCastException.
    static bool TryLoadString(RecordRef record, std::string_view key, std::optional<std::string>& output);
    // The same readers with the text passed through the localisation lookup (a null text gives
    // the empty text).
    static std::string LoadLocalizedString(RecordRef record, std::string_view key,
                                           std::string_view defaultValue);
    static std::string LoadLocalizedString(RecordRef record, std::string_view key);
    static std::string TryLoadLocalizedString(RecordRef record, std::string_view key);

    // ---- 32-bit integers ------------------------------------------------------------------------
    // To double, then floor(x + 0.5). Null 0. Key missing: a warning, then KeyNotFoundException.
    // Empty or unconvertible: a warning and "Could not convert value to Int32!..." logged, then
    // the error raised.
    static int LoadInt(RecordRef record, std::string_view key);
    // As above, but key missing or an empty text give defaultValue; null gives 0.
    static int LoadInt(RecordRef record, std::string_view key, int defaultValue);
    // As LoadInt(record, key), none when the key is missing.
    static std::optional<int> TryLoadInt(RecordRef record, std::string_view key);
    // To float, then floor(x + 0.5) in single precision. Null 0; anything that does not convert
    // gives none. Never raises or logs.
    static std::optional<int> TryLoadNullableInt(RecordRef record, std::string_view key);
    // Null: none. An integer in the 32-bit range: itself (the record has no separate 32-bit
    // kind). Key missing: KeyNotFoundException; anything else: InvalidCastException.
    static std::optional<int> LoadNullableInt(RecordRef record, std::string_view key);
    // A text of sign and digits, or an integer, in the 32-bit range: true and ret set. Anything
    // else, no record included: false and ret untouched. Never raises.
    static bool TryLoadInt(int& ret, RecordRef record, std::string_view key);
    static bool LoadBoolAsInt(RecordRef record, std::string_view key);
    static bool LoadBoolAsInt(RecordRef record, std::string_view key, bool defaultValue);

    // ---- other integer widths (general conversion; nothing logged unless stated) -------------
    // Key missing: KeyNotFoundException. Null 0. Empty text: FormatException.
    static std::uint32_t LoadUint(RecordRef record, std::string_view key);
    // Key missing or empty text: defaultValue. Null 0. Otherwise to 64 bits, then the low 32.
    static std::uint32_t LoadUint(RecordRef record, std::string_view key, std::uint32_t defaultValue);
    static std::optional<std::uint32_t> TryLoadUint(RecordRef record, std::string_view key);
    // Null: none. Key missing: KeyNotFoundException.
    static std::optional<std::uint32_t> LoadNullableUInt(RecordRef record, std::string_view key);
    static std::optional<std::uint32_t> TryLoadNullableUInt(RecordRef record, std::string_view key);
    // Key missing: defaultValue (0). Null 0. Empty text: FormatException.
    static std::int64_t LoadLong(RecordRef record, std::string_view key);
    static std::int64_t LoadLong(RecordRef record, std::string_view key, std::int64_t defaultValue);
    // Key missing: a warning, then KeyNotFoundException. Null 0. Empty or unconvertible: a
    // warning and "Could not convert value to UInt64!..." logged, then defaultValue.
    static std::uint64_t LoadULong(RecordRef record, std::string_view key, std::uint64_t defaultValue);
    static std::int16_t LoadShort(RecordRef record, std::string_view key);
    // Key missing or empty text: defaultValue. Null 0. To float, floor(x + 0.5) in single
    // precision, then the low 16 bits; unconvertible: logged, then raised.
    static std::int16_t LoadShort(RecordRef record, std::string_view key, std::int16_t defaultValue);
    static std::optional<std::int16_t> TryLoadShort(RecordRef record, std::string_view key);

    // ---- floats ---------------------------------------------------------------------------------
    // Key missing: a warning, then KeyNotFoundException. Null 0. Empty or unconvertible: a warning
    // and "Could not convert value to float!..." logged, then 0.
    static float LoadFloat(RecordRef record, std::string_view key);
    // Key missing or empty text: defaultValue. Null 0. Unconvertible: logged, then 0.
    static float LoadFloat(RecordRef record, std::string_view key, float defaultValue);
    // The value must be a double (a number written with a decimal point): InvalidCastException
    // for anything else, null included. Key missing: none.
    static std::optional<float> TryLoadFloat(RecordRef record, std::string_view key);
    // Null 0; anything that does not convert gives none. Never raises or logs.
    static std::optional<float> TryLoadNullableFloat(RecordRef record, std::string_view key);

    // ---- booleans -------------------------------------------------------------------------------
    // Key missing or null: defaultValue. A boolean; an integer (true when non-zero); a text "true"
    // or "false" (any case, blanks allowed), else "0" false, "1" true, else defaultValue; any
    // other kind defaultValue.
    static bool LoadBool(RecordRef record, std::string_view key, bool defaultValue);
    // Null: none; a boolean: itself; another kind: InvalidCastException; key missing:
    // KeyNotFoundException.
    static std::optional<bool> LoadNullableBool(RecordRef record, std::string_view key);
    // Only a text "true" or "false" (any case) gives a value. Never raises.
    static std::optional<bool> TryLoadNullableBool(RecordRef record, std::string_view key);

    // ---- enumerations (names from Engine::EnumTraits<T>) ----------------------------------------
    // The text at key (defaultValue's name when missing or null) as a member name, names joined
    // by ",", or a number. Text that names no member: ArgumentException; another kind:
    // InvalidCastException.
    template <class T> static T LoadEnum(RecordRef record, std::string_view key, T defaultValue) {
        const Engine::Json::Value* value = RJDetail::Find(record, key);
        std::optional<std::string_view> given = value ? RJDetail::TextOf(*value, key) : std::nullopt;
        // The default goes through its name as a text in the record would.
        const std::string defaultName = given ? std::string() : Engine::EnumToString(defaultValue);
        const std::string_view text = given ? *given : std::string_view(defaultName);
        auto v = Engine::ParseEnum<T>(text);
        if (!v) {
            RJDetail::ThrowNotAMember(text);
        }
        return *v;
    }
    // The same over LoadString(record, key); a null text is an ArgumentException.
    template <class T> static T LoadEnum(RecordRef record, std::string_view key) {
        const Engine::Json::Value* value = RJDetail::Find(record, key);
        if (!value) {
            RJDetail::ThrowKeyNotFound(key);
        }
        std::optional<std::string_view> text = RJDetail::TextOf(*value, key);
        if (!text) {
            throw ArgumentException("Cannot read the enumeration at key '" + std::string(key) +
                                    "' from null");
        }
        auto v = Engine::ParseEnum<T>(*text);
        if (!v) {
            RJDetail::ThrowNotAMember(*text);
        }
        return *v;
    }

    // ---- nested records, lists, vectors ---------------------------------------------------------
    // The nested record (shared with the record); null gives nullptr. Key missing:
    // KeyNotFoundException; another kind: InvalidCastException.
    static const Engine::Json::Object* LoadDict(RecordRef record, std::string_view key);
    // nullptr when the key is missing, else as LoadDict.
    static const Engine::Json::Object* TryLoadDict(RecordRef record, std::string_view key);

    // A new list of the elements converted to T. T is one of:
    //   std::string (numbers in invariant text, booleans True/False, null as the empty text),
    //   std::optional<std::string> (the same, null kept), int and float (the general numeric
    //   conversion; a null element is an InvalidCastException), const Json::Object* and
    //   const Json::Array* (the element must be one, or null: nullptr), and const Json::Value*
    //   (any element, as it is).
    // The value must be a list: key missing KeyNotFoundException, null or another kind
    // InvalidCastException.
    template <class T> static std::vector<T> LoadList(RecordRef record, std::string_view key) {
        return ListOf<T>(RJDetail::RequireList(record, key));
    }
    // None when the key is missing, else as LoadList.
    template <class T>
    static std::optional<std::vector<T>> TryLoadList(RecordRef record, std::string_view key) {
        const Engine::Json::Value* v = RJDetail::Find(record, key);
        if (!v) {
            return std::nullopt;
        }
        if (!v->is_array()) {
            RJDetail::ThrowCast(*v, key, "list");
        }
        return ListOf<T>(v->get_array());
    }
    // The elements of a list converted as LoadList converts them.
    template <class T> static std::vector<T> ListOf(const Engine::Json::Array& list) {
        std::vector<T> out;
        out.reserve(list.size());
        for (const Engine::Json::Value& v : list) {
            if constexpr (std::is_same_v<T, std::string>) {
                out.push_back(RJDetail::ElementText(v).value_or(std::string()));
            } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                out.push_back(RJDetail::ElementText(v));
            } else if constexpr (std::is_same_v<T, int>) {
                out.push_back(RJDetail::ElementInt(v));
            } else if constexpr (std::is_same_v<T, float>) {
                out.push_back(RJDetail::ElementFloat(v));
            } else if constexpr (std::is_same_v<T, const Engine::Json::Object*>) {
                out.push_back(RJDetail::ElementObject(v));
            } else if constexpr (std::is_same_v<T, const Engine::Json::Array*>) {
                out.push_back(RJDetail::ElementArray(v));
            } else if constexpr (std::is_same_v<T, const Engine::Json::Value*>) {
                out.push_back(&v);
            } else {
                static_assert(sizeof(T) == 0, "LoadList: unsupported element type");
            }
        }
        return out;
    }

    // The nested record at key (as LoadDict); each of x, y, z is LoadFloat of the nested record
    // when present there, else defaultValue.
    static Engine::Vector3 LoadVector3(RecordRef record, std::string_view key, float defaultValue = 0.0f);
    // The same for x and y; first asserts that the record holding key has no key "z".
    static Engine::Vector2 LoadVector2(RecordRef record, std::string_view key, float defaultValue = 0.0f);
    // Stores {"x", "y", "z"} as single floats at key, replacing any value there.
    static void SaveVector3(const Engine::Vector3& vector, Engine::Json::Object& record,
                            std::string_view key);

    // ---- dates ----------------------------------------------------------------------------------
    // A record holding key: LoadDateTimeHelper. Otherwise defaultValue, and unless noDataOK the
    // error line "Could not convert value to DateTime due to key not in dictionary!...".
    static Engine::DateTime LoadDateTime(RecordRef record, std::string_view key, bool noDataOK,
                                         Engine::DateTime defaultValue = Engine::DateTime());
    // The text at key (TryLoadString) read with the parse culture; null: defaultValue; a text
    // that does not parse: a warning and an error line, then defaultValue.
    static Engine::DateTime LoadDateTimeHelper(RecordRef record, std::string_view key,
                                               Engine::DateTime defaultValue);
    // None when the key is missing or the date is the zero date.
    static std::optional<Engine::DateTime> LoadDateTimeOrNull(RecordRef record, std::string_view key);
    // LoadDateTimeHelper of the value already found at key.
    static Engine::DateTime DateAt(const Engine::Json::Value& v, std::string_view key,
                                   Engine::DateTime defaultValue);
    // ---- text converters ------------------------------------------------------------------------
    // Empty: defaultVal; else the invariant double rounded half up (errors raised).
    static int GetIntValue(std::string_view str, int defaultVal);
    // Empty: defaultVal; else the invariant float (errors raised).
    static float GetFloatValue(std::string_view str, float defaultVal);
    // "true"/"false" in any case with blanks around; anything else defaultVal.
    static bool GetBoolValue(std::string_view str, bool defaultVal);

    // The text converted to T (an integer type, float, double, bool or std::string) with the
    // invariant culture; errors raised.
    template <class T> static T ParseInvariant(std::string_view input);
    // output = T{}, then the parsed value and true; on any error the error goes to the exception
    // log and the answer is false.
    template <class T> static bool TryParseInvariant(std::string_view input, T& output) {
        output = T{};
        try {
            output = ParseInvariant<T>(input);
            return true;
        } catch (const std::exception& e) {
            Engine::Debug::LogException(e);
            return false;
        }
    }
    template <class T> static T ParseInvariantDefault(std::string_view input) {
        T output{};
        TryParseInvariant<T>(input, output);
        return output;
    }

    // ---- assertions -----------------------------------------------------------------------------
    // The value at key as exactly the kind T names: bool, std::int64_t, std::uint64_t, double,
    // std::string, const Json::Object*, const Json::Array* or const Json::Value*, or an optional
    // of the scalar ones. Key missing: KeyNotFoundException; another kind InvalidCastException;
    // null: nullptr for the pointer kinds, none for the optional ones, an InvalidCastException
    // for plain values.
    template <class T> static T AssertCast(RecordRef dict, std::string_view key);
    // Raises RJException(message) when condition is false.
    static void Assert(bool condition, std::string_view message);
    static void AssertKeyExists(RecordRef dict, std::string_view key);
    [[noreturn]] static void UnexpectedEntry();

    // ---- record and list copies -----------------------------------------------------------------
    template <class Map> static Map CloneDictionary(const Map& source) { return Map(source); }
    template <class Map> static void CloneDictionaryInPlace(const Map& source, Map& dest) {
        dest.clear();
        for (const auto& entry : source) {
            dest.insert(entry);
        }
    }
    // Copies each entry in order; a key already in dest raises ArgumentException, entries copied
    // before the clash stay. Returns dest.
    template <class Map> static Map& ConcatenateDictionaryInPlace(Map& dest, const Map& source) {
        for (const auto& entry : source) {
            if (dest.find(entry.first) != dest.end()) {
                throw ArgumentException("Destination dictionary already contains key " +
                                        RJDetail::KeyText(entry.first));
            }
            dest.insert(entry);
        }
        return dest;
    }
    static Engine::Json::Object& ConcatenateDictionaryInPlace(Engine::Json::Object& dest,
                                                              const Engine::Json::Object& source);
    // A new list with each element cast to To (as AssertCast casts a value).
    template <class To> static std::vector<To> CloneAndCastList(const Engine::Json::Array& list);
};

// ---- templates ----------------------------------------------------------------------------------

namespace RJDetail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type { using type = T; };

template <class T> T CastValue(const Engine::Json::Value& v, std::string_view key) {
    using Engine::Json::Kind;
    if constexpr (IsOptional<T>::value) {
        if (v.is_null()) {
            return std::nullopt;
        }
        return CastValue<typename IsOptional<T>::type>(v, key);
    } else if constexpr (std::is_same_v<T, const Engine::Json::Value*>) {
        return &v;
    } else if constexpr (std::is_same_v<T, const Engine::Json::Object*>) {
        if (v.is_null()) {
            return nullptr;
        }
        if (!v.is_object()) {
            ThrowCast(v, key, "record");
        }
        return &v.get_object();
    } else if constexpr (std::is_same_v<T, const Engine::Json::Array*>) {
        if (v.is_null()) {
            return nullptr;
        }
        if (!v.is_array()) {
            ThrowCast(v, key, "list");
        }
        return &v.get_array();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) {
            ThrowCast(v, key, "text");
        }
        return std::string(v.get_string());
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_bool()) {
            ThrowCast(v, key, "bool");
        }
        return v.get_bool();
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (!v.is_int64()) {
            ThrowCast(v, key, "int64");
        }
        return v.get_int64();
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        if (!v.is_uint64()) {
            ThrowCast(v, key, "uint64");
        }
        return v.get_uint64();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!v.is_double()) {
            ThrowCast(v, key, "double");
        }
        return v.get_double();
    } else {
        static_assert(sizeof(T) == 0, "AssertCast: unsupported type");
    }
}
} // namespace RJDetail

template <class T> T RJRecordUtils::AssertCast(RecordRef dict, std::string_view key) {
    const Engine::Json::Value* v = RJDetail::Find(dict, key);
    if (!v) {
        RJDetail::ThrowKeyNotFound(key);
    }
    return RJDetail::CastValue<T>(*v, key);
}

template <class To> std::vector<To> RJRecordUtils::CloneAndCastList(const Engine::Json::Array& list) {
    std::vector<To> out;
    out.reserve(list.size());
    for (const Engine::Json::Value& v : list) {
        out.push_back(RJDetail::CastValue<To>(v, "[list element]"));
    }
    return out;
}

template <class T> T RJRecordUtils::ParseInvariant(std::string_view input) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(input);
    } else if constexpr (std::is_same_v<T, bool>) {
        auto b = RJDetail::ParseBool(input);
        if (!b) {
            throw FormatException("String '" + RJDetail::QuotedText(input) +
                                  "' was not recognized as a valid Boolean.");
        }
        return *b;
    } else if constexpr (std::is_same_v<T, float>) {
        return RJDetail::ParseSingle(input);
    } else if constexpr (std::is_same_v<T, double>) {
        return RJDetail::ParseDouble(input);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return static_cast<T>(RJDetail::ParseInt16(input));
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return static_cast<T>(RJDetail::ParseInt32(input));
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return static_cast<T>(RJDetail::ParseInt64(input));
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return static_cast<T>(RJDetail::ParseUInt32(input));
    } else if constexpr (std::is_same_v<T, std::uint64_t>) {
        return static_cast<T>(RJDetail::ParseUInt64(input));
    } else {
        static_assert(sizeof(T) == 0, "ParseInvariant: unsupported type");
    }
}

} // namespace OrvCore
