// When the pictures of --screenshots are taken. A journey line asks for a picture; the picture
// waits until what it is of has settled, so that it shows the screen as the player sees it: a
// pushed screen once its push is over (built, its show transition and the bars' transitions
// ended, no fade running or dark panel up), the finish screen once it offers its buttons, a race
// phase once the tutorial's dialog of that moment has come in or gone. A picture whose moment
// does not come within its patience is taken anyway. At the end of a run the exit picture waits,
// a little while at most, for the fades to end.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ScreenPictures {

// Whether a full-screen fade or the front end's dark panel is coming in or going out.
bool FadeMoving();
// The same, or the dark panel is up (the front end walks to a screen under it).
bool FadeRunning();
// Whether the pushed screen of that short name is on show: the screen manager has no push under
// way, the screen's show transition and the title and bottom bars' transitions have ended and no
// fade is running. A screen that is gone or covered by a later one counts as settled: it will be
// seen no better.
bool ScreenSettled(const std::string& shortName);
// Whether the finish screen has presented its result: its buttons are up and its reward tiles
// revealed. No finish screen counts as settled.
bool FinishSettled();

// Whether no tutorial dialog is coming in or going out.
bool TutorialPopupSettled();

class Schedule {
public:
    // take(what) writes the picture named after what caused it.
    using Take = std::function<void(const std::string& what)>;
    // Seconds of unscaled time a picture waits for its moment at most; the exit's wait for the
    // fades is bounded the same way.
    static constexpr float kPushPatience = 10.0f; // also a race phase's
    static constexpr float kFinishPatience = 30.0f;
    static constexpr float kExitPatience = 5.0f;

    explicit Schedule(Take take) : take_(std::move(take)) {}

    // Queues the picture a journey line asks for (a screen push, a popup, a race phase, the
    // finish screen's XP line); other lines ask for none, and none is asked for once the run is
    // to end.
    void OnJourneyLine(const std::string& line);
    // At the end of every frame: takes each queued picture whose moment has come, in the order
    // they were asked for.
    void AfterFrame();
    // Whether a picture waits for its moment (the script waits with it).
    bool Waiting() const { return !queued_.empty(); }
    // Asked each frame once the run is to end: true while the run should go on a little for a
    // queued picture or a running fade, within kExitPatience.
    bool HoldExit();

private:
    struct Picture {
        std::string what;
        std::function<bool()> settled;
        float patience = 0;
        float askedAt = 0;
    };
    Take take_;
    std::vector<Picture> queued_;
    float exitAskedAt_ = -1;
    // The chat panel's first line since its push has been pictured.
    bool chatLinePictured_ = false;
    // A faction's member list has been pictured filled since the last push.
    bool membersPictured_ = false;
};

} // namespace ScreenPictures
