// The tutorial steps that act on a running match: pausing it and time, the race's quick-time
// event, turbo, tap display, car sound and steer waits, and the cant-lose flag.
#include <cctype>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataTables.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPanel.h"
#include "session/tutorial/ITutorialMatch.h"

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
    sActions["ChargeAllPlayerAbility"] = onMatch([](ITutorialMatch& m) { m.ChargeAllPlayerAbility(); });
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
        if (!sMatch || !param) {
            return;
        }
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(*param, ',', true);
        if (pieces.size() < 3) {
            Engine::Debug::LogError("SetCantLose expects a side, an index and a flag: " + *param);
            return;
        }
        const bool userSide = Lower(pieces[0]) == "user";
        int index = -1;
        try {
            index = std::stoi(std::string(Engine::Trim(pieces[1])));
        } catch (const std::exception&) {
            index = -1;
        }
        // A position outside the team names nobody.
        if (index < 0 || index >= sMatch->TeamSize(userSide)) {
            Engine::Debug::LogError("SetCantLose names no player of that team: " + *param);
            return;
        }
        sMatch->SetCantLose(userSide, index, Lower(pieces[2]) == "true");
    };
    sConditions["IsFinisherSelected"] = [](const Param&) { return true; };
    sConditions["IsNonFinisherAbilityReady"] = [](const Param&) { return true; };
    sConditions["IsNonFinisherAbilitySelected"] = [](const Param&) { return false; };
}
