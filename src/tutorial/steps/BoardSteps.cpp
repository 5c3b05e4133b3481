// The tutorial steps that act on the classic board: the first-run set-ups, highlighting cells,
// and the forced move with its routine that waits for the board to take it and for it to be played.
#include <array>
#include <cctype>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "core/data/DataTables.h"
#include "core/data/GemType.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"

namespace {

struct BoardSetup {
    const char* state;
    const char* gems;
    std::vector<std::array<int, 2>> picks;
};

// Letters as the table writes them: R Red, B Blue, G Green, Y Yellow, P Purple.
const std::vector<BoardSetup>& BoardSetups() {
    static const std::vector<BoardSetup> setups = {
        {"Fight1_SetupBoard", "GYBYGYPBBRPRYPGPPRGRRBBGYBYPYRPBRRBRYPRRRRPRPRGYR", {{1, 0}, {3, 0}, {2, 3}, {3, 1}}},
        {"Fight2_SetupBoard", "RYBGYGPGPBYRRPRBGPRGPYYBYBGYGGPGGPYRBGYRGGPGPGGY", {}},
        {"Fight3_SetupBoard", "GYBYBYPBBRPBYYGPPRBBGBBRBGRGBRPBYGBGPYBYYRRRRRRYR", {{1, 0}, {3, 0}, {2, 3}, {3, 1}}},
        {"Fight4_SetupBoard", "GYBYGYPBBRPYGYGPPRGGBPRRBGRBGRPBYGBRPYBYYRRRRRRYR", {}},
        {"Fight5_SetupBoard", "", {}},
    };
    return setups;
}

std::optional<GemType> SetupGem(char letter) {
    switch (letter) {
    case 'R': return GemType::Red;
    case 'B': return GemType::Blue;
    case 'G': return GemType::Green;
    case 'Y': return GemType::Yellow;
    case 'P': return GemType::Purple;
    default: return std::nullopt;
    }
}

std::optional<int> WholeNumber(const std::string& piece) {
    try {
        std::size_t used = 0;
        const std::string text(Engine::Trim(piece));
        const int value = std::stoi(text, &used);
        return used == text.size() ? std::optional<int>(value) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string At(int col, int row) { return std::to_string(col) + "," + std::to_string(row); }

// The forced move the routine works on: first it waits for the board to take it, then for the
// move to be played and the board to settle, then it ends the state that asked for it.
// It ends the state itself: a forced PlayMove row ("Fight1_ForceMove") has no target or end call.
struct ForcedMove {
    std::string state;
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    bool onlyFirst = false;
    bool accepted = false;
    bool played = false;
};
std::optional<ForcedMove> sForced;

// The finisher routine holds the input for one frame before its lesson starts: -1 when idle.
int sFinisherFrames = -1;

bool OnBoard(const PZGameBoard& board, int col, int row) {
    return col >= 0 && row >= 0 && col < board.gridWidth && row < board.gridHeight;
}

} // namespace

void TutorialController::SetFTUECantLoseFlag(int side, bool flag) {
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    if (!game) {
        return;
    }
    for (PlayerState* player : game->GetTeamPlayers(side)) {
        if (player) {
            player->cantLose = flag;
        }
    }
}

void TutorialController::OnEnterTutorialStateV2(const std::string& tutorialID) {
    for (const BoardSetup& setup : BoardSetups()) {
        if (tutorialID != setup.state) {
            continue;
        }
        SetFTUECantLoseFlag(0, true);
        PZGameBoard* board = PZGameBoard::Instance();
        if (!board) {
            return;
        }
        for (const char* letter = setup.gems; *letter; ++letter) {
            if (const std::optional<GemType> gem = SetupGem(*letter)) {
                board->QueueSpawnedGemType(*gem);
            }
        }
        for (const std::array<int, 2>& pick : setup.picks) {
            board->QueueForcePickGridCell(pick[0], pick[1]);
        }
        return;
    }
}

void TutorialController::ClearBoardTutorial() {
    sForced.reset();
    if (sFinisherFrames >= 0) {
        sFinisherFrames = -1;
        InputLock::Unlock();
    }
    SetFTUECantLoseFlag(0, false);
    if (PZGameBoard* board = PZGameBoard::Instance()) {
        board->ClearGemSpawnQueue();
        board->ClearForcePickedGridCells();
        board->ClearForcedGemsAfterMoveList();
        board->CancelForcedMove();
        board->HighlightTutorialGridCells(false, nullptr);
    }
}

namespace {

IBattleGame* RegisteredGame() {
    BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    return registry ? registry->BattleGame() : nullptr;
}

} // namespace

bool TutorialController::IsAbilityReady(const Param& param) {
    const std::vector<std::string> pieces =
        param ? OrvCore::DataTables::SplitList(*param, ',', true) : std::vector<std::string>();
    const std::optional<int> team = pieces.empty() ? std::nullopt : WholeNumber(pieces[0]);
    const std::string abilityId = pieces.size() > 1 ? std::string(Engine::Trim(pieces[1])) : std::string();
    IBattleGame* game = RegisteredGame();
    if (!game || !team || !game->TeamExists(*team)) {
        return false;
    }
    const std::vector<PlayerState*> active = game->GetActivePlayers(*team);
    PlayerState* player = active.empty() ? nullptr : active.front();
    if (!player) {
        return false;
    }
    AbilityState* ability = player->GetAbilityState(abilityId);
    if (!ability) {
        Engine::Debug::LogWarning("Invalid abilityID for IsAbilityReady (player " +
                                  (player->Character() ? player->Character()->ID : std::string()) +
                                  " doesn't have ability " + abilityId + ")");
        return false;
    }
    return player->CanUseAbility(ability);
}

bool TutorialController::IsAbilitySelected(const Param&) {
    return false;
}

bool TutorialController::IsAbilitySelectedByID(const std::string&) {
    Engine::Debug::LogError("_IsAbilitySelected not implemented; AbilityPopupController no longer exists");
    return false;
}

bool TutorialController::IsTagging(const Param&) {
    const IBattleGame* game = RegisteredGame();
    return game && !game->OKToAcceptInputForMoveSimple();
}

void TutorialController::EnableAbilityPopup(const Param& param) {
    std::string lower(param ? Engine::Trim(*param) : std::string_view());
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EnableAbilityPopup(lower != "false");
}

void TutorialController::EnableAbilityPopup(bool enable) {
    if (enable) {
        // Counted down once a frame and acted on when it passes 0: on the second frame.
        sEnableInputFrames = 1;
        return;
    }
    sEnableInputFrames = -1;
    IsBattleUserInputDisabled = true;
}

void TutorialController::TellForcedMove() {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!sForced || !board) {
        return;
    }
    ForcedMove& move = *sForced;
    // The forced move is told once the board has taken it, also when its swap moved the lesson on.
    if (move.accepted && !move.played && !board->IsForcingMove()) {
        move.played = true;
        Engine::Journey::Log("classic tutorial forced " + At(move.c1, move.r1) + " " + At(move.c2, move.r2));
    }
}

void TutorialController::TickBoardSteps() {
    if (sEnableInputFrames >= 0 && --sEnableInputFrames < 0) {
        IsBattleUserInputDisabled = false;
    }
    if (sFinisherFrames >= 0 && sFinisherFrames++ >= 0) {
        sFinisherFrames = -1;
        InputLock::Unlock();
        StartTutorial("Fight4_UseFinisher");
    }
    // A set-up state has done its work once it is entered: it gives way as soon as it is shown,
    // with the board in place to take the queues.
    if (sActive && sActive->State == TutorialPhase::Active && PZGameBoard::Instance()) {
        for (const BoardSetup& setup : BoardSetups()) {
            if (sActive->ID() == setup.state) {
                AdvanceIfOnState(setup.state);
                return;
            }
        }
    }
    if (!sForced) {
        return;
    }
    TellForcedMove();
    ForcedMove& move = *sForced;
    PZGameBoard* board = PZGameBoard::Instance();
    // The routine belongs to the state that started it; one started outside any state only forces.
    if (!move.state.empty() && (!sActive || sActive->ID() != move.state)) {
        sForced.reset();
        return;
    }
    if (!board) {
        return;
    }
    if (!move.accepted) {
        // A move off the board could never be taken: the state ends instead of waiting for ever.
        if (!OnBoard(*board, move.c1, move.r1) || !OnBoard(*board, move.c2, move.r2)) {
            Engine::Debug::LogError("ForcePlayMove names a cell outside the board: " + At(move.c1, move.r1) + " " +
                                    At(move.c2, move.r2));
            Engine::Journey::Log("classic tutorial off-board " + At(move.c1, move.r1) + " " + At(move.c2, move.r2));
            const std::string state = move.state;
            sForced.reset();
            AdvanceIfOnState(state);
            return;
        }
        move.accepted = board->ForcePlayMove(move.c1, move.r1, move.c2, move.r2, move.onlyFirst);
        return;
    }
    if (!move.played) {
        return;
    }
    // The state ends once the move's gems have settled and the board waits for the next move.
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (driver && !driver->IsInPuzzleGameplay() && !driver->IsReady()) {
        return;
    }
    if (PZGameBoard::isDroppingBlocks) {
        return;
    }
    const std::string state = move.state;
    sForced.reset();
    if (!state.empty()) {
        AdvanceIfOnState(state);
    }
}

void TutorialController::RegisterBoardSteps() {
    sActions["HighlightGridCells"] = [](const Param& param) {
        PZGameBoard* board = PZGameBoard::Instance();
        std::vector<std::string> pieces;
        if (param && !Engine::Trim(*param).empty()) {
            pieces = OrvCore::DataTables::SplitList(*param, ',', true);
        }
        if (pieces.size() % 2 != 0) {
            Engine::Debug::LogError("Expected even number of parameters for HighlightGridCells");
        }
        std::vector<PZGameGridCell*> cells;
        std::string listed;
        for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
            const std::optional<int> col = WholeNumber(pieces[i]);
            const std::optional<int> row = WholeNumber(pieces[i + 1]);
            PZGameGridCell* cell = board && col && row ? board->GetGridCell(*col, *row) : nullptr;
            if (cell) {
                cells.push_back(cell);
                listed += " " + At(*col, *row);
            }
        }
        if (board) {
            board->HighlightTutorialGridCells(true, &cells);
            Engine::Journey::Log("classic tutorial highlight" + (listed.empty() ? std::string(" none") : listed));
        }
    };
    sActions["UnhighlightGridCells"] = [](const Param&) {
        if (PZGameBoard* board = PZGameBoard::Instance()) {
            board->HighlightTutorialGridCells(false, nullptr);
        }
    };
    sActions["ForcePlayMove"] = [](const Param& param) {
        const std::vector<std::string> pieces =
            param ? OrvCore::DataTables::SplitList(*param, ',', true) : std::vector<std::string>();
        if (pieces.size() < 4) {
            Engine::Debug::LogError(
                "Expected 4 or 5 parameters for ForcePlayMove (column & row of the two swapped grid cells, and an "
                "optional boolean for whether only the first grid cell should be clickable or not (defaults to false "
                "if not present))");
            return;
        }
        std::array<int, 4> at{};
        for (std::size_t i = 0; i < 4; ++i) {
            const std::optional<int> value = WholeNumber(pieces[i]);
            if (!value) {
                Engine::Debug::LogError("ForcePlayMove expects whole numbers: " + *param);
                return;
            }
            at[i] = *value;
        }
        ForcedMove move;
        move.state = sActive ? sActive->ID() : std::string();
        move.c1 = at[0];
        move.r1 = at[1];
        move.c2 = at[2];
        move.r2 = at[3];
        move.onlyFirst = pieces.size() >= 5 && Engine::EqualsIgnoreCase(Engine::Trim(pieces[4]), "true");
        sForced = move;
    };
    // Both Fight4 exits lead to the finisher lesson, a frame later, the input held meanwhile.
    for (const char* exit : {"Fight4_PlayerTurn3Exit", "Fight4_PlayerTurn4Exit"}) {
        sActions[exit] = [](const Param&) {
            if (sFinisherFrames >= 0) {
                return;
            }
            InputLock::Lock();
            sFinisherFrames = 0;
        };
    }
    // The second fight's move is the one the board set up to be forced; the text names the two
    // cells the way a row would.
    sActions["ForcePlayFight2Move"] = [](const Param&) {
        PZGameBoard* board = PZGameBoard::Instance();
        const std::shared_ptr<GemMatch> match = board ? board->forcedPotentialMatch : nullptr;
        if (!match) {
            return;
        }
        const PZGameGridCell* first = match->SwappedGridCells()[0].Get();
        const PZGameGridCell* second = match->SwappedGridCells()[1].Get();
        if (!first || !second) {
            return;
        }
        const std::string text = At(first->gridColumn, first->gridRow) + ", " +
                                 At(second->gridColumn, second->gridRow) + ", False";
        sActions["ForcePlayMove"](Param(text));
    };
    sActions["Fight2_PlayMove2_Enter"] = [](const Param&) {};
    sActions["Fight2_PlayMove2_Exit"] = [](const Param&) {};
}
