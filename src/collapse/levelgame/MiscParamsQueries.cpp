// The level game's queries over its parameter table.
#include <algorithm>
#include <cstdint>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "collapse/levelgame/MiscParams.h"
#include "core/data/MiscParamsHost.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"

namespace GXProto {

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
// A zero divisor gives 0, so a bucket whose CoinValue is 0 adds no coins.
int Divide(int a, int b) { return b == 0 ? 0 : a / b; }
} // namespace

// Fills the buckets in list order. Each takes up to its threshold from what is left and rounds its
// own coins down. With buckets (10, 5) and (20, 10), 25 units give 10 / 5 = 2 and 15 / 10 = 1, so
// 3 coins. Units beyond the last bucket pay nothing, and an unset list gives 0.
int MiscParams::GetTravelCoinCount(int realCount) const {
    int coins = 0;
    int remaining = realCount;
    for (const CoinBucket& bucket : coinBuckets_.value_or(std::vector<CoinBucket>{})) {
        const int taken = Clamp(remaining, 0, bucket.CoinThreshold);
        remaining -= taken;
        coins += Divide(taken, bucket.CoinValue);
    }
    return coins;
}

// Splits the count like making change. With buckets (1, 9) and (10, 9), 23 gives two coins worth
// 10 at scale 2.0, then three worth 1 at scale 0.5.
std::vector<MiscParams::TravelCoin> MiscParams::GetTravelCoinCount2(int realCount) const {
    std::vector<TravelCoin> coins;
    const std::vector<CoinBucket> buckets = coinBuckets_.value_or(std::vector<CoinBucket>{});
    int remaining = realCount;
    const int k = int(buckets.size());
    // Going from last to first relies on the larger thresholds standing at the end of the list; a
    // small one met first would use up the count.
    for (int i = k - 1; i >= 0; --i) {
        // One bucket has no range to spread scales over: it takes the smallest.
        const float t = k > 1 ? std::clamp(float(i) / float(k - 1), 0.0f, 1.0f) : 0.0f;
        // Scales run evenly from 0.5 for the first bucket to 2.0 for the last; three buckets give
        // 0.5, 1.25 and 2.0.
        const float scale = 0.5f + (2.0f - 0.5f) * t;
        const CoinBucket& bucket = buckets[std::size_t(i)];
        // A size of 0 (or -1, an empty size) pays no coin but still gives its entry of none.
        if (remaining >= bucket.CoinThreshold) {
            const int n = Divide(remaining, bucket.CoinThreshold);
            coins.emplace_back(Clamp(n, 0, bucket.CoinValue), scale, bucket.CoinThreshold);
            remaining -= n * bucket.CoinThreshold;
        }
    }
    // A positive count below every threshold still shows one coin that carries the whole count: 3
    // against a single threshold of 5 gives one coin worth 3.
    if (remaining >= 1 && coins.empty()) {
        coins.emplace_back(1, 0.5f, remaining);
    }
    return coins;
}

std::shared_ptr<RewardEntry> MiscParams::GetBuyMoveCost(int count, BuyMoveBonusEntry& bonusItems) const {
    // Cleared first, so pieces from an earlier call don't survive when no tier matches.
    bonusItems = BuyMoveBonusEntry();
    const auto& costs = buyMoveCosts_;
    std::shared_ptr<RewardEntry> cost = costs && !costs->empty() ? costs->front() : nullptr;
    if (costs && buyMoveCounts_) {
        // The last tier reached wins, so the counts must ascend: with 0, 3 and 6, a count of 4
        // picks the second cost. Pairs stop at the shorter list.
        for (std::size_t i = 0; i < costs->size() && i < buyMoveCounts_->size(); ++i) {
            if (count >= (*buyMoveCounts_)[i]) {
                cost = (*costs)[i];
            }
        }
    }
    // Bonus pieces are indexed by the count itself, not by the cost tier. Beyond both lists the
    // last entry repeats: with 3 entries and 5 costs, a count of 6 gets the third, while 4 gets
    // none.
    const std::size_t tiers = buyMoveDrops_ ? buyMoveDrops_->size() : 0;
    if (count >= 0 && std::size_t(count) < tiers) {
        bonusItems = (*buyMoveDrops_)[std::size_t(count)];
    } else if (tiers > 0 && count > int(costs ? costs->size() : 0)) {
        bonusItems = buyMoveDrops_->back();
    }
    return cost;
}

// Rarity counts from 1. A base of 100 with an increase of 50 costs 200 at a resurrectCount of 2; a
// rarity without an entry in both arrays gives kNoEntry.
int MiscParams::GetResurrectionCost(int rarity, int resurrectCount) const {
    const int r = rarity - 1;
    if (r < 0 || r >= int(resurrectCost_.size()) || r >= int(resurrectCostIncrease_.size())) {
        return kNoEntry;
    }
    // In 64 bits: the defaults are the largest 32-bit value, and a count on top would overflow.
    const std::int64_t cost = std::int64_t(resurrectCost_[std::size_t(r)]) +
                              std::int64_t(resurrectCount) * std::int64_t(resurrectCostIncrease_[std::size_t(r)]);
    return int(std::clamp<std::int64_t>(cost, -std::int64_t(kNoEntry) - 1, kNoEntry));
}

int MiscParams::GetRecoveryFromInjuryCost(int rarity) const {
    const int r = rarity - 1;
    return r >= 0 && r < int(injuryRecoveryCost_.size()) ? injuryRecoveryCost_[std::size_t(r)] : kNoEntry;
}

int MiscParams::GetInjuryMinute(int rarity) const {
    const int r = rarity - 1;
    return r >= 0 && r < int(injuryMinute_.size()) ? injuryMinute_[std::size_t(r)] : kNoEntry;
}

// Tries the parsed mapping, then three conventional row ids, then a scan of the store; amount
// matters only in the scan. A mapped currency ends the search even if its row isn't found.
StoreData* MiscParams::GetUpsellForCurrency(const std::string& currencyId, int amount) const {
    StoreDataManager& store = StoreDataManager::Instance();
    if (const auto it = s_hcUpsells.find(currencyId); it != s_hcUpsells.end()) {
        return store.GetData(it->second, true);
    }
    for (const std::string& id :
         {"Conversion_HC_to_" + currencyId, "Conversion_SC_to_" + currencyId, "HC_to_" + currencyId}) {
        if (StoreData* row = store.GetData(id, true)) {
            return row;
        }
    }
    StoreData* pick = nullptr;
    for (StoreData* row : store.GetDatabase()) {
        if (!row || row->CurrencyConvertTo != currencyId) {
            continue;
        }
        if (!pick || (row->CurrencyCountTo >= amount && row->CurrencyCountTo < pick->CurrencyCountTo)) {
            pick = row;
        }
    }
    return pick;
}

bool MiscParams::CanLeagueUnlock(int difficulty, const std::string& leagueId) const {
    return CanLeagueUnlock(difficulty, LeagueDataManager::Instance().GetData(leagueId, true));
}

bool MiscParams::CanLeagueUnlock(int difficulty, const LeagueData* league) const {
    if (!league || difficulty >= DifficultyTypeCount() || league->IsFightCard) {
        return false;
    }
    // HasInstance is tested first because the next call goes through the instance. A difficulty
    // without a map template stays locked even if its flag is open.
    if (!LeagueManager::HasInstance() || LeagueManager::Instance()->GetLeagueMapTemplateID(league->ID(), difficulty).empty()) {
        return false;
    }
    return IsDifficultyOpen(difficulty, league);
}

bool MiscParams::IsDifficultyOpen(int difficulty, const LeagueData* league) const {
    if (!league) {
        return false;
    }
    // The quest line picks the flag list. A difficulty outside that list, negative ones included,
    // counts as closed, and so does everything while the list is empty.
    const std::vector<bool>* flags = nullptr;
    switch (league->QuestLine) {
    case QuestLineEnum::Main:
    case QuestLineEnum::Tutorial: flags = &s_difficultyMain; break;
    case QuestLineEnum::Special:
    case QuestLineEnum::Event:
    case QuestLineEnum::Recurrent: flags = &s_difficultyMission; break;
    case QuestLineEnum::Daily: flags = &s_difficultyDaily; break;
    default: return false;
    }
    return difficulty >= 0 && difficulty < int(flags->size()) && (*flags)[std::size_t(difficulty)];
}

float MiscParams::GetMatchComboMultiplier(int comboCount) {
    if (comboCount < 2 || s_comboMultipliers.empty()) {
        return 1.0f;
    }
    // The list starts at a combo of 2 and its last entry covers longer ones: with 0.1 and 0.25,
    // combos of 2, 3 and 7 give 1.1, 1.25 and 1.25.
    return 1.0f + s_comboMultipliers[std::size_t(std::min(comboCount - 2, int(s_comboMultipliers.size()) - 1))];
}

// The argument counts from 0, so 0 reads the first star's requirement.
int MiscParams::GetStarHPReq(int stars) {
    switch (stars) {
    case 0: return GetInt("OneStarHPReq");
    case 1: return GetInt("TwoStarHPReq");
    case 2: return GetInt("ThreeStarHPReq");
    default: return kNoEntry;
    }
}

int MiscParams::GetTrainerSlotRequirement(int slotIndex) {
    const auto& list = s_trainerSlotRequirement;
    // Slots past the end share the last requirement, so a short list still answers for all three
    // slots that GetTrainerSlotCount asks about.
    return list.empty() ? 0 : list[std::size_t(Clamp(slotIndex, 0, int(list.size()) - 1))];
}

bool MiscParams::IsTrainerSlotLocked(int slotIndex) {
    return OrvCore::GetMiscParamsHost().PlayerRankLevel() < GetTrainerSlotRequirement(slotIndex);
}

int MiscParams::GetTrainerSlotCount() {
    int open = 0;
    for (int slot = 0; slot < 3; ++slot) {
        open += IsTrainerSlotLocked(slot) ? 0 : 1;
    }
    return open;
}

int MiscParams::GetPlayerLevelForRequiredTrainerCount(int trainerCount) {
    // Sorts a copy, because the slot queries depend on the stored order. Requirements 1, 20 and 10
    // give level 10 for two trainers.
    std::vector<int> sorted = s_trainerSlotRequirement;
    if (sorted.empty()) {
        return 0;
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::size_t(Clamp(trainerCount - 1, 0, int(sorted.size()) - 1))];
}

} // namespace GXProto
