// The facts of the game's things that analytics reports, as plain records: core/ cannot name the
// characters, quests, offers or factions themselves, so the callers (through the game's analytics
// host) hand over what the reports read.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace OrvCore {

// One character of a side or of the roster.
struct AnalyticsCharacter {
    std::string id;        // static row id
    std::string name;      // the row's name
    std::string groupId;   // superstar group id
    std::string className; // the class name
    std::string mainGemType;
    std::optional<std::string> eraId;
    int level = 0;
    int rarity = 0;
    int gearLevel = 0;
    long long talent = 0;
    int currentHp = 0;
    // The ids of the boosts active for it; none when the boost query answers no list.
    std::optional<std::vector<std::string>> boosts;
    // Per part slot (1-based order): the part's "<part id>", variant and level; none for an empty slot.
    struct Part {
        std::string id;
        int variant = 0;
        int level = 0;
    };
    std::vector<std::optional<Part>> parts;
    // A racing character's figures.
    bool racing = false;
    int ovr = 0;
    float power = 0, acceleration = 0, drift = 0, jump = 0, control = 0;
    int stats[7] = {0, 0, 0, 0, 0, 0, 0};
};

// A faction as the reports read it.
struct AnalyticsFaction {
    bool hasRealName = false;
    std::string id;
    std::string name;
    int level = 0;
    int memberCount = 0;
    std::string recruitmentStatus;
    float power = 0;
    std::string description;
    // The player's member permission row, when the player's member record and the row exist.
    std::optional<int> memberRank;
    std::optional<std::string> memberRole;
};

// A quest of the campaign as the battle reports read it.
struct AnalyticsQuest {
    std::string id;
    int difficulty = 0;
    std::string missionNumber;
    bool limitedTimeLeague = false;
    bool fightCardLeague = false;
};

// The match being set up or played.
struct AnalyticsBattle {
    bool isPvp = false;
    bool isRevenge = false;
    bool isFightCard = false;
    bool isFeud = false;
    std::string opponentId;
    // The pre-match screen's current opponent (player-versus-player).
    std::optional<int> prematchOpponentElo;
    std::optional<long long> prematchOpponentTalent;
    // Both matchups' team ids of a feud match.
    std::optional<std::pair<std::string, std::string>> feudTeamIds;
    std::optional<AnalyticsQuest> quest;
    // The single-match type's text of a feud match without a quest ("1v1").
    std::string singleMatchType = "1v1";
    std::vector<std::optional<AnalyticsCharacter>> playerCharacters;
    std::vector<std::optional<AnalyticsCharacter>> opponentCharacters;
    std::vector<std::optional<AnalyticsCharacter>> lastWaveCharacters;
};

} // namespace OrvCore
