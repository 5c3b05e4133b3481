// The race game's entry point. Until the race is built this holds the least of it: the request to
// start a race is recorded for the race scene to take (with no racers it uses its debug racers).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/model/MatchMode.h"
#include "services/ads/QFAdsPlacementType.h"

class BattleGameZU {
public:
    struct BattleRequest {
        MatchMode matchMode = MatchMode::PVE;
        // Unique ids of the racers; none given means the debug racers.
        std::optional<std::vector<std::string>> racers;
        QFAdsPlacementType adPlacement = QFAdsPlacementType::Invalid;
    };

    static void GoToBattle(MatchMode matchMode, std::optional<std::vector<std::string>> racers,
                           QFAdsPlacementType adPlacement);

    // The last race asked for, until the race scene takes it.
    static inline std::optional<BattleRequest> PendingBattle;
};
