// The board selection help (the pick count's caps, single, row, column and area picks with their
// tally and highlights, the colour restriction, the confirm's prompts and the back key) and the board-wide shuffle power.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../ui/UiPartsTesting.h"
#include "BoardKit.h"
#include "PlayKit.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "classic/board/presentation/GemIndicators.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/powers/AbilityHelp.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Json.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using GXProto::AbilityHelp;
using GXProto::GemType;
using GXProto::PZGameGridCell;

// Joins the rows with slashes, so Rows(3, 2) gives "RRR/RRR". With one letter on the whole board,
// a pick in these tests is refused by the count or by a colour restriction, not by differences
// between blocks.
std::string Rows(int width, int height, char letter = 'R') {
    std::string picture;
    for (int r = 0; r < height; ++r) {
        picture += (r ? "/" : "") + std::string(std::size_t(width), letter);
    }
    return picture;
}

// Shared setup. Board has to run first in each test, because At, Show and Highlights go through
// the pointers it sets. Both are plain pointers into the world's objects and the fixture deletes
// neither. The test framework builds a new fixture for each test, so confirmed starts at zero.
class SelectionHelp : public ::testing::Test {
protected:
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = nullptr;
    AbilityHelp* help = nullptr;
    int confirmed = 0;

    void Board(const std::string& picture) {
        board = CollapseTest::BoardFromPicture(picture);
        help = AbilityHelp::Get();
    }
    // Column first, then row, both from zero and with row 0 first in the picture: on "RB/KG",
    // At(1, 0) is the B and At(0, 1) the K.
    PZGameGridCell* At(int col, int row) const { return board->GetGridCell(col, row); }
    // Opens a choice for player 0 whose confirm adds one to confirmed. With no flag set the picks
    // are single cells. The flags come in the order columns, rows, area, so a row choice is
    // Show(1, false, true).
    void Show(int count, bool columns = false, bool rows = false, bool area = false, GemType colour = GemType::None) {
        help->Show(0, "Title", "Pick", count, [this] { ++confirmed; }, columns, rows, area, colour);
    }
    // Adds up the highlights of every cell, found by flat index. A highlight hung on an unexpected
    // cell is therefore counted too, and a whole row can be told to have one highlight rather than
    // one per cell.
    int Highlights() const {
        int n = 0;
        for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
            n += int(help->HighlightsOf(board->GetGridCell(i)).size());
        }
        return n;
    }
};

TEST_F(SelectionHelp, TheCountIsCappedByTheKindOfPick) {
    Board(Rows(9, 8));
    struct Case {
        int count;
        bool columns, rows, area;
        int expected;
    };
    // The board is 9 wide and 8 high, so 12 columns come down to 9 and 10 rows to 8. An area
    // choice is one pick even when 3 are asked for. Twelve single cells fit among the 72 and stay
    // 12. With columns and rows both allowed the smaller limit holds: 12 becomes 8.
    const Case cases[] = {{12, true, false, false, 9}, {10, false, true, false, 8}, {3, false, false, true, 1},
                          {12, false, false, false, 12}, {1, false, false, true, 1}, {12, true, true, false, 8}};
    // The panel is not hidden between cases, so each Show has to replace the count of the one
    // before it, also when going from 12 down to 1.
    for (const Case& c : cases) {
        Show(c.count, c.columns, c.rows, c.area);
        EXPECT_EQ(help->SelectCount(), c.expected) << c.count << " " << c.columns << c.rows << c.area;
        EXPECT_GE(help->TallyMarkCount(), c.expected) << "enough tally groups for the count";
    }
}

// While the panel is up the driver's selection is the panel's picks, in their order, whatever
// cell is pressed; without it, the pressed cell and the possible matches through it.
TEST_F(SelectionHelp, ThePanelsPicksAreTheDriversSelectionWhileItShows) {
    Board("RRG/BYP/GBY");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    Show(3);
    // The lower cell is picked first, so the expected list differs from board order and shows that
    // the order of picking is kept.
    help->AddSelectedGridCell(At(2, 2), true, -1, false);
    help->AddSelectedGridCell(At(0, 1), true, -1, false);
    EXPECT_EQ(driver->GetSelectedGCs(At(1, 1)), (std::vector<PZGameGridCell*>{At(2, 2), At(0, 1)}));
    EXPECT_EQ(driver->GetSelectedGCs(nullptr), (std::vector<PZGameGridCell*>{At(2, 2), At(0, 1)}));
    help->Hide();
    // The P at (2, 1) has a Y to its left, a G above and a Y below. No match runs through it, so
    // the driver's own selection is the pressed cell alone.
    EXPECT_EQ(driver->GetSelectedGCs(At(2, 1)), (std::vector<PZGameGridCell*>{At(2, 1)})) << "a cell with no match";
}

TEST_F(SelectionHelp, SingleCellsToggleWithTallyAndHighlight) {
    Board(Rows(4, 2));
    // Two picks on a board of eight cells: the third one below is refused by the count while free
    // cells remain. The first two stay; the oldest is not pushed out to make room.
    Show(2);
    help->AddSelectedGridCell(At(0, 0), true, -1, false);
    EXPECT_EQ(help->SelectedCount(), 1);
    EXPECT_EQ(help->TickedCount(), 1);
    EXPECT_EQ(help->HighlightsOf(At(0, 0)).size(), 1u);
    help->AddSelectedGridCell(At(1, 0), true, -1, false);
    help->AddSelectedGridCell(At(2, 0), true, -1, false);
    EXPECT_EQ(help->SelectedGridCells(), (std::vector<PZGameGridCell*>{At(0, 0), At(1, 0)})) << "no third pick of two";
    EXPECT_EQ(help->SelectedCount(), 2);
    EXPECT_EQ(help->TickedCount(), 2);
    help->RemoveSelectedGridCell(At(0, 0), true);
    // The highlight is looked at only after a frame has run; the test does not ask for it to be
    // gone within the removing call.
    world.Step();
    EXPECT_EQ(help->SelectedCount(), 1);
    EXPECT_EQ(help->TickedCount(), 1);
    EXPECT_TRUE(help->HighlightsOf(At(0, 0)).empty()) << "the highlight goes with the pick";
    EXPECT_EQ(help->SelectedGridCells(), (std::vector<PZGameGridCell*>{At(1, 0)}));
}

// A pick ticks its mark with the mark's tick tween; taking it back plays the untick, and the check
// mark goes once that has played.
TEST_F(SelectionHelp, TallyMarksTickAndUntickThroughTheirTweens) {
    Board(Rows(4, 1));
    Show(2);
    // This is a reference to the shared history, so tweens played later appear in it without
    // fetching it again. It is cleared after Show, which leaves only what the picks play.
    std::vector<std::string>& played = UITweenController::PlayHistory();
    played.clear();
    help->AddSelectedGridCell(At(0, 0), true, -1, false);
    EXPECT_EQ(played, (std::vector<std::string>{"Tick"}));
    // The object is found once and the pointer kept, because the checks below follow the same
    // check mark from shown, through its untick, to switched off.
    Engine::GameObject* check = Engine::GameObject::Find("Check");
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->activeSelf()) << "the first mark's check shows as it ticks";
    help->RemoveSelectedGridCell(At(0, 0), true);
    EXPECT_EQ(played, (std::vector<std::string>{"Tick", "Untick"}));
    EXPECT_TRUE(check->activeSelf()) << "shown while it shrinks";
    // Long enough for the untick to play out. The check has to be still on right after the removal
    // and off only after this wait.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(check->activeSelf());
    EXPECT_EQ(help->TickedCount(), 0);
}

TEST_F(SelectionHelp, OnlyBlocksOfTheAllowedColourArePicked) {
    // Red at (0, 0), blue at (1, 0), the K at (0, 1) and green at (1, 1). The first choice tries
    // the upper row and the second the lower one.
    Board("RB/KG");
    Show(4, false, false, false, GemType::Blue);
    help->AddSelectedGridCell(At(0, 0), true, -1, false);
    EXPECT_FALSE(help->IsGridCellSelected(At(0, 0)));
    EXPECT_EQ(help->SelectedCount(), 0) << "a refused pick changes nothing";
    help->AddSelectedGridCell(At(1, 0), true, -1, false);
    EXPECT_TRUE(help->IsGridCellSelected(At(1, 0)));
    // A host picking for the computer asks the same question of the open choice.
    EXPECT_FALSE(GXPowerScript::IsPickable(At(0, 0)->block.Get()));
    EXPECT_TRUE(GXPowerScript::IsPickable(At(1, 0)->block.Get()));
    // A cell may hold no block, so the question has to accept null and answer no.
    EXPECT_FALSE(GXPowerScript::IsPickable(nullptr));
    // Shown over the open choice, this replaces its blue restriction with a candidate test that
    // lets only green through. The test reads the block without checking it for null, so it counts
    // on being asked only about cells that hold one. The confirm callback may be empty here
    // because nothing confirms.
    help->Show(0, "T", "M", 4, nullptr, false, false, false, GemType::None,
               [](GXProto::PZGameBlock* block) { return block->gemType == GemType::Green; });
    help->AddSelectedGridCell(At(0, 1), true, -1, false);
    help->AddSelectedGridCell(At(1, 1), true, -1, false);
    EXPECT_FALSE(help->IsGridCellSelected(At(0, 1)));
    EXPECT_TRUE(help->IsGridCellSelected(At(1, 1)));
    EXPECT_FALSE(GXPowerScript::IsPickable(At(0, 1)->block.Get())) << "the candidate test counts too";
}

TEST_F(SelectionHelp, ARowIsOnePickWithOneHighlight) {
    Board(Rows(3, 3));
    Show(1, false, true);
    help->AddSelectedRow(At(1, 1));
    // The tap on the middle cell brings in its whole row, listed from left to right, yet the row
    // counts as one pick with one tick.
    EXPECT_EQ(help->SelectedGridCells(), (std::vector<PZGameGridCell*>{At(0, 1), At(1, 1), At(2, 1)}));
    EXPECT_EQ(help->SelectedCount(), 1);
    EXPECT_EQ(help->TickedCount(), 1);
    EXPECT_EQ(Highlights(), 1);
    EXPECT_EQ(help->HighlightsOf(At(1, 1)).size(), 1u) << "attached to the tapped cell";
    help->AddSelectedRow(At(0, 2));
    EXPECT_EQ(help->SelectedGridCells().size(), 3u) << "a row beyond the asked number adds nothing";
    EXPECT_EQ(help->SelectedRows().size(), 1u);
    // Taken back through another cell than the one tapped: (2, 1) names the same row as (1, 1), so
    // the removal has to go by row.
    help->RemoveSelectedRow(At(2, 1));
    world.Step();
    EXPECT_TRUE(help->SelectedGridCells().empty());
    EXPECT_EQ(help->SelectedCount(), 0);
    EXPECT_EQ(Highlights(), 0);
    // Showing again turns the same panel from rows to columns and raises the count to two.
    Show(2, true);
    help->AddSelectedColumn(At(2, 0));
    help->AddSelectedColumn(At(0, 1));
    // A column is recorded by its top cell, whichever cell was tapped: the tap on (0, 1) is stored
    // as (0, 0). The list keeps the order of picking, here column 2 before column 0.
    EXPECT_EQ(help->SelectedColumns(), (std::vector<PZGameGridCell*>{At(2, 0), At(0, 0)}));
    EXPECT_EQ(help->SelectedCount(), 2);
}

// Each pick sounds once: a cell, a row (also one the count refuses) and an area; a pick the colour
// refuses is silent.
TEST_F(SelectionHelp, EveryPickSoundsAlsoOneTheCountRefuses) {
    Board(Rows(6, 6));
    // Asserted first because the last line reads the clip's name through it.
    ASSERT_TRUE(help->GemHighlightSound);
    Show(1, false, true);
    // Reset once, after the first Show. The later Show and clear calls are inside the counted
    // stretch, so they have to stay silent for the total to come out at four.
    OrvCore::OrvSoundPlayer::ResetCounts();
    help->AddSelectedRow(At(2, 3));
    help->AddSelectedRow(At(0, 5));
    help->ClearSelectedGridCells();
    Show(1);
    help->AddSelectedGridCell(At(1, 1), true, -1, false);
    help->ClearSelectedGridCells();
    Show(1, false, false, true);
    help->AddSelectedArea(At(4, 4), 2, 2);
    help->ClearSelectedGridCells();
    Show(1, false, false, false, GemType::Blue);
    help->AddSelectedGridCell(At(0, 0), true, -1, false);
    // Four sounds: the row, the row beyond the count, the single cell and the area. A sound from
    // the red cell under the blue restriction would make a fifth.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(), std::vector<std::string>(4, help->GemHighlightSound->name));
}

TEST_F(SelectionHelp, AnAreaIsPulledInsideTheBoard) {
    Board(Rows(9, 9));
    Show(1, false, false, true);
    // Three columns starting at column 8 would run off a board whose last column is 8. The area
    // moves left to start at 9 - 3 = 6 and covers columns 6 to 8 and rows 0 to 2.
    help->AddSelectedArea(At(8, 0), 3, 3);
    std::vector<std::pair<int, int>> places;
    for (const PZGameGridCell* cell : help->SelectedGridCells()) {
        places.emplace_back(cell->gridColumn, cell->gridRow);
    }
    // Listed row by row and left to right within a row; the order is part of the check.
    const std::vector<std::pair<int, int>> expected = {{6, 0}, {7, 0}, {8, 0}, {6, 1}, {7, 1},
                                                       {8, 1}, {6, 2}, {7, 2}, {8, 2}};
    EXPECT_EQ(places, expected);
    EXPECT_EQ(help->SelectedCount(), 1);
    // The anchor is the top left cell of the area after it was moved, not the tapped cell (8, 0).
    EXPECT_EQ(help->HighlightsOf(At(6, 0)).size(), 1u) << "the frame hangs on the anchor";
    help->AddSelectedArea(At(0, 5), 3, 3);
    EXPECT_EQ(help->SelectedGridCells().size(), 9u) << "one area asked for: a second adds nothing";
    // One call takes back the whole choice, whatever its kind: picks, ticks and highlights all
    // have to reach zero.
    help->ClearSelectedGridCells();
    world.Step();
    EXPECT_EQ(help->SelectedCount(), 0);
    EXPECT_EQ(help->TickedCount(), 0);
    EXPECT_EQ(Highlights(), 0);
}

TEST_F(SelectionHelp, HideClearsTheChoiceAndTheBackKeyConfirms) {
    Board(Rows(3, 1));
    auto* back = Engine::GameObject::Create("BackButtonManager")->AddComponent<BackButtonManager>();
    Show(1);
    help->AddSelectedGridCell(At(2, 0), true, -1, false);
    // The one pick asked for has been made, so the confirm has no reason to ask first and runs the
    // callback at once.
    EXPECT_TRUE(back->ProcessBack());
    EXPECT_EQ(confirmed, 1) << "the back key is the confirm button while the help is up";
    EXPECT_TRUE(help->IsShown()) << "the power hides it once it has read the picks";
    EXPECT_EQ(help->SelectedGridCells(), (std::vector<PZGameGridCell*>{At(2, 0)}));
    help->Hide();
    EXPECT_FALSE(help->IsShown());
    EXPECT_TRUE(help->SelectedGridCells().empty());
    EXPECT_FALSE(back->ProcessBack()) << "hidden, the key is no longer the help's";
    // A choice hidden before its confirm is over: a later confirm does not run it.
    Show(1);
    // Hidden with no confirm, the choice has to let go of its callback. Otherwise the direct
    // DoConfirm below would raise confirmed to 2.
    help->Hide();
    help->DoConfirm();
    EXPECT_EQ(confirmed, 1);
}

TEST_F(SelectionHelp, AConfirmTellsTheHostWhichSideChoseAndGivesTheBoardItsPlayInputBack) {
    Board(Rows(3, 1));
    struct Host : GXProto::IPZGameEventHandler {
        std::vector<int> confirms;
        void OnSelectGridCellConfirm(int playerIndex) override { confirms.push_back(playerIndex); }
    } host;
    // PlayingDriver takes a recorder as its host; the handler set two lines below takes its place,
    // so nothing is read from this one.
    CollapseTest::Recorder unused;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &unused);
    driver->SetHostHandler(&host);
    // Side 1 goes first, so the expected list {1, 0} cannot come from a fixed side or from a
    // simple count of the rounds.
    for (int team : {1, 0}) {
        // The help is opened directly here, not through ChooseTargets, so the test puts the driver
        // into cell selection itself. Without this the check for SwapBlocks after the confirm
        // could pass with nothing having changed the mode.
        driver->inputMode = GXProto::PZGame::InputMode::SelectGridCell;
        help->Show(team, "Title", "Pick", 1, [this] { ++confirmed; }, false, false, false, GemType::None);
        help->AddSelectedGridCell(At(0, 0), true, -1, false);
        help->DoConfirm();
        EXPECT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SwapBlocks);
        // Confirming leaves the panel up, so each round has to close it before the next side's
        // choice.
        help->Hide();
    }
    EXPECT_EQ(host.confirms, (std::vector<int>{1, 0}));
    EXPECT_EQ(confirmed, 2);
}

TEST_F(SelectionHelp, TooFewPicksAskFirst) {
    Board(Rows(3, 1));
    auto* popups = Engine::GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    // The prompts asked so far, the one on screen first, with their yes callbacks.
    auto asked = [popups]() {
        // The prompts are never closed between cases: the first stays on screen and later ones
        // wait behind it. The newest is therefore the last in this list, and each case compares
        // sizes before and after instead of expecting exactly one.
        std::vector<OrvCore::PopupHandle> all;
        if (auto data = popups->currentPopupData()) {
            all.push_back(data);
        }
        for (const auto& data : popups->Waiting(OrvCore::PopupPriority::Normal)) {
            all.push_back(data);
        }
        return all;
    };
    struct Case {
        int picks;
        const char* prompt;
    };
    for (const Case c : {Case{0, "!!CONFIRM_NO_GEMS_SELECTED"}, Case{1, "!!CONFIRM_NOT_ENOUGH_GEMS_SELECTED"}, Case{3, ""}}) {
        confirmed = 0;
        Show(3);
        for (int i = 0; i < c.picks; ++i) {
            help->AddSelectedGridCell(At(i, 0), true, -1, false);
        }
        const std::size_t before = asked().size();
        help->OnConfirmClicked();
        const auto after = asked();
        // An empty prompt stands for the case where all three picks are made and the confirm goes
        // straight through.
        if (*c.prompt) {
            ASSERT_EQ(after.size(), before + 1) << c.picks << " of 3 asks first";
            EXPECT_EQ(confirmed, 0);
            // Adding 2 skips the leading "!!", so the search is for the bare key inside the body.
            EXPECT_NE(after.back()->Body.find(c.prompt + 2), std::string::npos) << after.back()->Body;
            ASSERT_TRUE(after.back()->PositiveCallback);
            // Calls the yes callback directly, without a click on the popup. Until then confirmed
            // has to stay 0, so asking alone must not confirm.
            after.back()->PositiveCallback();
            EXPECT_EQ(confirmed, 1) << "yes confirms with what is picked";
        } else {
            EXPECT_EQ(after.size(), before) << "all picks made: no prompt";
            EXPECT_EQ(confirmed, 1);
        }
        help->Hide();
    }
}

// Showing plays the panel's show and its frame's; hiding plays their hides, and each part goes off
// only once its hide has played. Shown again while it fades out, the help stays up. The gem
// information pane comes and goes through its own pair.
TEST_F(SelectionHelp, ThePanelItsFrameAndTheGemPaneTweenInAndOut) {
    Board(Rows(3, 1));
    PopupLayouts::RegisterTemplates();
    // The session is put into its ready state by hand, with the login marked as finished, because
    // the panel's frame is not built before that. Stepping until popupFrame exists has to come
    // before anything reads the frame.
    auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
    sessions->session = std::make_unique<Session>();
    sessions->loginFinished = true;
    sessions->state = SessionManager::States::READY;
    ASSERT_TRUE(world.StepUntil([this] { return bool(help->popupFrame); }))
        << "the frame is built once the session is ready";
    Engine::GameObject* frame = help->popupFrame->gameObject();
    Engine::GameObject* panel = help->contentRoot.Get();
    EXPECT_FALSE(frame->activeSelf()) << "down at first";
    // Counts how often a tween of this name was started since the history was last cleared. That
    // happens once, just below, so the numbers add up over the whole test.
    const auto played = [](const char* name) {
        const std::vector<std::string>& history = UITweenController::PlayHistory();
        return std::count(history.begin(), history.end(), name);
    };
    UITweenController::PlayHistory().clear();

    Show(1);
    EXPECT_EQ(played("AbilityHelpShow"), 1);
    EXPECT_EQ(played("ShowTween"), 1) << "the frame's show";
    EXPECT_TRUE(frame->activeSelf());
    EXPECT_TRUE(panel->activeInHierarchy());
    // Lets the show finish, so that this first hide starts from a panel that is fully up; the
    // interrupted case comes after it.
    world.StepSeconds(0.5f);
    help->Hide();
    EXPECT_EQ(played("AbilityHelpHide"), 1);
    EXPECT_EQ(played("HideTween"), 1) << "the frame's hide";
    EXPECT_TRUE(panel->activeInHierarchy()) << "on while it fades out";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(frame->activeSelf());

    // Show, hide and show again, one frame apart, so the second show arrives in the middle of the
    // hide. The wait of 0.5 s that follows is as long as the one that completed the hide above, so
    // an end of the old hide that still switched things off would be seen.
    Show(1);
    world.Step();
    help->Hide();
    world.Step();
    Show(1);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(help->IsShown());
    EXPECT_TRUE(panel->activeInHierarchy()) << "shown again during its hide: it stays";
    EXPECT_TRUE(frame->activeSelf());
    // One show from the first round and two from the interrupted one.
    EXPECT_EQ(played("AbilityHelpShow"), 3);
    help->Hide();

    Engine::GameObject* pane = help->gemInfoPane.Get();
    // The help was hidden just before, so the pane is opened and closed here without a choice
    // being up.
    help->ShowGemInfo(true);
    EXPECT_EQ(played("GemInfoShow"), 1);
    EXPECT_TRUE(pane->activeSelf());
    help->ShowGemInfo(false);
    EXPECT_EQ(played("GemInfoHide"), 1);
    EXPECT_TRUE(pane->activeSelf()) << "on while it fades out";
    world.StepSeconds(0.5f);
    EXPECT_FALSE(pane->activeSelf());
}

} // namespace

namespace {

// The board-wide shuffle power: every shufflable cell is a target, the colours are kept and the
// board is left with a move; the use ends when the shuffle calls back.
TEST(PowerScripts, ScrambleShufflesTheWholeBoardAndCallsBack) {
    Engine::Testing::World world;
    // The scripts have to be registered before the registry can create one by name.
    GXPowerScripts::RegisterAll();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RGBY/GBYR/BYRG");
    // Reads the colours cell by cell in flat index order, with 0 for a missing cell or an empty
    // one, so two readings can be compared by position.
    auto colours = [board] {
        std::vector<int> all;
        for (int i = 0; i < board->gridWidth * board->gridHeight; ++i) {
            const PZGameGridCell* cell = board->GetGridCell(i);
            all.push_back(cell && cell->block ? int(cell->block->gemType) : 0);
        }
        return all;
    };
    std::vector<int> before = colours();
    auto made = AbilityTriggerScriptRegistry::Create("Scramble");
    // The cast gives null both for an unknown name and for a script of another kind. The object
    // stays owned by made, which has to outlive the shuffle because the callback comes some frames
    // later.
    auto* script = dynamic_cast<GXPowerScript*>(made.get());
    ASSERT_NE(script, nullptr) << "registered under its class name";
    bool done = false;
    AbilityTriggerScript::ParameterValues values;
    values.callback = [&done] { done = true; };
    EXPECT_EQ(script->GetTargets(values).size(), 12u);
    script->TriggerWithCallback(values);
    ASSERT_TRUE(world.StepUntil([&done] { return done; })) << "the shuffle calls the use's callback";
    std::vector<int> after = colours();
    EXPECT_NE(after, before) << "the blocks moved";
    // Sorting throws the positions away, so it has to come after the check that something moved.
    // Equal sorted lists then mean that each colour occurs as often as before.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "the same blocks";
}

} // namespace

namespace {

// A person's taps during a choice: a cell toggles in the help, a tap on no cell keeps the choice
// open, and each tap arms the next one.
TEST(PowerScripts, APersonsTapsToggleCellsAndNoCellKeepsTheChoiceOpen) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBG");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    AbilityTriggerScript::ParameterValues values;
    int confirmed = 0;
    // Does nothing, because this test delivers the taps itself by calling GridCellSelected.
    GXPowerScript::CellCallback again = [](PZGameGridCell*) {};
    ASSERT_TRUE(GXPowerScript::ChooseTargets(2, values, again, nullptr, [&confirmed] { ++confirmed; }, false, false,
                                             false, false));
    AbilityHelp* help = AbilityHelp::Instance();
    EXPECT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SelectGridCell);
    PZGameGridCell* red = board->GetGridCell(0, 0);
    GXPowerScript::GridCellSelected(values, red, again, nullptr, false, false, false, 0, 0);
    EXPECT_TRUE(help->IsGridCellSelected(red));
    // Set back by hand so that the re-arming can be seen: the mode is already SelectGridCell after
    // the opening, and the check below would otherwise prove nothing.
    driver->inputMode = GXProto::PZGame::InputMode::SwapBlocks;
    GXPowerScript::GridCellSelected(values, nullptr, again, nullptr, false, false, false, 0, 0);
    EXPECT_EQ(driver->inputMode, GXProto::PZGame::InputMode::SelectGridCell) << "re-armed";
    EXPECT_EQ(confirmed, 0) << "a person's choice ends only on confirm";
    GXPowerScript::GridCellSelected(values, red, again, nullptr, false, false, false, 0, 0);
    EXPECT_FALSE(help->IsGridCellSelected(red)) << "a second tap takes it back";
    // No pick asked for: no help, and the board finishes its destroy and drop.
    EXPECT_FALSE(GXPowerScript::ChooseTargets(0, values, again, nullptr, nullptr, false, false, false, false));
}

} // namespace

namespace {

// Builds a power's data from JSON text. The parsed value lives only for this call, while the row
// passes to the caller.
std::unique_ptr<GXProto::PowerData> PowerRow(const std::string& json) {
    const Engine::Json::Value value = Engine::Json::Parse(json);
    auto row = std::make_unique<GXProto::PowerData>();
    row->Populate(&value.as_object());
    return row;
}

// The choice's panel reads the power's own instructions with the power's values in place of their
// tokens; without a power (or with a row that has none) it shows the instructions it was given.
TEST(PowerScripts, TheChoicesInstructionsReadThePowersValues) {
    Engine::Testing::World world;
    // The token is written in escaped form, &lt;val1&gt;, and still has to be recognised. With
    // Param1 at 2 the text becomes "Pick 2 gems".
    UiParts::Languages languages{{{"!!PICK_GEMS", "Pick &lt;val1&gt; gems"}, {"!!GIVEN", "Choose gems"}}};
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RBG");
    CollapseTest::Recorder host;
    CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    const auto withText = PowerRow(R"({"PowerID": "P", "PowerScript": "ChooseAndDestroyGems", "Param1": "2",
                                      "Instructions": "!!PICK_GEMS"})");
    const auto withoutText =
        PowerRow(R"({"PowerID": "Q", "PowerScript": "ChooseAndDestroyGems", "Param1": "2"})");
    // The states are built on plain pointers to the rows, so the rows are declared first and
    // outlive them.
    GXProto::PowerState tokens(withText.get()), plain(withoutText.get());
    struct Case {
        AbilityState* ability;
        const char* given;
        const char* shown;
    };
    // In order: the power's own text wins over the given one; a row without text falls back to the
    // given key; so does a missing power; and a given text that is no key is shown as it stands.
    for (const Case& c : {Case{&tokens, "!!GIVEN", "Pick 2 gems"}, Case{&plain, "!!GIVEN", "Choose gems"},
                          Case{nullptr, "!!GIVEN", "Choose gems"}, Case{nullptr, "Tap two", "Tap two"}}) {
        AbilityTriggerScript::ParameterValues values;
        values.abilityState = c.ability;
        values.instructions = c.given;
        GXPowerScript::CellCallback again = [](PZGameGridCell*) {};
        ASSERT_TRUE(GXPowerScript::ChooseTargets(
            2, values, again, nullptr, [] {}, false, false, false, false));
        EXPECT_EQ(AbilityHelp::Instance()->abilityHelpMessage->text(), c.shown) << c.given;
        AbilityHelp::Instance()->Hide();
    }
}

} // namespace
