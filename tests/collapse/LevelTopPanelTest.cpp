// The level's top panel as the level HUD builds it: the level number, the moves left with the
// low-moves warning that plays once each time the count steps onto its value, the star markers
// along the bar and the stars filled by the score, and the collected items less those in flight.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "PlayKit.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelHud.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/UiTesting.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"
#include "ui/tweens/UITweenController.h"

namespace {

using GXProto::BattleTopPanel;
using GXProto::GXGame;
using GXProto::GXGameBoard;

// Common set-up for the tests here: a small board in play, a driver with the level game as its
// host, and the HUD built round a top panel. Each test makes its own, sets fields on driver, game
// or board directly, then calls UpdatePanel and reads the widgets or the recorded "hud ..." lines.
struct Panel {
    Panel() {
        // The 20 moves are the base of the moves-left label; a test that adds extra moves counts
        // up from here.
        board = CollapseTest::BoardFromPicture<GXGameBoard>("RRG/GYP/BPY", ", \"maxMoves\": 20");
        driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
        game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
        // The host link is what ties the driver to this game object; the tests then steer the
        // level through the game's own fields.
        driver->SetHostHandler(game);
        // Without this the panel counts as outside a level: the level label is switched off and
        // its text is no longer written.
        game->inBattle = true;
        top = Engine::GameObject::Create("BattleTopPanel")->AddComponent<BattleTopPanel>();
        auto* goals = Engine::GameObject::Create("BattleGoalPanel")->AddComponent<GXProto::BattleGoalPanel>();
        // The goal panel is not kept in a member; tests that need it fetch it through
        // BattleGoalPanel::Instance().
        GXProto::BuildLevelHud(nullptr, top, goals);
        Engine::Testing::EnsureEventSystem();
    }
    // Declared first on purpose of order: members are built from the top down and destroyed from
    // the bottom up, so the world exists before the constructor body creates any object and
    // outlives the recorder.
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    // Plain pointers that Panel never deletes. They are filled in by the constructor body, after
    // the world and the recorder are ready.
    GXGameBoard* board = nullptr;
    GXProto::PZGame* driver = nullptr;
    GXGame* game = nullptr;
    BattleTopPanel* top = nullptr;
};

TEST(LevelTopPanel, TheLevelNumberHasTwoDigitsAndThePanelIsDrawnOnItsCanvas) {
    Panel p;
    for (const auto& [index, shown] : std::vector<std::pair<int, std::string>>{{0, "Level 01"}, {11, "Level 12"}, {99, "Level 100"}}) {
        // The index counts from zero and the label shows index + 1, padded to at least two digits:
        // 0 gives "01", 11 gives "12", and 99 gives "100", so a third digit is not cut off.
        p.driver->levelIndex = index;
        p.top->UpdatePanel();
        EXPECT_EQ(p.top->level->text(), shown);
    }
    // Checked first, because two null canvases would compare equal and let the next line pass.
    ASSERT_NE(p.top->GetComponentInParent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(p.top->level->GetComponentInParent<Engine::Canvas>(), p.top->GetComponentInParent<Engine::Canvas>());
    // The goal icons draw on the panel's canvas, where the collected pieces fly to, once they wake.
    for (const auto& icon : GXProto::BattleGoalPanel::Instance()->goalIcons) {
        icon->gameObject()->SetActive(true);
        EXPECT_EQ(icon->canvas(), p.top->GetComponentInParent<Engine::Canvas>());
    }
    // Outside a level the counters are off and keep their text.
    p.game->inBattle = false;
    // Index 3 would read "Level 04" if the label were still written, so the "Level 100" left by
    // the loop's last case shows that the text was not touched.
    p.driver->levelIndex = 3;
    p.top->UpdatePanel();
    EXPECT_FALSE(p.top->level->enabled());
    EXPECT_EQ(p.top->level->text(), "Level 100");
}

// Drives the label by setting turnCount by hand. The warning depends on the change from one update
// to the next and not on the count alone, so the order of the steps below matters.
TEST(LevelTopPanel, MovesLeftWarnOnceEachTimeTheyStepOntoTheLowValue) {
    Panel p;
    // Both tables live in shared instances, which is why the test unloads them again at its end.
    TableRows::Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"},
        {"CurrencyID": "HardCurrency"}, {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])");
    // LowMoveValue is the row this test turns on: the warning belongs to exactly 5 moves left.
    TableRows::Reload(GXProto::MiscParams::Instance(),
                      R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.5},
                          {"Parameter": "BattlePrepTalentWarning", "Value": 0.8}, {"Parameter": "LowMoveValue", "Value": 5}])");
    // Raises the limit from the board's 20 to 23, so the steps also show that extra moves count
    // towards the label and the warning.
    p.game->AddExtraMoves(3);
    const int low = GXProto::MiscParams::LowMoveValue();
    ASSERT_EQ(low, 5);
    // used becomes the driver's turnCount. shown is the expected label, or null when it is simply
    // max - used. warnings is the running total since the start of the test, not the number for
    // that step.
    struct Step {
        int used;
        const char* shown;
        int warnings;
    };
    const int max = 23;
    // With max 23 and low 5: 17 used shows 6 and is silent, 18 shows 5 and warns, 19 shows 4 and
    // is silent, and going back to 18 warns a second time. The last row uses 30 of 23 moves, and
    // the label stops at 0 instead of showing -7.
    const Step steps[] = {{0, "23", 0},
                          {max - low - 1, nullptr, 0},
                          {max - low, nullptr, 1},
                          {max - low, nullptr, 1}, // staying on the value warns no more
                          {max - low + 1, nullptr, 1},
                          {max - low, nullptr, 2}, // stepping back onto it warns again
                          {23, "0", 2},
                          {30, "0", 2}};
    for (const Step& s : steps) {
        p.driver->turnCount = s.used;
        p.top->UpdatePanel();
        EXPECT_EQ(p.top->movesLeft->text(), s.shown ? std::string(s.shown) : std::to_string(max - s.used)) << s.used;
        EXPECT_EQ(p.recorder.Count("hud lowmoves " + std::to_string(low)), s.warnings) << s.used;
    }
    // Still up because the loop never stepped the world, so no time has passed for the fade since
    // the second warning.
    EXPECT_TRUE(p.top->lowMovesText->gameObject()->activeSelf());
    EXPECT_NE(p.top->lowMovesText->text(), "");
    ASSERT_NE(p.top->lowMovesShowTween.Get(), nullptr);
    EXPECT_EQ(p.top->lowMovesShowTween->timesPlayed, 2) << "the warning's fade plays with each warning";
    // Long enough for the fade to run out and switch the text's object off.
    p.world.StepSeconds(2.5f);
    EXPECT_FALSE(p.top->lowMovesText->gameObject()->activeSelf()) << "the warning fades away";
    // Stepping onto the value in the bonus stage warns nothing.
    p.game->gameState = GXGame::GameState::BonusStage;
    // First 6 left, then 5: the same step that warned in the table, so only the bonus stage can
    // account for the silence.
    p.driver->turnCount = max - low - 1;
    p.top->UpdatePanel();
    p.driver->turnCount = max - low;
    p.top->UpdatePanel();
    EXPECT_EQ(p.recorder.Count("hud lowmoves " + std::to_string(low)), 2);
    EXPECT_EQ(p.top->lowMovesShowTween->timesPlayed, 2);
    EXPECT_FALSE(p.top->lowMovesText->gameObject()->activeSelf());
    // Back in an ordinary turn, so that the next check rests on the negative count and not on the
    // bonus stage.
    p.game->gameState = GXGame::GameState::Turn;
    // A negative turn count leaves the label empty and warns nothing.
    p.driver->turnCount = -1;
    p.top->UpdatePanel();
    EXPECT_EQ(p.top->movesLeft->text(), "");
    // Counted without the value on the end, so a warning for any number of moves would show up
    // here.
    EXPECT_EQ(p.recorder.Count("hud lowmoves "), 2);
    // Takes the rows out of the shared instances so that they do not carry over into other tests.
    GXProto::MiscParams::Instance().Unload();
    CurrencyDataManager::Instance().Unload();
}

// The add-moves power aims at the moves-left label and gives its moves to the level.
TEST(LevelTopPanel, TheAddMovesPowerTargetsTheMovesLeftLabel) {
    Panel p;
    // The registry makes scripts by name, so the names have to be registered before Create is
    // called.
    GXPowerScripts::RegisterAll();
    auto made = AbilityTriggerScriptRegistry::Create("AddMoves");
    // The registry hands back the general script type, while GetTargets is called on
    // GXPowerScript; the cast gives null if "AddMoves" were some other kind of script.
    auto* script = dynamic_cast<GXPowerScript*>(made.get());
    ASSERT_NE(script, nullptr);
    AbilityTriggerScript::ParameterValues values;
    // The first value is the number of moves to give. Nothing else adds moves in this test, so
    // ExtraMoves ends at exactly 2.
    values.vals[0] = 2;
    const GXPowerScript::Targets targets = script->GetTargets(values);
    ASSERT_EQ(targets.size(), 1u);
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must
    // match exactly: a target stored as another pointer type, even a base class, would fail here.
    const auto* label = std::any_cast<Engine::TextLabel*>(&targets.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(*label, p.top->movesLeft.Get());
    script->Trigger(values);
    EXPECT_EQ(p.game->ExtraMoves, 2);
}

TEST(LevelTopPanel, StarMarkersSitAlongTheBarAndTheScoreFillsThem) {
    Panel p;
    // The scores must be in place before SetupPanel, which sets the markers out from them.
    p.board->useOverrideStarScores = true;
    p.board->overrideStarScores = {1000, 2000, 3000};
    p.top->SetupPanel();
    ASSERT_EQ(p.top->starIcons.size(), 3u);
    // The marker positions expected below hold only for a bar of this width.
    ASSERT_FLOAT_EQ(p.top->starSlider->gameObject()->GetComponent<Engine::RectTransform>()->rect().width, 300);
    // Measured from the middle of a 300 wide bar whose right end is the last star's score: x =
    // -150 + 300 * score / 3000. So 1000 gives -50, 2000 gives 50 and 3000 gives 150.
    const float expected[] = {-50, 50, 150};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(p.top->starIcons[i]->anchoredPosition().x, expected[i]) << i;
    }
    struct Case {
        int score;
        float fill;
        int filled;
    };
    // The fill is score / 3000, so 1500 gives 0.5. A star fills when its score is reached, not
    // passed: 3000 fills all three and 1999 only the first. The last case goes down from 3000, so
    // stars must empty again too.
    for (const Case& c : {Case{0, 0, 0}, Case{1500, 0.5f, 1}, Case{3000, 1, 3}, Case{1999, 1999.0f / 3000, 1}}) {
        p.board->score = c.score;
        p.top->UpdatePanel();
        EXPECT_FLOAT_EQ(p.top->starSlider->value(), c.fill) << c.score;
        // Each star has a filled and an empty picture, and exactly one of the two is on.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(p.top->starFilledImages[i]->gameObject()->activeSelf(), i < c.filled) << c.score << " " << i;
            EXPECT_EQ(p.top->starEmptyImages[i]->gameObject()->activeSelf(), i >= c.filled) << c.score << " " << i;
        }
        EXPECT_EQ(p.top->score->text(), std::to_string(c.score));
    }
    // One line per change of the filled count: 1, 3, then 1 again.
    EXPECT_EQ(p.recorder.Count("hud stars "), 3);
}

TEST(LevelTopPanel, CollectedItemsLeaveOutThoseStillFlying) {
    Panel p;
    // Three items are collected and one trail is still under way, so the label reads 3 - 1 = 2.
    p.game->collectedSpawnItemIndices = {0, 1, 2};
    Engine::GameObject* flying = Engine::GameObject::Create("ItemTrail");
    p.top->itemCounter->AddDelayedDestroyingObj(flying, true);
    p.top->UpdatePanel();
    EXPECT_EQ(p.top->collected->text(), "2");
    // Nothing tells the panel that the trail has landed; once its object is destroyed, the next
    // update no longer takes it off the count.
    Engine::Object::DestroyImmediate(flying);
    p.top->UpdatePanel();
    EXPECT_EQ(p.top->collected->text(), "3");
    // One line for the change to 2 and one for the change to 3. It is checked before the restart
    // below, which changes the count again.
    EXPECT_EQ(p.recorder.Count("hud items "), 2);
    // After a restart, before the level is back in play, the count and the stars follow at once.
    p.board->useOverrideStarScores = true;
    // A score of 250 passes the first two of these, so the restart has filled stars and a
    // part-filled bar to clear.
    p.board->overrideStarScores = {100, 200, 300};
    p.top->SetupPanel();
    p.board->score = 250;
    p.top->UpdatePanel();
    // Unlike the level number, which keeps its old text while this is off, the item count and the
    // stars must still be brought back to zero.
    p.game->inBattle = false;
    p.game->collectedSpawnItemIndices.clear();
    p.board->score = 0;
    p.top->UpdatePanel();
    EXPECT_EQ(p.top->collected->text(), "0");
    EXPECT_FLOAT_EQ(p.top->starSlider->value(), 0);
    EXPECT_FALSE(p.top->starFilledImages[0]->gameObject()->activeSelf());
}

TEST(LevelTopPanel, TheItemDialogShowsTheItemsOrANoteAndClosesByItselfAfterFiveSeconds) {
    Panel p;
    p.world.Step(2);
    ASSERT_TRUE(Engine::Testing::Tap(p.top->collectedItemRoot.Get()));
    p.world.Step();
    ASSERT_TRUE(p.top->IsItemDialogOpen());
    EXPECT_TRUE(p.top->itemNoItemRoot->activeSelf()) << "nothing collected: the note";
    EXPECT_FALSE(p.top->itemTitleText->activeSelf());
    EXPECT_FALSE(p.top->itemScrollerRoot->activeSelf());
    p.world.StepSeconds(3);
    // This click comes 3 s after opening. If it started the five seconds afresh, the dialog would
    // stay up until 8 s; instead it is gone by the check at about 5.3 s.
    p.top->OnClickCollectedItemButton();  // while open: the first close stands
    p.world.StepSeconds(2.3f);
    EXPECT_FALSE(p.top->IsItemDialogOpen()) << "closed 5 s after it opened";

    // With something collected, the title and the list take the place of the note.
    p.game->collectedSpawnItemIndices = {0, 1};
    p.top->OnClickCollectedItemButton();
    p.world.Step();
    ASSERT_TRUE(p.top->IsItemDialogOpen());
    EXPECT_TRUE(p.top->itemScrollerRoot->activeSelf()) << "the items";
    EXPECT_TRUE(p.top->itemTitleText->activeSelf());
    EXPECT_FALSE(p.top->itemNoItemRoot->activeSelf());
    ASSERT_TRUE(Engine::Testing::Tap(Engine::GameObject::Find("CollectedItemDialogClose")));
    // Covers the fade-out, since the dialog counts as open until that has finished.
    p.world.StepSeconds(0.3f);
    EXPECT_FALSE(p.top->IsItemDialogOpen());
    // Runs past the moment when the automatic close of the dialog just shut by hand would have
    // come due, so a close left pending would have had its effect before the next opening.
    p.world.StepSeconds(5);
    p.top->OnClickCollectedItemButton();
    p.world.Step();
    EXPECT_TRUE(p.top->IsItemDialogOpen()) << "a stopped close lets it open again";
}

// A tap on the counter while the dialog fades out opens nothing, and a later open is not cut
// short by the earlier fade's end.
TEST(LevelTopPanel, TheItemDialogStaysClosingWhileItFadesOut) {
    Panel p;
    p.world.Step(2);
    // The dialog can be closed by its timer or by hand, and both ways have to hold off clicks
    // during the fade. The second pass reuses the same panel.
    for (const bool byItself : {false, true}) {
        p.top->OnClickCollectedItemButton();
        p.world.Step();
        ASSERT_TRUE(p.top->IsItemDialogOpen()) << byItself;
        if (byItself) {
            // Just beyond the five seconds, so the timer has fired and the fade has begun but not
            // ended.
            p.world.StepSeconds(5.05f);
        } else {
            p.top->OnClickCloseItemDialoge();
        }
        p.world.StepSeconds(0.05f);
        // The tween's count carries on through both passes, so it is compared with its value just
        // before the tap and not with a fixed number.
        const int shows = p.top->showCollectedItem->timesPlayed;
        ASSERT_TRUE(Engine::Testing::Tap(p.top->collectedItemRoot.Get())) << byItself;
        EXPECT_EQ(p.top->showCollectedItem->timesPlayed, shows)
            << byItself << ": no new show during the fade";
        // Lets the fade finish; only then does a click open the dialog again.
        p.world.StepSeconds(0.3f);
        EXPECT_FALSE(p.top->IsItemDialogOpen()) << byItself;
        p.top->OnClickCollectedItemButton();
        // Much longer than the fade, so if the end of the earlier one could still close the
        // dialog, it would have done so by now.
        p.world.StepSeconds(1);
        EXPECT_TRUE(p.top->IsItemDialogOpen()) << byItself << ": open again after the fade";
        // Leaves the dialog closed and faded out, which the next pass needs to start from.
        p.top->OnClickCloseItemDialoge();
        p.world.StepSeconds(0.3f);
    }
}

TEST(LevelTopPanel, ClickCatchersRunTheSharedCallbackAtTheirAlpha) {
    Panel p;
    p.world.Step(2);
    Engine::Image* background = p.top->backgroundClickDetector.Get();
    Engine::Image* fullscreen = p.top->fullscreenClickDetector.Get();
    ASSERT_NE(background, nullptr);
    ASSERT_NE(fullscreen, nullptr);
    EXPECT_FALSE(background->gameObject()->activeSelf()) << "both start off";
    EXPECT_FALSE(fullscreen->gameObject()->activeSelf());
    int first = 0, second = 0;
    // A copy taken before the call, since enabling the catcher writes its alpha into the image's
    // colour.
    const Engine::Color before = background->color();
    p.top->EnableBackgroundClickDetector(true, [&] { ++first; }, 0.5f);
    EXPECT_FLOAT_EQ(background->color().a, 0.5f);
    EXPECT_EQ(background->color().r, before.r) << "the colour is kept";
    ASSERT_TRUE(Engine::Testing::Tap(background->gameObject()));
    EXPECT_EQ(first, 1);
    p.top->EnableFullScreenClickDetector(true, [&] { ++second; }, 0.75f);
    ASSERT_TRUE(Engine::Testing::Tap(fullscreen->gameObject()));
    // The background catcher is still switched on, so it has a screen point to aim at. The tap
    // there raises second from 1 to 2 and leaves first at 1.
    const auto point = Engine::Testing::ScreenPointOf(background->gameObject());
    ASSERT_TRUE(point.has_value());
    Engine::Testing::TapAt(*point);  // covered: the tap lands on the full-screen catcher
    p.world.Step();
    EXPECT_EQ(first, 1) << "one callback field: the second replaced the first";
    EXPECT_EQ(second, 2);
    p.top->EnableFullScreenClickDetector(false, {}, 0.75f);
    p.top->EnableBackgroundClickDetector(false, {}, 0.75f);
    EXPECT_FALSE(fullscreen->gameObject()->activeSelf());
    p.top->ShowTapToSkipPrompt(true);
    EXPECT_TRUE(p.top->tapToSkipPrompt->gameObject()->activeSelf());
}

// A press passes three gates in turn: the driver must be in Play, the level must take input, and a
// power must be charged. The test opens them one at a time.
TEST(LevelTopPanel, TheTriggerButtonActsOnlyInPlayAndAnUnusablePowerTellsWhatItDoes) {
    Panel p;
    p.world.Step(2);
    // The puzzle state alone stops this press, before the level's state or the power comes into
    // it.
    p.driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Ready);
    p.top->OnTriggerAbility();
    EXPECT_FALSE(p.top->IsAbilityDialogOpen()) << "outside Play nothing happens";
    p.driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play);
    p.game->gameState = GXGame::GameState::TurnLose;
    p.top->OnTriggerAbility();
    EXPECT_FALSE(p.top->IsAbilityDialogOpen()) << "nor while the level takes no input";
    p.game->gameState = GXGame::GameState::Turn;
    p.top->OnTriggerAbility();
    // The test gives the game no levelPowerState, so there is no charge to spend and the press
    // opens the dialog.
    EXPECT_TRUE(p.top->IsAbilityDialogOpen()) << "no charged power: its dialog instead";
    ASSERT_TRUE(Engine::Testing::Tap(Engine::GameObject::Find("AbilityDialogClose")));
    p.world.StepSeconds(0.3f);
    EXPECT_FALSE(p.top->IsAbilityDialogOpen()) << "faded out";
    EXPECT_EQ(p.top->showAbilityDialogTrigger->timesPlayed, 1);
    EXPECT_EQ(p.top->hideAbilityDialogTrigger->timesPlayed, 1);
    // Out of range or empty boost tweens are skipped.
    p.top->StartBoostTween(-1);
    // No expectation follows: the check is that both calls return.
    p.top->StartBoostTween(3);
}

// The charge reaching the cost brings the button in (the gauge gives way, the ready glow shows);
// a press in play with the power charged uses it and takes the button away.
TEST(LevelTopPanel, AChargedPowerShowsTheTriggerButtonAndAPressUsesIt) {
    Panel p;
    p.world.Step(2);
    p.top->SetupPanel();
    ASSERT_TRUE(p.top->powerChargeRoot->activeSelf()) << "the gauge is up for the level";
    const Engine::Json::Value value = Engine::Json::Parse(
        R"({"PowerID": "P", "ChargeGemType": "Red", "Cost": 3, "PowerScript": "AddMoves"})");
    // The test owns this row and the power state is given only a plain pointer to it, so the row
    // has to outlive the state.
    auto row = std::make_unique<GXProto::PowerData>();
    row->Populate(&value.as_object());
    p.game->levelPowerState = std::make_shared<GXProto::PowerState>(row.get());
    // The cost is 3: a charge of 2 leaves the button hidden, and the 1 added next reaches it
    // exactly. No UpdatePanel call comes between, so adding charge itself brings the button in.
    p.game->levelPowerState->AddPowerCharge(2);
    EXPECT_FALSE(p.top->IsAbilityTriggerButtonShown()) << "below the cost";
    p.game->levelPowerState->AddPowerCharge(1);
    ASSERT_TRUE(p.top->IsAbilityTriggerButtonShown());
    // Looked up while the button is up and kept, so that its object can still be checked after it
    // has been switched off.
    Engine::GameObject* button = Engine::GameObject::Find(BattleTopPanel::kTriggerButtonName);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(p.top->showAbilityTrigger->timesPlayed, 1);
    EXPECT_EQ(p.top->hideAbilityGauge->timesPlayed, 1);
    EXPECT_TRUE(p.top->readyVFX->activeSelf());
    p.top->ShowAbilityTriggerButton();
    EXPECT_EQ(p.top->showAbilityTrigger->timesPlayed, 1) << "already up: nothing replays";
    p.world.StepSeconds(0.3f);
    EXPECT_FALSE(p.top->powerChargeRoot->activeSelf()) << "the gauge faded out";

    // Both states are needed, or the press would be ignored and the power kept.
    p.driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play);
    p.game->gameState = GXGame::GameState::Turn;
    p.top->OnTriggerAbility();
    EXPECT_EQ(p.game->powerUseCount, 1);
    // The button stops counting as shown at once, while its object stays active until the fade has
    // ended.
    EXPECT_FALSE(p.top->IsAbilityTriggerButtonShown());
    EXPECT_FALSE(p.top->IsAbilityDialogOpen());
    EXPECT_EQ(p.top->hideAbilityTrigger->timesPlayed, 1);
    p.top->HideAbilityTriggerButton();
    EXPECT_EQ(p.top->hideAbilityTrigger->timesPlayed, 1) << "fading out already";
    p.world.StepSeconds(0.3f);
    EXPECT_FALSE(button->activeSelf()) << "switched off once faded";
    // The row is declared after the panel and so is destroyed before it; dropping the state here
    // keeps the game from holding one that points to a row already gone.
    p.game->levelPowerState.reset();
}

TEST(LevelTopPanel, TheSettingsButtonOnlyClicks) {
    Panel p;
    p.world.Step(2);
    OrvCore::OrvSoundPlayer::ResetCounts();
    // A starting size rather than an assumed empty list, so the check is that the tap adds exactly
    // one clip.
    const std::size_t heard = OrvCore::OrvSoundPlayer::heardClips().size();
    ASSERT_NE(p.top->settingsButton.Get(), nullptr);
    ASSERT_TRUE(Engine::Testing::Tap(p.top->settingsButton->gameObject()));
    ASSERT_EQ(OrvCore::OrvSoundPlayer::heardClips().size(), heard + 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::heardClips().back(), OrvCore::OrvSoundPlayer::kClickClip1);
    // The tap has no effect on the panel's own dialogs.
    EXPECT_FALSE(p.top->IsItemDialogOpen());
    EXPECT_FALSE(p.top->IsAbilityDialogOpen());
}

TEST(LevelTopPanel, ThePowerUpBannerGoesUpThroughThePanelUntilTheMatchIsOver) {
    Panel p;
    GXProto::TempAbilityHelp::Get();
    p.world.Step(2);
    EXPECT_FALSE(p.top->abilityHelpShown());
    // The same call is made twice with only this flag changed, so the flag alone decides whether
    // the banner goes up.
    p.game->isMatchOver = true;
    p.top->ShowAbilityHelp("Tap a gem", "", 1, {}, false, false, false);
    EXPECT_FALSE(p.top->abilityHelpShown()) << "the match is over";
    p.game->isMatchOver = false;
    p.top->ShowAbilityHelp("Tap a gem", "", 1, {}, false, false, false);
    EXPECT_TRUE(p.top->abilityHelpShown());
    // Read from the shared banner itself, which shows that the panel passes the message on rather
    // than only noting that help is up.
    EXPECT_EQ(GXProto::TempAbilityHelp::Instance()->abilityHelpMessage->text(), "Tap a gem");
    p.top->HideAbilityHelp();
    EXPECT_FALSE(p.top->abilityHelpShown());
}

// The HUD wires each goal icon before it wakes, so the icon knows its picture's frame.
TEST(LevelTopPanel, TheHudsGoalIconsWakeWithTheirParts) {
    Panel p;
    GXProto::BattleGoalPanel* goals = GXProto::BattleGoalPanel::Instance();
    ASSERT_FALSE(goals->goalIcons.empty());
    GXProto::GXGameGoal::GoalInfo reds;
    reds.goalType = GXProto::GXGameGoal::GoalType::ClearPieces;
    reds.gemType = GXProto::GemType::Red;
    reds.gemCount = 3;
    // The goals are put on the board after the HUD was built, so the icons show nothing of them
    // until UpdateGoalIcons reads the board.
    p.board->goals = {reds};
    p.board->useGoals = true;
    goals->UpdateGoalIcons();
    GXProto::BattleGoalIcon* icon = goals->goalIcons[0].Get();
    // The frame was recorded by the icon itself; the test never sets it.
    EXPECT_FLOAT_EQ(icon->origImageRect.width, 70);
    EXPECT_FLOAT_EQ(icon->origImageRect.height, 70);
    EXPECT_EQ(icon->quantity->text(), "3");
    EXPECT_NE(icon->goalCompleteSound, nullptr);
    // There is one goal, so only the first icon is used and the next one is switched off.
    EXPECT_FALSE(goals->goalIcons[1]->gameObject()->activeSelf());
}

} // namespace
