/*
 * Holds who plays each of the two sides, with range-checked access by index and one call that sets
 * both.
 */
#include "battle/ui/PlayerControlTypeManager.h"

void PlayerControlTypeManager::SetPlayerControlType(int playerIndex, PlayerControlType type) {
    if (playerIndex >= 0 && playerIndex < int(playerControlTypes.size())) {
        playerControlTypes[std::size_t(playerIndex)] = type;
    }
}

PlayerControlType PlayerControlTypeManager::GetPlayerControlType(int playerIndex) const {
    if (playerIndex >= 0 && playerIndex < int(playerControlTypes.size())) {
        return playerControlTypes[std::size_t(playerIndex)];
    }
    return playerIndex == 0 ? PlayerControlType::Human : PlayerControlType::CPU;
}

void PlayerControlTypeManager::SetAIvsAI(bool b) {
    playerControlTypes[0] = b ? PlayerControlType::CPU : PlayerControlType::Human;
    playerControlTypes[1] = PlayerControlType::CPU;
    // Sent after both sides are written, so listeners read the new values; it is sent even when
    // nothing changed.
    OnAIvsAIUpdated.Invoke(b);
}
