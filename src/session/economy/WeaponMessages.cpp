/*
 * Handles the server's replies to gear and weapon changes and applies them to the player's
 * resources. RegisterWeaponHandlers ties each message type to one of four handlers, and each
 * handler first stops on a refusal, then checks the payload's shape, then changes state and
 * reports to analytics. Character updates go through Economy::ProcessUpdateWrestlersAndPVP. The
 * part from the latest weapon reply is kept in Economy::LastUpgradedWeapon, and
 * RetirePromotedWeapon reads it, so that call belongs after the reply has been handled.
 */
#include "session/economy/WeaponMessages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/analytics/QFAnalyticsTransaction.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/EconomyValues.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "ui/popups/SimplePopupController.h"

namespace {

using OrvCore::KQMPMessageType;
using OrvCore::KQMultiplayer;
using OrvCore::MessageCursor;
using JObject = Engine::Json::Object;
using JArray = Engine::Json::Array;

// A gear level-up empties every gear slot.
constexpr int kGearSlotsAfterLevelUp = 6;

void Malformed(const std::string& type, const Engine::Json::Value* item) {
    // The payload text is cut to 200 characters, so a large reply does not flood the log.
    Engine::Debug::LogError("message " + type + " has a malformed payload, nothing changed: " +
                            (item ? Engine::Json::ToText(*item).substr(0, 200) : std::string("(none)")));
}

// A negative code is logged; where the player asked for the change, the popup tells them.
bool Refused(KQMultiplayer& bus, const std::string& type, bool showPopup) {
    // A true result means the handler must return before it reads the payload.
    if (!bus.IsRefused(type)) {
        return false;
    }
    if (showPopup) {
        Economy::ShowWeaponErrorPopup(bus.GetMessageResponse(type)->errorCode);
    }
    return true;
}

// A list that may also come as its JSON text.
std::optional<JArray> ListOf(const Engine::Json::Value* item) {
    if (item && item->is_string()) {
        auto parsed = Engine::Json::TryParse(item->as_string());
        // Text that does not parse and text that holds something other than an array both give
        // none, which callers report as malformed.
        return parsed && parsed->is_array() ? std::optional(parsed->as_array()) : std::nullopt;
    }
    return item && item->is_array() ? std::optional(item->as_array()) : std::nullopt;
}

bool AllRecords(const JArray& list) {
    // True for an empty list as well, which is what lets an empty slot update through.
    return std::all_of(list.begin(), list.end(), [](const auto& v) { return v.is_object(); });
}


void NoteUpgradeTransaction(KQMultiplayer& bus) {
    // Without a running transaction the id noted earlier stays as it was.
    if (bus.OnGoingTransaction) {
        QFAnalyticsManager::lastUpgradableEntityUpgradeTransaction = bus.OnGoingTransaction->mTransactionID;
    }
}


// The gear event of the character the update names, with the pending transaction's id; none when
// the update names no owned character.
void TrackGear(KQMultiplayer& bus, const std::string& type, const JObject& update) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    const auto* id = update.if_contains("ID");
    if (!analytics || !id || !id->is_string() || id->as_string().empty()) {
        return;
    }
    QFResourceData* res = Economy::Resources();
    const bool owned = res && std::any_of(res->Characters.begin(), res->Characters.end(), [&](const auto& c) {
                           return c && c->ID == id->as_string();
                       });
    if (!owned) {
        return;
    }
    std::optional<OrvCore::AnalyticsCharacter> facts;
    // The event is built from the analytics host's own view of the character, not from the update;
    // if the host does not list the character, nothing is sent.
    for (OrvCore::AnalyticsCharacter& c : OrvCore::GetAnalyticsHost().OwnedCharacters()) {
        if (c.id == id->as_string()) {
            facts = std::move(c);
            break;
        }
    }
    if (!facts) {
        return;
    }
    const std::string tid = bus.OnGoingTransaction ? bus.OnGoingTransaction->mTransactionID : std::string();
    if (type == OrvCore::MessageTypeText(KQMPMessageType::GEAR_LEVEL_UPGRADE)) {
        analytics->TrackCharacterGearLevelUpgrade(*facts, tid);
    } else {
        // Single and multiple equips both end here; only the level upgrade has its own event.
        analytics->TrackCharacterGearEquip(*facts, tid);
    }
}

void GearUpdate(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (Refused(bus, type, false)) {
        return;
    }
    const Engine::Json::Value* item = payload.Current();
    if (!item || !item->is_object()) {
        Malformed(type, item);
        return;
    }
    // A copy, because an upgrade writes its own GearSlots into the record before it is applied.
    JObject update = item->as_object();
    const bool upgrade = type == OrvCore::MessageTypeText(KQMPMessageType::GEAR_LEVEL_UPGRADE);
    const auto* id = update.if_contains("ID");
    const std::string characterId = id && id->is_string() ? std::string(id->as_string()) : std::string();
    const CharacterItem* before = nullptr;
    if (QFResourceData* res = Economy::Resources()) {
        for (const auto& c : res->Characters) {
            // Finds the held character and keeps a pointer into the resource data, not a snapshot.
            // The same object is read again after the update to log the new tier.
            before = c && c->ID == characterId ? c.get() : before;
        }
    }
    // Must be read before the update, which changes the level in the character itself. An unknown
    // character gives 0, but that value is never logged.
    const int tierBefore = before ? before->GearLevel : 0;
    if (upgrade) {
        // Replaces whatever GearSlots the reply carried, so the normal update routine clears the
        // slots along with raising the tier.
        JArray empty;
        for (int i = 0; i < kGearSlotsAfterLevelUp; ++i) {
            empty.emplace_back(false);
        }
        update["GearSlots"] = std::move(empty);
    }
    Economy::ProcessUpdateWrestlersAndPVP(update);
    // Comes after the update so that the event describes the character as it now is.
    TrackGear(bus, type, update);
    // The update has already been passed on by now; only the journey line needs a held character.
    if (!before) {
        return;
    }
    if (upgrade) {
        Engine::Journey::Log("gear tier " + characterId + " " + std::to_string(tierBefore) + "->" +
                             std::to_string(before->GearLevel));
        return;
    }
    std::string slots;
    // Builds a comma-separated list and leaves out whatever is not an integer. A Slot of 2 with
    // Slots [3, "x", 5] gives "2,3,5".
    auto add = [&](const Engine::Json::Value& v) {
        if (v.is_int64() || v.is_uint64()) {
            slots += (slots.empty() ? "" : ",") + std::to_string(v.to_number<long long>());
        }
    };
    if (const auto* one = update.if_contains("Slot")) {
        add(*one);
    }
    if (const auto* many = update.if_contains("Slots"); many && many->is_array()) {
        for (const auto& v : many->as_array()) {
            add(v);
        }
    }
    Engine::Journey::Log("gear equip " + characterId + " slots=" + slots);
}

// Equip and drop: the characters whose slots changed. A refused equip tells the player; a
// refused drop is only logged.
void SlotUpdates(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (Refused(bus, type, type == OrvCore::MessageTypeText(KQMPMessageType::EQUIP_WEAPON))) {
        return;
    }
    const auto list = ListOf(payload.Current());
    // One entry that is not an object rejects the whole message, so a list is never applied in
    // part.
    if (!list || !AllRecords(*list)) {
        Malformed(type, payload.Current());
        return;
    }
    // An empty list still goes through the update routine and the equip report: an equip the
    // server answered is reported whatever it changed.
    Economy::ProcessUpdateWrestlersAndPVP(*list, false);
    if (type == OrvCore::MessageTypeText(KQMPMessageType::EQUIP_WEAPON)) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackUpgradeUpgradableEntity_Equip();
        }
    }
}

// Applies one changed part in a fixed order: check both payload items, store the part, refresh the
// character that holds it, report, and last apply the character updates. Since the checks come
// first, a malformed reply leaves the inventory untouched and clears only LastUpgradedWeapon.
void WeaponChange(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (Refused(bus, type, true)) {
        return;
    }
    QFResourceData* res = Economy::Resources();
    // Without loaded resources the reply is dropped before LastUpgradedWeapon is cleared.
    if (!res) {
        return;
    }
    // A reply without a readable part must not leave the previous change's part for the screens
    // that read it after the answer.
    Economy::LastUpgradedWeapon.reset();
    const Engine::Json::Value* item = payload.Current();
    const JObject* record = item && item->is_object() ? &item->as_object() : nullptr;
    const auto* id = record ? record->if_contains("ID") : nullptr;
    const auto* uid = record ? record->if_contains("UniqueID") : nullptr;
    // The unique id is optional: a part without one is stored under the empty id and is held by
    // no character.
    if (!id || !id->is_string() || (uid && !uid->is_null() && !uid->is_string())) {
        Malformed(type, item);
        return;
    }
    // Item 1, when there, is read before anything changes.
    std::optional<JArray> updates;
    // Moves the cursor from item 0 to item 1. A missing or null item 1 is valid and just means
    // there are no character updates to apply; one that is present but unreadable rejects the
    // message.
    if (payload.MoveNext() && payload.Current() && !payload.Current()->is_null()) {
        updates = ListOf(payload.Current());
        if (!updates || !AllRecords(*updates)) {
            Malformed(type, payload.Current());
            return;
        }
    }
    // The record still refers to item 0, although the cursor has moved on.
    auto weapon = std::make_shared<WeaponItem>(*record);
    Economy::LastUpgradedWeapon = weapon;
    // Weapons is a sequence of id and part pairs, so the lookup is a linear scan. A known id has
    // its part replaced in place and keeps its position, while a new id is appended. After a
    // promotion that gives a new id, the old part therefore stays until RetirePromotedWeapon
    // removes it.
    auto held = std::find_if(res->Weapons.begin(), res->Weapons.end(),
                             [&](const auto& entry) { return entry.first == weapon->UniqueID; });
    if (held != res->Weapons.end()) {
        held->second = weapon;
    } else {
        res->Weapons.emplace_back(weapon->UniqueID, weapon);
    }
    bool force = false;
    if (const auto holder = res->GetCharacterWithWeapon(weapon->UniqueID)) {
        // Taken before the new part is put on, because GetPower gives the new value afterwards.
        const int before = holder->GetPower();
        // The holder is given the new object, or it would go on using the replaced one. A part
        // without weapon data passes family 0.
        holder->UpdateEquippedWeapon(weapon, weapon->Weapon ? int(weapon->Weapon->Family) : 0);
        PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        // True only when the power really changed and the holder is on defence. The flag is handed
        // to the update routine at the end of this function.
        force = holder->GetPower() != before && info &&
                info->SaveData.MultiplayerData.IsWrestlerOnDefence(*holder);
    }
    NoteUpgradeTransaction(bus);
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // Only a plain upgrade and a plain promotion are reported; the other four types that share
        // this handler send no event from here.
        if (type == OrvCore::MessageTypeText(KQMPMessageType::UPGRADE_WEAPON)) {
            analytics->TrackUpgradeUpgradableEntity_Upgrade(Economy::WeaponAnalyticsFacts(*weapon));
        } else if (type == OrvCore::MessageTypeText(KQMPMessageType::PROMOTE_WEAPON)) {
            analytics->TrackUpgradeUpgradableEntity_Promote(Economy::WeaponAnalyticsFacts(*weapon));
        }
    }
    if (updates) {
        Economy::ProcessUpdateWrestlersAndPVP(*updates, force);
    }
}

void WeaponLimit(KQMultiplayer& bus, const std::string& type, MessageCursor payload) {
    if (Refused(bus, type, true)) {
        return;
    }
    QFResourceData* res = Economy::Resources();
    const Engine::Json::Value* item = payload.Current();
    // The number is stored as the new limit itself, not added to the old one.
    const auto limit = item ? Economy::ToInt32(*item) : std::nullopt;
    if (!limit) {
        Malformed(type, item);
        return;
    }
    // The payload is checked first, so a malformed reply is logged even when no resources are
    // loaded.
    if (res) {
        res->SetWeaponInventorySpace(*limit);
        NoteUpgradeTransaction(bus);
    }
}

void Add(KQMultiplayer& bus, std::initializer_list<KQMPMessageType> types,
         void (*handler)(KQMultiplayer&, const std::string&, MessageCursor)) {
    for (const KQMPMessageType type : types) {
        // The callback holds the bus by reference and the handler as a plain function pointer, so
        // the bus must live as long as its registered callbacks and the handlers can carry no
        // state of their own.
        bus.AddCommMessageHandlerAction(type, [&bus, handler](const std::string& t, MessageCursor payload) {
            handler(bus, t, std::move(payload));
        });
    }
}

void RemoveOwned(QFResourceData& res, const std::string& uid) {
    // Removes every entry under the id, and does nothing if there is none. Do not pass a reference
    // to a key inside Weapons: erasing moves the elements, and the id is read again below.
    res.Weapons.erase(std::remove_if(res.Weapons.begin(), res.Weapons.end(),
                                     [&](const auto& entry) { return entry.first == uid; }),
                      res.Weapons.end());
    // Also drops the id from the player's record of parts, so no status is left behind for a part
    // that is gone.
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->ClearWeaponNotNewStatus(uid);
    }
}

} // namespace

void RegisterWeaponHandlers(KQMultiplayer& bus) {
    using T = KQMPMessageType;
    Add(bus, {T::GEAR_EQUIP, T::GEAR_MULTI_EQUIP, T::GEAR_LEVEL_UPGRADE}, &GearUpdate);
    Add(bus, {T::EQUIP_WEAPON, T::DROP_WEAPON}, &SlotUpdates);
    Add(bus,
        {T::UPGRADE_WEAPON, T::PROMOTE_WEAPON, T::ADD_WEAPON_LEVELS, T::DUPLICATE_WEAPON, T::ADD_WEAPON_BOOST,
         T::FORCE_PROMOTE_WEAPON},
        &WeaponChange);
    Add(bus, {T::INCREASE_WEAPON_LIMIT}, &WeaponLimit);
}

namespace Economy {

QFAnalyticsManager::AnalyticsPart WeaponAnalyticsFacts(const WeaponItem& part) {
    QFAnalyticsManager::AnalyticsPart facts;
    facts.id = part.WeaponID;
    facts.level = part.Level();
    // Without weapon data the rarity keeps its default and the family is reported as "None".
    if (part.Weapon) {
        facts.rarity = part.Weapon->Rarity;
        facts.family = Engine::EnumToString(part.Weapon->Family);
    } else {
        facts.family = "None";
    }
    return facts;
}

void ShowWeaponErrorPopup(int errorCode) {
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    std::string body = OrvCore::OrvLocalization::Get("!!SERVER_RESPONSE");
    // Replaces only the first "{0}", three characters long, with the translated error. A localized
    // text without the mark is shown as it is.
    if (const auto at = body.find("{0}"); at != std::string::npos) {
        body.replace(at, 3, KQMultiplayer::TranslateErrorCode(errorCode));
    }
    OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
        OrvCore::OrvLocalization::Get("!!SERVER_ERROR"), body, errorCode);
}

void RemoveConsumedWeapons(QFResourceData& resources, const std::vector<std::string>& consumedUids) {
    // Removes each id without comparing it to LastUpgradedWeapon, unlike RetirePromotedWeapon, so
    // the list must not name a part that is to be kept.
    for (const auto& uid : consumedUids) {
        RemoveOwned(resources, uid);
    }
}

void RetirePromotedWeapon(QFResourceData& resources, const std::string& oldUid,
                          const std::vector<std::string>& consumedUids) {
    // A server that promotes in place keeps the unique id: the part under it is the promoted one.
    if (!LastUpgradedWeapon || LastUpgradedWeapon->UniqueID != oldUid) {
        RemoveOwned(resources, oldUid);
    }
    for (const auto& uid : consumedUids) {
        // The same guard for the consumed ids: if the server reuses one of them for the promoted
        // part, that part stays in the inventory.
        if (!LastUpgradedWeapon || LastUpgradedWeapon->UniqueID != uid) {
            RemoveOwned(resources, uid);
        }
    }
}


} // namespace Economy
