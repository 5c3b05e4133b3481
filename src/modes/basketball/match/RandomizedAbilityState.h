// An ability whose success is rolled: the possession's shot. Its chance is its meter's fill
// ratio, or a stored chance for a meter smaller than 1.
#pragma once
#include <optional>

#include "battle/abilities/AbilityState.h"
#include "engine/util/Random.h"

class RandomizedAbilityState : public AbilityState {
public:
    RandomizedAbilityState() { randomized_ = true; }
    float SuccessChance() const;
    void SetSuccessChance(float chance);
    // Rolls r in [0, 1] from the match's rule stream: successful when r <= the chance.
    bool DetermineSuccess(Engine::RandomStream& rules, float* roll = nullptr);
    void ResetSuccess() { IsSuccessful.reset(); }

    std::optional<bool> IsSuccessful;

private:
    float successChance_ = 0;
};
