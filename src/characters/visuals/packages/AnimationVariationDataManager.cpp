/*
 * Picks the asset to play for an animation from the alternatives listed on its table row.
 * GetVariations narrows the row's list in stages, by first type, then override, then second type,
 * and GetAssetName draws one of the survivors at random. The second type is a preference that is
 * dropped when no row of the first type has it, while the first type and the override are strict.
 */
#include "characters/visuals/packages/AnimationVariationDataManager.h"

#include "core/data/TableInstance.h"

// Emits the code that the header's extern template lines promise; without these two the users of
// the table would not link. The base is named separately because instantiating a derived class
// does not instantiate its base's members.
template class OrvCore::DataManagerCore<AnimationVariationDataManager, AnimationVariationData>;
template class OrvCore::DataManagerV2<AnimationVariationDataManager, AnimationVariationData>;

#include <algorithm>
#include <cmath>

#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {
bool Lists(const AnimationVariationData::VariationData& v, const std::string& type2) {
    return std::find(v.VariationType2.begin(), v.VariationType2.end(), type2) != v.VariationType2.end();
}
} // namespace

// The returned pointers point into Variations, so they hold until that vector is changed or the
// row goes away.
std::vector<const AnimationVariationData::VariationData*>
AnimationVariationData::GetVariations(const std::string& variationType, const std::string& variationType2,
                                      const std::string& overrideID) const {
    std::vector<const VariationData*> kept;
    bool secondTypeMatched = false;
    bool ownFound = false;
    for (const VariationData& v : Variations) {
        if (v.AssetName.empty() || (!variationType.empty() && v.VariationType != variationType)) {
            continue;
        }
        // Noted before the override test: an alternative of another superstar still counts.
        if (variationType2.empty() ? v.VariationType2.empty() : Lists(v, variationType2)) {
            secondTypeMatched = true;
        }
        if (v.OverrideID.empty()) {
            kept.push_back(&v);
        } else if (v.OverrideID == overrideID) {
            kept.push_back(&v);
            ownFound = true;
        }
    }
    if (kept.empty()) {
        return kept;
    }
    if (!overrideID.empty() && ownFound) {
        std::erase_if(kept, [](const VariationData* v) { return v->OverrideID.empty(); });
    }
    if (!secondTypeMatched) {
        Engine::Debug::Log("Could not find any match for variationType2 '" + variationType2 +
                           "'.  Falling back to one of the non-matches.");
        return kept;
    }
    // Can empty the list: if the one row with the wanted second type belongs to another override,
    // it set the flag above but was not kept, and the general rows without that type are removed
    // here.
    std::erase_if(kept, [&](const VariationData* v) {
        return variationType2.empty() ? !v->VariationType2.empty() : !Lists(*v, variationType2);
    });
    return kept;
}

std::string AnimationVariationData::GetAssetName(const std::string& variationType,
                                                 const std::string& variationType2,
                                                 const std::string& overrideID) const {
    const std::vector<const VariationData*> candidates = GetVariations(variationType, variationType2, overrideID);
    if (candidates.empty()) {
        Engine::Debug::LogError("DATA ERROR: could not find any valid asset for animation '" + id + "': '" +
                                variationType + "' with override: '" + overrideID + "'");
        return "";
    }
    const float r = Engine::Random::value();
    // With 3 candidates, r = 0.5 gives floor(1.4995) = 1, and even r = 1 gives 2, not 3. The min
    // below covers lists so long that float rounding swallows the 0.001.
    const auto index = static_cast<std::size_t>(std::floor((float(candidates.size()) - 0.001f) * r));
    return candidates[std::min(index, candidates.size() - 1)]->AssetName;
}
