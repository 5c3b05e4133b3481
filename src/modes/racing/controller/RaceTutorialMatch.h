// The race as the tutorial's running match: the race controller owns one, sets it with the
// tutorial controller while its race runs and clears it when the race ends.
#pragma once
#include "session/tutorial/ITutorialMatch.h"

class BattleGameZU;

class RaceTutorialMatch : public ITutorialMatch {
public:
    // How far the steering must go towards the awaited side before the wait counts as met, when
    // the race has no steering widget to say it (SteeringUI::TutorialSteerThreshold).
    static constexpr float kTutorialSteerThreshold = 0.5f;

    explicit RaceTutorialMatch(BattleGameZU& race) : race_(race) {}
    ~RaceTutorialMatch() override;

    // Becomes the tutorial's match; Leave gives the match up (and with it the match flags),
    // only when this one is still the tutorial's.
    void Join();
    void Leave();
    bool Joined() const;
    // Once per frame, paused or not: a steer the tutorial waits for.
    void Update();

    void FinishQTEInTutorial() override;
    void UseTurbo() override;
    void AllowTurbo(bool allow) override;
    void ShowTapScreenDisplay(bool show) override;
    void SetPlayerVehicleAudio(bool on) override;
    void WaitForTutorialSteer(int direction) override;

    bool TapScreenDisplayShown() const { return tapScreenDisplay_; }
    int SteerWaitDirection() const { return steerWait_; }

private:
    BattleGameZU& race_;
    bool tapScreenDisplay_ = false;
    int steerWait_ = 0;
};
