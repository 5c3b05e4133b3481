// A collapse board in a test world: block templates by gem type registered under their resource
// paths, and a board object of a given pitch.
#pragma once
#include <string>

#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace CollapseTest {

inline void RegisterBlockTemplates() {
    using GXProto::GemType;
    const GemType types[] = {GemType::Red,    GemType::Blue,  GemType::Green, GemType::Yellow, GemType::Purple,
                             GemType::Black,  GemType::White, GemType::Loot,  GemType::Item,   GemType::Chest,
                             GemType::Power_ClearVertical, GemType::Power_ClearHorizontal, GemType::Power_ClearArea};
    for (GemType type : types) {
        const std::string name = "Block_" + Engine::EnumToString(type);
        Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/" + name, [type, name] {
            Engine::GameObject* root = Engine::GameObject::Create(name);
            root->AddComponent<GXProto::PZGameBlock>()->gemType = type;
            return root;
        });
    }
    Engine::Resources::RegisterTemplate("Prefabs_GX/Battle/Blocks/Block", [] {
        Engine::GameObject* root = Engine::GameObject::Create("Block");
        root->AddComponent<GXProto::PZGameBlock>();
        return root;
    });
}

inline GXProto::PZGameBoard* MakeBoard(float pitch = 68) {
    RegisterBlockTemplates();
    Engine::GameObject* object = Engine::GameObject::Create("GXGameBoard");
    GXProto::PZGameBoard* board = object->AddComponent<GXProto::PZGameBoard>();
    board->gridCellSpacing = {pitch, pitch};
    board->gemPrefab = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block")->GetComponent<GXProto::PZGameBlock>();
    return board;
}

} // namespace CollapseTest
