// The race state machine. So far it holds the least of it: the race phases and the kinds and
// results of quick-time events that the racing helpers name; the phases themselves, the karts'
// steps and the events come with the race.
#pragma once

namespace ZUProto {

class RacingGame {
public:
    enum class RaceState {
        None = 0,
        Initialized = 1,
        CinematicIntro = 2,
        WaitForGas = 3,
        Countdown = 4,
        Racing = 5,
        RaceOver = 6
    };
    enum class QTEType { None = 0, Gas = 1, Shift = 2, Turn = 3, Jump = 4 };
    enum class QTEResult {
        None = 0,
        Fail_TooEarly = 1,
        Success_Yellow = 2,
        Success_Green = 3,
        Fail_TooLate = 4,
        Fail_Interrupted = 5,
    };
    enum class CorneringType { None = 0, Powerslide = 1, Drift = 2 };

    static constexpr float COUNTDOWN_TIME = 4.0f;
};

} // namespace ZUProto
