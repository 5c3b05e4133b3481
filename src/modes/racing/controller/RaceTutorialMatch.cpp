#include "modes/racing/controller/RaceTutorialMatch.h"

#include <string>

#include "engine/util/Journey.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/hud/RaceHudWidgets.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RacingGame.h"
#include "session/tutorial/TutorialHooks.h"

RaceTutorialMatch::~RaceTutorialMatch() {
    Leave();
}

void RaceTutorialMatch::Join() {
    TutorialHooks::SetMatch(this);
}

void RaceTutorialMatch::Leave() {
    steerWait_ = 0;
    tapScreenDisplay_ = false;
    if (Joined()) {
        TutorialHooks::SetMatch(nullptr);
    }
}

bool RaceTutorialMatch::Joined() const {
    return TutorialHooks::GetMatch() == this;
}

void RaceTutorialMatch::Update() {
    if (steerWait_ == 0) {
        return;
    }
    // The tutorial dropped the wait (its step ended or its flags were restored).
    if (TutorialHooks::sSteerWaitDirection != steerWait_) {
        steerWait_ = 0;
        return;
    }
    // The HUD's steering sets how far is far enough; a race without one uses the default.
    const float threshold =
        SteeringUI::HasInstance() ? SteeringUI::Instance()->TutorialSteerThreshold : kTutorialSteerThreshold;
    const ZUProto::RacingGameVehicle* player = race_.PlayerCar();
    if (player && player->SteeringPosition * float(steerWait_) >= threshold) {
        const int direction = steerWait_;
        steerWait_ = 0;
        TutorialHooks::OnTutorialSteer(direction);
    }
}

void RaceTutorialMatch::FinishQTEInTutorial() {
    ZUProto::RacingGame* race =
        ZUProto::RacingGame::HasInstance() ? ZUProto::RacingGame::Instance() : nullptr;
    ZUProto::ZUUIQTEJudge* judge = race ? race->QTE().judge : nullptr;
    if (!judge || !judge->IsShowingQTE()) {
        return;
    }
    // Judged as the player's own tap at this moment. A tap the judge refuses (the start line
    // before its zones) would leave a QTE held by stopped time on screen for good: it ends green.
    if (!judge->OnQTEButtonPressed(race->Now())) {
        judge->FinishFrozen(race->Now());
    }
}

void RaceTutorialMatch::UseTurbo() {
    ZUProto::RacingGameVehicle* player = race_.PlayerCar();
    if (player && player->UseTurbo()) {
        race_.TurboUsed();
    }
}

void RaceTutorialMatch::AllowTurbo(bool allow) {
    race_.AllowTurbo(allow);
}

void RaceTutorialMatch::ShowTapScreenDisplay(bool show) {
    tapScreenDisplay_ = show;
    if (BattleHudControllerZU::HasInstance()) {
        BattleHudControllerZU::Instance()->ShowTapScreenDisplay(show);
    }
}

void RaceTutorialMatch::SetPlayerVehicleAudio(bool on) {
    if (on) {
        race_.TurnOnPlayerVehicleAudio();
    } else {
        race_.TurnOffPlayerVehicleAudio();
    }
}

void RaceTutorialMatch::WaitForTutorialSteer(int direction) {
    steerWait_ = direction < 0 ? -1 : 1;
    Engine::Journey::Log(std::string("tutorial steer wait ") + (steerWait_ < 0 ? "left" : "right"));
    if (SteeringUI::HasInstance()) {
        SteeringUI::Instance()->WaitForTutorialSteer(steerWait_);
    }
}
