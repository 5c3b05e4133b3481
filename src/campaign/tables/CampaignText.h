// The small text readers the campaign's rows share: comma lists and numbers written in their
// columns, read with invariant rules.
#pragma once
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/util/Text.h"

namespace CampaignText {

// part(piece) for each piece of the text between separators, trimmed (empty pieces included), with
// no copy of the text.
template <class F> void ForEachTrimmed(std::string_view text, char separator, F&& part) {
    while (true) {
        const std::size_t at = text.find(separator);
        part(Engine::Trim(text.substr(0, at)));
        if (at == std::string_view::npos) {
            return;
        }
        text.remove_prefix(at + 1);
    }
}

// The text split at every separator, each part trimmed (empty parts kept).
inline std::vector<std::string> SplitTrimmed(std::string_view text, char separator = ',') {
    std::vector<std::string> parts;
    ForEachTrimmed(text, separator, [&](std::string_view piece) { parts.emplace_back(piece); });
    return parts;
}

// A whole text (blanks around allowed) that is a number of that type: a 32-bit integer, or a
// finite number in single precision.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    text = Engine::Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    T value{};
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}
inline std::optional<int> ParseInt(std::string_view text) {
    return ParseNumber<int>(text);
}
inline std::optional<float> ParseFloat(std::string_view text) {
    return ParseNumber<float>(text);
}

} // namespace CampaignText
