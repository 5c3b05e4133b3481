// Makes the Fight Card feature count as present for one test, so a character in a card is held
// by it; restores the game's answer on leaving.
#pragma once
#include <functional>
#include <utility>

#include "characters/CharacterModelHooks.h"

namespace Testing {

struct FightCardPresent {
    std::function<bool()> saved;
    FightCardPresent() {
        CharacterModelHooks::EnsureInstalled();
        saved = CharacterModelHooks::FightCardFeatureExists;
        CharacterModelHooks::FightCardFeatureExists = [] { return true; };
    }
    ~FightCardPresent() { CharacterModelHooks::FightCardFeatureExists = std::move(saved); }
    FightCardPresent(const FightCardPresent&) = delete;
    FightCardPresent& operator=(const FightCardPresent&) = delete;
};

} // namespace Testing
