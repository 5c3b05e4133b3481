// The court's zones: three parent zones and the eight spots (sub-zones) a formation places its
// players on.
#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "characters/visuals/components/CourtZones.h"

namespace BasketballSubZoneEnumExtensions {

inline BasketballZoneEnum GetParentZone(BasketballSubZoneEnum zone) {
    switch (zone) {
        case BasketballSubZoneEnum::LeftPost:
        case BasketballSubZoneEnum::RightPost: return BasketballZoneEnum::Interior;
        case BasketballSubZoneEnum::LeftMid:
        case BasketballSubZoneEnum::CenterMid:
        case BasketballSubZoneEnum::RightMid: return BasketballZoneEnum::MidRange;
        case BasketballSubZoneEnum::LeftPerim:
        case BasketballSubZoneEnum::CenterPerim:
        case BasketballSubZoneEnum::RightPerim: return BasketballZoneEnum::Perimeter;
        default: return BasketballZoneEnum::None;
    }
}

inline constexpr std::array<std::pair<std::string_view, BasketballSubZoneEnum>, 10> kSubZoneNames = {{
    {"None", BasketballSubZoneEnum::None},
    {"LeftPost", BasketballSubZoneEnum::LeftPost},
    {"RightPost", BasketballSubZoneEnum::RightPost},
    {"LeftMid", BasketballSubZoneEnum::LeftMid},
    {"CenterMid", BasketballSubZoneEnum::CenterMid},
    {"RightMid", BasketballSubZoneEnum::RightMid},
    {"LeftPerim", BasketballSubZoneEnum::LeftPerim},
    {"CenterPerim", BasketballSubZoneEnum::CenterPerim},
    {"RightPerim", BasketballSubZoneEnum::RightPerim},
    {"Count", BasketballSubZoneEnum::Count},
}};

// The sub-zone of a name, in any letter case when ignoreCase is set; none for no name.
inline std::optional<BasketballSubZoneEnum> Parse(std::string_view text, bool ignoreCase) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const auto& [name, zone] : kSubZoneNames) {
        if (name.size() != text.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = ignoreCase ? lower(name[i]) == lower(text[i]) : name[i] == text[i];
        }
        if (same) {
            return zone;
        }
    }
    return std::nullopt;
}

} // namespace BasketballSubZoneEnumExtensions

namespace BasketballZoneEnumExtensions {

// Whether the sub-zone lies in the zone; None holds every value that is no sub-zone.
inline bool ContainsSubZone(BasketballZoneEnum zone, BasketballSubZoneEnum subZone) {
    return zone == BasketballSubZoneEnumExtensions::GetParentZone(subZone);
}

} // namespace BasketballZoneEnumExtensions
