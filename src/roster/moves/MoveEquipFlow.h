// Putting a move into a superstar's equip slots or taking it out. The slots are the server's: the
// screens never change them themselves, they send the whole list of active moves and the reply's
// record (its "Loadout") rebuilds the slots, so a later full reload shows the same set.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AbilityItem;
class CharacterItem;
class MoveTileScript;

namespace MoveEquipFlow {

// The active moves in slot order after the change: equipping appends the move (once), taking it
// out removes it; empty slots are left out. Equipping into full slots or a locked move gives none.
std::optional<std::vector<std::string>> ActiveMovesAfter(const CharacterItem& character, const AbilityItem& move,
                                                          bool equip);

// Sends the list; done(success) runs after the reply (ASSIGN_MOVES) was handled. False (nothing
// sent) without a session, a bus or a character.
bool Send(const std::shared_ptr<CharacterItem>& character, const std::vector<std::string>& abilityIds,
          std::function<void(bool success)> done);

// The request an Equip tile's tap asks for: out of its slot when equipped, else into the first free
// slot. False when there is nothing to ask.
bool Toggle(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move,
            std::function<void(bool success)> done);

// The owner's callback for Equip tiles: the tile's tap becomes the request.
void OnEquipTileTapped(MoveTileScript* tile);

// The sender the flows use; tests put their own in.
using SendHook = std::function<bool(const std::shared_ptr<CharacterItem>&, const std::vector<std::string>&,
                                    std::function<void(bool)>)>;
SendHook& Sender();

} // namespace MoveEquipFlow
