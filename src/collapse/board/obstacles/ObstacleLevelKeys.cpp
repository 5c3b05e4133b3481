/*
 * Checks the colour and direction names that a level gives its obstacles and wall tiles. For each
 * grid cell it loads the templates the level names, uses their class to decide which keys matter,
 * and compares those values with the enum's member names. Nothing is stored or returned; the first
 * unknown name ends the check with an exception.
 */
#include "collapse/board/obstacles/ObstacleLevelKeys.h"

#include <string>
#include <string_view>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/obstacles/PZGameBlockObstacleColourKeyed.h"
#include "collapse/board/obstacles/PZGameBlockObstacleRockets.h"
#include "collapse/board/tables/GemType.h"
#include "core/ReaderErrors.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"

namespace GXProto {

namespace {
// The comparison is exact, so a different letter case or a stray space makes a name unknown.
template <class T> bool Names(std::string_view text) {
    for (const auto& m : Engine::EnumTraits<T>::members) {
        if (text == m.name) {
            return true;
        }
    }
    return false;
}
enum class Kind { Colour, Direction };

void Check(const Engine::Json::Object& level, const std::string& key, Kind kind) {
    const Engine::Json::Value* value = Engine::Json::Member(level, key);
    // A null name reads as absent: the obstacle keeps its default.
    if (!value || value->is_null()) {
        return;
    }
    // A value that is not a string becomes an empty text and goes through the same name test, so a
    // failure is reported in the same way.
    const std::string text = value->is_string() ? std::string(value->get_string()) : std::string();
    const bool names =
        kind == Kind::Colour ? Names<GemType>(text) : Names<PZGameBlockObstacleRocket::RocketDirection>(text);
    if (!names) {
        // For example, a rocket in cell 4 with the unknown colour Foo gives:
        // "gridcell4_rocketColor" names no gem type: "Foo".
        throw OrvCore::FormatException("\"" + key + "\" names no " +
                                       (kind == Kind::Colour ? "gem type" : "rocket direction") + ": \"" +
                                       text + "\"");
    }
}

// The block the cell's "_objectprefab" places, as the cell loads it.
const PZGameBlock* PlacedTemplate(const Engine::Json::Object& level, const std::string& prefix) {
    const Engine::Json::Value* path = Engine::Json::Member(level, prefix + "_objectprefab");
    // Without a running engine no template loads, so no cell would place an obstacle.
    if (!path || !path->is_string() || !Engine::Runtime::Current()) {
        return nullptr;
    }
    const Engine::GameObject* object = Engine::Resources::Load(std::string(path->get_string()));
    // Null covers both a failed load and an object without a block. The casts in
    // CheckObstacleLevelKeys then match nothing, and the cell's obstacle keys are skipped.
    return object ? object->GetComponent<PZGameBlock>() : nullptr;
}

// The cell template the cell's "_prefab" names, as the board loads it.
const PZGameGridCell* CellTemplate(const Engine::Json::Object& level, const std::string& prefix) {
    const Engine::Json::Value* path = Engine::Json::Member(level, prefix + "_prefab");
    if (!path || !path->is_string() || !Engine::Runtime::Current()) {
        return nullptr;
    }
    const Engine::GameObject* object = Engine::Resources::Load(std::string(path->get_string()));
    return object ? object->GetComponent<PZGameGridCell>() : nullptr;
}
} // namespace

void CheckObstacleLevelKeys(const Engine::Json::Object& level, int cellCount) {
    for (int n = 0; n < cellCount; ++n) {
        const std::string prefix = "gridcell" + std::to_string(n);
        // Tested apart from the obstacle chain below, since the wall is the cell's own template
        // and the same cell may also place an obstacle.
        if (dynamic_cast<const PZGameGridCellWallTile*>(CellTemplate(level, prefix))) {
            Check(level, prefix + "_WallTile_wallColor", Kind::Colour);
        }
        const PZGameBlock* placed = PlacedTemplate(level, prefix);
        if (dynamic_cast<const PZGameBlockObstacleRocket*>(placed)) {
            Check(level, prefix + "_rocketColor", Kind::Colour);
            Check(level, prefix + "_rocketDirection", Kind::Direction);
        } else if (dynamic_cast<const PZGameBlockObstaclePotion*>(placed)) {
            Check(level, prefix + "_BlockObstaclePotion_startingColor", Kind::Colour);
        } else if (dynamic_cast<const PZGameBlockObstacleRotatorPiece*>(placed)) {
            Check(level, prefix + "_BlockObstacleRotatorPiece_adjacentMatchGemType", Kind::Colour);
        } else if (dynamic_cast<const PZGameBlockObstacleSodaBottles*>(placed)) {
            // The bottles read their colours up to the first missing index.
            const std::string bottle = prefix + "_BlockObstacleSodaBottles_bottleColor";
            // With bottleColor0, bottleColor1 and bottleColor3 present, the loop ends at 2 and
            // does not look at 3.
            for (int k = 0; Engine::Json::Member(level, bottle + std::to_string(k)); ++k) {
                Check(level, bottle + std::to_string(k), Kind::Colour);
            }
        }
    }
}

} // namespace GXProto
