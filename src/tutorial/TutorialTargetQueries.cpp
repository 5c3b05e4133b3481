// The target queries of tutorial steps ("<find_claimable_gacha>"): tiles of the roster, part,
// superstar and gacha screens picked by what the player can do with them now, and the lookup by
// object name that every other text ends at.
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Runtime.h"
#include "engine/ui/Selectable.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "roster/RosterHubController.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/moves/RosterMovesTileScript.h"
#include "roster/moves/RosterSuperstarMovesController.h"
#include "roster/parts/RosterWeaponController.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "roster/superstar/SuperstarPageTabs.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {

using Characters = CharacterItemExtensions::Characters;
using Filter = CharacterItemExtensions::Filtered (*)(const Characters&);

// Points at the live list in the save data, not at a copy, so use it at once and don't store it.
// Null means there is no player session yet.
const Characters* Owned() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.ResourceData.Characters
                                           : nullptr;
}

// Runs the filter over the owned characters and maps what is left to tiles. The picked entries go
// into a list of their own because FindWrestlerTiles takes a Characters list, not the filter's
// result type.
std::vector<Engine::GameObject*> TilesOf(Filter filter) {
    const Characters* owned = Owned();
    if (!owned) {
        return {};
    }
    Characters picked;
    for (const auto& character : filter(*owned)) {
        picked.push_back(character);
    }
    // With nothing picked, no screen is searched at all.
    return picked.empty() ? std::vector<Engine::GameObject*>{} : TutorialController::FindWrestlerTiles(picked);
}

// Ties a query name to the filter that picks its characters; every such query then shares the path
// through TilesOf.
struct CharacterQuery {
    const char* name;
    Filter filter;
};

// Names must be in lower case, because ParseTargetQuery lowers the query before it is compared
// with them. A new query that only filters owned characters needs just a row here.
constexpr CharacterQuery kCharacterQueries[] = {
    {"find_characters_upgradable_all_ability", &CharacterItemExtensions::GetAllAbilityUpgradable},
    {"find_characters_upgradable_active_ability", &CharacterItemExtensions::GetActiveAbilityUpgradable},
    {"find_characters_upgradable_passive_ability", &CharacterItemExtensions::GetPassiveAbilityUpgradable},
    {"find_weapon_equippable_characters", &CharacterItemExtensions::GetWeaponEquippable},
    {"find_weapon_equipped_characters", &CharacterItemExtensions::GetWeaponEquipped},
    {"find_character_most_equippable_gear", &CharacterItemExtensions::GetGearEquippable},
    {"find_gear_level_upgradable_characters", &CharacterItemExtensions::GetGearUpgradable},
    {"find_level_upgradable_characters", &CharacterItemExtensions::GetLevelUpgradable},
    {"find_character_enhance_ready", &CharacterItemExtensions::GetCanPromoteNow},
};

RosterSuperstarHubController* SuperstarHub() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>() : nullptr;
}

// The moves tab's row objects with their rows, in row order.
template <class Visit> void ForEachMoveTile(RosterSuperstarMovesController& moves, Visit visit) {
    // The visitor gets the view's object together with the row data found through rowIndex, and
    // returns false to end the walk early.
    for (const auto& view : moves.rowViews) {
        // A view can be empty or carry an index outside the row list; the negative test has to
        // come before the cast to an unsigned index.
        if (!view || view->rowIndex < 0 || view->rowIndex >= static_cast<int>(moves.allMoveTiles.size())) {
            continue;
        }
        if (!visit(view->gameObject(), moves.allMoveTiles[static_cast<std::size_t>(view->rowIndex)])) {
            return;
        }
    }
}

} // namespace

// Takes the text between the first '<' and the last '>', cuts an argument list and lowers the
// case: "x<Find_A(2)>" gives "find_a". Text without such a pair, or with them reversed, gives
// nullopt, while "<>" gives an empty query that matches no name.
std::optional<std::string> TutorialController::ParseTargetQuery(const std::string& name) {
    const std::size_t open = name.find('<');
    const std::size_t close = name.rfind('>');
    if (open == std::string::npos || close == std::string::npos || close <= open) {
        return std::nullopt;
    }
    std::string query = name.substr(open + 1, close - open - 1);
    const std::size_t paren = query.find('(');
    // The cut is made only if a ')' follows the '('. An unclosed "find_a(2" stays whole and so
    // matches no query.
    if (paren != std::string::npos && query.find(')', paren) != std::string::npos) {
        query.resize(paren);
    }
    for (char& c : query) {
        // The cast to unsigned char is required: tolower is undefined for negative values, which a
        // plain char can hold for non-ASCII bytes.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return query;
}

// Expects a query already in the form ParseTargetQuery produces. An unknown query and a known one
// with no result both come back empty, and FindTargetObj treats them alike.
std::vector<Engine::GameObject*> TutorialController::RunTargetQuery(const std::string& query) {
    std::vector<Engine::GameObject*> out;
    for (const CharacterQuery& entry : kCharacterQueries) {
        if (query == entry.name) {
            return TilesOf(entry.filter);
        }
    }
    if (query == "find_active_characters") {
        auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>();
        const Characters* owned = Owned();
        // A non-null owned list also proves that the player session exists, which the loop relies
        // on when it calls Instance() without asking again.
        if (inventory && owned) {
            // Inactive tiles are included. The ownership test then drops tiles that show no
            // wrestler or one the player doesn't have.
            for (WrestlerTileScript* tile : inventory->gameObject()->GetComponentsInChildren<WrestlerTileScript>(true)) {
                if (tile->Wrestler && PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(tile->Wrestler->ID)) {
                    out.push_back(tile->gameObject());
                }
            }
        }
        return out;
    }
    if (query == "find_weapons_materials") {
        if (auto* cache = UITabManager::GetActiveTab<RosterHubController, WeaponCacheTabController>()) {
            out = cache->GetWeaponTiles();
        }
        return out;
    }
    if (query == "find_selected_weapons" || query == "find_equippable_weapons") {
        // The parts page opens under the hub's page tabs, not under the hub's first tab manager.
        const SuperstarPageTabs* tabs =
            SuperstarHub() ? SuperstarHub()->GetComponentInChildren<SuperstarPageTabs>(true) : nullptr;
        // The cast gives null when another page is the active one, so both weapon queries return
        // nothing until the parts page is showing.
        if (auto* parts = tabs && tabs->pages
                              ? dynamic_cast<RosterWeaponController*>(tabs->pages->activeTabScreen())
                              : nullptr) {
            if (query == "find_equippable_weapons") {
                return parts->GetNonEquippedWeaponTiles();
            }
            if (Engine::GameObject* selected = parts->GetSelectedWeaponTile()) {
                out.push_back(selected);
            }
        }
        return out;
    }
    if (query == "find_equippable_gear") {
        RosterSuperstarHubController* hub = SuperstarHub();
        if (hub && hub->characterGearFlyout) {
            for (const auto& slot : hub->characterGearFlyout->GearSlotControllers()) {
                // Only slots in the GEAR_EQUIP state qualify; slots in any other state are left
                // out.
                if (slot && slot->State == GearSlotState::GEAR_EQUIP) {
                    out.push_back(slot->gameObject());
                }
            }
        }
        return out;
    }
    // Both queries walk the same move rows but end differently: the passive one stops at its first
    // hit and gives at most one tile, while the upgradable one collects every row that qualifies.
    if (query == "find_passive_ability_tile" || query == "find_upgradable_ability") {
        auto* moves = UITabManager::GetActiveTab<RosterSuperstarHubController, RosterSuperstarMovesController>();
        if (!moves) {
            return out;
        }
        const bool passiveOnly = query == "find_passive_ability_tile";
        const RosterSuperstarHubController* hub = SuperstarHub();
        const CharacterItem* current = hub ? hub->CURRENT_WRESTLER().get() : nullptr;
        ForEachMoveTile(*moves, [&](Engine::GameObject* tile, const RosterSuperstarMovesController::Row& row) {
            // Returning true here means "go on": rows without an ability are skipped without
            // ending the walk.
            if (!row.ability) {
                return true;
            }
            if (passiveOnly) {
                if (row.ability->isPassive) {
                    out.push_back(tile);
                    return false;
                }
                return true;
            }
            // The cost entry depends on the ability's pattern and its current level. Without a
            // form, or without an entry for that level, cost is null and the ability doesn't count
            // as upgradable.
            const AbilityUpgradeCostData* cost =
                row.ability->Form()
                    ? AbilityUpgradeCostDataManager::Instance().GetEntry(row.ability->Form()->Pattern(),
                                                                         row.ability->AbilityLevel())
                    : nullptr;
            // Whether the currency is enough is asked for the hub's current wrestler, so without
            // one no row qualifies.
            if (cost && current && cost->hasEnoughCurrencyForUpgrade(*current)) {
                out.push_back(tile);
            }
            return true;
        });
        return out;
    }
    if (query == "find_claimable_gacha") {
        auto* gacha = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<GachaMainController>() : nullptr;
        if (gacha) {
            for (GachaTileScript* tile : gacha->gameObject()->GetComponentsInChildren<GachaTileScript>(false)) {
                Engine::Button* button = tile->gameObject()->GetComponentInChildren<Engine::Button>(false);
                // The target is the tile's active button, not the tile, so a tile with claimable
                // spins but no active button adds nothing.
                if (tile->GetClaimableSpinCount() > 0 && button) {
                    out.push_back(button->gameObject());
                }
            }
        }
        return out;
    }
    // "find_ready_to_use_ability", "find_ready_to_use_non_finisher", "find_lowest_health_group" and
    // "find_rps_indicators" name no object, like any unknown query.
    return out;
}

// Tries the text as a query first and then as an object name. A query that finds nothing also goes
// on to the name search, with its brackets still in place. The name search adds at most one
// object.
std::vector<Engine::GameObject*> TutorialController::FindTargetObj(const std::string& name) {
    std::vector<Engine::GameObject*> out;
    if (const std::optional<std::string> query = ParseTargetQuery(name)) {
        out = RunTargetQuery(*query);
    }
    // Without a current runtime the search by name is skipped, so only query results can be
    // returned.
    if (!out.empty() || !Engine::Runtime::Current()) {
        return out;
    }
    Engine::GameObject* found = Engine::GameObject::Find(name);
    if (!found) {
        // The converted name is tried only after the exact one has failed, so an object with the
        // exact name wins when both exist.
        found = Engine::GameObject::Find(NameConvertToLowEndDevice(name));
    }
    if (found) {
        out.push_back(found);
    }
    return out;
}
