// The requests for a character's gear and the player's car parts.
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"

#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"

namespace Multiplayer {

namespace {

// Turns the ids into the text of one JSON array, so that a list fits into a single form field.
// Order and duplicates are kept: a7 and b2 become ["a7","b2"], and an empty vector becomes the
// text of an empty array, not an empty string.
std::string IdsText(const std::vector<std::string>& ids) {
    Engine::Json::Array list;
    for (const auto& id : ids) {
        list.emplace_back(id);
    }
    return Engine::Json::Write(list);
}

// Starts the form that the weapon requests below share. It is returned by value, so each caller
// can add its own fields without touching another request. The uid is not checked, and an empty
// one is still written.
Engine::Json::Object WeaponForm(const std::string& weapon_uid) {
    Engine::Json::Object form;
    form["weapon_uid"] = weapon_uid;
    return form;
}

} // namespace

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GantrekGearEquip(ServerSession& session,
                                                                   const std::string& _gantrek_id, int _slot,
                                                                   OrvCore::MessageCallback callback) {
    // Records which item the request concerns in a static member of the bus, shared by all
    // sessions. It is written before the operation is returned, so building a second such request
    // replaces the value even if the first has not been executed yet.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = _gantrek_id;
    Engine::Json::Object form;
    form["gantrek_id"] = _gantrek_id;
    form["slot"] = _slot;
    return Build(session, KQUrls::GANTREK_GEAR_EQUIP, std::move(form), std::move(callback));
}

// Equips several slots with one request, where GantrekGearEquip sends a single number under
// "slot". The field here is "slots" and holds text.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GantrekGearMultiEquip(ServerSession& session,
                                                                        const std::string& _gantrek_id,
                                                                        const std::vector<int>& _slots,
                                                                        OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = _gantrek_id;
    // IdsText takes only strings, so the array is built here and its elements stay numbers: slots
    // 0 and 2 are written as an array of 0 and 2, without quotes. An empty vector still sends the
    // field, as an empty array.
    Engine::Json::Array slots;
    for (int slot : _slots) {
        slots.emplace_back(slot);
    }
    Engine::Json::Object form;
    form["gantrek_id"] = _gantrek_id;
    form["slots"] = Engine::Json::Write(slots);
    return Build(session, KQUrls::GANTREK_GEAR_MULTI_EQUIP, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GantrekGearLevelUpgrade(ServerSession& session,
                                                                          const std::string& _gantrek_id,
                                                                          OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = _gantrek_id;
    Engine::Json::Object form;
    form["gantrek_id"] = _gantrek_id;
    return Build(session, KQUrls::GANTREK_GEAR_UPGRADE, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetWeaponsOwned(ServerSession& session,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::WEAPONS_OWNED, {}, std::move(callback));
}

// Needs both ids, because the weapon uid alone does not tell which character receives it. The slot
// is passed on without a range check, and the bus's transaction sub type is left as it was.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::WeaponEquip(ServerSession& session,
                                                              const std::string& character_id,
                                                              const std::string& weapon_uid, int slot,
                                                              OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["character_id"] = character_id;
    form["weapon_uid"] = weapon_uid;
    form["slot"] = slot;
    return Build(session, KQUrls::WEAPONS_EQUIP, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::WeaponDrop(ServerSession& session,
                                                             const std::string& weapon_uid,
                                                             OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::WEAPONS_DROP, WeaponForm(weapon_uid), std::move(callback));
}

// The weapon to improve goes under "weapon_uid" and the ones used up go in a separate list.
// Nothing here stops the same uid from appearing in both, so the caller must keep them apart.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::WeaponUpgrade(ServerSession& session, const std::string& weapon_uid,
                           const std::vector<std::string>& consumed_weapon_uids,
                           OrvCore::MessageCallback callback) {
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = weapon_uid;
    Engine::Json::Object form = WeaponForm(weapon_uid);
    // The field is written even when the list is empty, unlike the optional list in PromoteWeapon.
    form["consumed_weapon_uids"] = IdsText(consumed_weapon_uids);
    return Build(session, KQUrls::WEAPONS_UPGRADE, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::WeaponIncreaseLimit(ServerSession& session,
                                                                      OrvCore::MessageCallback callback) {
    // No single weapon is involved, so a fixed word takes the place that an item's id has in the
    // other requests that set this member. Code that compares the sub type must match this exact
    // text.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "weapon_limit";
    return Build(session, KQUrls::WEAPONS_INCREASE_LIMIT, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::PromoteWeapon(ServerSession& session, const std::string& weapon_uid,
                           const std::optional<std::vector<std::string>>& weapon_consume_uids,
                           OrvCore::MessageCallback callback) {
    Engine::Json::Object form = WeaponForm(weapon_uid);
    // A missing list and an empty one are treated alike: the field is left out altogether. The
    // first test must come first, since the optional may only be dereferenced when it holds a
    // value. With one uid, c3, the field becomes ["c3"].
    if (weapon_consume_uids && !weapon_consume_uids->empty()) {
        form["additional_consumed_items"] = IdsText(*weapon_consume_uids);
    }
    return Build(session, KQUrls::WEAPONS_PROMOTE, std::move(form), std::move(callback));
}

// The count is a number of levels to add, not a target level, going by the field it fills. Zero
// and negative values are passed on unchanged.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::AddWeaponLevels(ServerSession& session,
                                                                  const std::string& weapon_uid,
                                                                  int num_levels,
                                                                  OrvCore::MessageCallback callback) {
    Engine::Json::Object form = WeaponForm(weapon_uid);
    form["num_levels"] = num_levels;
    return Build(session, KQUrls::WEAPONS_ADD_LEVELS, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::DuplicateWeapon(ServerSession& session,
                                                                  const std::string& weapon_uid,
                                                                  OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::DUPLICATE_WEAPON, WeaponForm(weapon_uid), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::AddWeaponBoost(ServerSession& session,
                                                                 const std::string& weapon_uid,
                                                                 OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::ADD_WEAPON_BOOST, WeaponForm(weapon_uid), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::ForcePromoteWeapon(ServerSession& session,
                                                                     const std::string& weapon_uid,
                                                                     OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::FORCE_PROMOTE_WEAPON, WeaponForm(weapon_uid), std::move(callback));
}

// Names no weapon and sends an empty form, so the caller cannot limit it to part of the weapons.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::Max_All_Weapon_Levels(ServerSession& session,
                                                                        OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::WEAPONS_MAX_LEVEL_ALL, {}, std::move(callback));
}

} // namespace Multiplayer
