/*
 * Works out a character's current HP from its stored record, its table row and the clock, and
 * charges health packs to raise it. Regenerated HP is not written back as time passes: HealthAt
 * derives it on demand from the last HP, its stamp and the injury time, and a heal writes those
 * three fields together. The route handlers measure first and write last, so a refusal leaves the
 * holdings as they were, and they raise the changed flag once the holdings differ. InjuryEndsAt
 * and HealRecordToFull also serve the help requests, which heal without packs.
 */
#include "devserver/HealRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/EconomyRoutes.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Clock.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// A missing or negative parameter gives the fallback, and a value above INT_MAX is cut to INT_MAX.
// Zero passes through, so the callers that read the pack size raise it to 1 themselves.
int IntParam(const ServerOptions& options, const char* name, int fallback) {
    const auto text = MiscParam(options, name);
    if (!text) {
        return fallback;
    }
    const Engine::Json::Value value = Engine::Json::String(*text);
    const long long n = IntOf(&value);
    return n < 0 ? fallback : static_cast<int>(std::min<long long>(n, INT_MAX));
}

// An empty cell reads as 0, and so does text that makes std::stof throw (no number at its start,
// or one out of range), so a bad cell does not end the request with an exception.
float FloatCell(const JObject& row, const char* key) {
    const std::string text = TextOf(row, key);
    try {
        return text.empty() ? 0.0f : std::stof(text);
    } catch (...) {
        return 0.0f;
    }
}

// The base HP stat at the record's level, grown along the row's curve as the client grows it.
int BaseHP(const JObject& row, const JObject& record) {
    const long long low = IntOf(row.if_contains("b0"));
    const long long high = IntOf(row.if_contains("b1"));
    // Raised to at least 1 because std::clamp needs its bounds in order; a record level outside 1
    // to top is pulled to the nearer end.
    const long long top = std::max<long long>(1, IntOf(row.if_contains("a7")));
    const long long level = std::clamp<long long>(IntOf(record.if_contains("Level")), 1, top);
    const float pct = top == 1 ? 0.0f : float(level - 1) / float(top - 1);
    const float g = FloatCell(row, "b14");
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    float growth = pct;
    // A growth of 1 would divide by zero, and zero or less gives no usable curve, so those rows
    // grow in a straight line. With b0 1000, b1 5000, a7 5 and level 3, pct is 0.5: b14 of 4 gives
    // (2 - 1) / 3 and 2333 HP, while b14 of 1 gives 3000.
    if (g > eps && std::fabs(g - 1.0f) > eps) {
        growth = static_cast<float>(std::pow(double(g), double(pct)) - 1.0) / (g - 1.0f);
    }
    return static_cast<int>(float(high - low) * growth + float(low));
}

std::optional<JObject> CharacterRow(const ServerOptions& options, const std::string& id) {
    return TableRow(options, "db_Character.json", "ID", id);
}

// A heal to full of one character that the packs held do not cover goes as far as they reach: a
// knocked-out character is revived at 1 HP for one pack, any other takes every pack held and their
// HP. The heal popup asks again with what is left until the character is full or the packs run out.
std::string HealWithWhatIsHeld(const ServerOptions& options, JObject& holdings, JObject& record,
                               long long held, std::int64_t now, bool& changed) {
    const CharacterHealth health = HealthAt(options, record, now);
    const bool knockedOut = health.injured || health.hp == 0;
    const long long spent = knockedOut ? 1 : held;
    const long long amount = std::max(1, IntParam(options, "HealthPackHealAmount", 4000));
    // At 500 of 10000 HP with two packs of 4000 held, this gives 8500 and leaves no packs. The
    // caller has already checked that held is above zero, so the one pack of a revival is there to
    // take.
    const long long hp = knockedOut ? 1 : std::min<long long>(health.maximum, health.hp + spent * amount);
    Member(holdings, "currency")["HealthPack"] = held - spent;
    record["CurrentHP"] = hp;
    record["HPUpdatedTime"] = now;
    record["HPInjuredTime"] = 0;
    changed = true;
    JObject balance;
    balance["HealthPack"] = held - spent;
    return UpdateThen("Currency", std::move(balance), T::HEAL_WRESTLER, JArray{record});
}

// Heals every record to full at once when the player holds the packs all of them take together;
// a full record costs nothing in a list, but alone it is refused. A list the packs do not cover is
// refused whole.
std::string HealToFull(const ServerOptions& options, JObject& holdings, const std::vector<std::string>& ids,
                       T type, bool& changed) {
    std::vector<JObject*> records;
    for (const auto& id : ids) {
        JObject* record = CharacterRecord(holdings, id);
        // Records are compared by address, so an id listed twice is refused as invalid input
        // instead of being counted and charged twice.
        if (!record || std::find(records.begin(), records.end(), record) != records.end()) {
            return Refusal(type, record ? QuillfenErrorCode::INVALIDINPUT : QuillfenErrorCode::NOTOWNED);
        }
        records.push_back(record);
    }
    const std::int64_t now = options.clock->NowUnixSeconds();
    long long need = 0;
    std::vector<int> maxima;
    // The first pass only measures: it adds up the packs and notes each maximum. A bad record at
    // the end of the list can therefore still refuse the whole request before anything is written.
    for (JObject* record : records) {
        const CharacterHealth health = HealthAt(options, *record, now);
        if (health.maximum <= 0) {
            return Refusal(type, QuillfenErrorCode::NOTFOUND);
        }
        const int packs = PacksForFullHeal(options, health);
        if (packs == 0 && type == T::HEAL_WRESTLER) {
            return Refusal(type, QuillfenErrorCode::ALREADYATFULLHEALTH);
        }
        need += packs;
        maxima.push_back(health.maximum);
    }
    JObject& currency = Member(holdings, "currency");
    const long long held = IntOf(currency.if_contains("HealthPack"));
    // The partial heal belongs to the single route, which passes exactly one id, so front() exists
    // here. With no packs held at all, the request falls through to the refusal below.
    if (need > held && type == T::HEAL_WRESTLER && held > 0) {
        return HealWithWhatIsHeld(options, holdings, *records.front(), held, now, changed);
    }
    if (need > held) {
        return Refusal(type, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    currency["HealthPack"] = held - need;
    JArray healed;
    // maxima was filled in the same order as records, so index i pairs a record with its own full
    // HP.
    for (std::size_t i = 0; i < records.size(); ++i) {
        JObject& record = *records[i];
        record["CurrentHP"] = maxima[i];
        record["HPUpdatedTime"] = now;
        record["HPInjuredTime"] = 0;
        healed.emplace_back(record);
    }
    changed = true;
    JObject balance;
    balance["HealthPack"] = held - need;
    // The single reply carries the record itself as its argument. The batch reply wraps the list
    // in a Value, so that the whole list travels as one nested argument.
    if (type == T::HEAL_WRESTLER) {
        return UpdateThen("Currency", std::move(balance), type, JArray{healed.front()});
    }
    return UpdateThen("Currency", std::move(balance), type, JArray{Engine::Json::Value(std::move(healed))});
}

// One pack's HP (and the injury's removal at 0 HP), never past full.
std::string HealOnePack(const ServerOptions& options, JObject& holdings, const std::string& id, bool& changed) {
    JObject* record = CharacterRecord(holdings, id);
    if (!record) {
        return Refusal(T::HEAL_WRESTLER, QuillfenErrorCode::NOTOWNED);
    }
    const std::int64_t now = options.clock->NowUnixSeconds();
    const CharacterHealth health = HealthAt(options, *record, now);
    if (health.maximum <= 0) {
        return Refusal(T::HEAL_WRESTLER, QuillfenErrorCode::NOTFOUND);
    }
    // The count serves here only as a test for full HP; what this route charges is worked out
    // below.
    if (PacksForFullHeal(options, health) == 0) {
        return Refusal(T::HEAL_WRESTLER, QuillfenErrorCode::ALREADYATFULLHEALTH);
    }
    // With a maximum of 10000, packs of 4000 and an injury cost of 1, a character at 0 HP pays 2
    // packs and gets 4000 HP. One at 9000 pays 1 and stops at 10000.
    const long long need = 1 + (health.hp == 0 ? IntParam(options, "HealthPackRemoveInjuryCost", 1) : 0);
    JObject& currency = Member(holdings, "currency");
    const long long held = IntOf(currency.if_contains("HealthPack"));
    if (need > held) {
        return Refusal(T::HEAL_WRESTLER, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    const long long amount = std::max(1, IntParam(options, "HealthPackHealAmount", 4000));
    currency["HealthPack"] = held - need;
    (*record)["CurrentHP"] = std::min<long long>(health.maximum, health.hp + amount);
    (*record)["HPUpdatedTime"] = now;
    (*record)["HPInjuredTime"] = 0;
    changed = true;
    JObject balance;
    balance["HealthPack"] = held - need;
    return UpdateThen("Currency", std::move(balance), T::HEAL_WRESTLER, JArray{*record});
}

} // namespace

// Uses the same row, parameter and fallback as HealthAt, and the two must agree on the boundary.
// An injury stamped at 1000 with 30 minutes ends at 2800: at 2799 this returns 2800, and at 2800
// it returns 0, just when HealthAt stops reporting the injury.
std::int64_t InjuryEndsAt(const ServerOptions& options, const JObject& record, std::int64_t now) {
    const long long injured = IntOf(record.if_contains("HPInjuredTime"));
    const auto row = injured > 0 ? CharacterRow(options, TextOf(record, "ID")) : std::nullopt;
    if (!row) {
        return 0;
    }
    const int rarity = static_cast<int>(IntOf(row->if_contains("a0")));
    const long long minutes = IntParam(options, ("InjuryTimeInMin_" + std::to_string(rarity) + "Star").c_str(), 10000);
    const std::int64_t ends = injured + minutes * 60;
    return ends > now ? ends : 0;
}

// Works in the middle of an injury, because HealthAt fills in the maximum before it looks at the
// injury time. It takes no packs and checks nothing; whether the heal is due is up to the caller.
void HealRecordToFull(const ServerOptions& options, JObject& record, std::int64_t now) {
    record["CurrentHP"] = HealthAt(options, record, now).maximum;
    record["HPUpdatedTime"] = now;
    record["HPInjuredTime"] = 0;
}

CharacterHealth HealthAt(const ServerOptions& options, const JObject& record, std::int64_t now) {
    CharacterHealth health;
    const auto row = CharacterRow(options, TextOf(record, "ID"));
    if (!row) {
        return health;
    }
    health.maximum = BaseHP(*row, record);
    float rate = FloatCell(*row, "e4");
    const auto scaling = MiscParam(options, "HPRecoveryScalingWithHP");
    const long long rowMaximum = IntOf(row->if_contains("b1"));
    // The row's rate holds for the HP in b1 and shrinks in proportion below it: a rate of 2 with
    // b1 5000 becomes 1 for a maximum of 2500. The test for zero guards the division.
    if (scaling && (*scaling == "true" || *scaling == "True" || *scaling == "1") && rowMaximum != 0) {
        rate = rate * (float(health.maximum) / float(rowMaximum));
    }
    // A record that has no CurrentHP yet counts as full.
    long long stored = record.contains("CurrentHP") ? IntOf(record.if_contains("CurrentHP")) : health.maximum;
    long long stamp = IntOf(record.if_contains("HPUpdatedTime"));
    if (const long long injured = IntOf(record.if_contains("HPInjuredTime")); injured > 0) {
        const int rarity = static_cast<int>(IntOf(row->if_contains("a0")));
        const long long minutes =
            IntParam(options, ("InjuryTimeInMin_" + std::to_string(rarity) + "Star").c_str(), 10000);
        const long long left = injured + minutes * 60 - now;
        // Returns with hp at 0 but the maximum set, which the pack count and the full heal both
        // rely on.
        if (left > 0) {
            health.injured = true;
            return health;
        }
        // Back from the injury at its end, from 0 HP, with what it has regenerated since.
        stored = std::max<long long>(1, static_cast<long long>(rate * float(-left)));
        // The time since the injury's end is already in stored (30 seconds at a rate of 2 give 60
        // HP). Moving the stamp to now makes the gain below zero, so that time is not counted
        // twice.
        stamp = now;
    }
    // A zero stamp means there is no time to regenerate from, so the character counts as full;
    // otherwise the gain would run from the Unix epoch.
    if (stamp == 0 || stored >= health.maximum) {
        health.hp = health.maximum;
        return health;
    }
    // A stamp ahead of the clock gains nothing rather than taking HP away. Fractions are dropped:
    // 100 HP at a rate of 0.5 becomes 130 after 61 seconds.
    const long long gained = now > stamp ? static_cast<long long>(std::trunc(double(rate) * double(now - stamp))) : 0;
    health.hp = static_cast<int>(std::clamp<long long>(stored + gained, 0, health.maximum));
    return health;
}

int PacksForFullHeal(const ServerOptions& options, const CharacterHealth& health) {
    if (!health.injured && health.hp >= health.maximum) {
        return 0;
    }
    int missing = health.maximum - health.hp;
    int extra = 0;
    // At 0 HP one more point is counted as missing, which matters when the maximum is an exact
    // multiple of the pack size. For 8000 HP, packs of 4000 and an injury cost of 1, 8001 missing
    // points take 3 packs, and the total is 4.
    if (health.hp == 0) {
        missing += 1;
        extra = IntParam(options, "HealthPackRemoveInjuryCost", 1);
    }
    const int perPack = std::max(1, IntParam(options, "HealthPackHealAmount", 4000));
    return extra + static_cast<int>(std::ceil(float(missing) / float(perPack)));
}

// The handlers keep a reference to options, so it must outlive the server. The message type passed
// to HealToFull is more than the reply's label: HEAL_WRESTLER also selects the rules for a single
// heal.
void AddHealRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddEconomyPost(http, "/qf_superstars/superstar/heal_max/", T::HEAL_WRESTLER, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return HealToFull(options, h, {FormText(form, "wrestler_id")}, T::HEAL_WRESTLER, changed);
                   });
    AddEconomyPost(http, "/qf_superstars/superstar/heal/", T::HEAL_WRESTLER, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return HealOnePack(options, h, FormText(form, "wrestler_id"), changed);
                   });
    AddEconomyPost(http, "/qf_superstars/superstar/heal_max_batch/", T::HEAL_WRESTLER_BATCH, options, store,
                   replay, [&options](JObject& h, const Form& form, bool& changed) {
                       const auto ids = TextList(FormText(form, "wrestler_ids"));
                       if (!ids) {
                           return Refusal(T::HEAL_WRESTLER_BATCH, QuillfenErrorCode::INVALIDINPUT);
                       }
                       return HealToFull(options, h, *ids, T::HEAL_WRESTLER_BATCH, changed);
                   });
}

} // namespace Devserver
