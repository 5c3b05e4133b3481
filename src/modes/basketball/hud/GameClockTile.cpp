/*
 * Turns a number of seconds into clock text and shows it, either at once or as a roll that
 * advances every frame. Both ways go through DisplaySecondsRemaining, which records the value
 * shown, and that record is where the next roll starts. Both end in Settled, so the journey log
 * gets resting values and not the frames between.
 */
#include "modes/basketball/hud/GameClockTile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

float Sane(float seconds) {
    if (std::isnan(seconds) || seconds < 0) {
        Engine::Debug::LogError("DATA ERROR: clock set to " + std::to_string(seconds) + ", 0 shown");
        return 0;
    }
    return seconds;
}

} // namespace

std::string GameClockTile::FormatSeconds(float seconds, bool splitSeconds, bool avoidZero, float* shown) {
    if (std::isnan(seconds) || seconds < 0) {
        seconds = 0;
    }
    // Time left is raised to the smallest value the format can show: 0.4 s reads 0:01, and 0.04 s
    // reads 00.1 with split seconds. An exact zero stays zero.
    if (avoidZero && seconds > std::numeric_limits<float>::denorm_min()) {
        seconds = std::max(seconds, splitSeconds ? 0.1f : 1.0f);
    }
    if (shown) {
        *shown = seconds;
    }
    char text[32];
    if (splitSeconds) {
        // One decimal, rounded, and at least two whole digits: 5.26 reads 05.3.
        std::snprintf(text, sizeof text, "%04.1f", double(seconds));
    } else {
        // Whole seconds are cut, not rounded: 125.9 reads 2:05.
        const long long whole = (long long)(seconds);
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

float GameClockTile::RollDuration(float from, float to) {
    // One second of roll per second of difference, held between 0.1 and 0.8: 24 to 23.5 takes 0.5
    // s, 24 to 12 takes 0.8 s. The lower bound also keeps the roll from dividing by zero when both
    // values are equal.
    return std::min(tweenDurationSeconds, std::max(0.1f, std::fabs(from - to)));
}

void GameClockTile::SetGamePeriod(int gamePeriod, bool addSuffix) {
    if (val_GamePeriod) {
        val_GamePeriod->SetText(addSuffix ? OrvCore::OrvLocalization::GetOrdinalNumber(gamePeriod)
                                          : std::to_string(gamePeriod));
    }
}

void GameClockTile::SetGamePeriod(const std::string& text) {
    if (val_GamePeriod) {
        val_GamePeriod->SetText(text);
    }
}

void GameClockTile::DisplaySecondsRemaining(float seconds, bool avoidZero) {
    float shown = 0;
    const std::string text = FormatSeconds(seconds, ShowSplitSeconds, avoidZero, &shown);
    if (val_Time) {
        val_Time->SetText(text);
    }
    secondsDisplayed = shown;
}

void GameClockTile::SetSecondsRemaining(float seconds, bool animate) {
    seconds = Sane(seconds);
    // A roll still under way would keep writing its own values over the new one.
    if (roll_.IsRunning()) {
        StopRoutine(roll_);
    }
    rolling_ = false;
    if (animate && gameObject()->activeInHierarchy()) {
        rolling_ = true;
        roll_ = StartRoutine(DisplaySecondsRemainingAsync(seconds), "GameClockRoll");
        return;
    }
    DisplaySecondsRemaining(seconds, true);
    Settled();
}

Engine::Routine GameClockTile::DisplaySecondsRemainingAsync(float target) {
    // The target decides the zero rule for the whole roll: on the way to 0 the last frames may
    // already read zero, while a roll to a positive time never does.
    const bool avoidZero = target > std::numeric_limits<float>::denorm_min();
    const float start = secondsDisplayed;
    const float duration = RollDuration(start, target);
    float elapsed = 0;
    while (true) {
        const float t = std::min(1.0f, elapsed / duration);
        DisplaySecondsRemaining(start + (target - start) * t, avoidZero);
        if (t >= 1) {
            break;
        }
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::deltaTime();
    }
    rolling_ = false;
    Settled();
}

void GameClockTile::Settled() {
    if (!logsJourney || !val_Time) {
        return;
    }
    // Setting the same time again, or one that formats to the same text, adds no second log line.
    if (val_Time->text() != loggedText_) {
        loggedText_ = val_Time->text();
        Engine::Journey::Log("basketball hud clock " + loggedText_);
    }
}

void GameClockTile::PlayBuzzerSound() {
    OrvCore::OrvSoundPlayer::PlaySound(buzzerSound, true, false, false, 1.0f, 20, 0.0f);
}
