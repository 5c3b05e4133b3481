/*
 * Pays a player for a watched advert on a loopback POST, and through a second POST moves the time
 * the shared cooldown counts from. A reward request first settles who the player is, then picks
 * the reward text and the cooldown from the blueprint tables, and only then takes the holdings
 * lock to check the time, add the amounts and save. The push text is built under that lock and
 * published after it is released. The holdings keep the shared time in advert.last_reward_time and
 * the times of placements with their own row in advert.placements.
 */
#include "devserver/AdvertRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/Players.h"
#include "devserver/PushHub.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using OrvCore::KQMPMessageType;

bool FromLoopback(const httplib::Request& req) {
    // The prefix test takes in the whole IPv4 loopback block, the exact address before it
    // included; IPv6 has just the one address.
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1" || req.remote_addr.starts_with("127.");
}

// The first row that has both the name and a Value wins; a row without a Value is passed over. The
// value is returned as a copy because the parsed file ends with this call.
std::optional<Engine::Json::Value> MiscParam(const ServerOptions& options, std::string_view name) {
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (file && file->is_array()) {
        for (const auto& row : file->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), "Parameter") == name) {
                if (const auto* v = row.as_object().if_contains("Value")) {
                    return *v;
                }
            }
        }
    }
    return std::nullopt;
}

// The placement's row of the advert reward table; none for an empty placement or one without a row.
std::optional<JObject> AdRewardRow(const ServerOptions& options, const std::string& placement) {
    // Without this check an empty placement would match a row whose Placement is an empty text.
    if (placement.empty()) {
        return std::nullopt;
    }
    const auto file = ReadJsonFile(options.dataDir / "blueprints" / "db_AdRewards.json");
    if (file && file->is_array()) {
        for (const auto& row : file->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), "Placement") == placement) {
                return row.as_object();
            }
        }
    }
    return std::nullopt;
}

// "id:amount" (a bare id is one); none for a text that is not one.
std::optional<std::pair<std::string, long long>> RewardOf(const std::string& text) {
    const std::size_t colon = text.find(':');
    // With no colon, find gives npos and substr takes the whole text, so "gold" reads as gold and
    // 1, and "gold:50" as gold and 50.
    std::string id = text.substr(0, colon);
    long long amount = 1;
    if (colon != std::string::npos) {
        const std::string a = text.substr(colon + 1);
        const auto [end, error] = std::from_chars(a.data(), a.data() + a.size(), amount);
        // The end check refuses digits with something after them, as in "gold:5x"; "gold:" and a
        // number too big for long long come back as an error. Zero passes, a negative amount does
        // not.
        if (error != std::errc() || end != a.data() + a.size() || amount < 0) {
            return std::nullopt;
        }
    }
    if (id.empty()) {
        return std::nullopt;
    }
    return std::pair{id, amount};
}

// The status stays as the caller set it, so it has to be set before or after this call by hand. A
// cooldown refusal sets none and is told from a grant by the granted field.
void Answer(httplib::Response& res, bool granted, const std::string& why) {
    JObject body;
    body["granted"] = granted;
    if (!why.empty()) {
        body["reason"] = why;
    }
    res.set_content(Engine::Json::Write(Engine::Json::Value(std::move(body))), "application/json");
}

// The player a loopback caller names with user=<id>; empty, with the refusal answered, otherwise.
// The reward is for the account that watched: an id no account was made for, or a banned
// account, is refused and nothing is kept for it.
std::string PlayerOf(const ServerOptions& options, Store& store, const httplib::Request& req,
                     httplib::Response& res) {
    // An empty return is the one sign of refusal the handlers look at. It can't be mistaken for a
    // player, since an empty id is refused here too.
    if (!FromLoopback(req)) {
        res.status = 403;
        res.set_content("the advert routes answer loopback callers only\n", "text/plain");
        return {};
    }
    std::string player = req.get_param_value("user");
    // The id goes on into the channel name "user_<id>" and into store lookups, so it is held to
    // letters, digits, hyphen and underscore before anything is looked up with it.
    if (player.empty() ||
        player.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") !=
            std::string::npos) {
        res.status = 400;
        res.set_content("give user=<player id>\n", "text/plain");
        return {};
    }
    if (!PlayerExists(store, player)) {
        res.status = 404;
        Answer(res, false, "unknown player");
        return {};
    }
    if (PlayerBanned(options, store, player)) {
        res.status = 403;
        Answer(res, false, "banned player");
        return {};
    }
    return player;
}

} // namespace

void AddAdvertRoutes(httplib::Server& http, const ServerOptions& options, Store& store, PushHub& push) {
    // The handler keeps references, so options, store and push must outlive the server that calls
    // it.
    http.Post("/dev/advert_reward", [&options, &store, &push](const httplib::Request& req, httplib::Response& res) {
        const std::string player = PlayerOf(options, store, req, res);
        if (player.empty()) {
            return;
        }
        // A placement with its own row of the advert reward table pays that row (all its rewards,
        // on its own cooldown); any other pays the configured video reward on the shared one.
        const std::string placement = req.get_param_value("placement");
        // Once a row is found its text is final: if that text is empty or unreadable the request
        // is refused, with no fall back to AdvertVideoReward.
        const std::optional<JObject> row = AdRewardRow(options, placement);
        std::string rewardText;
        if (row) {
            rewardText = TextOf(*row, "Rewards");
        } else if (const auto configured = MiscParam(options, "AdvertVideoReward"); configured && configured->is_string()) {
            rewardText = std::string(configured->as_string());
        }
        std::vector<std::pair<std::string, long long>> rewards;
        bool readable = !rewardText.empty();
        // For "gold:50, gems:2" (15 characters) the first piece ends at the comma at 7 and the
        // second starts at 8; find then gives npos, min turns it into 15, and start becomes 16,
        // which ends the loop. A trailing comma leaves an empty last piece, which makes the whole
        // text unreadable.
        for (std::size_t start = 0; readable && start <= rewardText.size();) {
            const std::size_t comma = std::min(rewardText.find(',', start), rewardText.size());
            std::string piece = rewardText.substr(start, comma - start);
            // For a piece of spaces only, the first erase empties it and the second gets npos + 1,
            // which wraps to 0 and is a valid position.
            piece.erase(0, piece.find_first_not_of(' '));
            piece.erase(piece.find_last_not_of(' ') + 1);
            const auto reward = RewardOf(piece);
            // One bad piece stops the loop and refuses the whole text, so a reward is never paid
            // in part.
            readable = reward.has_value();
            if (reward) {
                rewards.push_back(*reward);
            }
            start = comma + 1;
        }
        if (!readable || rewards.empty()) {
            // Both formats hold one %s, so the single argument fits either: the placement's name
            // or nothing.
            std::fprintf(stderr, row ? "devserver: the advert reward row %s does not read\n"
                                     : "devserver: no usable AdvertVideoReward in db_MiscParams.json%s\n",
                         row ? placement.c_str() : "");
            Answer(res, false, "no reward configured");
            return;
        }
        // Minutes, with a missing parameter or a negative number counting as no cooldown. A row's
        // own Cooldown replaces the shared length; a row without one keeps that length but still
        // counts from its own time.
        const auto cooldownValue = MiscParam(options, "AdvertVideoCooldownMinutes");
        long long cooldown = cooldownValue ? std::max<long long>(0, IntOf(&*cooldownValue)) : 0;
        if (row && row->if_contains("Cooldown")) {
            cooldown = std::max<long long>(0, IntOf(row->if_contains("Cooldown")));
        }

        std::string text;
        {
            // The lock is held from load to save: two reports handled at once could otherwise both
            // read the old time and both pay, or one save could drop the other's balances.
            std::lock_guard lock(HoldingsLock());
            JObject holdings = LoadHoldings(store, options, player);
            JObject& record = Member(holdings, "advert");
            const long long now = options.clock->NowUnixSeconds();
            JObject& placements = Member(record, "placements");
            const long long last =
                IntOf(row ? placements.if_contains(placement) : record.if_contains("last_reward_time"));
            // A last time of 0 counts as never rewarded. With 30 minutes and a last reward at
            // 1000, a request at 2799 is refused and one at 2800 pays.
            if (last > 0 && now - last < cooldown * 60) {
                Answer(res, false, "cooldown");
                return;
            }
            JObject& currency = Member(holdings, "currency");
            JObject values;
            for (const auto& [id, amount] : rewards) {
                // The balance is held between 0 and INT_MAX: 2147483600 plus 100 stays at
                // 2147483647. An id named twice adds up, since the second pass reads what the
                // first wrote: "gold:5,gold:5" takes 10 to 20.
                const long long balance = std::clamp<long long>(IntOf(currency.if_contains(id)) + amount, 0, INT_MAX);
                currency[id] = balance;
                // The update carries the new balances and not the amounts added.
                values[id] = balance;
            }
            if (row) {
                placements[placement] = now;
            } else {
                record["last_reward_time"] = now;
            }
            SaveHoldings(store, player, holdings);

            JObject update;
            update["Currency"] = std::move(values);
            JArray inventory{OrvCore::Number(KQMPMessageType::INVENTORY_UPDATE_PARTIAL), 0};
            inventory.emplace_back(std::move(update));
            JArray grant{OrvCore::Number(KQMPMessageType::GRANT_VIDEO_REWARD), 0};
            grant.emplace_back(rewardText);
            // The client keeps the shared cooldown's time: a placement on its own cooldown leaves it.
            grant.emplace_back(row ? IntOf(record.if_contains("last_reward_time")) : now);
            // Both messages go out as one text, the balances ahead of the grant.
            JArray messages;
            messages.emplace_back(std::move(inventory));
            messages.emplace_back(std::move(grant));
            text = Engine::Json::Write(Engine::Json::Value(std::move(messages)));
        }
        push.Publish("user_" + player, text);
        Answer(res, true, "");
    });
    // Test hook: the player's last rewarded video moves to time=<unix seconds> (0, none, by
    // default), so the cooldown starts from there, and the player's channel hears it (3087).
    http.Post("/dev/advert_reward/reset", [&options, &store, &push](const httplib::Request& req, httplib::Response& res) {
        const std::string player = PlayerOf(options, store, req, res);
        if (player.empty()) {
            return;
        }
        long long time = 0;
        if (req.has_param("time")) {
            const std::string text = req.get_param_value("time");
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), time);
            // The same whole-text check as for reward amounts, here also with an upper bound: an
            // empty time, "12x", a negative number or one above UINT_MAX is refused before the
            // holdings are touched.
            if (error != std::errc() || end != text.data() + text.size() || time < 0 || time > UINT_MAX) {
                res.status = 400;
                res.set_content("time=<unix seconds>\n", "text/plain");
                return;
            }
        }
        {
            std::lock_guard lock(HoldingsLock());
            JObject holdings = LoadHoldings(store, options, player);
            // The times in placements stay, so a placement with its own row still waits out its
            // cooldown. A time ahead of the clock holds shared rewards back until it has passed,
            // even with a cooldown of 0, because now - last is then negative.
            Member(holdings, "advert")["last_reward_time"] = time;
            SaveHoldings(store, player, holdings);
        }
        JArray reset{OrvCore::Number(KQMPMessageType::RESET_ADVERT_REWARD_TIME), 0, time};
        JArray messages;
        messages.emplace_back(std::move(reset));
        push.Publish("user_" + player, Engine::Json::Write(Engine::Json::Value(std::move(messages))));
        JObject body;
        body["time"] = time;
        res.set_content(Engine::Json::Write(Engine::Json::Value(std::move(body))), "application/json");
    });
}

} // namespace Devserver
