#include "collapse/levelgame/LevelMode.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "battle/model/IBattleGame.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Enum.h"
#include "ui/script/ScriptRunner.h"

namespace GXProto {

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
    if (number.empty() || number[0] < '0' || number[0] > '9' || read.ec != std::errc() ||
        read.ptr != number.data() + number.size()) {
        error = "level \"" + number + "\" is no level number";
        return std::nullopt;
    }
    if (words.size() > 2 || (words.size() == 2 && words[1] != "swap")) {
        error = "level takes a number and at most \"swap\", not \"" + arguments + "\"";
        return std::nullopt;
    }
    parsed.swap = words.size() == 2;
    return parsed;
}

void RegisterLevelMode() {
    UIScript::RegisterModeStarter(
        "level", {[](const std::string& arguments) -> std::optional<std::string> {
                      std::string error;
                      const std::optional<LevelModeArguments> parsed = ParseLevelModeArguments(arguments, error);
                      if (!parsed) {
                          return error;
                      }
                      GXGame::LoadBattleScene(parsed->level, parsed->swap);
                      return std::nullopt;
                  },
                  [] {
                      // Ran: the level is on the board, or the level game refused to start it.
                      return GXGame::StartRefused() ||
                             (GXGame::HasInstance() && int(GXGame::Instance()->gameState) >= int(GXGame::GameState::Waiting));
                  }});
    UIScript::RegisterBoardTarget("collapse", {[] { return PZGame::HasInstance() && PZGameBoard::Instance() != nullptr; },
                                               [] { return CollapseBoardBusy(); },
                                               [](int col, int row) -> std::optional<std::string> {
                                                   const PZGameBoard* board = PZGameBoard::Instance();
                                                   const PZGameGridCell* cell = board ? board->GetGridCell(col, row) : nullptr;
                                                   if (!cell || col >= board->gridWidth || row >= board->gridHeight) {
                                                       return std::nullopt;
                                                   }
                                                   return cell->gameObject()->name;
                                               }});
}

std::string CollapseBoardBusy() {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!driver || !board) {
        return "no board";
    }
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
    for (const auto& b : board->blocks) {
        if (b && (b->IsDropping() || b->IsMoving())) {
            return "blocks are falling or moving";
        }
    }
    return {};
}

} // namespace GXProto
