#include "campaign/tiles/CircuitTileCell.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"

CircuitTileInfo::CircuitTileInfo(const LeagueData* league) {
    if (!league) {
        return;
    }
    const std::vector<LeagueData*>* book = nullptr;
    if (!league->BookID.empty() && LeagueDataManager::HasInstance()) {
        for (const auto& [bookId, leagues] : LeagueDataManager::Instance().BookDict()) {
            if (bookId == league->BookID) {
                book = &leagues;
                break;
            }
        }
    }
    const int n = int(league->QuestsWithDifficulty.size());
    talentMin.assign(std::size_t(n), 0);
    talentMax.assign(std::size_t(n), 0);
    for (int d = 0; d < n; ++d) {
        if (!book) {
            GetRecommendedTalent(league, d, talentMin[std::size_t(d)], talentMax[std::size_t(d)]);
            continue;
        }
        int low = INT_MAX;
        int high = INT_MIN;
        bool any = false;
        for (const LeagueData* chapter : *book) {
            int chapterMin = 0;
            int chapterMax = 0;
            if (GetRecommendedTalent(chapter, d, chapterMin, chapterMax)) {
                // Each bound against its own kind only: the other's starting value would win.
                low = std::min({low, chapterMin, chapterMax});
                high = std::max({high, chapterMin, chapterMax});
                any = true;
            }
        }
        talentMin[std::size_t(d)] = any ? low : 0;
        talentMax[std::size_t(d)] = any ? high : 0;
    }
    rewards = league->BookFeatureItems;
}

bool CircuitTileInfo::GetRecommendedTalent(const LeagueData* league, int difficulty, int& minTalent,
                                           int& maxTalent) {
    minTalent = 0;
    maxTalent = 0;
    const bool listed = league && difficulty >= 0 && difficulty < int(league->QuestsWithDifficulty.size());
    const std::vector<QuestData*>* quests =
        listed ? &league->QuestsWithDifficulty[std::size_t(difficulty)] : nullptr;
    if (!quests || quests->empty()) {
        return false;
    }
    minTalent = INT_MAX;
    maxTalent = INT_MIN;
    for (const QuestData* quest : *quests) {
        const int talent = quest->GetRecommendedTalentScore(false);
        minTalent = std::min(minTalent, talent);
        maxTalent = std::max(maxTalent, talent);
    }
    return true;
}

bool CircuitTileCell::Book() const {
    return League && League->IsBook();
}

CircuitTileInfo* CircuitTileCell::info() {
    if (!mInfo && League) {
        mInfo = std::make_unique<CircuitTileInfo>(League);
    }
    return mInfo.get();
}

const StarProgress* CircuitTileCell::GetLeagueProgress(int difficulty, const std::string& leagueID) const {
    const auto entry = ProgressInfo.find(std::to_string(difficulty));
    if (entry == ProgressInfo.end()) {
        return nullptr;
    }
    const auto league = entry->second.Progress.find(leagueID);
    return league == entry->second.Progress.end() ? nullptr : &league->second;
}
