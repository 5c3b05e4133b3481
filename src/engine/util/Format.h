// Text formatting and number parsing with the invariant culture ("." decimal point, "," groups).
//
// Composite formats use placeholders "{index[,alignment][:format]}" with "{{" and "}}" for braces.
// Number specs: the standard letters D, X, F, N, P, G, E and R (with an optional precision, as in
// "D2", "N0", "P0", "F2", "X2") and custom patterns built from 0 # . , % ; and quoted literals
// ("00", "#0", "##.###", "0.000"). Ties round away from zero on the shortest decimal form of the
// value, so 1.005f with "F2" gives "1.01".
//
// A bad format string never throws: it is logged as a warning and the format text is returned
// unchanged, since format strings also come from data.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// One value to format. Integers remember their width so that "X" writes negative numbers in
// two's complement of their own size.
class FormatArg {
public:
    enum class Kind { None, Bool, Int, UInt, Float, Double, Text, Custom };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}
    FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
    FormatArg(char c) : kind_(Kind::Text), text_(1, c) {}
    FormatArg(const char* s) : kind_(s ? Kind::Text : Kind::None), text_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::Text), text_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::Text), text_(s) {}
    FormatArg(float v) : kind_(Kind::Float), double_(v), float_(v) {}
    FormatArg(double v) : kind_(Kind::Double), double_(v) {}
    template <class T,
              std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>,
                               int> = 0>
    FormatArg(T v) : bits_(int(sizeof(T) * 8)) {
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Int;
            int_ = v;
        } else {
            kind_ = Kind::UInt;
            uint_ = v;
        }
    }
    // A type with its own "std::string ToString(std::string_view fmtSpec) const" (dates and the
    // like) formats itself; an empty fmtSpec uses its ToString() when it has one. The value is
    // referred to, not copied: a FormatArg lives only as long as the call it is made for.
    template <class T, std::enable_if_t<
                           std::is_convertible_v<
                               decltype(std::declval<const T&>().ToString(std::string_view{})), std::string>,
                           int> = 0>
    FormatArg(const T& v)
        : kind_(Kind::Custom), custom_([&v](std::string_view fmtSpec) -> std::string {
              if constexpr (requires { v.ToString(); }) {
                  if (fmtSpec.empty()) {
                      return v.ToString();
                  }
              }
              return v.ToString(fmtSpec);
          }) {}

    Kind kind() const { return kind_; }
    bool IsNumber() const {
        return kind_ == Kind::Int || kind_ == Kind::UInt || kind_ == Kind::Float || kind_ == Kind::Double;
    }

private:
    friend struct FormatAccess;
    Kind kind_ = Kind::None;
    std::int64_t int_ = 0;
    std::uint64_t uint_ = 0;
    double double_ = 0;
    float float_ = 0;
    int bits_ = 64;
    std::string text_;
    std::function<std::string(std::string_view)> custom_;
};

// Formats args into a composite format such as "{0} of {1:N0}".
std::string FormatArgs(std::string_view format, const FormatArg* args, std::size_t count);

template <class... A> std::string Format(std::string_view format, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return FormatArgs(format, list, sizeof...(A));
    }
}

// The same, reporting a bad format by answering false (out is left as it was) instead of logging
// it, for callers that show nothing rather than the raw format text.
bool TryFormatArgs(std::string_view format, const FormatArg* args, std::size_t count, std::string& out);

template <class... A> bool TryFormat(std::string_view format, std::string& out, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return TryFormatArgs(format, nullptr, 0, out);
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return TryFormatArgs(format, list, sizeof...(A), out);
    }
}

// One value with one fmtSpec ("N0", "F2", "00", or empty for the default text form). A bad fmtSpec is
// logged and gives the default text form.
std::string ToString(const FormatArg& value, std::string_view fmtSpec = {});

// The same, reporting a bad fmtSpec instead of logging it.
bool TryToString(const FormatArg& value, std::string_view fmtSpec, std::string& out);

// Invariant number parsing: blanks around the number and a leading sign are allowed. Integers
// must be whole decimal numbers in range; decimals may have a fraction, an exponent and ","
// group separators in the integer part.
bool TryParseInt(std::string_view text, int& out);
bool TryParseLong(std::string_view text, long long& out);
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

} // namespace Engine
