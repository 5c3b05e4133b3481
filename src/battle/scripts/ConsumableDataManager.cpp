#include "battle/scripts/ConsumableDataManager.h"

#include <array>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/model/GameStateData.h"
#include "characters/CharacterItem.h"
#include "core/data/GemType.h"
#include "core/data/TableInstance.h"
#include "session/PlayerInfoScript.h"

template class OrvCore::DataManagerCore<ConsumableDataManager, ConsumableData>;
template class OrvCore::DataManager<ConsumableDataManager, ConsumableData>;

namespace {

using Reason = ConsumableData::UsefulReason;
using Team = std::vector<const CharacterItem*>;

// The filled slots of the player's team, cut to the opponent's size, and the opponent's.
std::array<Team, 2> Teams(const GameStateData& state) {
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
    if (teams[0].size() > teams[1].size()) {
        teams[0].resize(teams[1].size());
    }
    return teams;
}

// The colour a consumable's effect aims at: the minimum of its second value pair when that is one
// colour, else None.
GemType TargetColour(const TriggerScriptData& script) {
    const auto& variants = script.Variants();
    if (variants.empty() || !variants.front()) {
        return GemType::None;
    }
    const auto cell = variants.front()->find("b2");
    if (cell == variants.front()->end()) {
        return GemType::None;
    }
    int value = 0;
    try {
        value = std::stoi(cell->second);
    } catch (const std::exception&) {
        return GemType::None;
    }
    const auto gem = static_cast<GemType>(value);
    return GemTypeExtensions::IsColoredGem(gem) ? gem : GemType::None;
}

// One equipped move with its row.
struct Move {
    const AbilityItem* item;
    const AbilityData* row;
};

std::vector<Move> MovesOfColour(const CharacterItem& character, GemType colour) {
    std::vector<Move> moves;
    if (!AbilityDataManager::HasInstance()) {
        return moves;
    }
    for (const auto& item : character.AbilitySet) {
        if (!item) {
            continue;
        }
        const AbilityData* row = AbilityDataManager::Instance().GetData(item->AbilityID, true);
        if (row && row->CostType() == colour) {
            moves.push_back({item.get(), row});
        }
    }
    return moves;
}

bool AnyHasColour(const Team& team, GemType colour) {
    for (const CharacterItem* c : team) {
        if (!MovesOfColour(*c, colour).empty()) {
            return true;
        }
    }
    return false;
}

// Level up (or down): a character with a move of the colour that can still move gives yes; one
// whose moves of the colour are all at the bound keeps the bound's reason.
bool AnyCanMoveLevel(const Team& team, GemType colour, bool up, Reason& reason) {
    for (const CharacterItem* c : team) {
        const std::vector<Move> moves = MovesOfColour(*c, colour);
        if (moves.empty()) {
            continue;
        }
        for (const Move& m : moves) {
            if (up ? m.item->AbilityLevel() < m.row->MaxLevel() : m.item->AbilityLevel() > 1) {
                reason = Reason::USEFUL;
                return true;
            }
        }
        reason = up ? Reason::NOT_USEFUL_ABILITY_AT_MAX_LEVEL : Reason::NOT_USEFUL_ABILITY_AT_MIN_LEVEL;
    }
    if (reason == Reason::MAX_USEFUL_REASONS) {
        reason = Reason::NOT_USEFUL_NO_ABILITIES_OF_TYPE_EQUIPPED;
    }
    return false;
}

} // namespace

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
}

bool ConsumableData::IsUseful() const {
    Reason reason = Reason::MAX_USEFUL_REASONS;
    if (!PlayerInfoScript::HasInstance()) {
        return IsUseful(GameStateData{}, reason);
    }
    return IsUseful(PlayerInfoScript::Instance()->StateData, reason);
}

bool ConsumableData::IsUseful(const GameStateData& currentGameState, UsefulReason& reason) const {
    reason = Reason::MAX_USEFUL_REASONS;
    if (!IsUsefulUniversal(currentGameState, reason)) {
        return false;
    }
    // The board checks belong to the board modes; outside them the universal answer stands.
    return true;
}

bool ConsumableData::IsUsefulUniversal(const GameStateData& currentGameState, UsefulReason& reason) const {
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
        // No move here generates gem modifiers yet, so none can match.
        reason = Reason::NOT_USEFUL_NO_ABILITIES_GENERATE_MODIFIER_TYPE;
        return false;
    }
    reason = Reason::USEFUL;
    return true;
}

ConsumableData* ConsumableDataManager::GetFromCurrencyId(std::string_view currencyId) {
    for (ConsumableData* row : GetDatabase()) {
        if (row && row->ConsumableCurrency() && row->ConsumableCurrency()->ID() == currencyId) {
            return row;
        }
    }
    return nullptr;
}
