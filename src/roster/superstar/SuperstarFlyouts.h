// The four panels that slide in over the superstar hub's stand: level-up, promote, gear and
// parts. The hub opens and closes them, one at a time; what each panel offers comes with its own
// screen work. Until then each keeps what it was filled with, so the hub and its tests can see it.
// The level-up panel has its own file.
#pragma once
#include <functional>
#include <memory>

#include "engine/objects/Component.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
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

// Both panels take the hub's screen info ("infoCharacter": the racer) and have a focus step of
// their own for the hub's focus.
class RosterSuperstarGearController : public Engine::Behaviour {
public:
    void Populate(UIScreen::InfoPtr info) { screenInfo = std::move(info); }
    void FocusFlyout() { ++focusCount; }
    UIScreen::InfoPtr screenInfo;
    int focusCount = 0;
};

class CharacterPartsFlyout : public Engine::Behaviour {
public:
    void Populate(UIScreen::InfoPtr info) { screenInfo = std::move(info); }
    void FocusFlyout() { ++focusCount; }
    UIScreen::InfoPtr screenInfo;
    int focusCount = 0;
};
