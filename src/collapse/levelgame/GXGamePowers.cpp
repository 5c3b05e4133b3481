// The level's power: its charge, the trigger button's press and the power's use on the board.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "core/OrvCoroutineManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace GXProto {

namespace {

PZGame* PowerDriver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

std::string PowerId(const PowerState* ps) {
    const PowerData* pd = ps ? ps->powerData() : nullptr;
    return pd ? pd->ID() : std::string("?");
}

// Nothing is being destroyed or waits to drop, and the driver takes or awaits a move. The end of
// the bottom-block pass also rests: only the next turn moves the driver on from it.
bool DriverRests() {
    const PZGame* d = PowerDriver();
    if (!d) {
        return true;
    }
    const auto state = d->GetPuzzleState();
    return (state == PZGame::PuzzleState::Ready || state == PZGame::PuzzleState::Play ||
            state == PZGame::PuzzleState::DropBlocksDone) &&
           d->IsDoneDestroyingBlocks(0, 0) && !d->needToDropBlocks;
}

} // namespace

std::string& GXGame::RequestedPowerId() {
    static std::string id;
    return id;
}

void GXGame::SetupLevelPower() {
    levelPowerState.reset();
    currentPowerState = nullptr;
    if (!PowerDataManager::HasInstance() || !PowerDataManager::Instance().IsLoaded()) {
        return;
    }
    PowerDataManager& table = PowerDataManager::Instance();
    const std::string wanted = RequestedPowerId();
    PowerData* row = nullptr;
    if (!wanted.empty()) {
        row = table.GetData(wanted, true);
        if (!row) {
            Engine::Journey::Log("power error " + wanted + " no such power");
        }
    } else if (!table.GetDatabase().empty()) {
        row = table.GetDatabase().front();
    }
    if (row) {
        levelPowerState = std::make_shared<PowerState>(row);
    }
}

bool GXGame::CheckForPowerUsage() {
    if (!levelPowerState || !levelPowerState->IsCharged() || !CanAcceptUserInput(true)) {
        return false;
    }
    auto* script = dynamic_cast<GXPowerScript*>(levelPowerState->GetTriggerScript());
    if (!script) {
        const PowerData* pd = levelPowerState->powerData();
        Engine::Journey::Log("power error " + PowerId(levelPowerState.get()) + " no power script \"" +
                             (pd ? pd->PowerScript() : std::string()) + "\"");
    }
    UsePower(levelPowerState.get(), script);
    return true;
}

void GXGame::UsePower(PowerState* ps, GXPowerScript* triggerScript) {
    ++powerUseCount;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::Instance()) {
        analytics->TrackBattleAction("use power");
    }
    StartRoutine(UsePowerCoroutine(ps, triggerScript));
}

void GXGame::HoldBoard() {
    PZGame* driver = PowerDriver();
    if (!driver) {
        return;
    }
    // The board's test for finished destruction stays false for the script's first frames.
    driver->IncrementDestroyBlockCount();
    driver->StartRoutine([]() -> Engine::Routine {
        co_await Engine::NextFrame{};
        co_await Engine::NextFrame{};
        if (PZGame* d = PowerDriver()) {
            d->DecrementDestroyBlockCount();
        }
    });
}

void GXGame::HoldTurnCount() {
    const PZGame* driver = PowerDriver();
    powerTurnCount_ = driver ? std::optional<int>(driver->GetTurnCount()) : std::nullopt;
}

void GXGame::GiveBackPowerTurns() {
    // Each drop the board settles ends one of its turns; a power's are not the player's moves.
    if (PZGame* driver = PowerDriver(); driver && powerTurnCount_) {
        driver->AddTurnCount(*powerTurnCount_ - driver->GetTurnCount());
    }
    powerTurnCount_.reset();
}

Engine::Routine GXGame::UsePowerCoroutine(PowerState* ps, GXPowerScript* triggerScript) {
    HoldTurnCount();
    currentPowerState = ps;
    powerHitCount = 0;
    powerConvertCount = 0;
    powerDoneStarted_ = false;
    HoldBoard();
    SetGameState(GameState::UsingPower);
    const auto dropped = [](bool ignoreAnimation) {
        const PZGameBoard* board = PZGameBoard::Instance();
        return !board || board->IsDoneDroppingBlocks(ignoreAnimation, false);
    };
    while (!dropped(true)) {
        co_await Engine::NextFrame{};
    }
    const std::string id = PowerId(ps);
    const PowerData* pd = ps ? ps->powerData() : nullptr;
    const TriggerScriptData* tsd = pd ? pd->GetTriggerScriptData() : nullptr;
    auto values = std::make_shared<AbilityTriggerScript::ParameterValues>();
    if (ps) {
        *values =
            ps->BuildParameterValues(ScriptTriggerType::ActiveAbility, tsd, nullptr,
                                     pd ? std::optional<std::string>(pd->Name()) : std::nullopt,
                                     tsd ? std::optional<std::string>(tsd->Instructions()) : std::nullopt,
                                     [this] { UsePowerDoneCallback(); });
    }
    std::size_t targetCount = 0;
    bool failed = !triggerScript;
    if (triggerScript) {
        // A parameter that names no value or does not parse ends the script's use here; the level
        // still lets the board refill and goes on.
        try {
            targetCount = triggerScript->GetTargets(*values).size();
        } catch (const std::exception& error) {
            Engine::Journey::Log("power error " + id + " " + error.what());
            failed = true;
        }
    }
    // A script's choice of targets may use up the frame's time; the board's next checks get a
    // frame of their own then.
    if (OrvCore::OrvCoroutineManager* slicer = OrvCore::OrvCoroutineManager::Instance();
        slicer && slicer->ShouldYield()) {
        co_await Engine::NextFrame{};
    }
    while (!dropped(false)) {
        co_await Engine::NextFrame{};
    }
    if (ps) {
        ps->ClearPowerCharge();
    }
    if (failed) {
        UsePowerDoneCallback();
        co_return;
    }
    Engine::Journey::Log("power use " + id + " script=" + (pd ? pd->PowerScript() : std::string()) +
                         " targets=" + std::to_string(targetCount));
    try {
        triggerScript->TriggerWithCallback(*values);
    } catch (const std::exception& error) {
        Engine::Journey::Log("power error " + id + " " + error.what());
        UsePowerDoneCallback();
    }
}

void GXGame::UsePowerDoneCallback() {
    // A script that calls back twice (or fails after calling back) ends the power once.
    if (powerDoneStarted_) {
        return;
    }
    powerDoneStarted_ = true;
    StartRoutine(UsePowerDoneCoroutine());
}

Engine::Routine GXGame::WaitForDriverToRest() {
    while (!DriverRests()) {
        co_await Engine::NextFrame{};
    }
}

Engine::Routine GXGame::UsePowerDoneCoroutine() {
    // The script's own drop runs its road to the end first, so every run counts the same turns.
    co_await WaitForDriverToRest();
    PZGame* driver = PowerDriver();
    if (driver) {
        driver->DropBlocks(false, false, false, false, false);
    }
    while (PZGameBoard::Instance() && !PZGameBoard::Instance()->IsDoneDroppingBlocks(true, false)) {
        co_await Engine::NextFrame{};
    }
    driver = PowerDriver();
    PZGameBoard* board = PZGameBoard::Instance();
    if (driver && board && driver->gameMode == PZGame::GameMode::Tap1ToMatch2 && board->CheckForBottomDestroyedBlocks()) {
        driver->nextStateAfterDropBlocks = PZGame::PuzzleState::DropBlocksDone;
        driver->SetPuzzleState(PZGame::PuzzleState::DestroyBottomDestroyedBlocks, true);
        while (PowerDriver() && PowerDriver()->GetPuzzleState() != PZGame::PuzzleState::DropBlocksDone) {
            co_await Engine::NextFrame{};
        }
    }
    co_await WaitForDriverToRest();
    if (PZGame* d = PowerDriver()) {
        d->UpdateMatchedGemIcons(false);
    }
    GiveBackPowerTurns();
    const GXGameBoard* levelBoard = GXGameBoard::Instance();
    Engine::Journey::Log("power done " + PowerId(currentPowerState) + " hit=" + std::to_string(powerHitCount) +
                         " converted=" + std::to_string(powerConvertCount) + " score=" + std::to_string(levelBoard ? levelBoard->score : 0) +
                         " moves_left=" + std::to_string(GetMovesLeft()));
    currentPowerState = nullptr;
    if (!CheckForEndGame()) {
        SetTurn();
    }
}

} // namespace GXProto
