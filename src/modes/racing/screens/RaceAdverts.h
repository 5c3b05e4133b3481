// The rewarded videos the race screens offer ("PreRace" in place of the entry costs, "PostRace"
// after a win): whether one can be offered, the rewards its row pays, the view record, and one
// watch from the show to its end.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Event.h"
#include "services/ads/QFAdsPlacementType.h"
#include "gear/economy/RewardEntry.h"

namespace RaceAdverts {

// The rewards of the placement's advert reward row, in order; empty without a row. An item no
// table knows is left out of the row with a data error.
std::vector<RewardEntry> Rewards(QFAdsPlacementType placement);
// Whether a video can be offered there: the player's segment offers the placement, the advert
// manager runs, the placement's row pays something, and the player's views there have not
// reached the row's rate.
bool IsAdReady(QFAdsPlacementType placement);
// Whether the first-run tutorial is complete (adverts are not offered before).
bool IsFTUEComplete();
// The analytics event of a surfaced advert, named after the placement.
void TrackSurfaced(QFAdsPlacementType placement);
// Records a watched view in the player's saved advert data and writes the save back.
void RecordAdView(QFAdsPlacementType placement);

// One rewarded video: Show starts it and done runs once with whether the player watched it to
// its reward (false when it could not load or show, or was closed early). Dropping the watch
// stops listening, so a screen that goes away is not called.
class Watch {
public:
    Watch() = default;
    ~Watch();
    // A copy (a screen made from its template) starts with no watch of its own.
    Watch(const Watch&) {}
    Watch& operator=(const Watch& other) {
        if (this != &other) {
            Stop();
            done_ = nullptr;
        }
        return *this;
    }
    // False (and done not called) when no advert manager runs.
    bool Show(QFAdsPlacementType placement, std::function<void(bool watched)> done);
    bool Running() const { return static_cast<bool>(done_); }

private:
    void End(bool watched);
    void Stop();
    std::function<void(bool)> done_;
    Engine::SubscriptionToken finished_ = 0, showing_ = 0, loading_ = 0;
};

} // namespace RaceAdverts
