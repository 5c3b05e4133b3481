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
#include "engine/util/Log.h"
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
    // The character gems a successful ability places come with the gems themselves.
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
        if (!waitingOnUseAbilityTriggerScript && (!board || board->IsReady()) &&
            flyFXCount <= 0) {
            break;
        }
        co_await Engine::NextFrame{};
    }
    if (done) {
        done();
    }
}
