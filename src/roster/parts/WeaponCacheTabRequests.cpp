// The part cache's requests: equip, drop and merge. Each blocks the input until its message and
// changes the owned parts only after the server's answer, through the bus's handlers.
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponUpgradeCost.h"
#include "roster/parts/WeaponCacheTabController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/economy/WeaponMessages.h"
#include "session/player/QFPlayerData.h"

namespace {

// Returns a borrowed pointer that the manager's session still owns, so use it within the call and
// do not keep it. Null means there is no manager or no session, and the request methods below turn
// that into a failed answer.
Session* SessionOrNull() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// A null op ends here with nothing blocked, so the input is not held for a message that no request
// would bring. The block is registered before Execute, so it is already in place however soon the
// reply comes. Without the multiplayer instance the op still runs, only without the block.
void BlockAndSend(const std::shared_ptr<OrvCore::RJServerOp>& op, OrvCore::KQMPMessageType until) {
    if (!op) {
        return;
    }
    if (OrvCore::KQMultiplayer::HasInstance()) {
        OrvCore::KQMultiplayer::Instance()->BlockTillMessage(until, nullptr, op);
    }
    op->Execute();
}

OrvCore::MessageCallback Answer(WeaponCacheTabController::RequestDone done) {
    return [done = std::move(done)](bool success, const Engine::Json::Object*) { done(success); };
}

// Null covers both a missing resource store and a uid that the store does not give a part for, so
// callers need one test for the two.
std::shared_ptr<WeaponItem> Owned(const std::string& uid) {
    QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetWeapon(uid) : nullptr;
}

} // namespace

// One set of senders shared by every caller and created at the first call. A sender that is set
// takes its request in place of the session and the server operation, and then nothing here blocks
// the input.
WeaponCacheTabController::Senders& WeaponCacheTabController::RequestSenders() {
    static Senders senders;
    return senders;
}

// Has to run before the request goes out. The drop event is tracked after the part has left the
// owned parts and takes no arguments, so the part's facts can be read only while it is still
// owned.
void WeaponCacheTabController::PresetWeaponEventParams(const std::string& uniqueID) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (!analytics) {
        return;
    }
    if (const std::shared_ptr<WeaponItem> part = Owned(uniqueID)) {
        analytics->PresetUpgradableEntityPrams(Economy::WeaponAnalyticsFacts(*part));
    } else {
        analytics->PresetUpgradableEntityPrams(nullptr);
    }
}

// The family's enum value doubles as the slot number sent to the server. A part without its data
// row gives -1, which EquipWeapon takes as a refusal.
int WeaponCacheTabController::SlotOf(const WeaponItem& part) {
    return part.Weapon ? static_cast<int>(part.Weapon->Family) : -1;
}

void WeaponCacheTabController::EquipWeapon(const std::string& characterID, const std::string& uniqueID,
                                           RequestDone callback) {
    const std::shared_ptr<WeaponItem> part = Owned(uniqueID);
    const int slot = part ? SlotOf(*part) : -1;
    if (slot < 0) {
        // Without the part's row there is no family to name; the server would refuse it too.
        Engine::Debug::LogError("no owned part " + uniqueID + " with a family to equip");
        if (callback) {
            callback(false);
        }
        return;
    }
    // The name is copied now so the journal line does not depend on the part object when the
    // answer arrives.
    const std::string family = Engine::EnumToString(part->Weapon->Family);
    // From here on the caller's callback lives inside this lambda, so every later exit must report
    // through done and not through callback. The journal line is written on success alone, while
    // the callback runs for either result.
    RequestDone done = [uniqueID, characterID, family, slot, callback = std::move(callback)](bool success) {
        if (success) {
            Engine::Journey::Log("part equip " + uniqueID + " " + characterID + " family=" + family +
                                 " slot_sent=" + std::to_string(slot));
        }
        if (callback) {
            callback(success);
        }
    };
    PresetWeaponEventParams(uniqueID);
    // The sender now owns done and has to call it. The return keeps the moved-from lambda from
    // being used again below.
    if (RequestSenders().equip) {
        RequestSenders().equip(characterID, uniqueID, slot, std::move(done));
        return;
    }
    Session* session = SessionOrNull();
    if (!session) {
        Engine::Debug::LogWarning("no session to equip the part " + uniqueID);
        // The caller waits on the answer (a modal, a popup): it is told the request failed.
        done(false);
        return;
    }
    BlockAndSend(Multiplayer::Multiplayer::WeaponEquip(*session, characterID, uniqueID, slot, Answer(std::move(done))),
                 OrvCore::KQMPMessageType::EQUIP_WEAPON);
}

// Unlike equip and merge, this does not check ownership first: the uid goes out as given and the
// answer decides.
void WeaponCacheTabController::DropWeapon(const std::string& uniqueID, RequestDone callback) {
    RequestDone done = [uniqueID, callback = std::move(callback)](bool success) {
        // The local state changes before the callback runs, so a caller that redraws in its
        // callback, as DropFocusedWeapon does, already counts the cache without this part.
        if (success) {
            if (QFResourceData* resources = Economy::Resources()) {
                Economy::RemoveConsumedWeapons(*resources, {uniqueID});
            }
            if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
                PlayerInfoScript::Instance()->SaveData.PlayerData->ClearWeaponNotNewStatus(uniqueID);
            }
            Engine::Journey::Log("part drop " + uniqueID);
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackUpgradeUpgradableEntity_Drop();
            }
        }
        if (callback) {
            callback(success);
        }
    };
    PresetWeaponEventParams(uniqueID);
    if (RequestSenders().drop) {
        RequestSenders().drop(uniqueID, std::move(done));
        return;
    }
    Session* session = SessionOrNull();
    if (!session) {
        Engine::Debug::LogWarning("no session to drop the part " + uniqueID);
        // The caller waits on the answer (a modal, a popup): it is told the request failed.
        done(false);
        return;
    }
    BlockAndSend(Multiplayer::Multiplayer::WeaponDrop(*session, uniqueID, Answer(std::move(done))),
                 OrvCore::KQMPMessageType::DROP_WEAPON);
}

// Merges the listed parts into the target. The level and xp from before are copied up front and
// compared with the stored part after the answer, so the journal shows what the merge really gave.
void WeaponCacheTabController::UpgradeWeapon(const std::string& uniqueID, const std::vector<std::string>& consumedUids,
                                             RequestDone callback) {
    const std::shared_ptr<WeaponItem> target = Owned(uniqueID);
    if (!target || consumedUids.empty()) {
        Engine::Debug::LogError("a merge into " + uniqueID + " needs the owned part and at least one part to consume");
        if (callback) {
            callback(false);
        }
        return;
    }
    // The shared pointers keep the parts alive while the raw pointers beside them are handed to
    // the xp calculation.
    std::vector<std::shared_ptr<WeaponItem>> consumed;
    std::vector<const WeaponItem*> consumedParts;
    for (const std::string& uid : consumedUids) {
        // A uid without an owned part adds nothing to the xp, but it stays in consumedUids. With
        // three uids of which two are owned, the cost rests on two parts while the request and the
        // journal's consumed count carry three.
        if (auto part = Owned(uid)) {
            consumed.push_back(part);
            consumedParts.push_back(part.get());
        }
    }
    // Worked out before sending, because a successful answer removes the consumed parts it is
    // based on. It serves the journal line and is not part of the request.
    const long long cost = WeaponUpgradeCost::Cost(*target, WeaponUpgradeCost::ConsumedXp(consumedParts, *target));
    const int levelBefore = target->Level();
    const int xpBefore = target->Xp;
    RequestDone done = [uniqueID, consumedUids, cost, levelBefore, xpBefore,
                        callback = std::move(callback)](bool success) {
        if (success) {
            QFResourceData* resources = Economy::Resources();
            if (resources) {
                Economy::RemoveConsumedWeapons(*resources, consumedUids);
            }
            // Looked up again by uid, since the target read before the request may no longer be
            // the stored object. If the part cannot be found, the old values are repeated, so a
            // part at level 3 is logged as 3->3.
            const std::shared_ptr<WeaponItem> after = Owned(uniqueID);
            const int levelAfter = after ? after->Level() : levelBefore;
            const int xpAfter = after ? after->Xp : xpBefore;
            Engine::Journey::Log("part upgrade " + uniqueID + " level " + std::to_string(levelBefore) + "->" +
                                 std::to_string(levelAfter) + " xp " + std::to_string(xpBefore) + "->" +
                                 std::to_string(xpAfter) + " cost=" + MiscParams::WeaponLevelUpCurrency() + ":" +
                                 std::to_string(cost) + " consumed=" + std::to_string(consumedUids.size()));
        }
        if (callback) {
            callback(success);
        }
    };
    PresetWeaponEventParams(uniqueID);
    if (RequestSenders().upgrade) {
        RequestSenders().upgrade(uniqueID, consumedUids, std::move(done));
        return;
    }
    Session* session = SessionOrNull();
    if (!session) {
        Engine::Debug::LogWarning("no session to merge into the part " + uniqueID);
        // The caller waits on the answer (a modal, a popup): it is told the request failed.
        done(false);
        return;
    }
    BlockAndSend(Multiplayer::Multiplayer::WeaponUpgrade(*session, uniqueID, consumedUids, Answer(std::move(done))),
                 OrvCore::KQMPMessageType::UPGRADE_WEAPON);
}

// The callback may be empty here. It is tested before the direct failure call, and a do-nothing
// function replaces it before Answer, which calls what it gets without a test. A set sender
// receives it as it is, empty or not.
void WeaponCacheTabController::IncreaseWeaponLimit(RequestDone callback) {
    if (RequestSenders().increaseLimit) {
        RequestSenders().increaseLimit(std::move(callback));
        return;
    }
    Session* session = SessionOrNull();
    if (!session) {
        Engine::Debug::LogWarning("no session to raise the part cache limit");
        if (callback) {
            callback(false);
        }
        return;
    }
    // The reply's handler stores the new limit; the page shows it at its next refresh.
    BlockAndSend(Multiplayer::Multiplayer::WeaponIncreaseLimit(
                     *session, Answer(callback ? std::move(callback) : RequestDone([](bool) {}))),
                 OrvCore::KQMPMessageType::INCREASE_WEAPON_LIMIT);
}
