/*
 * Counts the strike variations of each tier and tells whether a variation is barred from an idle
 * position. The counts come from the camera clips when the package awakes and are zero until then.
 */
#include "battle/ui/StrikeAnimPackage.h"

#include <initializer_list>

namespace {
// The highest variation (counting from 1) whose first camera clip is set; 1 when none above it is.
int CountOf(std::initializer_list<const PairedCamAnimationSet*> fromHighest) {
    // With three sets given, the count starts at 4 and drops by one for each empty set: if the
    // fourth is empty and the third is set, the result is 3. Gaps below the highest set are not
    // noticed.
    int variation = int(fromHighest.size()) + 1;
    for (const PairedCamAnimationSet* set : fromHighest) {
        if (!set->P1.empty()) {
            return variation;
        }
        --variation;
    }
    return 1;
}
} // namespace

void StrikeAnimPackage::Awake() {
    const StrikeCamSet& c = Strike_Cam;
    Combo_Variation_Count[0] = CountOf({&c.T01_04, &c.T01_03, &c.T01_02});
    Combo_Variation_Count[1] = CountOf({&c.T02_04, &c.T02_03, &c.T02_02});
    Combo_Variation_Count[2] = CountOf({&c.T03_03, &c.T03_02});
    Combo_Variation_Count[3] = CountOf({&c.T04_03, &c.T04_02});
}

bool StrikeExclusionScript::isExclusionTypeValid(int index, int idle_state) const {
    // The index is a place in the exclusion list, not a tier or variation.
    if (idle_state < 0 || exclusion_list.empty() || index < 0 || index >= int(exclusion_list.size())) {
        return false;
    }
    const exclusion_type type = exclusion_list[std::size_t(index)].type;
    if (idle_state <= 1) {
        return type == exclusion_type::stand;
    }
    if (idle_state <= 3) {
        return type == exclusion_type::corner;
    }
    return type == exclusion_type::ground;
}

bool StrikeExclusionScript::isVarInExclusionList(int tier, int var, int idle_state) const {
    for (std::size_t i = 0; i < exclusion_list.size(); ++i) {
        const StrikeVariationItem& item = exclusion_list[i];
        // The search goes on after a type that does not fit, since one variation may be listed
        // several times with different types.
        if (item.tier == tier && item.var == var && isExclusionTypeValid(int(i), idle_state)) {
            return true;
        }
    }
    return false;
}

bool StrikeExclusionScript::isExclusionListFull(int tier, int var, int idle_state) const {
    (void)tier;
    (void)var;
    (void)idle_state;
    return true;
}

int StrikeExclusionScript::ProcessExclusionList(int tier, int var, int idle_state) const {
    (void)tier;
    (void)idle_state;
    return var;
}
