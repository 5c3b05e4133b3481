// The player's car parts, kept in the holdings' "weapons" list (records with "Xp" and never a
// "Level") and in the characters' "Weapons" slots (unique ids by family: Engine, Exhaust, Wheels).
// Equip, drop, merge, promotion and the cache limit are checked, priced and charged from the server's copies of the
// client's tables (db_Weapon, db_WeaponLevels, db_MiscParams, db_FeatureGates); each request is
// answered once per nonce, and a refusal changes nothing.
#pragma once
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddWeaponRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// The part level table as the client builds it: the running XP totals of its rows in level order
// and each level's currency per XP point (its ratio, as a float).
struct PartLevels {
    std::vector<long long> totals;
    std::vector<float> ratios;

    // 0 below level 2; past the table's end, the last total.
    long long XpToReachLevel(int level) const;
    // 1 + the count of totals at or below xp.
    int LevelAtXp(long long xp) const;
    // The price of addedXp from fromXp: level by level from the level at fromXp, the XP gained
    // within each level times its ratio, summed and rounded up once; XP past the table is free.
    long long Cost(long long fromXp, long long addedXp) const;
};

PartLevels ReadPartLevels(const ServerOptions& options);

// The player's part cache limit: the smallest step of db_WeaponCacheLimits at first (as the client
// takes it), then raised step by step, each step at its hard-currency cost; the last step cannot
// be passed.
long long WeaponInventorySpace(const ServerOptions& options, const Engine::Json::Object& holdings);

} // namespace Devserver
