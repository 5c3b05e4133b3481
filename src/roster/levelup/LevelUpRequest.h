// The one level-up request of the three level-up screens (the details tab, the popup and the hub's
// panel): the checks before it, the send that blocks the screen until the new record arrives, and
// the journey lines, told once per level-up whichever screen made it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "roster/levelup/LevelUpTargets.h"

class CharacterItem;

namespace LevelUpRequest {

// Sends the level-up of the character row with those items and answers with the reply's success.
// Unset, the wire's request goes out through the current session; tests put their own here.
using Sender = std::function<void(const std::string& characterId, const XPItemDictionary& items,
                                  std::function<void(bool success)> done)>;
inline Sender sender;

// Sends it for the owned character. First the progression report's snapshot is taken of this
// character and its upgrade cost set to levelUpCost, so the report never compares against
// another character's stats left by an earlier upgrade. On success the "character levelup ..."
// line is told (the record has been updated in place by then) and a presentation is owed; then
// done(success).
void Send(const std::shared_ptr<CharacterItem>& character, const XPItemDictionary& items, int levelUpCost,
          std::function<void(bool success)> done);

enum class Check {
    // The capped level-up currency has no room for the cost: the toast is shown.
    CapacityToast,
    // Short of the level-up currency or of "XP_Gantrek_1": the upsell is open, retry after it.
    CurrencyUpsell,
    ItemUpsell,
    // Everything is held: send.
    Send,
};
// The details tab and the popup pay the XP in "XP_Gantrek_1" alone: the items whose XP covers
// xpCost, counted at the item's XP value (rounded up; one item an XP point without a table row).
// Sending xpCost items of an item worth more than one point would level past the chosen target.
int SingleItemCount(int xpCost);
// Their check before a level-up: it shows the toast or opens the upsell itself.
Check CheckBeforeSend(int levelUpCost, int xpCost, std::function<void()> retry);
// What those two screens spend: {"XP_Gantrek_1": SingleItemCount(xpCost)}.
XPItemDictionary SingleItemDictionary(int xpCost);

// The count-up after a level-up: start tells "presentation start levelup" and answers true only
// when a level-up is owed one (a count-up after a promotion, or after a refused level-up, tells
// nothing); end tells the matching end line.
bool StartPresentation();
void EndPresentation();
// Forgets an owed presentation (tests, a screen gone before it could play).
void ResetPresentations();

} // namespace LevelUpRequest
