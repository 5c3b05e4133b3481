/*
 * Runs a player's cash contract: a currency token starts it, and each claim pays the next drop of
 * its schedule once the interval since the last claim has passed. The state lives in the holdings
 * under "cashcontract": "running" is the current contract and "draws" the position in the player's
 * random sequence, which outlasts single contracts. The post handlers work on holdings handed to
 * them and set a flag when they changed them. The test hooks load, lock and save the holdings
 * themselves, then push the resulting message to the player.
 */
#include "devserver/CashContractRoutes.h"

#include "devserver/Clock.h"
#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/GachaRoutes.h"
#include "devserver/GrabBagRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/PushHub.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// An item of a reward text and its amount.
struct BagItem {
    std::string item;
    long long amount = 1;
};

Engine::Json::Value Text(const std::string& text) {
    return Engine::Json::String(text.data(), text.size());
}

// The code is fixed at 0, so this builds success messages only; refusals go through Refusal. The
// payload's elements follow the code directly in the same array.
JArray Message(T type, JArray payload = {}) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(0);
    for (auto& item : payload) {
        m.emplace_back(std::move(item));
    }
    return m;
}

// Takes a list because one reply can carry several messages, as a claim's does.
std::string Reply(JArray messages) {
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// An unreadable file and one whose top level is not an array both give none, which the callers
// treat as no matching row.
std::optional<JArray> TableFile(const ServerOptions& options, const char* file) {
    const auto parsed = ReadJsonFile(options.dataDir / "blueprints" / file);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    return parsed->as_array();
}

// A number of a row, written as a number or as text; 0 for anything else.
double RowNumber(const JObject& row, const char* key) {
    const auto* v = row.if_contains(key);
    if (v && v->is_number()) {
        return v->to_number<double>();
    }
    if (v && v->is_string()) {
        return std::strtod(std::string(v->as_string()).c_str(), nullptr);
    }
    return 0;
}

long long IntervalSeconds(const JObject& row) {
    return static_cast<long long>(std::trunc(static_cast<double>(static_cast<float>(RowNumber(row, "DropIntervalInHours"))) * 3600.0));
}

// An entry that is not text is kept as an empty drop instead of being left out, since the claim
// count is used as an index into this list and its length decides when the contract is finished.
std::vector<std::string> Schedule(const JObject& row) {
    std::vector<std::string> drops;
    if (const auto* list = row.if_contains("Rewards"); list && list->is_array()) {
        for (const auto& d : list->as_array()) {
            drops.push_back(d.is_string() ? std::string(d.as_string()) : std::string());
        }
    }
    return drops;
}

// Strips spaces only, not tabs or line breaks. Text of nothing but spaces becomes empty.
std::string Trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Gives at least one piece, so a caller may take the front without a check: empty text gives one
// empty piece. "a, b:2" gives "a" and "b:2", and a trailing comma adds an empty piece.
std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        pieces.push_back(Trimmed(text.substr(at, end - at)));
        at = end + 1;
    }
    return pieces;
}

// "<id>" or "<id>:<amount>"; an amount that is no whole number above 0 gives none.
std::optional<BagItem> ItemOf(const std::string& text) {
    // Without a colon, find gives npos and substr takes the whole text, so "gold" is one gold and
    // "gold:5" is five.
    const std::size_t colon = text.find(':');
    BagItem item{Trimmed(text.substr(0, colon)), 1};
    if (colon != std::string::npos) {
        const Engine::Json::Value amount = Text(Trimmed(text.substr(colon + 1)));
        item.amount = IntOf(&amount);
    }
    if (item.item.empty() || item.amount < 1) {
        return std::nullopt;
    }
    return item;
}

// The first bag row bought or opened with that currency.
std::optional<JObject> BagOfCurrency(const ServerOptions& options, const std::string& currencyId) {
    const auto bags = TableFile(options, "db_GrabBags.json");
    // An empty id must stop here, or it would match a row whose cost text is empty.
    if (!bags || currencyId.empty()) {
        return std::nullopt;
    }
    for (const auto& row : *bags) {
        if (!row.is_object()) {
            continue;
        }
        const std::string cost = TextOf(row.as_object(), "BagCost");
        // The cost may carry an amount after a colon; only the id before it is compared.
        if (Trimmed(cost.substr(0, cost.find(':'))) == currencyId) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

std::optional<JObject> ContractOfCurrency(const ServerOptions& options, const std::string& currencyId) {
    const auto rows = TableFile(options, "db_CashContract.json");
    if (!rows) {
        return std::nullopt;
    }
    for (const auto& row : *rows) {
        if (row.is_object() && TextOf(row.as_object(), "Currency") == currencyId) {
            return row.as_object();
        }
    }
    return std::nullopt;
}

// ---- the player's contract --------------------------------------------------------------------

JObject& Record(JObject& holdings) { return Member(holdings, "cashcontract"); }

// The running contract's record; none when the player has had none.
JObject* Running(JObject& holdings) {
    // The pointer leads into the holdings themselves, so writes through it are kept with them. It
    // must not be used after members are added to the holdings or the record is erased.
    auto* running = Record(holdings).if_contains("running");
    return running && running->is_object() ? &running->as_object() : nullptr;
}

// A missing or non-boolean flag counts as inactive.
bool Active(const JObject& contract) {
    const auto* v = contract.if_contains("active");
    return v && v->is_bool() && v->as_bool();
}

// A contract is over when it was deactivated, when its table row is gone, or when every drop is
// claimed: with three drops, 2 claims leave it running and 3 end it. Counting a vanished row as
// finished lets the player start another contract.
bool Finished(const ServerOptions& options, const JObject& contract) {
    const auto row = TableRow(options, "db_CashContract.json", "ContractID", TextOf(contract, "contract"));
    return !Active(contract) || !row ||
           IntOf(contract.if_contains("claims")) >= static_cast<long long>(Schedule(*row).size());
}

// Holds one contract or none. A finished contract is still listed until it is replaced or deleted.
JArray RunningList(JObject& holdings) {
    JArray list;
    if (const JObject* running = Running(holdings)) {
        list.emplace_back(*running);
    }
    return list;
}

// Offers are shown only while no unfinished contract runs, the same condition under which Start
// accepts a token.
JObject Proposals(const ServerOptions& options, JObject& holdings) {
    const JObject* running = Running(holdings);
    if (running && !Finished(options, *running)) {
        return {};
    }
    const auto file = ReadJsonFile(options.dataDir / "devserver" / "qf_cashcontract" / "offers.json");
    return file && file->is_object() ? file->as_object() : JObject{};
}

std::string Info(const ServerOptions& options, JObject& h) {
    JArray payload;
    payload.emplace_back(RunningList(h));
    payload.emplace_back(Proposals(options, h));
    JArray messages;
    messages.emplace_back(Message(T::GET_PLAYER_CASH_CONTRACT_INFO, std::move(payload)));
    return Reply(std::move(messages));
}

// Every refusal comes before the first write, so a refused start costs nothing. Only a currency of
// the token category is accepted.
std::string Start(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const std::string token = FormText(form, "currency_id");
    const auto currency = token.empty() ? std::nullopt : TableRow(options, "db_Currency.json", "CurrencyID", token);
    if (!currency || TextOf(*currency, "CurrencyCategory") != "CashContractToken") {
        return Refusal(T::START_CASH_CONTRACT, QuillfenErrorCode::INVALIDINPUT);
    }
    // The contract record first: adding it may move the other members.
    if (const JObject* running = Running(h); running && !Finished(options, *running)) {
        return Refusal(T::START_CASH_CONTRACT, QuillfenErrorCode::ALREADYEXISTS);
    }
    JObject& balances = Member(h, "currency");
    const long long held = IntOf(balances.if_contains(token));
    if (held < 1) {
        return Refusal(T::START_CASH_CONTRACT, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    const auto row = ContractOfCurrency(options, token);
    if (!row) {
        // The token stays with the player.
        return Refusal(T::START_CASH_CONTRACT, QuillfenErrorCode::NOTFOUND);
    }
    // The balance is stored and reported as the new total, not as a difference.
    balances[token] = held - 1;
    JObject contract;
    contract["contract"] = Text(TextOf(*row, "ContractID"));
    contract["start"] = options.clock->NowUnixSeconds();
    // Zero claims make the first drop due at once; "time" matters only from the second claim on.
    contract["claims"] = 0;
    contract["time"] = 0;
    contract["active"] = true;
    // Replaces a finished contract, but leaves "draws" beside it, so the new contract goes on in
    // the random sequence instead of repeating earlier draws.
    Record(h)["running"] = contract;
    changed = true;
    JObject values;
    values[token] = held - 1;
    JArray payload;
    payload.emplace_back(std::move(contract));
    return UpdateThen("Currency", std::move(values), T::START_CASH_CONTRACT, std::move(payload));
}

// A bonus item as a drop the loot rules grant: a currency, a poster or a skin; none for an id
// that no table names.
std::optional<GachaDrop> BonusDrop(const ServerOptions& options, const BagItem& item) {
    // The tables are tried in order, so an id found in more than one counts as a currency first,
    // then as a poster.
    GachaItemKind kind = GachaItemKind::None;
    if (TableRow(options, "db_Currency.json", "CurrencyID", item.item)) {
        kind = GachaItemKind::Currency;
    } else if (TableRow(options, "db_Poster.json", "PosterID", item.item)) {
        kind = GachaItemKind::Poster;
    } else if (TableRow(options, "db_Skins.json", "SkinID", item.item)) {
        kind = GachaItemKind::Skin;
    }
    if (kind == GachaItemKind::None) {
        std::fprintf(stderr, "devserver: a contract drop gives [%s], which no table names; skipped\n",
                     item.item.c_str());
        return std::nullopt;
    }
    return GachaDrop{item.item, kind, item.amount, 0, 0};
}

// Pays one drop per call. The checks run first, then the bag is drawn and the bonus items granted,
// and last the contract's count and time move on.
std::string Claim(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const std::string id = FormText(form, "contract_id");
    JObject* running = Running(h);
    if (!running || id.empty() || TextOf(*running, "contract") != id) {
        return Refusal(T::CLAIM_CASH_CONTRACT_REWARDS, QuillfenErrorCode::NOTFOUND);
    }
    const auto row = TableRow(options, "db_CashContract.json", "ContractID", id);
    if (!row) {
        return Refusal(T::CLAIM_CASH_CONTRACT_REWARDS, QuillfenErrorCode::NOTFOUND);
    }
    const std::vector<std::string> schedule = Schedule(*row);
    // The count becomes an index into the schedule below, so a negative stored value is raised to
    // 0.
    const long long claims = std::max<long long>(0, IntOf(running->if_contains("claims")));
    if (!Active(*running) || claims >= static_cast<long long>(schedule.size())) {
        return Refusal(T::CLAIM_CASH_CONTRACT_REWARDS, QuillfenErrorCode::ALREADYFINISHED);
    }
    const long long now = options.clock->NowUnixSeconds();
    const long long last = IntOf(running->if_contains("time"));
    // The wait runs from the last claim, not from the contract's start, so a late claim pushes
    // back the drops after it. With a last claim at 1000 and an interval of 3600, a claim at 4599
    // is refused and one at 4600 passes.
    if (claims > 0 && now < last + IntervalSeconds(*row)) {
        return Refusal(T::CLAIM_CASH_CONTRACT_REWARDS, QuillfenErrorCode::NOTREADY);
    }

    // The drop: its bag drawn, then its bonus items.
    const std::vector<std::string> pieces = Pieces(schedule[static_cast<std::size_t>(claims)]);
    // The first piece names the bag through the currency that opens it; an amount after the colon
    // is ignored. When no bag matches, the bonus items are still granted and the drop counts as
    // claimed.
    const std::string bagCurrency = Trimmed(pieces.front().substr(0, pieces.front().find(':')));
    const auto bag = BagOfCurrency(options, bagCurrency);
    const std::string bagId = bag ? TextOf(*bag, "BagID") : std::string();
    std::uint64_t position =
        static_cast<std::uint64_t>(std::max<long long>(0, IntOf(Record(h).if_contains("draws"))));
    GachaGrants grants;
    JArray opened;
    // The bag draws as an opened bag does: its pull count, then each pull from its pools together.
    const std::vector<GachaDrop> drops = bag ? GrabBagDrops(options, *bag) : std::vector<GachaDrop>();
    // With nothing to draw from, no position of the sequence is used up.
    if (GachaTotalWeight(drops) > 0) {
        // One position goes to the pull count and one to each pull. From "draws" 10 with three
        // pulls, the count uses 10, the pulls use 11 to 13, and 14 is stored.
        const long long pulls = GrabBagPullCount(*bag, options.seed, position++);
        for (long long i = 0; i < pulls; ++i) {
            JObject item = GachaGrant(options, h, GachaDraw(drops, options.seed, position++), grants);
            item["bag_id"] = Text(bagId);
            item["remaining_stock"] = 0;
            item["is_token"] = true;
            opened.emplace_back(std::move(item));
        }
    }
    // Bonus items are fixed, so they use no draw position. One that cannot be read or is in no
    // table is skipped without failing the claim. Their results are not added to the opened list,
    // which holds the bag's pulls alone.
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto bonus = ItemOf(pieces[i]);
        if (const auto drop = bonus ? BonusDrop(options, *bonus) : std::nullopt) {
            GachaGrant(options, h, *drop, grants);
        }
    }
    // Looked up afresh: the grants may have added members to the holdings.
    JObject& kept = Record(h);
    kept["draws"] = static_cast<long long>(position);
    JObject& contract = kept["running"].as_object();
    // "active" stays true even after the last drop; the count reaching the schedule's length is
    // what ends the contract.
    contract["claims"] = claims + 1;
    contract["time"] = now;
    changed = true;

    JArray inventory;
    inventory.emplace_back(grants.Update());
    JArray openPayload;
    openPayload.emplace_back(std::move(opened));
    JArray claimPayload;
    claimPayload.emplace_back(Text(bagId));
    // Copied, not moved, because this is a reference to the contract kept in the holdings.
    claimPayload.emplace_back(contract);
    JArray messages;
    messages.emplace_back(Message(T::INVENTORY_UPDATE_PARTIAL, std::move(inventory)));
    // Sent even when the bag gave nothing, then with an empty list.
    messages.emplace_back(Message(T::GRABBAG_OPEN, std::move(openPayload)));
    messages.emplace_back(Message(T::CLAIM_CASH_CONTRACT_REWARDS, std::move(claimPayload)));
    return Reply(std::move(messages));
}

// A test hook's change to the running contract, and the message it pushes; none when the player
// has no contract.
std::optional<JArray> Hook(const ServerOptions& options, JObject& h, const std::string& what) {
    JObject* running = Running(h);
    if (!running) {
        return std::nullopt;
    }
    if (what == "expedite") {
        // The next drop is due now.
        const auto row = TableRow(options, "db_CashContract.json", "ContractID", TextOf(*running, "contract"));
        const long long interval = row ? IntervalSeconds(*row) : 0;
        const long long now = options.clock->NowUnixSeconds();
        // Before the first claim there is no wait to shorten. Otherwise the time moves back one
        // interval, and the minimum keeps an older time: at 10000 with an interval of 3600, a last
        // claim at 9000 becomes 6400, which is due exactly now.
        if (IntOf(running->if_contains("claims")) > 0) {
            (*running)["time"] = std::min(IntOf(running->if_contains("time")), now - interval);
        }
        JArray payload;
        payload.emplace_back(*running);
        return Message(T::EXPEDITE_CASH_CONTRACT_TIME, std::move(payload));
    }
    // The flag is cleared before the proposals are read, so the contract counts as finished and
    // the offers go out with it.
    if (what == "finish") {
        (*running)["active"] = false;
        JArray list;
        list.emplace_back(*running);
        JArray payload;
        payload.emplace_back(std::move(list));
        payload.emplace_back(Proposals(options, h));
        return Message(T::FINISH_CASH_CONTRACTS, std::move(payload));
    }
    // The route's pattern admits three words, so what is left here is "delete". The erase leaves
    // the local pointer dangling, and it comes before the proposals so that they find no running
    // contract. "draws" is kept.
    Record(h).erase("running");
    JArray payload;
    payload.emplace_back(JArray{});
    payload.emplace_back(Proposals(options, h));
    return Message(T::DELETE_CASH_CONTRACTS, std::move(payload));
}

} // namespace

// The handlers hold references to the options, the store and the push hub, so all of these must
// outlive the server.
void AddCashContractRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                           PushHub& push) {
    AddEconomyPost(http, "/qf_cashcontract/get_player_contract_info/", T::GET_PLAYER_CASH_CONTRACT_INFO, options,
                   store, replay, [&options](JObject& h, const Form&, bool&) { return Info(options, h); });
    AddEconomyPost(http, "/qf_cashcontract/start_contract/", T::START_CASH_CONTRACT, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return Start(options, h, form, changed);
                   });
    AddEconomyPost(http, "/qf_cashcontract/claim_contract_rewards/", T::CLAIM_CASH_CONTRACT_REWARDS, options, store,
                   replay, [&options](JObject& h, const Form& form, bool& changed) {
                       return Claim(options, h, form, changed);
                   });

    // Test hooks: POST /dev/cashcontract/<player>/<expedite|finish|delete>.
    http.Post(R"(/dev/cashcontract/([A-Za-z0-9_\-]+)/(expedite|finish|delete))",
              [&options, &store, &push](const httplib::Request& req, httplib::Response& res) {
                  const std::string player = req.matches[1].str();
                  std::optional<JArray> message;
                  {
                      // Held from load to save, and released before the message is pushed.
                      std::lock_guard lock(HoldingsLock());
                      JObject holdings = LoadHoldings(store, options, player);
                      message = Hook(options, holdings, req.matches[2].str());
                      if (message) {
                          SaveHoldings(store, player, holdings);
                      }
                  }
                  if (!message) {
                      res.status = 404;
                      res.set_content("no running contract", "text/plain");
                      return;
                  }
                  // The bare message is sent, without the "success" and "data" wrapper of a reply.
                  // The same text goes to the player's channel and back to the caller.
                  const std::string text = Engine::Json::Write(Engine::Json::Value(*message));
                  push.Publish("user_" + player, text);
                  res.set_content(text, "application/json");
              });
}

} // namespace Devserver
