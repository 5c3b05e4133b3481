// The keyword targets of tutorial steps: tiles and buttons of the screens that are open now (the
// city, missions, mode select, crafting, gacha, roster, trainers and faction help). A screen that
// is not open, a tab that is not active and a tile that is inactive add nothing, so the step waits.
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/CharacterDataManager.h"
#include "city/crafting/CraftingHubScreen.h"
#include "city/crafting/CraftingRecipeTile.h"
#include "city/views/CityView.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/missions/MissionMainController.h"
#include "events/missions/MissionTileController.h"
#include "factions/FactionRequestHelpController.h"
#include "loot/gacha/screens/GachaMainController.h"
#include "navigation/MainMenuStackRoot.h"
#include "roster/RosterHubController.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "roster/trainers/RosterSuperstarTrainersSelectController.h"
#include "session/PlayerInfoScript.h"
#include "teams/prematch/PreMatchController.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"

namespace {

// Gives null both before a UI manager exists and when the screen can't be found, so callers need a
// single null test to treat the screen as not open.
template <class T> T* OpenScreen() {
    return UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<T>() : nullptr;
}

// Checks the whole parent chain, so a tile whose own flag is on but whose panel is hidden counts
// as inactive. Null counts as inactive too.
bool Active(const Engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

// Takes null as well as inactive objects, so callers can pass a lookup's result straight in
// without testing it.
void AddActive(Engine::GameObject* object, std::vector<Engine::GameObject*>& out) {
    if (Active(object)) {
        out.push_back(object);
    }
}

// The text before the first ',' (all of it without one), trimmed.
std::string FirstPart(const std::string& text) {
    // Without a comma, find gives npos and substr clamps that to the rest of the text. "abc , 2"
    // gives "abc".
    return std::string(Engine::Trim(std::string_view(text).substr(0, text.find(','))));
}

// Keeps empty pieces, so the result has one more entry than the text has commas: "a,,b" gives
// three and an empty text gives one empty piece. Callers can index piece 0 without a size test.
std::vector<std::string> CommaParts(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For the last piece comma is npos, and npos - start is still larger than what is left, so
        // substr stops at the end. After a trailing comma start equals the length, which substr
        // accepts and turns into an empty piece.
        out.emplace_back(Engine::Trim(std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos) {
            return out;
        }
        start = comma + 1;
    }
}

// Reads the text as one integer and falls back to 0: " 12 " gives 12, while "12a", "+12", an empty
// text and a value too large for int give 0. Callers can't tell a real 0 from a failure.
int WholeNumber(const std::string& text) {
    const std::string_view t = Engine::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The error code catches missing digits and overflow; the end test catches leftover text such
    // as the "a" in "12a", which from_chars alone would accept.
    return error == std::errc() && end == t.data() + t.size() ? value : 0;
}

} // namespace

// Looks for the tile whose condition equals the type in two passes, the second for inactive tiles
// only. The result can therefore be a hidden tile, and callers must check that it is active before
// using it as a target.
MissionTileController* TutorialController::GetMissionTile(const std::string& type) {
    MissionMainController* missions = OpenScreen<MissionMainController>();
    if (!missions) {
        return nullptr;
    }
    // Shown tiles first: the list keeps its pooled (hidden) tiles with the last cell they showed.
    for (const bool hidden : {false, true}) {
        for (MissionTileController* tile :
             missions->gameObject()->GetComponentsInChildren<MissionTileController>(hidden)) {
            // The second search returns active tiles along with the inactive ones, so those
            // already rejected in the first pass are skipped here.
            if ((!hidden || !tile->gameObject()->activeInHierarchy()) && tile->GetCondition() == type) {
                return tile;
            }
        }
    }
    return nullptr;
}

// The roster's inventory tab takes precedence. While it is active its answer is final, even when
// empty, and the prematch screen is asked only without it. The tiles are passed on without a test
// for being active.
std::vector<Engine::GameObject*> TutorialController::FindWrestlerTiles(
    const std::vector<std::shared_ptr<CharacterItem>>& characters) {
    std::vector<Engine::GameObject*> out;
    if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
        for (WrestlerTileScript* tile : inventory->FindWrestlerTiles(characters)) {
            out.push_back(tile->gameObject());
        }
        return out;
    }
    UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    // Only the top screen counts here, so a prematch screen lying under another one gives no
    // tiles. The cast yields null for any other screen and for no screen at all.
    if (auto* prematch = ui ? dynamic_cast<PreMatchController*>(ui->TopScreen()) : nullptr) {
        return prematch->FindWrestlerTiles(characters);
    }
    return out;
}

// The first entry with the keyword wins, and entries without a keyword are passed over. An empty
// result can mean either that no entry matched or that the matching entry's target is empty.
std::string TutorialController::GetTargetNameByKeyworkd(const TutorialState& state, const std::string& keyword) {
    for (int i = 0; i < state.TargetCount(); ++i) {
        std::optional<std::string> entryKeyword;
        std::string target;
        if (state.GetTargetStrings(i, entryKeyword, target) && entryKeyword && *entryKeyword == keyword) {
            return target;
        }
    }
    return {};
}

// Inactive children are searched too, so the returned button may be hidden at this moment.
Engine::GameObject* TutorialController::GetAbilityPopupTutorialTargetObject(Engine::GameObject* obj) {
    Engine::Button* button = obj ? obj->GetComponentInChildren<Engine::Button>(true) : nullptr;
    return button ? button->gameObject() : nullptr;
}

// The filled cost has to reach the link-based cost, with equality counting as charged: for a cost
// of 5, 4.5 is not enough and 5.0 is. The Item test comes first, so an ability state without an
// item is rejected before its cost is asked for.
bool TutorialController::IsAbilityCharged(const AbilityState* param) {
    return param && param->Item && param->CostFilled >= static_cast<float>(param->GetLinkBasedCost());
}

// The return value tells whether the keyword is handled here, not whether a target was found. True
// with nothing added means the target isn't available yet; false leaves the text to the object and
// query lookup. A new keyword must return true on its failure paths as well.
bool TutorialController::AddKeywordTargets(const std::string& keyword, const std::string& target,
                                           std::vector<Engine::GameObject*>& out) {
    // Most branches need just the first part; the trainer branch splits the full target again
    // because it needs two.
    const std::string argument = FirstPart(target);
    if (CityView::IsTutorialTargetKind(keyword)) {
        // The city's plots and labels are on show only under the home, once no screen is moving;
        // the new-building panel's tiles are its own screen's.
        const bool cityOnShow =
            keyword == "BuildingTile" || (MainMenuStackRoot::isTop() && UIManager::HasInstance() &&
                                          !UIManager::Instance()->isScreenBusy());
        // Whether or not the city is on show, the keyword is reported as handled, so a hidden city
        // makes the step wait instead of starting a search by object name.
        if (cityOnShow && CityView::HasInstance()) {
            AddActive(CityView::Instance()->TutorialTarget(keyword, argument), out);
        }
        return true;
    }
    if (keyword == "Mission" || keyword == "MissionGo" || keyword == "MissionClaim") {
        MissionTileController* tile = GetMissionTile(argument);
        if (!tile) {
            return true;
        }
        // The tile may be a hidden one, and its buttons have their own active state, so the object
        // finally chosen is the one tested.
        AddActive(keyword == "Mission"     ? tile->gameObject()
                  : keyword == "MissionGo" ? tile->GetGoButton()
                                           : tile->GetClaimButton(),
                  out);
        return true;
    }
    if (keyword == "TrainingMissionShowMe") {
        if (MissionMainController* missions = OpenScreen<MissionMainController>()) {
            AddActive(missions->GetTrainingMissionShowMeObject(argument, false), out);
        }
        return true;
    }
    if (keyword == "Circuit" || keyword == "Tour") {
        ModeSelectPVEController* modes = OpenScreen<ModeSelectPVEController>();
        // A tour tile is not asked for while the screen is still populating; a circuit tile is
        // looked up regardless.
        if (modes && (keyword == "Circuit" || !modes->IsPopulating())) {
            AddActive(modes->GetEventTileGameObject(argument), out);
        }
        return true;
    }
    if (keyword == "RecipeTile") {
        CraftingHubScreen* crafting = OpenScreen<CraftingHubScreen>();
        CraftingRecipeTile* tile = crafting ? crafting->FocusAndGetRecipeTile(argument) : nullptr;
        // The tile's state decides for both outcomes. The show-me button, when there is one,
        // replaces the tile as the target and isn't tested on its own.
        if (tile && Active(tile->gameObject())) {
            Engine::GameObject* showMe = tile->GetShowMeButton();
            out.push_back(showMe ? showMe : tile->gameObject());
        }
        return true;
    }
    if (keyword == "Gacha") {
        if (GachaMainController* gacha = OpenScreen<GachaMainController>()) {
            // Passing false limits the search to active tiles, and the button search below does
            // the same, so no further test is needed. The loop goes on after a match, so every
            // active tile with this id adds its button.
            for (GachaTileScript* tile : gacha->gameObject()->GetComponentsInChildren<GachaTileScript>(false)) {
                if (tile->GetGachaID() != argument) {
                    continue;
                }
                if (Engine::Button* button = tile->gameObject()->GetComponentInChildren<Engine::Button>(false)) {
                    out.push_back(button->gameObject());
                }
            }
        }
        return true;
    }
    if (keyword == "Wrestler") {
        // Only the active inventory tab is asked. Unlike the FindWrestlerTiles route, there is no
        // fallback to the prematch screen.
        if (auto* inventory = UITabManager::GetActiveTab<RosterHubController, RosterInventoryController>()) {
            WrestlerTileScript* cell = inventory->GetWrestlerCell(argument);
            AddActive(cell ? cell->gameObject() : nullptr, out);
        }
        return true;
    }
    if (keyword == "CharacterEnhanceReady") {
        if (!PlayerInfoScript::HasInstance()) {
            return true;
        }
        const int wanted = WholeNumber(argument);
        std::vector<std::shared_ptr<CharacterItem>> ready;
        for (const auto& character :
             CharacterItemExtensions::GetCanPromoteNow(PlayerInfoScript::Instance()->SaveData.ResourceData.Characters)) {
            // The argument is the rarity after the promotion, so "4" picks characters that have
            // rarity 3 now. An argument that isn't a number became 0 and would need a rarity of
            // -1.
            if (character->Form && character->Form->Rarity() + 1 == wanted) {
                ready.push_back(character);
            }
        }
        if (!ready.empty()) {
            for (Engine::GameObject* tile : FindWrestlerTiles(ready)) {
                out.push_back(tile);
            }
        }
        return true;
    }
    if (keyword == "Trainer") {
        auto* trainers = OpenScreen<RosterSuperstarTrainersSelectController>();
        const std::vector<std::string> parts = CommaParts(target);
        // Both parts are needed, and they are rejoined with a colon after trimming: "a, b" asks
        // for "a:b". Further parts are ignored.
        if (trainers && parts.size() >= 2) {
            std::string name;
            Engine::GameObject* button = trainers->GetOnBoardingTrainerTarget(parts[0] + ":" + parts[1], name);
            // The name is kept as soon as a button is found, even if that button is inactive and
            // adds no target. When none is found, mTrainerSSName keeps its earlier value.
            if (button) {
                mTrainerSSName = name;
            }
            AddActive(button, out);
        }
        return true;
    }
    if (keyword == "InjuredSS") {
        if (auto* help = OpenScreen<FactionRequestHelpController>()) {
            AddActive(help->GetInjuredSS(0), out);
        }
        return true;
    }
    if (keyword == "PlayerTeam") {
        Engine::Debug::LogError("Tutorial target 'PlayerTeam' not supported; HUDPlayerTeamController is removed in Dov");
        return true;
    }
    if (keyword == "Quest") {
        Engine::Debug::LogError("VRN : MapCylinderController is removed. Need to Refactor");
        return true;
    }
    // These name nothing any more; any other keyword is looked up as an object path or query.
    return keyword == "TrainerSlot" || keyword == "TrainerSlotSet" || keyword == "Opponent" ||
           keyword == "Prematch" || keyword == "PlayerWrestler" || keyword == "OpponentWrestler";
}
