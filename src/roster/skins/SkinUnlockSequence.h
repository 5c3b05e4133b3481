// The order of a new-skin presentation, apart from its screen: for each skin its icon is loaded,
// the start tween plays and the skin is marked presented; then the presentation closes. Continue
// runs every skin's unlock at once and closes. The close is the screen's own and always closes (a
// close that waited for an idle screen stack would leave the presentation open and the skin screen
// never told). An icon the image already shows is not loaded again and counts as arrived, so two
// skins sharing one icon do not stop the presentation.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SkinUnlockSteps {
    // Starts loading the skin's icon and calls arrived when it shows; answers false when no load
    // started (the image already shows that file), in which case arrived is never called.
    std::function<bool(const std::string& skinID, std::function<void()> arrived)> loadIcon;
    // Plays the start tween and calls ended when it has.
    std::function<void(std::function<void()> ended)> playStartTween;
    // Marks the skin presented (and drops its mark when its racer already wears it).
    std::function<void(const std::string& skinID)> unlockSkin;
    std::function<void()> close;
};

class SkinUnlockSequence {
public:
    SkinUnlockSequence(std::vector<std::string> skinIDs, SkinUnlockSteps steps);

    void Start();
    // Skips to the end: every skin not yet unlocked is, then the presentation closes.
    void Continue();

    bool Closed() const { return closed_; }
    // The skin being shown; the count of skins once all are done.
    std::size_t Current() const { return current_; }

private:
    void ShowCurrent();
    void Unlock();
    void Close();

    std::vector<std::string> skinIDs_;
    SkinUnlockSteps steps_;
    std::size_t current_ = 0;
    std::size_t unlocked_ = 0;
    bool closed_ = false;
    // Replaced on every step, so a late icon or tween end of a skipped step does nothing.
    std::shared_ptr<int> stepToken_ = std::make_shared<int>(0);
};
