// The trigger-script runner of a basketball match: an ability's effect scripts run one after
// the other, and the ability waits until each has reported done and the board has settled.
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemType.h"
#include "engine/objects/Routine.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/data/SportsAbilityData.h"
#include "modes/basketball/match/BattleGameVRN.h"

bool BattleGameVRN::IsAbilityLocked(GemType colour) {
    const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
    if (!board || colour == GemType::None) {
        return false;
    }
    const GXProto::GemType boardColour = GXProto::GemTypeExtension::ToGXGemType(colour);
    for (const auto& block : board->blocks) {
        if (block && block->IsObstacleBlock() && block->GetAbilityLockedColor() == boardColour) {
            return true;
        }
    }
    return false;
}

Engine::Routine BattleGameVRN::UseAbilityTriggerScript(AbilityState* ability, const TriggerScriptData* extra,
                                                       std::function<void()> done) {
    ScriptTriggerType type = ScriptTriggerType::ActiveAbility;
    if (dynamic_cast<ConsumableAbilityState*>(ability)) {
        type = ScriptTriggerType::Consumable;
    } else if (dynamic_cast<MomentumMilestoneAbilityState*>(ability) || (ability && ability->Item && ability->Item->isPassive)) {
        type = ScriptTriggerType::PassiveAbility;
    }
    const AbilityData* row = ability && ability->Item ? ability->Item->Form() : nullptr;
    const TriggerScriptData* own = row ? row->GetTriggerScriptData() : nullptr;
    for (const TriggerScriptData* data : {own, extra}) {
        if (!data) {
            continue;
        }
        auto waiting = std::make_shared<bool>(true);
        UseAbilityTriggerScriptOne(ability, type, data, [waiting] { *waiting = false; });
        while (*waiting) {
            co_await Engine::NextFrame{};
        }
    }
    // A scoring opponent ability on its own possession places its owner's gems; a user ability
    // that scores nothing on the user's possession places the owner's defender's.
    const auto* sports = row ? dynamic_cast<const SportsAbilityData*>(row) : nullptr;
    const int points = sports ? sports->PointsValue : 0;
    PlayerState* owner = ability ? ability->OwnerPlayer() : nullptr;
    const OrvCore::PlayerType* side = owner ? &OrvCore::PlayerType::FromIndex(owner->GetPlayerIndex()) : nullptr;
    PlayerState* placer = nullptr;
    CharacterGemData::PlacementTrigger trigger = CharacterGemData::PlacementTrigger::None;
    if (side && side == currentTeam && points != 0 && side->Index() == 1) {
        placer = owner;
        trigger = CharacterGemData::PlacementTrigger::Success_Offense;
    } else if (side && side == currentTeam && points == 0 && side->Index() == 0) {
        placer = GetDefender(owner);
        trigger = CharacterGemData::PlacementTrigger::Success_Defense;
    }
    if (placer) {
        auto placing = std::make_shared<bool>(true);
        SpawnCharacterGem(placer, trigger, [placing] { *placing = false; });
        while (*placing) {
            co_await Engine::NextFrame{};
        }
    }
    if (done) {
        done();
    }
}

bool BattleGameVRN::UseAbilityTriggerScriptOne(AbilityState* ability, ScriptTriggerType triggerType,
                                               const TriggerScriptData* data, std::function<void()> done) {
    AbilityTriggerScript* script = ability && data ? ability->GetTriggerScript(data) : nullptr;
    if (!script) {
        if (data && !data->TriggerScript().empty() &&
            data->TriggerScript().find_first_not_of(" \t") != std::string::npos) {
            Engine::Debug::LogError("DATA ERROR: AbilityTriggerScript \"" + data->TriggerScript() +
                                    "\" not defined in code!");
        }
        if (done) {
            done();
        }
        return false;
    }
    const AbilityData* row = ability->Item ? ability->Item->Form() : nullptr;
    waitingOnUseAbilityTriggerScript = true;
    AbilityTriggerScript::ParameterValues values =
        ability->BuildParameterValues(triggerType, data, nullptr, row ? std::optional<std::string>(row->Name()) : std::nullopt,
                                      std::nullopt, [this] { UseAbilityTriggerScriptDone(); });
    StartRoutine(UseAbilityTriggerScriptAsync(script, std::move(values), std::move(done)));
    return true;
}

Engine::Routine BattleGameVRN::UseAbilityTriggerScriptAsync(AbilityTriggerScript* script,
                                                            AbilityTriggerScript::ParameterValues values,
                                                            std::function<void()> done) {
    // Target flights come with the power scripts; every script is triggered at once.
    try {
        script->TriggerWithCallback(values);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("ability trigger script TriggerWithCallback had an exception: ") + e.what());
        // It never reaches its done callback now.
        UseAbilityTriggerScriptDone();
    }
    while (true) {
        const GXProto::PZGame* board = CollapseGame();
        if (!waitingOnUseAbilityTriggerScript && (!board || board->IsReady()) && FlightsLanded()) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (done) {
        done();
    }
}

// ---- momentum milestones -------------------------------------------------------------------------

MomentumMilestoneAbilityState::MomentumMilestoneAbilityState(const MomentumMilestoneData& data) : milestone(data) {
    Init(nullptr,
         std::make_shared<AbilityItem>(const_cast<PassiveAbilityData*>(milestone.passiveData), true, false), false);
}

bool MomentumMilestoneAbilityState::CanBeUsedDuringTeamsTurn(const OrvCore::PlayerType& team) const {
    switch (milestone.team) {
    case MomentumMilestoneData::TeamType::User: return team.Index() == 0;
    case MomentumMilestoneData::TeamType::Opponent: return team.Index() == 1;
    default: return true;
    }
}

bool BattleGameVRN::TryUseMomentumAbility(AbilityBattlePhase phase) {
    if (!UseMomentum()) {
        return false;
    }
    for (auto& state : MomentumAbilitySet) {
        const PassiveAbilityData* row = state->milestone.passiveData;
        if (state->usedThisTurn || !state->CanBeUsedDuringTeamsTurn(*currentTeam) ||
            PlayerMomentum < state->percentNeeded() || !row || row->BattlePhase != phase) {
            continue;
        }
        state->usedThisTurn = true;
        Engine::Journey::Log("basketball milestone " + state->milestone.passiveID);
        usingAbilityState_ = state.get();
        SetGameState(GameState::ProcessingAbility);
        auto* target = state.get();
        if (!UseAbilityTriggerScriptOne(target, ScriptTriggerType::PassiveAbility, row->GetTriggerScriptData(), [this] {
                usingAbilityState_ = nullptr;
                SetGameState(GameState::PassiveAbilityTurnStart);
            })) {
            // No script: the done callback already moved the turn on.
        }
        return true;
    }
    return false;
}
