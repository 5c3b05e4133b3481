// A league, or a book of leagues, shown as one tile of the campaign's lists: its stars per
// difficulty and per league, whether it can be opened, its new-quest count and the league that
// unlocks it, and the recommended talent range per difficulty.
#pragma once
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campaign/progress/MapNodeTemplateDataManager.h"
#include "ui/lists/ScrollerController.h"

class LeagueData;
class RewardEntry;

// One difficulty of a circuit.
class CircuitProgressInfo {
public:
    bool Unlocked = false;
    // League id -> its stars at this difficulty, for every active league of the circuit.
    std::map<std::string, StarProgress> Progress;
    int BookTotalStars = 0;
    int BookCurrentStars = 0;
    // Never-played quests of the last league counted.
    int NewQuestStackCount = 0;
    // The first active league of the circuit.
    LeagueData* League = nullptr;
};

// The recommended talent range of a circuit per difficulty, and its featured rewards.
class CircuitTileInfo {
public:
    explicit CircuitTileInfo(const LeagueData* league);

    std::vector<int> talentMin;
    std::vector<int> talentMax;
    std::vector<std::shared_ptr<RewardEntry>> rewards;

    // The smallest and largest recommended talent of the league's quests at that difficulty;
    // 0 and 0, and false, when it has none there.
    static bool GetRecommendedTalent(const LeagueData* league, int difficulty, int& minTalent,
                                     int& maxTalent);
};

class CircuitTileCell : public ScrollerDataBase {
public:
    bool Unlocked = false;
    bool Complete = false;
    StarProgress Progress;
    LeagueData* League = nullptr;
    int TotalNewQuestStackCount = 0;
    std::optional<std::string> LeagueNameForUnlock;
    // Difficulty index as decimal text -> its progress; only difficulties with stars to earn.
    std::map<std::string, CircuitProgressInfo> ProgressInfo;

    bool Book() const;
    // Made from League on first use; null without a league.
    CircuitTileInfo* info();
    // The league's stars at that difficulty; null when either is missing.
    const StarProgress* GetLeagueProgress(int difficulty, const std::string& leagueID) const;
    // Fills the cell's stars per difficulty and league, its unlock state, new-quest count and the
    // league that unlocks it.
    static void GetStarProgress(CircuitTileCell& cell, bool lifetime);

private:
    std::unique_ptr<CircuitTileInfo> mInfo;
};
