// The basketball match's HUD: the clock's texts and roll, the banner rules, the action bar's
// caption, readout, pips and notches, the count-down player, the flights the match waits on, the
// status-effect row's overflow, the period views' texts and their waits on art, the template's
// required tweens, and the consumable bubble's placement and its none-left path.
#include <gtest/gtest.h>

#include "content/fx/ParticleCanvasController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityState.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/effects/StatusEffectInfo.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/ui/StatusEffectTiles.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "collapse/ObstacleKit.h"
#include "collapse/PlayKit.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "HudTesting.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/frontend/PlayPreMatchTabScreen.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/BattleHudGameSimulationView.h"
#include "modes/basketball/hud/BattleHudPeriodViews.h"
#include "modes/basketball/hud/BattleHudStatusEffectView.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/hud/VRNMomentumBar.h"
#include "modes/basketball/match/BasketballMode.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "server/HXSettings.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Hud = BattleHudControllerVRN;
using Moment = BattleGameVRN::MatchMoment;

// The English texts the HUD reads.
class HudTexts : public HudTesting::EnglishTexts {
public:
    // The placeholders are escaped for the XML sheet and read <val> once parsed, so 3 points come
    // out as 3 POINTS. A test that checks a translated text needs its key in this list.
    HudTexts()
        : EnglishTexts("<entry name=\"!!BATTLE_POINTS_VALUE\">&lt;val&gt; POINTS</entry>"
                       "<entry name=\"!!BATTLE_DEFENSE_BAR\">DEFEND</entry>"
                       "<entry name=\"!!MATCH_MOMENT_WINNING_SHOT\">WINNING SHOT</entry>"
                       "<entry name=\"!!MATCH_MOMENT_TAKE_THE_LEAD\">TAKE THE LEAD</entry>"
                       "<entry name=\"!!QUICKSTART_DOWN_BY_X\">Down by &lt;val&gt;</entry>"
                       "<entry name=\"!!QUICKSTART_UP_BY_X\">Up by &lt;val&gt;</entry>"
                       "<entry name=\"!!QUICKSTART_TIED\">Tied</entry>"
                       "<entry name=\"!!QUICKSTART_X_TIME_REMAINING\">&lt;val&gt; left</entry>"
                       "<entry name=\"!!OVERTIME\">Overtime</entry>"
                       "<entry name=\"!!PLAY_GAME_PERIOD\">Play the &lt;val&gt; period</entry>"
                       "<entry name=\"!!CONTINUE\">Continue</entry>"
                       "<entry name=\"!!ABILITY_PHASE_OFFENSE\">Offense</entry>") {}
};

using HudTesting::JourneyLines;

// Counts the captured lines that contain the text anywhere, whatever their level, and counts a
// line once even if the text occurs in it twice. Passing the start of a message, such as DATA
// ERROR, therefore counts a whole family of errors.
int Errors(const Engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines) {
        n += line.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// Adding the RectTransform gives the object its UI transform. The tests rely on this when they
// cast transform() to a RectTransform, so a rectangle must not be taken from an object made
// without this helper.
Engine::GameObject* UiObject(const std::string& name, Engine::Transform* parent = nullptr) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::RectTransform>();
    return go;
}

// The label is returned as its base type, but the component is an OrvRichGlyphLabel. A field that
// wants the rich type has to fetch it from the object again, as the status-effect tile does.
Engine::TextLabel* Label(const std::string& name, Engine::Transform* parent) {
    return UiObject(name, parent)->AddComponent<RGlyph::OrvRichGlyphLabel>();
}

// A group with one position tween of that length, built inactive and then woken.
UITweenController* Tween(Engine::Transform* parent, float seconds) {
    auto* holder = UiObject("Tween", parent);
    // The holder stays inactive while the group and its tween are put together, so both wake with
    // the target and duration already set. Waking the group first would let it start without its
    // tween.
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    group->DisableInput = false;
    auto* t = holder->AddComponent<TweenPosition>();
    t->target.Reset(static_cast<Engine::RectTransform*>(UiObject("Moved", holder->transform())->transform()));
    t->duration = seconds;
    holder->SetActive(true);
    return group;
}

// ---- clocks -------------------------------------------------------------------------------------------------

TEST(HudClock, TheTextFollowsTheClockRules) {
    struct Case {
        float seconds;
        bool split;
        bool avoidZero;
        const char* text;
    };
    // Whole seconds are cut, not rounded: 7.9 shows 0:07 and 696 shows 11:36. Avoiding zero lifts
    // a time that is left but too small to show, so 0.4 reads 0:01, while a real 0 stays 0:00. The
    // split form shows tenths, 5.26 as 05.3. Negative and NaN times show 0:00.
    for (const Case c : {Case{0.4f, false, true, "0:01"}, Case{0, false, true, "0:00"}, Case{0.04f, true, true, "00.1"},
                         Case{24, true, true, "24.0"}, Case{5.26f, true, true, "05.3"}, Case{720, false, true, "12:00"},
                         Case{7.9f, false, true, "0:07"}, Case{24, false, true, "0:24"}, Case{0.4f, false, false, "0:00"},
                         Case{696, false, true, "11:36"}, Case{-3, false, true, "0:00"},
                         Case{std::numeric_limits<float>::quiet_NaN(), false, true, "0:00"}}) {
        EXPECT_EQ(GameClockTile::FormatSeconds(c.seconds, c.split, c.avoidZero), c.text)
            << c.seconds << (c.split ? " split" : "") << (c.avoidZero ? " avoiding zero" : "");
    }
    // The roll lasts as many seconds as the clock moves, held between 0.1 and 0.8. A step of 24 s
    // is cut to 0.8, a step of 0.05 s is raised to 0.1, and a step of 0.3 s takes 0.3.
    EXPECT_FLOAT_EQ(GameClockTile::RollDuration(720, 696), 0.8f);
    EXPECT_FLOAT_EQ(GameClockTile::RollDuration(10, 9.95f), 0.1f);
    EXPECT_NEAR(GameClockTile::RollDuration(10, 9.7f), 0.3f, 1e-5);
}

TEST(HudClock, ARollTakesEightTenthsAndANewValueRestartsItFromTheShownTime) {
    Engine::Testing::World world;
    JourneyLines journey;
    auto* go = UiObject("Clock");
    auto* clock = go->AddComponent<GameClockTile>();
    clock->val_Time = Label("Time", go->transform());
    clock->logsJourney = true;
    // Set without animation, the time is shown and logged at once. This gives the roll below a
    // known start and leaves one line in the journey to count from.
    clock->SetSecondsRemaining(720, false);
    EXPECT_EQ(clock->val_Time->text(), "12:00");
    EXPECT_EQ(journey.Count("basketball hud clock 12:00"), 1);
    clock->SetSecondsRemaining(696, true);
    EXPECT_TRUE(clock->IsTweening());
    world.StepSeconds(0.4f);
    EXPECT_TRUE(clock->IsTweening());
    // Half way through a 0.8 s roll from 720 to 696 the clock stands near 708. The limits of 701
    // and 715 leave room for frame length, yet still rule out a clock that jumped to either end.
    const float halfway = clock->secondsDisplayed;
    EXPECT_LT(halfway, 715);
    EXPECT_GT(halfway, 701);
    EXPECT_EQ(journey.Count("basketball hud clock "), 1) << "nothing is logged while the clock rolls";
    // A second value restarts the roll from the time shown, for the whole duration again.
    clock->SetSecondsRemaining(600, true);
    // The new roll starts near 708 and gets the full 0.8 s: it is still going at 0.7 s and over at
    // 0.85 s. Had it kept the first roll's start time, 0.4 s earlier, it would already have ended
    // by the first check.
    world.StepSeconds(0.7f);
    EXPECT_TRUE(clock->IsTweening());
    EXPECT_LT(clock->secondsDisplayed, halfway);
    world.StepSeconds(0.15f);
    EXPECT_FALSE(clock->IsTweening());
    EXPECT_EQ(clock->val_Time->text(), "10:00");
    EXPECT_EQ(journey.Count("basketball hud clock 10:00"), 1);
    // The value 696 was replaced before its roll ended, so the clock did not come to rest on 11:36
    // and nothing was logged for it.
    EXPECT_EQ(journey.Count("basketball hud clock 11:36"), 0);
    // A clock with time left never reads zero, even mid-roll.
    clock->SetSecondsRemaining(0.3f, true);
    world.StepSeconds(1);
    EXPECT_EQ(clock->val_Time->text(), "0:01");
    // Hidden mid-roll, its roll stops with it: nothing waiting on the clock waits for ever.
    clock->SetSecondsRemaining(300, true);
    world.StepSeconds(0.2f);
    ASSERT_TRUE(clock->IsTweening());
    // An inactive object gets no more updates, so a roll left marked as running could not finish.
    // Anything that polls IsTweening would then wait on it, which is why hiding has to end the
    // roll.
    go->SetActive(false);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(clock->IsTweening());
}

TEST(HudClock, ANegativeOrNaNTimeIsADataErrorAndShowsZero) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    auto* go = UiObject("Clock");
    auto* clock = go->AddComponent<GameClockTile>();
    clock->val_Time = Label("Time", go->transform());
    clock->SetSecondsRemaining(-5, true);
    world.StepSeconds(1);
    EXPECT_EQ(clock->val_Time->text(), "0:00");
    // NaN needs its own check in the clock, since each ordered comparison with NaN is false and a
    // plain test for below zero lets it through. It is set without animation here, while the
    // negative time above goes through the animated path.
    clock->SetSecondsRemaining(std::numeric_limits<float>::quiet_NaN(), false);
    EXPECT_EQ(clock->val_Time->text(), "0:00");
    EXPECT_FALSE(clock->IsTweening());
    // One error for each bad value. The frames stepped after the first one must not report it
    // again.
    EXPECT_EQ(Errors(log, "DATA ERROR: clock set to"), 2);
}

// ---- banners and categories -----------------------------------------------------------------------------------

TEST(HudBanners, TheTwoLineSplitAndTheMomentTable) {
    struct Split {
        const char* text;
        const char* top;
        const char* bottom;
    };
    // Without a <br> the text is split at its first space, so TAKE THE LEAD gives TAKE and THE
    // LEAD. With one, only the breaks count: FIRST LINE keeps its space, and a third line is
    // dropped. One word fills the top line and leaves the bottom one empty.
    for (const Split c : {Split{"WINNING SHOT", "WINNING", "SHOT"}, Split{"TAKE THE LEAD", "TAKE", "THE LEAD"},
                          Split{"OVERTIME", "OVERTIME", ""}, Split{"ONE<br>TWO<br>THREE", "ONE", "TWO"},
                          Split{"FIRST LINE<br>SECOND", "FIRST LINE", "SECOND"}, Split{"", "", ""}}) {
        const auto lines = Hud::SplitBannerLines(c.text);
        EXPECT_EQ(lines[0], c.top) << c.text;
        EXPECT_EQ(lines[1], c.bottom) << c.text;
    }
    EXPECT_EQ(Hud::MomentKey(Moment::none), "");
    EXPECT_EQ(Hud::MomentKey(Moment::playerCouldTakeLead), "!!MATCH_MOMENT_TAKE_THE_LEAD");
    EXPECT_EQ(Hud::MomentKey(Moment::opponentCouldTakeLead), "!!MATCH_MOMENT_DEFEND_THE_LEAD");
    EXPECT_EQ(Hud::MomentKey(Moment::playerCouldWinGame), "!!MATCH_MOMENT_WINNING_SHOT");
    EXPECT_EQ(Hud::MomentKey(Moment::opponentCouldWinGame), "!!MATCH_MOMENT_LAST_STAND");
    EXPECT_EQ(Hud::MomentKey(Moment::playerCouldTieGame), "!!MATCH_MOMENT_TYING_SHOT");
    EXPECT_EQ(Hud::MomentKey(Moment::opponentCouldTieGame), "!!MATCH_MOMENT_LAST_STAND_TIE");
    EXPECT_EQ(Hud::MomentKey(Moment::lastPlay), "!!MATCH_MOMENT_LAST_PLAY");
    // A value outside the enum has no entry and gives an empty key, the same as no moment at all,
    // instead of reaching past the table.
    EXPECT_EQ(Hud::MomentKey(Moment(9)), "");
}

TEST(HudBanners, MoveCountCategoriesDifferByTurn) {
    struct Case {
        int moves;
        bool user;
        int category;
    };
    // On the user's turn 3 moves are still low and 4 are many; on the opponent's turn 1 is low and
    // 2 are already many. A count below zero is treated as none left.
    for (const Case c : {Case{0, true, 0}, Case{0, false, 0}, Case{3, true, 1}, Case{4, true, 2}, Case{1, false, 1},
                         Case{2, false, 2}, Case{-1, true, 0}}) {
        EXPECT_EQ(Hud::MoveCountCategory(c.moves, c.user), c.category) << c.moves << (c.user ? " user" : " opponent");
    }
}

// ---- the built HUD ------------------------------------------------------------------------------------------------

TEST(HudTemplate, TheBuiltHudHasEveryRequiredPartAndItsBannerSplitsAndHides) {
    Engine::Testing::World world;
    HudTexts texts;
    JourneyLines journey;
    // The log is captured before the HUD is built, so errors reported while its parts wake are
    // counted too.
    Engine::LogCapture log;
    Hud* hud = Hud::Build();
    world.Step();
    EXPECT_TRUE(hud->HasRequiredTweens());
    EXPECT_EQ(Errors(log, "DATA ERROR"), 0);
    ASSERT_TRUE(hud->scoreboard);
    EXPECT_EQ(hud->scoreboard->scoreboardTiles.size(), 2u);
    EXPECT_EQ(hud->statusEffectViews.size(), 2u);
    EXPECT_TRUE(hud->TryShowPhaseFeedbackBanner(Moment::playerCouldWinGame));
    // Returning false tells the caller that no banner came up. The journey still holds a single
    // banner line afterwards, so the empty moment did not log one either.
    EXPECT_FALSE(hud->TryShowPhaseFeedbackBanner(Moment::none));
    EXPECT_EQ(journey.Count("basketball banner !!MATCH_MOMENT_WINNING_SHOT"), 1);
    EXPECT_EQ(journey.Count("basketball banner "), 1);
    EXPECT_EQ(hud->val_QXLBannerTopLine->text(), "WINNING");
    EXPECT_EQ(hud->val_QXLBannerBottomLine->text(), "SHOT");
    EXPECT_TRUE(hud->QXLBannerRoot->activeSelf());
    EXPECT_TRUE(hud->AnyBannerShowing());
    // 2.2 s is long enough for the banner to come in, stand and leave. Being inactive at the end
    // matters as well as being faded, because the checks above use the root's active state as the
    // sign of a shown banner.
    world.StepSeconds(2.2f);
    EXPECT_FALSE(hud->AnyBannerShowing());
    EXPECT_FALSE(hud->QXLBannerRoot->activeSelf()) << "the hide tween switches the banner off";
    // Toggles that match the state change nothing and call nothing back.
    int calls = 0;
    // The scoreboard is already up and the flash already down, so both calls ask for the present
    // state. Their callbacks are dropped, so a caller must not wait on a toggle without knowing
    // that it changes something.
    hud->ShowScoreboard(true, true, [&] { ++calls; });
    hud->ShowAbilityFlash(false, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    hud->ShowScoredEffect(false, 0, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "the scored effect in its state only calls back";
    // There are two sides and 5 names neither of them. The callback still runs, unlike that of the
    // toggles above, so a sequence chained on the highlight does not stop here.
    hud->HighlightTeamScore(5, [&] { ++calls; });
    EXPECT_EQ(calls, 2) << "a missing highlight still lets its caller go on";
    // No tiles have been populated yet, so index 0 is out of range just as -1 is. Both lookups
    // give null, and the search by player gives -1.
    EXPECT_EQ(hud->GetCharacterTileAtIndex(-1), nullptr);
    EXPECT_EQ(hud->GetCharacterTileAtIndex(0), nullptr);
    EXPECT_EQ(hud->GetCharacterTileIndex(nullptr), -1);
}

TEST(HudTemplate, AMissingRequiredTweenIsADataErrorAndWhatWaitsOnItGoesOn) {
    Engine::Testing::World world;
    HudTexts texts;
    Engine::LogCapture log;
    auto* go = UiObject("Hud");
    // The component is added to an inactive object and woken afterwards, so its start-up check
    // runs on the complete but empty HUD, with none of the template's parts.
    go->SetActive(false);
    auto* hud = go->AddComponent<Hud>();
    go->SetActive(true);
    world.Step();
    EXPECT_FALSE(hud->HasRequiredTweens());
    // The four errors share this beginning, so one search counts them together. The missing tile
    // prefab has its own message and is counted apart.
    EXPECT_EQ(Errors(log, "DATA ERROR: the match HUD has no Show"), 4);
    EXPECT_EQ(Errors(log, "DATA ERROR: the match HUD has no CharacterTilePrefab"), 1);
    int calls = 0;
    // With no tween to play there is no end to wait for, so each banner calls back within the
    // call. The match chains its steps on these callbacks and would stand still without them.
    hud->ShowQXLBanner("!!MATCH_MOMENT_WINNING_SHOT", [&] { ++calls; });
    hud->ShowMomentBanner("!!MATCH_MOMENT_TAKE_THE_LEAD", [&] { ++calls; });
    hud->ShowBlurBanner("!!MATCH_MOMENT_TAKE_THE_LEAD", true, [&] { ++calls; });
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(hud->AnyBannerShowing());
    hud->PopulateCharacterTiles({nullptr, nullptr});
    EXPECT_TRUE(hud->CharacterTileScripts.empty()) << "no template: no tiles, no crash";
}

// ---- action bar and counters ----------------------------------------------------------------------------------------

struct Bar {
    // The unnamed parameter is not read. It makes a caller have a world before the bar is built,
    // because the objects made here need one.
    explicit Bar(Engine::Testing::World&) {
        auto* go = UiObject("Bar");
        // The bar is 400 wide, and the notch positions are measured against this rectangle. A bar
        // of width zero would put all the notches on one spot.
        static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({400, 50});
        bar = go->AddComponent<BattleHudActionBar>();
        bar->val_BarText = go->AddComponent<RGlyph::OrvRichGlyphLabel>();
        bar->HighestObjectiveText = Label("Percent", go->transform());
        auto* notchesObject = UiObject("Notches", go->transform());
        auto* notches = notchesObject->AddComponent<BattleHudActionBarNotchesView>();
        notches->bounds = static_cast<Engine::RectTransform*>(go->transform());
        notches->notchPrefab = UiObject("Notch", notchesObject->transform());
        notches->notchesRoot = notchesObject->transform();
        bar->Notches = notches;
        bar->PipGrid = UiObject("Pips", go->transform())->transform();
        auto* pip = UiObject("Pip", go->transform());
        pip->AddComponent<BattleHudActionBarPip>();
        // The pip is a template to be copied, so it stays inactive itself and does not show up
        // beside its copies.
        pip->SetActive(false);
        bar->PipPrefab = pip;
    }
    BattleHudActionBar* bar = nullptr;
};

TEST(ActionBar, TheCaptionReadoutPipsAndNotches) {
    Engine::Testing::World world;
    HudTexts texts;
    Bar made(world);
    BattleHudActionBar* bar = made.bar;
    bar->Init(nullptr, 40, 3);
    EXPECT_EQ(bar->val_BarText->text(), "3 POINTS");
    // The readout is the filled amount over the cost: 40 of 40 is 100% and 10 of 40 is 25%.
    // VisibleText gives the text without the markup that text() still holds in the suffix.
    bar->SetFilledAmount(40, false);
    EXPECT_EQ(bar->HighestObjectiveText->text(), std::string("100") + BattleHudActionBar::kPercentSuffix);
    EXPECT_EQ(bar->HighestObjectiveText->VisibleText(), "100%");
    bar->SetFilledAmount(10, false);
    EXPECT_EQ(bar->HighestObjectiveText->VisibleText(), "25%");
    // The percentage is cut down to a whole number, not rounded: 0.456 reads 45, not 46. The bar
    // therefore does not show 100% before the cost is really met.
    EXPECT_EQ(BattleHudActionBar::PercentText(0.456f), std::string("45") + BattleHudActionBar::kPercentSuffix);
    // A play worth no points is a defensive one, and the caption changes from the points text to
    // the defence text.
    bar->Init(nullptr, 40, 0);
    EXPECT_EQ(bar->val_BarText->text(), "DEFEND");
    // A cost of 0 leaves nothing to divide by, so the share has to be decided as a special case.
    bar->Init(nullptr, 0, 2);
    bar->SetFilledAmount(1, false);
    EXPECT_EQ(bar->HighestObjectiveText->VisibleText(), "100%") << "a play of no cost is full once filled";

    bar->PopulatePips(5);
    ASSERT_EQ(bar->Pips.size(), 5u);
    // The pips count turns used, from the first one on. With 5 pips and 2 turns left, 5 - 2 = 3
    // are filled: numbers 0, 1 and 2.
    bar->SetTurnsRemaining(2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bar->Pips[std::size_t(i)]->isFilled, i < 3) << "pip " << i;
    }
    bar->SetTurnsRemaining(5);
    for (const auto& pip : bar->Pips) {
        EXPECT_FALSE(pip->isFilled);
    }

    // The values are percentages of the bar's width. 0 and 100 fall on its ends and get no notch,
    // which leaves 25 and 50, that is 100 and 200 along a bar 400 wide.
    bar->Notches->PopulateAt({0, 25, 50, 100});
    ASSERT_EQ(bar->Notches->notches.size(), 2u);
    // Corner 1 lies on the left edge and corner 3 on the right edge, so the difference of their x
    // values is the width in world units, the same units as the notch positions.
    const auto corners = static_cast<Engine::RectTransform*>(bar->transform())->GetWorldCorners();
    const float left = corners[1].x;
    const float width = corners[3].x - left;
    EXPECT_NEAR(bar->Notches->notches[0]->transform()->position().x, left + width * 0.25f, 1e-3);
    EXPECT_NEAR(bar->Notches->notches[1]->transform()->position().x, left + width * 0.5f, 1e-3);

    int calls = 0;
    // The bar has no show tween here. The first show calls back at once, but the second finds the
    // bar shown and drops its callback, like the HUD's other toggles.
    bar->ShowActionBar(true, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "no tween: the show calls back at once";
    bar->ShowActionBar(true, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a shown bar asked to show does nothing";
}

TEST(CountDown, StepsOneByOneOrStraightToTheTarget) {
    Engine::Testing::World world;
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single ? "single steps" : "straight");
        auto* go = UiObject("Counter");
        auto* counter = go->AddComponent<VRNCountDownPlayer>();
        counter->val_currentNumber = Label("Current", go->transform());
        counter->val_newNumber = Label("New", go->transform());
        counter->countDownTween = Tween(go->transform(), 0.2f);
        counter->singleStepOnly = single;
        // Set without animation, the number is in place at once and gives the count-down a value
        // to start from.
        counter->SetCountDown(5, false);
        EXPECT_EQ(counter->val_currentNumber->text(), "5");
        std::vector<std::string> shown;
        counter->SetCountDown(2, true);
        shown.push_back(counter->val_newNumber->text());
        // The same target is asked for again while the count is running. The list of numbers seen
        // must come out as if it had been asked once, so the repeat neither restarts nor lengthens
        // the count.
        counter->SetCountDown(2, true);
        // Only a change of the incoming number is recorded, so a number that stands for many
        // frames appears once. The limit of 120 frames ends the loop if the counter never comes to
        // rest, and the check after it then fails.
        for (int frame = 0; frame < 120 && counter->IsTweening(); ++frame) {
            world.Step();
            if (shown.back() != counter->val_newNumber->text()) {
                shown.push_back(counter->val_newNumber->text());
            }
        }
        EXPECT_FALSE(counter->IsTweening());
        // From 5 to 2 in single steps the incoming number reads 4, 3, 2. Going straight, it is 2
        // from the first moment.
        const std::vector<std::string> expected = single ? std::vector<std::string>{"4", "3", "2"} : std::vector<std::string>{"2"};
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(counter->val_currentNumber->text(), "2");
        EXPECT_EQ(counter->currentValue, 2);
        Engine::Object::DestroyImmediate(go);
    }
}

// ---- flights ---------------------------------------------------------------------------------------------------------

TEST(Flights, TheCountStaysUpUntilEveryFlightHasLanded) {
    Engine::Testing::World world;
    JourneyLines journey;
    auto* go = UiObject("Vfx");
    auto* vfx = go->AddComponent<BattleHudVFXController>();
    auto* fly = UiObject("Fly");
    // The flight's prefab is an ordinary object in this world, so it is kept inactive; the flights
    // are copies of it.
    fly->SetActive(false);
    vfx->FlyFxPrefab = fly;
    auto* target = UiObject("Target");
    target->transform()->SetPosition({100, 50, 0});
    int landed = 0;
    const FlyFXDoneCallback land = [&](const OnFlyFXDoneCallbackData&) { ++landed; };
    EXPECT_TRUE(vfx->isFlyDone());
    ASSERT_TRUE(vfx->GenericFlyFX(nullptr, {0, 0, 0}, target->transform(), GemType::None, land, nullptr));
    // The second flight starts 0.3 s after the first. At 1.05 s the first has landed while the
    // second has been going for 0.75 s, and at 1.35 s both are down. The gap is what makes the
    // overlap visible.
    world.StepSeconds(0.3f);
    ASSERT_TRUE(vfx->GenericFlyFX(nullptr, {0, 0, 0}, target->transform(), GemType::None, land, nullptr));
    EXPECT_FALSE(vfx->isFlyDone());
    world.StepSeconds(0.75f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(vfx->isFlyDone()) << "the second flight is still in the air";
    world.StepSeconds(0.3f);
    EXPECT_EQ(landed, 2);
    EXPECT_TRUE(vfx->isFlyDone());
    // Each line holds the number of flights still in the air after a change: up to 1 and 2 at the
    // starts, down to 1 and 0 at the landings. A plain yes or no flag would have been cleared by
    // the first landing.
    EXPECT_EQ(journey.lines, (std::vector<std::string>{"basketball fly 1", "basketball fly 2", "basketball fly 1",
                                                       "basketball fly 0"}));
    // A refused flight returns false and must not be counted as in the air, since it will not land
    // to take itself off the count again. The final isFlyDone check covers both refusals.
    EXPECT_FALSE(vfx->GenericFlyFX(nullptr, {}, nullptr, GemType::None, land, nullptr)) << "no target";
    vfx->FlyFxPrefab = nullptr;
    EXPECT_FALSE(vfx->GenericFlyFX(nullptr, {}, target->transform(), GemType::None, land, nullptr)) << "no template";
    EXPECT_TRUE(vfx->isFlyDone());
}

TEST(Flights, AFlightWithoutObjectOrWithAGoneTargetStillLands) {
    Engine::Testing::World world;
    auto* go = UiObject("Vfx");
    auto* vfx = go->AddComponent<BattleHudVFXController>();
    auto* fly = UiObject("Fly");
    fly->SetActive(false);
    vfx->FlyFxPrefab = fly;
    int landed = 0;
    // There is nothing to see in this flight, but it takes the same time as one with an object and
    // then calls back. Between 0.4 s and 0.55 s it has to land.
    vfx->FlyWithoutObject([&](const OnFlyFXDoneCallbackData&) { ++landed; }, nullptr);
    world.StepSeconds(0.4f);
    EXPECT_EQ(landed, 0);
    world.StepSeconds(0.15f);
    EXPECT_EQ(landed, 1) << "FlyTime after the start";
    auto* target = UiObject("Target");
    ASSERT_TRUE(vfx->GenericFlyFX(nullptr, {}, target->transform(), GemType::None,
                                  [&](const OnFlyFXDoneCallbackData&) { ++landed; }, nullptr));
    // The target goes while the flight is still on its way. The flight has to finish without
    // reading the target's position again, because the match waits for the landing callback.
    Engine::Object::Destroy(target);
    world.StepSeconds(1.2f);
    EXPECT_EQ(landed, 2);
    EXPECT_TRUE(vfx->isFlyDone());
    // The flight's bend lies a quarter of the way across and half of the way up: 100 / 4 = 25 and
    // 40 / 2 = 20. That makes the path curve instead of running straight.
    EXPECT_EQ(BattleHudVFXController::MiddlePoint({0, 0, 0}, {100, 40, 0}).x, 25);
    EXPECT_EQ(BattleHudVFXController::MiddlePoint({0, 0, 0}, {100, 40, 0}).y, 20);
}

// ---- status effects --------------------------------------------------------------------------------------------------

TEST(StatusEffectRow, SevenEffectsOnFiveIconsShowFourTilesAndAnOverflowOfThree) {
    Engine::Testing::World world;
    StatusEffectOwner owner;
    auto* go = UiObject("Row");
    auto* view = go->AddComponent<BattleHudStatusEffectView>();
    view->statusEffectGrid = go->transform();
    auto* tile = UiObject("Tile");
    auto* script = tile->AddComponent<StatusEffectTileScript>();
    script->val_StatusEffectIcon = UiObject("Icon", tile->transform())->AddComponent<Engine::Image>();
    // The tile wants the rich label type, while the helper returns its base, so the component is
    // fetched again from the label's object.
    script->val_AdditionalFX_Text = Label("Count", tile->transform())->gameObject()->GetComponent<RGlyph::OrvRichGlyphLabel>();
    tile->SetActive(false);
    view->statusEffectPrefab = tile;
    for (int i = 0; i < 5; ++i) {
        // Each effect has a different amount, -1 to -5, and the count of 5 checked below confirms
        // that the owner keeps them apart instead of merging them.
        owner.AddStatusEffect(std::make_unique<HealthEffectInfo>(-(i + 1), 3, false));
    }
    ASSERT_EQ(owner.GetStatusEffects().size(), 5u);
    view->Initialize(&owner);
    EXPECT_EQ(view->statusEffectScripts.size(), 5u) << "five effects on five icons: no overflow";
    for (const auto& shown : view->statusEffectScripts) {
        // -1 marks an ordinary tile. Zero or more is the number of effects that an overflow tile
        // stands for, which the loop further down uses to find it.
        EXPECT_EQ(shown->overageCount, -1);
    }
    owner.AddStatusEffect(std::make_unique<HealthEffectInfo>(-6, 3, false));
    owner.AddStatusEffect(std::make_unique<HealthEffectInfo>(-7, 3, false));
    // The overflow takes one of the five icons, so four effects keep a tile of their own and the
    // rest are 7 - 4 = 3. Counting 7 - 5 = 2 would lose the effect whose icon the overflow took.
    view->PopulateStatusEffects(&owner, false);
    ASSERT_EQ(view->statusEffectScripts.size(), 5u);
    int overflow = 0;
    for (const auto& shown : view->statusEffectScripts) {
        if (shown->overageCount >= 0) {
            ++overflow;
            EXPECT_EQ(shown->overageCount, 3);
            EXPECT_NE(shown->val_AdditionalFX_Text->text().find('3'), std::string::npos);
            // The layout follows the order of the children, so the overflow has to be the last
            // sibling to stand at the end. The inactive template is not in the grid and does not
            // disturb the count.
            EXPECT_EQ(shown->transform()->GetSiblingIndex(), go->transform()->childCount() - 1) << "placed last";
        }
    }
    EXPECT_EQ(overflow, 1);
    // The same effects again: no tile made or dropped.
    const auto before = view->statusEffectScripts;
    view->PopulateStatusEffects(&owner, false);
    // The comparison is by tile, not by content, so a tile destroyed and made again with the same
    // effect would fail it.
    EXPECT_EQ(view->statusEffectScripts, before);
}

// ---- period views -----------------------------------------------------------------------------------------------------

TEST(PeriodViews, TheQuickStartAndContinueTexts) {
    HudTexts texts;
    using Quick = BattleHudGameQuickStartView;
    // The arguments are the user's score, the opponent's score, the period and the seconds left.
    // 45 against 50 reads Down by 5. The time is cut to whole seconds and not lifted, so 0.5 s
    // reads 0:00 here although the match clock would show 0:01.
    EXPECT_EQ(Quick::Texts(45, 50, 4, 24), (std::array<std::string, 2>{"Down by 5", "0:24 left"}));
    EXPECT_EQ(Quick::Texts(50, 45, 2, 300), (std::array<std::string, 2>{"Up by 5", "5:00 left"}));
    EXPECT_EQ(Quick::Texts(80, 80, 3, 0.5f), (std::array<std::string, 2>{"Tied", "0:00 left"}));
    // A fifth period is overtime. The first line stays empty even though the scores are level, and
    // the clock is replaced by the name of the period.
    EXPECT_EQ(Quick::Texts(80, 80, 5, 300), (std::array<std::string, 2>{"", "Overtime"}));
    using Start = BattleHudGameStartView;
    EXPECT_EQ(Start::ContinueText(3, 0), "Play the 3rd period") << "only a fourth period that ran out continues";
    // Time left on the fourth period still offers to play it. With none left, or in a fifth
    // period, the caption is the plain Continue.
    EXPECT_EQ(Start::ContinueText(4, 30), "Play the 4th period");
    EXPECT_EQ(Start::ContinueText(4, 0), "Continue");
    EXPECT_EQ(Start::ContinueText(5, 0), "Continue");
}

TEST(PeriodViews, ASkippedOrFailedLoadCountsAndASilentWaitGoesOnAfterFiveSeconds) {
    Engine::Testing::World world;
    auto* go = UiObject("View");
    ViewTextureWait wait;
    wait.Reset();
    // No art, no path, no image: each is over at once (no callback would ever come).
    wait.Load("", go->AddComponent<Engine::Image>(), go);
    wait.Load("UI/Backgrounds/BG_Simulation", nullptr, go);
    EXPECT_TRUE(wait.Over());
    // A load that never answers holds the wait for five seconds of silence, then lets it go on.
    ++wait.expected;
    world.StepSeconds(4.5f);
    EXPECT_FALSE(wait.Over());
    // One answer is noted and another load is added at once, so the wait is still short of one. By
    // the next check 9 s have passed in all but only 4.5 s since the answer; 0.6 s later the
    // silence is 5.1 s.
    wait.Heard();
    ++wait.expected;
    world.StepSeconds(4.5f);
    EXPECT_FALSE(wait.Over()) << "each answer restarts the patience";
    world.StepSeconds(0.6f);
    EXPECT_TRUE(wait.Over());
}

TEST(PeriodViews, TheQuickStartCardShowsTheSituationThenHandsBackToPlayAndCloses) {
    Engine::Testing::World world;
    HudTexts texts;
    JourneyLines journey;
    Hud* hud = Hud::Build();
    world.Step();
    BattleHudGameSimulationViewBase* view = hud->GetGameSimulationView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(hud->GetGameSimulationView(), view) << "reused while it exists";
    // The view comes back as its base type, and the cast tells which kind the content chose. This
    // test leaves the setting alone, so it also checks the default choice.
    auto* quick = dynamic_cast<BattleHudGameQuickStartView*>(view);
    ASSERT_NE(quick, nullptr) << "the sample template uses the quick start view";
    int continued = 0;
    quick->OnContinue.Subscribe([&] { ++continued; });
    BattleGameVRNSimulation::Results result;
    result.gamePeriod = 4;
    // The fourth period is replayed from 60 s, and a possession of 36 s leaves 24, which is the
    // 0:24 in the journey line and on the card.
    result.startingGameTime = 60;
    BattleGameVRNSimulation::Possession possession;
    possession.seconds = 36;
    result.possessions.push_back(possession);
    // No teams are passed, so both scores count as 0 and the situation reads Tied.
    quick->Populate({result}, {nullptr, nullptr});
    EXPECT_EQ(journey.Count("basketball view quickstart 0-0 period 4 0:24"), 1);
    EXPECT_EQ(quick->val_WelcomeText->text(), "Tied");
    EXPECT_TRUE(world.StepUntil([&] { return quick->IsSettled(); }, 120));
    EXPECT_EQ(quick->phaseTurnBanner->val_PhaseText->text(), "0:24 left");
    // Settling and going on are separate steps: the card must first be seen complete, and only
    // some time later hand back to the match by itself, without a press.
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(world.StepUntil([&] { return continued == 1; }, 200));
    EXPECT_TRUE(world.StepUntil([&] { return !hud->simulationView; }, 60)) << "the card closes itself";
    // The count is read again after the card has gone, so closing it must not send a second
    // continue.
    EXPECT_EQ(continued, 1);
    EXPECT_NE(hud->GetGameSimulationView(), nullptr) << "the next request makes a new view";
}

} // namespace

namespace {

// ---- consumables ------------------------------------------------------------------------------------------------------

TEST(ConsumableFlyout, ABubbleNearTheEdgeStaysInsideItsBoundsWithItsArrowOnTheTile) {
    Engine::Testing::World world;
    auto* root = UiObject("Root");
    // The root is 1000 wide around its centre, so the bounds run from -500 to 500 on each axis.
    // The flyout's half width is 200, which leaves its centre free between -300 and 300.
    static_cast<Engine::RectTransform*>(root->transform())->SetSizeDelta({1000, 1000});
    auto* view = root->AddComponent<HUDConsumableFlyoutScript>();
    auto* flyout = UiObject("Flyout", root->transform());
    auto* rect = static_cast<Engine::RectTransform*>(flyout->transform());
    rect->SetSizeDelta({400, 100});
    // The arrow is a child of the bubble and moves with it. When the bubble is pushed inside the
    // bounds, the arrow has to be moved back by the same amount.
    auto* arrow = UiObject("Arrow", flyout->transform());
    view->flyoutPositionRoot = rect;
    view->flyoutBounds = static_cast<Engine::RectTransform*>(root->transform());
    view->flyoutArrow = static_cast<Engine::RectTransform*>(arrow->transform());
    // The tile sits 100 from the left edge: the 400-wide bubble is pushed right by 100.
    view->SetFlyoutPosition({-400, 0, 0});
    EXPECT_NEAR(rect->position().x, -300, 1e-3);
    EXPECT_NEAR(arrow->transform()->position().x, -400, 1e-3) << "the arrow still points at the tile";
    // Centred on 450 the bubble would reach 650, which is 150 past the right edge, so it is pulled
    // back to 300 while the arrow stays at 450.
    view->SetFlyoutPosition({450, 0, 0});
    EXPECT_NEAR(rect->position().x, 300, 1e-3);
    EXPECT_NEAR(arrow->transform()->position().x, 450, 1e-3);
    // A tile in the middle needs no push. Coming after two pushed positions, it shows that the
    // earlier shift of bubble and arrow is not carried over.
    view->SetFlyoutPosition({0, 0, 0});
    EXPECT_NEAR(rect->position().x, 0, 1e-3);
    EXPECT_NEAR(arrow->transform()->position().x, 0, 1e-3);
}

// With none left the tile asks whether to take one more use of the match's own stock: "no" leaves
// it as it was, "yes" adds the one use and uses it.
TEST(ConsumableFlyout, NoneLeftAsksAndYesTakesOneMoreUseWhileNoChangesNothing) {
    Engine::Testing::World world;
    OrvCore::SimplePopupController* popups = PopupLayouts::BuildSimplePopup(nullptr);
    world.Step(2);
    auto* root = UiObject("Root");
    auto* view = root->AddComponent<HUDConsumableFlyoutScript>();
    auto* tileObject = UiObject("Tile", root->transform());
    auto* tile = tileObject->AddComponent<HUDConsumableFlyoutTileScript>();
    tile->amountText = Label("Amount", tileObject->transform());
    tile->depletedRoot = UiObject("Depleted", tileObject->transform());
    ConsumableAbilityState state;
    state.quantity = 0;
    tile->consumableAbility = &state;
    tile->hudConsumableFlyoutScript = view;
    std::vector<int> usedAt;
    // The listener plays the match's part: it notes the stock at the moment of use, takes one off
    // and reports that it is done. The tile itself is not expected to take the used one off.
    view->OnUseConsumable.Subscribe([&](const std::string&, std::function<void()> done) {
        usedAt.push_back(state.quantity);
        --state.quantity;
        done();
    });
    tile->UpdateAmountDisplay();
    EXPECT_TRUE(tile->depletedRoot->activeSelf());
    // The popup may already be showing or may still wait in the queue, so both places are looked
    // at. An empty handle means that nothing was asked.
    const auto prompt = [&] {
        OrvCore::PopupHandle shown = popups->currentPopupData();
        if (!shown && !popups->Waiting(OrvCore::PopupPriority::Normal).empty()) {
            shown = popups->Waiting(OrvCore::PopupPriority::Normal).front();
        }
        return shown;
    };
    // The refusal comes first. The check in the second round that nothing has been used then also
    // proves that the no of the first round used nothing.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        tile->UseOrTellNoneLeft();
        const OrvCore::PopupHandle asked = prompt();
        ASSERT_TRUE(asked);
        EXPECT_EQ(asked->Title, "!!BATTLE_OUT_OF_CONSUMABLE_TITLE");
        EXPECT_TRUE(usedAt.empty()) << "nothing is used before the answer";
        const OrvCore::PopupButtonCallback answer = yes ? asked->PositiveCallback : asked->NegativeCallback;
        // A popup's button may have no callback of its own, and calling an empty std::function
        // throws.
        if (answer) {
            answer();
        }
        // The answer was called directly and not through a button, so the popup is still there. It
        // is removed by hand, or the next round would find the old question.
        popups->RemovePopup(asked);
        world.Step();
    }
    // The stock was 0 and is seen as 1 at the use, so the extra one is added before the item is
    // used. The listener then brings it back to 0.
    EXPECT_EQ(usedAt, std::vector<int>{1}) << "one use, of the one added";
    EXPECT_EQ(state.quantity, 0);
    EXPECT_EQ(tile->amountText->text(), "0");
    state.quantity = 1;
    tile->UseOrTellNoneLeft();
    EXPECT_EQ(usedAt, (std::vector<int>{1, 1})) << "one left is used without asking";
    state.quantity = -1;
    tile->UpdateAmountDisplay();
    EXPECT_EQ(tile->amountText->text(), "0") << "a quantity below zero shows as none";
}

} // namespace

namespace {

// ---- simulation view --------------------------------------------------------------------------------------------------

struct SimView {
    SimView() {
        root = UiObject("SimView");
        // The view is put together while inactive and woken at the end, so it starts with its
        // tiles and ball template already in place.
        root->SetActive(false);
        view = root->AddComponent<BattleHudGameSimulationView>();
        for (int t = 0; t < 2; ++t) {
            auto* tileObject = UiObject(t == 0 ? "User" : "Opponent", root->transform());
            auto* tile = tileObject->AddComponent<BattleHudGameSimTeamTile>();
            tile->val_Scores.emplace_back(Label("Score", tileObject->transform()));
            tile->val_OffensiveStat = Label("Offense", tileObject->transform());
            tile->val_DefensiveStat = Label("Defense", tileObject->transform());
            (t == 0 ? view->UserTeamTile : view->OpponentTeamTile) = tile;
        }
        auto* ball = UiObject("Ball", root->transform());
        // The ball is a template for the pool's copies and is not itself one of the balls in
        // flight.
        ball->SetActive(false);
        view->SportsBallPrefab = ball;
        root->SetActive(true);
    }
    // Two periods: the user scores 2 then 3 in the last one, the opponent 2.
    static PeriodResults Results() {
        BattleGameVRNSimulation::Results first;
        first.gamePeriod = 3;
        first.startingGameTime = 60;
        // The first period opens at 40 to 41 and each side scores 2, which gives 42 to 43, the
        // score the last period starts from. There the user adds 2 and 3 and the opponent 2, so
        // the end is 47 to 45.
        first.startingScore = {40, 41};
        BattleGameVRNSimulation::Possession p;
        p.seconds = 30;
        p.score = 2;
        // Both possessions start as copies of one with no team named, which counts for the user.
        // Only the second is turned over to the opponent.
        first.possessions = {p, p};
        first.possessions[1].team = &OrvCore::PlayerType::Opponent();
        BattleGameVRNSimulation::Results last = first;
        last.gamePeriod = 4;
        last.startingGameTime = 720;
        last.startingScore = {42, 43};
        // 360 + 360 + 0 uses up the 720 s exactly, so the replay must end with the clock at 0. The
        // last basket takes no time, yet it still has to be flown and counted.
        last.possessions[0].seconds = 360;
        last.possessions[1].seconds = 360;
        last.possessions.push_back(p);
        last.possessions.back().score = 3;
        last.possessions.back().seconds = 0;
        return {first, last};
    }
    Engine::GameObject* root = nullptr;
    BattleHudGameSimulationView* view = nullptr;
};

TEST(SimulationView, EachBasketWaitsItsShareAndAPooledBallIsReused) {
    // Ten baskets take 0.2 s each, 2 s together, while thirty are hurried to 0.1 s each so that a
    // long period does not drag. With no baskets the result is still 0.2, so the count is not
    // divided by blindly.
    EXPECT_FLOAT_EQ(BattleHudGameSimulationView::SecondsPerScore(10), 0.2f);
    EXPECT_FLOAT_EQ(BattleHudGameSimulationView::SecondsPerScore(30), 0.1f);
    EXPECT_FLOAT_EQ(BattleHudGameSimulationView::SecondsPerScore(0), 0.2f);
    // The first number is judged against the second: level is white, lower is red and higher is
    // green.
    EXPECT_EQ(BattleHudGameSimTeamTile::StatColor(50, 50), Engine::Color::white());
    EXPECT_EQ(BattleHudGameSimTeamTile::StatColor(45, 50), Engine::Color(1, 0, 0));
    EXPECT_EQ(BattleHudGameSimTeamTile::StatColor(55, 50), Engine::Color(0, 1, 0));

    Engine::Testing::World world;
    SimView made;
    int landed = 0;
    made.view->ShowSportsBallAction({0, 0, 0}, {100, 100, 0}, [&](int) { ++landed; }, 0);
    EXPECT_EQ(made.view->sportsBalls.size(), 1u);
    world.StepSeconds(0.75f);
    EXPECT_EQ(landed, 1);
    // A landed ball is only switched off and stays in the list. The inactive state is the sign
    // that it is free for the next flight.
    EXPECT_FALSE(made.view->sportsBalls[0]->activeSelf());
    made.view->ShowSportsBallAction({0, 0, 0}, {100, 100, 0}, [&](int) { ++landed; }, 0);
    EXPECT_EQ(made.view->sportsBalls.size(), 1u) << "the landed ball is reused";
    // The second flight started in the same frame and its ball is still active, so there is no
    // free one and the pool grows to 2.
    made.view->ShowSportsBallAction({0, 0, 0}, {100, 100, 0}, [&](int) { ++landed; }, 0);
    EXPECT_EQ(made.view->sportsBalls.size(), 2u) << "overlapping flights make another ball";
    world.StepSeconds(0.75f);
    EXPECT_EQ(landed, 3);
}

TEST(SimulationView, TheReplayEndsOnTheFinalNumbersAndASkipJumpsToThem) {
    enum class Skip { none, atOnce, midPeriod };
    for (const Skip skip : {Skip::none, Skip::atOnce, Skip::midPeriod}) {
        SCOPED_TRACE(skip == Skip::none ? "played out" : skip == Skip::atOnce ? "skipped at once" : "skipped mid-period");
        Engine::Testing::World world;
        JourneyLines journey;
        SimView made;
        made.view->Populate(SimView::Results(), {nullptr, nullptr});
        // The line is logged on populating and gives the end of the last period, 4 at 0:00. The
        // score reads 0-0 because it comes from the teams, and none were passed.
        EXPECT_EQ(journey.Count("basketball view simulation 0-0 period 4 0:00"), 1);
        if (skip == Skip::atOnce) {
            world.Step();
            // The skip comes one frame in, before any basket is due. The final numbers must then
            // be set from the results, since no flight has added anything to them.
            made.view->OnPressSkipSim();
        } else if (skip == Skip::midPeriod) {
            // Once a basket is in the air, the period's replay is under way.
            ASSERT_TRUE(world.StepUntil([&] { return made.view->BallsInFlight() > 0; }, 600));
            made.view->OnPressSkipSim();
            // The stopped replay must not go on pushing the numbers past the final ones.
            world.StepSeconds(10);
        }
        // The same checks follow each of the three endings, so a skipped replay has to leave
        // exactly the state of one that was played out.
        EXPECT_TRUE(world.StepUntil([&] { return made.view->IsSettled(); }, 600));
        EXPECT_EQ(made.view->scores, (std::array<int, 2>{47, 45}));
        EXPECT_EQ(made.view->UserTeamTile->val_Scores[0]->text(), "47");
        EXPECT_EQ(made.view->OpponentTeamTile->val_Scores[0]->text(), "45");
        // 47 to 45 is a win for the user, so the winner's colour goes on the user's score.
        EXPECT_EQ(made.view->UserTeamTile->val_Scores[0]->color(), made.view->WinnerColor);
        EXPECT_EQ(made.view->secondsRemaining, 0);
        EXPECT_EQ(made.view->BallsInFlight(), 0);
        made.view->OnPressSkipSim();
        EXPECT_EQ(made.view->scores, (std::array<int, 2>{47, 45})) << "a skip after the end does nothing";
    }
}

// Straight-line distance over all three axes, used below to compare the ball's position with
// points on its path.
float Distance(Engine::Vector3 a, Engine::Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

TEST(SimulationView, ABasketFliesTheCurveOfItsPathTweenAndASkipStopsItUnlanded) {
    Engine::Testing::World world;
    SimView made;
    int landed = 0;
    const Engine::Vector3 orig{0, 0, 0};
    const Engine::Vector3 dest{100, 100, 0};
    // One landing is counted for a flight of 0.7 s, with no replay running, so the ball's path can
    // be checked without other baskets in the air.
    made.view->ShowSportsBallAction(orig, dest, [&](int) { ++landed; }, 0);
    Engine::GameObject* ball = made.view->sportsBalls[0].Get();
    EXPECT_TRUE(Engine::Tween::IsTweening(ball));
    // Across by half the difference, up by half the rise above the higher end.
    const std::vector<Engine::Vector3> path{orig, {-50, 150, 0}, dest};
    const auto offCurve = [&](Engine::Vector3 at) {
        float best = 1e9f;
        // The distance to the curve is the smallest one to 1001 points along it. This makes the
        // check independent of when exactly the frame fell; it asks only whether the ball is on
        // the path.
        for (int i = 0; i <= 1000; ++i) {
            best = std::min(best, Distance(at, Engine::Tween::PathPoint(path, float(i) / 1000)));
        }
        return best;
    };
    // 0.175 s is a quarter of the flight, early enough for the curve and a straight leg to the
    // control point to lie clearly apart.
    world.StepSeconds(0.175f);
    const Engine::Vector3 early = ball->transform()->position();
    EXPECT_LT(offCurve(early), 0.5f) << "on the path's curve";
    // A straight leg to the control point would put the ball on the line x = -y / 3.
    EXPECT_GT(std::abs(early.x + early.y / 3), 2.0f) << "not on a straight leg";
    world.StepSeconds(0.175f);
    // Linear: half the time is half the path.
    EXPECT_LT(Distance(ball->transform()->position(), Engine::Tween::PathPoint(path, 0.5f)), 8.0f);
    // That makes 0.75 s in all, just past the end of the flight. The tween must be gone from the
    // ball as well, since the object goes back to the pool.
    world.StepSeconds(0.4f);
    EXPECT_EQ(landed, 1);
    EXPECT_FALSE(ball->activeSelf());
    EXPECT_FALSE(Engine::Tween::IsTweening(ball));

    // Skipped in flight: the tween stops and the basket never reports its landing.
    JourneyLines journey;
    SimView replay;
    replay.view->Populate(SimView::Results(), {nullptr, nullptr});
    ASSERT_TRUE(world.StepUntil([&] { return replay.view->BallsInFlight() > 0; }, 600));
    Engine::GameObject* flying = nullptr;
    for (const auto& pooled : replay.view->sportsBalls) {
        // Landed balls stay in the pool inactive, so an active one is a ball in flight. The loop
        // keeps the last one it meets.
        flying = pooled && pooled->activeSelf() ? pooled.Get() : flying;
    }
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(Engine::Tween::IsTweening(flying));
    replay.view->OnPressSkipSim();
    EXPECT_FALSE(Engine::Tween::IsTweening(flying));
    EXPECT_FALSE(flying->activeSelf());
    // The numbers are taken right after the skip, when the view has already put in the final ones.
    // A late landing would add its points on top of them during the second that follows.
    const auto scores = replay.view->scores;
    world.StepSeconds(1.0f);
    EXPECT_EQ(replay.view->scores, scores) << "no stopped basket lands afterwards";
}

TEST(SimulationView, TheReplayWaitsOnItsIntroAndButtonsAndASkipClearsTheWait) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped in the intro" : "played out");
        Engine::Testing::World world;
        SimView made;
        // Both tweens are given after the view has woken but before Populate starts the replay,
        // which is when they are first needed. The view made by SimView has neither.
        made.view->IntroTween = Tween(made.root->transform(), 0.5f);
        made.view->ShowButtonsTween = Tween(made.root->transform(), 0.3f);
        made.view->Populate(SimView::Results(), {nullptr, nullptr});
        ASSERT_TRUE(world.StepUntil([&] { return made.view->isWaiting; }, 60));
        EXPECT_TRUE(made.view->IntroTween->AnyTweenPlaying()) << "the intro is what it waits on";
        if (skip) {
            made.view->OnPressSkipSim();
            // The skip ends the intro as well as the wait for it. If only the wait were cleared,
            // the intro would go on moving parts under the replay's end.
            EXPECT_FALSE(made.view->IntroTween->AnyTweenPlaying()) << "the intro jumps to its end";
        } else {
            ASSERT_TRUE(world.StepUntil([&] { return !made.view->isWaiting; }, 60));
            EXPECT_FALSE(made.view->IntroTween->AnyTweenPlaying()) << "the intro's end cleared the wait";
            // The flag still being down right after the wait cleared shows that the replay does
            // not go on in the frame the intro ends.
            EXPECT_FALSE(made.view->IntroTweenHasPlayed) << "half a second more before the periods";
        }
        // The buttons' show is waited on the same way, and the view settles only after it.
        ASSERT_TRUE(world.StepUntil([&] { return made.view->ShowButtonsTween->AnyTweenPlaying(); }, 900));
        EXPECT_TRUE(made.view->isWaiting);
        EXPECT_FALSE(made.view->IsSettled());
        ASSERT_TRUE(world.StepUntil([&] { return made.view->IsSettled(); }, 60));
        EXPECT_FALSE(made.view->isWaiting);
    }
}

TEST(SimulationView, ItsPlayerTilesStartWithoutStatusEffectsAndAreOutlined) {
    Engine::Testing::World world;
    HudTexts texts;
    const std::string saved = OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW;
    // The setting is shared by the whole test program. The destructor puts it back even when a
    // failed ASSERT leaves the test early. It keeps a reference to the saved string, which is
    // declared before it and so outlives it.
    struct Restore {
        const std::string& saved;
        ~Restore() { OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = saved; }
    } restore{saved};
    // The choice has to be made before the HUD is first asked for its view, because the view is
    // made on that request and reused afterwards.
    OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = "simulation";
    Hud* hud = Hud::Build();
    world.Step();
    auto* view = dynamic_cast<BattleHudGameSimulationView*>(hud->GetGameSimulationView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->UserTeamTile && view->CharacterTilePrefab);
    // Null players still get a tile each, so the tiles can be looked at here without character
    // data.
    view->UserTeamTile->PopulatePlayers({nullptr, nullptr}, {}, view->CharacterTilePrefab.Get());
    ASSERT_EQ(view->UserTeamTile->characterTiles.size(), 2u);
    for (const auto& tile : view->UserTeamTile->characterTiles) {
        ASSERT_TRUE(tile && tile->statusEffectRoot);
        EXPECT_FALSE(tile->statusEffectRoot->activeSelf()) << "a new tile shows no status effect";
        ASSERT_TRUE(tile->buttonOutline);
        EXPECT_EQ(tile->buttonOutline->gameObject(), tile->characterImage->gameObject())
            << "the outline is drawn round the portrait";
        EXPECT_NE(tile->buttonOutline->graphic(), nullptr);
    }
    // Only the first tile is switched, and its root must follow the call; the loop above has
    // already seen both roots off.
    view->UserTeamTile->characterTiles[0]->ShowStatusEffect(true);
    EXPECT_TRUE(view->UserTeamTile->characterTiles[0]->statusEffectRoot->activeSelf());
}

} // namespace

namespace {

// ---- shutters and points banner ----------------------------------------------------------------------------------------

TEST(PhaseShutters, TheShuttersReopenAfterTheStatsAndTheTransitionEndsLater) {
    struct Case {
        int player, opponent;
        float reopen;
    };
    // Two uneven scores, one each way, and a draw. The stats stand 1.2 s when there is a leader
    // and 1.0 s when there is none, so the sequence has to compare the two numbers.
    for (const Case c : {Case{80, 70, 1.2f}, Case{70, 80, 1.2f}, Case{80, 80, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.player) + " against " + std::to_string(c.opponent));
        Engine::Testing::World world;
        auto* go = UiObject("Shutters");
        auto* shutters = go->AddComponent<PhaseShutters>();
        shutters->ShowStatsTween = Tween(go->transform(), 0.1f);
        bool called = false;
        int finished = 0;
        shutters->StatTransitionFinishEvent.Subscribe([&] { ++finished; });
        shutters->StartSequence(c.player, c.opponent, false, [&] { called = true; });
        EXPECT_TRUE(shutters->IsShowingOrTweeningSwitchTeamEffect());
        // The shutters count as closed from the call on, before any time has passed, because there
        // is no close tween here to wait for.
        EXPECT_FALSE(shutters->areShuttersOpen);
        // The stats tween starts 0.4 s in.
        world.StepSeconds(0.4f + c.reopen - 0.05f);
        EXPECT_FALSE(called);
        world.StepSeconds(0.1f);
        EXPECT_TRUE(called);
        EXPECT_TRUE(shutters->areShuttersOpen);
        // Two signals are kept apart. The callback comes when the shutters reopen, so play can go
        // on, while the finish event waits until the transition is completely over, within the
        // next 0.6 s.
        EXPECT_EQ(finished, 0);
        world.StepSeconds(0.6f);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(shutters->IsShowingOrTweeningSwitchTeamEffect());
        int closed = 0;
        shutters->CloseShutters([&] { ++closed; });
        // The second call finds the shutters already closed. It has to call back all the same, or
        // a caller waiting for closed shutters would be stuck.
        shutters->CloseShutters([&] { ++closed; });
        EXPECT_EQ(closed, 2) << "no close tween, or already closed: at once";
    }
}

TEST(PointBanner, TheThreePointBannerSlidesInFromTheRightAndHidesSoonAfter) {
    Engine::Testing::World world;
    auto* go = UiObject("Banners");
    auto* banners = go->AddComponent<BattleBannerControllerVRN>();
    auto* three = UiObject("Three", go->transform());
    auto* two = UiObject("Two", go->transform());
    banners->Banner3PointerObj = static_cast<Engine::RectTransform*>(three->transform());
    banners->Banner2PointerObj = static_cast<Engine::RectTransform*>(two->transform());
    auto* showHolder = UiObject("Show3", go->transform());
    // The group is filled in while its object is inactive, so it wakes with the slide already on
    // it.
    showHolder->SetActive(false);
    banners->Show3PointerTween = showHolder->AddComponent<UITweenController>();
    auto* slide = showHolder->AddComponent<TweenPosition>();
    // The slide moves the banner's art; the banner itself is placed by the director.
    slide->target.Reset(static_cast<Engine::RectTransform*>(UiObject("Art", three->transform())->transform()));
    // The template slides from the left, at -600. Only the sign is changed to suit the direction,
    // so the distance set in the template is kept.
    slide->from = {-600, 0, 0};
    slide->duration = 0.2f;
    showHolder->SetActive(true);
    banners->Hide3PointerTween = Tween(go->transform(), 0.2f);
    // Direction, position and angle are set by hand here. In a match they come from the play's
    // package before the banner is shown, and the banner reads them when it plays.
    banners->currentBannerDir = BattleBannerControllerVRN::BannerDirection::FromRightToLeft;
    banners->currentBannerPos = {120, 40, 0};
    banners->currentBannerAngle = 10;
    banners->PlayPointBanner(true, 3);
    EXPECT_EQ(slide->from.x, 600) << "from the right";
    EXPECT_EQ(banners->Banner3PointerObj->anchoredPosition(), Engine::Vector2(120, 40));
    EXPECT_TRUE(banners->Show3PointerTween->AnyTweenPlaying());
    // The hide is not running at 0.3 s and is running at 0.4 s.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(banners->Hide3PointerTween->AnyTweenPlaying());
    world.StepSeconds(0.1f);
    EXPECT_TRUE(banners->Hide3PointerTween->AnyTweenPlaying()) << "hidden 0.35 s after its show";
    banners->currentBannerDir = BattleBannerControllerVRN::BannerDirection::FromLeftToRight;
    // Played from the left again, the slide goes back to -600. The sign must be set from the
    // direction each time and not simply turned over, or two plays from the same side would
    // differ.
    banners->PlayPointBanner(false, 3);
    EXPECT_EQ(slide->from.x, -600);
}

} // namespace

namespace {

// ---- ability presentation and one-on-one panels --------------------------------------------------------------------------

TEST(OneOnOnePanels, ThePanelsFollowWhereThePlayersStandAndMarkTheAdvantage) {
    Engine::Testing::World world;
    HudTexts texts;
    auto* go = UiObject("Stats");
    auto* controller = go->AddComponent<Player1v1StatsController>();
    for (int i = 0; i < 2; ++i) {
        auto* panel = UiObject("Panel" + std::to_string(i), go->transform());
        auto* display = panel->AddComponent<Player1v1StatsDisplay>();
        display->val_Stats = Label("Stat", panel->transform());
        display->AdvantageIcon = UiObject("Up", panel->transform())->AddComponent<Engine::Image>();
        display->DisadvantageIcon = UiObject("Down", panel->transform())->AddComponent<Engine::Image>();
        // The array holds the left panel at 0 and the right panel at 1, and the checks below
        // depend on that order.
        controller->statsScripts[std::size_t(i)] = display;
    }
    SportsPlayerState attacker;
    SportsPlayerState defender;
    // The comparison is the attacker's offence against the defender's defence, 72 against 65. The
    // other two ratings are left unset and must not show up in the panels.
    attacker.OffenseStats.rating = 72;
    defender.DefenseStats.rating = 65;
    // The attacker stands right of the defender on screen: its offense goes in the right panel.
    controller->DisplayStats(&attacker, 700, &defender, 300);
    EXPECT_EQ(controller->statsScripts[1]->val_Stats->text(), "72");
    EXPECT_EQ(controller->statsScripts[0]->val_Stats->text(), "65");
    EXPECT_TRUE(controller->statsScripts[1]->AdvantageIcon->gameObject()->activeSelf());
    EXPECT_FALSE(controller->statsScripts[1]->DisadvantageIcon->gameObject()->activeSelf());
    EXPECT_TRUE(controller->statsScripts[0]->DisadvantageIcon->gameObject()->activeSelf());
    // The attacker moves from 700 to 100, left of the defender at 300, and its 72 moves to panel
    // 0. The side is decided anew at each call and not kept from the first.
    controller->DisplayStats(&attacker, 100, &defender, 300);
    EXPECT_EQ(controller->statsScripts[0]->val_Stats->text(), "72");
    defender.DefenseStats.rating = 72;
    controller->DisplayStats(&attacker, 100, &defender, 300);
    for (const auto& panel : controller->statsScripts) {
        // Both icons are left over from the unequal ratings shown before, so a tie has to switch
        // them off and not merely leave them alone.
        EXPECT_FALSE(panel->AdvantageIcon->gameObject()->activeSelf()) << "equal ratings mark nothing";
        EXPECT_FALSE(panel->DisadvantageIcon->gameObject()->activeSelf());
    }
    int calls = 0;
    // The stats are not showing yet, so hiding them changes nothing and drops the callback.
    controller->ShowStats(false, [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "an unchanged state never calls back";
}

TEST(OpponentPanel, ShowingTwiceOnlyCallsBackAndTheToolTipChargeReadsFilledOverMax) {
    Engine::Testing::World world;
    auto* go = UiObject("Opponent");
    auto* panel = go->AddComponent<OpponentAbilityDisplay>();
    int calls = 0;
    panel->Show(true, [&] { ++calls; });
    // Here a repeated show does call back, unlike ShowStats in the controller above. Each panel's
    // rule has to be known before a sequence is chained on it.
    panel->Show(true, [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(panel->isShowing);
    EXPECT_FALSE(panel->IsTweening());

    AbilityState ability;
    ability.MaxFillAmount = 6;
    ability.CostFilled = 4.2f;
    auto charge = BattlePlayerAbilityTooltip::ChargeOf(ability);
    // 4.2 is rounded up to 5 for the text, but the ability is not ready: readiness is judged on
    // the real charge and not on the rounded one.
    EXPECT_EQ(charge.text, "5 / 6");
    EXPECT_FALSE(charge.ready);
    ability.CostFilled = 6;
    charge = BattlePlayerAbilityTooltip::ChargeOf(ability);
    EXPECT_EQ(charge.text, "6 / 6");
    EXPECT_TRUE(charge.ready);
    EXPECT_EQ(charge.fill, 1);
    // The meter is still full, yet a cooldown comes first: the text becomes the cooldown's 2 and
    // the fill drops to 0.
    ability.CurrentCooldown = 2;
    charge = BattlePlayerAbilityTooltip::ChargeOf(ability);
    EXPECT_EQ(charge.text, "2");
    EXPECT_EQ(charge.fill, 0);
    // Two-way is looked at before the offence flag, so an ability that is both does not read as
    // plain offence.
    EXPECT_EQ(BattlePlayerAbilityTooltip::PhaseKey(true, true), "!!ABILITY_PHASE_TWO_WAY");
    EXPECT_EQ(BattlePlayerAbilityTooltip::PhaseKey(true, false), "!!ABILITY_PHASE_OFFENSE");
    EXPECT_EQ(BattlePlayerAbilityTooltip::PhaseKey(false, true), "!!ABILITY_PHASE_DEFENSE");
}

} // namespace

namespace {

// ---- ability buttons ---------------------------------------------------------------------------------------------------

struct AbilityTile {
    AbilityTile() {
        auto* go = UiObject("AbilityTile");
        tile = go->AddComponent<VRNButtonAnimPlayer>();
        auto* meterObject = UiObject("Counter", go->transform());
        auto* meter = meterObject->AddComponent<VRNAbilityMeter>();
        meter->val_ProgressionTexts.emplace_back(Label("Text", meterObject->transform()));
        tile->counter = meter;
        tile->InactiveDisplayRoot = UiObject("Inactive", go->transform());
        tile->ReadyDisplayRoot = UiObject("Ready", go->transform());
        tile->PointValues.emplace_back(Label("Points", go->transform()));
        tile->MomentumRoot = UiObject("Momentum", go->transform());
        // Only the first pip is kept and listed; the other two are destroyed at once. The tile is
        // thus left with a single pip as its pattern and has to make the rest itself.
        for (int i = 0; i < 3; ++i) {
            auto* pipObject = UiObject("Pip", tile->MomentumRoot->transform());
            auto* pip = pipObject->AddComponent<VRNMomentumPip>();
            pip->PipIcon = pipObject->AddComponent<Engine::Image>();
            if (i == 0) {
                tile->MomentumPips.emplace_back(pip);
            }
            if (i > 0) {
                Engine::Object::DestroyImmediate(pipObject);
            }
        }
    }
    // Gives the counter's first text, the one that both the fill and the success chance are
    // written to.
    const std::string& Text() const { return tile->counter->val_ProgressionTexts[0]->text(); }
    VRNButtonAnimPlayer* tile = nullptr;
};

TEST(AbilityButtons, TheCounterShowsTheFillStillNeededOrReady) {
    Engine::Testing::World world;
    HudTexts texts;
    AbilityTile made;
    AbilityState ability;
    ability.MaxFillAmount = 6;
    ability.CostFilled = 4.2f;
    // The state is attached directly and not through Init, so nothing is drawn until
    // UpdateCostFilledDisplay is called.
    made.tile->abilityState = &ability;
    made.tile->UpdateCostFilledDisplay();
    // 6 - 4.2 = 1.8 is still needed and is rounded up to 2, so the counter does not promise less
    // than is really missing.
    EXPECT_EQ(made.Text(), "2");
    EXPECT_EQ(made.tile->counter->val_ProgressionTexts[0]->color(), Engine::Color::white());
    EXPECT_TRUE(made.tile->InactiveDisplayRoot->activeSelf());
    EXPECT_FALSE(made.tile->ReadyDisplayRoot->activeSelf());
    EXPECT_EQ(made.tile->PointValues[0]->color(), made.tile->InactiveColor);
    ability.CostFilled = 0;
    // Taking 2 from 0 stops at 0, just as adding 3 to 4 below stops at 6 and not at 7. The charge
    // stays between empty and the meter's size.
    made.tile->FillAbilityMeter(-2, true);
    EXPECT_EQ(ability.CostFilled, 0) << "nothing to take from an empty meter";
    ability.CostFilled = 4;
    made.tile->FillAbilityMeter(3, false);
    EXPECT_EQ(ability.CostFilled, 6) << "the fill stops at the meter's size";
    EXPECT_EQ(made.tile->counter->val_ProgressionTexts[0]->color(), made.tile->ReadyColor);
    EXPECT_TRUE(made.tile->ReadyDisplayRoot->activeSelf());
    // The share is shown with two decimals, and 12.345% comes out as 12.34%, not 12.35%.
    EXPECT_EQ(VRNAbilityMeter::GetDisplayedPercentage(0.12345f), "12.34%");
    EXPECT_EQ(VRNAbilityMeter::GetDisplayedPercentage(1), "100.00%");
}

TEST(AbilityButtons, MomentumShowsAsPipsAndTheLastIsPartlyFilled) {
    Engine::Testing::World world;
    AbilityTile made;
    // Each pip stands for 0.1 of momentum, so 0.25 needs two full pips and a third filled to one
    // half.
    made.tile->SetMomemtumValue(0.25f);
    ASSERT_EQ(made.tile->MomentumPips.size(), 3u) << "two more pips are copied from the first";
    EXPECT_FLOAT_EQ(made.tile->MomentumPips[0]->PipIcon->fillAmount(), 1);
    EXPECT_FLOAT_EQ(made.tile->MomentumPips[2]->PipIcon->fillAmount(), 0.5f);
    // Exactly 0.1 is one full pip with nothing left over for a second. The spare pips are switched
    // off and kept, so a later rise can use them again.
    made.tile->SetMomemtumValue(0.1f);
    EXPECT_TRUE(made.tile->MomentumPips[0]->gameObject()->activeSelf());
    EXPECT_FALSE(made.tile->MomentumPips[1]->gameObject()->activeSelf());
    made.tile->SetMomemtumValue(0);
    EXPECT_FALSE(made.tile->MomentumRoot->activeSelf());
}

TEST(AbilityButtons, ASuccessChanceRisesToItsNewValueInTwoThirdsOfASecond) {
    Engine::Testing::World world;
    AbilityTile made;
    RandomizedAbilityState shot;
    shot.SetSuccessChance(0.5f);
    // Init shows the chance straight away as 50.00%, which gives the rise a number to start from.
    made.tile->Init(&shot);
    EXPECT_EQ(made.Text(), "50.00%");
    made.tile->FillSuccessChance(0.25f, true);
    EXPECT_EQ(made.tile->lastTrigger, "ChargeShine");
    // Half of the two thirds of a second has passed, so a rise from 0.50 to 0.75 stands near
    // 0.625. The limits of 0.55 and 0.70 only rule out a number that has not moved or has already
    // arrived.
    world.StepSeconds(0.33f);
    const float midway = made.tile->counter->currentNumber;
    EXPECT_GT(midway, 0.55f);
    EXPECT_LT(midway, 0.7f);
    world.StepSeconds(0.4f);
    EXPECT_EQ(made.Text(), "75.00%");
    // Another half second shows that the rise has really ended and does not run past its target.
    world.StepSeconds(0.5f);
    EXPECT_EQ(made.Text(), "75.00%") << "it stays there";
    Engine::LogCapture log;
    AbilityState plain;
    plain.MaxFillAmount = 6;
    // An ordinary ability has no success chance. The tile has to notice the kind of its state and
    // log an error instead of filling something that is not there.
    made.tile->abilityState = &plain;
    made.tile->FillSuccessChance(0.1f, false);
    EXPECT_EQ(Errors(log, "cannot fill success chance if ability doesn't use it."), 1);
}

} // namespace

namespace {

TEST(GemTreatment, TheTargetGemGlowsTakesItsNewPictureAndShakesBackToRest) {
    Engine::Testing::World world;
    auto* holders = Engine::GameObject::Create("Holders");
    // The treatment looks up the shared sprites and colours as well as the effects controller, so
    // both must exist before it is called.
    holders->AddComponent<GXProto::SharedSpritesHolderGX>();
    auto* effects = holders->AddComponent<GXProto::BattleVFXController>();
    auto* vfx = UiObject("Vfx")->AddComponent<BattleHudVFXController>();
    auto* cellObject = UiObject("Cell");
    auto* cell = cellObject->AddComponent<GXProto::PZGameGridCell>();
    auto* blockObject = UiObject("Block", cellObject->transform());
    auto* image = blockObject->AddComponent<Engine::Image>();
    // The cell is linked to its block by hand. The treatment is given the cell's object and has to
    // find the block and its image through this link.
    cell->block = blockObject->AddComponent<GXProto::PZGameBlock>();
    vfx->AbilityGemTreatment(cellObject, true, GXProto::GemType::Blue);
    ASSERT_NE(effects->PreglowColor(cell), nullptr);
    EXPECT_EQ(*effects->PreglowColor(cell), GXProto::SharedSpritesHolderGX::Instance()->GetGemColor(GXProto::GemType::Blue));
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_EQ(image->sprite()->name, "GX_Gem_2");
    // Three frames in, the shake has changed the scale. 0.3 s later it must be exactly 1 again,
    // since a gem left slightly larger or smaller would stay that way on the board.
    world.Step(3);
    EXPECT_NE(blockObject->transform()->localScale().x, 1.0f) << "it shakes";
    world.StepSeconds(0.3f);
    EXPECT_EQ(blockObject->transform()->localScale().x, 1.0f) << "and comes back to rest";
    // With the flag false the colour passed is not used: the glow is white, not red, and the gem
    // keeps the blue picture from the call before.
    vfx->AbilityGemTreatment(cellObject, false, GXProto::GemType::Red);
    EXPECT_EQ(*effects->PreglowColor(cell), Engine::Color::white()) << "no override: a white glow";
    EXPECT_EQ(image->sprite()->name, "GX_Gem_2") << "and the picture stays";
    // The object carries no grid cell. The call is only there to show that such a target is passed
    // over without harm; nothing is checked after it.
    vfx->AbilityGemTreatment(UiObject("NotACell"), true, GXProto::GemType::Red);
    // With the new picture the board's ability burst goes on the effects' canvas over the gem, flat.
    auto* canvas = Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* burst = Engine::GameObject::Create("AbilityGemDestroy");
    burst->SetActive(false);
    GXProto::SharedSpritesHolderGX::Instance()->AbilityGems.destroyVfx = burst;
    // The gem gets a depth of 7 so that the last check can tell whether the burst is put flat on
    // the canvas: it has to appear at (5, 6, 0).
    blockObject->transform()->SetPosition({5, 6, 7});
    vfx->AbilityGemTreatment(cellObject, false, GXProto::GemType::Red);
    EXPECT_EQ(canvas->transform()->childCount(), 0) << "no new picture, no burst";
    vfx->AbilityGemTreatment(cellObject, true, GXProto::GemType::Red);
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    const Engine::Vector3 at = canvas->transform()->GetChild(0)->position();
    EXPECT_EQ(at, Engine::Vector3(5, 6, 0));
}

} // namespace

namespace {

TEST(GemHelp, TheTipNamesTheBlockInBoldAboveItsDescription) {
    // The heading is raised to 120% and set in bold, and the size is put back to 100% before the
    // description. The size tag would otherwise run on into the text that follows.
    EXPECT_EQ(BattleHudControllerVRN::GemHelpText("Obstacle", "Clear it next to a match."),
              "<size=120%><b>Obstacle</b><size=100%><br>Clear it next to a match.<br>");
}

// The HUD's help for a refused block opens just above the block, and says so in the journey.
TEST(GemHelp, TheHudOpensTheBlocksHelpJustAboveIt) {
    Engine::Testing::World world;
    JourneyLines journey;
    UIToolTipController* tips = PopupLayouts::BuildToolTip();
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    // No sprite is passed and the modifier name is empty, so the tip has to be complete from the
    // two texts alone.
    hud->ShowGemHelpTooltip({100, 200, 0}, "Blocker", "Stops moves", nullptr, Engine::Color::white(), "");
    world.Step(2);
    EXPECT_TRUE(tips->IsActive());
    ASSERT_TRUE(tips->text);
    EXPECT_EQ(tips->text->text(), "<size=120%><b>Blocker</b><size=100%><br>Stops moves<br>");
    ASSERT_TRUE(tips->root);
    EXPECT_NEAR(tips->root->position().x, 100, 1e-3);
    // The block is at y 200 and the tip opens at 213, that is 13 above it, while x is not moved.
    EXPECT_NEAR(tips->root->position().y, 213, 1e-3);
    EXPECT_EQ(journey.Count("basketball gem help \"Blocker\""), 1);
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// A refused tap on the match's board reaches the HUD through the mode's hook with the block's
// picture, colour and modifier name along with its texts; the tip shows the texts.
TEST(GemHelp, ARefusedTapOnTheMatchBoardHandsTheHudTheBlocksPictureAndModifier) {
    Engine::Testing::World world;
    // Both hooks are static and outlive the test, and registering the mode replaces them. They are
    // saved before Register and put back at the end, so later tests meet the hooks they expect.
    const auto savedHelp = GXProto::PZGame::showGemHelpTooltip;
    const auto savedStart = PlayPreMatchTabScreen::StartMatch;
    BasketballMode::Register();
    UIToolTipController* tips = PopupLayouts::BuildToolTip();
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    // Each part between slashes is a row. The dot in the first row leaves column 2 of row 0 open,
    // which is where the obstacle is placed and later tapped.
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("RR./GYP/BPY");
    auto* obstacle = CollapseTest::PlaceObstacle(board, 2, 0, 1);
    ASSERT_NE(obstacle, nullptr);
    auto picture = Engine::Sprite::Create("GX_Obstacle_Icon", {64, 64});
    obstacle->gameObject()->GetComponent<Engine::Image>()->SetSprite(picture);
    // The modifier is a local that the obstacle only points to, so it has to stay alive until the
    // tap has been handled.
    GXProto::GemModifierData spikes;
    spikes.DisplayName = "Spikes";
    obstacle->gemModifierData = &spikes;
    CollapseTest::Recorder host;
    GXProto::PZGame* driver =
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    // An obstacle cannot be matched by a tap, so the driver refuses the move and calls the help
    // hook. The tap goes to the driver, so the whole way from board to HUD is covered.
    driver->OnGridCellClick(board->GetGridCell(2, 0), 0);
    world.Step(2);
    // The tip shows only the texts. The picture and the modifier name are therefore checked on the
    // HUD's record of what it was last handed.
    const BattleHudControllerVRN::GemHelpShown& help = hud->LastGemHelp();
    EXPECT_EQ(help.title, obstacle->GetDisplayName());
    EXPECT_EQ(help.gemSprite, picture);
    EXPECT_EQ(help.modDisplayName, "Spikes");
    ASSERT_TRUE(tips->text);
    EXPECT_EQ(tips->text->text(), BattleHudControllerVRN::GemHelpText(obstacle->GetDisplayName(),
                                                                      obstacle->GetDescription(0, false)));
    GXProto::PZGame::showGemHelpTooltip = savedHelp;
    PlayPreMatchTabScreen::StartMatch = savedStart;
    Engine::Object::DestroyImmediate(hud->gameObject());
}

} // namespace

namespace {

// A start view with its four period tiles and two team tiles.
struct StartView {
    StartView() {
        root = UiObject("StartView");
        root->SetActive(false);
        // The view is not given its period tiles by hand. They are made as children of the
        // inactive root, and the view has gathered all four of them by the time the test looks.
        for (int i = 0; i < 4; ++i) {
            auto* tileObject = UiObject("Period" + std::to_string(i + 1), root->transform());
            auto* tile = tileObject->AddComponent<BattleHudGamePeriodTile>();
            tile->root = UiObject("Root", tileObject->transform());
            tile->val_ScorePlayer.emplace_back(Label("User", tile->root->transform()));
            tile->val_ScoreOpponent.emplace_back(Label("Opponent", tile->root->transform()));
            tile->val_GameClock = Label("Clock", tile->root->transform());
            tile->pastRoot = UiObject("Past", tile->root->transform());
            tile->presentRoot = UiObject("Present", tile->root->transform());
            tile->futureRoot = UiObject("Future", tile->root->transform());
        }
        view = root->AddComponent<BattleHudGameStartView>();
        for (int t = 0; t < 2; ++t) {
            auto* tileObject = UiObject(t == 0 ? "UserTeam" : "OpponentTeam", root->transform());
            auto* tile = tileObject->AddComponent<BattleHudGameStartTeamTile>();
            tile->val_Scores.emplace_back(Label("Total", tileObject->transform()));
            (t == 0 ? view->PlayerTile : view->OpponentTile) = tile;
        }
        auto* continueObject = UiObject("Continue", root->transform());
        view->ButtonContinue = continueObject->AddComponent<Engine::Button>();
        // The caption is a child of the continue button. The view finds it there, and the test
        // reads it back the same way.
        Label("Text", continueObject->transform());
        view->ButtonForfeit = UiObject("Forfeit", root->transform())->AddComponent<Engine::Button>();
        view->ButtonContinueSim = UiObject("More", root->transform())->AddComponent<Engine::Button>();
        root->SetActive(true);
    }
    // Periods are numbered from 1 and the list from 0, so period 3 is entry 2. A number outside 1
    // to 4 must not be passed.
    BattleHudGamePeriodTile* Tile(int period) const { return view->periodTiles[std::size_t(period - 1)].Get(); }
    Engine::GameObject* root = nullptr;
    BattleHudGameStartView* view = nullptr;
};

TEST(StartView, ThePeriodsTickFromTheirScoresBeforeThePlayToTheirFinalOnes) {
    Engine::Testing::World world;
    HudTexts texts;
    StartView made;
    ASSERT_EQ(made.view->periodTiles.size(), 4u);
    // From 5:00 of period 2 to 0:00 of period 3; the teams' books hold the final period scores.
    BattleGameVRN::TeamInfo user("", nullptr, OrvCore::PlayerType::User(), {}, nullptr, nullptr);
    BattleGameVRN::TeamInfo opponent("", nullptr, OrvCore::PlayerType::Opponent(), {}, nullptr, nullptr);
    // The books already hold the final scores, as if the play had been counted. The view has to
    // take the simulated baskets off again to know where the ticking starts. The fifth entry is
    // for overtime.
    user.ScoresPerGamePeriod = {20, 24, 18, 0, 0};
    opponent.ScoresPerGamePeriod = {22, 19, 21, 0, 0};
    BattleGameVRNSimulation::Results second;
    second.gamePeriod = 2;
    second.startingGameTime = 300;
    BattleGameVRNSimulation::Possession p;
    p.seconds = 150;
    p.score = 3;
    // Two possessions of 150 s use up the 300 s left in the second period. The user scores 3 and
    // the opponent 2, so the tiles start at 24 - 3 = 21 and 19 - 2 = 17.
    second.possessions = {p, p};
    second.possessions[1].team = &OrvCore::PlayerType::Opponent();
    second.possessions[1].score = 2;
    BattleGameVRNSimulation::Results third;
    third.gamePeriod = 3;
    third.startingGameTime = 720;
    p.seconds = 720;
    // The same possession is reused with its 3 points and now lasts 720 s, the whole third period,
    // so the clock there ends at 0:00.
    third.possessions = {p};
    made.view->Populate({second, third}, {&user, &opponent});
    // Before play: period 1 as it ended, period 2 without the simulated 3 and 2.
    EXPECT_EQ(made.Tile(1)->val_ScorePlayer[0]->text(), "20");
    EXPECT_EQ(made.Tile(2)->val_ScorePlayer[0]->text(), "21");
    EXPECT_EQ(made.Tile(2)->val_ScoreOpponent[0]->text(), "17");
    EXPECT_EQ(made.Tile(2)->val_GameClock->text(), "5:00");
    // A tile shows one of three roots: before play period 1 is past, period 2 is present and
    // period 4 is still to come. At the end periods 2 and 3 have become past, while period 4 stays
    // in the future.
    EXPECT_TRUE(made.Tile(1)->pastRoot->activeSelf());
    EXPECT_TRUE(made.Tile(2)->presentRoot->activeSelf());
    EXPECT_TRUE(made.Tile(4)->futureRoot->activeSelf());
    EXPECT_TRUE(world.StepUntil([&] { return made.view->IsSettled(); }, 600));
    EXPECT_EQ(made.Tile(2)->val_ScorePlayer[0]->text(), "24");
    EXPECT_EQ(made.Tile(2)->val_ScoreOpponent[0]->text(), "19");
    EXPECT_EQ(made.Tile(3)->val_ScorePlayer[0]->text(), "18");
    EXPECT_EQ(made.Tile(3)->val_GameClock->text(), "0:00");
    EXPECT_TRUE(made.Tile(2)->pastRoot->activeSelf());
    EXPECT_TRUE(made.Tile(3)->pastRoot->activeSelf());
    EXPECT_TRUE(made.Tile(4)->futureRoot->activeSelf());
    // The totals are the sums of the periods, 20 + 24 + 18 = 62 and 22 + 19 + 21 = 62. The numbers
    // are chosen to be level so that the tie's colour can be checked.
    EXPECT_EQ(made.view->PlayerTile->val_Scores[0]->text(), "62");
    EXPECT_EQ(made.view->OpponentTile->val_Scores[0]->text(), "62");
    EXPECT_EQ(made.view->PlayerTile->val_Scores[0]->color(), Engine::Color::white()) << "a tie colours nobody";
    EXPECT_EQ(made.view->ButtonContinue->gameObject()->GetComponentInChildren<Engine::TextLabel>()->text(),
              "Play the 3rd period");
    EXPECT_TRUE(made.view->ButtonForfeit->gameObject()->activeSelf());
    int continued = 0;
    made.view->OnContinue.Subscribe([&] { ++continued; });
    // The handler is called directly, and the event has to reach its subscriber once.
    made.view->OnPressContinue();
    EXPECT_EQ(continued, 1);
}

} // namespace

namespace {

// The content's period view is the HUD's: the start view with its four periods and two teams,
// or the simulation view with its skip; both log their buttons once shown, and the copy's own
// buttons reach the copy. An unknown choice is a data error and gives the quick start card.
TEST(PeriodViews, TheContentChoosesTheViewAndTheCopysButtonsReachIt) {
    Engine::Testing::World world;
    HudTexts texts;
    JourneyLines journey;
    const std::string saved = OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW;
    BattleGameVRN::TeamInfo user("", nullptr, OrvCore::PlayerType::User(), {}, nullptr, nullptr);
    BattleGameVRN::TeamInfo opponent("", nullptr, OrvCore::PlayerType::Opponent(), {}, nullptr, nullptr);
    // The books add up to 80 for the user and 81 for the opponent, and the stretch simulated ends
    // with 24 s left in the fourth period. The match is still open, so the view has a reason to
    // offer its buttons.
    user.ScoresPerGamePeriod = {20, 20, 20, 20, 0};
    opponent.ScoresPerGamePeriod = {21, 20, 20, 20, 0};
    const BattleGameVRNSimulation::Results last = HudTesting::FourthPeriodTo24Seconds();
    for (const char* kind : {"start", "simulation"}) {
        SCOPED_TRACE(kind);
        // The kind is set before each HUD is built, and each round has its own HUD, so no view
        // from the round before can be handed out again.
        OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = kind;
        BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
        world.Step();
        BattleHudGameSimulationViewBase* view = hud->GetGameSimulationView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(std::string(view->Kind()), kind);
        Engine::Button* forfeit = nullptr;
        // The two views share only their base, so the forfeit button has to be fetched through the
        // concrete type.
        if (auto* start = dynamic_cast<BattleHudGameStartView*>(view)) {
            EXPECT_EQ(start->periodTiles.size(), 4u);
            EXPECT_TRUE(start->PlayerTile && start->OpponentTile);
            forfeit = start->ButtonForfeit.Get();
        } else if (auto* sim = dynamic_cast<BattleHudGameSimulationView*>(view)) {
            EXPECT_NE(view->transform()->Find("ButtonSkip"), nullptr);
            forfeit = sim->ButtonForfeit.Get();
        }
        ASSERT_NE(forfeit, nullptr);
        // The view is a copy of a template. A field still pointing at the template's button would
        // not be under the view, and pressing what is on screen would then do nothing.
        EXPECT_TRUE(forfeit->transform()->IsChildOf(view->transform())) << "the copy's own button";
        int forfeits = 0;
        view->OnForfeit.Subscribe([&] { ++forfeits; });
        view->Populate({last}, {&user, &opponent});
        ASSERT_TRUE(world.StepUntil([&] { return view->IsSettled(); }, 900));
        // The journey line comes when the buttons have been shown. It is counted once the view has
        // settled, and the count of 1 also shows that it is not repeated.
        EXPECT_EQ(journey.Count(std::string("basketball view ") + kind + " buttons continue,forfeit,sim"), 1);
        // The button's own click event is invoked and not the view's handler, so the wiring
        // between the two is part of the check.
        forfeit->onClick.Invoke();
        EXPECT_EQ(forfeits, 1);
        Engine::Object::DestroyImmediate(hud->gameObject());
    }
    OrvCore::HXSettings::BASKETBALL_PERIOD_VIEW = saved;
}

TEST(MomentumBar, AMilestoneAtHalfSitsThreeQuartersAlongAndLightsFromHalf) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    auto* go = UiObject("Momentum");
    static_cast<Engine::RectTransform*>(go->transform())->SetSizeDelta({400, 20});
    auto* bar = go->AddComponent<VRNMomentumBar>();
    bar->BarRect = static_cast<Engine::RectTransform*>(go->transform());
    // The bar runs from -1 to 1, so a position is (value + 1) / 2 of its width. A milestone at 0.5
    // lies at 1.5 / 2 = 0.75, and 0 would be in the middle.
    bar->MinValue = -1;
    auto* tile = UiObject("Milestone", go->transform());
    auto* script = tile->AddComponent<VRNMomentumMilestoneTile>();
    script->img_BackgroundFill = UiObject("Lit", tile->transform())->AddComponent<Engine::Image>();
    tile->SetActive(false);
    bar->MilestoneTilePrefab = tile;
    // Both milestones point to this one row, so it is declared before them and outlives them.
    PassiveAbilityData row;
    const auto milestone = [&](float percent, const char* id) {
        MomentumMilestoneData m;
        m.passiveID = id;
        m.passiveData = &row;
        m.percentNeeded = percent;
        return std::make_unique<MomentumMilestoneAbilityState>(m);
    };
    auto half = milestone(0.5f, "Half");
    // 2.0 lies past the end of the bar. The milestone is kept and gets a tile at the right edge,
    // but the bad value is reported once.
    auto beyond = milestone(2.0f, "Beyond");
    bar->Initialize({half.get(), beyond.get()});
    ASSERT_EQ(bar->MilestoneTiles.size(), 2u);
    const auto corners = static_cast<Engine::RectTransform*>(go->transform())->GetWorldCorners();
    const float left = corners[1].x;
    const float width = corners[3].x - left;
    EXPECT_NEAR(bar->MilestoneTiles[0]->transform()->position().x, left + width * 0.75f, 1e-3);
    EXPECT_NEAR(bar->MilestoneTiles[1]->transform()->position().x, left + width, 1e-3) << "clamped to the bar's end";
    EXPECT_EQ(Errors(log, "DATA ERROR: momentum milestone Beyond"), 1);
    EXPECT_EQ(bar->GetMilestoneTile(half.get()), bar->MilestoneTiles[0].Get());
    EXPECT_EQ(bar->GetMilestoneTile(nullptr), nullptr);
    // Progress equal to the milestone already lights it. Dropping to 0.49 puts it out again, so
    // the light follows the present progress and is not a mark that stays.
    bar->SetProgress(0.5f, false);
    EXPECT_TRUE(bar->MilestoneTiles[0]->IsLit());
    EXPECT_FALSE(bar->MilestoneTiles[1]->IsLit());
    bar->SetProgress(0.49f, false);
    EXPECT_FALSE(bar->MilestoneTiles[0]->IsLit());
}

} // namespace

namespace {

TEST(PhaseTurnBanner, TheHudsBannerAnnouncesTheBallFromItsSideAndGoes) {
    Engine::Testing::World world;
    HudTexts texts;
    JourneyLines journey;
    Hud* hud = Hud::Build();
    world.Step();
    ASSERT_TRUE(hud->phaseTurnBanner);
    // False announces the opponent's ball, which comes in from the left; true announces the
    // user's, from the right.
    hud->ShowPhaseBanner(false);
    EXPECT_EQ(hud->phaseTurnBanner->lastTrigger, "left");
    EXPECT_EQ(journey.Count("basketball banner !!BATTLE_OPPONENT_TURN"), 1);
    // The second banner is asked for while the first is still up. It takes over at once, and the
    // single wait that follows has to be enough to clear the banner away.
    hud->ShowPhaseBanner(true);
    EXPECT_EQ(hud->phaseTurnBanner->lastTrigger, "right");
    EXPECT_TRUE(hud->phaseTurnBanner->gameObject()->activeSelf());
    world.StepSeconds(2.0f);
    EXPECT_FALSE(hud->phaseTurnBanner->gameObject()->activeSelf());
}

} // namespace

namespace {

TEST(CharacterTiles, TheCounterBarAndReadyArtFollowTheAbilityAndTheControllerReusesTiles) {
    Engine::Testing::World world;
    HudTexts texts;
    Hud* hud = Hud::Build();
    world.Step();
    SportsPlayerState first;
    SportsPlayerState second;
    first.AbilitySet.push_back(std::make_unique<AbilityState>());
    AbilityState& ability = *first.AbilitySet.back();
    ability.MaxFillAmount = 6;
    // The cooldown is set before the tiles are populated, so the first drawing already has to
    // prefer it to the charge: the counter reads 2 and the bar is empty.
    ability.CurrentCooldown = 2;
    hud->PopulateCharacterTiles({&first, &second});
    ASSERT_EQ(hud->CharacterTileScripts.size(), 2u);
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(&first);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->val_abilityCounterText->text(), "2") << "a cooldown shows its turns";
    EXPECT_EQ(tile->fillShown, 0);
    ability.CurrentCooldown = 0;
    ability.CostFilled = 2;
    // Writing the fields directly raises no event, so the tile has to be told to refresh. It then
    // shows the 6 - 2 = 4 still wanted and a bar filled to 2 / 6.
    tile->UpdateAbilityDisplay();
    EXPECT_EQ(tile->val_abilityCounterText->text(), "4") << "the charge still wanted";
    EXPECT_NEAR(tile->fillShown, 2.0f / 6.0f, 1e-5);
    ability.CostFilled = 6;
    tile->UpdateAbilityDisplay();
    EXPECT_EQ(tile->fillShown, 1);
    EXPECT_FALSE(tile->isAbilityLocked);
    // A player without abilities is locked and dark, whatever brightness is asked for.
    BattleHudCharacterTileScript* bare = hud->GetCharacterTileScript(&second);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->isAbilityLocked);
    EXPECT_FALSE(bare->abilityNameRoot->activeSelf());
    // Clearing the focus asks the tiles for a new brightness. The tile without an ability must not
    // lose its locked state over that.
    hud->SetFocusedTeammate(nullptr);
    EXPECT_TRUE(bare->isAbilityLocked);
    // Fewer players: the surplus goes from the end; the first tile is reused.
    hud->PopulateCharacterTiles({&first});
    ASSERT_EQ(hud->CharacterTileScripts.size(), 1u);
    // The remaining tile is the very same object as before, so a reference to it taken earlier
    // stays good when the list of players gets shorter.
    EXPECT_EQ(hud->CharacterTileScripts[0].Get(), tile);
    EXPECT_EQ(hud->GetCharacterTileAtIndex(1), nullptr);
    hud->PopulateCharacterTiles({});
    EXPECT_TRUE(hud->CharacterTileScripts.empty());
}

TEST(StatFlyout, TappingTogglesItAndHidingTheBarClosesIt) {
    Engine::Testing::World world;
    HudTexts texts;
    Hud* hud = Hud::Build();
    world.Step();
    hud->OnClickStatFlyout();
    EXPECT_TRUE(hud->isShowingStatFlyout);
    hud->OnClickStatFlyout();
    EXPECT_FALSE(hud->isShowingStatFlyout);
    // A third tap opens the flyout again, so that hiding the bar has something to close.
    hud->OnClickStatFlyout();
    int calls = 0;
    // The bar itself is already hidden, so its callback is dropped, yet the flyout is still
    // closed. Closing it therefore has to come before the early return for an unchanged bar.
    hud->ShowActionBar(false, [&] { ++calls; });
    EXPECT_FALSE(hud->isShowingStatFlyout) << "hiding the bar hides the flyout";
    EXPECT_EQ(calls, 0) << "a hidden bar asked to hide does nothing";
}

} // namespace

namespace {

TEST(HudTemplate, TwoScoreboardsAreADataErrorAndTheFirstIsUsed) {
    Engine::Testing::World world;
    Engine::LogCapture log;
    auto* go = UiObject("Hud");
    // The scoreboards are put under the HUD while it is inactive, so both are there when it wakes
    // and looks for them.
    go->SetActive(false);
    auto* hud = go->AddComponent<Hud>();
    auto* first = UiObject("First", go->transform())->AddComponent<ScoreboardView>();
    UiObject("Second", go->transform())->AddComponent<ScoreboardView>();
    go->SetActive(true);
    world.Step();
    // The order of the children decides, so the scoreboard added first is the one used.
    EXPECT_EQ(hud->scoreboard.Get(), first);
    EXPECT_EQ(Errors(log, "DATA ERROR: the match HUD has 2 scoreboards"), 1);
    hud->UpdateScoreDisplay(5, 10, false, {}); // a side the board does not have changes nothing
}

} // namespace

namespace {

TEST(HudTemplate, TheShuttersCloseOverTheBoardAndOpenAgainAndTheBannersArePlaced) {
    Engine::Testing::World world;
    HudTexts texts;
    Hud* hud = Hud::Build();
    world.Step();
    ASSERT_TRUE(hud->phaseShutters);
    ASSERT_TRUE(hud->playerStatsDisplay);
    ASSERT_TRUE(hud->playerAbilityPresentation);
    ASSERT_TRUE(BattleBannerControllerVRN::HasInstance());
    // The search goes up from the stat label to the nearest canvas group. True includes inactive
    // objects, because the parts may be switched off while the shutters are open.
    auto* group = hud->phaseShutters->val_PlayerStat->gameObject()->GetComponentInParent<Engine::CanvasGroup>(true);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha(), 0) << "open shutters are not drawn";
    bool handedBack = false;
    hud->phaseShutters->StartSequence(80, 70, false, [&] { handedBack = true; });
    // At 1.0 s the sequence is in the middle: the shutters have closed and the stats are up, and
    // they have not reopened yet. Both the alpha and the player's 80 are read at this point.
    world.StepSeconds(1.0f);
    EXPECT_EQ(group->alpha(), 1) << "closed over the board";
    EXPECT_EQ(hud->phaseShutters->val_PlayerStat->text(), "80");
    EXPECT_TRUE(world.StepUntil([&] { return !hud->phaseShutters->IsShowingOrTweeningSwitchTeamEffect(); }, 300));
    EXPECT_TRUE(handedBack);
    // The alpha has to return to 0 after the sequence; otherwise the shutters would stay drawn
    // over the board.
    EXPECT_EQ(group->alpha(), 0);
    BattleBannerControllerVRN::Instance()->PlayPointBanner(true, 3);
    EXPECT_TRUE(BattleBannerControllerVRN::Instance()->Banner3PointerObj->gameObject()->activeInHierarchy());
    // The banner hides itself soon after its show, so 0.7 s covers the show, the short stand and
    // the hide tween without any call to hide it.
    world.StepSeconds(0.7f);
    EXPECT_FALSE(BattleBannerControllerVRN::Instance()->Banner3PointerObj->gameObject()->activeInHierarchy())
        << "its hide tween takes it away";
}

} // namespace

namespace {

// A held tile hands its tip the player's first ability and its phase: offense with an offensive
// ability, two-way only with both.
TEST(AbilityTip, AHeldTileNamesItsAbilityAndPhase) {
    struct Case {
        bool offense, defense;
        bool isOffense, isTwoWay;
    };
    // The expected flags follow from which ability is set: offence alone gives offence, both give
    // offence and two-way, and defence alone gives neither flag. Neither flag is then read as the
    // defence phase.
    const Case cases[] = {{true, false, true, false}, {true, true, true, true}, {false, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offense) + std::to_string(c.defense));
        SportsPlayerState player;
        player.AbilitySet.push_back(std::make_unique<AbilityState>());
        // The defensive ability is a separate one that is not in the player's set. The tip must
        // still name the first ability of the set, even when only the defensive one is assigned.
        AbilityState other;
        player.OffensiveAbility = c.offense ? player.AbilitySet.back().get() : nullptr;
        player.DefensiveAbility = c.defense ? &other : nullptr;
        const auto info = BattleHudCharacterTileScript::ToolTipInfo(player);
        EXPECT_EQ(info->TryGet<AbilityState*>(BattlePlayerAbilityTooltip::infoAbilityState),
                  player.AbilitySet.front().get());
        EXPECT_EQ(info->TryGet<bool>(BattlePlayerAbilityTooltip::infoIsOffense), c.isOffense);
        EXPECT_EQ(info->TryGet<bool>(BattlePlayerAbilityTooltip::infoIsTwoWay), c.isTwoWay);
        // The flags are also turned into the text key, so the pair handed to the tip and the way
        // the tip reads it are checked together.
        EXPECT_EQ(BattlePlayerAbilityTooltip::PhaseKey(c.isOffense, c.isTwoWay),
                  c.isTwoWay ? "!!ABILITY_PHASE_TWO_WAY" : c.isOffense ? "!!ABILITY_PHASE_OFFENSE"
                                                                       : "!!ABILITY_PHASE_DEFENSE");
    }
}

} // namespace
