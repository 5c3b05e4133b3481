// A character's progress, priced and charged by the server from its copies of the client's tables:
// levelling with XP items (the character level table's cost curves, db_GantrekXPCurrencyValues'
// XP per item, the level cap of the player's rank), promotion to the group's next rarity (the
// character table's shard and promotion costs) and move upgrades (db_AbilityUpgradeCost's rows
// "<level>_<pattern>"). Each request is answered once per nonce; a refusal charges nothing.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddProgressionRoutes(httplib::Server& http, const ServerOptions& options, Store& store,
                          ReplayCache& replay);

// One cost curve of db_CharacterLevels.json, as the client builds it: the rows in level order up
// to the first without a whole cost; each gives the XP total that reaches the next level and the
// currency per XP point within its level.
struct LevelCurve {
    std::vector<long long> totals;
    std::vector<float> ratios;

    // The highest level on the curve: one past its last row.
    int MaxLevel() const { return static_cast<int>(totals.size()) + 1; }
    // 0 below level 2; past the curve's end, the last total.
    long long XpToReachLevel(int level) const;
    int LevelAtXp(long long xp, int levelCap) const;
    // The currency for deltaXp points from fromXp, summed in single precision and rounded up;
    // XP past the curve's end costs nothing.
    int CostForXp(long long fromXp, long long deltaXp) const;
};

// A MiscParams value by its parameter name, as text (a number as its whole part); none when the
// table does not give it.
std::optional<std::string> MiscParam(const ServerOptions& options, const std::string& name);
// "Id:amount" pieces separated by commas; none when a piece does not read or an amount is negative.
std::optional<std::vector<std::pair<std::string, long long>>> CostPieces(const std::string& text);
// Whether the balances cover every price.
bool Covers(const Engine::Json::Object& currency, const std::map<std::string, long long>& prices);
// Pays the prices and gives the new balances of every currency named, for the inventory update.
Engine::Json::Object Pay(Engine::Json::Object& currency, const std::map<std::string, long long>& prices);

std::optional<LevelCurve> ReadLevelCurve(const ServerOptions& options, const std::string& name);

// A character row's level cap for the player: the rank level kept within the grace cap
// (MiscParams "GantrekLevelGraceProgressionCap") and the least of the XP table's length, the
// row's own maximum and the curve's.
int CharacterLevelCap(const ServerOptions& options, const Engine::Json::Object& holdings,
                      const Engine::Json::Object& row, const LevelCurve& curve);

} // namespace Devserver
