// The upgrade of one move: the request blocks the screens until its reply (UPGRADE_MOVE) has been
// handled, which raises the saved move's level; the completion then tells the journey what moved
// and shows the character as it now stands.
#pragma once
#include <functional>
#include <memory>
#include <string>

class AbilityItem;
class CharacterItem;

namespace MoveUpgradeFlow {

// What the completion needs to tell the change: the move and character as sent, the level and
// power before.
struct Pending {
    std::shared_ptr<CharacterItem> character;
    std::shared_ptr<AbilityItem> move;
    int oldLevel = 0;
    int oldPower = 0;
};

Pending Capture(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move);

// Sends the upgrade; done(success) runs after the reply's messages were handled. False (nothing
// sent) without a session, a bus, a character or a move.
bool Send(const std::shared_ptr<CharacterItem>& character, const std::shared_ptr<AbilityItem>& move,
          std::function<void(bool success)> done);

// On success: "move upgrade <character> <move> level <old>-><new> power <old>-><new>", then the
// character's "character owned" line. A refusal logs nothing and changes nothing. Returns success.
bool Complete(const Pending& pending, bool success);

} // namespace MoveUpgradeFlow
