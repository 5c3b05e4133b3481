// The advert manager. Only the interstitial request of the loading screen exists yet; there is no
// advert network, so a request is recorded and nothing is shown.
#pragma once
#include <vector>

#include "core/analytics/QFAdsPlacementType.h"

class QFAdsManager {
public:
    static void ShowInterstitial(QFAdsPlacementType placement) { requested.push_back(placement); }
    // Interstitials asked for, in order.
    static inline std::vector<QFAdsPlacementType> requested;
};
