/*
 * Serves the posts on a player's weapon parts: equip, drop, upgrade, promote and the cache limit.
 * The parts are records in holdings["weapons"] found by UniqueID, while a character's "Weapons"
 * slots hold only those ids, so the handlers must keep both sides in step when a part moves or
 * goes away. Handlers that take payment make their checks first, then call Covers and Pay, and
 * write their result last. A part's level is worked out from its Xp through PartLevels, which
 * ReadPartLevels builds from the level table; WeaponInventorySpace answers the current cache
 * limit.
 */
#include "devserver/WeaponRoutes.h"

#include "devserver/EconomyPost.h"
#include "devserver/JsonValues.h"
#include "devserver/ProgressionRoutes.h"
#include "devserver/Server.h"
#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace Devserver {

namespace {

using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;
using Form = std::map<std::string, std::string>;
using OrvCore::QuillfenErrorCode;
using T = OrvCore::KQMPMessageType;

// A character has one slot per part family, in this order.
constexpr const char* kFamilies[] = {"Engine", "Exhaust", "Wheels"};
// Must equal the number of families: FamilyIndex uses it to walk kFamilies, and its result indexes
// a character's slots.
constexpr int kSlotCount = 3;
// The received slots kept for reading back, newest last.
constexpr std::size_t kEquipLogLength = 50;

// A MiscParams number with its fraction; the fallback when the table does not give it.
float MiscDecimal(const ServerOptions& options, const std::string& name, float fallback) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_MiscParams.json");
    if (!table || !table->is_array()) {
        return fallback;
    }
    for (const auto& row : table->as_array()) {
        if (!row.is_object() || TextOf(row.as_object(), "Parameter") != name) {
            continue;
        }
        const auto* value = row.as_object().if_contains("Value");
        if (value && value->is_number()) {
            return value->to_number<float>();
        }
        if (value && value->is_string()) {
            // stof throws when no number starts the text or the number is out of range; both give
            // the fallback. A matching row whose Value is neither number nor text is passed over
            // and the search goes on.
            try {
                return std::stof(std::string(value->as_string()));
            } catch (const std::exception&) {
                return fallback;
            }
        }
    }
    return fallback;
}

bool GateOn(const ServerOptions& options, const std::string& gate) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_FeatureGates.json");
    if (!table || !table->is_array()) {
        return false;
    }
    for (const auto& row : table->as_array()) {
        if (row.is_object() && TextOf(row.as_object(), "id") == gate) {
            const auto* active = row.as_object().if_contains("a");
            return active && active->is_bool() && active->as_bool();
        }
    }
    return false;
}

JArray& Parts(JObject& h) {
    Engine::Json::Value& parts = h["weapons"];
    if (!parts.is_array()) {
        parts = JArray();
    }
    return parts.as_array();
}

JObject* OwnedPart(JObject& h, const std::string& uid) {
    // Without this an empty uid could match a record that has no UniqueID.
    if (uid.empty()) {
        return nullptr;
    }
    for (auto& part : Parts(h)) {
        if (part.is_object() && TextOf(part.as_object(), "UniqueID") == uid) {
            return &part.as_object();
        }
    }
    return nullptr;
}

// Rebuilds the array instead of erasing in place, so pointers from OwnedPart are invalid after
// this call. Callers must copy what they still need first.
void RemovePart(JObject& h, const std::string& uid) {
    JArray& parts = Parts(h);
    JArray kept;
    for (auto& part : parts) {
        if (!(part.is_object() && TextOf(part.as_object(), "UniqueID") == uid)) {
            kept.emplace_back(std::move(part));
        }
    }
    parts = std::move(kept);
}

// The character's slots, made three long.
JArray& Slots(JObject& character) {
    Engine::Json::Value& slots = character["Weapons"];
    if (!slots.is_array()) {
        slots = JArray();
    }
    JArray& list = slots.as_array();
    // Families index straight into this list, so the missing slots must exist; null marks an empty
    // one. A longer list is left as it is.
    while (list.size() < kSlotCount) {
        list.emplace_back(nullptr);
    }
    return list;
}

bool Holds(const JObject& character, const std::string& uid) {
    const auto* slots = character.if_contains("Weapons");
    if (!slots || !slots->is_array()) {
        return false;
    }
    return std::any_of(slots->as_array().begin(), slots->as_array().end(),
                       [&](const auto& s) { return s.is_string() && s.as_string() == uid; });
}

// Every character holding the part, in roster order.
std::vector<JObject*> Holders(JObject& h, const std::string& uid) {
    // The pointers go into the characters array and stay valid while that array is not resized;
    // changes to the parts do not disturb them.
    std::vector<JObject*> out;
    for (auto& c : h["characters"].as_array()) {
        if (c.is_object() && Holds(c.as_object(), uid)) {
            out.push_back(&c.as_object());
        }
    }
    return out;
}

int FamilyIndex(const JObject& row) {
    const std::string family = TextOf(row, "fam1");
    for (int i = 0; i < kSlotCount; ++i) {
        if (family == kFamilies[i]) {
            return i;
        }
    }
    // Below zero marks a row whose family has no slot; Equip must refuse it before indexing.
    return -1;
}

// A missing cell and values below 1 both give 1, so a part has at least one level.
int MaxLevel(const JObject& row) {
    const auto* cell = row.if_contains("a7");
    return cell ? static_cast<int>(std::max<long long>(1, IntOf(cell))) : 1;
}

long long Tier(const JObject& row) {
    const auto* cell = row.if_contains("a9");
    return cell ? IntOf(cell) : 1;
}

// A part record as it goes out: the server never sends a whole level.
JObject Outgoing(const JObject& part) {
    JObject out = part;
    out.erase("Level");
    return out;
}

JArray Records(const std::vector<JObject*>& characters) {
    JArray list;
    for (const JObject* c : characters) {
        list.emplace_back(*c);
    }
    return list;
}

// Starts numbering one past the part count and moves on while the id is taken, as parts removed
// earlier make the count fall behind the numbers in use. With 2 parts owned and "part-x-3" among
// them, the result is "part-x-4".
std::string NewUid(JObject& h, const std::string& rowId) {
    std::size_t n = Parts(h).size() + 1;
    std::string uid = "part-" + rowId + "-" + std::to_string(n);
    while (OwnedPart(h, uid)) {
        uid = "part-" + rowId + "-" + std::to_string(++n);
    }
    return uid;
}

// The ids of a form member holding a JSON array of texts; none when it is malformed.
std::optional<std::vector<std::string>> IdList(const std::string& text) {
    return TextList(text);
}

// Negative Xp counts as none, which keeps the level and price sums from running backwards.
long long PartXp(const JObject& part) {
    return std::max<long long>(0, IntOf(part.if_contains("Xp")));
}

std::string Equip(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    JObject* character = CharacterRecord(h, FormText(form, "character_id"));
    if (!character) {
        return Refusal(T::EQUIP_WEAPON, QuillfenErrorCode::GANTREKNOTFOUND);
    }
    const std::string uid = FormText(form, "weapon_uid");
    const JObject* part = OwnedPart(h, uid);
    if (!part) {
        return Refusal(T::EQUIP_WEAPON, QuillfenErrorCode::NOTOWNED);
    }
    const auto row = TableRow(options, "db_Weapon.json", "ID", TextOf(*part, "ID"));
    const int family = row ? FamilyIndex(*row) : -1;
    if (family < 0) {
        return Refusal(T::EQUIP_WEAPON, QuillfenErrorCode::CANNOTEQUIP);
    }
    // The slot is the family's whatever the screen sent; what it sent is kept for reading back.
    const std::string slotSent = FormText(form, "slot");
    std::fprintf(stderr, "devserver: weapons/equip/ %s to %s slot sent %s, family %d\n", uid.c_str(),
                 TextOf(*character, "ID").c_str(), slotSent.c_str(), family);
    JArray& slots = Slots(*character);
    // Only a part in its own family slot is refused as already equipped; in another slot of the
    // same character it is moved below.
    if (slots[family].is_string() && slots[family].as_string() == uid) {
        return Refusal(T::EQUIP_WEAPON, QuillfenErrorCode::ALREADYEXISTS);
    }
    std::vector<JObject*> changedCharacters;
    // The part is first taken out of every slot that holds it, because a part is worn by one
    // character at a time. If A wears it and B equips it, A's slot becomes null and A's record
    // goes out along with B's.
    for (JObject* previous : Holders(h, uid)) {
        for (auto& slot : Slots(*previous)) {
            if (slot.is_string() && slot.as_string() == uid) {
                slot = nullptr;
            }
        }
        if (previous != character) {
            changedCharacters.push_back(previous);
        }
    }
    // A part that held this slot is overwritten here but stays among the owned parts, unworn.
    Slots(*character)[family] = uid;
    changedCharacters.insert(changedCharacters.begin(), character);
    JObject received;
    received["weapon_uid"] = uid;
    received["character_id"] = TextOf(*character, "ID");
    received["slot_sent"] = slotSent;
    received["family"] = family;
    Engine::Json::Value& log = h["weapon_equip_log"];
    if (!log.is_array()) {
        log = JArray();
    }
    log.as_array().emplace_back(std::move(received));
    while (log.as_array().size() > kEquipLogLength) {
        log.as_array().erase(log.as_array().begin());
    }
    changed = true;
    JArray messages;
    // No currency moves here, so the reply is one message of type, code 0 and the changed
    // characters, without balances.
    JArray done;
    done.emplace_back(OrvCore::Number(T::EQUIP_WEAPON));
    done.emplace_back(0);
    done.emplace_back(Records(changedCharacters));
    messages.emplace_back(std::move(done));
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

std::string Drop(JObject& h, const Form& form, bool& changed) {
    const std::string uid = FormText(form, "weapon_uid");
    if (!OwnedPart(h, uid)) {
        return Refusal(T::DROP_WEAPON, QuillfenErrorCode::NOTOWNED);
    }
    // Gathered before the slots are cleared, since Holders finds characters by the uid in their
    // slots. The records in the reply are copied later, with the slot already empty.
    std::vector<JObject*> holders = Holders(h, uid);
    for (JObject* holder : holders) {
        for (auto& slot : Slots(*holder)) {
            if (slot.is_string() && slot.as_string() == uid) {
                slot = nullptr;
            }
        }
    }
    RemovePart(h, uid);
    changed = true;
    JArray messages;
    JArray done;
    done.emplace_back(OrvCore::Number(T::DROP_WEAPON));
    done.emplace_back(0);
    done.emplace_back(Records(holders));
    messages.emplace_back(std::move(done));
    JObject reply;
    reply["success"] = true;
    reply["data"] = std::move(messages);
    return Engine::Json::Write(reply);
}

std::string Upgrade(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const std::string uid = FormText(form, "weapon_uid");
    JObject* target = OwnedPart(h, uid);
    if (!target) {
        return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::NOTOWNED);
    }
    const auto row = TableRow(options, "db_Weapon.json", "ID", TextOf(*target, "ID"));
    if (!row) {
        return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::NOTFOUND);
    }
    const auto consumed = IdList(FormText(form, "consumed_weapon_uids"));
    if (!consumed || consumed->empty()) {
        return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::INVALIDINPUT);
    }
    const PartLevels levels = ReadPartLevels(options);
    const int maxLevel = MaxLevel(*row);
    const long long fromXp = PartXp(*target);
    if (levels.LevelAtXp(fromXp) >= maxLevel) {
        return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::ALREADYATMAXLEVEL);
    }
    const bool ownXpIgnored = GateOn(options, "weapon_ignore_consumed_part_xp");
    const float duplicate = MiscDecimal(options, "DuplicateWeaponXPMultiplier", 1.5f);
    std::set<std::string> seen;
    long long added = 0;
    // The consumed parts are checked and valued here but removed only after payment, so a refusal
    // midway leaves them in place.
    for (const std::string& id : *consumed) {
        if (id == uid || !seen.insert(id).second) {
            return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::INVALIDINPUT);
        }
        const JObject* part = OwnedPart(h, id);
        if (!part) {
            return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::NOTOWNED);
        }
        if (!Holders(h, id).empty()) {
            return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::CANNOTEQUIP);
        }
        const auto partRow = TableRow(options, "db_Weapon.json", "ID", TextOf(*part, "ID"));
        // A part is worth its row's "b2" plus, unless the gate ignores it, its own Xp. With b2
        // 100, Xp 40 and a multiplier of 1.5, a part of the target's own row gives 140 * 1.5 =
        // 210, or 150 with the gate on; a fraction is cut off.
        long long xp = (partRow ? std::max<long long>(0, IntOf(partRow->if_contains("b2"))) : 0) +
                       (ownXpIgnored ? 0 : PartXp(*part));
        if (TextOf(*part, "ID") == TextOf(*target, "ID")) {
            xp = static_cast<long long>(static_cast<float>(xp) * duplicate);
        }
        added += xp;
    }
    const std::string currencyId = MiscParam(options, "WeaponLevelUpCurrency").value_or("SoftCurrency");
    std::map<std::string, long long> prices{{currencyId, levels.Cost(fromXp, added)}};
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::UPGRADE_WEAPON, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    (*target)["Xp"] = std::min<long long>(fromXp + added, 2147483647);
    target->erase("Level");
    // Copied now because RemovePart rebuilds the array and leaves target dangling.
    const JObject upgraded = *target;
    for (const std::string& id : *consumed) {
        RemovePart(h, id);
    }
    changed = true;
    JArray payload{Outgoing(upgraded)};
    if (auto holders = Holders(h, uid); !holders.empty()) {
        payload.emplace_back(Records(holders));
    }
    return UpdateThen("Currency", std::move(balances), T::UPGRADE_WEAPON, std::move(payload));
}

std::optional<JObject> NextTierRow(const ServerOptions& options, const JObject& row) {
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_Weapon.json");
    const std::string name = TextOf(row, "a0");
    // An empty name would match other nameless rows, so it ends the search.
    if (name.empty() || !table || !table->is_array()) {
        return std::nullopt;
    }
    for (const auto& r : table->as_array()) {
        // The next tier is the row with the same name whose tier is exactly one higher; a gap in
        // the tiers gives none.
        if (r.is_object() && TextOf(r.as_object(), "a0") == name && Tier(r.as_object()) == Tier(row) + 1) {
            return r.as_object();
        }
    }
    return std::nullopt;
}

std::string Promote(const ServerOptions& options, JObject& h, const Form& form, bool& changed) {
    const std::string uid = FormText(form, "weapon_uid");
    JObject* target = OwnedPart(h, uid);
    if (!target) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::NOTOWNED);
    }
    const std::string rowId = TextOf(*target, "ID");
    const auto row = TableRow(options, "db_Weapon.json", "ID", rowId);
    if (!row) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::NOTFOUND);
    }
    const PartLevels levels = ReadPartLevels(options);
    const int maxLevel = MaxLevel(*row);
    auto atMax = [&](const JObject& part) { return levels.LevelAtXp(PartXp(part)) >= maxLevel; };
    if (!atMax(*target)) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::NOTATMAXLEVEL);
    }
    const auto next = NextTierRow(options, *row);
    if (!next) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::INVALIDEVO);
    }
    // The copy: the one named first, else the first the player owns.
    const auto named = form.count("additional_consumed_items")
                           ? IdList(FormText(form, "additional_consumed_items"))
                           : std::optional<std::vector<std::string>>(std::vector<std::string>());
    // A request without the member gives an empty list and lets the server pick the copy;
    // malformed text gives none and is refused.
    if (!named) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::INVALIDINPUT);
    }
    // The copy must be another part of the same row, worn by no character and itself at its level
    // cap.
    auto usable = [&](const JObject& part) {
        return TextOf(part, "UniqueID") != uid && TextOf(part, "ID") == rowId &&
               Holders(h, TextOf(part, "UniqueID")).empty() && atMax(part);
    };
    std::string copy;
    if (!named->empty()) {
        // Only the first named id is used. It must pass the same test, with no falling back to
        // another copy.
        const JObject* part = OwnedPart(h, named->front());
        if (!part) {
            return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::NOTOWNED);
        }
        if (!usable(*part)) {
            return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::INVALIDEVO);
        }
        copy = named->front();
    } else {
        for (const auto& part : Parts(h)) {
            if (part.is_object() && usable(part.as_object())) {
                copy = TextOf(part.as_object(), "UniqueID");
                break;
            }
        }
        if (copy.empty()) {
            return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::INVALIDEVO);
        }
    }
    const auto pieces = CostPieces(TextOf(*row, "f1"));
    if (!pieces) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::NOTFOUND);
    }
    std::map<std::string, long long> prices;
    for (const auto& [id, amount] : *pieces) {
        prices[id] += amount;
    }
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::PROMOTE_WEAPON, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    // The next tier starts at its first level, with the old part's variant and random boosts.
    JObject promoted;
    // Made while both old parts are still owned, so the new id differs from theirs.
    promoted["UniqueID"] = NewUid(h, TextOf(*next, "ID"));
    promoted["ID"] = TextOf(*next, "ID");
    promoted["Variant"] = IntOf(target->if_contains("Variant"));
    promoted["Xp"] = 0;
    if (const auto* boosts = target->if_contains("RandomBoosts"); boosts && boosts->is_object()) {
        promoted["RandomBoosts"] = *boosts;
    }
    const std::string newUid = TextOf(promoted, "UniqueID");
    // Found by the old uid before the slots are rewritten. The new part takes over the slot, so a
    // worn part stays worn through the promotion.
    std::vector<JObject*> holders = Holders(h, uid);
    for (JObject* holder : holders) {
        for (auto& slot : Slots(*holder)) {
            if (slot.is_string() && slot.as_string() == uid) {
                slot = newUid;
            }
        }
    }
    RemovePart(h, uid);
    RemovePart(h, copy);
    Parts(h).emplace_back(promoted);
    changed = true;
    JArray payload{Outgoing(promoted)};
    if (!holders.empty()) {
        payload.emplace_back(Records(holders));
    }
    return UpdateThen("Currency", std::move(balances), T::PROMOTE_WEAPON, std::move(payload));
}

// The steps of the cache in file order: each limit with its price.
std::vector<std::pair<long long, long long>> CacheSteps(const ServerOptions& options) {
    std::vector<std::pair<long long, long long>> steps;
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_WeaponCacheLimits.json");
    if (!table || !table->is_array()) {
        return steps;
    }
    for (const auto& row : table->as_array()) {
        if (!row.is_object()) {
            continue;
        }
        // stoll throws on text that is no number or too large; that step is reported and skipped
        // while the others stay.
        try {
            steps.emplace_back(std::stoll(TextOf(row.as_object(), "lmt")), IntOf(row.as_object().if_contains("cost")));
        } catch (const std::exception&) {
            std::fprintf(stderr, "DATA ERROR db_WeaponCacheLimits: a step whose \"lmt\" is no number\n");
        }
    }
    return steps;
}

std::string IncreaseLimit(const ServerOptions& options, JObject& h, bool& changed) {
    const long long limit = WeaponInventorySpace(options, h);
    std::optional<std::pair<long long, long long>> next;
    for (const auto& step : CacheSteps(options)) {
        // Takes the first step above the limit in file order, so the table must list its limits
        // rising. With steps 50, 75 and 100 and a limit of 75, the next is 100.
        if (step.first > limit) {
            next = step;
            break;
        }
    }
    if (!next) {
        return Refusal(T::INCREASE_WEAPON_LIMIT, QuillfenErrorCode::CANNOTEXCEEDLIMIT);
    }
    const std::map<std::string, long long> prices{{"HardCurrency", next->second}};
    JObject& currency = Member(h, "currency");
    if (!Covers(currency, prices)) {
        return Refusal(T::INCREASE_WEAPON_LIMIT, QuillfenErrorCode::INSUFFICIENTFUNDS);
    }
    JObject balances = Pay(currency, prices);
    h["weapon_inventory_space"] = next->first;
    changed = true;
    return UpdateThen("Currency", std::move(balances), T::INCREASE_WEAPON_LIMIT, JArray{next->first});
}

} // namespace

long long WeaponInventorySpace(const ServerOptions& options, const Engine::Json::Object& holdings) {
    // A stored limit wins over the table; a value of another kind is ignored.
    if (const auto* space = holdings.if_contains("weapon_inventory_space"); space && space->is_int64()) {
        return space->as_int64();
    }
    long long smallest = 0;
    const auto steps = CacheSteps(options);
    // A player with no stored limit has the smallest one of the table, wherever it stands in the
    // file; with no steps the limit is 0.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        smallest = i == 0 ? steps[i].first : std::min(smallest, steps[i].first);
    }
    return smallest;
}

// totals[0] is the Xp for level 2, hence the offset of 2. With totals {100, 300, 600}, level 3
// needs 300, and a level past the table gets the last total, 600.
long long PartLevels::XpToReachLevel(int level) const {
    if (level < 2 || totals.empty()) {
        return 0;
    }
    return totals[std::min<std::size_t>(static_cast<std::size_t>(level - 2), totals.size() - 1)];
}

// Reaching a total exactly counts as the level: with totals {100, 300, 600}, 99 is level 1, 100 is
// level 2 and 600 is level 4, the highest. The early stop relies on totals that do not fall.
int PartLevels::LevelAtXp(long long xp) const {
    int level = 1;
    for (long long total : totals) {
        if (total > xp) {
            break;
        }
        ++level;
    }
    return level;
}

// Prices the added Xp span by span, as the ratio changes with the level. With totals {100, 300},
// ratios {0.5, 1.5}, 50 Xp and 200 added, level 1 covers 50 to 100 for 25, level 2 covers 100 to
// 250 for 225, and the cost is 250.
long long PartLevels::Cost(long long fromXp, long long addedXp) const {
    if (addedXp < 1) {
        return 0;
    }
    const long long end = fromXp + addedXp;
    int level = LevelAtXp(fromXp);
    long long at = fromXp;
    float sum = 0;
    // Xp past the last row has no ratio and adds nothing to the price.
    while (at < end && static_cast<int>(ratios.size()) >= level) {
        const long long stop = std::min(end, XpToReachLevel(level + 1));
        if (stop > at) {
            sum += ratios[static_cast<std::size_t>(level - 1)] * static_cast<float>(stop - at);
            at = stop;
        }
        ++level;
    }
    // Rounded up once over the whole sum, so fractions of single levels are not rounded one by
    // one.
    return static_cast<long long>(std::ceil(sum));
}

PartLevels ReadPartLevels(const ServerOptions& options) {
    PartLevels levels;
    const auto table = ReadJsonFile(options.dataDir / "blueprints" / "db_WeaponLevels.json");
    if (!table || !table->is_array()) {
        // Without the table the lists stay empty: LevelAtXp then answers 1 and Cost answers 0.
        return levels;
    }
    std::vector<const JObject*> rows;
    for (const auto& row : table->as_array()) {
        if (row.is_object()) {
            rows.push_back(&row.as_object());
        }
    }
    // totals is built by position, so the rows must be in level order first; rows with equal "lvl"
    // keep their file order.
    std::stable_sort(rows.begin(), rows.end(), [](const JObject* a, const JObject* b) {
        return IntOf(a->if_contains("lvl")) < IntOf(b->if_contains("lvl"));
    });
    long long sum = 0;
    for (const JObject* row : rows) {
        // Turns the Xp per row into a running total, capped at the largest 32-bit signed value.
        // Rows of 100, 200 and 300 give 100, 300 and 600.
        sum = std::min<long long>(sum + IntOf(row->if_contains("xp")), 2147483647);
        levels.totals.push_back(sum);
        const auto* ratio = row->if_contains("r");
        const double r = ratio && ratio->is_number() ? ratio->to_number<double>() : 0.0;
        // Pushed once per row like the total, so both lists keep the same length and index; a
        // missing ratio counts as 0.
        levels.ratios.push_back(static_cast<float>(r));
    }
    return levels;
}

void AddWeaponRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    // options is held by reference in the handlers that read tables, so it must outlive the
    // routes; Drop reads none.
    AddEconomyPost(
        http, "/weapons/equip/", T::EQUIP_WEAPON, options, store, replay,
        [&options](JObject& h, const Form& form, bool& changed) { return Equip(options, h, form, changed); });
    AddEconomyPost(http, "/weapons/drop/", T::DROP_WEAPON, options, store, replay,
                   [](JObject& h, const Form& form, bool& changed) { return Drop(h, form, changed); });
    AddEconomyPost(http, "/weapons/upgrade/", T::UPGRADE_WEAPON, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return Upgrade(options, h, form, changed);
                   });
    AddEconomyPost(http, "/weapons/increase_limit/", T::INCREASE_WEAPON_LIMIT, options, store, replay,
                   [&options](JObject& h, const Form&, bool& changed) { return IncreaseLimit(options, h, changed); });
    AddEconomyPost(http, "/weapons/promote_weapon/", T::PROMOTE_WEAPON, options, store, replay,
                   [&options](JObject& h, const Form& form, bool& changed) {
                       return Promote(options, h, form, changed);
                   });
}

} // namespace Devserver
