// The ability selection help (picks, their caps and tally) and the computer's cell choice on
// crafted boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "battle/ui/BattleAudioController.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ai/AIPuzzleGameController.h"
#include "classic/board/effects/AbilityHelp.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

using ClassicTest::ClassicBoard;
// Eight rows of eight gems, divided by slashes, with the first row of text as row 0. No letter
// stands three in a run along a row or column, so the board starts without a line, and its size is
// what the caps of 8 and the clamped areas below rest on.
constexpr const char* kEight = "KRBGYPKR/BGYPKRBG/YPKRBGYP/BRBGYPKR/BGYPKRBG/YPKRBGYP/KRBGYPKR/BGGPKRBG";

// Fixture for the tests of the help panel. The tests lay a board first, then build the panel and
// drive it through its own methods, passing grid cells where a tap would land.
class ClassicSelectionHelp : public ClassicBoard {
protected:
    // Builds the panel alone, without the match scene that the muffling and frame tests build
    // through ClassicBattleGame. What a test does not create itself, such as the back key's
    // manager, is therefore not there.
    AbilityHelp* Help() {
        Engine::GameObject* root = ScreenLayout::ScreenRoot("Hud", 10);
        return AbilityHelp::Build(root->transform());
    }
};

// The panel is shown once per case on the same help, so this also covers showing it again after a
// hide.
TEST_F(ClassicSelectionHelp, TheCountIsCappedByWhatIsPicked) {
    BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    struct Case {
        int asked;
        bool columns, rows, area;
        int count;
    };
    // Fields are the count asked, the flags for columns, rows and area, and the count expected.
    // Twelve columns or rows come down to the eight the board has, three areas to one, while two
    // rows and zero pass through unchanged.
    const Case cases[] = {{12, true, false, false, 8}, {12, false, true, false, 8}, {3, false, false, true, 1},
                          {2, false, true, false, 2},  {0, false, true, false, 0}};
    for (const Case& c : cases) {
        // The argument before the three mode flags is the callback run on confirm; null means
        // there is nothing to call back.
        help->Show(nullptr, "!!T", "m", c.asked, nullptr, c.columns, c.rows, c.area);
        EXPECT_EQ(help->selectCount, c.count) << c.asked;
        EXPECT_TRUE(help->panel->activeSelf());
        help->Hide();
        // Hiding plays a shrink tween and the panel turns inactive at its end, so time must pass
        // before the check. It also lets the next case start from a hidden panel.
        world.StepSeconds(0.3f);
        EXPECT_FALSE(help->panel->activeSelf());
    }
}

// A picked row weighs one against the count although it puts eight cells in the selection, so the
// cell list and the tally are checked separately.
TEST_F(ClassicSelectionHelp, RowsAreTakenUpToTheCountAndUnpickedWhole) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    help->Show(nullptr, "!!T", "m", 1, nullptr, false, true, false);
    // Any cell of the row will do as the tapped one: the cell in column 2 stands for the whole of
    // row 3.
    help->AddSelectedRow(board->GetGridCell(2, 3));
    EXPECT_EQ(help->SelectedGridCells().size(), 8u);
    EXPECT_EQ(help->selectedCount, 1);
    EXPECT_EQ(help->TickedCount(), 1);
    // A second row while the one allowed is picked is refused; the tally stays.
    help->AddSelectedRow(board->GetGridCell(0, 5));
    EXPECT_EQ(help->SelectedGridCells().size(), 8u);
    EXPECT_EQ(help->TickedCount(), 1);
    ASSERT_EQ(help->SelectedRows().size(), 1u);
    // The surviving entry is from row 3, which shows that the refused pick of row 5 did not
    // replace the first one.
    EXPECT_EQ(help->SelectedRows()[0]->gridRow, 3);
    // Unpicks through column 7 although the row was picked through column 2, so a row is
    // recognised by its row number and not by the cell that was tapped.
    help->RemoveSelectedRow(board->GetGridCell(7, 3));
    EXPECT_TRUE(help->SelectedGridCells().empty());
    EXPECT_EQ(help->TickedCount(), 0);
}

TEST_F(ClassicSelectionHelp, EveryPickSoundsAlsoOneTheCountRefuses) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    help->Show(nullptr, "!!T", "m", 1, nullptr, false, true, false);
    // The player's record is shared and not part of this help, so it is emptied just before the
    // picks and holds nothing but their clips afterwards.
    OrvCore::OrvSoundPlayer::ResetCounts();
    help->AddSelectedRow(board->GetGridCell(2, 3));
    help->AddSelectedRow(board->GetGridCell(0, 5));  // refused: one row allowed
    // Empties the selection so that the single gem after it is not competing with the row already
    // picked. Clearing itself must add no clip, or the count below would be five.
    help->ClearSelectedGridCells();
    help->AddSelectedGridCell(board->GetGridCell(1, 1), true, -1, false);
    help->AddSelectedArea(board->GetGridCell(4, 4), 2, 2);
    // Four clips stand for four calls: the accepted row, the refused row, the single gem and the
    // area. Comparing names as well as number shows they all use the highlight sound.
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips(),
              std::vector<std::string>(4, help->GemHighlightSound->name));
}

// Covers the clamping of an area at the far corner and the limit of one area, which counts as one
// pick whatever its size.
TEST_F(ClassicSelectionHelp, AnAreaIsPulledInsideTheBoardAndASecondIsRefused) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    help->Show(nullptr, "!!T", "m", 1, nullptr, false, false, true);
    // An area three wide and two high starting at column 7, row 7 would reach column 9 and row 8.
    // It is moved so that it starts at column 8 - 3 = 5 and row 8 - 2 = 6, and keeps all six
    // cells.
    help->AddSelectedArea(board->GetGridCell(7, 7), 3, 2);
    ASSERT_EQ(help->SelectedGridCells().size(), 6u);
    // The first selected cell is the area's corner with the lowest column and row, so it gives the
    // place the area was moved to.
    EXPECT_EQ(help->SelectedGridCells().front()->gridColumn, 5);
    EXPECT_EQ(help->SelectedGridCells().front()->gridRow, 6);
    help->AddSelectedArea(board->GetGridCell(0, 0), 3, 2);
    EXPECT_EQ(help->SelectedGridCells().size(), 6u);
    EXPECT_EQ(help->selectedCount, 1);
    // Clearing must reset the count along with the cells; a count left at 1 would have later picks
    // refused as over the limit.
    help->ClearSelectedGridCells();
    EXPECT_EQ(help->selectedCount, 0);
}

// A line's highlight sits over the middle of its line and an area's over the middle of the area
// (so its frame's edges go round it), each still under the tapped (or anchor) cell.
TEST_F(ClassicSelectionHelp, LineAndAreaHighlightsSitOverTheirMiddle) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    // Gives world positions, so cells and highlights can be compared although a highlight is the
    // child of one cell.
    const auto at = [&](int c, int r) { return board->GetGridCell(c, r)->transform()->position(); };
    const auto middle = [](Engine::Vector3 a, Engine::Vector3 b) {
        return Engine::Vector3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
    };
    // The first letter of the name also selects the mode the panel is shown in, so a new case
    // needs a name starting with C, R or A. The anchor is the cell the highlight hangs under,
    // which for a clamped area differs from the tapped one.
    struct Case {
        const char* name;
        int col, row;
        std::function<void()> pick;
        Engine::Vector3 expected;
        int anchorCol, anchorRow;
    };
    // For row 3 the middle lies between columns 3 and 4 while the anchor is column 2, so a
    // highlight left at its parent's position would fail. The area tapped at (7,7) is anchored at
    // (5,6), after clamping.
    const Case cases[] = {
        {"RowHighlight", 2, 3, [&] { help->AddSelectedRow(board->GetGridCell(2, 3)); }, middle(at(0, 3), at(7, 3)), 2, 3},
        {"ColumnHighlight", 5, 1, [&] { help->AddSelectedColumn(board->GetGridCell(5, 1)); }, middle(at(5, 0), at(5, 7)), 5, 1},
        {"AreaHighlight", 7, 7, [&] { help->AddSelectedArea(board->GetGridCell(7, 7), 3, 2); }, middle(at(5, 6), at(7, 7)), 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        help->Show(nullptr, "!!T", "m", 1, nullptr, c.name[0] == 'C', c.name[0] == 'R', c.name[0] == 'A');
        c.pick();
        // Searches the anchor's direct children by name. It stays null when the highlight hangs
        // under another cell, and the assertion then stops the test before the pointer is used.
        Engine::Transform* found = nullptr;
        for (Engine::Transform* child : board->GetGridCell(c.anchorCol, c.anchorRow)->transform()->children()) {
            found = child->gameObject()->name == c.name ? child : found;
        }
        ASSERT_NE(found, nullptr);
        const Engine::Vector3 p = found->position();
        EXPECT_NEAR(p.x, c.expected.x, 0.01f);
        EXPECT_NEAR(p.y, c.expected.y, 0.01f);
        EXPECT_NEAR(p.z, c.expected.z, 0.01f);
        // The panel allows one pick in every case, so the pick is dropped before the next case
        // makes its own.
        help->ClearSelectedGridCells();
        help->Hide();
    }
}

// Gem information by gem type shows the shared gem picture over a glow halfway to white, and
// centres the description with a rich-text tag that is not drawn.
TEST_F(ClassicSelectionHelp, GemInformationByTypeShowsItsPictureOverALighterGlow) {
    BoardFromPicture(kEight);
    // The help is never handed this holder: it finds the shared one by itself, so the holder has
    // to exist before the information is shown.
    auto* holder = Engine::GameObject::Create("Sprites")->AddComponent<SharedSpritesHolder>();
    const auto red = Engine::Sprite::Create("gem_red", {8, 8});
    // Red reads the second entry of both lists, hence the empty and black entries in front of it.
    holder->GemIcons = {nullptr, red};
    holder->GemColors = {Engine::Color::black(), Engine::Color(0.8f, 0.2f, 0, 1)};
    AbilityHelp* help = Help();
    help->ShowGemInfo("Red gem", "Deals 5 damage.", GemType::Red, "");
    EXPECT_EQ(help->img_GemIcon->sprite(), red);
    const Engine::Color glow = help->gemGlow->color();
    // Halfway to white is the mean of each channel and 1: 0.8 gives 0.9, 0.2 gives 0.6 and 0 gives
    // 0.5.
    EXPECT_NEAR(glow.r, 0.9f, 1e-4f);
    EXPECT_NEAR(glow.g, 0.6f, 1e-4f);
    EXPECT_NEAR(glow.b, 0.5f, 1e-4f);
    EXPECT_EQ(help->val_Desc->text(), "<align=center>Deals 5 damage.");
    EXPECT_EQ(help->title->text(), "") << "the title argument is not shown";
    EXPECT_TRUE(help->gemTopRoot->activeSelf());
    EXPECT_TRUE(help->gemInfoShown);
    // The panel pops in from smaller and shrinks away before it hides.
    world.Step();
    EXPECT_LT(help->panel->transform()->localScale().x, 1.0f);
    world.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(help->panel->transform()->localScale().x, 1.0f);
    // Confirming clears the shown flag at once, while the panel stays active until its shrink has
    // ended. Code that asks whether information is open must therefore read the flag and not the
    // panel's state.
    help->OnConfirmClicked();
    EXPECT_FALSE(help->gemInfoShown);
    world.Step();
    EXPECT_LT(help->panel->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(help->panel->activeSelf());
    world.StepSeconds(0.3f);
    EXPECT_FALSE(help->panel->activeSelf());
}

// Guards the step that adds tally groups until there are enough marks: a group that brings none
// must end it, or showing the panel would never return.
TEST_F(ClassicSelectionHelp, ATallyTemplateWithoutMarksDoesNotLoop) {
    BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    // The template is swapped after the panel was built, so the marks it already has stay and just
    // the groups added from here on are empty.
    help->tallyPrefab = [](Engine::Transform* parent) {
        Engine::GameObject* group = Engine::GameObject::Create("Empty", parent);
        group->AddComponent<AbilityTallyGroup>();
        return group;
    };
    // Eight rows need more marks than the five the panel starts with, which makes it ask the
    // template for more. The empty group adds nothing and the number stays at five.
    help->Show(nullptr, "!!T", "m", 8, nullptr, false, true, false);
    EXPECT_EQ(help->TallyMarkCount(), 5);
}

// Asks for two rows so that confirming can be tried with none, too few and enough picked.
TEST_F(ClassicSelectionHelp, ConfirmWithTooLittlePickedIsAskedAboutAndCallsBackOnce) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    std::vector<std::string> lines;
    // The listener writes into a local vector by reference, so it has to be unsubscribed before
    // the test ends; otherwise a later log line would write into a dead object.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& l) { lines.push_back(l); });
    int confirmed = 0;
    help->Show(nullptr, "!!T", "m", 2, [&](AbilityState*) { ++confirmed; }, false, true, false);
    // None of two is picked, which gives the first prompt. The confirm after one row gives the
    // second prompt, and the one after two rows gives no prompt, hence two lines for three
    // confirms.
    help->OnConfirmClicked();
    help->AddSelectedRow(board->GetGridCell(0, 1));
    help->OnConfirmClicked();
    help->AddSelectedRow(board->GetGridCell(0, 2));
    help->OnConfirmClicked();
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(lines, (std::vector<std::string>{"classic select prompt CONFIRM_NO_GEMS_SELECTED",
                                               "classic select prompt CONFIRM_NOT_ENOUGH_GEMS_SELECTED"}));
    // Without a popup controller the prompts fall through to the confirm.
    EXPECT_EQ(confirmed, 3);
}

// Follows the key's action through its whole life: hooked after the pop-in, kept during the
// shrink, released at its end, and released at once when the help is destroyed.
TEST_F(ClassicSelectionHelp, TheBackKeyConfirmsWhileThePanelShowsInEitherMode) {
    PZGameBoard* board = BoardFromPicture(kEight);
    // Created before the panel is shown, since the panel hooks its action into this manager
    // without being given it.
    BackButtonManager* keys = Engine::GameObject::Create("Back")->AddComponent<BackButtonManager>();
    AbilityHelp* help = Help();
    int confirmed = 0;
    help->Show(nullptr, "!!T", "m", 1, [&](AbilityState*) { ++confirmed; }, false, true, false);
    help->AddSelectedRow(board->GetGridCell(0, 1));
    EXPECT_TRUE(keys->backCalls().empty()) << "the key is hooked once the panel has popped in";
    world.StepSeconds(0.3f);
    ASSERT_EQ(keys->backCalls().size(), 1u);
    // The key takes the same way as the confirm button, so the callback runs once for the one
    // press.
    EXPECT_TRUE(keys->ProcessBack());
    EXPECT_EQ(confirmed, 1);
    help->Hide();
    EXPECT_EQ(keys->backCalls().size(), 1u) << "and let go once it has shrunk away";
    EXPECT_TRUE(help->panel->activeSelf());
    world.StepSeconds(0.3f);
    EXPECT_TRUE(keys->backCalls().empty());
    EXPECT_FALSE(help->panel->activeSelf());
    // In gem information mode the key only closes the information.
    help->ShowGemInfo("", "A gem.", "");
    world.StepSeconds(0.3f);
    ASSERT_EQ(keys->backCalls().size(), 1u);
    EXPECT_TRUE(keys->ProcessBack());
    EXPECT_FALSE(help->gemInfoShown);
    // The count is still 1 from the earlier press: closing gem information must not run the
    // confirm callback left from the ability shown before.
    EXPECT_EQ(confirmed, 1);
    world.StepSeconds(0.3f);
    EXPECT_TRUE(keys->backCalls().empty());
    // A help destroyed while it shows leaves no action behind.
    help->Show(nullptr, "!!T", "m", 1, nullptr, false, true, false);
    world.StepSeconds(0.3f);
    ASSERT_EQ(keys->backCalls().size(), 1u);
    // Destroyed without a hide, so no shrink tween gets to release the key. The action has to go
    // with the object, or the next press would call into a destroyed help.
    Engine::Object::DestroyImmediate(help->gameObject());
    EXPECT_TRUE(keys->backCalls().empty());
}

// The marks, their tick tweens and their untick tweens are lists that run in step, so index 0 in
// each belongs to the first mark.
TEST_F(ClassicSelectionHelp, ACheckMarkPopsInWhenTickedAndGoesOnceUnticked) {
    PZGameBoard* board = BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    help->Show(nullptr, "!!T", "m", 2, nullptr, false, true, false);
    // Two picks need two marks. The size is asserted first because the lists are indexed directly
    // after it.
    ASSERT_GE(help->showAbilityHelpTallyTweens.size(), 2u);
    UITweenController* tick = help->showAbilityHelpTallyTweens[0].Get();
    UITweenController* untick = help->hideAbilityHelpTallyTweens[0].Get();
    ASSERT_TRUE(tick && untick);
    help->AddSelectedRow(board->GetGridCell(0, 1));
    EXPECT_EQ(tick->timesPlayed, 1);
    EXPECT_TRUE(help->checkmarks[0]->activeSelf());
    EXPECT_FALSE(help->checkmarks[1]->activeSelf());
    // It pops in a little larger and settles at its own size.
    EXPECT_GT(help->checkmarks[0]->transform()->localScale().x, 1.0f);
    // Waits for the scale to settle instead of for a fixed time, with sixty steps as the limit.
    ASSERT_TRUE(world.StepUntil([&] { return help->checkmarks[0]->transform()->localScale().x < 1.001f; }, 60));
    help->RemoveSelectedRow(board->GetGridCell(0, 1));
    EXPECT_EQ(untick->timesPlayed, 1);
    // The mark turns inactive at the end of its untick tween, not when the row is unpicked, so
    // this too has to wait.
    ASSERT_TRUE(world.StepUntil([&] { return !help->checkmarks[0]->activeSelf(); }, 120));
    // Ticked again while the untick plays, the mark stays.
    help->AddSelectedRow(board->GetGridCell(0, 1));
    help->RemoveSelectedRow(board->GetGridCell(0, 1));
    help->AddSelectedRow(board->GetGridCell(0, 1));
    // Lets the interrupted untick run on. If its ending still switched the mark off, the mark
    // would be gone by the last of these steps although its row is picked.
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    EXPECT_TRUE(help->checkmarks[0]->activeSelf());
    EXPECT_EQ(help->TickedCount(), 1);
}

// Checks what is really drawn, by taking a picture and the texts that went into it, rather than
// just the values set on the widgets.
TEST_F(ClassicSelectionHelp, GemInformationShowsTheDescriptionAndOnlyTheConfirm) {
    BoardFromPicture(kEight);
    AbilityHelp* help = Help();
    help->ShowGemInfo("", "Deals 5 damage.", "Multiplier");
    const auto dir = std::filesystem::path(world.persistentPath()) / "pictures";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "classic-gem-information.png").string();
    std::vector<std::string> texts;
    // The capture fills the list with the texts it drew, so a label that is set but hidden does
    // not count as shown.
    ASSERT_TRUE(Engine::ScreenCapture::CaptureScreenshot(file, &texts));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    // Compares whole strings, so a description drawn together with its alignment tag would not be
    // found.
    const auto drawn = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) != texts.end(); };
    EXPECT_TRUE(drawn("Deals 5 damage."));
    EXPECT_TRUE(drawn("Multiplier"));
    EXPECT_TRUE(help->abilityHelpConfirmButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(help->abilityHelpClearButton->gameObject()->activeInHierarchy());
    EXPECT_FALSE(help->tallyRoot->activeInHierarchy());
    // Without a modifier name its line is hidden; confirm only closes the information.
    help->ShowGemInfo("", "Deals 5 damage.", "");
    // An empty modifier name must switch the line off, since the earlier call left it showing a
    // name.
    EXPECT_FALSE(help->val_GemTopTitle_GemMod->gameObject()->activeSelf());
    help->OnConfirmClicked();
    EXPECT_FALSE(help->gemInfoShown);
    world.StepSeconds(0.3f);
    EXPECT_FALSE(help->panel->activeSelf());
}

// In the match's scene, gem information muffles the match while it is open (music 3000 Hz,
// effects 4500 Hz) and opens it up again (22000, 16755) as it closes, each with its sound once.
TEST_F(ClassicSelectionHelp, GemInformationInTheMatchSceneMufflesTheMatchAndSounds) {
    BoardFromPicture(kEight);
    // The scene creates both the help and the audio controller, so this test takes them from their
    // instances instead of building a second panel.
    ClassicBattleGame::BuildScene();
    ASSERT_TRUE(AbilityHelp::HasInstance() && BattleAudioController::HasInstance());
    AbilityHelp* help = AbilityHelp::Instance();
    BattleAudioController* audio = BattleAudioController::Instance();
    ASSERT_TRUE(audio->audioSource);
    // A parameter the mixer does not know reads as -1, which fails the comparisons instead of
    // passing as some frequency.
    const auto lpf = [](const char* name) {
        return Engine::AudioMixer::Master().GetFloat(name).value_or(-1);
    };
    help->ShowGemInfo("", "Deals 5 damage.", "");
    EXPECT_FLOAT_EQ(lpf("musicLPF"), 3000.0f);
    EXPECT_FLOAT_EQ(lpf("sfxLPF"), 4500.0f);
    EXPECT_EQ(audio->audioSource->clip, audio->GemInfoShowSound);
    EXPECT_EQ(audio->audioSource->playCount(), 1);
    help->OnConfirmClicked();
    // Read right after the confirm with no step between, so the filters open as the closing begins
    // and do not wait for the panel to shrink away.
    EXPECT_FLOAT_EQ(lpf("musicLPF"), 22000.0f);
    EXPECT_FLOAT_EQ(lpf("sfxLPF"), 16755.0f);
    EXPECT_EQ(audio->audioSource->clip, audio->GemInfoHideSound);
    // One play after opening and two after closing mean that neither sound was started twice; the
    // clip alone would not show a repeat.
    EXPECT_EQ(audio->audioSource->playCount(), 2);
}

// The panel works at once; the shared frame waits for the session, then wraps the panel without
// its close button and bottom bar, and carries the ability's title and the panel's tweens.
TEST_F(ClassicSelectionHelp, TheMatchScenesPanelGetsItsFrameOnceTheSessionIsReady) {
    BoardFromPicture(kEight);
    ClassicBattleGame::BuildScene();
    ASSERT_TRUE(AbilityHelp::HasInstance());
    AbilityHelp* help = AbilityHelp::Instance();
    auto* sessions = Engine::GameObject::Create("Sessions")->AddComponent<SessionManager>();
    // The manager exists but holds no session yet, so these frames show that its mere presence
    // does not bring the frame.
    world.StepSeconds(0.1f);
    EXPECT_FALSE(help->popupFrame) << "no frame before the session is ready";
    ASSERT_TRUE(help->frameRoot && help->contentRoot);

    // Stands for a finished login: the manager is given a session, marked as logged in and put in
    // its ready state by hand, with no sign-in run.
    sessions->session = std::make_unique<Session>();
    sessions->loginFinished = true;
    sessions->state = SessionManager::States::READY;
    ASSERT_TRUE(world.StepUntil([help] { return bool(help->popupFrame); })) << "the frame follows the session";
    PopupFrameController* frame = help->popupFrame.Get();
    // The nesting checked here is the help's frame root, then the popup frame, then the frame's
    // content root, and inside that the help's own content.
    EXPECT_TRUE(frame->transform()->IsChildOf(help->frameRoot->transform()));
    ASSERT_TRUE(frame->contentRoot);
    EXPECT_TRUE(help->contentRoot->transform()->IsChildOf(frame->contentRoot->transform())) << "the panel is wrapped";
    EXPECT_TRUE(help->contentRoot->activeSelf());
    ASSERT_TRUE(frame->buttonClose && frame->bottomBar && frame->framePanel);
    EXPECT_FALSE(frame->buttonClose->gameObject()->activeSelf());
    EXPECT_FALSE(frame->bottomBar->activeSelf());
    EXPECT_FLOAT_EQ(frame->framePanel->transform()->localPosition().y, 30.0f);
    EXPECT_TRUE(frame->showCloseButton) << "the close button is asked for, then hidden";
    EXPECT_FALSE(frame->backgroundPanel && frame->backgroundPanel->activeSelf()) << "the board stays tappable";
    EXPECT_EQ(help->TallyMarkCount(), 5) << "one tally group, not a second";
    EXPECT_EQ(help->tallyShown, std::vector<bool>(5, false));

    // Counts plays by tween name over a history shared by all tween controllers, which is why the
    // panel and its frame add up to two.
    const auto played = [](const char* name) {
        const std::vector<std::string>& history = UITweenController::PlayHistory();
        return std::count(history.begin(), history.end(), name);
    };
    // Building the scene and the frame may have played tweens of their own, so the history is
    // emptied before the counting starts.
    UITweenController::PlayHistory().clear();
    help->Show(nullptr, "Pick two gems", "Tap the gems.", 2, nullptr, false, false, false);
    ASSERT_TRUE(frame->val_Title);
    // The frame writes the title in capitals, so the text differs from the one passed in.
    EXPECT_EQ(frame->val_Title->text(), "PICK TWO GEMS");
    EXPECT_TRUE(frame->gameObject()->activeInHierarchy());
    EXPECT_EQ(played("ShowTween"), 2) << "the panel's and the frame's show";
    world.StepSeconds(0.5f);
    help->Hide();
    EXPECT_EQ(played("HideTween"), 2) << "the panel's and the frame's hide";
    world.StepSeconds(0.5f);

    help->ShowGemInfo("Ruby", "Deals 5 damage.", "");
    EXPECT_EQ(frame->val_Title->text(), "") << "gem information shows no title";
    // The history is not emptied again, so the numbers add up: two shows for the ability and two
    // for the gem information.
    EXPECT_EQ(played("ShowTween"), 4);
    help->HideGemInfo();
    EXPECT_EQ(played("HideTween"), 4);
}

// Adds nothing to the board fixture but a suite name. Ties are broken by a random draw, so the
// tests repeat a choice and gather the cells in a set, or check a rule that holds for every draw.
class ClassicCellChoice : public ClassicBoard {};

TEST_F(ClassicCellChoice, LinesAreChosenAtTheirFirstCellAndTheBoardIsLeftAsItWas) {
    // Without a match no gem is worth anything, so every line ties: each is drawn, always at its
    // cell in row 0 (a column) or column 0 (a row), even where that cell is empty.
    PZGameBoard* board = BoardFromPicture("..R./RGBY/..Y./..P.");
    // The picture is kept because choosing a line must not change the board, however many lines
    // are weighed.
    const std::string before = board->Picture();
    std::set<int> columns;
    // Four columns tie. If they are equally likely, the chance that one given column is missed in
    // forty draws is 0.75 to the 40th power, about 1 in 100,000.
    for (int i = 0; i < 40; ++i) {
        PZGameGridCell* column = AIPuzzleGameController::ChooseByKind(nullptr, "ChooseColumnAndDestroy", *board);
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->gridRow, 0);
        columns.insert(column->gridColumn);
        PZGameGridCell* row = AIPuzzleGameController::ChooseByKind(nullptr, "ChooseRowAndDestroy", *board);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->gridColumn, 0);
    }
    // All four columns come up, although three of them have no gem in row 0. An empty first cell
    // must not rule a line out.
    EXPECT_EQ(columns.size(), 4u);
    EXPECT_EQ(board->Picture(), before);
    CheckBoardConsistent(*board);
}

TEST_F(ClassicCellChoice, AnUnknownKindOrAnAreaTooLargeFallsBackToARandomGem) {
    PZGameBoard* board = BoardFromPicture("R./.B");
    // The two entry points differ here: choosing by kind gives null for a kind it does not know,
    // while choosing a cell turns that into a random gem.
    EXPECT_EQ(AIPuzzleGameController::ChooseByKind(nullptr, "SomethingElse", *board), nullptr);
    for (int i = 0; i < 10; ++i) {
        PZGameGridCell* cell = AIPuzzleGameController::ChooseCell(nullptr, "SomethingElse", *board);
        ASSERT_NE(cell, nullptr);
        // Half of the board's four cells are empty, so a fallback that drew from all cells would
        // be likely to hit an empty one within ten draws.
        EXPECT_NE(cell->block.Get(), nullptr);
    }
}

// A by-colour destroy only proposes gems of its colour (a Rainbow counts); the plain pick any gem.
TEST_F(ClassicCellChoice, AByColourPickProposesOnlyGemsOfItsColour) {
    PZGameBoard* board = BoardFromPicture("RGB/GWY/BGP");
    // Gathers the distinct cells over the draws. With red given, the set may hold just the R at
    // (0,0) and the W at (1,1); without a colour it must grow to all nine.
    std::set<std::pair<int, int>> byColour;
    std::set<std::pair<int, int>> plain;
    for (int i = 0; i < 60; ++i) {
        PZGameGridCell* cell =
            AIPuzzleGameController::ChooseByKind(nullptr, "ChooseGemsByColorAndDestroy", *board, GemType::Red);
        ASSERT_NE(cell, nullptr);
        byColour.insert({cell->gridColumn, cell->gridRow});
        cell = AIPuzzleGameController::ChooseByKind(nullptr, "ChooseGemsByColorAndDestroy", *board, GemType::None);
        ASSERT_NE(cell, nullptr);
        plain.insert({cell->gridColumn, cell->gridRow});
    }
    EXPECT_EQ(byColour, (std::set<std::pair<int, int>>{{0, 0}, {1, 1}})) << "the red gem and the rainbow";
    EXPECT_EQ(plain.size(), 9u) << "without a colour every gem ties";
    // There is no loot gem on this board, so the rainbow is the single candidate and one call
    // without a loop is enough.
    EXPECT_EQ(AIPuzzleGameController::ChooseByKind(nullptr, "ChooseGemsByColorAndDestroy", *board, GemType::Loot),
              board->GetGridCell(1, 1)) << "only the rainbow holds the loot bit";
}

// The picks reach the controller through the shared help and not as an argument, so the help must
// exist and hold the pick before the choice is made.
TEST_F(ClassicCellChoice, PickedCellsAreNoCandidatesAndABoardWithoutAnyGivesNone) {
    PZGameBoard* board = BoardFromPicture("R./..");
    Engine::GameObject* root = ScreenLayout::ScreenRoot("Hud", 10);
    AbilityHelp* help = AbilityHelp::Build(root->transform());
    // Prepares the help for one pick by the computer, without showing the panel.
    help->SetupForAI(1);
    help->AddSelectedGridCell(board->GetGridCell(0, 0), true, -1, false);
    // The one gem is already picked and the other three cells are empty, so the random fallback
    // finds nothing either. Callers must be ready for null.
    EXPECT_EQ(AIPuzzleGameController::ChooseCell(nullptr, "ChooseGemsAndDestroy", *board), nullptr);
}

TEST_F(ClassicCellChoice, AnAreaToShuffleIsTheFirstOfEqualValuesWithoutADraw) {
    PZGameBoard* board = BoardFromPicture(kEight);
    // With equal values everywhere the first area, at column 0 and row 0, has to win in each run.
    // A random draw among ties would soon give another cell.
    for (int i = 0; i < 5; ++i) {
        PZGameGridCell* cell = AIPuzzleGameController::ChooseByKind(nullptr, "ChooseAreaAndShuffle", *board);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->gridColumn, 0);
        EXPECT_EQ(cell->gridRow, 0);
    }
    EXPECT_EQ(board->Picture(), kEight);
}

TEST_F(ClassicCellChoice, CandidatesSortHigherValuesFirst) {
    using Item = AIPuzzleGameController::SortItem;
    // The result is negative when the first item goes first: 2 before 1 gives -1, 1 against 2
    // gives 1, and equal values give 0. The pair -1 and 0 shows that the order goes by signed
    // value, not by size.
    const struct {
        float a, b;
        int want;
    } cases[] = {{2, 1, -1}, {1, 2, 1}, {1.5f, 1.5f, 0}, {-1, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AIPuzzleGameController::CompareSortItems(Item{c.a, {}}, Item{c.b, {}}), c.want) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(AIPuzzleGameController::CoroutineRunner(), nullptr) << "no battle scene, no runner";
}

} // namespace
