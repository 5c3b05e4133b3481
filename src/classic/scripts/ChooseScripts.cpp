// The scripts that let their user pick what the effect hits: gems, rows, columns or an area to
// destroy, lines to shuffle or exchange, an area to shuffle. Trigger reads the count or size,
// boosts it, and opens the selection; the confirm applies the effect to the picks. Also the selection itself, shared by every choose script.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/AbilityHelp.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicPriorityEstimates.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "classic/scripts/ClassicSelection.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Journey.h"

using namespace ClassicScripts;

namespace ClassicSelection {
namespace {
// One static slot holds the selection that is open, from Open until Confirm or Reset. There is
// room for a single request, so opening another while one waits replaces it and the first one's
// confirm is never run.
std::optional<Request>& Open_() {
    static std::optional<Request> open;
    return open;
}

// Null means the singleton does not exist at the moment. Callers test for that, so a selection can
// be asked for when there is no help or driver.
AbilityHelp* Help() { return AbilityHelp::HasInstance() ? AbilityHelp::Instance() : nullptr; }
PZGame* Driver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

// Without a control type manager, side 0 counts as the person and every other side as the
// computer.
bool HumanSide(int side) {
    return PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side) : side == 0;
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Rows:
        return "rows";
    case Kind::Columns:
        return "columns";
    case Kind::Area:
        return "area";
    default:
        return "cells";
    }
}

// Column first, then row: "3,5" is column 3 of row 5. The cell is dereferenced untested, so null
// has to be ruled out before the call.
std::string Where(const PZGameGridCell* gc) { return std::to_string(gc->gridColumn) + "," + std::to_string(gc->gridRow); }

// The board's selection mode for the person, answered by the next press.
void WaitForPersonPick() {
    if (PZGame* driver = Driver()) {
        // One call is answered by one press, so the pick callback arms the next wait itself. It
        // does so only while a selection is still open; otherwise the board would keep taking
        // presses as picks after the confirm.
        driver->SelectGridCell(
            [](PZGameGridCell* gc) {
                GridCellSelected(gc);
                if (IsOpen()) {
                    WaitForPersonPick();
                }
            },
            [] {
                // The request is looked up afresh on each update rather than captured, because it
                // may have been confirmed or reset since the wait began. The update hook is
                // optional.
                if (const Request* request = Current(); request && request->update) {
                    request->update();
                }
            });
    }
}
} // namespace

bool IsOpen() { return Open_().has_value(); }
// Drops the request without running its confirm. The help's picked cells and the board's input
// mode are left as they are.
void Reset() { Open_().reset(); }
// Points into the static slot, so the pointer is good only until the next Open, Confirm or Reset.
// Null when nothing is open.
const Request* Current() { return Open_() ? &*Open_() : nullptr; }

void ReshuffleAnEmptyBoard() {
    PZGame* driver = Driver();
    const PZGameBoard* board = PZGameBoard::Instance();
    // Once: the board stays empty for a few frames while the reshuffle refills it.
    if (driver && board && board->GetBlockCount() < 1 && driver->IsDoneDestroyingBlocks() &&
        driver->GetPuzzleState() != PZGame::PuzzleState::Reshuffling) {
        driver->Reshuffle();
    }
}

// Prepares the help, stores the request, then lets the owner's side begin to pick. Both sides end
// in GridCellSelected and Confirm; they differ in who supplies the cells and in how the help is
// set up.
void Open(Request request) {
    AbilityHelp* help = Help();
    // Leaves before touching anything, so a selection that is already open stays open.
    if (!request.ability || !help) {
        return;
    }
    const int side = OwnerSide(request.ability);
    const bool human = HumanSide(side);
    if (human) {
        AbilityState* ability = request.ability;
        // The ability's own instructions read with its values in place of their tokens.
        std::string message = ability->Item ? ability->Item->GetParsedInstructions(ability) : std::string();
        // The script's own text is the fallback. A leading "!!" marks it as a localization key to
        // look up; any other text is shown as written. Comparing rfind at position 0 with 0 is a
        // plain "starts with" test.
        if (message.empty()) {
            message = request.instructions.rfind("!!", 0) == 0
                          ? OrvCore::OrvLocalization::Get(request.instructions)
                          : request.instructions;
        }
        // The button's callback ignores the ability it is handed and confirms whichever request is
        // open at that moment.
        help->Show(ability, request.title, message, request.count, [](AbilityState*) { Confirm(); },
                   request.kind == Kind::Columns, request.kind == Kind::Rows, request.kind == Kind::Area);
    } else {
        // An area is chosen by pointing at one cell, so the computer needs a single pick for it
        // whatever count the request carries.
        help->SetupForAI(request.kind == Kind::Area ? 1 : request.count);
    }
    const int count = human ? help->selectCount : help->selectCount;
    const std::string id = request.ability->Item ? request.ability->Item->AbilityID : std::string();
    Engine::Journey::Log("classic select open " + id + " side=" + std::to_string(side) + " kind=" + KindName(request.kind) +
                         " count=" + std::to_string(count));
    // Both values are read before the move below, since the request should not be relied on once
    // its contents have been handed to the slot.
    AbilityState* ability = request.ability;
    const GemType matchGemType = request.matchGemType;
    // The request has to be in the slot before anyone picks: GridCellSelected ignores a cell while
    // no selection is open.
    Open_() = std::move(request);
    if (PZGame* driver = Driver()) {
        driver->SetPuzzleState(PZGame::PuzzleState::Play, true);
    }
    if (human) {
        WaitForPersonPick();
    } else {
        // The computer's picks pass through the same function as the person's, so the accept test
        // and the toggling of picked cells hold for both.
        AIPuzzleGameController::RunSelectGridCellAI(
            ability, count, [](AbilityState*, PZGameGridCell* gc) { GridCellSelected(gc); }, matchGemType, nullptr);
    }
}

// Handles one pick of either side. A null cell is an end signal, an unsuitable cell is refused, a
// cell already picked is taken back, and what remains is offered to the help as a new pick.
void GridCellSelected(PZGameGridCell* gc) {
    AbilityHelp* help = Help();
    const Request* request = Current();
    if (!help || !request) {
        return;
    }
    const int side = OwnerSide(request->ability);
    if (!gc) {
        // The computer's empty pick confirms; a person confirms with the button.
        if (!HumanSide(side)) {
            // Confirm empties the slot that the local request pointer refers to, so that pointer
            // must not be used after this call.
            Confirm();
        }
        return;
    }
    const std::string prefix = " side=" + std::to_string(side) + " " + Where(gc);
    // A cell without a gem is refused for every kind. The accept test is optional and runs only on
    // cells that hold a gem, so it may rely on the block being there.
    if (!gc->block || (request->accept && !request->accept(gc))) {
        Engine::Journey::Log("classic select refuse" + prefix);
        return;
    }
    // Pressing a picked cell again undoes the pick in the unit it was made in: a whole row, a
    // whole column or a single gem. For an area, pressing any selected cell clears the entire
    // selection.
    if (help->IsGridCellSelected(gc)) {
        switch (request->kind) {
        case Kind::Area:
            help->ClearSelectedGridCells();
            break;
        case Kind::Rows:
            help->RemoveSelectedRow(gc);
            break;
        case Kind::Columns:
            help->RemoveSelectedColumn(gc);
            break;
        default:
            help->RemoveSelectedGridCell(gc, true);
            break;
        }
        Engine::Journey::Log("classic select unpick" + prefix);
        return;
    }
    // Whether the help took the pick is judged by its list growing. With 8 cells before and 16
    // after, the log says "pick"; with 8 before and after, it says "refuse".
    const std::size_t before = help->SelectedGridCells().size();
    switch (request->kind) {
    case Kind::Area:
        help->AddSelectedArea(gc, request->areaXSize, request->areaYSize);
        break;
    case Kind::Rows:
        help->AddSelectedRow(gc);
        break;
    case Kind::Columns:
        help->AddSelectedColumn(gc);
        break;
    default:
        help->AddSelectedGridCell(gc, true, -1, false);
        break;
    }
    const bool taken = help->SelectedGridCells().size() > before;
    Engine::Journey::Log(std::string("classic select ") + (taken ? "pick" : "refuse") + prefix);
}

// Ends the selection and applies the effect. The order matters: close the request, give the board
// back its normal input, run the effect on the picks, and clear the help last.
void Confirm() {
    AbilityHelp* help = Help();
    if (!Open_() || !help) {
        return;
    }
    // The request is moved out and the slot emptied before the effect runs, so a second Confirm
    // arriving meanwhile finds nothing open and the effect cannot be applied twice.
    Request request = std::move(*Open_());
    Open_().reset();
    // The board goes back to swaps: the next press of the person is a move again.
    if (PZGame* driver = Driver()) {
        driver->CancelSelectGridCell(false);
        driver->inputMode = PZGame::InputMode::SwapBlocks;
    }
    // A copy of the list, so the effect works on a fixed set of cells even if the help's own list
    // changes while it runs.
    const std::vector<PZGameGridCell*> cells = help->SelectedGridCells();
    const int side = OwnerSide(request.ability);
    Engine::Journey::Log("classic select confirm side=" + std::to_string(side) + " cells=" + std::to_string(cells.size()));
    // The callback also runs when nothing was picked, so it must cope with an empty list.
    if (request.confirm) {
        request.confirm(request.ability, cells);
    }
    // The help was shown only to a person, so only then is it hidden. On the computer's side just
    // the picked cells are cleared.
    if (HumanSide(side)) {
        help->Hide();
    } else {
        help->ClearSelectedGridCells();
    }
}

// Reduces the cells to distinct row numbers in the order they first appear. Cells (0,5), (1,5) and
// (0,2), written column first, give 5, 2. The result is not sorted, so the order of picking can
// still matter to an exchange of rows.
std::vector<int> PickedRows(const std::vector<PZGameGridCell*>& cells) {
    std::vector<int> rows;
    for (const PZGameGridCell* gc : cells) {
        if (gc && std::find(rows.begin(), rows.end(), gc->gridRow) == rows.end()) {
            rows.push_back(gc->gridRow);
        }
    }
    return rows;
}

// The same reduction by column: cells (0,5), (1,5) and (0,2) give 0, 1.
std::vector<int> PickedColumns(const std::vector<PZGameGridCell*>& cells) {
    std::vector<int> cols;
    for (const PZGameGridCell* gc : cells) {
        if (gc && std::find(cols.begin(), cols.end(), gc->gridColumn) == cols.end()) {
            cols.push_back(gc->gridColumn);
        }
    }
    return cols;
}

} // namespace ClassicSelection

namespace {
BoostController& Boosts() { return BoostController::Instance(); }
// May be null, so each caller tests the result before using the board.
PZGameBoard* Board() { return PZGameBoard::Instance(); }

// "val1" when both ends of value n are whole numbers, else 1.
int LineCount(const Map& values, int n) {
    // The pointer form of any_cast gives null instead of throwing on a mismatch, and it matches
    // the exact type: a value stored as float does not count as whole.
    const auto whole = [&](const std::string& key) {
        const auto at = values.find(key);
        return at != values.end() && std::any_cast<int>(&at->second) != nullptr;
    };
    // The number is part of the key, so n = 2 looks at TriggerMinVal2 and TriggerMaxVal2. If
    // either is missing or not an int, the result is 1 and Val is not called.
    const std::string k = std::to_string(n);
    return whole("TriggerMinVal" + k) && whole("TriggerMaxVal" + k) ? Val(values, n) : 1;
}

// Text may be stored either as an optional string or as a plain one, and any_cast tells these
// types apart, so both are tried. A missing key, an empty optional or a value of another type
// gives an empty string.
std::string TextOf(const Map& values, const char* key) {
    const auto at = values.find(key);
    if (at == values.end()) {
        return {};
    }
    if (const auto* text = std::any_cast<std::optional<std::string>>(&at->second); text && *text) {
        return **text;
    }
    if (const auto* text = std::any_cast<std::string>(&at->second)) {
        return *text;
    }
    return {};
}

// The sum of the best `count` line scores, each line one match of its gems.
int BestLines(const PlayerState* owner, int count, bool columns) {
    const PZGameBoard* board = Board();
    if (!board) {
        return 0;
    }
    std::vector<int> scores;
    // For columns the outer loop runs over the width and each line is as long as the board is
    // high; for rows it is the reverse. GetGridCell takes the column first in both cases.
    const int lines = columns ? board->gridWidth : board->gridHeight;
    const int length = columns ? board->gridHeight : board->gridWidth;
    for (int line = 0; line < lines; ++line) {
        std::vector<PZGameGridCell*> cells;
        for (int i = 0; i < length; ++i) {
            cells.push_back(columns ? board->GetGridCell(line, i) : board->GetGridCell(i, line));
        }
        scores.push_back(ClassicPriority::MatchWorth(owner, cells));
    }
    // Best first, so the loop below takes the top scores. For scores 5, 9 and 7 with a count of 2
    // the sum is 16. A count above the number of lines adds them all, and negative scores are
    // added too if the count reaches them.
    std::sort(scores.begin(), scores.end(), std::greater<>());
    int sum = 0;
    for (int i = 0; i < count && i < int(scores.size()); ++i) {
        sum += scores[std::size_t(i)];
    }
    return sum;
}

// Columns chooses between rows and columns at compile time. Being a template argument, it can be
// used in the confirm lambda without a capture.
template <bool Columns> class ChooseLineAndDestroy : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = LineCount(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyDestroyGemLineCount(Owner(ability), float(count), Secondly(values), CostColour(ability),
                                                      GemModifier::None);
        }
        ClassicSelection::Request request;
        request.ability = ability;
        request.kind = Columns ? ClassicSelection::Kind::Columns : ClassicSelection::Kind::Rows;
        request.count = count;
        request.title = TextOf(values, "AbilityName");
        request.instructions = TextOf(values, "Instructions");
        // The lambda captures nothing. The ability comes in as an argument and the board is
        // fetched at confirm time, which may be long after the trigger when a person is choosing.
        request.confirm = [](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
            if (PZGameBoard* board = Board()) {
                if (Columns) {
                    board->DestroyGemsInColumns(state, ClassicSelection::PickedColumns(cells));
                } else {
                    board->DestroyGemsInRows(state, ClassicSelection::PickedRows(cells));
                }
            }
        };
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int count = Boosts().ApplyDestroyGemCount(Owner(ability), float(LineCount(values, 1)), Secondly(values),
                                                        CostColour(ability), GemModifier::None);
        // Assumes the best lines will be chosen. Lines of one direction share no cell, so adding
        // their scores counts no gem twice.
        return BestLines(Owner(ability), count, Columns);
    }
};

// Fills what the choose scripts have in common. The caller still has to set confirm, and the two
// sizes for an area, before opening the request.
ClassicSelection::Request BaseRequest(const Map& values, ClassicSelection::Kind kind, int count) {
    ClassicSelection::Request request;
    request.ability = Ability(values);
    request.kind = kind;
    request.count = count;
    request.title = TextOf(values, "AbilityName");
    request.instructions = TextOf(values, "Instructions");
    return request;
}

// Gems picked one by one, each destroyed as the ability's.
class ChooseGemsAndDestroy : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int count = Val(values, 1);
        if (Boostable(values)) {
            count = Boosts().ApplyDestroyGemCount(Owner(ability), float(count), Secondly(values), CostColour(ability),
                                                  GemModifier::None);
        }
        // Nothing to pick: no selection, the board goes on to its drop.
        if (count < 1) {
            // No confirm will follow to move the board along, so the trigger has to start the drop
            // itself.
            if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
                driver->WaitAndDropBlocks();
            }
            return;
        }
        ClassicSelection::Request request = BaseRequest(values, ClassicSelection::Kind::Cells, count);
        request.confirm = [](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
            if (PZGameBoard* board = Board()) {
                board->DestroyPickedGems(state, cells, "_ChooseGemsAndDestroy");
            }
        };
        // Runs while a person is being waited for, so a board that empties during the selection is
        // refilled and leaves something to pick.
        request.update = ClassicSelection::ReshuffleAnEmptyBoard;
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        const int count = Boosts().ApplyDestroyGemCount(Owner(ability), float(Val(values, 1)), Secondly(values),
                                                        CostColour(ability), GemModifier::None);
        // The false flags and the None values switch off the filters, so every gem on the board is
        // a candidate.
        return ClassicPriority::_CalcPriorityForChooseGemsAndDestroy(Owner(ability), count, false, GemModifier::None, false,
                                                                     GemType::None);
    }
};

// The best position of the area wholly inside the board, scored as one match; 0 when none fits.
int BestArea(const PlayerState* owner, int w, int h) {
    const PZGameBoard* board = Board();
    int best = 0;
    bool any = false;
    // The limits keep the area inside the board. On a width of 8, an area 3 wide starts at columns
    // 0 to 5. An area larger than the board gives a negative limit and no pass, as does a missing
    // board.
    for (int r = 0; board && r <= board->gridHeight - h; ++r) {
        for (int c = 0; c <= board->gridWidth - w; ++c) {
            std::vector<PZGameGridCell*> cells;
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    cells.push_back(board->GetGridCell(c + x, r + y));
                }
            }
            const int score = ClassicPriority::MatchWorth(owner, cells);
            // The first score is taken as it is, so the starting 0 cannot beat a board with only
            // negative scores: -4 and -2 give -2, not 0.
            best = any ? std::max(best, score) : score;
            any = true;
        }
    }
    return best;
}

// An area picked at a cell (pulled inside the board), then destroyed or shuffled.
template <bool Shuffle> class ChooseAreaAnd : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        AbilityState* ability = Ability(values);
        int w = LineCount(values, 1);
        int h = LineCount(values, 2);
        // Value 1 is the width and value 2 the height. Boosts raise only the destroying version,
        // each side separately, so one more on both sides turns 3 by 3 into 4 by 4, or 16 cells
        // instead of 9. A shuffled area keeps the size it was given.
        if (!Shuffle && Boostable(values)) {
            w = Boosts().ApplyDestroyGemAreaCount(Owner(ability), float(w), Secondly(values), CostColour(ability),
                                                  GemModifier::None);
            h = Boosts().ApplyDestroyGemAreaCount(Owner(ability), float(h), Secondly(values), CostColour(ability),
                                                  GemModifier::None);
        }
        // The count of 1 means one area, not one gem; its extent travels in the two size fields.
        ClassicSelection::Request request = BaseRequest(values, ClassicSelection::Kind::Area, 1);
        request.areaXSize = w;
        request.areaYSize = h;
        request.confirm = [](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
            if (PZGameBoard* board = Board()) {
                if (Shuffle) {
                    board->ShufflePickedArea(state, cells);
                } else {
                    board->DestroyPickedGems(state, cells, "_ChooseAreaAndDestroy");
                }
            }
        };
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        if (Shuffle) {
            // A shuffle is rated by its size alone, without looking at the gems: 3 by 3 gives 9
            // above BASE_PRIORITY.
            return LineCount(values, 1) * LineCount(values, 2) + BASE_PRIORITY;
        }
        AbilityState* ability = Ability(values);
        const int w = Boosts().ApplyDestroyGemCount(Owner(ability), float(LineCount(values, 1)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        const int h = Boosts().ApplyDestroyGemCount(Owner(ability), float(LineCount(values, 2)), Secondly(values),
                                                    CostColour(ability), GemModifier::None);
        return BestArea(Owner(ability), w, h);
    }
};

// Lines picked, then each shuffled in itself, or all exchanged in turn.
template <bool Columns, bool Swap> class ChooseLineAndMove : public AbilityTriggerScript {
public:
    void Trigger(ParameterMap& values) override {
        ClassicSelection::Request request = BaseRequest(
            values, Columns ? ClassicSelection::Kind::Columns : ClassicSelection::Kind::Rows, LineCount(values, 1));
        request.confirm = [](AbilityState* state, const std::vector<PZGameGridCell*>& cells) {
            PZGameBoard* board = Board();
            if (!board) {
                return;
            }
            // The line numbers keep the order of the picks, which is the order handed on for the
            // exchange. The last argument of both board calls is true for rows and false for
            // columns.
            std::vector<int> lines = Columns ? ClassicSelection::PickedColumns(cells) : ClassicSelection::PickedRows(cells);
            if (Swap) {
                board->SwapPickedLines(state, std::move(lines), !Columns);
            } else {
                board->ShufflePickedLines(state, std::move(lines), !Columns);
            }
        };
        ClassicSelection::Open(std::move(request));
    }
    int CalcPriority(ParameterMap& values) override {
        const PZGameBoard* board = Board();
        // Rated by the number of cells moved: two rows on a board 8 wide give 16 above
        // BASE_PRIORITY. Without a board the length is 0 and only the base remains.
        const int length = board ? (Columns ? board->gridHeight : board->gridWidth) : 0;
        return Val(values, 1) * length + BASE_PRIORITY;
    }
};
} // namespace

namespace ClassicScripts {
void RegisterChooseScripts(std::vector<std::string>& names) {
    // The class cannot be deduced from the name argument, so the calls below spell out the
    // template operator. Registering and listing in one step keeps the returned names equal to
    // what was registered here.
    auto add = [&names]<class T>(const char* name) {
        AbilityTriggerScriptRegistry::Register<T>(name);
        names.emplace_back(name);
    };
    add.template operator()<ChooseLineAndDestroy<false>>("ChooseRowAndDestroy");
    add.template operator()<ChooseLineAndDestroy<true>>("ChooseColumnAndDestroy");
    add.template operator()<ChooseGemsAndDestroy>("ChooseGemsAndDestroy");
    add.template operator()<ChooseAreaAnd<false>>("ChooseAreaAndDestroy");
    add.template operator()<ChooseAreaAnd<true>>("ChooseAreaAndShuffle");
    // The first argument selects columns, the second an exchange instead of a shuffle. Swapping
    // them would still compile but tie a name to the wrong effect.
    add.template operator()<ChooseLineAndMove<false, false>>("ChooseShuffleRow");
    add.template operator()<ChooseLineAndMove<true, false>>("ChooseShuffleColumn");
    add.template operator()<ChooseLineAndMove<false, true>>("ChooseSwapRow");
    add.template operator()<ChooseLineAndMove<true, true>>("ChooseSwapColumn");
}
} // namespace ClassicScripts
