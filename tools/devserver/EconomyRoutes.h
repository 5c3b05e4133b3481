// The player's holdings: balances with their caps, regeneration timers, posters and owned
// characters and rank XP, kept per player in the store and seeded for a new player from
// data/devserver/economy/new_player.json. The balance, poster, timer and character requests are
// answered from that state. A conversion is priced from the server's own copy of the store table
// (data/blueprints/db_StoreData.json), an unlock by the character table's shard cost and a recruit
// by one poster of the poster table, never from the form; balances move only through the
// partial inventory update message, sent before the feature's own message. Every refusal answers
// the awaited message type with a negative code, and a repeated nonce gets the kept reply.
#pragma once
#include <mutex>
#include <string>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddEconomyRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// The player's holdings as the store keeps them ({"currency": {...}, "timers": {...},
// "posters": {...}, "characters": [...], "rank_xp": n}), seeded when the player has none yet.
Engine::Json::Object LoadHoldings(Store& store, const ServerOptions& options, const std::string& player);
void SaveHoldings(Store& store, const std::string& player, const Engine::Json::Object& holdings);
// The player's rank XP, and the same raised by xp (never past what the client's 32-bit field holds).
long long RankXp(const Engine::Json::Object& holdings);
long long AddRankXp(Engine::Json::Object& holdings, long long xp);
// The player rank an XP total reaches on the "PlayerRank" column of the client's XP table
// (data/blueprints/db_XPTables.json): the count of leading thresholds at or below it, at least 1.
int PlayerRankAt(const ServerOptions& options, long long xp);
// Held around every read-modify-write of a player's holdings, by every route that changes them.
std::mutex& HoldingsLock();

} // namespace Devserver
