/*
 * A roll draws one value from the rule stream, compares it with the chance read at that moment and
 * stores the outcome, which stays readable until ResetSuccess empties it.
 */
#include "modes/basketball/match/RandomizedAbilityState.h"

#include <algorithm>

#include "engine/util/Format.h"
#include "engine/util/Log.h"

float RandomizedAbilityState::SuccessChance() const {
    if (MaxFillAmount < 1) {
        return successChance_;
    }
    // A meter of 4 filled to 3 gives 0.75; an overfilled one stays at 1.
    return std::clamp(CostFilled / float(MaxFillAmount), 0.0f, 1.0f);
}

void RandomizedAbilityState::SetSuccessChance(float chance) {
    successChance_ = std::clamp(chance, 0.0f, 1.0f);
}

bool RandomizedAbilityState::DetermineSuccess(Engine::RandomStream& rules, float* roll) {
    const float r = rules.value();
    const float chance = SuccessChance();
    IsSuccessful = r <= chance;
    Engine::Debug::Log(Engine::Format("Random chance ability: Is success chance ({0}) >= random value ({1})? {2}",
                                      chance, r, *IsSuccessful ? "True" : "False"));
    if (roll) {
        *roll = r;
    }
    return *IsSuccessful;
}
