// The level's power-ups: the use of one from its button and the end of its use.
#include <exception>
#include <memory>
#include <string>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerupScript.h"
#include "engine/util/Journey.h"

namespace GXProto {

// Carries a power-up from its button to the turn that follows. The use is tallied, the turn count
// and the board are put on hold, and the ability's script is triggered with a callback. That
// callback starts a routine which waits for the board to settle, calls GiveBackPowerTurns, and
// then either ends the level or opens a turn. currentPowerupId names the use until the routine
// clears it, and powerupDoneStarted_ lets the end run only once per use.
void GXGame::UsePowerup(AbilityState* abilityState) {
    const AbilityData* form = abilityState && abilityState->Item ? abilityState->Item->Form() : nullptr;
    const TriggerScriptData* row = form ? form->GetTriggerScriptData() : nullptr;
    lastPowerUseTurn = -1;
    // Tallied before the script is looked up, so a use without a script counts too; one without
    // trigger data goes under the empty key.
    ++powerupUseTally[row ? row->ID() : std::string()];
    auto* script = abilityState ? dynamic_cast<GXPowerupScript*>(abilityState->GetTriggerScript()) : nullptr;
    if (!script) {
        return;
    }
    const auto* consumable = dynamic_cast<const ConsumableAbilityState*>(abilityState);
    currentPowerupId = consumable ? consumable->consumableId().value_or(std::string()) : std::string();
    // Reset before the trigger, because the script may call back within the call. A flag still
    // true from the last use would swallow that callback and leave the level in UsingPowerup.
    powerupDoneStarted_ = false;
    HoldTurnCount();
    HoldBoard();
    SetGameState(GameState::UsingPowerup);
    Engine::Journey::Log("powerup use " + currentPowerupId);
    AbilityTriggerScript::ParameterValues values = abilityState->BuildParameterValues(
        ScriptTriggerType::Consumable, row, nullptr, form ? std::optional<std::string>(form->Name()) : std::nullopt,
        row ? std::optional<std::string>(row->Instructions()) : std::nullopt, [this] { UsePowerupDoneCallback(); });
    // Data that does not read ends the use here; the level still settles and goes on.
    try {
        script->TriggerWithCallback(values);
    } catch (const std::exception& error) {
        Engine::Journey::Log("power error " + currentPowerupId + " " + error.what());
        // If the script had already called back before it threw, the flag turns this second call
        // into a no-op.
        UsePowerupDoneCallback();
    }
}

void GXGame::UsePowerupDoneCallback() {
    if (powerupDoneStarted_) {
        return;
    }
    powerupDoneStarted_ = true;
    StartRoutine(UsePowerupDoneCoroutine());
}

Engine::Routine GXGame::UsePowerupDoneCoroutine() {
    // The instance is asked for again on each pass, since the board may be gone after a frame's
    // wait.
    while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    PZGameBoard* board = PZGameBoard::Instance();
    if (driver && board && driver->gameMode == PZGame::GameMode::Tap1ToMatch2 && board->CheckForBottomDestroyedBlocks()) {
        // Set before the state change, as this is the state the loop below waits for.
        driver->nextStateAfterDropBlocks = PZGame::PuzzleState::DropBlocksDone;
        driver->SetPuzzleState(PZGame::PuzzleState::DestroyBottomDestroyedBlocks, true);
        while (PZGame::HasInstance() && PZGame::Instance()->GetPuzzleState() != PZGame::PuzzleState::DropBlocksDone) {
            co_await Engine::NextFrame{};
        }
    }
    // A drop of the power-up's runs its road to the end before the level looks at the moves.
    co_await WaitForDriverToRest();
    if (PZGame* d = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
        d->UpdateMatchedGemIcons(false);
    }
    GiveBackPowerTurns();
    const GXGameBoard* levelBoard = GXGameBoard::Instance();
    Engine::Journey::Log("powerup done " + currentPowerupId + " score=" + std::to_string(levelBoard ? levelBoard->score : 0) +
                         " moves_left=" + std::to_string(GetMovesLeft()));
    // Cleared only after the log line above has used it.
    currentPowerupId.clear();
    // CheckForEndGame starts the win or the loss itself, so a turn opens only when it returns
    // false.
    if (!CheckForEndGame()) {
        SetTurn();
    }
}

void GXGame::BoughtPowerup(CurrencyData*, int) {}

Engine::Routine GXGame::UsePreGamePowerupsCoroutine() {
    co_return;
}

} // namespace GXProto
