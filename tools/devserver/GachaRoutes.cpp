/*
 * Answers the posts for the loot events: the list of events, a paid pull and a free daily token. A
 * pull passes from the kept replies to the event's row and dates, its drop list, the price and the
 * balance, and a refusal at one of these steps leaves before anything is charged. After that come
 * the charge, the draws, the event's counts and the bonus, with the new balances gathered in one
 * GachaGrants for the reply. The "gacha" member of the holdings carries the state between posts:
 * the draw position, the counts per event, the recent replies and the time of the last daily
 * token. A draw depends on the seed, that position and the drop list alone, so the position must
 * be stored after every pull.
 */
#include "devserver/GachaRoutes.h"

#include "devserver/Clock.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Server.h"
#include "devserver/SkinRoutes.h"
#include "engine/util/Json.h"
#include "server/bus/GachaPullPrice.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using T = KQMPMessageType;
namespace Price = OrvCore::GachaPullPrice;

// The most draw replies kept for repeated request ids; a retry follows its request closely.
constexpr std::size_t kKeptRequests = 64;

Engine::Json::Value Text(const std::string& text) {
    return Engine::Json::String(text.data(), text.size());
}

// The messages keep the order in which they were added, inside the one envelope that a successful
// answer has here.
std::string Reply(JArray messages) {
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// The payload's items are spread into the message itself, not nested as one array: a payload
// holding a single list becomes [type, 0, list].
JArray Message(T type, JArray payload = {}) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(0);
    for (auto& item : payload) {
        m.emplace_back(std::move(item));
    }
    return m;
}

// ---- the server's copies of the tables --------------------------------------------------------

// Whether the event runs now: a row without a start and an end runs for ever.
bool EventRunning(const JObject& row, long long now) {
    const auto start = UnixOfRowDate(TextOf(row, "Start"));
    const auto end = UnixOfRowDate(TextOf(row, "End"));
    if (!start && !end) {
        return true;
    }
    // A missing bound leaves that side open, and a date that cannot be read counts as missing.
    // Both ends are inclusive: an event ending at 1000 still runs at 1000 and is closed at 1001.
    return (!start || *start <= now) && (!end || now <= *end);
}

// A weight as the client's table reads it: a number to the nearest (halves to even), a text that
// spells a whole number; none for anything else.
std::optional<long long> WeightOf(const Engine::Json::Value& v) {
    if (v.is_int64() || v.is_uint64()) {
        return IntOf(&v);
    }
    if (v.is_double()) {
        // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. A plain cast would cut 0.9
        // down to 0, and the row would then drop out of the table.
        return static_cast<long long>(std::nearbyint(v.as_double()));
    }
    if (v.is_string()) {
        const long long n = IntOf(&v);
        // IntOf answers -1 for a text it cannot read as well as for a real -1, so the text itself
        // settles which of the two it was.
        return n == -1 && v.as_string() != "-1" ? std::nullopt : std::optional<long long>(n);
    }
    return std::nullopt;
}

} // namespace

// The tables are tried in a fixed order, so an id present in two of them takes the first kind:
// poster, then currency, then skin. None is an answer of its own: GachaTableDrops takes an id of
// no kind for the name of a pool.
GachaItemKind GachaKindOf(const ServerOptions& options, const std::string& id) {
    if (TableRow(options, "db_Poster.json", "PosterID", id)) {
        return GachaItemKind::Poster;
    }
    if (TableRow(options, "db_Currency.json", "CurrencyID", id)) {
        return GachaItemKind::Currency;
    }
    if (TableRow(options, "db_Skins.json", "SkinID", id)) {
        return GachaItemKind::Skin;
    }
    return GachaItemKind::None;
}

namespace {

// A pool's drops, every row of that id together: a poster (else a skin) at its weight, one each.
std::vector<GachaDrop> PoolDrops(const ServerOptions& options, const std::string& poolId) {
    std::vector<GachaDrop> drops;
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_GachaPoolsV2.json");
    if (!file || !file->is_array()) {
        return drops;
    }
    for (const auto& row : file->as_array()) {
        if (!row.is_object() || TextOf(row.as_object(), "id") != poolId) {
            continue;
        }
        const auto* list = row.as_object().if_contains("drops");
        if (!list || !list->is_array()) {
            continue;
        }
        for (const auto& d : list->as_array()) {
            if (!d.is_object()) {
                continue;
            }
            std::string item = TextOf(d.as_object(), "Poster");
            if (item.empty()) {
                item = TextOf(d.as_object(), "Skin");
            }
            const long long weight = IntOf(d.as_object().if_contains("weight"));
            // A pool cannot hold another pool: an id that is no poster, currency or skin gets the
            // kind None here and is left out.
            const GachaItemKind kind = item.empty() ? GachaItemKind::None : GachaKindOf(options, item);
            // GachaDraw subtracts the weights one after another from an unsigned number, so a drop
            // with a weight below one must not enter the list.
            if (weight >= 1 && kind != GachaItemKind::None) {
                drops.push_back({item, kind, 1, weight, 1});
            }
        }
    }
    return drops;
}

// What a weight table can give, as the client lists it: the table's own items in file order,
// then each named pool's drops once, at the pool's own weights.
} // namespace

std::optional<long long> UnixOfRowDate(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // Three fields are enough, and a time left out stays at midnight: "3/5/2024" is 5 March,
    // 00:00:00. A text such as "2024-03-05" stops at the first dash with one field read and goes
    // on to ParseUtcTime.
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second) >= 3) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        // timegm takes the fields as UTC whatever the machine's time zone, so the result compares
        // directly with the server clock's Unix seconds. Fields out of range roll over instead of
        // failing: day 32 of January becomes 1 February.
        return static_cast<long long>(timegm(&tm));
    }
    if (auto when = ParseUtcTime(text)) {
        return std::chrono::duration_cast<std::chrono::seconds>(when->time_since_epoch()).count();
    }
    return std::nullopt;
}

// The table id is a column of the weights file, and a row belongs to the table when its cell there
// reads as a weight of at least one. The order of the result is part of the draw, since GachaDraw
// walks it by running weight: moving a row changes what a given seed and position yield.
std::vector<GachaDrop> GachaTableDrops(const ServerOptions& options, const std::string& tableId) {
    std::vector<GachaDrop> own;
    std::vector<std::string> pools;
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_GachaWeights.json");
    if (tableId.empty() || !file || !file->is_array()) {
        return own;
    }
    for (const auto& row : file->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& r = row.as_object();
        const auto* cell = r.if_contains(tableId);
        const auto weight = cell ? WeightOf(*cell) : std::nullopt;
        if (!weight || *weight < 1) {
            continue;
        }
        const std::string item = TextOf(r, "ItemID");
        const GachaItemKind kind = item.empty() ? GachaItemKind::None : GachaKindOf(options, item);
        if (kind != GachaItemKind::None) {
            own.push_back({item, kind, IntOf(r.if_contains("Amount")), *weight,
                           r.contains("DropLevel") ? IntOf(r.if_contains("DropLevel")) : -1});
        } else if (!item.empty() && std::find(pools.begin(), pools.end(), item) == pools.end()) {
            // The weight on a pool's row merely lets the pool in and does not scale its drops. A
            // pool listed at weight 5 with drops of 10 and 30 adds 40 to the total, not 5. The
            // search above keeps a pool listed on two rows from counting twice.
            pools.push_back(item);
        }
    }
    for (const std::string& pool : pools) {
        for (GachaDrop& d : PoolDrops(options, pool)) {
            own.push_back(std::move(d));
        }
    }
    return own;
}

namespace {

// ---- the player's loot record ----------------------------------------------------------------

JObject& Record(JObject& holdings) { return Member(holdings, "gacha"); }

// The reference points into the holdings and is good just until a member is added to one of the
// objects around it, so take it again after a grant.
JObject& EventRecord(JObject& holdings, const std::string& eventId) {
    return Member(Member(Record(holdings), "events"), eventId);
}

// The pulls an event's bonus needs; 0 when it has none.
long long BonusValue(const ServerOptions& options, const std::string& eventId) {
    const auto file = ReadJsonFile(options.dataDir / "devserver" / "qf_gacha" / "bonus.json");
    if (!file || !file->is_object()) {
        return 0;
    }
    const auto* entry = file->as_object().if_contains(eventId);
    // A missing file, a missing entry and a negative value all end as 0, which both OpenGacha and
    // Details read as an event without a bonus.
    return entry && entry->is_object() ? std::max<long long>(0, IntOf(entry->as_object().if_contains("value"))) : 0;
}

// The event row's bonus items: "<id>:<amount>" pieces separated by ";" (a bare id is one).
std::vector<std::pair<std::string, long long>> BonusItems(const JObject& row) {
    // For example "a:5; b" gives (a, 5) and (b, 1).
    std::vector<std::pair<std::string, long long>> items;
    const std::string text = TextOf(row, "BonusItems");
    std::size_t at = 0;
    while (at <= text.size()) {
        // Without a further separator the search gives npos, and the minimum turns that into the
        // text's end. The step to end + 1 then passes the size and ends the loop; an empty text
        // makes one pass with an empty piece.
        const std::size_t end = std::min(text.find(';', at), text.size());
        std::string piece = text.substr(at, end - at);
        // A piece of spaces alone is handled as well: the first erase empties it, the second
        // search then gives npos, and npos + 1 wraps to 0, a valid position in an empty string.
        piece.erase(0, piece.find_first_not_of(' '));
        piece.erase(piece.find_last_not_of(' ') + 1);
        if (!piece.empty()) {
            const std::size_t colon = piece.find(':');
            const std::string id = piece.substr(0, colon);
            long long amount = 1;
            if (colon != std::string::npos) {
                const Engine::Json::Value n = Text(piece.substr(colon + 1));
                amount = IntOf(&n);
            }
            // A piece with an amount of zero or less is dropped whole, so it appears neither in
            // the grant nor in the list that Details shows.
            if (amount > 0) {
                items.emplace_back(id, amount);
            }
        }
        at = end + 1;
    }
    return items;
}

bool OwnsRacerOfGroup(const ServerOptions& options, const JObject& holdings, const std::string& group) {
    const auto* characters = holdings.if_contains("characters");
    // An empty group must match nobody; otherwise every owned character whose row lacks the field
    // would count as a match.
    if (group.empty() || !characters || !characters->is_array()) {
        return false;
    }
    for (const auto& owned : characters->as_array()) {
        const std::string id = owned.is_object() ? TextOf(owned.as_object(), "ID") : std::string();
        const auto row = id.empty() ? std::nullopt : TableRow(options, "db_Character.json", "ID", id);
        // The holdings store just the character's id, so the group comes from the character's
        // table row, looked up for one owned character after another until one matches.
        if (row && TextOf(*row, "e8") == group) {
            return true;
        }
    }
    return false;
}

long long AddClamped(long long have, long long more) {
    // The sum is made in 64 bits before it is cut to the int range, so a balance of 2147483640
    // plus 10 stops at 2147483647 instead of turning negative.
    return std::clamp<long long>(have + more, 0, INT_MAX);
}

} // namespace

// Values replace earlier ones and are not added up, because the grants hold balances as they stand
// after a change. When several draws touch one currency, the last balance is the one that counts.
// Categories other than these two are passed over.
void GachaGrants::Merge(const JObject& update) {
    for (const auto& [category, target] : {std::pair{"Currency", &currency}, std::pair{"Skins", &skins}}) {
        if (const auto* values = update.if_contains(category); values && values->is_object()) {
            for (const auto& v : values->as_object()) {
                (*target)[v.key()] = v.value();
            }
        }
    }
}

JObject GachaGrants::Update() const {
    JObject update;
    // A category nothing was given in is left out, so the partial update names just what changed.
    if (!currency.empty()) {
        update["Currency"] = currency;
    }
    if (!posters.empty()) {
        update["Poster"] = posters;
    }
    if (!skins.empty()) {
        update["Skins"] = skins;
    }
    return update;
}

// Gives one drawn item and answers its reward record.
JObject GachaGrant(const ServerOptions& options, JObject& h, const GachaDrop& drop, GachaGrants& grants) {
    JObject reward;
    reward["item_id"] = Text(drop.item);
    reward["amount"] = drop.amount;
    reward["drop_level"] = drop.dropLevel;
    // 2 is the value for an item that is neither new nor a duplicate, as with currency. The poster
    // and skin cases replace it with 0 for a new item and 1 for a duplicate.
    reward["poster_usage"] = 2;
    reward["converted_to"] = "";
    reward["converted_to_amount"] = 0;
    JObject& currency = Member(h, "currency");
    switch (drop.kind) {
    case GachaItemKind::Currency: {
        const long long now = AddClamped(IntOf(currency.if_contains(drop.item)), drop.amount);
        currency[drop.item] = now;
        grants.currency[drop.item] = now;
        reward["balance"] = now;
        break;
    }
    case GachaItemKind::Poster: {
        JObject& posters = Member(h, "posters");
        const auto poster = TableRow(options, "db_Poster.json", "PosterID", drop.item);
        const std::string characterId = poster ? TextOf(*poster, "WrestlerToUnlock") : std::string();
        const auto character =
            characterId.empty() ? std::nullopt : TableRow(options, "db_Character.json", "ID", characterId);
        const long long held = IntOf(posters.if_contains(drop.item));
        // A poster is a duplicate when one is already held, or when the player owns a character of
        // the same group as the one it unlocks, even if that is a different character.
        const bool dupe = held > 0 || (character && OwnsRacerOfGroup(options, h, TextOf(*character, "e8")));
        reward["poster_usage"] = dupe ? 1 : 0;
        if (!dupe) {
            posters[drop.item] = AddClamped(held, drop.amount);
            grants.posters[drop.item] = posters[drop.item];
            reward["balance"] = posters[drop.item];
            break;
        }
        // A duplicate becomes its shards.
        const std::string shard = character ? TextOf(*character, "f1") : std::string();
        // The shards are for the whole drop: a DupeValue of 20 and an amount of 3 give 60, and an
        // amount below one counts as one.
        const long long shards = poster ? IntOf(poster->if_contains("DupeValue")) * std::max<long long>(1, drop.amount)
                                        : 0;
        // A duplicate leaves the poster count as it was. If the player has the character but no
        // poster, this is 0. Where no shard currency is named or its value is not positive, the
        // conversion fields keep their empty defaults.
        reward["balance"] = held;
        if (!shard.empty() && shards > 0) {
            const long long now = AddClamped(IntOf(currency.if_contains(shard)), shards);
            currency[shard] = now;
            grants.currency[shard] = now;
            reward["converted_to"] = Text(shard);
            reward["converted_to_amount"] = shards;
        }
        break;
    }
    case GachaItemKind::Skin: {
        const JObject update = GrantSkin(options, h, drop.item);
        // GrantSkin does the giving, and its update tells the outcome: without a "Skins" part the
        // skin was not added, which is reported as a duplicate.
        const bool dupe = !update.contains("Skins");
        reward["poster_usage"] = dupe ? 1 : 0;
        reward["balance"] = 1;
        if (const auto* values = update.if_contains("Currency"); dupe && values && values->is_object() &&
                                                                  !values->as_object().empty()) {
            // The update supplies the currency's id, but its value is merged as a balance and so
            // does not tell how much was gained. The gain is read from the skin's own row, after
            // the colon: "x:50" gives 50, and a text without a colon gives 1.
            const auto& converted = *values->as_object().begin();
            const auto skin = TableRow(options, "db_Skins.json", "SkinID", drop.item);
            const std::string conversion = skin ? TextOf(*skin, "DuplicateConversionCurrency") : std::string();
            const std::size_t colon = conversion.find(':');
            const Engine::Json::Value amount = Text(colon == std::string::npos ? "1" : conversion.substr(colon + 1));
            reward["converted_to"] = Text(std::string(converted.key()));
            reward["converted_to_amount"] = IntOf(&amount);
        }
        grants.Merge(update);
        break;
    }
    case GachaItemKind::None:
        break;
    }
    return reward;
}

namespace {

// The price of a pull: the currency and the amount, or none for a pull the event does not sell.
struct Charge {
    std::string currency;
    long long cost = 0;
};

std::optional<Charge> PriceOf(const ServerOptions& options, const JObject& event, bool useToken, long long amount,
                              bool guaranteed) {
    const std::string currencyId = TextOf(event, "Currency");
    const auto currency = currencyId.empty() ? std::nullopt
                                             : TableRow(options, "db_Currency.json", "CurrencyID", currencyId);
    // The price functions take int, so the table's number is clamped first; a plain narrowing
    // could change its sign.
    const int cost = static_cast<int>(std::clamp<long long>(IntOf(event.if_contains("Cost")), INT_MIN, INT_MAX));
    if (!currency || amount < 1) {
        return std::nullopt;
    }
    // A token pull is paid in the event's own currency and may have any count from 1 to
    // kMaxClaimPulls. The pack options and their discounts play no part in it.
    if (useToken) {
        if (amount > Price::kMaxClaimPulls) {
            return std::nullopt;
        }
        return Charge{currencyId, Price::TokenCost(static_cast<int>(amount), cost)};
    }
    const std::string alternate = TextOf(*currency, "AlternateCurrency");
    if (alternate.empty()) {
        return std::nullopt;
    }
    // The wire names no option, only its pull count: a guaranteed pull is the third option's,
    // any other the first option of that count.
    int option = 0;
    // With options of 1, 10 and 10 pulls, a plain request for 10 takes option 2 and a guaranteed
    // one takes option 3, each with its own discount. A guaranteed request for 1 matches nothing
    // and is refused. The match also bounds the count, since the client's number is accepted just
    // where the row offers it.
    for (int n = 1; n <= 3 && option == 0; ++n) {
        const long long pulls = IntOf(event.if_contains("GachaPullOption_" + std::to_string(n)));
        if (pulls == amount && (!guaranteed || n == 3)) {
            option = n;
        }
    }
    if (option == 0) {
        return std::nullopt;
    }
    const std::string discountKey = "GachaPullOption_" + std::to_string(option) + "_Discount";
    const auto* discountValue = event.if_contains(discountKey);
    // No discount is the default, and a text that strtof cannot read gives 0 as well.
    float discount = 0.0f;
    if (discountValue && discountValue->is_number()) {
        discount = static_cast<float>(discountValue->to_number<double>());
    } else if (discountValue && discountValue->is_string()) {
        discount = std::strtof(std::string(discountValue->as_string()).c_str(), nullptr);
    }
    const int alternateCost =
        static_cast<int>(std::clamp<long long>(IntOf(currency->if_contains("AlternateCurrencyCost")), INT_MIN, INT_MAX));
    return Charge{alternate, Price::PackCost(static_cast<int>(amount), cost, alternateCost, discount)};
}

// The holdings' members are looked up afresh after anything that may add one: an added member
// can move the others.
std::string OpenGacha(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    // A request id answered before gets the stored reply back word for word, ahead of any check or
    // charge. A retry after a lost answer therefore neither pays nor draws again, and changed is
    // left alone.
    const std::string requestId = FormText(form, "request_id");
    if (!requestId.empty()) {
        const auto* requests = Record(h).if_contains("requests");
        const auto* kept = requests && requests->is_object() ? requests->as_object().if_contains(requestId) : nullptr;
        if (kept && kept->is_string()) {
            return std::string(kept->as_string());
        }
    }
    const std::string eventId = FormText(form, "event_type_id");
    const auto event = eventId.empty() ? std::nullopt : TableRow(options, "db_GachaEvents.json", "ID", eventId);
    const long long now = options.clock->NowUnixSeconds();
    if (!event || !EventRunning(*event, now)) {
        return Refusal(T::OPEN_GACHA, QuillfenErrorCode::NOGACHARESULTS);
    }
    const std::vector<GachaDrop> drops = GachaTableDrops(options, TextOf(*event, "WeightsTable"));
    const long long total = GachaTotalWeight(drops);
    // This refusal also protects the draw: GachaDraw needs a list with at least one drop, and an
    // empty list has a total of 0.
    if (total < 1) {
        return Refusal(T::OPEN_GACHA, QuillfenErrorCode::NOGACHARESULTS);
    }
    const bool useToken = FormText(form, "use_token") == "1";
    const Engine::Json::Value amountText = Text(FormText(form, "amount"));
    const long long amount = IntOf(&amountText);
    const bool guaranteed = FormText(form, "amount_guaranteed") == "1";
    const auto charge = PriceOf(options, *event, useToken, amount, guaranteed);
    if (!charge) {
        return Refusal(T::OPEN_GACHA, QuillfenErrorCode::NOGACHARESULTS);
    }
    JObject& currency = Member(h, "currency");
    const long long have = IntOf(currency.if_contains(charge->currency));
    if (have < charge->cost) {
        return Refusal(T::OPEN_GACHA, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    GachaGrants grants;
    // The price is taken before the draws so that a drawn amount of the same currency adds to the
    // reduced balance: 100 held, 30 paid and 50 drawn ends at 120. The later grant then overwrites
    // this entry in the grants.
    currency[charge->currency] = have - charge->cost;
    grants.currency[charge->currency] = currency[charge->currency];

    // The guaranteed item, drawn last, comes from its own table when the event has one.
    const std::vector<GachaDrop> guaranteedDrops =
        guaranteed ? GachaTableDrops(options, TextOf(*event, "GuaranteedDropWeightsTable")) : std::vector<GachaDrop>();
    const long long guaranteedTotal = GachaTotalWeight(guaranteedDrops);
    // One position runs through all of the player's events, so no draw reuses a number. With 40
    // stored, a pull of ten uses 40 to 49 and stores 50.
    std::uint64_t position = static_cast<std::uint64_t>(std::max<long long>(0, IntOf(Record(h).if_contains("draws"))));
    JArray rewards;
    for (long long i = 0; i < amount; ++i) {
        // Without a guaranteed table, or with one that yields no drops, the total is 0 and the
        // last draw comes from the ordinary list like the others.
        const bool fromGuaranteed = i == amount - 1 && guaranteedTotal > 0;
        const GachaDrop& drop = fromGuaranteed ? GachaDraw(guaranteedDrops, options.seed, position)
                                          : GachaDraw(drops, options.seed, position);
        ++position;
        // A reward goes into the list as JSON text inside a string, not as an object.
        rewards.emplace_back(Text(Engine::Json::Write(GachaGrant(options, h, drop, grants))));
    }
    Record(h)["draws"] = static_cast<long long>(position);

    bool bonusDue = false;
    {
        // The block ends the life of this reference before the bonus is granted, since that grant
        // may add members to the holdings and move what it points to.
        JObject& counts = EventRecord(h, eventId);
        counts["opens"] = IntOf(counts.if_contains("opens")) + 1;
        counts["pulls"] = IntOf(counts.if_contains("pulls")) + amount;
        const bool claimed = counts.contains("bonus_claimed") && counts["bonus_claimed"].is_bool() &&
                             counts["bonus_claimed"].as_bool();
        // The bonus, once, when the pulls reach what it needs.
        const long long value = BonusValue(options, eventId);
        // The count already includes this pull, and the test is for reaching or passing the value:
        // with 50 needed and 45 made, a pull of ten lands on 55 and the bonus is due. The claimed
        // flag stays set from then on.
        bonusDue = value > 0 && !claimed && IntOf(counts.if_contains("pulls")) >= value;
        counts["bonus_claimed"] = claimed || bonusDue;
        JObject& spent = Member(counts, "spent");
        spent[charge->currency] = IntOf(spent.if_contains(charge->currency)) + charge->cost;
    }
    if (bonusDue) {
        for (const auto& [id, n] : BonusItems(*event)) {
            const GachaItemKind kind = GachaKindOf(options, id);
            if (kind != GachaItemKind::None) {
                // The bonus takes the same path as a drawn item, so duplicates are converted and
                // the balances join the same update. The reward record is dropped, so the bonus
                // does not show among the drawn rewards, and it uses up no draw position.
                GachaGrant(options, h, GachaDrop{id, kind, n, 0, 0}, grants);
            }
        }
    }
    // Reached just past the last refusal, when the charge, the grants and the counts are all in
    // the holdings.
    changed = true;

    JObject analytics;
    analytics["type"] = "gacha";
    analytics["desc"] = Text(eventId);
    analytics["id"] = Text(requestId.empty() ? FormText(form, "unique_nonce") : requestId);
    analytics["time"] = now;
    JArray inventory;
    inventory.emplace_back(grants.Update());
    JArray messages;
    messages.emplace_back(Message(T::INVENTORY_UPDATE_PARTIAL, std::move(inventory)));
    JArray open;
    open.emplace_back(std::move(rewards));
    open.emplace_back(std::move(analytics));
    messages.emplace_back(Message(T::OPEN_GACHA, std::move(open)));
    const std::string reply = Reply(std::move(messages));
    if (!requestId.empty()) {
        JObject& record = Record(h);
        // Called for its effect: both members must exist before the references below are taken,
        // because adding the second could move the first.
        Member(record, "requests");
        if (!record["request_order"].is_array()) {
            record["request_order"] = JArray();
        }
        JObject& requests = record.at("requests").as_object();
        JArray& order = record.at("request_order").as_array();
        order.emplace_back(Text(requestId));
        requests[requestId] = Text(reply);
        // The order array is there to tell which reply is oldest. The 65th id pushes out the
        // first, and its reply is erased before the id that names it.
        while (order.size() > kKeptRequests) {
            requests.erase(order.front().as_string());
            order.erase(order.begin());
        }
    }
    return reply;
}

std::string Details(const ServerOptions& options, JObject& h) {
    JArray list;
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_GachaEvents.json");
    const long long now = options.clock->NowUnixSeconds();
    if (file && file->is_array()) {
        // Every event row is listed, whether or not it runs now; an event the player has not
        // pulled from has no counts and reads as zero.
        for (const auto& row : file->as_array()) {
            if (!row.is_object()) {
                continue;
            }
            const std::string id = TextOf(row.as_object(), "ID");
            const JObject* counts = nullptr;
            if (const auto* events = Record(h).if_contains("events"); events && events->is_object()) {
                const auto* e = events->as_object().if_contains(id);
                counts = e && e->is_object() ? &e->as_object() : nullptr;
            }
            const long long pulls = counts ? IntOf(counts->if_contains("pulls")) : 0;
            const bool claimed = counts && counts->contains("bonus_claimed") &&
                                 counts->at("bonus_claimed").is_bool() && counts->at("bonus_claimed").as_bool();
            const long long value = BonusValue(options, id);
            JArray rewards;
            for (const auto& [item, amount] : BonusItems(row.as_object())) {
                JObject reward;
                reward["item"] = Text(item);
                reward["amount"] = amount;
                rewards.emplace_back(std::move(reward));
            }
            JObject detail;
            detail["ID"] = Text(id);
            // New until the player's first pull of it: the server sees nothing of the screens.
            detail["New"] = counts && IntOf(counts->if_contains("opens")) > 0 ? 0 : 1;
            // Set while the bonus can still be earned, not when it is due, as the pulls are not
            // looked at. It must be worked out before the rewards are moved away below, since it
            // asks whether that list is empty.
            detail["Available"] = value > 0 && !claimed && !rewards.empty() ? 1 : 0;
            detail["Value"] = value;
            detail["Timestamp"] = now;
            // Progress towards the bonus, capped at what it needs: 70 pulls against a value of 50
            // show 50, and an event without a bonus shows 0.
            detail["Claimed"] = std::min(pulls, value);
            detail["Rewards"] = std::move(rewards);
            list.emplace_back(std::move(detail));
        }
    }
    JArray payload;
    payload.emplace_back(std::move(list));
    JArray messages;
    messages.emplace_back(Message(T::GET_GACHA_DETAILS, std::move(payload)));
    return Reply(std::move(messages));
}

// The daily token's currency, from the server's copy of the global parameters.
std::string DailyTokenCurrency(const ServerOptions& options) {
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (file && file->is_array()) {
        for (const auto& row : file->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), "Parameter") == "DailyGachaCurrencyName") {
                // The first row of that name decides, even if its value is empty; DailyToken
                // treats an empty result as not configured.
                return TextOf(row.as_object(), "Value");
            }
        }
    }
    return {};
}

std::string DailyToken(const ServerOptions& options, JObject& h, bool& changed) {
    constexpr long long kDay = 24 * 60 * 60;
    JObject& record = Record(h);
    const long long now = options.clock->NowUnixSeconds();
    const long long last = IntOf(record.if_contains("daily_token_time"));
    // The wait is 24 hours from the last token, not until the next calendar day: one taken at 1000
    // is refused again at 87399 and given at 87400. A time of 0 means none was taken yet.
    if (last > 0 && now - last < kDay) {
        return Refusal(T::GET_DAILY_GACHA_TOKEN, QuillfenErrorCode::NOTREADY);
    }
    const std::string token = DailyTokenCurrency(options);
    if (token.empty()) {
        std::fprintf(stderr, "devserver: no DailyGachaCurrencyName in db_MiscParams.json\n");
        return Refusal(T::GET_DAILY_GACHA_TOKEN, QuillfenErrorCode::NOTFOUND);
    }
    JObject& currency = Member(h, "currency");
    currency[token] = AddClamped(IntOf(currency.if_contains(token)), 1);
    record["daily_token_time"] = now;
    changed = true;
    JObject balances;
    // The reply carries the balance after the grant, not the one token added.
    balances[token] = currency[token];
    JArray payload;
    payload.emplace_back(now);
    return UpdateThen("Currency", std::move(balances), T::GET_DAILY_GACHA_TOKEN, std::move(payload));
}

} // namespace

// Keeps no state: the same seed, position and total give the same number, so any draw can be
// worked out again later. The arithmetic relies on unsigned wrap-around.
std::uint64_t DrawAt(std::uint64_t seed, std::uint64_t position, std::uint64_t total) {
    // One step of a splitmix sequence at that position: every position is an independent draw.
    std::uint64_t x = seed + (position + 1) * 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    // Scales the 64-bit number to the range from 0 to total - 1 by taking the upper half of a
    // 128-bit product: half of the full range with a total of 100 gives 50. The product would not
    // fit in 64 bits.
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(x) * total) >> 64);
}

long long GachaTotalWeight(const std::vector<GachaDrop>& drops) {
    long long total = 0;
    for (const GachaDrop& d : drops) {
        // The total stops at half of the type's maximum, which leaves room for the next weight to
        // be added. Charging code tests the result for 0 to find an empty list.
        total = std::min<long long>(total + d.weight, LLONG_MAX / 2);
    }
    return total;
}

// Each drop owns a stretch of the range as long as its weight. With weights 10, 30 and 60 and a
// number of 35, the first is passed, leaving 25, and 25 is below 30, so the second is drawn.
const GachaDrop& GachaDraw(const std::vector<GachaDrop>& drops, std::uint64_t seed, std::uint64_t position) {
    std::uint64_t at = DrawAt(seed, position, static_cast<std::uint64_t>(GachaTotalWeight(drops)));
    for (const GachaDrop& d : drops) {
        if (at < static_cast<std::uint64_t>(d.weight)) {
            return d;
        }
        at -= static_cast<std::uint64_t>(d.weight);
    }
    // The number is below the total, so with positive weights the loop returns before this point.
    // The line still needs a list that is not empty.
    return drops.back();
}

JObject GachaRecord(Store& store, const ServerOptions& options, const std::string& player) {
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    // This is a copy, so erasing the kept replies below shortens just the answer. The holdings
    // loaded here are not written back.
    JObject record = Record(holdings);
    record.erase("requests");
    record.erase("request_order");
    return record;
}

// The handlers hold the options by reference, so the options must outlive the server's routes. The
// details handler ignores the changed flag, as listing the events gives the player nothing.
void AddGachaRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddEconomyPost(http, "/qf_gacha/r7/get_gacha_details/", T::GET_GACHA_DETAILS, options, store, replay,
                   [&options](JObject& h, const Form&, bool&) { return Details(options, h); });
    AddEconomyPost(http, "/qf_gacha/r7/open_gacha/", T::OPEN_GACHA, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return OpenGacha(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_userdata/get_daily_gacha_token/", T::GET_DAILY_GACHA_TOKEN, options, store, replay,
                   [&options](JObject& h, const Form&, bool& changed) { return DailyToken(options, h, changed); });
}

} // namespace Devserver
