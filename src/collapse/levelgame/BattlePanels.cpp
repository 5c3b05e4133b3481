/*
 * Pairs each goal icon with the level goal at the same index, refreshes it from the board, and
 * passes busy checks and resets on to the icons.
 */
#include "collapse/levelgame/BattlePanels.h"

#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"

namespace GXProto {

void BattleGoalPanel::UpdateGoalIcons() {
    GXGameBoard* board = GXGameBoard::Instance();
    if (!board) {
        return;
    }
    const bool inBattle = GXGame::HasInstance() && GXGame::Instance()->inBattle;
    for (std::size_t i = 0; i < goalIcons.size(); ++i) {
        // Empty slots are skipped, not closed up, so later icons keep their goals.
        if (!goalIcons[i]) {
            continue;
        }
        // Icons beyond the goal list are switched off and not updated.
        const bool active = inBattle && board->useGoals && i < board->goals.size();
        goalIcons[i]->gameObject()->SetActive(active);
        if (active) {
            goalIcons[i]->UpdateIcon(board->goals[i], true);
        }
    }
}

// Hidden icons count too, as long as they list a live effect.
bool BattleGoalPanel::AreObjectiveIconsBusy() const {
    for (const auto& icon : goalIcons) {
        if (icon && icon->IsBusy()) {
            return true;
        }
    }
    return false;
}

void BattleGoalPanel::Reset() {
    for (const auto& icon : goalIcons) {
        if (icon) icon->Reset();
    }
}

} // namespace GXProto
