// The four panels that slide in over the superstar hub's stand: level-up, promote, gear and
// parts. The hub opens and closes them, one at a time. Each panel has its own files.
#pragma once
#include <functional>
#include <memory>

#include "engine/objects/Component.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "roster/levelup/CharacterLevelUpFlyout.h"
#include "roster/parts/CharacterPartsFlyout.h"
#include "roster/promote/CharacterPromoteFlyout.h"
#include "ui/screens/UIScreen.h"

class AbilityItem;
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
    // The moves the next rarity brings or raises, when it does.
    std::shared_ptr<AbilityItem> activeAbility, passiveAbility;
};


