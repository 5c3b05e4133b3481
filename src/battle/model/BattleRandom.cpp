#include "battle/model/BattleRandom.h"

#include <cmath>

#include "core/OrvRandom.h"
#include "engine/util/Random.h"

int BattleRandom::GetRandomIndex(Engine::RandomStream* rules, int count) {
    if (!rules) {
        return OrvCore::OrvRandom::GetRandomIndex(count);
    }
    // The same shape as the global draw: r in [0, 1], a draw of 1 kept inside the range.
    const double index = std::floor((double(count) - 0.001) * double(rules->value()));
    if (count >= 1 && index > double(count - 1)) {
        return count - 1;
    }
    return index < 0 ? 0 : int(index);
}
