// What the tutorial's match steps ask of the running match. The match that runs sets itself with
// TutorialHooks::SetMatch and clears itself when it ends; without one the steps do nothing.
#pragma once

class ITutorialMatch {
public:
    virtual ~ITutorialMatch() = default;

    // Presses the current quick-time event's button for the player, judged as a tap.
    virtual void FinishQTEInTutorial() = 0;
    // The player's car tries its turbo (the match refuses it when it cannot run now).
    virtual void UseTurbo() = 0;
    virtual void AllowTurbo(bool allow) = 0;
    virtual void ShowTapScreenDisplay(bool show) = 0;
    virtual void SetPlayerVehicleAudio(bool on) = 0;
    // The steering control waits for a steer that way (-1 left, 1 right) and then calls
    // TutorialHooks::OnTutorialSteer.
    virtual void WaitForTutorialSteer(int direction) = 0;
};
