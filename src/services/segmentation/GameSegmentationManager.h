// The player's segmentation variables. Only what the feature gates need exists yet: whether the
// variables have arrived and the player's gate words.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

class GameSegmentationManager : public OrvCore::DetachedSingleton<GameSegmentationManager> {
public:
    // An update of the variables has been applied since the last reset.
    bool IsReady = false;
    // IsFeatureActive has been asked at least once.
    bool AreGatesInUse = false;
    bool AreBlueprintVariantsSet = false;
    // The gate words of the player's segment, each possibly with a leading "!".
    std::vector<std::string> FeatureGates;

    // The advert placements of the player's segment (values of QFAdsPlacementType).
    std::vector<int> AdvertPlacements;

    // Whether FeatureGates holds exactly this text.
    bool IsFeatureActive(std::string_view gate);
    void ResetIsReady();
    // Whether the player's segment has the placement.
    bool IsAdvertPlacementActive(int placement) const;
};
