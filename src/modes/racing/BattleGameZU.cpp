#include "modes/racing/BattleGameZU.h"

#include <string>

#include "engine/util/Log.h"

void BattleGameZU::GoToBattle(MatchMode matchMode, std::optional<std::vector<std::string>> racers,
                              QFAdsPlacementType adPlacement) {
    Engine::Debug::Log("race requested, mode " + std::to_string(int(matchMode)));
    PendingBattle = BattleRequest{matchMode, std::move(racers), adPlacement};
}

std::map<std::string, std::string> BattleGameZU::GetTrackPickups() const {
    return {{"SoftCurrency",
             "[" + std::to_string(NumCoinsPickedUp) + "," + std::to_string(TotalCoinPickups) + "]"}};
}
