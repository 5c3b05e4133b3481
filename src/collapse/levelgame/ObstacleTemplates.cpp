#include "collapse/levelgame/ObstacleTemplates.h"

#include <functional>
#include <type_traits>
#include <string>

#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/cells/PZGameGridCellGroup.h"
#include "battle/board/ObstacleType.h"
#include "collapse/board/obstacles/PZGameBlockObstacle.h"
#include "collapse/board/obstacles/PZGameBlockObstacleBubbles.h"
#include "collapse/board/obstacles/PZGameBlockObstacleColourKeyed.h"
#include "collapse/board/obstacles/PZGameBlockObstacleGroups.h"
#include "collapse/board/obstacles/PZGameBlockObstacleLayered.h"
#include "collapse/board/obstacles/PZGameBlockObstacleMoving.h"
#include "collapse/board/obstacles/PZGameBlockObstacleOpening.h"
#include "collapse/board/obstacles/PZGameBlockObstacleRockets.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Enum.h"

namespace GXProto {

namespace {

const char* kBlocks = "Prefabs_GX/Battle/Blocks/";
const char* kCells = "Prefabs_GX/Battle/GridCells/";

// An obstacle's picture: a brown plate the size of a block.
template <class T> void RegisterObstacle(const std::string& kind, float size, const std::function<void(T&)>& setup) {
    const std::string name = "Obstacle_" + kind;
    const std::string path = kBlocks + name;
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [name, size, setup] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
        root->AddComponent<Engine::Image>();
        T* obstacle = root->AddComponent<T>();
        obstacle->gemType = GemType::Obstacle;
        obstacle->blockType = PZGameBlock::BlockType::Obstacle;
        obstacle->startingCounter = 1;
        obstacle->_SetCounter(1, false);
        if (setup) {
            setup(*obstacle);
        }
        return root;
    });
}

// A tile's cell: the plain plate with the tile's picture over the block.
template <class T>
void RegisterTile(const std::string& kind, float size, Engine::Color tint, const std::function<void(T&)>& setup) {
    const std::string name = "GridCell_" + kind;
    const std::string path = kCells + name;
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [name, size, tint, setup] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
        root->AddComponent<Engine::Image>()->SetColor({0.16f, 0.18f, 0.24f, 1.0f});
        T* cell = root->AddComponent<T>();
        Engine::GameObject* overlay = Engine::GameObject::Create(name + "_Tile", root->transform());
        overlay->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
        auto* image = overlay->AddComponent<Engine::Image>();
        image->SetColor(tint);
        image->raycastTarget = false;
        cell->tileImage = image;
        cell->maxCounter = 1;
        cell->startingCounter = 1;
        cell->SetCurrCounter(1);
        if (setup) {
            setup(*cell);
        }
        return root;
    });
}

} // namespace

void RegisterObstacleTemplates(float blockSize, float cellSize) {
    // The character gems a basketball player places: a plain obstacle of its type that a match
    // beside it clears.
    for (int type = int(ObstacleType::CharacterGem_Basic); type < int(ObstacleType::Count); ++type) {
        const ObstacleType kind = ObstacleType(type);
        RegisterObstacle<PZGameBlockObstacle>(Engine::EnumToString(kind), blockSize, [kind](PZGameBlockObstacle& o) {
            o.obstacleType = kind;
            o.destroyedByAdjacentMatch_Orthogonal = true;
        });
    }
    RegisterObstacle<PZGameBlockObstacleCrate>("Crate", blockSize, [](PZGameBlockObstacleCrate& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleCoconut>("Coconut", blockSize, nullptr);
    RegisterObstacle<PZGameBlockObstacleHoneyJar>("HoneyJar", blockSize, [](PZGameBlockObstacleHoneyJar& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleSnowGlobe>("SnowGlobe", blockSize, [](PZGameBlockObstacleSnowGlobe& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
        o.canBeDropped = false;
    });
    RegisterObstacle<PZGameBlockObstacleVase>("Vase", blockSize, [](PZGameBlockObstacleVase& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleBarrel>("Barrel", blockSize, [](PZGameBlockObstacleBarrel& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleBirdhouse>("Birdhouse", blockSize, [](PZGameBlockObstacleBirdhouse& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });

    RegisterObstacle<PZGameBlockMovingObstacle>("Moving", blockSize, [](PZGameBlockMovingObstacle& o) {
        using F = PZGameBlockMovingObstacle::MovementDirectionFlag;
        o.moveList = {F(int(F::Up) | int(F::Down) | int(F::Left) | int(F::Right))};
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockSpawningObstacleJelly>("Jelly", blockSize, [](PZGameBlockSpawningObstacleJelly& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
        o.canBeDropped = false;
        // Jelly spreads jelly: a copy of a jelly spawns copies of itself.
        o.blockToSpawn = &o;
    });
    RegisterObstacle<PZGameBlockObstaclePump>("Pump", blockSize, [](PZGameBlockObstaclePump& o) {
        o.startingCounter = 3;
        o._SetCounter(3, false);
        o.canBeDropped = false;
        if (Engine::GameObject* jelly = Engine::Resources::Load(std::string(kBlocks) + "Obstacle_Jelly")) {
            o.blockToSpawn = jelly->GetComponent<PZGameBlock>();
        }
    });
    RegisterObstacle<PZGameBlockObstaclePotion>("Potion", blockSize, [](PZGameBlockObstaclePotion& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleEasterEgg>("EasterEgg", blockSize, [](PZGameBlockObstacleEasterEgg& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
    });
    RegisterObstacle<PZGameBlockObstacleSodaBottles>("SodaBottles", blockSize, [](PZGameBlockObstacleSodaBottles& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleRotatorPiece>("RotatorPiece", blockSize, [](PZGameBlockObstacleRotatorPiece& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });

    RegisterObstacle<PZGameBlockObstacleOyster>("Oyster", blockSize, [](PZGameBlockObstacleOyster& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleMole>("Mole", blockSize, [](PZGameBlockObstacleMole& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
        o.canBeDropped = false;
    });
    RegisterObstacle<PZGameBlockObstacleSafe>("Safe", blockSize, [](PZGameBlockObstacleSafe& o) {
        o.startingCounter = 3;
        o._SetCounter(3, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
        o.canBeDropped = false;
    });
    RegisterObstacle<PZGameBlockObstacleMagicHat>("MagicHat", blockSize, [](PZGameBlockObstacleMagicHat& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });

    RegisterObstacle<PZGameBlockObstacleRocket>("Rocket", blockSize, [](PZGameBlockObstacleRocket& o) {
        o.startingCounter = 3;
        o._SetCounter(3, false);
    });
    RegisterObstacle<PZGameBlockObstacleMissiles>("Missiles", blockSize, [](PZGameBlockObstacleMissiles& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
        // Three missiles under a root shown from the first hit.
        Engine::GameObject* root = Engine::GameObject::Create("Missiles", o.transform());
        o.missilesRoot = root;
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* missile = Engine::GameObject::Create("Missile" + std::to_string(i), root->transform());
            missile->AddComponent<Engine::RectTransform>()->SetSizeDelta({12, 24});
            missile->AddComponent<Engine::Image>()->raycastTarget = false;
            o.missiles.emplace_back(missile);
        }
        root->SetActive(false);
    });

    const auto bubbleTile = [](PZGameBlockObstacleTileSpreader& o) {
        if (Engine::GameObject* tile = Engine::Resources::Load(std::string(kCells) + "GridCell_Bubble")) {
            o.spawnedTilePrefab = tile->GetComponent<PZGameGridCell>();
        }
    };
    RegisterObstacle<PZGameBlockObstacleFish>("Fish", blockSize, [bubbleTile](PZGameBlockObstacleFish& o) {
        o.startingCounter = 3;
        o._SetCounter(3, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
        bubbleTile(o);
    });
    RegisterObstacle<PZGameBlockObstacleSoap>("Soap", blockSize, [bubbleTile](PZGameBlockObstacleSoap& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
        bubbleTile(o);
    });

    RegisterObstacle<PZGameBlockObstacleBillboard>("Billboard", blockSize, [](PZGameBlockObstacleBillboard& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
        o.canBeDropped = false;
    });
    RegisterObstacle<PZGameBlockObstacleStone>("Stone", blockSize, [](PZGameBlockObstacleStone& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });

    RegisterTile<PZGameGridCellWallTile>("Wall", cellSize, {0.55f, 0.45f, 0.4f, 1.0f}, [](PZGameGridCellWallTile& c) {
        c.destroyedByPowerPieces = true;
    });
    RegisterTile<PZGameGridCellBubbleTile>("Bubble", cellSize, {0.6f, 0.85f, 1.0f, 0.5f}, [](PZGameGridCellBubbleTile& c) {
        c.destroyedByDestroyedBlock = true;
        c.bubbleSprite = c.tileImage->gameObject();
    });
    RegisterTile<PZGameGridCellCageTile>("Cage", cellSize, {0.7f, 0.7f, 0.75f, 0.6f}, [](PZGameGridCellCageTile& c) {
        // One hit from a side-adjacent match breaks it.
        c.destroyedByAdjacentMatches_Orthogonal = true;
        c.cageSprite = c.tileImage;
    });
    RegisterTile<PZGameGridCellIvyTile>("Ivy", cellSize, {0.2f, 0.6f, 0.25f, 0.6f}, [](PZGameGridCellIvyTile& c) {
        c.destroyedByAdjacentMatches_Orthogonal = true;
        c.ivySprite = c.tileImage->gameObject();
    });
    RegisterCellGroupTemplates(cellSize);
}

namespace {
// A group's cell: the plain plate, its rectangle two by two.
template <class T> void RegisterGroup(const std::string& kind, float size, bool rotator) {
    const std::string name = "GridCell_" + kind;
    const std::string path = kCells + name;
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [name, size, rotator] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
        root->AddComponent<Engine::Image>()->SetColor({0.16f, 0.18f, 0.24f, 1.0f});
        T* cell = root->AddComponent<T>();
        cell->groupWidth = cell->groupHeight = 2;
        if constexpr (std::is_same_v<T, PZGameGridCellRotator>) {
            if (rotator) {
                // The turning graphic under the blocks, a node at each corner (top-left first,
                // clockwise), half a pitch from its middle.
                Engine::GameObject* graphic = Engine::GameObject::Create(name + "_Root", root->transform());
                graphic->AddComponent<Engine::RectTransform>()->SetSizeDelta({size * 2, size * 2});
                auto* disc = graphic->AddComponent<Engine::Image>();
                disc->SetColor({0.3f, 0.3f, 0.45f, 0.5f});
                disc->raycastTarget = false;
                cell->rotatorRoot = graphic->transform();
                const float h = 34;
                const Engine::Vector3 corners[] = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
                for (int i = 0; i < 4; ++i) {
                    Engine::GameObject* node = Engine::GameObject::Create(name + "_Node" + std::to_string(i), graphic->transform());
                    node->transform()->SetLocalPosition(corners[i]);
                    cell->rotatorNodes.emplace_back(node->transform());
                }
            }
        }
        return root;
    });
}
} // namespace

void RegisterCellGroupTemplates(float cellSize) {
    RegisterGroup<PZGameGridCellGroup>("Group", cellSize, false);
    RegisterGroup<PZGameGridCellRotator>("Rotator", cellSize, true);
}

void FillObstacleTables(SharedSpritesHolderGX& holder) {
    // Every themed obstacle carries obstacle type None: the table's first row is the crate.
    holder.ObstaclePrefabs.clear();
    if (Engine::GameObject* crate = Engine::Resources::Load(std::string(kBlocks) + "Obstacle_Crate")) {
        holder.ObstaclePrefabs.emplace_back(crate->GetComponent<PZGameBlock>());
    }
    // The character gems by their type.
    holder.ObstaclePrefabs.resize(std::size_t(ObstacleType::Count));
    for (int type = int(ObstacleType::CharacterGem_Basic); type < int(ObstacleType::Count); ++type) {
        const std::string path = std::string(kBlocks) + "Obstacle_" + Engine::EnumToString(ObstacleType(type));
        if (Engine::Resources::HasTemplate(path)) {
            if (Engine::GameObject* gem = Engine::Resources::Load(path)) {
                holder.ObstaclePrefabs[std::size_t(type)] = gem->GetComponent<PZGameBlock>();
            }
        }
    }
    holder.ObstacleVfx.assign(std::size_t(ObstacleType::Count), SharedSpritesHolderGX::VfxInfo{});
}

} // namespace GXProto
