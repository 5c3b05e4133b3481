/*
 * Gathers what a campaign tile shows for a single league or for a whole book of leagues.
 * GetStarProgress walks every difficulty and, within it, every active league, adding stars into a
 * record per difficulty and from there into the cell's totals. GetLeagueProgress later reads those
 * records back by difficulty and league id, so it finds nothing until GetStarProgress has run. The
 * talent ranges are separate: info() works them out from the quests when first asked.
 */
#include "campaign/tiles/CircuitTileCell.h"

#include <algorithm>

#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/LeagueManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"

CircuitTileInfo::CircuitTileInfo(const LeagueData* league) {
    if (!league) {
        return;
    }
    // Stays null for a league outside any known book, and the ranges below then come from the
    // league's own quests.
    const std::vector<LeagueData*>* book = nullptr;
    if (!league->BookID.empty() && LeagueDataManager::HasInstance()) {
        for (const auto& [bookId, leagues] : LeagueDataManager::Instance().BookDict()) {
            if (bookId == league->BookID) {
                book = &leagues;
                break;
            }
        }
    }
    // The tile's own league decides how many difficulties there are, even for a book. A chapter
    // with fewer is skipped at the higher ones, since GetRecommendedTalent returns false there.
    const int n = int(league->QuestsWithDifficulty.size());
    talentMin.assign(std::size_t(n), 0);
    talentMax.assign(std::size_t(n), 0);
    for (int d = 0; d < n; ++d) {
        if (!book) {
            GetRecommendedTalent(league, d, talentMin[std::size_t(d)], talentMax[std::size_t(d)]);
            continue;
        }
        // Chapters ranging 10 to 20 and 15 to 40 give 10 and 40. If no chapter has quests at this
        // difficulty, any stays false and both bounds become 0, so the starting extremes never
        // reach the tile.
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
    // Starting at the extremes lets the first quest replace both values; the empty list has
    // already been turned away above.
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

// The result is kept for the life of the cell, so giving the cell another League after the first
// call does not rebuild the ranges.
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

// Old records are cleared first, so the cell can be refilled. If no league is found, it logs a
// warning and returns with no records and Unlocked false, leaving Progress and the new-quest total
// as they were.
void CircuitTileCell::GetStarProgress(CircuitTileCell& cell, bool lifetime) {
    cell.ProgressInfo.clear();
    cell.Unlocked = false;
    std::vector<LeagueData*> leagues;
    if (cell.League && cell.League->IsBook()) {
        if (const std::vector<LeagueData*>* book =
                LeagueDataManager::GetLeagueListByBookID(cell.League->BookID)) {
            leagues = *book;
        }
    } else if (cell.League) {
        leagues.push_back(cell.League);
        // A single league counts as unlocked from the start, whatever its difficulties say; each
        // difficulty still records its own state in info.Unlocked. A book has to earn the flag in
        // the loop below.
        cell.Unlocked = true;
    }
    if (leagues.empty()) {
        Engine::Debug::LogWarning("League information is not right. Please check the data for League[" +
                                  (cell.League ? cell.League->ID() : std::string()) + "]");
        return;
    }
    cell.Progress = StarProgress{};
    cell.TotalNewQuestStackCount = 0;
    LeagueData* first = leagues.front();
    QFPVEProgressionData* progress = PlayerInfoScript::HasInstance()
                                         ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                         : nullptr;
    for (int d = 0; d < MiscParams::DifficultyTypeCount(); ++d) {
        // The first league stands for the whole circuit here: its map template and its quest line
        // decide whether a difficulty is offered at all.
        const std::string templateId = LeagueManager::HasInstance()
                                           ? LeagueManager::Instance()->GetLeagueMapTemplateID(first->ID(), d)
                                           : std::string();
        if (templateId.empty()) {
            continue;
        }
        const MiscParams::FlagList& available =
            first->QuestLine == QuestLineEnum::Main    ? MiscParams::DifficultyAvailabilityPVEMain()
            : first->QuestLine == QuestLineEnum::Daily ? MiscParams::DifficultyAvailabilityPVEDaily()
                                                       : MiscParams::DifficultyAvailabilityPVEMission();
        // A difficulty beyond the end of the list counts as not available.
        if (d >= int(available.size()) || !available[std::size_t(d)]) {
            continue;
        }
        CircuitProgressInfo info;
        for (LeagueData* league : leagues) {
            if (!league->Active()) {
                continue;
            }
            StarProgress stars;
            if (progress) {
                progress->GetLeagueQuestStarsEarnedRate(d, league, stars.TotalStars, stars.CurrentStars,
                                                        stars.NeverPlayed, stars.BossDefeated, lifetime);
            }
            if (stars.NeverPlayed) {
                cell.Progress.NeverPlayed = true;
            }
            // The first-run league's total counts 3 fewer.
            if (league->ID() == "League_FTUE") {
                stars.TotalStars -= 3;
            }
            info.Progress[league->ID()] = stars;
            info.BookTotalStars += stars.TotalStars;
            info.BookCurrentStars += stars.CurrentStars;
            if (!info.League) {
                info.League = league;
            }
            // One unlocked league is enough to open the difficulty, so once info.Unlocked is set
            // the later leagues are not asked.
            if (info.Unlocked) {
                cell.Unlocked = true;
            } else {
                info.Unlocked = progress && progress->IsLeagueUnlocked(d, league);
                if (info.Unlocked) {
                    cell.Unlocked = true;
                }
            }
            // Overwritten by each league, while the cell's total adds up. Two leagues with 2 and 3
            // new quests leave 3 here and add 5 to the total. The total also grows for a
            // difficulty that is dropped below for having no stars.
            info.NewQuestStackCount = progress ? progress->CountNeverPlayedQuestInLeague(d, league) : 0;
            cell.TotalNewQuestStackCount += info.NewQuestStackCount;
            // Looked up only while nothing in the circuit is unlocked yet, which rules out a
            // single league.
            if (!cell.Unlocked && QuestDataManager::HasInstance()) {
                cell.LeagueNameForUnlock =
                    QuestDataManager::Instance().GetLeagueNameDictForCircuitToUnlock(cell.League->ID());
            }
        }
        // A difficulty without stars to earn gets no record, so GetLeagueProgress returns null for
        // it. The totals are added before the move, which may leave info's contents empty.
        if (info.BookTotalStars != 0) {
            cell.Progress.TotalStars += info.BookTotalStars;
            cell.Progress.CurrentStars += info.BookCurrentStars;
            cell.ProgressInfo[std::to_string(d)] = std::move(info);
        }
    }
}
