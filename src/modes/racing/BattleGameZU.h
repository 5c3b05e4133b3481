// The race game's entry point and the race scene's controller. Until the race is built this holds
// the least of it: the request to start a race is recorded for the race scene to take (with no
// racers it uses its debug racers), and the scene component holds the values the track reads and
// sets.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/MatchMode.h"
#include "core/Singleton.h"
#include "services/ads/QFAdsPlacementType.h"

class BattleGameZU : public OrvCore::Singleton<BattleGameZU> {
public:
    // This controller runs the home screen's background race.
    bool InFrontEnd = false;
    // The tutorial block "Race1" was active when the controller was made.
    bool IsInTutorialRace = false;
    // The lap total the HUD shows; the track sets it when it is set up.
    int DisplayedTotalLapCount = 1;

    // The race's counters for the end statistics.
    int mNumQTEJumpsGreats = 0;
    int mNumQTEDriftGreats = 0;
    int mNumTurboUses = 0;
    int NumCoinsPickedUp = 0;
    // The coin pickups the track holds.
    int TotalCoinPickups = 0;
    int GetNumQTEJumpGreats() const { return mNumQTEJumpsGreats; }
    int GetNumQTEDriftGreats() const { return mNumQTEDriftGreats; }
    int GetNumTurboUses() const { return mNumTurboUses; }
    // "SoftCurrency" -> "[picked up,total]".
    std::map<std::string, std::string> GetTrackPickups() const;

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
