/*
 * Registers builders for the obstacle blocks and board cells under two resource path prefixes, and
 * fills the shared holder's tables from the results. RegisterObstacleTemplates is the main entry:
 * it passes each kind's settings to a generic helper that builds the common object first and
 * applies those settings last. Tile cells also receive an outline, which registers its own border
 * template on demand, and the cell groups are registered at the end of the same call. Some
 * builders load other templates by path, so the names used for registering and loading must agree.
 * FillObstacleTables reads the registered templates and therefore has to run after registration.
 */
#include "collapse/levelgame/ObstacleTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/cells/PZGameGridCellGroup.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/cells/PZGameGridCellBorderBG.h"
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

// Both are plain character pointers, so one of them is wrapped in std::string wherever a literal
// is appended; two pointers can't be added.
const char* kBlocks = "Prefabs_GX/Battle/Blocks/";
const char* kCells = "Prefabs_GX/Battle/GridCells/";

// An obstacle's picture: a brown plate the size of a block.
template <class T> void RegisterObstacle(const std::string& kind, float size, const std::function<void(T&)>& setup) {
    // The kind becomes part of the path: "Crate" is registered as
    // "Prefabs_GX/Battle/Blocks/Obstacle_Crate". The Pump's builder and FillObstacleTables spell
    // such paths out again, so a renamed kind must be changed there too.
    const std::string name = "Obstacle_" + kind;
    const std::string path = kBlocks + name;
    // The first registration wins: a later call with another size or setup changes nothing.
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    // The builder holds copies of the name, size and setup, so it doesn't depend on this call's
    // locals when it runs later.
    Engine::Resources::RegisterTemplate(path, [name, size, setup] {
        Engine::GameObject* root = Engine::GameObject::Create(name);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
        root->AddComponent<Engine::Image>();
        T* obstacle = root->AddComponent<T>();
        obstacle->gemType = GemType::Obstacle;
        obstacle->blockType = PZGameBlock::BlockType::Obstacle;
        // The starting and the current counter are set together. A setup that wants more hits has
        // to change both, as those with 2 or 3 do, or the two would disagree.
        obstacle->startingCounter = 1;
        obstacle->_SetCounter(1, false);
        // Runs last so that a kind can override the defaults above. An empty function is allowed:
        // the Coconut passes nullptr and keeps them.
        if (setup) {
            setup(*obstacle);
        }
        return root;
    });
}

// A picture inside an obstacle that takes no taps of its own.
Engine::Image* ChildPicture(PZGameBlock& owner, const std::string& name, float size, Engine::Color colour) {
    // Created under the owner's transform, so the picture is part of the obstacle's own object
    // tree.
    Engine::GameObject* child = Engine::GameObject::Create(name, owner.transform());
    child->AddComponent<Engine::RectTransform>()->SetSizeDelta({size, size});
    auto* image = child->AddComponent<Engine::Image>();
    image->SetColor(colour);
    image->raycastTarget = false;
    return image;
}

// A tile's cell: the plain plate with the tile's picture over the block.
template <class T>
void RegisterTile(const std::string& kind, float size, Engine::Color tint, const std::function<void(T&)>& setup) {
    const std::string name = "GridCell_" + kind;
    const std::string path = kCells + name;
    // As with the obstacles, a path that already has a template keeps its first size, tint and
    // setup.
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
        // The overlay covers the whole cell, so as a raycast target it could take taps meant for
        // what lies beneath.
        image->raycastTarget = false;
        // Must be set before the setup runs: the Bubble, Cage and Ivy setups read tileImage to
        // fill their own picture members.
        cell->tileImage = image;
        // One picture for the standing tile: it goes when the counter runs out. It carries the
        // tile's colour, so a copy of it (a goal's icon) looks like the tile.
        auto picture = Engine::Sprite::Create(name + "_Tile", {size, size});
        picture->color = tint;
        picture->colorGiven = true;
        image->SetSprite(picture);
        // One sprite goes with a maxCounter of 1. A tile that takes more hits would need its
        // sprites and all three counter values changed together.
        cell->tileSprites = {picture};
        cell->maxCounter = 1;
        cell->startingCounter = 1;
        cell->SetCurrCounter(1);
        // Added after the overlay, so the outline pieces come later among the root's children.
        AddCellOutline(*cell, size);
        if (setup) {
            setup(*cell);
        }
        return root;
    });
}

// The default for outline pieces; the background and the outside corner fills pass a darker colour
// instead.
constexpr Engine::Color kOutlineColour{0.55f, 0.6f, 0.72f, 1.0f};

// A thin picture of the outline at (x, y) from the centre of a piece of the given size.
Engine::Image* OutlinePiece(Engine::Transform* parent, const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                            Engine::Color colour = kOutlineColour) {
    Engine::GameObject* piece = Engine::GameObject::Create(name, parent);
    auto* rect = piece->AddComponent<Engine::RectTransform>();
    // The size is a full width and height while the position is an offset from the centre, so
    // callers place a left edge at minus half the cell size.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    auto* image = piece->AddComponent<Engine::Image>();
    image->SetColor(colour);
    image->raycastTarget = false;
    return image;
}

// AddCellOutline calls this for every cell it outlines, so the check below makes all but the first
// call return at once. The border keeps the cell size of that first call.
void RegisterBorderBGTemplate(float cellSize) {
    const std::string path = std::string(kCells) + "GridCellBorderBG";
    if (Engine::Resources::HasTemplate(path)) {
        return;
    }
    Engine::Resources::RegisterTemplate(path, [cellSize] {
        Engine::GameObject* root = Engine::GameObject::Create("GridCellBorderBG");
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({cellSize, cellSize});
        auto* outline = root->AddComponent<PZGameGridCellBorderBG>();
        Engine::Transform* t = root->transform();
        // With a cell size of 60, h is 30, third is 20 and w, the line thickness, is 3. A side
        // then consists of three 20 long pieces centred at 20, 0 and -20.
        const float h = cellSize / 2, third = cellSize / 3, w = 3;
        outline->bgImage = OutlinePiece(t, "BG", {0, 0}, {cellSize, cellSize}, {0.1f, 0.11f, 0.16f, 1.0f});
        // BorderLT .. CornerRB, in the order of their type.
        const Engine::Vector2 at[] = {{-h, third}, {-h, 0},     {-h, -third}, {h, third},  {h, 0},  {h, -third},
                                      {-third, h}, {0, h},      {third, h},   {-third, -h}, {0, -h}, {third, -h},
                                      {-h, h},     {h, h},      {-h, -h},     {h, -h}};
        // The position table has 16 entries and is read by the enumeration's value, so Count must
        // not exceed 16 and a new border type needs its position at the matching index.
        for (int i = 0; i < int(PZGameGridCellBorderBG::BorderImageType::Count); ++i) {
            // Indexes 0 to 5 are the left and right sides, drawn tall; 6 to 11 are the top and
            // bottom, drawn wide; from 12 on they are corners, drawn as squares of twice the line
            // thickness.
            const bool side = i < 6, corner = i >= 12;
            const Engine::Vector2 size = corner ? Engine::Vector2{w * 2, w * 2} : side ? Engine::Vector2{w, third}
                                                                                        : Engine::Vector2{third, w};
            // Appending in loop order makes the list index equal to the border type's value.
            outline->borderImages.push_back(OutlinePiece(t, "Border" + std::to_string(i), at[i], size));
        }
        // Left-top, right-top, left-bottom, right-bottom, the same order as the corners that end
        // the position table.
        const Engine::Vector2 corners[] = {{-h, h}, {h, h}, {-h, -h}, {h, -h}};
        for (int i = 0; i < 4; ++i) {
            // The two corner lists run in parallel, one entry each per corner. The dark fill is 9
            // wide and the border piece 6, so the fill reaches past the border on every side.
            outline->outsideCornerImages.push_back(
                OutlinePiece(t, "OutsideCorner" + std::to_string(i), corners[i], {w * 3, w * 3}, {0.1f, 0.11f, 0.16f, 1.0f}));
            outline->outsideCornerBorderImages.push_back(
                OutlinePiece(t, "OutsideCornerBorder" + std::to_string(i), corners[i], {w * 2, w * 2}));
        }
        // The names carry the list index, 0 to 24, so a sprite's name tells its place in
        // bgSprites.
        for (int i = 0; i < 25; ++i) {
            outline->bgSprites.push_back(Engine::Sprite::Create("GridCellBG_" + std::to_string(i), {64, 64}));
        }
        return root;
    });
}

} // namespace

// Gives a cell its own edge and corner pictures and links it to the shared border template. The
// pieces become children of the cell, and their places in edgeCornerSprites are what identifies
// them, so the order of the table below must not change on its own.
void AddCellOutline(PZGameGridCell& cell, float cellSize) {
    // Has to come before the Load at the end, which asks for this template by path.
    RegisterBorderBGTemplate(cellSize);
    Engine::Transform* t = cell.transform();
    const float h = cellSize / 2, w = 3;
    // Edge_L .. Edge_R_NoTB, in the order of their type: the left and right edges come whole or
    // short of the top, the bottom or both.
    struct Piece {
        const char* name;
        Engine::Vector2 at, size;
    };
    // The short edges leave room for the corner squares, which are 2 * w wide. With a cell size of
    // 60, Edge_L_NoT is 54 tall and centred at -3, so it spans -30 to 24 and stops 6 below the
    // top. Edge_L_NoTB is 48 tall and spans -24 to 24, leaving 6 at both ends.
    const Piece pieces[] = {
        {"Edge_L", {-h, 0}, {w, cellSize}},          {"Edge_T", {0, h}, {cellSize, w}},
        {"Edge_R", {h, 0}, {w, cellSize}},           {"Edge_B", {0, -h}, {cellSize, w}},
        {"Corner_LT", {-h, h}, {w * 2, w * 2}},      {"Corner_RT", {h, h}, {w * 2, w * 2}},
        {"Corner_LB", {-h, -h}, {w * 2, w * 2}},     {"Corner_RB", {h, -h}, {w * 2, w * 2}},
        {"Edge_L_NoT", {-h, -w}, {w, cellSize - 2 * w}}, {"Edge_L_NoB", {-h, w}, {w, cellSize - 2 * w}},
        {"Edge_L_NoTB", {-h, 0}, {w, cellSize - 4 * w}}, {"Edge_R_NoT", {h, -w}, {w, cellSize - 2 * w}},
        {"Edge_R_NoB", {h, w}, {w, cellSize - 2 * w}},   {"Edge_R_NoTB", {h, 0}, {w, cellSize - 4 * w}},
    };
    // Emptied first so that the first piece lands at index 0 whatever the list held before.
    cell.edgeCornerSprites.clear();
    for (const Piece& p : pieces) {
        cell.edgeCornerSprites.push_back(OutlinePiece(t, p.name, p.at, p.size));
    }
    cell.borderAndBGPrefab = Engine::Resources::Load(std::string(kCells) + "GridCellBorderBG");
}

// Obstacles are sized by blockSize, tiles and groups by cellSize. Repeated calls are harmless to
// what is registered, since each helper skips a path that is already taken.
void RegisterObstacleTemplates(float blockSize, float cellSize) {
    // The character gems a basketball player places: a plain obstacle of its type that a match
    // beside it clears.
    for (int type = int(ObstacleType::CharacterGem_Basic); type < int(ObstacleType::Count); ++type) {
        const ObstacleType kind = ObstacleType(type);
        // The path uses the enumeration member's text, and FillObstacleTables builds the same text
        // to find it. The type is captured by value because each builder needs its own.
        RegisterObstacle<PZGameBlockObstacle>(Engine::EnumToString(kind), blockSize, [kind](PZGameBlockObstacle& o) {
            o.obstacleType = kind;
            o.destroyedByAdjacentMatch_Orthogonal = true;
        });
    }
    RegisterObstacle<PZGameBlockObstacleCrate>("Crate", blockSize, [](PZGameBlockObstacleCrate& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    // No setup, so nothing here touches the adjacent-match flag and the counter stays at 1.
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
        // The flags are joined as integers and cast back, which makes a single list entry holding
        // all four directions rather than four entries.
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
        // Replaces the 1 that RegisterObstacle has already put in the current counter;
        // startingCounter alone would not change it.
        o._SetCounter(3, false);
        o.canBeDropped = false;
        // Looks the jelly up when a pump is built. If the load gives nothing, blockToSpawn keeps
        // its class default. The path must match the "Jelly" kind registered above.
        if (Engine::GameObject* jelly = Engine::Resources::Load(std::string(kBlocks) + "Obstacle_Jelly")) {
            o.blockToSpawn = jelly->GetComponent<PZGameBlock>();
        }
    });
    RegisterObstacle<PZGameBlockObstaclePotion>("Potion", blockSize, [](PZGameBlockObstaclePotion& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
    });
    RegisterObstacle<PZGameBlockObstacleEasterEgg>("EasterEgg", blockSize, [](PZGameBlockObstacleEasterEgg& o) {
        // Only the counter is set: unlike most kinds here, the egg's adjacent-match flag is left
        // at its class default, as is the Rocket's.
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

    // The block size is captured because the child pictures are scaled from it: with a block of
    // 100 the shell is 100 wide and the popsicle 60.
    RegisterObstacle<PZGameBlockObstacleOyster>("Oyster", blockSize, [blockSize](PZGameBlockObstacleOyster& o) {
        o.startingCounter = 2;
        o._SetCounter(2, false);
        o.destroyedByAdjacentMatch_Orthogonal = true;
        // The frozen shell it shows as it opens, and the popsicle inside that flies to the goal.
        o.frozenImage = ChildPicture(o, "Frozen", blockSize, {0.7f, 0.9f, 1.0f, 1.0f});
        o.popsicleImage = ChildPicture(o, "Popsicle", blockSize * 0.6f, {1.0f, 0.55f, 0.7f, 1.0f});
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
    RegisterObstacle<PZGameBlockObstacleMagicHat>("MagicHat", blockSize, [blockSize](PZGameBlockObstacleMagicHat& o) {
        o.destroyedByAdjacentMatch_Orthogonal = true;
        // What pops out of the hat and flies to the goal: hidden until then.
        Engine::Image* rabbit = ChildPicture(o, "Objective", blockSize * 0.6f, {0.95f, 0.95f, 0.95f, 1.0f});
        // Only the child is switched off; the hat around it stays active.
        rabbit->gameObject()->SetActive(false);
        // This points at the child inside the hat's own object tree, not at a separately
        // registered template, so it exists only as long as that hat does.
        o.objectivePrefab = rabbit->gameObject();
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
        // The root and the list serve different uses: the root shows or hides the group as a
        // whole, while the list reaches the single missiles.
        o.missilesRoot = root;
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject* missile = Engine::GameObject::Create("Missile" + std::to_string(i), root->transform());
            // A fixed size that, unlike the other child pictures, doesn't follow blockSize.
            missile->AddComponent<Engine::RectTransform>()->SetSizeDelta({12, 24});
            missile->AddComponent<Engine::Image>()->raycastTarget = false;
            o.missiles.emplace_back(missile);
        }
        // Switched off after the missiles are in place, so one call on the root is enough to
        // reveal all three.
        root->SetActive(false);
    });

    // Shared by the Fish and the Soap, which must both derive from the tile spreader to be passed
    // here. The Bubble cell is registered further down, so the tile is found only if these
    // builders run after that; otherwise spawnedTilePrefab keeps its default.
    const auto bubbleTile = [](PZGameBlockObstacleTileSpreader& o) {
        if (Engine::GameObject* tile = Engine::Resources::Load(std::string(kCells) + "GridCell_Bubble")) {
            o.spawnedTilePrefab = tile->GetComponent<PZGameGridCell>();
        }
    };
    // The helper is captured by copy, because it is a local of this function and the builder can
    // run after the function has returned.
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

    // Each tile chooses what breaks it with its own flag: power pieces for the wall, a destroyed
    // block for the bubble, and a side-adjacent match for the cage and the ivy. The wall's tint is
    // opaque, while the other three let the block show through.
    RegisterTile<PZGameGridCellWallTile>("Wall", cellSize, {0.55f, 0.45f, 0.4f, 1.0f}, [](PZGameGridCellWallTile& c) {
        c.destroyedByPowerPieces = true;
    });
    RegisterTile<PZGameGridCellBubbleTile>("Bubble", cellSize, {0.6f, 0.85f, 1.0f, 0.5f}, [](PZGameGridCellBubbleTile& c) {
        c.destroyedByDestroyedBlock = true;
        // Refers to the overlay's game object, the same one that holds tileImage, so switching it
        // off hides the tile's picture and leaves the plate. The ivy does the same; the cage keeps
        // the image itself.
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
    // Included here so that a single call registers every template in use, groups as well as
    // obstacles and tiles.
    RegisterCellGroupTemplates(cellSize);
}

namespace {
// A group's cell: the plain plate, its rectangle two by two.
template <class T> void RegisterGroup(const std::string& kind, float size, bool rotator) {
    // Shares the "GridCell_" prefix with the tiles, so a group kind must not reuse a tile's name:
    // the second one would be skipped as already registered.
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
        // Counted in cells, not in units of length; the root itself stays one cell in size.
        cell->groupWidth = cell->groupHeight = 2;
        // Resolved at compile time, since the members used inside belong to the rotator type and
        // the plain group's version must not have to compile them. The rotator argument then
        // decides at run time.
        if constexpr (std::is_same_v<T, PZGameGridCellRotator>) {
            if (rotator) {
                // The turning graphic under the blocks, a node at each corner (top-left first,
                // clockwise), half a pitch from its middle.
                Engine::GameObject* graphic = Engine::GameObject::Create(name + "_Root", root->transform());
                // Twice the cell size in both directions, to cover the two by two group.
                graphic->AddComponent<Engine::RectTransform>()->SetSizeDelta({size * 2, size * 2});
                auto* disc = graphic->AddComponent<Engine::Image>();
                disc->SetColor({0.3f, 0.3f, 0.45f, 0.5f});
                disc->raycastTarget = false;
                cell->rotatorRoot = graphic->transform();
                // A fixed distance that puts neighbouring nodes 68 apart. It isn't derived from
                // size, so a change of the cell spacing has to be repeated here.
                const float h = 34;
                const Engine::Vector3 corners[] = {{-h, h, 0}, {h, h, 0}, {h, -h, 0}, {-h, -h, 0}};
                for (int i = 0; i < 4; ++i) {
                    // The nodes are children of the graphic, so turning the graphic carries them
                    // round with it.
                    Engine::GameObject* node = Engine::GameObject::Create(name + "_Node" + std::to_string(i), graphic->transform());
                    node->transform()->SetLocalPosition(corners[i]);
                    // The list keeps the clockwise order of the corners, so the next index is the
                    // next corner in the turn.
                    cell->rotatorNodes.emplace_back(node->transform());
                }
            }
        }
        return root;
    });
}
} // namespace

// Can also be called on its own; a second call finds both paths taken and does nothing.
void RegisterCellGroupTemplates(float cellSize) {
    RegisterGroup<PZGameGridCellGroup>("Group", cellSize, false);
    RegisterGroup<PZGameGridCellRotator>("Rotator", cellSize, true);
}

// Rebuilds both tables with one row per obstacle type, so that a type's value can be used directly
// as the index. It needs the templates to be registered first, or the rows stay empty.
void FillObstacleTables(SharedSpritesHolderGX& holder) {
    // Every themed obstacle carries obstacle type None: the table's first row is the crate.
    holder.ObstaclePrefabs.clear();
    // Appended to the emptied list, the crate lands in row 0. If it can't be loaded nothing is
    // appended, and the resize below still creates row 0, but empty.
    if (Engine::GameObject* crate = Engine::Resources::Load(std::string(kBlocks) + "Obstacle_Crate")) {
        holder.ObstaclePrefabs.emplace_back(crate->GetComponent<PZGameBlock>());
    }
    // The character gems by their type.
    holder.ObstaclePrefabs.resize(std::size_t(ObstacleType::Count));
    // Fills only the character gem rows. Any rows between the crate and the first gem keep the
    // empty entries made by the resize.
    for (int type = int(ObstacleType::CharacterGem_Basic); type < int(ObstacleType::Count); ++type) {
        const std::string path = std::string(kBlocks) + "Obstacle_" + Engine::EnumToString(ObstacleType(type));
        // Checked before loading so that a type without a template is passed over and its row
        // stays empty.
        if (Engine::Resources::HasTemplate(path)) {
            if (Engine::GameObject* gem = Engine::Resources::Load(path)) {
                holder.ObstaclePrefabs[std::size_t(type)] = gem->GetComponent<PZGameBlock>();
            }
        }
    }
    // Replaces whatever was there with one default entry per type, which keeps this table the same
    // length as ObstaclePrefabs.
    holder.ObstacleVfx.assign(std::size_t(ObstacleType::Count), SharedSpritesHolderGX::VfxInfo{});
}

} // namespace GXProto
