// An item tile template with its cleared check mark, in place of whichever one stands while the
// object lives (the shared bare template has no mark, and an earlier test's would stand in for
// this one): reward grids made under it show whether, and how, a tile was checked off.
#pragma once
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/ClearCheck.h"

class CheckedItemTile {
public:
    CheckedItemTile() {
        // Whatever template an earlier test left goes for the time of this one.
        Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath);
        Engine::Resources::RegisterTemplate(ItemTileScript::kTemplatePath, [] {
            auto* tile = Engine::GameObject::Create("ItemTile");
            auto* script = tile->AddComponent<ItemTileScript>();
            script->mainRoot = Engine::GameObject::Create("Main", tile->transform());
            script->img_Item =
                Engine::GameObject::Create("Item", script->mainRoot->transform())->AddComponent<Engine::Image>();
            auto* cleared = Engine::GameObject::Create("ClearCheck", tile->transform());
            auto* check = cleared->AddComponent<ClearCheck>();
            check->RootHolder = Engine::GameObject::Create("Check", cleared->transform());
            check->RootHolder->SetActive(false);
            check->CheckTween = cleared->AddComponent<UITweenController>();
            cleared->SetActive(false);
            script->clearCheckPrefab = cleared;
            return tile;
        });
    }
    ~CheckedItemTile() { Engine::Resources::UnregisterTemplate(ItemTileScript::kTemplatePath); }
    CheckedItemTile(const CheckedItemTile&) = delete;
    CheckedItemTile& operator=(const CheckedItemTile&) = delete;

    enum class Check { None, Shown, Animated };
    // How the tile shows its check: none, a copy of the mark shown at once, or one whose check
    // tween played.
    static Check CheckOf(const Engine::GameObject* tile) {
        for (const ClearCheck* check : tile->GetComponentsInChildren<ClearCheck>(false)) {
            if (check->RootHolder && check->RootHolder->activeSelf()) {
                return check->CheckTween && check->CheckTween->timesPlayed > 0 ? Check::Animated : Check::Shown;
            }
        }
        return Check::None;
    }
};
