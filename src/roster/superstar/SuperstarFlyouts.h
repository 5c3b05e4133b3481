// The four panels that slide in over the superstar hub's stand: level-up, promote, gear and
// parts. The hub opens and closes them, one at a time. The gear panel keeps what it was filled
// with, so the hub and its tests can see it; the level-up, promote and parts panels have their own
// files.
#pragma once
#include <functional>
#include <memory>

#include "engine/objects/Component.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "roster/parts/CharacterPartsFlyout.h"
#include "roster/promote/CharacterPromoteFlyout.h"
#include "ui/screens/UIScreen.h"

class CharacterItem;

// What a promotion changed, handed by the promote flows to the hub they open.
class PromoteChangeData {
public:
    virtual ~PromoteChangeData() = default;
    // The rarity after the promotion and the gains it brings.
    int targetRank = 0;
    int deltaPower = 0;
    int deltaAttack = 0;
    int deltaHealth = 0;
};

// The gear panel takes the hub's screen info ("infoCharacter": the racer) and has a focus step of
// its own for the hub's focus.
class RosterSuperstarGearController : public Engine::Behaviour {
public:
    void Populate(UIScreen::InfoPtr info) { screenInfo = std::move(info); }
    void FocusFlyout() { ++focusCount; }
    UIScreen::InfoPtr screenInfo;
    int focusCount = 0;
};

