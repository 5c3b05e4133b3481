// Obstacles and overlay tiles on a test board: the level scene's templates, an obstacle placed in
// a cell, and a cell turned into an overlay tile.
#pragma once
#include <string>

#include "BoardKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/levelgame/ObstacleTemplates.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"

namespace CollapseTest {

// The obstacle and tile templates, with the plain tile that a destroyed one becomes.
inline void RegisterObstacleTemplates() {
    GXProto::RegisterObstacleTemplates(54, 64);
    if (!Engine::Resources::HasTemplate("Prefabs_GX/Battle/GridCells/GridCell1")) {
        Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/GridCells/GridCell1", [] {
            Engine::GameObject* root = Engine::GameObject::Create("GridCell1");
            root->AddComponent<GXProto::PZGameGridCell>();
            return root;
        });
    }
}

// An obstacle of class T with `layers` layers in an empty cell of the board.
template <class T = GXProto::PZGameBlockObstacle>
inline T* PlaceObstacle(GXProto::PZGameBoard* board, int col, int row, int layers) {
    Engine::GameObject* object = Engine::GameObject::Create("Obstacle_Test");
    object->AddComponent<Engine::Image>();
    T* templateBlock = object->AddComponent<T>();
    templateBlock->startingCounter = layers;
    templateBlock->_SetCounter(layers, false);
    auto* placed = dynamic_cast<T*>(board->SpawnBlock(col, row, 0, 0, "", std::nullopt, false, templateBlock, "", false, true));
    Engine::Object::Destroy(object);
    return placed;
}

// The cell at (col, row) rebuilt from the tile template "GridCell_<kind>".
template <class T> inline T* MakeTile(GXProto::PZGameBoard* board, int col, int row, const std::string& kind) {
    Engine::GameObject* object = Engine::Resources::Load("Prefabs_GX/Battle/GridCells/GridCell_" + kind);
    if (!object) {
        return nullptr;
    }
    return dynamic_cast<T*>(board->InstantiateGridCellPrefab(object->GetComponent<GXProto::PZGameGridCell>(), row, col, 0, false));
}

} // namespace CollapseTest
