/*
 * Connects the classic match to the UI scripts by registering callbacks that start a match, tell
 * whether it began, and find the board's cells and power buttons. The callbacks capture nothing
 * and look up the game, driver and board on each call, so they can be registered before a match
 * exists. Board input and power presses both ask ClassicBoardBusy, so they wait for the same
 * conditions.
 */
#include "classic/ClassicMode.h"

#include <optional>
#include <string>

#include "classic/ClassicBattleGame.h"
#include "classic/ClassicBattleHud.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Enum.h"
#include "ui/script/ScriptRunner.h"

namespace {
// Why the classic board takes no finger now; empty once it rests on a person's move.
std::string ClassicBoardBusy() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const PZGameBoard* board = PZGameBoard::Instance();
    const ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
    // All three are needed by the checks that follow, which dereference them; the first check that
    // fails supplies the reason.
    if (!driver || !board || !game) {
        return "no board";
    }
    if (!driver->IsInPuzzleGameplay()) {
        return "the board is in " + Engine::EnumToString(driver->GetPuzzleState());
    }
    if (!game->OKToAcceptInputForMoveSimple()) {
        return "the move is not a person's";
    }
    if (PZGameBoard::isDroppingBlocks) {
        return "blocks are falling";
    }
    // Even with the board-wide flag down, one block still dropping or moving keeps the board busy;
    // empty entries are skipped.
    for (const auto& b : board->Blocks()) {
        if (b && (b->IsDropping() || b->IsMoving())) {
            return "blocks are moving";
        }
    }
    return {};
}
} // namespace

void RegisterClassicMode() {
    // The second callback stays false until a game instance exists and reports that it began, so
    // it can be asked straight after the request.
    UIScript::RegisterModeStarter(
        "classic", {[](const std::string& arguments) -> std::optional<std::string> {
                        return ClassicBattleGame::RequestMatch(arguments);
                    },
                    [] { return ClassicBattleGame::HasInstance() && ClassicBattleGame::Instance()->Began(); }});
    UIScript::RegisterBoardTarget(
        "classic", {[] { return ClassicBattleGame::HasInstance() && PZGame::HasInstance() && PZGameBoard::Instance() != nullptr; },
                    [] { return ClassicBoardBusy(); },
                    [](int col, int row) -> std::optional<std::string> {
                        const PZGameBoard* board = PZGameBoard::Instance();
                        // Columns run from 0 to gridWidth - 1: at a width of 8, column 7 is looked
                        // up and column 8 gives no name.
                        if (!board || col < 0 || row < 0 || col >= board->gridWidth || row >= board->gridHeight) {
                            return std::nullopt;
                        }
                        const PZGameGridCell* cell = board->GetGridCell(col, row);
                        if (!cell) {
                            return std::nullopt;
                        }
                        return cell->gameObject()->name;
                    },
                    [](const std::string& id) {
                        UIScript::BoardTarget::PowerButton button;
                        const ClassicBattleGame* game = ClassicBattleGame::HasInstance() ? ClassicBattleGame::Instance() : nullptr;
                        if (!game) {
                            button.refusal = "no classic match";
                            return button;
                        }
                        // Refusal and waiting are filled in through references. A refusal from
                        // here is kept, as the board is asked only when there is none.
                        game->FindPersonAbility(id, button.refusal, button.waiting);
                        // The button takes the press once the board rests on the person's move.
                        if (button.refusal.empty()) {
                            const std::string busy = ClassicBoardBusy();
                            if (!busy.empty()) {
                                button.refusal = busy;
                                // A busy board is marked as something to wait for: while blocks
                                // fall, the refusal is "blocks are falling" and waiting is true.
                                button.waiting = true;
                            }
                        }
                        // The name is set for a refused button too, but not when there is no
                        // match, which returned earlier.
                        button.object = ClassicBattleHud::AbilityButtonName(id);
                        return button;
                    },
                    UIScript::ScriptRunner::kClassicPowerSeconds});
}
