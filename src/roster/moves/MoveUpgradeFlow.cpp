/*
 * Carries one move upgrade from request to aftermath. Send takes a snapshot of the old level and
 * power, sets the screen block, and starts the server request; the reply calls Complete, which
 * logs the change, tells the saved resource data and refreshes the roster badge. The old values
 * live in the Pending held by the callback, since the move and character objects are shared and
 * show the new state by then.
 */
#include "roster/moves/MoveUpgradeFlow.h"

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"

namespace MoveUpgradeFlow {

namespace {

// The group's move badge counts the upgrades the player can make now; it goes once every move is
// at its cap or none can be paid, so the roster stops pointing at a job that is done.
void RefreshMoveBadge(const CharacterItem& character) {
    // Without player info or player data there is no badge store to write to, so the badge step is
    // skipped.
    QFPlayerData* data =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    if (!data) {
        return;
    }
    // A negative CanUpgradeAbilityNow means no move can be paid for now. Either test forces the
    // count to 0, which takes the clearing branch below instead of storing a zero badge.
    const int moves = character.IsAllMovesAtMaxLevel() || character.CanUpgradeAbilityNow() < 0
                          ? 0
                          : character.GetAvailableMoveUpgrades();
    if (moves > 0) {
        data->SetSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, character.SSGroupID, moves);
    } else {
        data->ClearSSBadgeStackInfo(QFPlayerData::SS_MOVE_BADGE_HEADER, character.SSGroupID);
    }
}

} // namespace

// Tolerates null arguments: the matching old value then stays 0, and Complete later turns such a
// Pending down.
Pending Capture(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move) {
    Pending pending{character, move};
    if (move) {
        pending.oldLevel = move->StoredAbilityLevel();
    }
    if (character) {
        pending.oldPower = character->GetPower();
    }
    return pending;
}

bool Send(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move,
          std::function<void(bool success)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!character || !move || !manager || !manager->session || !bus) {
        Engine::Debug::LogWarning("move upgrade: no session, character or move to send");
        return false;
    }
    // Must be taken before the request runs, or the log would show the new level on both sides of
    // the arrow. The shared pointers inside also keep the move and character alive until the
    // reply.
    const Pending pending = Capture(character, move);
    auto op = Multiplayer::Multiplayer::CharacterUpgradeAbility(
        *manager->session, character->ID, move->AbilityID,
        [pending, done = std::move(done)](bool success, const Engine::Json::Object*) {
            const bool ok = Complete(pending, success);
            // The caller hears the result of Complete, after the badge and resource data are
            // updated, so a screen redrawn from done sees the finished state.
            if (done) {
                done(ok);
            }
        });
    // The block is set up before Execute so that it is already waiting when the reply arrives. The
    // predicate accepts any UPGRADE_MOVE message, whatever its text.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::UPGRADE_MOVE, [](const std::string&) { return true; }, op);
    op->Execute();
    return true;
}

bool Complete(const Pending& pending, bool success) {
    if (!success || !pending.character || !pending.move) {
        return false;
    }
    CharacterItem& character = *pending.character;
    // Old values come from the snapshot and new ones from the live objects, so an upgrade from
    // level 3 reads "level 3->4" once the saved move has been raised.
    Engine::Journey::Log("move upgrade " + character.ID + " " + pending.move->AbilityID + " level " +
                         std::to_string(pending.oldLevel) + "->" +
                         std::to_string(pending.move->StoredAbilityLevel()) + " power " +
                         std::to_string(pending.oldPower) + "->" + std::to_string(character.GetPower()));
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.ResourceData.CharacterChanged(&character);
    }
    RefreshMoveBadge(character);
    return true;
}

} // namespace MoveUpgradeFlow
