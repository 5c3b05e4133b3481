// Dummy PVP data for developer tests: bots within a league's talent band, a leaderboard, server
// notifications and a battle reward, made from the PVP tables. Nothing in the game's own flow
// calls these. They are MPDebug's table-reading half (MPDebug::GetLowerRarity is
// PVPDebugDecks::GetLowerRarity, and so on), kept here because they read the PVP tables that sit
// above the session's MPDebug.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CharacterData;
class CharacterItem;
class PVPLeaderboardData;
class QFBattleReward;
class QFLeaderboard;
class QFLeaderboardEntry;
class QFNotification;

class PVPDebugDecks {
public:
    // The league's share of the last league's bot talent, as a rarity of 1 to 5 (rounded up).
    static int GetLowerRarity(const PVPLeaderboardData& currentLeague);
    // A random character of the league's two rarities whose talent band (as made, and raised to
    // its bot level cap) holds the talent; the last one tried, raised, when none does.
    static std::shared_ptr<CharacterItem> FindCharacterInRange(const std::vector<CharacterData*>& available,
                                                               int talent,
                                                               const PVPLeaderboardData& currentLeague);
    // The recruits of the poster rows whose superstars may be PVP bots at their rarity.
    static std::vector<CharacterData*> GetAvailableCharacterDataFromGachaPool();
    // 100 rows ranked by rank points, the last made carrying the player's multiplayer name.
    static std::shared_ptr<QFLeaderboard> CreateDummyLeaderboard(const std::string& leagueId);
    static QFLeaderboardEntry GenerateLeaderboardEntry(const std::string& leagueId);
    // One to three notifications: league change, milestone and leaderboard reward, in that order.
    static std::vector<std::shared_ptr<QFNotification>> GenerateDummyNotification();
    // Stars, fame and rank points as a match against the selected opponent would give them.
    static QFBattleReward GetDummyPVPBattleReward(bool win);
};
