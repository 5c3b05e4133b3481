/*
 * Builds and fills the tile that shows one racer while a part is being equipped. A builder
 * function is registered once as a template, Create stamps copies from it, and Populate fills a
 * copy from a cell and the focused part. The cell outlives a single fill: it keeps the last
 * comparison, so filling again for the same part reuses the result. Taps travel from the button
 * through the registered name "OnTap" to the callback stored in the cell, so the tile itself
 * decides nothing about equipping.
 */
#include "roster/parts/WeaponCharacterSelectTileScript.h"

#include <algorithm>
#include <utility>

#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "roster/RosterLayouts.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

// Runs during static initialisation, because the button finds its handler by the string "OnTap".
// The name here and the one given to AddPersistentListener must stay identical.
[[maybe_unused]] const bool methodsRegistered = [] {
    Engine::Methods::Register<WeaponCharacterSelectTileScript>("OnTap", &WeaponCharacterSelectTileScript::OnTap);
    return true;
}();

using Change = AbilityItem::AbilityPreviewState;

void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

// Makes the template object and hands its child references to the tile component, which Populate
// later works through. Text starts empty and the marks start hidden, so an unfilled tile claims
// nothing about a part.
Engine::GameObject* BuildTile() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("WeaponCharacterSelectTile", nullptr, {0, 0}, {110, 330});
    auto* tile = root->AddComponent<WeaponCharacterSelectTileScript>();
    Engine::Image* backing = Paint(root, Engine::Color(0.18f, 0.2f, 0.3f));
    auto* button = root->AddComponent<Engine::Button>();
    button->SetTargetGraphic(backing);
    button->onClick.AddPersistentListener(tile, "OnTap");
    Engine::GameObject* card = RosterLayouts::BuildCard();
    card->transform()->SetParent(root->transform(), false);
    card->transform()->SetLocalScale({0.6f, 0.6f, 1});
    card->transform()->SetLocalPosition({0, 90, 0});
    // The card is a picture here: the tile takes the tap.
    if (auto* cardButton = card->GetComponent<Engine::Button>()) {
        // Only the button component goes; the card object and its WrestlerTileScript stay, since
        // portraitTile is taken from the card below.
        Engine::Object::Destroy(cardButton);
    }
    tile->portraitTile.Reset(card->GetComponent<WrestlerTileScript>());
    tile->weaponAnchor.Reset(Box("WeaponAnchor", root->transform(), {0, -60}, {90, 90})->transform());
    tile->infoText.Reset(Label(Box("Info", root->transform(), {0, -130}, {110, 70}), "", 16));
    // Each mark is switched off as it is built and appears only when Populate finds a reason to
    // show it.
    const auto mark = [&](const char* name, Engine::Vector2 at, const char* text) {
        Engine::GameObject* go = Box(name, root->transform(), at, {30, 30});
        Label(go, text, 22);
        go->SetActive(false);
        return go;
    };
    tile->selectionRoot.Reset(mark("Selection", {40, 150}, "*"));
    tile->arrowUp.Reset(mark("Up", {40, -20}, "^"));
    tile->arrowDown.Reset(mark("Down", {40, -20}, "v"));
    tile->toolTipAnchor.Reset(Box("ToolTipAnchor", root->transform(), {0, 165}, {10, 10})->transform());
    return root;
}

} // namespace

// The HasTemplate check makes repeated calls harmless, which matters because Create calls this
// each time.
void WeaponCharacterSelectTileScript::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, &BuildTile);
    }
}

WeaponCharacterSelectTileScript* WeaponCharacterSelectTileScript::Create(Engine::Transform* parent) {
    // Registration must come before the Load below, which looks the template up by the same path.
    RegisterTemplate();
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(kTemplatePath), parent);
    return copy ? copy->GetComponent<WeaponCharacterSelectTileScript>() : nullptr;
}

// Works on fresh and reused tiles alike. With a null cell it drops the old racer, empties the
// weapon anchor and hides both arrows and the mark. With a null part it still shows the racer and
// its own part, but no arrows or mark.
void WeaponCharacterSelectTileScript::Populate(std::shared_ptr<WeaponCharacterSelectTileCell> cell,
                                               std::shared_ptr<WeaponItem> part) {
    Cell = std::move(cell);
    Index = Cell ? Cell->Index : 0;
    Character = Cell ? Cell->Character : nullptr;
    if (Cell) {
        Cell->State = WeaponCharacterSelectTileCell::CharacterSelectState::WAIT;
    }
    // Clears the lite tile of an earlier fill first; otherwise a reused tile would stack a second
    // one on the anchor, or keep the old racer's part.
    UIUtils::DestroyChildren(weaponAnchor);
    std::shared_ptr<WeaponItem> engine;
    if (Character) {
        if (WrestlerTileScript* portrait = portraitTile.Get()) {
            portrait->TileMode = WrestlerTileMode::WeaponAssign;
            portrait->Populate(Character, false);
        }
        engine = Character->GetEquippedWeapon(int(WeaponType::Engine), true);
        // A stock part counts as an empty slot here, so the anchor stays bare for it.
        if (engine && !engine->IsStockWeapon && weaponAnchor) {
            if (WeaponTileScript* lite = WeaponTileScript::CreateWeaponTile(weaponAnchor.Get())) {
                lite->Populate(std::make_shared<WeaponTileCell>(engine, 0), true);
                // The racer's own part is shown, not offered: it takes no taps.
                if (auto* liteButton = lite->GetComponent<Engine::Button>()) {
                    Engine::Object::Destroy(liteButton);
                }
                if (auto* scale = lite->GetComponent<UIButtonScale>()) {
                    Engine::Object::Destroy(scale);
                }
            }
        }
    }
    // The comparison and the mark take the slot of the part's own family, not the Engine slot the
    // tile shows: that is where the equip puts the part (as in the assign popup).
    std::shared_ptr<WeaponItem> replaced = engine;
    if (part && Character && part->Weapon) {
        replaced = Character->GetEquippedWeapon(int(part->Weapon->Family), true);
    }
    bool up = false, down = false;
    if (part && Cell && Character) {
        // The comparison is kept in the cell under the focused part's id, so it is worked out
        // again only when that id differs from the stored one.
        if (part->UniqueID != Cell->compareWeaponUniqueID) {
            Cell->compareWeaponUniqueID = part->UniqueID;
            std::vector<int> changes;
            std::vector<std::string> descriptions, icons;
            Character->GetWeaponComparison(replaced.get(), part.get(), changes, descriptions, icons);
            Cell->changes.clear();
            for (const int c : changes) {
                Cell->changes.push_back(Change(c));
            }
        }
        // One pass folds all moves into two flags. For example, changes of UP and DOWN on two
        // different moves set both flags, just as a single BOTH does, while an empty list leaves
        // both arrows hidden.
        for (const Change c : Cell->changes) {
            up = up || c == Change::UP || c == Change::BOTH;
            down = down || c == Change::DOWN || c == Change::BOTH;
        }
    }
    Show(arrowUp, up);
    Show(arrowDown, down);
    // By unique id: a refreshed record of the same part is still the one the racer holds.
    Show(selectionRoot, part && replaced && !replaced->IsStockWeapon && part->UniqueID == replaced->UniqueID);
}

// A tile without a cell, or a cell without a callback, ignores the tap.
void WeaponCharacterSelectTileScript::OnTap() {
    if (Cell && Cell->OnTapCallback) {
        Cell->OnTapCallback(this);
    }
}
