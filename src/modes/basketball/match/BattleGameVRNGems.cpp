// Character gems: a character's obstacle gems placed on the board when their trigger happens, by
// converting colour gems through the board's "ConvertGemsToObstacles" power script.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/scripts/AbilityTriggerScript.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "engine/objects/Routine.h"
#include "engine/util/Log.h"
#include "modes/basketball/match/BattleGameVRN.h"

namespace {
constexpr const char* kConvertScript = "ConvertGemsToObstacles";
} // namespace

bool BattleGameVRN::SpawnCharacterGem(PlayerState* player, CharacterGemData::PlacementTrigger trigger,
                                      std::function<void()> done) {
    const ParamSet* set = GetParamSet();
    std::vector<const CharacterGemData*> gems;
    // While the opponent plays its own abilities it places no gems.
    if (!(set && set->UseOpponentActiveAbilities) && player && player->Character() && player->Character()->Form) {
        for (const CharacterGemData* gem : player->Character()->Form->CharacterGems) {
            if (gem && gem->trigger == trigger) {
                gems.push_back(gem);
            }
        }
    }
    if (gems.empty()) {
        if (done) {
            done();
        }
        return false;
    }
    StartRoutine(SpawnCharacterGemAsync(player, std::move(gems), std::move(done)));
    return true;
}

Engine::Routine BattleGameVRN::SpawnCharacterGemAsync(PlayerState* player, std::vector<const CharacterGemData*> gems,
                                                      std::function<void()> done) {
    (void)player;
    std::unique_ptr<AbilityTriggerScript> script = AbilityTriggerScriptRegistry::Create(kConvertScript);
    co_await Engine::WaitForSeconds{0.2f};
    if (!script) {
        Engine::Debug::LogError(std::string("DATA ERROR: AbilityTriggerScript \"") + kConvertScript +
                                "\" not defined in code!");
    }
    for (const CharacterGemData* gem : gems) {
        if (!script) {
            break;
        }
        waitingOnUseAbilityTriggerScript = true;
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = gem->gemCount;
        values.minVals[1] = gem->ObstacleType;
        values.maxVals[1] = gem->BuildParamString();
        values.vals[2] = gem->startingHP;
        values.vals[3] = gem->decayRate;
        values.callback = [this] { UseAbilityTriggerScriptDone(); };
        auto waiting = std::make_shared<bool>(true);
        StartRoutine(UseAbilityTriggerScriptAsync(script.get(), std::move(values), [waiting] { *waiting = false; }));
        while (*waiting) {
            co_await Engine::NextFrame{};
        }
    }
    if (GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance()) {
        board->DropBlocks(false);
        while (!board->IsDoneDroppingBlocks(true, false)) {
            co_await Engine::NextFrame{};
        }
    }
    if (done) {
        done();
    }
}

bool BattleGameVRN::TryUseOpponentPassiveAbility() {
    if (!shouldProcessOpponentPassives) {
        return false;
    }
    shouldProcessOpponentPassives = false;
    gameState = GameState::ProcessingAbility;
    // The opponent's active player: its shooter on its possession, else the defender facing the
    // user's shooter.
    const bool userBall = currentTeam->Index() == 0;
    PlayerState* active = nullptr;
    if (const TeamInfo* offense = Team(*currentTeam)) {
        active = userBall ? GetDefender(offense->FocusedTeammate()) : offense->FocusedTeammate();
    }
    return SpawnCharacterGem(active,
                             userBall ? CharacterGemData::PlacementTrigger::Start_Defense
                                      : CharacterGemData::PlacementTrigger::Start_Offense,
                             [this] { gameState = GameState::PassiveAbilityTurnStart; });
}
