// A collapse board in a test world: block templates by gem type registered under their resource
// paths, and a board object of a given pitch.
#pragma once
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "collapse/board/grid/BoardPicture.h"

#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace CollapseTest {

// levelBlocks: the templates carry the level game's block (power pieces fire).
inline void RegisterBlockTemplates(bool levelBlocks = false) {
    using GXProto::GemType;
    // A type outside this list has no template of its own: BoardFromPicture reports a failure for
    // it, except for Rainbow, which borrows Red's.
    const GemType types[] = {GemType::Red,    GemType::Blue,  GemType::Green, GemType::Yellow, GemType::Purple,
                             GemType::Black,  GemType::White, GemType::Loot,  GemType::Item,   GemType::Chest,
                             GemType::Power_ClearVertical, GemType::Power_ClearHorizontal, GemType::Power_ClearArea,
                             GemType::Obstacle, GemType::Power_ClearRed, GemType::Power_ClearBlue,
                             GemType::Power_ClearGreen};
    for (GemType type : types) {
        const std::string name = "Block_" + Engine::EnumToString(type);
        // The captures are copies because the template function is kept and can run after this
        // loop's variables are gone.
        Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/" + name, [type, name, levelBlocks] {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            if (levelBlocks) {
                root->AddComponent<GXProto::GXGameBlock>()->gemType = type;
            } else {
                root->AddComponent<GXProto::PZGameBlock>()->gemType = type;
            }
            return root;
        });
    }
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/Block", [levelBlocks] {
        Engine::GameObject* root = Engine::GameObject::Create("Block");
        if (levelBlocks) {
            root->AddComponent<GXProto::GXGameBlock>();
        } else {
            root->AddComponent<GXProto::PZGameBlock>();
        }
        return root;
    });
}

// The board's object has the given scale when the board is created on it.
template <class Board = GXProto::PZGameBoard>
inline Board* MakeBoardOf(float pitch = 68, Engine::Vector3 scale = {1, 1, 1}) {
    // is_base_of_v is also true for GXGameBoard itself, so it and its subclasses get GXGameBlock
    // templates and other boards PZGameBlock. This has to come before the Load below, whose result
    // is used without a null test.
    RegisterBlockTemplates(std::is_base_of_v<GXProto::GXGameBoard, Board>);
    Engine::GameObject* object = Engine::GameObject::Create("GXGameBoard");
    object->transform()->SetLocalScale(scale);
    Board* board = object->AddComponent<Board>();
    board->gridCellSpacing = {pitch, pitch};
    board->gemPrefab = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block")->GetComponent<GXProto::PZGameBlock>();
    return board;
}

inline GXProto::PZGameBoard* MakeBoard(float pitch = 68) { return MakeBoardOf<GXProto::PZGameBoard>(pitch); }

// A board set up from rows of letters (the board-picture table): "#" a cell that holds none,
// "." an empty cell, any other letter a block of that kind placed in its cell.
template <class Board = GXProto::PZGameBoard>
inline Board* BoardFromPicture(const std::string& picture, const std::string& extraKeys = "") {
    Board* board = MakeBoardOf<Board>(1);
    std::vector<std::string> rows;
    // Splits at the slashes: in "RB/GY" the slash is at 2, which gives "RB" and moves the start to
    // 3, and the last row runs to the end. A slash at the end would add an empty row.
    for (std::size_t start = 0;;) {
        const std::size_t slash = picture.find('/', start);
        rows.push_back(picture.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    // The first row sets the width for all, so the rows must be equally long; the loops below
    // index them without a bounds check.
    const int width = int(rows[0].size()), height = int(rows.size());
    std::string level = "{\"gridWidth\": " + std::to_string(width) + ", \"gridHeight\": " + std::to_string(height) +
                        ", \"hiddenRowCount\": 0, \"topRow\": 0";
    for (int c = 0; c < width; ++c) {
        level += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
    }
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            if (rows[std::size_t(r)][std::size_t(c)] == '#') {
                // Cells are numbered from 0 along the rows: in a picture three wide, column 2 of
                // row 1 is 1 x 3 + 2 = 5.
                level += ", \"gridcell" + std::to_string(r * width + c) + "_canContainBlock\": 0";
            }
        }
    }
    // The extra keys go in just before the closing brace, so a caller starts them with a comma, as
    // in ", "maxMoves": -1".
    board->Setup(level + extraKeys + "}");
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const char letter = rows[std::size_t(r)][std::size_t(c)];
            GXProto::GemType type = GXProto::BoardPicture::LetterGem(letter);
            if (letter == '*') {
                type = GXProto::GemType::Rainbow;
            }
            // A letter that LetterGem maps to None, "c" for one, leaves its cell without a block
            // and reports no failure.
            if (type == GXProto::GemType::None) {
                continue;
            }
            // Rainbow has no template registered, so Red's stands in and the gem type is put right
            // after the spawn.
            const std::string path = "Prefabs_GX/Battle/Blocks/Block_" +
                                     Engine::EnumToString(type == GXProto::GemType::Rainbow ? GXProto::GemType::Red : type);
            Engine::GameObject* templateObject = Engine::Resources::Load(path);
            if (!templateObject) {
                // Marks the test as failed but goes on, so the remaining cells are still filled.
                ADD_FAILURE() << "no template " << path;
                continue;
            }
            GXProto::PZGameBlock* templateBlock = templateObject->GetComponent<GXProto::PZGameBlock>();
            GXProto::PZGameBlock* block =
                board->SpawnBlock(c, r, 0, 0, "", std::nullopt, false, templateBlock, "", false, true);
            if (block) {
                block->gemType = type;
                // Only level blocks go through ChangeGemType as well; on a plain PZGameBlock the
                // cast gives null and the field set above is all.
                if (auto* level = dynamic_cast<GXProto::GXGameBlock*>(block)) {
                    level->ChangeGemType(type);
                }
                // Obstacle is the one gem type with a block type of its own here; power pieces,
                // chests and loot count as Gem.
                block->blockType = type == GXProto::GemType::Obstacle ? GXProto::PZGameBlock::BlockType::Obstacle
                                                                      : GXProto::PZGameBlock::BlockType::Gem;
            }
        }
    }
    return board;
}

} // namespace CollapseTest
