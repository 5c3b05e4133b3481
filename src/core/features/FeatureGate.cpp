#include "core/features/FeatureGate.h"

#include <cctype>

std::optional<FeatureGate> ParseFeatureGateName(std::string_view text) {
    if (auto exact = Engine::ParseEnum<FeatureGate>(text)) {
        return exact;
    }
    std::string_view t = Engine::EnumDetail::Trim(text);
    for (const auto& member : Engine::EnumTraits<FeatureGate>::members) {
        if (member.name.size() == t.size() &&
            std::equal(t.begin(), t.end(), member.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return member.value;
        }
    }
    return std::nullopt;
}
