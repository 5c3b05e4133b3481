/*
 * Runs two text panels over a level and keeps the list of cells picked as a power-up's target. Get
 * builds the whole hierarchy once; Show and Hide then drive the banner together with two pieces of
 * outside state, the board's background click detector and the power-up buttons. The board
 * announcement runs separately as a coroutine, guarded by coBoardHelp. Picks from the cell, row,
 * column and area methods share one flat cell list, while selectedCount is counted in the unit
 * being picked, so selectCount limits cells, lines or areas as the case requires.
 */
#include "collapse/powers/TempAbilityHelp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/board/GridPicks.h"
#include "battle/model/IBattleGame.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/powers/HelpTweens.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {

constexpr float kIconFadeSeconds = 0.5f;
// Short enough that the shuffle announcement has gone before the board moves.
constexpr float kBannerTweenSeconds = 0.15f;

// With no registry or no game, this answers false, so Show goes ahead when there is no battle to
// ask.
bool MatchOver() {
    const BattleSceneRegistry* registry = BattleSceneRegistry::HasInstance() ? BattleSceneRegistry::Instance() : nullptr;
    const IBattleGame* game = registry ? registry->BattleGame() : nullptr;
    return game && game->isMatchOver();
}

void PowerupButtonsTakeTouches(bool enable) {
    if (BattleTopPanel::HasInstance()) {
        BattleTopPanel::Instance()->EnablePowerupButtonRaycast(enable);
    }
}

} // namespace

TempAbilityHelp* TempAbilityHelp::Get() {
    if (HasInstance()) {
        return Instance();
    }
    Engine::GameObject* root = ScreenLayout::ScreenRoot("TempAbilityHelp", 30);
    TempAbilityHelp* help = root->AddComponent<TempAbilityHelp>();
    // Below the board, clear of its cells: only text and the icon, nothing that takes a tap.
    Engine::GameObject* banner = ScreenLayout::Box("PowerupBanner", root->transform(), {0, -640}, {960, 200});
    help->banner = banner;
    help->abilityHelpTitle = ScreenLayout::BlankText("Title", banner->transform(), {0, 60}, {900, 60}, 44);
    help->abilityHelpMessage = ScreenLayout::BlankText("Message", banner->transform(), {60, -10}, {780, 70}, 38);
    Engine::GameObject* icon = ScreenLayout::Box("Icon", banner->transform(), {-400, -10}, {110, 110});
    Engine::Image* image = ScreenLayout::Paint(icon, {1, 1, 1, 1});
    image->raycastTarget = false;
    help->abilityImage = image;
    // Switched off once its children exist, so nothing appears until Show plays the tween or
    // activates the object itself.
    banner->SetActive(false);
    Engine::GameObject* board = ScreenLayout::Box("BoardHelp", root->transform(), {0, 0}, {960, 200});
    help->boardHelp = board;
    help->boardHelpTitle = ScreenLayout::BlankText("BoardHelpTitle", board->transform(), {0, 40}, {900, 70}, 52);
    help->boardHelpMessage = ScreenLayout::BlankText("BoardHelpMessage", board->transform(), {0, -40}, {900, 60}, 36);
    board->SetActive(false);
    // Pair hands back the show tween first and the hide tween second; swapping the names would
    // reverse both actions.
    const auto [showBanner, hideBanner] =
        HelpTweens::Pair(banner, root->transform(), "PowerupBanner", kBannerTweenSeconds);
    help->abilityHelpShowTween = showBanner;
    help->abilityHelpHideTween = hideBanner;
    const auto [showBoard, hideBoard] =
        HelpTweens::Pair(board, root->transform(), "BoardHelp", kBannerTweenSeconds);
    help->boardHelpShowTween = showBoard;
    help->boardHelpHideTween = hideBoard;
    return help;
}

// A call while the banner is already up replaces the limit, callback, text and icon, but neither
// replays the tween nor logs again. The click detector and button state are set on each call that
// gets past the match check.
void TempAbilityHelp::Show(const std::string& instructions, const std::string& iconTexture, int selectcount,
                           std::function<void()> callback, bool selectColumns, bool selectRows, bool selectArea) {
    if (MatchOver()) {
        return;
    }
    selectCount = selectcount;
    // The limit is capped to the lines the board has: a request for 10 columns on a board 8 wide
    // becomes 8. Without a board the requested number stands.
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        if (selectColumns && board->gridWidth < selectCount) {
            selectCount = board->gridWidth;
        }
        if (selectRows && board->gridHeight < selectCount) {
            selectCount = board->gridHeight;
        }
    }
    // Areas are counted as a single unit, so 3 becomes 1 while 0 stays 0. AddSelectedArea relies
    // on this by passing only 0 or 1 as the count.
    if (selectArea && selectCount >= 2) {
        selectCount = 1;
    }
    confirmedCallback = std::move(callback);
    selectedCount = 0;
    if (Engine::TextLabel* title = abilityHelpTitle.Get()) {
        title->SetText("");
    }
    if (!instructions.empty()) {
        if (Engine::TextLabel* message = abilityHelpMessage.Get()) {
            // Instructions are a localization key, unlike the board announcement's title and body,
            // which are displayed as given.
            message->SetText(OrvCore::OrvLocalization::Get(instructions));
        }
    }
    iconTexture_ = iconTexture;
    if (Engine::Image* image = abilityImage.Get()) {
        image->gameObject()->SetActive(!iconTexture.empty());
        // The icon comes on demand and fades in; a copy the image already shows is kept. A failed
        // load leaves the image undrawn rather than a blank square.
        if (!iconTexture.empty() && OrvCore::OrvResourceManager::HasInstance()) {
            OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                iconTexture, image, {}, {}, false, true, {}, kIconFadeSeconds, true);
        }
    }
    if (!abilityHelpShown) {
        abilityHelpShown = true;
        if (UITweenController* tween = abilityHelpShowTween.Get()) {
            tween->Play();
        } else if (Engine::GameObject* b = banner.Get()) {
            b->SetActive(true);
        }
        const Engine::TextLabel* message = abilityHelpMessage.Get();
        Engine::Journey::Log("powerup banner shown " + (message ? message->text() : std::string()));
    }
    if (GXGameBoard* board = GXGameBoard::Instance()) {
        // The handler looks the instance up when the click arrives instead of capturing a pointer,
        // so a click that comes after the banner object is gone does nothing.
        board->EnableBackgroundClickDetector(true, [] {
            if (TempAbilityHelp::HasInstance()) {
                TempAbilityHelp::Instance()->OnCancelPressed();
            }
        }, 0.75f);
    }
    PowerupButtonsTakeTouches(false);
}

// Safe to repeat: the flag keeps the hide tween from playing twice, while the detector and buttons
// are reset outside that check.
void TempAbilityHelp::Hide() {
    if (abilityHelpShown) {
        abilityHelpShown = false;
        if (UITweenController* tween = abilityHelpHideTween.Get()) {
            tween->Play(); // switches the banner off as it ends
        } else if (Engine::GameObject* b = banner.Get()) {
            b->SetActive(false);
        }
    }
    if (GXGameBoard* board = GXGameBoard::Instance()) {
        board->EnableBackgroundClickDetector(false, nullptr, 0.75f);
    }
    PowerupButtonsTakeTouches(true);
}

// Doesn't lower the banner itself; it only passes the cancel to the game. The click sounds even
// when there is no game.
void TempAbilityHelp::OnCancelPressed() {
    if (PZGame::HasInstance()) {
        PZGame::Instance()->CancelSelectGridCell(true);
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void TempAbilityHelp::StartBoardHelpSequence(const std::string& title, const std::string& body, float waitSec) {
    if (coBoardHelp) {
        return;
    }
    if (Engine::TextLabel* label = boardHelpTitle.Get()) {
        label->SetText(title);
    }
    if (Engine::TextLabel* label = boardHelpMessage.Get()) {
        label->SetText(body);
    }
    // Set before the routine starts, so a second request is turned away from this point until the
    // routine's last step clears it.
    coBoardHelp = true;
    StartRoutine(BoardHelpRoutine(waitSec));
}

namespace {

// Plays the tween and waits frame by frame until it has finished; without a tween, the part is
// switched at once and one frame passes.
Engine::Routine PlayAndWait(UITweenController* tween, Engine::GameObject* part, bool show) {
    if (!tween) {
        if (part) {
            part->SetActive(show);
        }
        co_await Engine::NextFrame{};
        co_return;
    }
    // The flag is shared because the tween's callback keeps its own copy: if the coroutine's frame
    // is destroyed first, the callback still writes to live memory. A tween that finishes at once
    // skips the loop.
    auto finished = std::make_shared<bool>(false);
    tween->PlayWithCallback([finished] { *finished = true; }, true);
    while (!*finished) {
        co_await Engine::NextFrame{};
    }
}

} // namespace

// waitSec covers only the time between the two tweens, so the announcement lasts longer than that
// by both of them.
Engine::Routine TempAbilityHelp::BoardHelpRoutine(float waitSec) {
    Engine::Journey::Log("board help shown " + (boardHelpTitle ? boardHelpTitle->text() : std::string()) + "|" +
                         (boardHelpMessage ? boardHelpMessage->text() : std::string()));
    co_await PlayAndWait(boardHelpShowTween.Get(), boardHelp.Get(), true);
    co_await Engine::WaitForSeconds{waitSec};
    co_await PlayAndWait(boardHelpHideTween.Get(), boardHelp.Get(), false);
    Engine::Journey::Log("board help hidden");
    // Cleared only after the hide tween has finished, so a new announcement can't start on a panel
    // still on its way out.
    coBoardHelp = false;
}

// ---- selection -----------------------------------------------------------------------------------

void TempAbilityHelp::AddSelectedGridCell(PZGameGridCell* cell, bool isSingleGridCell, int count, bool) {
    if (count < 0) {
        count = int(selectedGridCells.size());
    }
    if (cell && count < selectCount && !IsGridCellSelected(cell)) {
        selectedGridCells.push_back(cell);
    }
    if (isSingleGridCell) {
        selectedCount = int(selectedGridCells.size());
    }
}

void TempAbilityHelp::AddSelectedRow(PZGameGridCell* cell) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return;
    }
    // Taken once, before any cell is added, so the whole row passes or fails together. With a
    // limit of 2 and one row of 8 cells picked, before is 1 and the next row goes in complete;
    // comparing the 8 cells with the limit would refuse it.
    const int before = int(SelectedRows().size());
    GridPicks::ForEachLineCell(*board, *cell, true, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    selectedCount = int(SelectedRows().size());
}

void TempAbilityHelp::AddSelectedColumn(PZGameGridCell* cell) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return;
    }
    const int before = int(SelectedColumns().size());
    GridPicks::ForEachLineCell(*board, *cell, false, [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before, false); });
    selectedCount = int(SelectedColumns().size());
}

void TempAbilityHelp::AddSelectedArea(PZGameGridCell* cell, int xSize, int ySize) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return;
    }
    // Shifts the area back inside the board near the far edges: on a board 8 wide, a 3-wide area
    // picked at column 7 starts at column 5 and covers 5 to 7.
    const int col = std::min(board->gridWidth - xSize, cell->gridColumn);
    const int row = std::min(board->gridHeight - ySize, cell->gridRow);
    // Read before the loop for the same reason as in AddSelectedRow: checking the growing list
    // would stop the first area after one cell. With a limit of 1, a second area is refused whole
    // until the list is emptied.
    const std::size_t before = selectedGridCells.size();
    GridPicks::ForEachAreaCell(*board, col, row, xSize, ySize,
                               [&](PZGameGridCell* at) { AddSelectedGridCell(at, false, before > 0 ? 1 : 0, false); });
    selectedCount = selectedGridCells.empty() ? 0 : 1;
}

// Pass true for unchecktally when picking single cells, which recounts the tally in cells. The row
// and column versions pass false and recount in lines after the last cell is gone.
void TempAbilityHelp::RemoveSelectedGridCell(PZGameGridCell* cell, bool unchecktally) {
    if (!cell) {
        return;
    }
    selectedGridCells.erase(std::remove(selectedGridCells.begin(), selectedGridCells.end(), cell), selectedGridCells.end());
    if (unchecktally) {
        selectedCount = int(selectedGridCells.size());
    }
}

void TempAbilityHelp::RemoveSelectedRow(PZGameGridCell* cell) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return;
    }
    GridPicks::ForEachLineCell(*board, *cell, true, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    selectedCount = int(SelectedRows().size());
}

void TempAbilityHelp::RemoveSelectedColumn(PZGameGridCell* cell) {
    const PZGameBoard* board = PZGameBoard::Instance();
    if (!cell || !board) {
        return;
    }
    GridPicks::ForEachLineCell(*board, *cell, false, [&](PZGameGridCell* at) { RemoveSelectedGridCell(at, false); });
    selectedCount = int(SelectedColumns().size());
}

void TempAbilityHelp::ClearSelectedGridCells() {
    selectedGridCells.clear();
    selectedCount = 0;
}

bool TempAbilityHelp::IsGridCellSelected(const PZGameGridCell* cell) const {
    return GridPicks::IsPicked(selectedGridCells, cell);
}

// Built anew from the cell list on each call, with one cell standing for each row, so its size
// serves as the row tally.
std::vector<PZGameGridCell*> TempAbilityHelp::SelectedRows() const {
    return GridPicks::OnePerLine(selectedGridCells, true);
}

std::vector<PZGameGridCell*> TempAbilityHelp::SelectedColumns() const {
    return GridPicks::OnePerLine(selectedGridCells, false);
}

} // namespace GXProto
