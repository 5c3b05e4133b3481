/*
 * Supplies the slash-joined prefix ("city" and "save" give "city/save") and a priority comparison
 * that avoids subtraction, which could overflow.
 */
#include "core/features/GameFeature.h"

#include "engine/util/Format.h"

namespace Orv::GameFeatures {

std::string GameFeature::PrefixString(std::string_view s) const {
    return Engine::Format("{0}/{1}", FeatureID(), s);
}

int GameFeature::CompareTo(const GameFeature& other) const {
    const int a = LoadingPriority();
    const int b = other.LoadingPriority();
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace Orv::GameFeatures
