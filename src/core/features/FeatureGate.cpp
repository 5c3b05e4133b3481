#include "core/features/FeatureGate.h"

#include <algorithm>
#include <cctype>

std::optional<FeatureGate> ParseFeatureGateName(std::string_view text) {
    // Only a member's name, ignoring letter case. The general enum parse is not used: it also takes
    // numbers and ORs comma lists, and since gates are no flags an OR of two gates names a third.
    for (const auto& member : Engine::EnumTraits<FeatureGate>::members) {
        if (member.name.size() == text.size() &&
            std::equal(text.begin(), text.end(), member.name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            return member.value;
        }
    }
    return std::nullopt;
}
