/*
 * Answers the signed posts of a match's life: start, end, locked bags, simulation, replay refresh,
 * revives and consumables. A start checks team, quest and costs, then stores a record under the
 * player's key; the end is judged against that record, grants rewards and overwrites it with
 * "null". What the last race leaves in the holdings is what a later bag purchase reads. Handlers
 * refuse by throwing Refused, which AddMatchPost turns into the reply. Holdings are a local copy,
 * loaded, changed and saved under HoldingsLock, so a throw drops changes made since the last
 * SaveHoldings.
 */
#include "devserver/MatchRoutes.h"
#include "devserver/FightCardRoutes.h"

#include "devserver/AccountRoutes.h"
#include "devserver/CampaignRecord.h"
#include "devserver/EconomyPost.h"
#include "devserver/Clock.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/FeudRoutes.h"
#include "devserver/GachaRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/PvpRoutes.h"
#include "devserver/ReplayCache.h"
#include "devserver/RulesEvents.h"
#include "devserver/Server.h"
#include "devserver/SignedPost.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"
#include "engine/util/Uuid.h"
#include "server/bus/WireVocabulary.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::KQMPMessageType;
using OrvCore::QuillfenErrorCode;
using T = KQMPMessageType;
using Campaign::PlayChange;
using Campaign::PlayRefusal;

// A refusal: the awaited message with the code.
struct Refused {
    // Becomes the second element of the refused message. Feud codes arrive here as plain numbers
    // cast to the enum, so the value may come from another route's answer rather than from a name
    // used in this code.
    QuillfenErrorCode code;
};

// The first two elements are the type's number and the code, where 0 means success. Callers append
// the payload after them, so payload items start at index 2 and their order is part of the wire
// format.
JArray Message(KQMPMessageType type, int code = 0) {
    JArray m;
    m.emplace_back(OrvCore::Number(type));
    m.emplace_back(code);
    return m;
}

// The messages go out in the order they were added. Handlers add balance changes and new parts
// first and the awaited message last.
std::string Reply(bool success, JArray messages) {
    JObject reply;
    reply["success"] = success;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

// Holds just the one message of the awaited type. Charges or updates a handler had already put in
// its own message list are lost with the throw, so a refusal reports no balances.
std::string Refusal(KQMPMessageType type, QuillfenErrorCode code) {
    JArray messages;
    messages.emplace_back(Message(type, OrvCore::Number(code)));
    return Reply(false, std::move(messages));
}

// An absent key refuses the whole post, but a key sent with empty text comes back as an empty
// string. A caller for whom empty is wrong has to test for it.
std::string Field(const Form& form, const char* key) {
    const auto it = form.find(key);
    if (it == form.end()) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return it->second;
}

// The text must be a number from its first to its last character: "12" gives 12, while "", "12a",
// " 3", "+3" and a value too large for long long are refused. "-1" is accepted, so callers check
// the range themselves.
long long WholeNumber(const std::string& text) {
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return n;
}

// The field's text is itself JSON. Only its syntax is checked here and the value may be of any
// kind, so callers test is_object or is_array before they read it.
Engine::Json::Value JsonField(const Form& form, const char* key) {
    auto parsed = Engine::Json::TryParse(Field(form, key));
    if (!parsed) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return *parsed;
}

// Looks through the rows in order and returns a copy of the first match, so the result outlives
// the table. A missing file, a file that is no array and an unknown id all give nullopt; callers
// cannot tell them apart and treat them all as "no such row".
std::optional<JObject> TableRow(const ServerOptions& options, const char* file, const char* idKey,
                                std::string_view id) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / file);
    if (table && table->is_array()) {
        for (const auto& row : table->as_array()) {
            if (row.is_object() && TextOf(row.as_object(), idKey) == id) {
                return row.as_object();
            }
        }
    }
    return std::nullopt;
}

// The pointer leads into the given holdings, so XP or level written through it is saved by the
// next SaveHoldings. Do not add to or remove from the "characters" array while holding it. Null
// means the player does not own the character.
JObject* OwnedCharacter(JObject& holdings, std::string_view id) {
    for (auto& c : holdings["characters"].as_array()) {
        if (c.is_object() && TextOf(c.as_object(), "ID") == id) {
            return &c.as_object();
        }
    }
    return nullptr;
}

// The quest's entry cost: its row's "c12", "<item>:<amount>" texts joined by commas.
std::vector<std::pair<std::string, long long>> EntryCost(const JObject& quest) {
    // Cuts the text at the commas and keeps the order of the pieces: "A:5,B" becomes A with 5 and
    // B with 1.
    std::vector<std::pair<std::string, long long>> cost;
    const std::string costText = TextOf(quest, "c12");
    std::string_view text = costText;
    while (!text.empty()) {
        const auto comma = text.find(',');
        std::string_view piece = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const auto colon = piece.find(':');
        const std::string id(piece.substr(0, colon));
        // Stays 1 when the piece has no colon, and also when the text after the colon is no
        // number, because from_chars leaves its target alone on failure.
        long long amount = 1;
        if (colon != std::string_view::npos) {
            const std::string_view n = piece.substr(colon + 1);
            std::from_chars(n.data(), n.data() + n.size(), amount);
        }
        // Keeps the charge in StartMatch a true charge: a negative amount subtracted from a
        // balance would add to it. Empty pieces, as in "A:5,,B:2", drop out here too.
        if (!id.empty() && amount > 0) {
            cost.emplace_back(id, amount);
        }
    }
    return cost;
}

// Walks the campaign record from difficulty to league to quest. A quest is open when it is a key
// of the league's "quests" or is listed in the league's "new". A level missing on the way, or of
// the wrong kind, reads as locked rather than as an error.
bool QuestUnlocked(const JObject& record, int difficulty, const std::string& league,
                   const std::string& quest) {
    const auto* difficulties = record.if_contains("difficulties");
    // The record keys difficulties by their number as text, so difficulty 1 is found under "1".
    // Each step tests the one before it, which lets a missing level fall through as null.
    const auto* level = difficulties && difficulties->is_object()
                            ? difficulties->as_object().if_contains(std::to_string(difficulty))
                            : nullptr;
    const auto* leagueRecord = level && level->is_object() ? level->as_object().if_contains(league) : nullptr;
    if (!leagueRecord || !leagueRecord->is_object()) {
        return false;
    }
    const JObject& l = leagueRecord->as_object();
    const auto* quests = l.if_contains("quests");
    if (quests && quests->is_object() && quests->as_object().contains(quest)) {
        return true;
    }
    const auto* fresh = l.if_contains("new");
    if (fresh && fresh->is_array()) {
        for (const auto& id : fresh->as_array()) {
            if (id.is_string() && id.as_string() == quest) {
                return true;
            }
        }
    }
    return false;
}

// The most players a basketball team takes into a match.
constexpr std::size_t kBasketballTeam = 5;

// Whether a JSON object's text names one of its keys twice (the parsed object keeps one).
bool HasRepeatedKey(const std::string& text, const JObject& object) {
    // The parsed object has already merged repeated keys, so the search has to go back to the raw
    // text. Each surviving key is written out again with its quotes and looked for in that form.
    for (const auto& entry : object) {
        const std::string quoted = Engine::Json::Write(Engine::Json::Value(entry.key()));
        std::size_t count = 0;
        for (std::size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
            // Only a key: the next character after blanks is a colon.
            std::size_t next = at + quoted.size();
            while (next < text.size() && (text[next] == ' ' || text[next] == '\n' || text[next] == '\t')) {
                ++next;
            }
            // The colon tells a key from a value with the same text: {"a":"a"} counts one, because
            // the second "a" is followed by a brace, while {"a":[],"a":[]} counts two and is
            // reported.
            count += next < text.size() && text[next] == ':' ? 1 : 0;
        }
        if (count > 1) {
            return true;
        }
    }
    return false;
}

// There is one record per player, so a new start replaces a match that was never ended. An ended
// match leaves "null" here, which EndMatch reads the same way as no record.
std::string StartedKey(const std::string& player) {
    return "match:" + player;
}

// The bags of the player's last ended match, kept in the holdings so that a purchase charges and
// marks its bag in one write. A new start forgets them.
constexpr const char* kLastMatch = "last_match";
// One bag per star slot.
constexpr long long kBagsPerMatch = 3;

// The level of an XP total on the character's curve: 1 and one more for every level left.
long long LevelAt(const ServerOptions& options, const std::string& characterId, long long xp) {
    // The character's row names the curve whose thresholds apply. A character without a row falls
    // back to the curve "s1", so an unknown id still gets a level.
    const auto row = TableRow(options, "db_Character.json", "ID", characterId);
    const std::string curve = row ? TextOf(*row, "g1") : std::string("s1");
    const auto levels = ReadJsonFile(options.dataDir / "blueprints" / "db_CharacterLevels.json");
    long long level = 1;
    if (levels && levels->is_array()) {
        for (const auto& r : levels->as_array()) {
            const auto* c = r.is_object() ? r.as_object().if_contains(curve) : nullptr;
            const long long tx = c && c->is_object() ? IntOf(c->as_object().if_contains("tx")) : 0;
            // Counts the thresholds reached instead of stopping at the first one missed, so the
            // rows may stand in any order. With thresholds 100, 250 and 450, an XP total of 300
            // passes two and gives level 3. Rows without a positive "tx" for this curve are passed
            // over.
            if (tx > 0 && xp >= tx) {
                ++level;
            }
        }
    }
    return level;
}

// CheckStats compares the number of members with this list and then looks for each name. The two
// tests together rule out both a missing and an extra member, so a statistic added here must also
// be sent by the client.
const char* const kStatMembers[] = {"playerScore",  "opponentScore", "bestTime",   "trackDrops",
                                    "perfectJumps", "perfectDrifts", "slimeBoosts"};

// The race's statistics: exactly the seven members, the coins picked no more than placed.
// Returns the coins picked.
long long CheckStats(const JObject& stats) {
    if (stats.size() != std::size(kStatMembers)) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    for (const char* key : kStatMembers) {
        if (!stats.contains(key)) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
    }
    // The loop above has shown the member to be there, so the pointer is used without a null test.
    // The value is JSON kept as text. Empty text, text that does not parse and an object without
    // "SoftCurrency" all mean no coins; only a malformed coin pair is refused.
    const auto* drops = stats.if_contains("trackDrops");
    if (!drops->is_string() || drops->as_string().empty()) {
        return 0;
    }
    const auto parsed = Engine::Json::TryParse(drops->as_string());
    const auto* coins =
        parsed && parsed->is_object() ? parsed->as_object().if_contains("SoftCurrency") : nullptr;
    if (!coins) {
        return 0;
    }
    // The pair may be an array or once more JSON in text: [3,5] and "[3,5]" both read as 3 picked
    // of 5 placed.
    const auto pair = coins->is_string() ? Engine::Json::TryParse(coins->as_string()) : std::optional(*coins);
    if (!pair || !pair->is_array() || pair->as_array().size() != 2) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    const long long picked = IntOf(&pair->as_array()[0]);
    const long long placed = IntOf(&pair->as_array()[1]);
    // 3 of 5 passes and 6 of 5 is refused. The picked number is what EndMatch multiplies into the
    // coin reward, so it must not be negative.
    if (picked < 0 || placed < 0 || picked > placed) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return picked;
}

// A missing or unreadable rules file gives an empty object. Matches can then still end, but every
// quest's rule is empty and grants neither XP nor items.
JObject Rules(const ServerOptions& options) {
    auto rules = ReadJsonFile(options.dataDir / "devserver" / "match" / "rules.json");
    return rules && rules->is_object() ? rules->as_object() : JObject();
}

// What a won quest earns, from the rules file: its own entry, else the default.
JObject QuestRule(const JObject& rules, const std::string& quest) {
    const auto* quests = rules.if_contains("quests");
    if (quests && quests->is_object()) {
        // A quest's own entry replaces the default as a whole; the two are not merged. An own
        // entry holding only "xp" gives no base reward, even if the default lists one.
        if (const auto* own = quests->as_object().if_contains(quest); own && own->is_object()) {
            return own->as_object();
        }
    }
    const auto* fallback = rules.if_contains("default");
    return fallback && fallback->is_object() ? fallback->as_object() : JObject();
}

// Grants the reward entries of a rule list: currencies to the balances, parts to the owned parts.
struct Grants {
    // Item id to the balance after the grant, not the amount added. Two grants of 5 on a balance
    // of 10 leave a single entry of 20, which is the total the client is sent.
    JObject balances;
    // One record for each part added, gathered over several Grant calls until AddUnlockedParts
    // turns them into messages.
    JArray parts;
};

// Changes the holdings in memory only; the caller holds the lock and saves. Balances and parts
// collect in grants over several calls, so one inventory update can cover a whole match, while the
// returned records describe just this list for the reply's results. A null list or one that is no
// array grants nothing and returns an empty array.
JArray Grant(const ServerOptions& options, JObject& holdings, const Engine::Json::Value* list,
             Grants& grants) {
    JArray records;
    if (!list || !list->is_array()) {
        return records;
    }
    for (const auto& entry : list->as_array()) {
        if (!entry.is_object()) {
            continue;
        }
        const std::string id = TextOf(entry.as_object(), "item_id");
        const long long amount = IntOf(entry.as_object().if_contains("amount"));
        // An entry without an id or with an amount of zero or less is skipped and leaves no
        // record, so a rule cannot take currency away.
        if (id.empty() || amount <= 0) {
            continue;
        }
        long long balance = 0;
        // The weapon table decides what an id is: an id with a row there is a part, any other id
        // is a currency. An amount of 2 adds two separate parts at level 1, and their reward
        // record keeps balance 0. A currency id that also had a weapon row would be granted as a
        // part.
        if (TableRow(options, "db_Weapon.json", "ID", id)) {
            JArray& owned = holdings["weapons"].as_array();
            for (long long i = 0; i < amount; ++i) {
                JObject part;
                part["ID"] = id;
                part["UniqueID"] = id + "-" + std::to_string(owned.size() + 1);
                part["Variant"] = 0;
                part["Level"] = 1;
                part["Xp"] = 0;
                owned.emplace_back(part);
                grants.parts.emplace_back(part);
            }
        } else {
            JObject& currency = Member(holdings, "currency");
            balance = IntOf(currency.if_contains(id)) + amount;
            currency[id] = balance;
            grants.balances[id] = balance;
        }
        JObject record;
        record["item_id"] = id;
        record["amount"] = amount;
        record["drop_level"] = 0;
        record["balance"] = balance;
        record["poster_usage"] = 2;
        record["converted_to"] = "";
        record["converted_to_amount"] = 0;
        records.emplace_back(record);
    }
    return records;
}

// The inventory update of a match's grants, under the analytics transaction the client reports
// them with.
JArray BattleInventoryUpdate(JObject category, const char* desc) {
    // The order after type and code is fixed: first the changed category, then the transaction.
    // The transaction id is new on each call, so two updates are told apart even with the same
    // description.
    JArray inventory = Message(T::INVENTORY_UPDATE_PARTIAL);
    inventory.emplace_back(std::move(category));
    JObject transaction;
    transaction["type"] = "battle";
    transaction["desc"] = desc;
    transaction["id"] = Engine::Uuid::NewText();
    inventory.emplace_back(std::move(transaction));
    return inventory;
}

// One part-created message for every part the grants unlocked.
void AddUnlockedParts(JArray& messages, Grants& grants) {
    // Moves the parts out and leaves emptied values behind, so call it once per Grants and after
    // everything else that reads the parts.
    for (auto& part : grants.parts) {
        JArray unlocked = Message(T::CREATE_WEAPON);
        unlocked.emplace_back(std::move(part));
        messages.emplace_back(std::move(unlocked));
    }
}

// A match post whose answer may refuse by throwing Refused.
void AddMatchPost(httplib::Server& http, const std::string& path, KQMPMessageType type,
                  const ServerOptions& options, Store& store, ReplayCache& replay, SignedAnswer answer) {
    // The handler's lock guard is released while the exception unwinds, so the refusal text is
    // built without the holdings lock. Only Refused is caught: any other exception passes on,
    // which is why handlers translate those they expect. The answer is captured by value because
    // the route lives on after this call.
    AddSignedPost(http, path, type, options, store, replay,
                  [type, answer](const std::string& player, const Form& form) -> std::string {
                      try {
                          return answer(player, form);
                      } catch (const Refused& refused) {
                          return Refusal(type, refused.code);
                      }
                  });
}

// The form, the quest and a feud claim are checked first; ownership, consumables and entry cost
// follow under the holdings lock. "wrestler_ids" is an object keyed by character id whose values
// must be arrays, unlike at the match's end, where it is a plain list of ids.
std::string StartMatch(const ServerOptions& options, Store& store, const std::string& player,
                       const Form& form) {
    const Engine::Json::Value characters = JsonField(form, "wrestler_ids");
    const std::string matchType = Field(form, "match_type");
    // Refusing an empty team here means that a stored "racers" list has at least one entry, which
    // the end of a match relies on when it compares teams.
    if (!characters.is_object() || characters.as_object().empty() ||
        (matchType != "pve" && matchType != "pvp" && matchType != "ff")) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    JObject started;
    started["match_type"] = matchType;
    std::optional<JObject> quest;
    // A race the client starts without a quest (its fight card and feud races, a race with no
    // active quest) names the quest "Unknown" at difficulty 0; the server files it by what it
    // holds: a live feud claim makes it the feud's race, else the end names the fight card quest
    // it ran, checked there.
    const bool questless = matchType == "pve" && Field(form, "quest_id") == "Unknown" &&
                           WholeNumber(Field(form, "difficulty")) == 0;
    if (questless) {
        // Only the stored type becomes "ff"; the local matchType stays "pve", so the feud check
        // further down does not ask for the claim a second time. The end post must then name "ff",
        // because EndMatch compares it with the stored type.
        if (FeudMatchStart(options, store, player).code == 0) {
            started["match_type"] = "ff";
        } else {
            // No league is stored for such a race. EndMatch sees this flag and takes the league
            // from its own form instead.
            started["questless"] = true;
            started["quest_id"] = "";
            started["difficulty"] = 0;
        }
    } else if (matchType == "pve") {
        started["book_id"] = Field(form, "book_id");
        started["league_id"] = Field(form, "league_id");
        started["quest_id"] = Field(form, "quest_id");
        const long long difficulty = WholeNumber(Field(form, "difficulty"));
        started["difficulty"] = difficulty;
        // Indexed by the difficulty, so 0 reads db_Quest.json and 2 reads db_Quest_2.json. The
        // range check below must stay ahead of the lookup, and a larger kDifficulties needs
        // another name here or the index runs past the array.
        static constexpr const char* kFiles[] = {"db_Quest.json", "db_Quest_1.json", "db_Quest_2.json"};
        if (difficulty < 0 || difficulty >= CampaignTables::kDifficulties) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
        quest = TableRow(options, kFiles[difficulty], "QuestID", TextOf(started, "quest_id"));
        // The quest must belong to the league that was sent. Otherwise the unlock test below would
        // look for the quest under a league it is not part of.
        if (!quest || TextOf(*quest, "a0") != TextOf(started, "league_id")) {
            throw Refused{QuillfenErrorCode::NOTFOUND};
        }
        // A quest that names a game type is a basketball match: a team of one to five different
        // characters, in a season an account made before the season existed opens now.
        if (!TextOf(*quest, "j1").empty()) {
            started["basketball"] = true;
            if (characters.as_object().size() > kBasketballTeam ||
                HasRepeatedKey(Field(form, "wrestler_ids"), characters.as_object())) {
                throw Refused{QuillfenErrorCode::INVALIDINPUT};
            }
            // Has to run before the Campaign::Load below: the unlock test reads the record, and a
            // season opened later would still look locked to this start.
            Campaign::OpenSeason(store, options, player);
        }
        // A fight card's quests open by its own run (checked with the holdings below).
        if (!IsFightCardLeague(options, TextOf(started, "league_id")) &&
            !QuestUnlocked(Campaign::Load(store, options, player), int(difficulty),
                           TextOf(started, "league_id"), TextOf(started, "quest_id"))) {
            throw Refused{QuillfenErrorCode::PVEPROGRESSQUESTLOCKED};
        }
    }
    // A feud race needs the sender's live claim on a rival lineup.
    if (matchType == "ff") {
        // Reached only when the post itself says "ff". The feud's own code goes back to the client
        // unchanged.
        if (const FeudMatchAnswer claim = FeudMatchStart(options, store, player); claim.code != 0) {
            throw Refused{QuillfenErrorCode(claim.code)};
        }
    }
    // Loading, checking, charging and saving all happen under this one lock. Without it two posts
    // could both see the same balance and both spend it.
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    JArray updates;
    JArray racers;
    for (const auto& entry : characters.as_object()) {
        const JObject* owned = OwnedCharacter(holdings, entry.key());
        if (!owned || !entry.value().is_array()) {
            throw Refused{QuillfenErrorCode::NOTOWNED};
        }
        // Asked for every character of the team, so one member outside the card's run refuses the
        // whole start.
        if (matchType == "pve" && IsFightCardLeague(options, TextOf(started, "league_id")) &&
            !FightCardQuestOpen(options, holdings, TextOf(started, "league_id"), TextOf(started, "quest_id"),
                                std::string(entry.key()))) {
            throw Refused{QuillfenErrorCode::PVEPROGRESSQUESTLOCKED};
        }
        updates.emplace_back(*owned);
        racers.emplace_back(entry.key());
    }
    started["racers"] = racers;
    // The consumables taken into the match: each naming costs one held unit of its currency, all
    // checked before anything is charged.
    std::map<std::string, long long> consumed;
    // The field is optional and its absence means nothing is taken along. When present it must be
    // an array, and an id without a row or without a currency refuses the start.
    if (form.contains("consumable_ids")) {
        const Engine::Json::Value ids = JsonField(form, "consumable_ids");
        if (!ids.is_array()) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
        for (const auto& id : ids.as_array()) {
            const auto row = id.is_string() ? TableRow(options, "db_Consumables.json", "ID", id.as_string())
                                            : std::nullopt;
            const std::string currencyId = row ? TextOf(*row, "CurrencyID") : std::string();
            if (currencyId.empty()) {
                throw Refused{QuillfenErrorCode::NOTFOUND};
            }
            // Counts by currency and not by consumable, so naming one consumable twice, or two
            // that share a currency, needs two held units.
            ++consumed[currencyId];
        }
        const JObject& held = Member(holdings, "currency");
        for (const auto& [currencyId, count] : consumed) {
            if (IntOf(held.if_contains(currencyId)) < count) {
                throw Refused{QuillfenErrorCode::NOTOWNED};
            }
        }
    }
    // The bags the last match left locked can no longer be bought once another match starts.
    if (holdings.erase(kLastMatch) > 0) {
        // Saved at once because the saves below run only when something is charged; a free start
        // would otherwise leave the old bags on sale.
        SaveHoldings(store, player, holdings);
    }
    JArray messages;
    if (quest) {
        const auto cost = EntryCost(*quest);
        JObject& currency = Member(holdings, "currency");
        JArray balances;
        for (const auto& [id, amount] : cost) {
            if (IntOf(currency.if_contains(id)) < amount) {
                throw Refused{QuillfenErrorCode::INSUFFICIENT_FUNDS_TO_START_MATCH};
            }
        }
        // A separate pass from the check above, so a cost of several items is charged whole or not
        // at all.
        for (const auto& [id, amount] : cost) {
            const long long left = IntOf(currency.if_contains(id)) - amount;
            currency[id] = left;
            // This message carries a flat list of ids and new balances in turn: a cost of 5 from a
            // balance of 12 adds the id and then 7.
            balances.emplace_back(id);
            balances.emplace_back(left);
        }
        if (!cost.empty()) {
            SaveHoldings(store, player, holdings);
            JArray charged = Message(T::ADD_CURRENCY);
            charged.emplace_back(std::move(balances));
            messages.emplace_back(std::move(charged));
        }
    }
    if (!consumed.empty()) {
        JObject& currency = Member(holdings, "currency");
        JObject balances;
        for (const auto& [currencyId, count] : consumed) {
            const long long left = IntOf(currency.if_contains(currencyId)) - count;
            currency[currencyId] = left;
            balances[currencyId] = left;
        }
        SaveHoldings(store, player, holdings);
        JObject category;
        category["Currency"] = std::move(balances);
        JArray inventory = Message(T::INVENTORY_UPDATE_PARTIAL);
        inventory.emplace_back(std::move(category));
        messages.emplace_back(std::move(inventory));
    }
    // Written after the last possible refusal, so a refused start leaves an earlier started match
    // in place. The end reads the type, quest, difficulty, team and flags from this record.
    store.Put(StartedKey(player), Engine::Json::Write(started));
    JArray reply = Message(T::START_MATCH);
    reply.emplace_back(std::move(updates));
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

// A basketball match's end: the started quest and team, its two scores, the win exactly when the
// player scored more (a tie is a loss), the report's stars for a win and none otherwise, the
// quest's rewards on a win and the rule's character XP to every started character.
std::string EndBasketballMatch(const ServerOptions& options, Store& store, const std::string& player,
                               const Form& form, const JObject& started) {
    if (Field(form, "match_type") != "pve") {
        throw Refused{QuillfenErrorCode::INVALIDMATCHTYPE};
    }
    const std::string questId = Field(form, "quest_id");
    if (questId != TextOf(started, "quest_id")) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    const Engine::Json::Value stats = JsonField(form, "battle_stats");
    // The size test and the two lookups below together allow exactly these two members and nothing
    // else.
    if (!stats.is_object() || stats.as_object().size() != 2) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    long long scores[2] = {0, 0};
    const char* const keys[2] = {"playerScore", "opponentScore"};
    for (int i = 0; i < 2; ++i) {
        const auto* value = stats.as_object().if_contains(keys[i]);
        if (!value || !(value->is_int64() || value->is_uint64())) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
        // The unsigned value is capped at 1000 before the cast, so a huge number cannot turn
        // negative; 1000 still fails the limit of 999 below.
        scores[i] = value->is_int64() ? value->as_int64() : (long long)std::min<std::uint64_t>(value->as_uint64(), 1000);
        if (scores[i] < 0 || scores[i] > 999) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
    }
    // The scores decide and the sent "win" only has to agree. At 21 to 21 this is false, so the
    // post must say "0", and any stars it sends within 0 to 3 are accepted but recorded as 0. The
    // value "-1" that a race may send is not accepted here.
    const bool won = scores[0] > scores[1];
    const std::string win = Field(form, "win");
    const long long sentStars = WholeNumber(Field(form, "stars"));
    // The stars a report sends count only for a win: a loss or a tie is recorded with none, so the
    // record's stars keep reading as the win.
    if ((win != "1" && win != "0") || (win == "1") != won || sentStars < 0 || sentStars > 3) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    // The team is the started one.
    const Engine::Json::Value sent = JsonField(form, "wrestler_ids");
    // Held as a set because the end may list the team in another order than the start did.
    std::set<std::string> team;
    if (const auto* racers = started.if_contains("racers"); racers && racers->is_array()) {
        for (const auto& id : racers->as_array()) {
            if (id.is_string()) {
                team.insert(std::string(id.as_string()));
            }
        }
    }
    std::set<std::string> named;
    if (!sent.is_array()) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    for (const auto& id : sent.as_array()) {
        // insert reports false for an id already in the set, so a repeated name is refused here
        // and is not quietly merged.
        if (!id.is_string() || !named.insert(std::string(id.as_string())).second) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
    }
    if (named != team || team.empty()) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    const JObject rules = Rules(options);
    // A loss uses an empty rule. The rank XP below then reads as 0 and the Grant calls get null
    // lists, so no separate loss branch is needed for rewards.
    const JObject rule = won ? QuestRule(rules, questId) : JObject();
    const auto* loss = rules.if_contains("loss");
    const long long characterXp =
        std::max<long long>(0, won ? IntOf(rule.if_contains("racer_xp"))
                                   : (loss && loss->is_object() ? IntOf(loss->as_object().if_contains("racer_xp")) : 0));

    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    JArray updates;
    for (const std::string& id : team) {
        JObject* character = OwnedCharacter(holdings, id);
        if (!character) {
            throw Refused{QuillfenErrorCode::NOTOWNED};
        }
        const long long xp = IntOf(character->if_contains("Xp")) + characterXp;
        // The higher of the stored and the computed level is kept, so a change to the curve cannot
        // lower a character. Every team member gets the full characterXp; it is not shared out
        // among them.
        const long long level = std::max(IntOf(character->if_contains("Level")), LevelAt(options, id, xp));
        (*character)["Xp"] = xp;
        (*character)["Level"] = level;
        JObject update;
        update["ID"] = id;
        update["Level"] = level;
        update["Xp"] = xp;
        updates.emplace_back(std::move(update));
    }
    Grants grants;
    JObject results;
    const long long rankXp = IntOf(rule.if_contains("xp"));
    results["xp"] = rankXp;
    for (const char* key : {"base", "loot", "guaranteed"}) {
        // All three keys are set even when nothing is granted, so the client finds an array under
        // each of them.
        results[key] = Grant(options, holdings, rule.if_contains(key), grants);
    }
    results["track_drop"] = JArray();

    RaceResult result;
    result.difficulty = int(IntOf(started.if_contains("difficulty")));
    result.leagueId = TextOf(started, "league_id");
    result.questId = questId;
    result.stars = won ? int(sentStars) : 0;
    result.win = won;
    JObject kept;
    kept["playerScore"] = scores[0];
    kept["opponentScore"] = scores[1];
    result.stats = kept;
    result.wholeStats = true;
    JObject tree;
    if (IsFightCardLeague(options, result.leagueId)) {
        // A card's game counts in the card's run, as its race would: the team's first player (all
        // of the team were checked against the card's lineup at the start) carries the result.
        const auto* racers = started.if_contains("racers");
        const std::string first = racers && racers->is_array() && !racers->as_array().empty() &&
                                          racers->as_array().front().is_string()
                                      ? std::string(racers->as_array().front().as_string())
                                      : std::string();
        // The fight card reports bad input as std::invalid_argument, which AddMatchPost does not
        // catch. It is translated here so that the client gets a refusal message.
        try {
            FightCardRaceEnd(options, holdings, result.leagueId, questId, won, result.stars, first, JArray(),
                             grants.balances);
        } catch (const std::invalid_argument&) {
            throw Refused{QuillfenErrorCode::INVALIDINPUT};
        }
        bool closed = false;
        AddFightCardProgress(options, holdings, tree, closed);
    } else {
        // Works on the store and not on the local holdings copy, so a later throw would not undo
        // it. That is why the ownership checks come first and no refusal follows.
        tree = Campaign::RecordRace(store, options, player, result);
    }

    JObject rankUpdate;
    if (rankXp > 0) {
        rankUpdate["RankXP"] = AddRankXp(holdings, rankXp);
    }
    // The match counts, but its bags are dropped, so nothing can be bought after a basketball
    // game. The raised count also moves the number that a later race's bag draws are based on.
    holdings["ended_matches"] = IntOf(holdings.if_contains("ended_matches")) + 1;
    holdings.erase(kLastMatch);
    SaveHoldings(store, player, holdings);
    store.Put(StartedKey(player), "null");

    JArray messages;
    if (!grants.balances.empty() || !rankUpdate.empty()) {
        JObject category;
        if (!grants.balances.empty()) {
            category["Currency"] = grants.balances;
        }
        if (!rankUpdate.empty()) {
            category["None"] = std::move(rankUpdate);
        }
        messages.emplace_back(BattleInventoryUpdate(std::move(category), "Quest"));
    }
    AddUnlockedParts(messages, grants);
    JArray reply = Message(T::END_MATCH);
    reply.emplace_back("pve");
    reply.emplace_back(true);
    reply.emplace_back(std::move(updates));
    reply.emplace_back(std::move(results));
    reply.emplace_back(std::move(tree));
    reply.emplace_back(0);
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

std::string EndMatch(const ServerOptions& options, Store& store, PushHub& push, const std::string& player,
                     const Form& form) {
    const auto startedText = store.Get(StartedKey(player));
    const auto startedValue = startedText ? Engine::Json::TryParse(*startedText) : std::nullopt;
    // Covers a player who never started as well as one whose match has already ended, since "null"
    // parses but is no object.
    if (!startedValue || !startedValue->is_object()) {
        throw Refused{QuillfenErrorCode::MATCHNOTSTARTED};
    }
    const JObject& started = startedValue->as_object();
    // Basketball takes its own path before any of the race's checks, because its statistics and
    // team list have a different shape and would fail them.
    if (const auto* basketball = started.if_contains("basketball"); basketball && basketball->is_bool() &&
                                                                     basketball->as_bool()) {
        return EndBasketballMatch(options, store, player, form, started);
    }
    const std::string matchType = Field(form, "match_type");
    if (matchType != TextOf(started, "match_type")) {
        throw Refused{QuillfenErrorCode::INVALIDMATCHTYPE};
    }
    const auto* questlessFlag = started.if_contains("questless");
    const bool questless = questlessFlag && questlessFlag->is_bool() && questlessFlag->as_bool();
    const long long stars = WholeNumber(Field(form, "stars"));
    const std::string win = Field(form, "win");
    // Only a win may carry stars, and a win with none is allowed: "1" with 0 passes, "0" with 2 is
    // refused.
    if (stars < 0 || stars > 3 || (win != "1" && win != "0" && win != "-1") || (win != "1" && stars > 0)) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    const Engine::Json::Value racers = JsonField(form, "wrestler_ids");
    const Engine::Json::Value stats = JsonField(form, "battle_stats");
    // Exactly one racer ends a race, even though the start may have named several. The later code
    // reads the first element without testing again.
    if (!racers.is_array() || racers.as_array().size() != 1 || !racers.as_array()[0].is_string() ||
        !stats.is_object()) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    const long long coins = CheckStats(stats.as_object());
    const std::string racer(racers.as_array()[0].as_string());
    const std::string questId = Field(form, "quest_id");
    // A race started without a quest may only end as the quest of a fight card run that holds
    // the racer and has that quest open, so a questless start cannot claim a campaign quest.
    const std::string endLeague = questless ? Field(form, "league_id") : std::string();
    if (matchType == "pve" && questless && !questId.empty() && !IsFightCardLeague(options, endLeague)) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    if (matchType == "pve" && !questless && questId != TextOf(started, "quest_id")) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    const bool won = win == "1";
    const JObject rules = Rules(options);

    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    JObject* character = OwnedCharacter(holdings, racer);
    if (!character) {
        throw Refused{QuillfenErrorCode::NOTOWNED};
    }
    if (matchType == "pve" && questless && !questId.empty() &&
        !FightCardQuestOpen(options, holdings, endLeague, questId, racer)) {
        throw Refused{QuillfenErrorCode::PVEPROGRESSQUESTLOCKED};
    }
    // The start names the whole team; the race is run by one of them.
    if (const auto* team = started.if_contains("racers"); team && team->is_array() &&
                                                         std::none_of(team->as_array().begin(), team->as_array().end(),
                                                                      [&racer](const Engine::Json::Value& id) {
                                                                          return id.is_string() && id.as_string() == racer;
                                                                      })) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    JArray messages;
    JArray reply = Message(T::END_MATCH);
    reply.emplace_back(matchType);
    reply.emplace_back(true);
    Grants grants;
    // The player's rank XP moves by exactly the XP the reply's results name.
    long long rankXp = 0;
    // The empty list stands where a campaign race puts its character updates, so the results keep
    // the same position in all reply types. No character XP is given in this branch, and a missing
    // result means there was no match to finish.
    if (matchType == "pvp") {
        reply.emplace_back(JArray());
        const auto results = Pvp::FinishMatch(store, options, push, player, won);
        if (!results) {
            throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
        }
        rankXp = IntOf(results->if_contains("xp"));
        reply.emplace_back(*results);
    } else if (matchType == "ff") {
        // The feud scores the race against the claimed lineup: its war score and breakdown.
        JObject damage;
        damage["opponent_damage_list"] = JsonField(form, "opponent_damage_list");
        FeudMatchAnswer scored = FeudMatchEnd(options, store, push, player, damage);
        if (scored.code != 0) {
            throw Refused{QuillfenErrorCode(scored.code)};
        }
        // The same empty place for character updates, followed by the feud's own items in their
        // order. rankXp stays 0 here, so a feud race does not move the player's rank.
        reply.emplace_back(JArray());
        for (auto& item : scored.items) {
            reply.push_back(std::move(item));
        }
    } else {
        const JObject rule = won ? QuestRule(rules, questId) : JObject();
        JObject results;
        rankXp = IntOf(rule.if_contains("xp"));
        results["xp"] = rankXp;
        for (const char* key : {"base", "loot", "guaranteed"}) {
            results[key] = Grant(options, holdings, rule.if_contains(key), grants);
        }
        // The coins picked up count as a reward: a lost race keeps none.
        JArray coinRule;
        const auto* coin = rules.if_contains("coin");
        // Shaped as a rule entry so that Grant can treat the coins like any other reward. With 7
        // coins and an "amount_each" of 5 the amount is 35; an "amount_each" below 1 counts as 1.
        if (won && coins > 0 && coin && coin->is_object()) {
            JObject drop;
            drop["item_id"] = TextOf(coin->as_object(), "item_id");
            drop["amount"] =
                coins * std::max<long long>(1, IntOf(coin->as_object().if_contains("amount_each")));
            coinRule.emplace_back(drop);
        }
        // Grant takes a pointer to a JSON value, so the list needs a named value that lives
        // through the call.
        const Engine::Json::Value coinList = coinRule;
        results["track_drop"] = Grant(options, holdings, &coinList, grants);

        const auto* loss = rules.if_contains("loss");
        const long long racerXp =
            won ? IntOf(rule.if_contains("racer_xp"))
                : (loss && loss->is_object() ? IntOf(loss->as_object().if_contains("racer_xp")) : 0);
        const long long xp = IntOf(character->if_contains("Xp")) + std::max<long long>(0, racerXp);
        // As in basketball, the level can only rise. The pointer from OwnedCharacter is still
        // good, because Grant adds to the weapons and the currency and leaves the character list
        // alone.
        const long long level = std::max(IntOf(character->if_contains("Level")), LevelAt(options, racer, xp));
        (*character)["Xp"] = xp;
        (*character)["Level"] = level;
        JObject update;
        update["ID"] = racer;
        update["Level"] = level;
        update["Xp"] = xp;
        JArray updates;
        updates.emplace_back(update);
        reply.emplace_back(std::move(updates));
        reply.emplace_back(std::move(results));

        RaceResult race;
        race.difficulty = int(IntOf(started.if_contains("difficulty")));
        race.leagueId = questless ? endLeague : TextOf(started, "league_id");
        race.questId = questId;
        race.stars = int(stars);
        race.win = won;
        JObject kept;
        for (const char* key : {"playerScore", "opponentScore", "bestTime"}) {
            // CheckStats has already shown these members to be there, so at() finds them. Only
            // three of the seven statistics go into the race record.
            kept[key] = stats.as_object().at(key);
        }
        race.stats = kept;
        if (IsFightCardLeague(options, race.leagueId)) {
            try {
                FightCardRaceEnd(options, holdings, race.leagueId, questId, won, int(stars), racer,
                                 JsonField(form, "opponent_damage_list"), grants.balances);
            } catch (const std::invalid_argument&) {
                throw Refused{QuillfenErrorCode::INVALIDINPUT};
            }
            JObject tree;
            bool closed = false;
            AddFightCardProgress(options, holdings, tree, closed);
            reply.emplace_back(std::move(tree));
        } else {
            // Like the basketball record, this does not go through the holdings copy. All refusals
            // of a campaign race lie before it, so a refused end does not count as a played race.
            reply.emplace_back(Campaign::RecordRace(store, options, player, race));
        }
        reply.emplace_back(0);
        JObject progress;
        progress["Level"] = level;
        progress["Xp"] = xp;
        reply.emplace_back(std::move(progress));
    }
    JObject rankUpdate;
    if (rankXp > 0) {
        // Read before the XP is added, so the two totals can be compared. The ranks worked out
        // below serve only the log line; the client is sent the XP total alone.
        const long long before = RankXp(holdings);
        const long long total = AddRankXp(holdings, rankXp);
        rankUpdate["RankXP"] = total;
        const int oldRank = PlayerRankAt(options, before), newRank = PlayerRankAt(options, total);
        if (newRank > oldRank) {
            std::fprintf(stderr, "devserver: %s reached rank %d (%lld XP)\n", player.c_str(), newRank, total);
        }
    }
    const long long ended = IntOf(holdings.if_contains("ended_matches")) + 1;
    holdings["ended_matches"] = ended;
    JObject last;
    // Fixes the position of the bag draws. Together with the quest and the stars it makes a later
    // purchase depend on this match and not on when it is bought.
    last["number"] = ended;
    last["won"] = won;
    last["stars"] = stars;
    last["quest"] = questId;
    last["opened"] = JArray();
    holdings[kLastMatch] = std::move(last);
    SaveHoldings(store, player, holdings);
    // The match is over: a second end of it, under a new nonce, finds none to end.
    store.Put(StartedKey(player), "null");
    if (!grants.balances.empty() || !rankUpdate.empty()) {
        JObject category;
        if (!grants.balances.empty()) {
            category["Currency"] = grants.balances;
        }
        // The rank XP's new total, which the client ranks on its own table.
        if (!rankUpdate.empty()) {
            category["None"] = std::move(rankUpdate);
        }
        messages.emplace_back(
            BattleInventoryUpdate(std::move(category), matchType == "pvp" ? "PvP" : matchType == "ff" ? "Alliance" : "Quest"));
    }
    AddUnlockedParts(messages, grants);
    // A won campaign race scores the running events; their changed records come just before the
    // race's own reply, so the client holds them when the race's end is handled.
    if (won && matchType == "pve") {
        if (JArray gained = RulesEvents::ScoreWonRace(store, options, player); !gained.empty()) {
            JArray progress = Message(T::ATTAIN_RULES_BASED_EVENTS_PROGRESS);
            progress.emplace_back(std::move(gained));
            messages.emplace_back(std::move(progress));
        }
    }
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

// The price of opening a locked bag, from the server's copy of the table: bag 1 "Loot2OpenCost",
// bag 2 "Loot3OpenCost", at the client's default when the row is missing; bag 0 has none.
std::optional<std::pair<std::string, long long>> LootOpenCost(const ServerOptions& options, long long box) {
    // Bag 0 ends here and has no price, so OpenLockedLootBox answers it with NOTFOUND even when
    // the match earned no stars.
    if (box < 1 || box >= kBagsPerMatch) {
        return std::nullopt;
    }
    const auto text = MiscParam(options, "Loot" + std::to_string(box + 1) + "OpenCost");
    const auto pieces = CostPieces(text.value_or("HardCurrency:100"));
    // Only the first price of the text is charged. A text that cannot be read, or a price of zero
    // or less, gives none, so a broken row closes the bag and does not make it free.
    if (!pieces || pieces->empty() || pieces->front().second <= 0) {
        return std::nullopt;
    }
    return pieces->front();
}

// A stable number for a player's id, so that a player's draws do not depend on the build.
std::uint64_t PlayerStream(const std::string& player) {
    // Starts from a fixed number and mixes in one byte at a time; unsigned overflow simply wraps.
    // Changing either constant, or reading the bytes as signed char, would change the later draws
    // of existing players. It is also used on quest ids for simulations.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const unsigned char c : player) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    return hash;
}

// One draw from a quest's loot in the rules file at a position of the stream; none without loot.
const JObject* DrawLoot(const JObject& rule, std::uint64_t stream, std::uint64_t position) {
    // Points into the given rule, so the caller must keep that rule in a named variable for as
    // long as it uses the result.
    std::vector<const JObject*> loot;
    long long totalWeight = 0;
    if (const auto* list = rule.if_contains("loot"); list && list->is_array()) {
        for (const auto& entry : list->as_array()) {
            if (entry.is_object() && !TextOf(entry.as_object(), "item_id").empty() &&
                IntOf(entry.as_object().if_contains("amount")) > 0) {
                loot.push_back(&entry.as_object());
                const auto* weight = entry.as_object().if_contains("weight");
                // An entry without a weight counts 1 and a negative one counts 0. The walk below
                // has to read weights in exactly the same way, or the draw and the total no longer
                // match.
                totalWeight += weight ? std::max<long long>(0, IntOf(weight)) : 1;
            }
        }
    }
    if (loot.empty() || totalWeight <= 0) {
        return nullptr;
    }
    // Walks the entries and takes off each weight until the draw falls inside one. With weights 3,
    // 1 and 6 the total is 10: a draw of 2 takes the first entry, 3 the second, and 4 to 9 the
    // third. An entry of weight 0 cannot be reached.
    std::uint64_t at = DrawAt(stream, position, std::uint64_t(totalWeight));
    for (const JObject* entry : loot) {
        const auto* weight = entry->if_contains("weight");
        const auto w = std::uint64_t(weight ? std::max<long long>(0, IntOf(weight)) : 1);
        if (at < w) {
            return entry;
        }
        at -= w;
    }
    return loot.back();
}

// Opens a bag the player's last match, a win, left locked: the bag's reward is drawn from the
// quest's loot in the rules file by the player's and the match's own stream, and the price and the
// reward go into the holdings in one write. Refusals charge nothing.
std::string OpenLockedLootBox(const ServerOptions& options, Store& store, const std::string& player,
                              const Form& form) {
    const long long box = WholeNumber(Field(form, "box_index"));
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    auto* lastValue = holdings.if_contains(kLastMatch);
    if (!lastValue || !lastValue->is_object()) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    JObject& last = lastValue->as_object();
    const auto* won = last.if_contains("won");
    if (!won || !won->is_bool() || !won->as_bool()) {
        throw Refused{QuillfenErrorCode::INVALIDBATTLESTATE};
    }
    // The stars opened the first bags, so what is for sale starts at the star count. After one
    // star, bag 0 is refused and bags 1 and 2 can be bought; after three stars nothing is left. A
    // negative index fails the same test.
    if (box < IntOf(last.if_contains("stars")) || box >= kBagsPerMatch) {
        throw Refused{QuillfenErrorCode::NOTFOUND};
    }
    // A reference into the holdings, so the bag noted here later is stored by the same save as the
    // charge. A value that is no array is replaced with an empty list.
    JArray& opened = last["opened"].is_array() ? last["opened"].as_array() : last["opened"].emplace_array();
    if (std::any_of(opened.begin(), opened.end(), [box](const auto& v) { return IntOf(&v) == box; })) {
        throw Refused{QuillfenErrorCode::ALREADYPURCHASED};
    }
    const auto price = LootOpenCost(options, box);
    if (!price) {
        throw Refused{QuillfenErrorCode::NOTFOUND};
    }
    const JObject rule = QuestRule(Rules(options), TextOf(last, "quest"));
    // Three positions belong to each match, so no two bags share one: match 7 with bag 2 draws at
    // 23, and match 8 with bag 0 would be at 24. Time plays no part, so a purchase refused for
    // lack of funds finds the same reward on the next try.
    const JObject* drawn =
        DrawLoot(rule, options.seed ^ PlayerStream(player),
                 std::uint64_t(IntOf(last.if_contains("number"))) * kBagsPerMatch + std::uint64_t(box));
    if (!drawn) {
        throw Refused{QuillfenErrorCode::NOTFOUND};
    }
    JObject& currency = Member(holdings, "currency");
    const auto& [currencyId, cost] = *price;
    if (IntOf(currency.if_contains(currencyId)) < cost) {
        throw Refused{QuillfenErrorCode::INSUFFICIENTFUNDS};
    }
    Grants grants;
    // The price comes off before the reward is granted, because both may be the same currency.
    // From 250 with a price of 100 the balance goes to 150, and a reward of 50 then makes it 200,
    // which also replaces the entry in grants.balances.
    const long long left = IntOf(currency.if_contains(currencyId)) - cost;
    currency[currencyId] = left;
    grants.balances[currencyId] = left;
    JArray drawnList;
    drawnList.emplace_back(*drawn);
    const Engine::Json::Value drawnValue = drawnList;
    JArray rewards = Grant(options, holdings, &drawnValue, grants);
    opened.emplace_back(box);
    SaveHoldings(store, player, holdings);

    JArray messages;
    JObject category;
    category["Currency"] = grants.balances;
    messages.emplace_back(BattleInventoryUpdate(std::move(category), "LockedLootBox"));
    AddUnlockedParts(messages, grants);
    JArray reply = Message(T::OPEN_LOCKED_LOOT_BOX);
    reply.emplace_back(std::move(rewards));
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

// The refusal code of a simulation or a refresh the campaign record turned down.
QuillfenErrorCode PlayRefusalCode(PlayRefusal refusal) {
    // A locked quest and too few stars look the same to the client. None would fall into the
    // default as well, so callers test for it before they ask for a code.
    switch (refusal) {
    case PlayRefusal::NotFound: return QuillfenErrorCode::NOTFOUND;
    case PlayRefusal::Locked:
    case PlayRefusal::NotEnoughStars: return QuillfenErrorCode::PVEPROGRESSQUESTLOCKED;
    default: return QuillfenErrorCode::INVALIDINPUT;
    }
}

// The range check lets the caller narrow the result to int without loss. This is the numeric form
// of the field; RefreshPveLimit is sent a name instead.
long long Difficulty(const Form& form) {
    const long long difficulty = WholeNumber(Field(form, "difficulty"));
    if (difficulty < 0 || difficulty >= CampaignTables::kDifficulties) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    return difficulty;
}

// Simulates runs of a quest the player holds three stars on: one "SimTicket" a run, all checked
// before anything moves. Each run earns the quest's base rewards, one loot draw and its rank XP;
// the draws come from the player's and the quest's own stream at the quest's play count, so the
// same record draws the same. The plays count towards the quest's replay limit.
std::string SimulateMatch(const ServerOptions& options, Store& store, const std::string& player, const Form& form) {
    const std::string questId = Field(form, "quest_id");
    const int difficulty = int(Difficulty(form));
    const long long runs = WholeNumber(Field(form, "match_count"));
    // Only the lower bound is checked here; how many runs the quest still allows is left to
    // Campaign::RecordSimulation.
    if (runs < 1) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    const std::string refreshAt =
        FormatUtcTime(options.clock->Now() + std::chrono::seconds(Campaign::kReplayRefreshSeconds));
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    // The last argument false asks whether the runs would be allowed, without recording them. The
    // ticket check comes between this and the recording call, so a player short of tickets does
    // not use up plays.
    const PlayChange check =
        Campaign::RecordSimulation(store, options, player, difficulty, questId, runs, refreshAt, false);
    if (check.refusal != PlayRefusal::None) {
        throw Refused{PlayRefusalCode(check.refusal)};
    }
    JObject& currency = Member(holdings, "currency");
    if (IntOf(currency.if_contains("SimTicket")) < runs) {
        throw Refused{QuillfenErrorCode::INSUFFICIENTFUNDS};
    }
    const PlayChange done =
        Campaign::RecordSimulation(store, options, player, difficulty, questId, runs, refreshAt, true);
    // Tested again although the lock has been held throughout. Up to this point the holdings are
    // unchanged, so a refusal here costs no tickets.
    if (done.refusal != PlayRefusal::None) {
        throw Refused{PlayRefusalCode(done.refusal)};
    }
    Grants grants;
    const long long tickets = IntOf(currency.if_contains("SimTicket")) - runs;
    currency["SimTicket"] = tickets;
    grants.balances["SimTicket"] = tickets;
    const JObject rule = QuestRule(Rules(options), questId);
    // The shift keeps the two ids apart: without it, a player id and a quest id with the same hash
    // would cancel each other out in the XOR and leave the bare seed.
    const std::uint64_t stream = options.seed ^ PlayerStream(player) ^ (PlayerStream(questId) << 1);
    JArray results;
    long long xp = 0;
    for (long long run = 0; run < runs; ++run) {
        JObject result;
        result["xp"] = IntOf(rule.if_contains("xp"));
        xp += IntOf(rule.if_contains("xp"));
        result["base"] = Grant(options, holdings, rule.if_contains("base"), grants);
        JArray drawnList;
        // Each run has its own position after the plays already made: with 4 earlier plays, three
        // runs draw at 4, 5 and 6. A quest without loot gives an empty list, and the result still
        // has its "loot" key.
        if (const JObject* drawn = DrawLoot(rule, stream, std::uint64_t(done.playedBefore + run))) {
            drawnList.emplace_back(*drawn);
        }
        const Engine::Json::Value drawnValue = drawnList;
        result["loot"] = Grant(options, holdings, &drawnValue, grants);
        results.emplace_back(std::move(result));
    }
    JObject category;
    category["Currency"] = grants.balances;
    if (xp > 0) {
        // The rank XP is added once for all runs: three runs of 20 add 60 and send one new total.
        // With no XP the category is left out.
        category["None"] = JObject{{"RankXP", AddRankXp(holdings, xp)}};
    }
    SaveHoldings(store, player, holdings);
    JArray messages;
    messages.emplace_back(BattleInventoryUpdate(std::move(category), "SimulateMatch"));
    AddUnlockedParts(messages, grants);
    JArray reply = Message(T::SIMULATE_MATCH);
    reply.emplace_back(Engine::Uuid::NewText());
    reply.emplace_back(std::move(results));
    reply.emplace_back(done.tree);
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

// Buys back a used-up replay limit at the quest's refresh price in hard currency, once per use-up.
std::string RefreshPveLimit(const ServerOptions& options, Store& store, const std::string& player, const Form& form) {
    const std::string questId = Field(form, "quest_id");
    const std::string difficultyName = Field(form, "difficulty");
    // Here the difficulty comes as a name, and its position in the list becomes the number. The
    // order of the names therefore has to match the numbering used by the quest tables and the
    // campaign record.
    const auto* name = std::find(std::begin(CampaignTables::kDifficultyNames), std::end(CampaignTables::kDifficultyNames),
                                 difficultyName);
    if (name == std::end(CampaignTables::kDifficultyNames)) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    const int difficulty = int(name - std::begin(CampaignTables::kDifficultyNames));
    const CampaignTables tables = CampaignTables::Load(options.dataDir / "blueprints");
    // Points into tables, which must stay alive until the price has been read for the last time
    // below.
    const CampaignTables::Quest* row = tables.FindQuest(questId, difficulty);
    if (!row) {
        throw Refused{QuillfenErrorCode::NOTFOUND};
    }
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    // Asks first and applies later, as in SimulateMatch: the funds are checked between the two
    // calls, so a player who cannot pay keeps the limit as it was.
    const PlayChange check = Campaign::RefreshReplayLimit(store, options, player, difficulty, questId, false);
    if (check.refusal != PlayRefusal::None) {
        throw Refused{PlayRefusalCode(check.refusal)};
    }
    JObject& currency = Member(holdings, "currency");
    if (IntOf(currency.if_contains("HardCurrency")) < row->refreshCost) {
        throw Refused{QuillfenErrorCode::INSUFFICIENTFUNDS};
    }
    const PlayChange done = Campaign::RefreshReplayLimit(store, options, player, difficulty, questId, true);
    if (done.refusal != PlayRefusal::None) {
        throw Refused{PlayRefusalCode(done.refusal)};
    }
    // A negative price in the table counts as 0, so a refresh cannot add currency. With 120 held
    // and a price of 50, 70 are left.
    const long long left = IntOf(currency.if_contains("HardCurrency")) - std::max<long long>(0, row->refreshCost);
    currency["HardCurrency"] = left;
    SaveHoldings(store, player, holdings);
    JArray messages;
    JObject category;
    category["Currency"] = JObject{{"HardCurrency", left}};
    messages.emplace_back(BattleInventoryUpdate(std::move(category), "RefreshPveLimit"));
    JArray reply = Message(T::REFRESH_PVE_LIMIT_BY_HC);
    reply.emplace_back(done.tree);
    messages.emplace_back(std::move(reply));
    return Reply(true, std::move(messages));
}

// A successful answer with one message, for cases that change no balance. The payload items follow
// the type and the code one by one and are not wrapped in a list.
std::string Acknowledge(KQMPMessageType type, JArray payload = {}) {
    JArray m = Message(type);
    for (auto& item : payload) {
        m.emplace_back(std::move(item));
    }
    JArray messages;
    messages.emplace_back(std::move(m));
    return Reply(true, std::move(messages));
}

// One use of a consumable in a match: one unit of its row's currency, refused when the row is
// unknown or none is held. The replay cache answers a repeated nonce, so a retry spends once.
std::string UseConsumable(const ServerOptions& options, Store& store, const std::string& player, const Form& form) {
    const std::string id = Field(form, "consumable_id");
    // An empty id is turned away before the lookup, so it cannot match a row whose own id is
    // empty. A row that names no currency is refused like an unknown one, because there would be
    // nothing to charge.
    const auto row = id.empty() ? std::nullopt : TableRow(options, "db_Consumables.json", "ID", id);
    const std::string currencyId = row ? TextOf(*row, "CurrencyID") : std::string();
    if (currencyId.empty()) {
        throw Refused{QuillfenErrorCode::NOTFOUND};
    }
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    JObject& currency = Member(holdings, "currency");
    // Read and lowered under the same lock, so two uses sent together cannot both spend the last
    // unit.
    const long long held = IntOf(currency.if_contains(currencyId));
    if (held < 1) {
        throw Refused{QuillfenErrorCode::NOTOWNED};
    }
    currency[currencyId] = held - 1;
    SaveHoldings(store, player, holdings);
    JArray payload;
    payload.emplace_back(JObject{});
    return UpdateThen("Currency", JObject{{currencyId, held - 1}}, T::USE_CONSUMABLE, std::move(payload));
}

// Reviving the named owned characters: for each, its rarity's "ResurrectCost_{n}Star" plus the
// revive count times "ResurrectCostIncrease_{n}Star" in hard currency, a missing parameter making
// the revive unpayable. The replay cache answers a repeated nonce, so a retry pays once.
std::string ResurrectAll(const ServerOptions& options, Store& store, const std::string& player,
                         const Form& form) {
    const Engine::Json::Value ids = JsonField(form, "wrestler_ids");
    const long long count = WholeNumber(Field(form, "resurrect_count"));
    if (!ids.is_array() || count < 0) {
        throw Refused{QuillfenErrorCode::INVALIDINPUT};
    }
    // Doubles as the mark for a parameter that is missing or unreadable and as the ceiling for
    // sums. A total that reaches it is refused below, however much the player holds.
    constexpr long long kUnpayable = 2147483647;
    const auto param = [&options](const std::string& name, long long rarity) {
        const auto text = MiscParam(options, name + "_" + std::to_string(rarity) + "Star");
        long long value = -1;
        if (text) {
            // The whole text must be a number of zero or more: "50" counts, while "50x" and "-5"
            // are treated like a missing parameter.
            const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
            if (ec != std::errc() || end != text->data() + text->size()) {
                value = -1;
            }
        }
        return value < 0 ? kUnpayable : value;
    };
    std::lock_guard lock(HoldingsLock());
    JObject holdings = LoadHoldings(store, options, player);
    long long cost = 0;
    for (const auto& id : ids.as_array()) {
        const std::string character = id.is_string() ? std::string(id.as_string()) : std::string();
        if (character.empty() || !OwnedCharacter(holdings, character)) {
            throw Refused{QuillfenErrorCode::NOTOWNED};
        }
        const auto row = TableRow(options, "db_Character.json", "ID", character);
        const long long rarity = row ? IntOf(row->if_contains("a0")) : 0;
        // With a base cost of 10, an increase of 5 and two earlier revives, one character costs
        // 20, and two such characters cost 40. A character without a table row is priced at rarity
        // 0.
        const long long one =
            std::min(kUnpayable, param("ResurrectCost", rarity) +
                                     std::min(count, kUnpayable) * param("ResurrectCostIncrease", rarity));
        cost = std::min(kUnpayable, cost + one);
    }
    // Reached with an empty list or when all prices are zero. Nothing has changed, so the answer
    // carries no balance and the holdings are not saved.
    if (cost == 0) {
        return Acknowledge(T::RESURRECT_ALL);
    }
    JObject& currency = Member(holdings, "currency");
    const long long held = IntOf(currency.if_contains("HardCurrency"));
    // The ceiling is tested apart from the balance, so that even a player holding more than the
    // ceiling cannot pay a price that was never set.
    if (cost >= kUnpayable || held < cost) {
        throw Refused{QuillfenErrorCode::INSUFFICIENTFUNDS};
    }
    currency["HardCurrency"] = held - cost;
    SaveHoldings(store, player, holdings);
    return UpdateThen("Currency", JObject{{"HardCurrency", held - cost}}, T::RESURRECT_ALL, {});
}

} // namespace

// The handlers keep references to options, store and push, so these must outlive the server that
// holds the routes. The type given with a path is the one a refusal carries, so it has to be the
// type the handler's success reply ends with; otherwise the client would wait for a message that
// does not come.
void AddMatchRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                    PushHub& push) {
    AddMatchPost(http, "/qf_match/match/start_match/", T::START_MATCH, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return StartMatch(options, store, player, form);
                 });
    AddMatchPost(http, "/qf_match/match/end_match/", T::END_MATCH, options, store, replay,
                 [&options, &store, &push](const std::string& player, const Form& form) {
                     return EndMatch(options, store, push, player, form);
                 });
    AddMatchPost(http, "/qf_match/match/open_locked_loot_box/", T::OPEN_LOCKED_LOOT_BOX, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return OpenLockedLootBox(options, store, player, form);
                 });
    AddMatchPost(http, "/qf_match/match/simulate_match/", T::SIMULATE_MATCH, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return SimulateMatch(options, store, player, form);
                 });
    AddMatchPost(http, "/pve/refresh_pve_limit_by_hc/", T::REFRESH_PVE_LIMIT_BY_HC, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return RefreshPveLimit(options, store, player, form);
                 });
    AddMatchPost(http, "/qf_match/match/resurrect_all/", T::RESURRECT_ALL, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return ResurrectAll(options, store, player, form);
                 });
    AddMatchPost(http, "/qf_consumables/use_consumable/", T::USE_CONSUMABLE, options, store, replay,
                 [&options, &store](const std::string& player, const Form& form) {
                     return UseConsumable(options, store, player, form);
                 });
}

} // namespace Devserver
