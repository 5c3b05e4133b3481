// The strike animation sets of an animation-driven fight: paired clips for the two fighters and
// the camera, by tier and variation, and a character's list of variations it cannot play from
// some idle positions. Clips are clip names; empty means unset.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/objects/Component.h"

struct PairedAnimationSet {
    std::string A;
    std::string B;
};

struct PairedCamAnimationSet {
    std::string P1;
    std::string P2;
};

class StrikeAnimPackage : public Engine::Behaviour {
public:
    // Tier and variation: four variations in tiers 1 and 2, three in tiers 3 and 4.
    template <class S> struct Sets {
        S T01_01, T01_02, T01_03, T01_04;
        S T02_01, T02_02, T02_03, T02_04;
        S T03_01, T03_02, T03_03;
        S T04_01, T04_02, T04_03;
    };
    using StrikeSet = Sets<PairedAnimationSet>;
    using StrikeCamSet = Sets<PairedCamAnimationSet>;

    StrikeSet Strike_J;
    StrikeSet Strike_K;
    StrikeCamSet Strike_Cam;
    // Variations per tier, from the camera set: the highest variation whose first camera clip is set.
    std::array<int, 4> Combo_Variation_Count{};

    void Awake() override;
    const std::array<int, 4>& GetComboVariationCount() const { return Combo_Variation_Count; }
};

class StrikeAnimationPackage : public Engine::Behaviour {
public:
    struct StrikeSet {
        std::string A;
        std::string B;
        std::string Cam;
    };
    StrikeSet Strike_T01_01, Strike_T01_02, Strike_T02_01, Strike_T02_02;
    StrikeSet Strike_T03_01, Strike_T03_02, Strike_T04_01, Strike_T04_02;
};

enum class exclusion_type { stand = 0, corner = 1, ground = 2 };

struct StrikeVariationItem {
    std::string name;
    int tier = 0;
    int var = 0;
    exclusion_type type = exclusion_type::stand;
};

// On a character model: the strike variations it cannot play from an idle position.
class StrikeExclusionScript : public Engine::Behaviour {
public:
    std::vector<StrikeVariationItem> exclusion_list;

    // Idle states 0 and 1 stand, 2 and 3 are in the corner, above 3 on the ground; a negative
    // state or an empty list matches nothing.
    bool isExclusionTypeValid(int index, int idle_state) const;
    bool isVarInExclusionList(int tier, int var, int idle_state) const;
    bool isExclusionListFull(int tier, int var, int idle_state) const;
    int ProcessExclusionList(int tier, int var, int idle_state) const;
};
