// The part level tables the part screens' tests load.
#pragma once
#include <string>

namespace RosterTest {

// Levels start at 0, 100, 250 and 450 XP; 2, 3, 4 and 5 currency per XP point.
inline constexpr const char* kFourPartLevels =
    R"([{"lvl": "1", "xp": 100, "r": 2.0}, {"lvl": "2", "xp": 150, "r": 3.0},
    {"lvl": "3", "xp": 200, "r": 4.0}, {"lvl": "4", "xp": 250, "r": 5.0}])";

// count levels of 100 XP each.
inline std::string EvenPartLevels(int count) {
    std::string levels = "[";
    for (int level = 1; level <= count; ++level) {
        levels +=
            std::string(level > 1 ? "," : "") + R"({"lvl": ")" + std::to_string(level) + R"(", "xp": 100})";
    }
    return levels + "]";
}

} // namespace RosterTest
