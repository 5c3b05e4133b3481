#include "collapse/board/obstacles/ObstacleLevelKeys.h"

#include <cctype>
#include <string>
#include <string_view>

#include "collapse/board/obstacles/PZGameBlockObstacleRockets.h"
#include "collapse/board/tables/GemType.h"
#include "core/ReaderErrors.h"

namespace GXProto {

namespace {
template <class T> bool Names(std::string_view text) {
    for (const auto& m : Engine::EnumTraits<T>::members) {
        if (text == m.name) {
            return true;
        }
    }
    return false;
}
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
} // namespace

void CheckObstacleLevelKeys(const Engine::Json::Object& level) {
    for (const auto& entry : level) {
        const std::string_view key = entry.key();
        if (!StartsWith(key, "gridcell")) {
            continue;
        }
        std::size_t at = 8;
        while (at < key.size() && std::isdigit(static_cast<unsigned char>(key[at]))) {
            ++at;
        }
        const std::string_view suffix = key.substr(at);
        const bool colour = suffix == "_rocketColor" || suffix == "_BlockObstaclePotion_startingColor" ||
                            suffix == "_BlockObstacleRotatorPiece_adjacentMatchGemType" ||
                            suffix == "_WallTile_wallColor" ||
                            StartsWith(suffix, "_BlockObstacleSodaBottles_bottleColor");
        const bool direction = suffix == "_rocketDirection";
        if (!colour && !direction) {
            continue;
        }
        const std::string text = entry.value().is_string() ? std::string(entry.value().get_string()) : std::string();
        if ((colour && !Names<GemType>(text)) || (direction && !Names<PZGameBlockObstacleRocket::RocketDirection>(text))) {
            throw OrvCore::FormatException("\"" + std::string(key) + "\" names no " + (colour ? "gem type" : "rocket direction") +
                                           ": \"" + text + "\"");
        }
    }
}

} // namespace GXProto
