// The advert manager. Only the interstitial request of the loading screen exists yet; there is no
// advert network, so a request is recorded and nothing is shown.
#pragma once
#include <vector>

enum class QFAdsPlacementType { Invalid = 0, Interstitial = 6, PreRace = 8, PostRace = 9 };

class QFAdsManager {
public:
    static void ShowInterstitial(QFAdsPlacementType placement) { requested.push_back(placement); }
    // Interstitials asked for, in order.
    static inline std::vector<QFAdsPlacementType> requested;
};
