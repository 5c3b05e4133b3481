// A bare "all_item_tile" template for the tests of screens that show item tiles, registered for
// the guard's life when the game's own is not (the game registers it at start).
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/RectTransform.h"
#include "session/tiles/ItemTileScript.h"

namespace Testing {

class ItemTileTemplate {
public:
    ItemTileTemplate() : owned_(!Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
        if (owned_) {
            Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
                Engine::GameObject* root = Engine::GameObject::Create("all_item_tile");
                root->AddComponent<Engine::RectTransform>();
                root->AddComponent<ItemTileScript>();
                return root;
            });
        }
    }
    ~ItemTileTemplate() {
        if (owned_) {
            Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        }
    }
    ItemTileTemplate(const ItemTileTemplate&) = delete;
    ItemTileTemplate& operator=(const ItemTileTemplate&) = delete;

private:
    bool owned_;
};

} // namespace Testing
