/*
 * Lets UI scripts start a level and play on its board. RegisterLevelMode hands the script system a
 * set of callbacks: one parses the argument line and loads the battle scene, others report whether
 * the board is ready, which object a cell is and which button fires a power. CollapseBoardBusy is
 * the common test for whether a move can be made now, and LevelPowerButton uses it to tell a
 * passing obstacle from one that waiting will not remove.
 */
#include "collapse/levelgame/LevelMode.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Enum.h"
#include "ui/script/ScriptRunner.h"

namespace GXProto {

// Reads a level number, then optionally "swap", then optionally a power id, in that order. Error
// is written only when nothing is returned.
std::optional<LevelModeArguments> ParseLevelModeArguments(const std::string& arguments, std::string& error) {
    std::istringstream in(arguments);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        error = "level needs a level number";
        return std::nullopt;
    }
    LevelModeArguments parsed;
    const std::string& number = words[0];
    const auto read = std::from_chars(number.data(), number.data() + number.size(), parsed.level);
    // The first character must be a digit because from_chars would accept a minus sign for a
    // signed number. The end pointer catches trailing characters, so "12a" is refused instead of
    // read as 12, and the error code catches a number too large for the field.
    if (number.empty() || number[0] < '0' || number[0] > '9' || read.ec != std::errc() ||
        read.ptr != number.data() + number.size()) {
        error = "level \"" + number + "\" is no level number";
        return std::nullopt;
    }
    std::size_t next = 1;
    // Recognised only directly after the number. In "5 swap" it is the option; any other word
    // there is looked up as a power.
    if (next < words.size() && words[next] == "swap") {
        parsed.swap = true;
        ++next;
    }
    // The last word names the power the level holds: a row of the power table.
    if (next < words.size()) {
        const std::string& id = words[next];
        // Until the power table is loaded no id can be confirmed, so any named power is refused.
        // The order of the tests keeps the table from being touched before it exists.
        const bool known = PowerDataManager::HasInstance() && PowerDataManager::Instance().IsLoaded() &&
                           PowerDataManager::Instance().GetData(id, true) != nullptr;
        if (!known) {
            error = "level \"" + arguments + "\": \"" + id + "\" names no power";
            return std::nullopt;
        }
        parsed.power = id;
        ++next;
    }
    // A word left over at this point is one too many, such as "swap" written after the power.
    if (next < words.size()) {
        error = "level takes a number, at most \"swap\" and a power, not \"" + arguments + "\"";
        return std::nullopt;
    }
    return parsed;
}

void RegisterLevelMode() {
    // The power scripts are registered before the mode, so they are in place by the time a level
    // can be started through it.
    GXPowerScripts::RegisterAll();
    // The first callback returns an error text to refuse the start, or nothing when loading has
    // begun. The second counts a refused start as finished too, so that waiting on it can end.
    UIScript::RegisterModeStarter(
        "level", {[](const std::string& arguments) -> std::optional<std::string> {
                      std::string error;
                      const std::optional<LevelModeArguments> parsed = ParseLevelModeArguments(arguments, error);
                      if (!parsed) {
                          return error;
                      }
                      // Set before the scene loads, and also when no power was named, so that a
                      // request from an earlier level does not carry over.
                      GXGame::RequestedPowerId() = parsed->power;
                      GXGame::LoadBattleScene(parsed->level, parsed->swap);
                      return std::nullopt;
                  },
                  [] {
                      // Ran: the level is on the board, or the level game refused to start it.
                      return GXGame::StartRefused() ||
                             (GXGame::HasInstance() && int(GXGame::Instance()->gameState) >= int(GXGame::GameState::Waiting));
                  }});
    // The callbacks look up the board when they are called, so registration does not need a board
    // to exist yet.
    UIScript::RegisterBoardTarget("collapse",
                                  {[] { return PZGame::HasInstance() && PZGameBoard::Instance() != nullptr; },
                                   [] { return CollapseBoardBusy(); },
                                   [](int col, int row) { return CollapseCellObject(col, row); },
                                   [](const std::string& name) { return LevelPowerButton(name); },
                                   UIScript::ScriptRunner::kBoardSeconds});
}

std::optional<std::string> CollapseCellObject(int col, int row) {
    const PZGameBoard* board = PZGameBoard::Instance();
    const PZGameGridCell* cell = board ? board->GetGridCell(col, row) : nullptr;
    // The board's width and height are checked as well as the cell: on a board 8 wide, column 7 is
    // accepted and column 8 gives nothing, even if the grid returns a cell there.
    if (!cell || col >= board->gridWidth || row >= board->gridHeight) {
        return std::nullopt;
    }
    return cell->gameObject()->name;
}

// Finds the button to press for a power and, where it cannot be pressed now, the reason. The
// waiting flag is set only when the reason is a busy board, which may clear by itself; other
// refusals leave it unset.
UIScript::BoardTarget::PowerButton LevelPowerButton(const std::string& name) {
    UIScript::BoardTarget::PowerButton button;
    // A power-up's button is pressed whatever its count: the server refuses a spend of none held.
    if (BattleTopPanel::HasInstance() && BattleTopPanel::Instance()->FindPowerupButton(name)) {
        button.object = BattleTopPanel::PowerupButtonName(name);
        if (const std::string busy = CollapseBoardBusy(); !busy.empty()) {
            button.refusal = busy;
            button.waiting = true;
        }
        return button;
    }
    button.object = BattleTopPanel::kTriggerButtonName;
    const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    const PowerState* power = game ? game->levelPowerState.get() : nullptr;
    const PowerData* row = power ? power->powerData() : nullptr;
    if (!row) {
        button.refusal = "the level holds no power";
        return button;
    }
    // A missing or different power is reported before the board's state is looked at, since no
    // amount of waiting would change it.
    if (row->ID() != name) {
        button.refusal = "the level's power is " + row->ID() + ", not " + name;
        return button;
    }
    // The move before the press may still be settling; the charge it brings counts once it rests.
    if (const std::string busy = CollapseBoardBusy(); !busy.empty()) {
        button.refusal = busy;
        button.waiting = true;
        return button;
    }
    if (!power->IsCharged()) {
        // The charge is cut to a whole number for the message: 7.9 out of 10 reads as 7/10.
        button.refusal = name + " is not charged (" + std::to_string(int(power->powerCharge())) + "/" +
                         std::to_string(power->GetPowerCost()) + ")";
        return button;
    }
    if (!BattleTopPanel::HasInstance() || !BattleTopPanel::Instance()->IsAbilityTriggerButtonShown()) {
        button.refusal = "the trigger button is hidden";
    }
    return button;
}

// An empty result means the board can take a move; otherwise the text says why not. A missing
// board counts as busy too, so callers must test for an empty string and not for particular
// wording.
std::string CollapseBoardBusy() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!driver || !board) {
        return "no board";
    }
    // While a grid cell is being selected the board expects a tap outside normal play, so this
    // mode is exempt from the state and turn checks. It is not exempt from the check on moving
    // blocks at the end.
    if (driver->GetPuzzleState() != PZGame::PuzzleState::Play && driver->inputMode != PZGame::InputMode::SelectGridCell) {
        return "the board is in " + Engine::EnumToString(driver->GetPuzzleState());
    }
    // The level game takes the move once it has opened the turn.
    if (GXGame::HasInstance() && GXGame::Instance()->gameState != GXGame::GameState::Turn &&
        driver->inputMode != PZGame::InputMode::SelectGridCell) {
        return "the level game has not opened the turn";
    }
    // Another game hosting the board (a match) takes a move only when it says so.
    if (!GXGame::HasInstance() && driver->inputMode != PZGame::InputMode::SelectGridCell) {
        if (const IBattleGame* host = driver->BattleGame(); host && !host->OKToAcceptInputForMove()) {
            return "the game takes no move now";
        }
    }
    // Checked last and in every mode: a single block still falling or moving keeps the board busy.
    // Empty entries in the list are skipped.
    for (const auto& b : board->blocks) {
        if (b && (b->IsDropping() || b->IsMoving())) {
            return "blocks are falling or moving";
        }
    }
    return {};
}

} // namespace GXProto
