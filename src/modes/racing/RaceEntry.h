// The hand-over from the front end to a race. The pre-race screen asks for a race with its racers
// while it holds one count of the input lock; whoever takes the race keeps that count until its
// fade has covered the screen. The default hands the racers to the race controller's battle entry;
// tests install their own.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gear/boosts/MatchMode.h"
#include "services/ads/QFAdsPlacementType.h"
#include "ui/input/InputLock.h"

class CharacterItem;

struct RaceEntryRequest {
    MatchMode matchMode = MatchMode::PVE;
    // Index 0 is the player's racer, then the opponents.
    std::vector<std::shared_ptr<CharacterItem>> racers;
    QFAdsPlacementType adPlacement = QFAdsPlacementType::Invalid;
    // The pre-match screen sent the start request itself and loads the battle scene on its
    // reply: the race only takes its racers.
    bool startSent = false;
};

namespace RaceEntry {
using Entry = std::function<void(RaceEntryRequest request, InputLock::Scope lock)>;
// Replaces the entry; an empty one restores the default.
void Install(Entry entry);
void Enter(RaceEntryRequest request, InputLock::Scope lock);
} // namespace RaceEntry
