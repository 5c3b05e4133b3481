/*
 * Links each consumable to its currency and ability as its row is read, and judges whether using
 * it now would achieve something. IsUseful first runs the team checks of IsUsefulUniversal and
 * then, inside a battle scene, the board and meter checks of IsUsefulInBattle. Both choose their
 * check by the class name of the ability's trigger script and report through a UsefulReason, which
 * GetUsefulReasonLocString turns into a warning text. A consumable without a script, or with a
 * script that has no check, counts as useful. The board is asked through two shared hooks that
 * answer false until they are replaced.
 */
#include "battle/scripts/ConsumableDataManager.h"

#include <algorithm>
#include <any>
#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleModelHooks.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/BattlePlayerHooks.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/GameStateData.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "core/data/GemType.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// These instantiations pair with the extern template declarations in the header; without them,
// other source files would have no definitions to link to.
template class OrvCore::DataManagerCore<ConsumableDataManager, ConsumableData>;
template class OrvCore::DataManager<ConsumableDataManager, ConsumableData>;

namespace {

using Reason = ConsumableData::UsefulReason;
using Team = std::vector<const CharacterItem*>;

// The filled slots of the player's team, cut to the opponent's size, and the opponent's.
std::array<Team, 2> Teams(const GameStateData& state) {
    // The pointers are borrowed from the state's slots, so the result must not outlive the state.
    std::array<Team, 2> teams;
    for (const auto& c : state.PlayerCharacters) {
        if (c) {
            teams[0].push_back(c.get());
        }
    }
    for (const auto& c : state.OpponentCharacters) {
        if (c) {
            teams[1].push_back(c.get());
        }
    }
    // With three player characters against two opponents, only the player's first two are kept. An
    // opponent side with no filled slot empties the player's side as well.
    if (teams[0].size() > teams[1].size()) {
        teams[0].resize(teams[1].size());
    }
    return teams;
}

// The colour a consumable's effect aims at: the minimum of its second value pair when that is a
// gem type, else None. A number there is no colour: "2abc" must not read as Red.
GemType TargetColour(const TriggerScriptData& script) {
    const std::any typed = script.GetTargetObject("min2", 0);
    // The pointer form of any_cast gives null for another type instead of throwing, so a number or
    // a modifier falls through to None.
    const GemType* gem = std::any_cast<GemType>(&typed);
    return gem ? *gem : GemType::None;
}

// The gem modifier the minimum of the second value pair names; None for any other value.
GemModifier TargetModifier(const TriggerScriptData& script) {
    const std::any typed = script.GetTargetObject("min2", 0);
    const GemModifier* modifier = std::any_cast<GemModifier>(&typed);
    return modifier ? *modifier : GemModifier::None;
}

// Some character of the team has a move whose script makes the modifier.
bool AnyMakesModifier(const Team& team, GemModifier modifier) {
    return std::any_of(team.begin(), team.end(), [&](const CharacterItem* c) {
        // The installer runs before the hook is read; a hook that is still empty counts as no
        // match.
        BattleModelHooks::EnsureInstalled();
        return BattleModelHooks::HasMoveMakingModifier &&
               BattleModelHooks::HasMoveMakingModifier(*c, modifier);
    });
}

// The text of the minimum of the second value pair ("b2" of the first variant).
std::string TargetText(const TriggerScriptData& script) {
    const auto& variants = script.Variants();
    if (variants.empty() || !variants.front()) {
        return {};
    }
    const auto cell = variants.front()->find("b2");
    return cell == variants.front()->end() ? std::string() : cell->second;
}

// Null stands for "nothing to check": no ability, no script named, or no script table.
// IsUsefulInBattle answers yes to it.
const TriggerScriptData* ScriptOf(const ConsumableAbilityData* ability) {
    if (!ability || ability->TriggerScriptID().empty() || !ConsumableTriggerScriptDataManager::HasInstance()) {
        return nullptr;
    }
    return ConsumableTriggerScriptDataManager::Instance().GetData(ability->TriggerScriptID(), true);
}

// The member of exactly that name (no numbers, no case folding).
template <class E> std::optional<E> ExactName(std::string_view text) {
    for (const auto& member : Engine::EnumTraits<E>::members) {
        if (member.name == text) {
            return member.value;
        }
    }
    return std::nullopt;
}

// The two flags are filled in by the hook alone. Without a hook they keep the caller's values, so
// callers set them to false first.
bool HasColour(const CharacterItem& c, GemType colour, bool& aboveMin, bool& belowMax) {
    BattleModelHooks::EnsureInstalled();
    return BattleModelHooks::HasMoveOfColour &&
           BattleModelHooks::HasMoveOfColour(c, colour, aboveMin, belowMax);
}

bool AnyHasColour(const Team& team, GemType colour) {
    bool aboveMin = false, belowMax = false;
    return std::any_of(team.begin(), team.end(),
                       [&](const CharacterItem* c) { return HasColour(*c, colour, aboveMin, belowMax); });
}

// Level up (or down): a character with a move of the colour that can still move gives yes; one
// whose moves of the colour are all at the bound keeps the bound's reason.
bool AnyCanMoveLevel(const Team& team, GemType colour, bool up, Reason& reason) {
    // The reason must come in as MAX_USEFUL_REASONS, which marks that no character with the colour
    // has been seen yet. When raising, a first character at the maximum sets the max-level reason,
    // and a second one below it replaces that with USEFUL and ends the search.
    for (const CharacterItem* c : team) {
        bool aboveMin = false, belowMax = false;
        if (!HasColour(*c, colour, aboveMin, belowMax)) {
            continue;
        }
        if (up ? belowMax : aboveMin) {
            reason = Reason::USEFUL;
            return true;
        }
        reason = up ? Reason::NOT_USEFUL_ABILITY_AT_MAX_LEVEL : Reason::NOT_USEFUL_ABILITY_AT_MIN_LEVEL;
    }
    // Still the starting mark, so no character had a move of the colour; a bound reason set in the
    // loop is kept.
    if (reason == Reason::MAX_USEFUL_REASONS) {
        reason = Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED;
    }
    return false;
}

} // namespace

// Both links are looked up once, here, and kept as borrowed pointers. The currency and ability
// tables therefore have to be filled before this one, which is why the manager's constructor
// declares them as dependencies.
void ConsumableData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "ID"));
    _CurrencyID = OrvCore::DataTables::RowText(row, "CurrencyID");
    _AbilityID = OrvCore::DataTables::RowText(row, "AbilityID");
    consumableCurrency_ = _CurrencyID.empty() || !CurrencyDataManager::HasInstance()
                              ? nullptr
                              : CurrencyDataManager::Instance().GetData(_CurrencyID, true);
    consumableAbility_ = _AbilityID.empty() || !ConsumableAbilityDataManager::HasInstance()
                             ? nullptr
                             : ConsumableAbilityDataManager::Instance().GetData(_AbilityID, true);
    // A consumable without its ability would be carried into a match and do nothing.
    if (!_AbilityID.empty() && !consumableAbility_ && ConsumableAbilityDataManager::HasInstance() &&
        ConsumableAbilityDataManager::Instance().IsLoaded()) {
        // Logged only once the ability table is loaded, as a missing row proves nothing earlier.
        // The consumable stays in the table with a null ability, and the usefulness checks let it
        // pass.
        Engine::Debug::LogError("DATA ERROR: db_Consumables.json row '" + ID() +
                                "' names the consumable ability '" + _AbilityID +
                                "', which db_ConsumableAbility.json does not have");
    }
}

bool ConsumableData::IsUseful() const {
    Reason reason = Reason::MAX_USEFUL_REASONS;
    return IsUseful(reason);
}

bool ConsumableData::IsUseful(UsefulReason& reason) const {
    const GameStateData* context = BattlePlayerHooks::MatchState();
    if (!context) {
        // Without a match state a default one stands in, so scripts that need no team check still
        // get their usual answer.
        return IsUseful(GameStateData{}, reason);
    }
    return IsUseful(*context, reason);
}

// The team checks come first and a failure there keeps its reason. In a battle scene the second
// stage then overwrites the reason: DestroyNumColorGems, for example, has no team check and is
// decided by the board alone.
bool ConsumableData::IsUseful(const GameStateData& currentGameState, UsefulReason& reason) const {
    reason = Reason::MAX_USEFUL_REASONS;
    if (!IsUsefulUniversal(currentGameState, reason)) {
        return false;
    }
    if (OrvCore::SceneFlowManager::HasInstance() && OrvCore::SceneFlowManager::Instance()->InBattleScene()) {
        return IsUsefulInBattle(reason);
    }
    return true;
}

bool ConsumableData::IsUsefulInBattle(UsefulReason& reason) const {
    reason = Reason::USEFUL;
    const TriggerScriptData* script = ScriptOf(consumableAbility_);
    if (!script) {
        return true;
    }
    // Works from the raw cell text, unlike the team checks, which read the typed value. The text
    // is tried as a colour and as a modifier; the one that does not match becomes None, and each
    // branch below uses just the one it needs.
    const std::string target = TargetText(*script);
    const GemType colour = ExactName<GemType>(target).value_or(GemType::None);
    const GemModifier modifier = ExactName<GemModifier>(target).value_or(GemModifier::None);
    const std::string& name = script->TriggerScript();
    if (name == "DestroyModifiedGems") {
        const bool yes = BoardHasGemModifier()(modifier);
        reason = yes ? Reason::USEFUL : Reason::NOT_USEFUL_NO_MODIFERS_OF_TYPE_ON_BOARD;
        return yes;
    }
    if (name == "DestroyNumColorGems" || name == "SwapRandomGemsByColor") {
        const bool yes = BoardHasGemColour()(colour);
        reason = yes ? Reason::USEFUL : Reason::NOT_USEFUL_NO_GEMS_OF_TYPE_ON_BOARD;
        return yes;
    }
    // FillAbility looks at the meters of team 0 and DepleteAbility at those of team 1. Other
    // scripts have no check in battle and keep the USEFUL set at the start.
    const bool fill = name == "FillAbility";
    if (!fill && name != "DepleteAbility") {
        return true;
    }
    const IBattleGame* game =
        BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
    if (!game) {
        return true;
    }
    // One failing fighter is enough for a no, but the loop goes on, so the reason is that of the
    // last one to fail. If the first fighter's meters are full and the second has no ability of
    // the colour, the missing ability is reported. A team without players stays useful.
    bool useful = true;
    for (const PlayerState* player : game->GetTeamPlayers(fill ? 0 : 1)) {
        if (!player) {
            continue;
        }
        bool any = false;
        bool room = false;
        for (const auto& state : player->AbilitySet) {
            const AbilityData* row = state && state->Item ? state->Item->Form() : nullptr;
            // The cost type is tested as a bit mask: a cost value of 6 matches colour values 2 and
            // 4, and a colour value of 0 matches nothing.
            if (!row || (int(row->CostType()) & int(colour)) == 0) {
                continue;
            }
            any = true;
            // One matching ability with room, or with charge to drain, is enough for this fighter.
            room = room || (fill ? state->CalcRemainingFillAmount() > 0 : state->CostFilled > 0);
        }
        if (!any) {
            useful = false;
            reason = Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED;
        } else if (!room) {
            useful = false;
            reason = fill ? Reason::NOT_USEFUL_ABILITY_ALREADY_FULL : Reason::NOT_USEFUL_NO_POINTS_TO_DRAIN;
        }
    }
    return useful;
}

std::string ConsumableData::GetUselessTitleLocStr() const {
    // Without a linked currency the title is formatted with an empty name.
    const std::string currency = consumableCurrency_ ? consumableCurrency_->CurrencyName() : std::string();
    return Engine::Format(OrvCore::OrvLocalization::Get("!!BATTLEWARNING_USELESS_CONSUMABLE_TITLE"),
                          currency);
}

std::string ConsumableData::GetUsefulReasonLocString(UsefulReason reason) {
    // Indexed by the value of UsefulReason, so the order must follow the enum:
    // NOT_USEFUL_NO_POINTS_TO_DRAIN is 4 and picks the fifth entry. A new reason needs an entry
    // here and a wider range check below.
    static constexpr const char* kKeys[] = {
        "",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NO_ABILITIES_OF_TYPE_EQUIPPED",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NO_ABILITIES_GENERATE_MODIFIER_TYPE",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_ABILITY_ALREADY_FULL",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NO_POINTS_TO_DRAIN",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NO_GEMS_OF_TYPE_ON_BOARD",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NO_MODIFERS_OF_TYPE_ON_BOARD",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_ABILITY_AT_MIN_LEVEL",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_ABILITY_AT_MAX_LEVEL",
        "!!BATTLEWARNING_USELESS_CONSUMABLE_NOT_PINNED",
    };
    const int i = int(reason);
    // USEFUL (0) and MAX_USEFUL_REASONS (10) fall outside the range; the latter would index past
    // the end of the table.
    return OrvCore::OrvLocalization::Get(i >= 1 && i <= 9 ? kKeys[i] : "");
}

// Returned by reference so that the board can assign its own answer. IsUsefulInBattle calls it
// without testing for emptiness, so a replacement must be callable: clearing it to null would make
// that call throw.
std::function<bool(GemType)>& ConsumableData::BoardHasGemColour() {
    static std::function<bool(GemType)> hook = [](GemType) { return false; };
    return hook;
}

std::function<bool(GemModifier)>& ConsumableData::BoardHasGemModifier() {
    static std::function<bool(GemModifier)> hook = [](GemModifier) { return false; };
    return hook;
}

bool ConsumableData::IsUsefulUniversal(const GameStateData& currentGameState, UsefulReason& reason) const {
    // AnyCanMoveLevel relies on this starting value to tell "no such ability" from "at the bound".
    reason = Reason::MAX_USEFUL_REASONS;
    const TriggerScriptData* script =
        consumableAbility_ && ConsumableTriggerScriptDataManager::HasInstance() &&
                !consumableAbility_->TriggerScriptID().empty()
            ? ConsumableTriggerScriptDataManager::Instance().GetData(consumableAbility_->TriggerScriptID(),
                                                                     true)
            : nullptr;
    if (!script) {
        reason = Reason::USEFUL;
        return true;
    }
    const std::string& name = script->TriggerScript();
    const GemType colour = TargetColour(*script);
    const std::array<Team, 2> teams = Teams(currentGameState);
    // Shared by filling and draining, which differ only in whose team must carry the colour: the
    // player's for filling, the opponent's for draining.
    const auto colourCheck = [&](const Team& team) {
        const bool yes = AnyHasColour(team, colour);
        reason = yes ? Reason::USEFUL : Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED;
        return yes;
    };
    if (name == "FillAbility") {
        return colourCheck(teams[0]);
    }
    if (name == "DepleteAbility") {
        return colourCheck(teams[1]);
    }
    if (name == "LevelUpAbility") {
        return AnyCanMoveLevel(teams[0], colour, true, reason);
    }
    if (name == "LevelDownAbility") {
        return AnyCanMoveLevel(teams[1], colour, false, reason);
    }
    if (name == "DestroyModifiedGems") {
        const GemModifier modifier = TargetModifier(*script);
        // Gems modified by either side count, so one character on either team that makes the
        // modifier is enough.
        const bool yes = AnyMakesModifier(teams[0], modifier) || AnyMakesModifier(teams[1], modifier);
        reason = yes ? Reason::USEFUL : Reason::NOT_USEFUL_NO_ABILITIES_GENERATE_MODIFIER_TYPE;
        return yes;
    }
    reason = Reason::USEFUL;
    return true;
}

// Scans the table on each call and compares the linked currency's own ID, so a row whose currency
// was not found when it was read is skipped. Null means that no consumable uses the currency.
ConsumableData* ConsumableDataManager::GetFromCurrencyId(std::string_view currencyId) {
    for (ConsumableData* row : GetDatabase()) {
        if (row && row->ConsumableCurrency() && row->ConsumableCurrency()->ID() == currencyId) {
            return row;
        }
    }
    return nullptr;
}
