/*
 * Turns a tap on an Equip tile into a request that carries the character's whole new list of
 * active moves. Toggle decides between adding and removing, ActiveMovesAfter works out the list,
 * and Send passes it to whichever function Sender holds. The code here only reads AbilitySet; the
 * reply's record rebuilds it before done runs, so done can already read the new slots.
 */
#include "roster/moves/MoveEquipFlow.h"

#include <algorithm>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Log.h"
#include "roster/moves/MoveTileScript.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"

namespace MoveEquipFlow {

namespace {

bool SendToServer(const std::shared_ptr<CharacterItem>& character, const std::vector<std::string>& abilityIds,
                  std::function<void(bool)> done) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    // Everything dereferenced below is checked here. On this path done is not called, so a caller
    // has to act on the false it gets back.
    if (!character || !manager || !manager->session || !bus) {
        Engine::Debug::LogWarning("assign moves: no session or character to send");
        return false;
    }
    auto op = Multiplayer::Multiplayer::WrestlerAssignActiveMoves(
        *manager->session, character->ID, abilityIds,
        // The reply's record (its "Loadout") has rebuilt the slots, and told the change, by the time
        // the completion runs.
        [done = std::move(done)](bool success, const Engine::Json::Object*) {
            if (done) {
                done(success);
            }
        });
    // Set up before Execute, so the wait is in place by the time a reply can arrive. The predicate
    // accepts any ASSIGN_MOVES message, whatever its text.
    bus->BlockTillMessage(
        OrvCore::KQMPMessageType::ASSIGN_MOVES, [](const std::string&) { return true; }, op);
    op->Execute();
    // True means only that the request was started; whether the server accepted it comes through
    // done.
    return true;
}

} // namespace

// Returns a reference, so assigning to Sender() replaces the function for every later Send.
SendHook& Sender() {
    static SendHook hook = &SendToServer;
    return hook;
}

std::optional<std::vector<std::string>> ActiveMovesAfter(const CharacterItem& character, const AbilityItem& move,
                                                          bool equip) {
    std::vector<std::string> ids;
    // Collects the other moves in slot order, without the empty slots. Removing B from A, empty,
    // B, C gives A, C.
    for (const auto& active : character.AbilitySet) {
        if (active && active->AbilityID != move.AbilityID) {
            ids.push_back(active->AbilityID);
        }
    }
    if (!equip) {
        return ids;
    }
    // No value means there is nothing to send, unlike an empty list, which is a real request to
    // clear the slots. Removal has returned above, so a passive or locked move can still be taken
    // out.
    if (move.isPassive || !character.IsInnateCardUnlocked(move.AbilityID)) {
        return std::nullopt;
    }
    // The smaller count wins: 4 entries in the set but 3 slots from the form allow 3 moves, so a
    // move is appended after two others and refused after three.
    const int slots = std::min<int>(int(character.AbilitySet.size()),
                                    character.Form ? character.Form->AbilitySlot() : int(character.AbilitySet.size()));
    const bool already = std::any_of(character.AbilitySet.begin(), character.AbilitySet.end(),
                                     [&](const auto& active) { return active && active->AbilityID == move.AbilityID; });
    // Without this branch, equipping A again in A, B, C would send B, C, A, since the loop above
    // left A out.
    if (already) {
        // Already in: the list stays in its order.
        ids.clear();
        for (const auto& active : character.AbilitySet) {
            if (active) {
                ids.push_back(active->AbilityID);
            }
        }
        return ids;
    }
    if (int(ids.size()) >= slots) {
        return std::nullopt;
    }
    ids.push_back(move.AbilityID);
    return ids;
}

bool Send(const std::shared_ptr<CharacterItem>& character, const std::vector<std::string>& abilityIds,
          std::function<void(bool success)> done) {
    const auto& send = Sender();
    return send && send(character, abilityIds, std::move(done));
}

bool Toggle(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move,
            std::function<void(bool success)> done) {
    if (!character || !move) {
        return false;
    }
    // Compares ids rather than pointers, so another AbilityItem object for the same move counts as
    // equipped.
    const bool equipped = std::any_of(character->AbilitySet.begin(), character->AbilitySet.end(),
                                      [&](const auto& active) { return active && active->AbilityID == move->AbilityID; });
    const auto ids = ActiveMovesAfter(*character, *move, !equipped);
    // Tests whether a list exists, not whether it has entries: taking out the last move still
    // sends an empty list.
    return ids && Send(character, *ids, std::move(done));
}

void OnEquipTileTapped(MoveTileScript* tile) {
    if (!tile || tile->CardType != MoveCardType::Equip) {
        return;
    }
    // The reply comes later, when the tile may be gone, so the callback holds a Ref and tests it
    // before use. After a refusal the overlay is left as it was.
    Engine::Ref<MoveTileScript> self(tile);
    Toggle(tile->Wrestler, tile->AItem, [self](bool success) {
        if (success && self) {
            self->RefreshOverlay();
        }
    });
}

} // namespace MoveEquipFlow
