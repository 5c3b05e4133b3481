/*
 * Answers the live-event posts by turning what RulesEvents and the calendar fixture hold into the
 * message form the client reads. The read routes go through AddSignedPost with a lambda that
 * returns the finished reply text. The two milestone claims go through AddClaimPost, which loads
 * the player's holdings under HoldingsLock, lets the claim add its rewards and saves them before
 * the reply leaves. ClaimLowest is handed the store and not the holdings, so one claim touches
 * both within that locked run. The calendar has a handler of its own, since its message type is a
 * text and not a number.
 */
#include "devserver/EventRoutes.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "devserver/AccountRoutes.h"
#include "devserver/CityRoutes.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeatureRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ReplayCache.h"
#include "devserver/RulesEvents.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using Form = std::map<std::string, std::string>;

// One message of the type (a number, or a feature's text) with its code and items.
std::string Reply(bool success, Engine::Json::Value type, int code, JArray items) {
    // Built from the inside out: {"success": true, "data": [[3400, 0, item, ...]]}. The items
    // follow the code in the same array, so the client finds them by position and their order
    // matters.
    JArray message;
    message.emplace_back(std::move(type));
    message.emplace_back(code);
    for (auto& item : items) {
        message.emplace_back(std::move(item));
    }
    JArray messages;
    messages.emplace_back(std::move(message));
    JObject reply;
    reply["success"] = success;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// The item stays one element even when it is a list: two event rows arrive as [3400, 0, [row,
// row]], not as two items after the code.
std::string One(KQMPMessageType type, Engine::Json::Value item) {
    JArray items;
    items.emplace_back(std::move(item));
    return Reply(true, OrvCore::Number(type), 0, std::move(items));
}

// A null `types` keeps every event while an empty set keeps none; get_missions relies on that
// difference. The order of `events` is kept.
JArray Rows(const std::vector<RulesEvents::Event>& events, const std::set<std::string>* types = nullptr) {
    JArray rows;
    for (const RulesEvents::Event& event : events) {
        if (!types || types->contains(event.type)) {
            rows.emplace_back(event.row);
        }
    }
    return rows;
}

// A claim: under the holdings lock, answered once per nonce. `claim` grants into the holdings
// and answers the claim's own message, or refuses with a code.
using ClaimAnswer =
    std::function<std::string(JObject& holdings, const std::string& player, const Form& form)>;

// Does for the claims what a plain signed post cannot: the handler gets the holdings to change,
// and the load, the change and the save happen as one step.
void AddClaimPost(httplib::Server& http, const std::string& path, KQMPMessageType type,
                  const ServerOptions& options, Store& store, ReplayCache& replay, ClaimAnswer answer) {
    // The options, store and replay cache are held by reference and must outlive the server. The
    // type and the handler are copied, because this function has long returned when a request
    // arrives.
    http.Post(path, [type, &options, &store, &replay, answer](const httplib::Request& req,
                                                              httplib::Response& res,
                                                              const httplib::ContentReader& reader) {
        Form form;
        const std::string player = SignedPlayerForm(req, res, reader, options, store, form);
        // An empty player means the form gave no signed player. The status is set to 200 so that
        // the refusal reaches the client as an ordinary message of the type it waits for.
        if (player.empty()) {
            res.status = 200;
            res.set_content(Refusal(type, QuillfenErrorCode::INVALIDINPUT), "application/json");
            return;
        }
        // SessionEnded gets the response itself, so nothing more is written to it here once the
        // session is over.
        if (SessionEnded(req, res, store)) {
            return;
        }
        // The lock spans load, grant and save. Without it two claims could both load a balance of
        // 100, add 10 and 20, and the later save would keep 110 or 120 instead of 130.
        auto run = [&] {
            std::lock_guard lock(HoldingsLock());
            JObject holdings = LoadHoldings(store, options, player);
            std::string reply = answer(holdings, player, form);
            // Runs after a refusal too. The handlers below refuse before they touch the holdings,
            // so the save then writes back what was loaded.
            SaveHoldings(store, player, holdings);
            return reply;
        };
        // The work is passed as a callable and not run beforehand, so a repeated nonce can get the
        // kept reply without granting a second time.
        res.set_content(replay.ReplyTo(form, player, req.path, run,
                                       [type] { return Refusal(type, QuillfenErrorCode::INVALIDINPUT); }),
                        "application/json");
    });
}

// Grants the rewards into the holdings: the new balances, by currency.
JObject Grant(JObject& holdings, const std::vector<std::pair<std::string, long long>>& rewards) {
    // Collects only the currencies that were touched, each with its new total and not the amount
    // added, which is the form the inventory update takes.
    JObject balances;
    JObject& currency = Member(holdings, "currency");
    for (const auto& [id, amount] : rewards) {
        // Reads the balance afresh for each reward, so a currency listed twice adds up: from 100,
        // rewards of 50 and 30 give 150 and then 180, and the update carries 180.
        const long long balance = IntOf(currency.if_contains(id)) + amount;
        currency[id] = balance;
        balances[id] = balance;
    }
    return balances;
}

// What one claimed rung gave: the event, the rung's number and its items as a reward cell.
JObject ClaimResult(const std::string& eventId, const RulesEvents::Claim& claim) {
    std::string rewards;
    // The cell joins the pairs with commas and has none in front: two rewards become "a:50,b:2",
    // and no rewards give an empty text.
    for (const auto& [id, amount] : claim.rewards) {
        rewards += (rewards.empty() ? "" : ",") + id + ":" + std::to_string(amount);
    }
    JObject result;
    result["eventID"] = eventId;
    result["milestone"] = claim.milestone;
    result["rewards"] = rewards;
    return result;
}

// "event_calendar/get_calendar": each fixture event's "start" is seconds from the clock's start.
std::string Calendar(const ServerOptions& options, Store& store, const std::string& player) {
    JArray events;
    const long long anchor = options.clock->StartUnixSeconds();
    // A fixture that is absent or not an array adds no events; the calendar then holds just the
    // city boosts.
    if (auto fixture = ReadJsonFile(options.dataDir / "devserver" / "events" / "calendar.json");
        fixture && fixture->is_array()) {
        for (const auto& entry : fixture->as_array()) {
            if (!entry.is_object()) {
                continue;
            }
            // A copy, because the start is rewritten: with a clock start of 1000000 and a "start"
            // of 3600 the client gets 1003600.
            JObject event = entry.as_object();
            event["start"] = anchor + IntOf(event.if_contains("start"));
            events.emplace_back(std::move(event));
        }
    }
    // The player's city boosts run in the calendar beside the fixture's events.
    for (auto& event : CityBoostEvents(options, store, player)) {
        events.emplace_back(std::move(event));
    }
    JArray items;
    // The whole event list is one item of the message, not one item per event.
    items.emplace_back(std::move(events));
    return Reply(true, "event_calendar/get_calendar", 0, std::move(items));
}

} // namespace

void AddEventRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    using T = KQMPMessageType;
    AddSignedPost(http, "/qf_rules_events/get_active_events/", T::GET_RULES_BASED_EVENTS, options, store,
                  replay, [&options](const std::string&, const Form&) {
                      return One(T::GET_RULES_BASED_EVENTS, Rows(RulesEvents::StartedEvents(options)));
                  });
    AddSignedPost(http, "/qf_rules_events/get_missions/", T::GET_RULES_BASED_EVENTS_MISSION, options, store,
                  replay, [&options](const std::string&, const Form& form) {
                      const auto events = RulesEvents::StartedEvents(options);
                      const std::string typesText = FormText(form, "event_types");
                      // No filter in the form means all started events. A filter of "[]" is
                      // different: it parses to an empty set and the answer holds no rows.
                      if (typesText.empty()) {
                          return One(T::GET_RULES_BASED_EVENTS_MISSION, Rows(events));
                      }
                      const auto types = Engine::Json::TryParse(typesText);
                      if (!types || !types->is_array()) {
                          return Refusal(T::GET_RULES_BASED_EVENTS_MISSION, QuillfenErrorCode::INVALIDINPUT);
                      }
                      std::set<std::string> wanted;
                      for (const auto& t : types->as_array()) {
                          // Entries that are not texts are skipped rather than refused, so [1,
                          // "x"] filters on "x" alone.
                          if (t.is_string()) {
                              wanted.emplace(t.as_string());
                          }
                      }
                      return One(T::GET_RULES_BASED_EVENTS_MISSION, Rows(events, &wanted));
                  });
    // One event's progress comes back as the whole list, as the client's callers expect.
    for (const char* path : {"/qf_rules_events/get_progress/", "/qf_rules_events/get_event_progress/"}) {
        // Both paths share one handler, which leaves the form unread; an event id sent with the
        // second path does not narrow the answer.
        AddSignedPost(http, path, T::GET_RULES_BASED_EVENTS_PROGRESS, options, store, replay,
                      [&options, &store](const std::string& player, const Form&) {
                          return One(T::GET_RULES_BASED_EVENTS_PROGRESS,
                                     RulesEvents::AllProgress(store, options, player));
                      });
    }
    AddSignedPost(http, "/qf_rules_events/get_leaderboard/", T::GET_RULES_BASED_EVENT_LEADERBOARD, options,
                  store, replay, [&options, &store](const std::string&, const Form& form) {
                      const auto event = RulesEvents::FindEvent(options, FormText(form, "event_id"));
                      // An unknown or missing event id is refused here, before the board is built
                      // from the event.
                      if (!event) {
                          return Refusal(T::GET_RULES_BASED_EVENT_LEADERBOARD, QuillfenErrorCode::NOTFOUND);
                      }
                      JObject board;
                      board["eventID"] = event->id;
                      board["lb"] = RulesEvents::Leaderboard(store, options, *event);
                      return One(T::GET_RULES_BASED_EVENT_LEADERBOARD, std::move(board));
                  });
    AddClaimPost(
        http, "/qf_rules_events/claim_milestone_reward/", T::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD,
        options, store, replay,
        [&options, &store](JObject& holdings, const std::string& player, const Form& form) {
            const auto event = RulesEvents::FindEvent(options, FormText(form, "event_id"));
            if (!event) {
                return Refusal(T::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD, QuillfenErrorCode::NOTFOUND);
            }
            // Takes one rung per request, the lowest still open; none to take means NOTREADY, and
            // the holdings stay as they were.
            const auto claim = RulesEvents::ClaimLowest(store, options, player, *event);
            if (!claim) {
                return Refusal(T::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD, QuillfenErrorCode::NOTREADY);
            }
            // Grant runs while the arguments are built, so the balances sent are those
            // AddClaimPost saves right after.
            return UpdateThen("Currency", Grant(holdings, claim->rewards), T::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD,
                              JArray{ClaimResult(event->id, *claim)});
        });
    AddClaimPost(http, "/qf_rules_events/claim_all_milestone_rewards/",
                 T::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS, options, store, replay,
                 [&options, &store](JObject& holdings, const std::string& player, const Form& form) {
                     const std::string type = FormText(form, "event_type");
                     JArray results;
                     std::vector<std::pair<std::string, long long>> all;
                     for (const RulesEvents::Event& event : RulesEvents::StartedEvents(options)) {
                         if (event.type != type) {
                             continue;
                         }
                         // Takes rungs until none is left. The loop relies on each ClaimLowest
                         // call using up the rung it returns; a call that left the rung claimable
                         // would never let it end.
                         while (const auto claim = RulesEvents::ClaimLowest(store, options, player, event)) {
                             results.emplace_back(ClaimResult(event.id, *claim));
                             // The rewards are gathered over all events and granted once below, so
                             // the client gets a single inventory update with the final balances.
                             all.insert(all.end(), claim->rewards.begin(), claim->rewards.end());
                         }
                     }
                     // Also the answer for an event type that matches no started event.
                     if (results.empty()) {
                         return Refusal(T::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS,
                                        QuillfenErrorCode::NOTREADY);
                     }
                     // The list starts with the count of claims; the element after it is not read.
                     JArray list;
                     list.emplace_back(static_cast<long long>(results.size()));
                     for (auto& r : results) {
                         list.emplace_back(std::move(r));
                     }
                     return UpdateThen("Currency", Grant(holdings, all),
                                       T::CLAIM_ALL_RULES_BASED_EVENT_MILESTONE_REWARDS,
                                       JArray{std::move(list), nullptr});
                 });
    // Before the features' scripted posts, which would otherwise take the path.
    http.Post("/event_calendar/get_calendar/",
              [&options, &store](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) {
                  Form form;
                  const std::string player = SignedPlayerForm(req, res, reader, options, store, form);
                  if (player.empty()) {
                      // Refusal is used with numbered types; this message is named by a text, so
                      // its refusal is put together through Reply.
                      res.status = 200;
                      res.set_content(Reply(false, "event_calendar/get_calendar",
                                            OrvCore::Number(QuillfenErrorCode::INVALIDINPUT), JArray()),
                                      "application/json");
                      return;
                  }
                  res.set_content(Calendar(options, store, player), "application/json");
              });
}

} // namespace Devserver
