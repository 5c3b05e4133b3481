// A clock of the match's HUD: a period label and a time. Used for the game clock, the shot clock
// and the simulation view's clock. A new time rolls to its value over at most 0.8 s; a clock with
// time left never reads zero.
#pragma once
#include "content/audio/OrvSoundPlayer.h"
#include "engine/ui/Text.h"
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class TextLabel;
}

class GameClockTile : public Engine::Behaviour {
public:
    static constexpr float tweenDurationSeconds = 0.8f;

    Engine::Ref<Engine::TextLabel> val_GamePeriod;
    Engine::Ref<Engine::TextLabel> val_Time;
    // None plays nothing.
    OrvCore::OrvSoundPlayer::Clip buzzerSound;
    // Seconds with tenths ("24.0") instead of minutes and seconds ("12:00").
    bool ShowSplitSeconds = false;
    // The game clock writes "basketball hud clock <text>" whenever its text settles.
    bool logsJourney = false;
    float secondsDisplayed = 0;

    // The ordinal of the period ("4th") with addSuffix, else the plain number.
    void SetGamePeriod(int gamePeriod, bool addSuffix);
    // The text as it stands (the overtime caption).
    void SetGamePeriod(const std::string& text);
    // Rolls to the value when animated and the clock is on screen, else shows it at once. A
    // negative or not-a-number value is a data fault: 0 is shown.
    void SetSecondsRemaining(float seconds, bool animate);
    void DisplaySecondsRemaining(float seconds, bool avoidZero);
    void PlayBuzzerSound();
    // A clock hidden mid-roll has its roll stopped with it: it no longer counts as rolling.
    bool IsTweening() const { return rolling_ && roll_.IsRunning(); }

    // The text a clock shows for seconds; shown receives the value after the zero rule.
    static std::string FormatSeconds(float seconds, bool splitSeconds, bool avoidZero, float* shown = nullptr);
    // How long a roll from one value to another takes.
    static float RollDuration(float from, float to);

    // The roll itself, from the value shown to the target; SetSecondsRemaining starts it.
    Engine::Routine DisplaySecondsRemainingAsync(float target);

private:
    void Settled();
    Engine::RoutineHandle roll_;
    bool rolling_ = false;
    std::string loggedText_;
};
