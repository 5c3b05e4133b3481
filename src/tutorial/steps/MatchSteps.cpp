// The tutorial steps that act on a running match: pausing it and time, the race's quick-time
// event, turbo, tap display, car sound and steer waits, and, on the battle scene's match, the
// user side's ability meters and the cant-lose flag.
#include <cctype>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "core/data/DataTables.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "session/tutorial/ITutorialMatch.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"

namespace {

// Whether time was stopped by a step, so that only a scale the tutorial set is given back.
bool sTimePausedByTutorial = false;

std::string Lower(std::string_view text) {
    std::string out(Engine::Trim(text));
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The match the battle scene registered; none outside it or beside a race.
IBattleGame* RegisteredBattleGame() {
    return BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance()->BattleGame() : nullptr;
}

} // namespace

void TutorialController::RestoreMatchFlags() {
    IsBattlePaused = false;
    IsBattleUserInputDisabled = false;
    sEnableInputFrames = -1;
    sSteerWaitState = nullptr;
    sSteerWaitDirection = 0;
    if (sTimePausedByTutorial) {
        sTimePausedByTutorial = false;
        Engine::Time::SetTimeScale(1.0f);
    }
}

bool TutorialController::TimePausedByTutorial() {
    return sTimePausedByTutorial;
}

void TutorialController::SetMatch(ITutorialMatch* match) {
    sMatch = match;
    if (!match) {
        RestoreMatchFlags();
    }
}

void TutorialController::DropSteerWait() {
    sSteerWaitState = nullptr;
    sSteerWaitDirection = 0;
}

void TutorialController::OnTutorialSteer(int direction) {
    TutorialState* waiting = sSteerWaitState;
    if (!waiting || direction != sSteerWaitDirection) {
        return;
    }
    sSteerWaitState = nullptr;
    sSteerWaitDirection = 0;
    // The wait belongs to the step whose panel asked for it; once that panel has closed the
    // steer means nothing to the tutorial.
    const TutorialPanel* panel = TutorialPanel::Current();
    if (sActive != waiting || (panel && !panel->isTutorialPanelOpen && !waiting->Text.empty())) {
        return;
    }
    AdvanceTutorialState();
}

void TutorialController::RegisterMatchSteps() {
    sActions["PauseBattle"] = [](const Param&) { IsBattlePaused = true; };
    sActions["UnpauseBattle"] = [](const Param&) { IsBattlePaused = false; };
    sActions["PauseTime"] = [](const Param&) {
        sTimePausedByTutorial = true;
        Engine::Time::SetTimeScale(0.0f);
    };
    sActions["UnpauseTime"] = [](const Param&) {
        sTimePausedByTutorial = false;
        Engine::Time::SetTimeScale(1.0f);
    };
    // A step that hands one call to the running match, and does nothing without one.
    auto onMatch = [](void (*call)(ITutorialMatch&)) {
        return [call](const Param&) {
            if (sMatch) {
                call(*sMatch);
            }
        };
    };
    sActions["FinishQTE"] = onMatch([](ITutorialMatch& m) { m.FinishQTEInTutorial(); });
    sActions["TriggerTurbo"] = onMatch([](ITutorialMatch& m) { m.UseTurbo(); });
    sActions["AllowTurbo"] = onMatch([](ITutorialMatch& m) { m.AllowTurbo(true); });
    sActions["TurnOnTutorialTapDisplay"] = onMatch([](ITutorialMatch& m) { m.ShowTapScreenDisplay(true); });
    sActions["TurnOffTutorialTapDisplay"] = onMatch([](ITutorialMatch& m) { m.ShowTapScreenDisplay(false); });
    sActions["TurnOffVehicleAudio"] = onMatch([](ITutorialMatch& m) { m.SetPlayerVehicleAudio(false); });
    sActions["TurnOnVehicleAudio"] = onMatch([](ITutorialMatch& m) { m.SetPlayerVehicleAudio(true); });
    // The battle steps act on the battle scene's match; a race registers none, so they do nothing
    // there.
    sActions["ChargeAllPlayerAbility"] = [](const Param&) {
        IBattleGame* game = RegisteredBattleGame();
        if (!game) {
            return;
        }
        for (PlayerState* player : IBattleGameExtensions::GetUserPlayers(*game)) {
            if (!player) {
                continue;
            }
            for (const auto& ability : player->AbilitySet) {
                if (ability) {
                    ability->FillAbilityMeter(static_cast<float>(ability->GetMaxFillAmount()), false);
                }
            }
        }
    };
    auto steerWait = [](int direction) {
        return [direction](const Param&) {
            if (!sMatch || !sActive) {
                return;
            }
            sSteerWaitState = sActive;
            sSteerWaitDirection = direction;
            sMatch->WaitForTutorialSteer(direction);
        };
    };
    sActions["WaitForLeftSteer"] = steerWait(-1);
    sActions["WaitForRightSteer"] = steerWait(1);
    sActions["SetCantLose"] = [](const Param& param) {
        IBattleGame* game = RegisteredBattleGame();
        if (!game || !param) {
            return;
        }
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(*param, ',', true);
        if (pieces.size() < 3) {
            Engine::Debug::LogError("SetCantLose expects a side, an index and a flag: " + *param);
            return;
        }
        const int team = Lower(pieces[0]) == "user" ? OrvCore::PlayerType::User().Index()
                                                    : OrvCore::PlayerType::Opponent().Index();
        int index = -1;
        try {
            index = std::stoi(std::string(Engine::Trim(pieces[1])));
        } catch (const std::exception&) {
            index = -1;
        }
        const std::vector<PlayerState*> players = game->GetTeamPlayers(team);
        // A position outside the team names nobody.
        if (index < 0 || index >= static_cast<int>(players.size()) || !players[std::size_t(index)]) {
            Engine::Debug::LogError("SetCantLose names no player of that team: " + *param);
            return;
        }
        players[std::size_t(index)]->cantLose = Lower(pieces[2]) == "true";
    };
    sConditions["IsFinisherSelected"] = [](const Param&) { return true; };
    sConditions["IsNonFinisherAbilityReady"] = [](const Param&) { return true; };
    sConditions["IsNonFinisherAbilitySelected"] = [](const Param&) { return false; };
}
