/*
 * Lists the grab bags a player can buy now and opens them, drawing their contents from weighted
 * pools. A request loads the bag rows from the table, checks dates, stock and price against the
 * player's holdings, and only then charges and draws. The draws follow a sequence fixed by the
 * server seed and a position kept in the player's "grabbag" record, next to the count of each bag
 * taken. The position must be carried forward and stored after each opening, or the same results
 * would come again. The drop list and the pull count are open to other code, so odds can be worked
 * out from the same rules.
 */
#include "devserver/GrabBagRoutes.h"

#include "devserver/Clock.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// The most bags one request may take (the popup's buy-all and open-all take at most this many).
constexpr long long kMostBags = 100;

Engine::Json::Value Text(const std::string& text) { return Engine::Json::String(text.data(), text.size()); }

long long Number(const std::string& text) {
    const Engine::Json::Value v = Text(text);
    return IntOf(&v);
}

std::string Reply(JArray messages) {
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// Payload items are appended behind the type and code at the same level, not nested in a list of
// their own. An empty payload leaves just those two.
JArray Message(T type, long long code, JArray payload = {}) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(code);
    for (auto& item : payload) {
        m.emplace_back(std::move(item));
    }
    return m;
}

// A bag row as the server prices it.
struct Bag {
    JObject row;
    std::string id;
    std::string currency;
    long long cost = 0;
    long long stockLimit = 0; // below 1: unlimited
    // True when the price currency has the category "BagToken". Such a bag can still be opened
    // after its end date, and a listing limited to tokens shows only these.
    bool token = false;
    // Without a value the bag has no limit on that side.
    std::optional<long long> start;
    std::optional<long long> end;
};

Bag BagOf(const ServerOptions& options, const JObject& row) {
    Bag bag;
    bag.row = row;
    bag.id = TextOf(row, "BagID");
    const std::string cost = TextOf(row, "BagCost");
    // "X:5" costs 5 of X, and a bare "X" costs 1 of it. A cell without a colon makes substr take
    // the whole text, since npos runs to its end.
    const std::size_t colon = cost.find(':');
    bag.currency = cost.substr(0, colon);
    bag.cost = colon == std::string::npos ? 1 : Number(cost.substr(colon + 1));
    bag.stockLimit = IntOf(row.if_contains("BagStock"));
    const auto currency =
        bag.currency.empty() ? std::nullopt : TableRow(options, "db_Currency.json", "CurrencyID", bag.currency);
    bag.token = currency && TextOf(*currency, "CurrencyCategory") == "BagToken";
    bag.start = UnixOfRowDate(TextOf(row, "Start"));
    bag.end = UnixOfRowDate(TextOf(row, "End"));
    return bag;
}

// Rows without a "BagID" are left out. A missing or malformed table gives an empty list, so
// nothing is offered and a lookup by id finds nothing.
std::vector<Bag> Bags(const ServerOptions& options) {
    std::vector<Bag> bags;
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_GrabBags.json");
    if (file && file->is_array()) {
        for (const auto& row : file->as_array()) {
            if (row.is_object() && !TextOf(row.as_object(), "BagID").empty()) {
                bags.push_back(BagOf(options, row.as_object()));
            }
        }
    }
    return bags;
}

// The first row with the id wins. The bag is moved out of a temporary list that is thrown away on
// return.
std::optional<Bag> FindBag(const ServerOptions& options, const std::string& id) {
    for (Bag& bag : Bags(options)) {
        if (bag.id == id) {
            return std::move(bag);
        }
    }
    return std::nullopt;
}

// Both ends are inclusive: a bag is active in the very second of its start and of its end.
bool Started(const Bag& bag, long long now) { return !bag.start || *bag.start <= now; }
bool NotEnded(const Bag& bag, long long now) { return !bag.end || now <= *bag.end; }

// A date as the client's bag records read it.
std::string RowDate(long long unix) {
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    // Written in UTC because row dates are read as UTC, so a date survives the round trip. Unix
    // time 0 becomes "01/01/1970 00:00:00"; the month counts from 0 and the year from 1900, hence
    // the additions.
    gmtime_r(&t, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

JObject& Record(JObject& holdings) { return Member(holdings, "grabbag"); }

long long Got(JObject& holdings, const std::string& bagId) {
    return IntOf(Member(Member(Record(holdings), "bags"), bagId).if_contains("got"));
}

// An unlimited bag also answers 0, so a zero alone does not mean sold out: the stock limit beside
// it tells the two apart. With a limit of 5 and 3 taken, 2 remain; a limit lowered below what was
// taken gives 0 and not a negative number.
long long Remaining(const Bag& bag, long long got) {
    return bag.stockLimit < 1 ? 0 : std::max<long long>(0, bag.stockLimit - got);
}

std::string Purchasable(const ServerOptions& options, JObject& h, const Form& form) {
    const bool tokensOnly = FormText(form, "use_token") == "1";
    const bool forStore = FormText(form, "is_store") == "1";
    const long long now = options.clock->NowUnixSeconds();
    JArray list;
    for (const Bag& bag : Bags(options)) {
        // Stock and balance play no part in the listing: a bag the player has used up still
        // appears, with its remaining stock at 0.
        if (!Started(bag, now) || !NotEnded(bag, now) || (tokensOnly && !bag.token)) {
            continue;
        }
        if (forStore && TextOf(bag.row, "ShowInStore") != "true") {
            continue;
        }
        JObject entry;
        entry["bag_id"] = Text(bag.id);
        entry["remaining_stock"] = Remaining(bag, Got(h, bag.id));
        entry["stock_limit"] = std::max<long long>(0, bag.stockLimit);
        entry["is_token"] = bag.token;
        if (bag.start) {
            entry["start"] = Text(RowDate(*bag.start));
        }
        if (bag.end) {
            entry["end"] = Text(RowDate(*bag.end));
        }
        // Each entry goes in as a JSON text inside the list, not as a nested object; Open writes
        // its items the same way.
        list.emplace_back(Text(Engine::Json::Write(entry)));
    }
    JArray payload;
    payload.emplace_back(std::move(list));
    JArray messages;
    messages.emplace_back(Message(T::GRABBAG_PURCHASABLE, 0, std::move(payload)));
    return Reply(std::move(messages));
}

// The currencies a bag can give whose storage is already at its maximum ("<id>_CurrentMax" in
// the player's currencies; a currency without one has no maximum).
JArray FullStorage(const std::vector<GachaDrop>& drops, JObject& h) {
    JArray full;
    std::set<std::string> seen;
    JObject& currency = Member(h, "currency");
    for (const GachaDrop& d : drops) {
        // Pools can list one currency several times, so the set keeps it from being reported more
        // than once.
        if (d.kind != GachaItemKind::Currency || !seen.insert(d.item).second) {
            continue;
        }
        const auto* max = currency.if_contains(d.item + "_CurrentMax");
        // Only a storage already full counts. At 95 of 100 a currency passes, even when the bag
        // could give more than the 5 that fit.
        if (max && IntOf(max) >= 0 && IntOf(currency.if_contains(d.item)) >= IntOf(max)) {
            full.emplace_back(Text(d.item));
        }
    }
    return full;
}

// Runs all its checks first, then charges, draws, stores the count and position, and builds the
// reply. The order matters: a return after the charge would take the price without giving items.
std::string Open(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const auto bag = FindBag(options, FormText(form, "bag_id"));
    const long long amount = Number(FormText(form, "amount"));
    // An amount that is not a number reads below 1 and is refused here with the unknown bag ids,
    // before it is used in the stock and price sums.
    if (!bag || amount < 1 || amount > kMostBags) {
        return Refusal(T::GRABBAG_OPEN, QuillfenErrorCode::INVALIDINPUT);
    }
    const long long now = options.clock->NowUnixSeconds();
    // A token the player holds still opens its bag after the bag's end.
    if (!Started(*bag, now) || (!bag->token && !NotEnded(*bag, now))) {
        return Refusal(T::GRABBAG_OPEN, QuillfenErrorCode::GRABBAGNOTACTIVE);
    }
    const long long got = Got(h, bag->id);
    // Stock is all or nothing: with a limit of 5 and 3 taken, asking for 3 more is refused and not
    // cut down to 2.
    if (bag->stockLimit > 0 && got + amount > bag->stockLimit) {
        return Refusal(T::GRABBAG_OPEN, QuillfenErrorCode::GRABBAGNOSTOCK);
    }
    const std::vector<GachaDrop> drops = GrabBagDrops(options, bag->row);
    // A drop list without weight is refused here because GachaDraw needs something to draw from.
    if (bag->currency.empty() || bag->cost < 0 || GachaTotalWeight(drops) < 1) {
        return Refusal(T::GRABBAG_OPEN, QuillfenErrorCode::INVALIDINPUT);
    }
    const long long price = std::min<long long>(bag->cost * amount, INT_MAX);
    {
        const long long have = IntOf(Member(h, "currency").if_contains(bag->currency));
        if (have < price) {
            return Refusal(T::GRABBAG_OPEN, QuillfenErrorCode::INSUFFICIENTFUNDS);
        }
    }
    // One full currency among the possible drops stops the opening, whatever would have been
    // drawn. This comes before the charge, and the reply keeps the shape of a normal opening, with
    // an empty item list and empty details, followed by the full currencies.
    if (JArray full = FullStorage(drops, h); !full.empty()) {
        JArray payload;
        payload.emplace_back(JArray());
        payload.emplace_back(JObject());
        payload.emplace_back(std::move(full));
        JArray messages;
        messages.emplace_back(Message(T::GRABBAG_OPEN, OrvCore::Number(QuillfenErrorCode::NOGRABBAGRESULTS),
                                      std::move(payload)));
        return Reply(std::move(messages));
    }

    GachaGrants grants;
    {
        // The spent balance is noted among the grants, so the inventory update shows the price
        // even when no drop touches that currency. The reference ends with this block, before
        // GachaGrant changes the same holdings.
        JObject& currency = Member(h, "currency");
        currency[bag->currency] = IntOf(currency.if_contains(bag->currency)) - price;
        grants.currency[bag->currency] = currency[bag->currency];
    }
    // Worked out once for the whole request, so items from the first and the last bag show the
    // same remaining stock.
    const long long remaining = Remaining(*bag, got + amount);
    // Continues where the last opening stopped; a missing or negative count starts at 0.
    std::uint64_t position = static_cast<std::uint64_t>(std::max<long long>(0, IntOf(Record(h).if_contains("draws"))));
    JArray items;
    for (long long b = 0; b < amount; ++b) {
        // Each bag uses one position for its pull count and one for each item. Starting at 10, two
        // bags of 3 pulls use 10 to 13 and 14 to 17, and 18 is stored. Changing this order would
        // change what a given seed gives.
        const long long pulls = GrabBagPullCount(bag->row, options.seed, position++);
        for (long long i = 0; i < pulls; ++i) {
            const GachaDrop& drop = GachaDraw(drops, options.seed, position++);
            JObject item = GachaGrant(options, h, drop, grants);
            item["bag_id"] = Text(bag->id);
            item["remaining_stock"] = remaining;
            item["is_token"] = bag->token;
            items.emplace_back(Text(Engine::Json::Write(item)));
        }
    }
    JObject& record = Record(h);
    record["draws"] = static_cast<long long>(position);
    JObject& own = Member(Member(record, "bags"), bag->id);
    own["got"] = got + amount;
    changed = true;

    JObject analytics;
    analytics["type"] = "grabbag";
    analytics["desc"] = Text(bag->id);
    analytics["id"] = Text(FormText(form, "unique_nonce"));
    analytics["time"] = now;
    JArray inventory;
    inventory.emplace_back(grants.Update());
    JArray open;
    open.emplace_back(std::move(items));
    open.emplace_back(std::move(analytics));
    JArray messages;
    // The new balances go ahead of the opening result, so a client that handles messages in order
    // has them before it shows the items.
    messages.emplace_back(Message(T::INVENTORY_UPDATE_PARTIAL, 0, std::move(inventory)));
    messages.emplace_back(Message(T::GRABBAG_OPEN, 0, std::move(open)));
    return Reply(std::move(messages));
}

} // namespace

// Collects the pools named in the bag's "BagPool_" cells, then takes from the pool table each row
// with a weight in the column of that name. A pool named in two cells is added twice, so its items
// weigh double. The order, pools first and table rows within them, decides which item a draw lands
// on, so it must stay stable.
std::vector<GachaDrop> GrabBagDrops(const ServerOptions& options, const JObject& bagRow) {
    std::vector<std::string> pools;
    for (const auto& member : bagRow) {
        const std::string key(member.key());
        if (key.rfind("BagPool_", 0) == 0) {
            const std::string pool = TextOf(bagRow, key);
            if (!pool.empty()) {
                pools.push_back(pool);
            }
        }
    }
    std::vector<GachaDrop> drops;
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_BagPools.json");
    if (!file || !file->is_array()) {
        return drops;
    }
    // Rows are keyed by their item id: the first row of an id is the one in the pools.
    std::vector<const JObject*> rows;
    // The whole "ItemID" text is the key, amount included, so "X:5" and "X:10" are separate rows
    // and both stay.
    std::set<std::string> ids;
    for (const auto& row : file->as_array()) {
        if (row.is_object() && ids.insert(TextOf(row.as_object(), "ItemID")).second) {
            // These pointers reach into the parsed file, which has to stay alive until the loops
            // below are done.
            rows.push_back(&row.as_object());
        }
    }
    for (const std::string& pool : pools) {
        for (const JObject* row : rows) {
            const auto* cell = row->if_contains(pool);
            const long long weight = cell ? IntOf(cell) : 0;
            const std::string itemId = TextOf(*row, "ItemID");
            const std::size_t colon = itemId.find(':');
            const std::string item = itemId.substr(0, colon);
            const long long amount = colon == std::string::npos ? 1 : Number(itemId.substr(colon + 1));
            const GachaItemKind kind = item.empty() ? GachaItemKind::None : GachaKindOf(options, item);
            // A row needs a positive weight in this pool, a positive amount and an id the server's
            // tables know; others are skipped, so they neither drop nor add to the total weight.
            if (weight >= 1 && amount >= 1 && kind != GachaItemKind::None) {
                drops.push_back({item, kind, amount, weight, -1});
            }
        }
    }
    return drops;
}

// Picks one of three counts by weight, leaving out a pair whose count or weight is below 1. For
// counts 1, 2, 3 at weights 50, 30, 20 the draw is below 100: a 60 is past the first 50, leaves
// 10, falls within the next 30 and gives 2 pulls.
long long GrabBagPullCount(const JObject& row, std::uint64_t seed, std::uint64_t position) {
    const long long counts[3] = {IntOf(row.if_contains("PullCount_1")), IntOf(row.if_contains("PullCount_2")),
                                 IntOf(row.if_contains("PullCount_3"))};
    const long long weights[3] = {IntOf(row.if_contains("PullCountWeight_1")),
                                  IntOf(row.if_contains("_PullCountWeight_2")),
                                  IntOf(row.if_contains("_PullCountWeight_3"))};
    long long total = 0;
    for (int i = 0; i < 3; ++i) {
        total += counts[i] >= 1 && weights[i] >= 1 ? weights[i] : 0;
    }
    // Without a usable pair nothing is drawn and the first count is used, at least 1, so a bag
    // always gives something. The caller moves on by one position in this case too.
    if (total < 1) {
        return std::max<long long>(1, counts[0]);
    }
    std::uint64_t at = DrawAt(seed, position, static_cast<std::uint64_t>(total));
    for (int i = 0; i < 3; ++i) {
        const long long w = counts[i] >= 1 && weights[i] >= 1 ? weights[i] : 0;
        if (at < static_cast<std::uint64_t>(w)) {
            return counts[i];
        }
        at -= static_cast<std::uint64_t>(w);
    }
    return std::max<long long>(1, counts[0]);
}

JObject GrabBagRecord(Store& store, const ServerOptions& options, const std::string& player) {
    // The lock is held while the holdings are loaded, and the caller gets a copy, so changes to it
    // do not reach the store.
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    return Record(holdings);
}

void AddGrabBagRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // The listing ignores the changed flag, since it reads the holdings only to report stock.
    AddEconomyPost(http, "/qf_grabbag/get_purchasable_bags/", T::GRABBAG_PURCHASABLE, options, store, replay,
                   [&options](JObject& h, const Form& form, bool&) { return Purchasable(options, h, form); });
    AddEconomyPost(http, "/qf_grabbag/open_bag/", T::GRABBAG_OPEN, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) { return Open(options, h, form, changed); });
}

} // namespace Devserver
