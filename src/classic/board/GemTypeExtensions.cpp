/*
 * Yields a gem type's members from a coroutine, computing each one only when the walk asks;
 * ToVector drains one fresh walk into a list.
 */
#include "classic/board/GemTypeExtensions.h"

namespace GemTypeExtensions {

Engine::Generator<GemType> GemTypeSequence::Make(GemType gemType, bool expandRainbow) {
    if (gemType == GemType::None || IsColoredGem(gemType) || (gemType == GemType::Rainbow && !expandRainbow)) {
        co_yield gemType;
        co_return;
    }
    for (const auto& member : Engine::EnumTraits<GemType>::members) {
        // One shared bit is enough, so a declared combination overlapping gemType is yielded too.
        if (member.value != GemType::Rainbow && (int(member.value) & int(gemType)) != 0) {
            co_yield member.value;
        }
    }
}

std::vector<GemType> GemTypeSequence::ToVector() const {
    std::vector<GemType> out;
    for (GemType type : Walk()) {
        out.push_back(type);
    }
    return out;
}

} // namespace GemTypeExtensions
