// The loot boxes, decided here: the player's details of every loot event, the opening of a box and
// the free daily token. A pull is priced from the server's own copy of the event, currency and
// weight tables by the rule the client's buttons show (server/bus/GachaPullPrice.h), and every
// item is drawn from the event's weight table with its pools expanded, each entry once, at the
// weights the client's drop-rate list shows. The generator is seeded from the server's seed and
// the player's draw count, so the same seed draws the same sequence on a fresh server. A poster
// the player already holds (or whose racer's group they own) is a duplicate and turns into its
// shards; a skin already owned into its duplicate currency. Balances move only through the
// inventory update, sent before the open reply; a repeated "request_id" (outside the signature,
// kept only to answer a retried draw) gets the stored reply and charges and draws nothing.
#pragma once
#include <cstdint>
#include <optional>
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

void AddGachaRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

enum class GachaItemKind { Poster, Currency, Skin, None };

// What an item id names in the server's tables: a poster, a currency or a skin.
GachaItemKind GachaKindOf(const ServerOptions& options, const std::string& id);

// One item a weight table can give, at its weight in the draw.
struct GachaDrop {
    std::string item;
    GachaItemKind kind = GachaItemKind::None;
    long long amount = 0;
    long long weight = 0;
    long long dropLevel = 0;
};

// What a weight table can give, as the client lists it: the table's own items in file order, then
// each named pool's drops once, at the pool's own weights. Items that name nothing are left out.
std::vector<GachaDrop> GachaTableDrops(const ServerOptions& options, const std::string& tableId);
long long GachaTotalWeight(const std::vector<GachaDrop>& drops);
// The drop at a position of the seed's sequence; drops must weigh something.
const GachaDrop& GachaDraw(const std::vector<GachaDrop>& drops, std::uint64_t seed, std::uint64_t position);

// The player's loot record as the store keeps it: {"draws": n, "events": {id: {"opens": n,
// "pulls": n, "bonus_claimed": bool, "spent": {currency: amount}}}, "daily_token_time": unix}.
Engine::Json::Object GachaRecord(Store& store, const ServerOptions& options, const std::string& player);

// The grants of one reply, by inventory category, with their new values.
struct GachaGrants {
    Engine::Json::Object currency;
    Engine::Json::Object posters;
    Engine::Json::Object skins;

    void Merge(const Engine::Json::Object& update);
    // The inventory update holding every category that changed.
    Engine::Json::Object Update() const;
};

// Gives one drawn item (a duplicate poster or skin turns into what it converts to) and answers
// its reward record: "item_id", "amount", "poster_usage", "balance", "converted_to", ...
Engine::Json::Object GachaGrant(const ServerOptions& options, Engine::Json::Object& holdings, const GachaDrop& drop,
                                GachaGrants& grants);

// A date of a table row: "MM/DD/YYYY HH:MM:SS" (the time may be left out) or an ISO time; UTC.
std::optional<long long> UnixOfRowDate(const std::string& text);

// The draw at a position of the sequence a seed gives: a number below total, spread evenly.
std::uint64_t DrawAt(std::uint64_t seed, std::uint64_t position, std::uint64_t total);

} // namespace Devserver
