/*
 * Pays a player the next day of the reward calendar, at most once per server day. The request
 * handler loads the player's claim record from the store, decides whether a claim is due, advances
 * the record, and adds the rewards that the table lists for the new day to the currencies in the
 * holdings. The reply carries the calendar day followed by the rewards paid, together with the new
 * balances when there are any.
 */
#include "devserver/DailyRewardRoutes.h"

#include <httplib.h>

#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/Clock.h"
#include "devserver/JsonValues.h"
#include "devserver/RulesEvents.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;

std::string RecordKey(const std::string& player) {
    return "daily_reward/" + player;
}

// "<item>" or "<item>:<amount>"; none for an empty id or an amount that is not a positive number.
std::optional<std::pair<std::string, long long>> RewardCell(std::string_view text) {
    // Without a colon the position is npos and substr takes the whole text, leaving the amount at
    // 1. "gem:20" gives 20, while "gem:", "gem:0" and "gem:5x" give none.
    const std::size_t colon = text.find(':');
    const std::string id(text.substr(0, colon));
    long long amount = 1;
    if (colon != std::string_view::npos) {
        const std::string_view number = text.substr(colon + 1);
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), amount);
        if (ec != std::errc() || end != number.data() + number.size()) {
            return std::nullopt;
        }
    }
    if (id.empty() || amount <= 0) {
        return std::nullopt;
    }
    return std::make_pair(id, amount);
}

// A reply of the one message [type, 0, payload].
std::string OnlyMessage(KQMPMessageType type, JArray payload) {
    JArray message;
    message.emplace_back(OrvCore::Number(type));
    message.emplace_back(0);
    message.emplace_back(std::move(payload));
    JArray messages;
    messages.emplace_back(std::move(message));
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

} // namespace

// The table is read anew on each call, so an edited file takes effect at the next claim. A missing
// table, or one that is not an array, gives no rewards.
std::vector<std::pair<std::string, long long>> DailyRewardsOfDay(const ServerOptions& options, long long day) {
    std::vector<std::pair<std::string, long long>> out;
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_DailyReward.json");
    if (!table || !table->is_array()) {
        return out;
    }
    std::string current;
    for (const auto& row : table->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        const JObject& cells = row.as_object();
        // A row whose ID is "^" continues the day above it: with the IDs "3", "^", "4", the first
        // two rows both belong to day 3. A "^" with no day before it becomes the current ID itself
        // and matches no day.
        if (const std::string id = TextOf(cells, "ID"); id != "^" || current.empty()) {
            current = id;
        }
        // Compared as text, so an ID written "03" is not day 3.
        if (current != std::to_string(day)) {
            continue;
        }
        for (const char* key : {"Reward1", "Reward2", "Reward3", "Reward4"}) {
            const std::string text = TextOf(cells, key);
            if (text.empty()) {
                continue;
            }
            if (auto reward = RewardCell(text)) {
                out.push_back(std::move(*reward));
            } else {
                // A cell that does not read is logged and skipped; the day's other cells are still
                // paid.
                std::fprintf(stderr, "devserver: db_DailyReward.json day %lld: %s is no reward\n", day,
                             text.c_str());
            }
        }
    }
    return out;
}

void AddDailyRewardRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    using T = KQMPMessageType;
    // The handler captures the options and the store by reference, so both must outlive the HTTP
    // server.
    AddPlayerHoldingsPost(
        http, "/qf_userdata/get_daily_rewards/",
        [] { return Refusal(T::GET_DAILY_REWARDS, QuillfenErrorCode::INVALIDINPUT); }, options, store, replay,
        [&options, &store](const std::string& player, JObject& holdings, const std::map<std::string, std::string>&,
                           bool& changed) {
            JObject record;
            if (auto kept = store.Get(RecordKey(player))) {
                // A stored text that does not parse to an object is treated as no record at all.
                if (auto parsed = Engine::Json::TryParse(*kept); parsed && parsed->is_object()) {
                    record = parsed->as_object();
                }
            }
            // `day` counts claims along the calendar and `server_day` is the date of the last one.
            // With day 4 paid on server day 100, a request on day 99 or 100 is answered with 4 and
            // pays nothing; on day 101, or equally on day 105, it pays day 5, since skipped days
            // neither count nor reset the calendar.
            const long long today = RulesEvents::ServerDay(options);
            // The claim is kept by the server day it paid: a day at or before the last one paid
            // is never paid again, whichever way the clock has moved since.
            const bool granted = record.contains("day") && today <= IntOf(record.if_contains("server_day"));
            JArray list;
            // On the machine's own clock the day would turn at whatever moment a run crosses
            // midnight: the calendar runs on a settable clock only.
            if (granted || !options.clock->Movable()) {
                list.emplace_back(record.contains("day") ? IntOf(record.if_contains("day")) : 0);
                return OnlyMessage(T::GET_DAILY_REWARDS, std::move(list));
            }
            const long long day = IntOf(record.if_contains("day")) + 1;
            record["day"] = day;
            record["server_day"] = today;
            // The record is stored before any currency is added, and also when the table has
            // nothing for this day, so the count moves on past empty days.
            store.Put(RecordKey(player), Engine::Json::Write(Engine::Json::Value(record)));
            list.emplace_back(day);
            JObject balances;
            JObject& currency = Member(holdings, "currency");
            for (const auto& [id, amount] : DailyRewardsOfDay(options, day)) {
                // The balance is read back from the holdings for each reward, so an item listed
                // twice adds up: 50 with rewards of 10 and 5 ends at 65. `balances` keeps that
                // final total, while the list names both amounts.
                const long long balance = IntOf(currency.if_contains(id)) + amount;
                currency[id] = balance;
                balances[id] = balance;
                list.emplace_back(id + ":" + std::to_string(amount));
                changed = true;
            }
            // No reward was found for the day, so no balance moved and the reply is the day number
            // alone.
            if (!changed) {
                return OnlyMessage(T::GET_DAILY_REWARDS, std::move(list));
            }
            JArray payload;
            // The list becomes the single element of the payload here; on the other paths
            // OnlyMessage does the nesting.
            payload.emplace_back(std::move(list));
            return UpdateThen("Currency", std::move(balances), T::GET_DAILY_REWARDS, std::move(payload));
        });
}

} // namespace Devserver
