// The match HUD's own steps as the match drives them: the ability flash, scoreboard, first-to
// banner and move-count tweens run on the template's values; the ability buttons dim once from
// their own colours and come back when filled; and a character tile stops hearing its player's
// charge when it goes, whichever of the two goes first.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "HudTesting.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/VRNAbilityButtons.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "ui/input/OrvButton.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Hud = BattleHudControllerVRN;
using Engine::Color;

// The match plays by this set while the guard lives.
class ParamSetInUse {
public:
    // Only the pointer is handed over, so the set must outlive the guard. Declaring the set before
    // the guard in a test gives that order, since locals are destroyed in reverse.
    explicit ParamSetInUse(const BattleGameVRN::ParamSet* set) { BattleGameVRN::UseParamSet(set); }
    // The end of the guard puts back null, not the set that was in use before, so two guards must
    // not be nested: the inner one would switch the outer one's set off.
    ~ParamSetInUse() { BattleGameVRN::UseParamSet(nullptr); }
    // A copy would run the destructor a second time and take the set out of use while the first
    // guard still lives.
    ParamSetInUse(const ParamSetInUse&) = delete;
    ParamSetInUse& operator=(const ParamSetInUse&) = delete;
};

// A part without a CanvasGroup counts as fully opaque, so a check for alpha 1 also passes on a
// part that has no group at all. The checks for values between 0.1 and 0.9 do prove a group is
// there.
float AlphaOf(const Engine::GameObject* part) {
    const auto* group = part->GetComponent<Engine::CanvasGroup>();
    return group ? group->alpha() : 1.0f;
}

// The object the group's first tween of that kind moves.
template <class T> Engine::GameObject* TargetOf(const UITweenController* tween) {
    // The tween component is looked for on the controller's own object, not on its children. A
    // null controller, a missing tween and an unset target all come back as null, so callers
    // assert on the result before using it.
    const auto* first = tween ? tween->gameObject()->GetComponent<T>() : nullptr;
    return first && first->target ? first->target->gameObject() : nullptr;
}

// Compares all four channels, alpha included, within 0.001. Tinted colours are the result of float
// arithmetic, so exact equality would be too strict: 0.3 and 0.3005 match, 0.3 and 0.302 do not.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// ---- the template's tweens ----------------------------------------------------------------------------------

TEST(HudSteps, TheAbilityFlashComesUpCallsBackAndGoes) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("");
    Hud* hud = Hud::Build();
    // One frame runs before the checks, so the flash is judged in the built HUD's resting state.
    world.Step();
    ASSERT_TRUE(hud->ShowAbilityFlashTween && hud->HideAbilityFlashTween);
    Engine::GameObject* flash = TargetOf<TweenAlpha>(hud->ShowAbilityFlashTween.Get());
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->activeSelf()) << "no flash before an ability";
    bool flashed = false;
    hud->ShowAbilityFlash(true, [&] { flashed = true; });
    EXPECT_TRUE(flash->activeSelf());
    // At 0.07 s the fade must be under way but not over, and 0.15 s later, at 0.22 s, it must be
    // done. The two steps together bracket the length of the show without depending on the exact
    // frame it ends on.
    world.StepSeconds(0.07f);
    EXPECT_GT(AlphaOf(flash), 0.1f);
    EXPECT_LT(AlphaOf(flash), 0.9f);
    EXPECT_FALSE(flashed);
    world.StepSeconds(0.15f);
    EXPECT_TRUE(flashed);
    EXPECT_FLOAT_EQ(AlphaOf(flash), 1);
    // An empty callback is passed on purpose: the hide has to cope with a caller that waits for
    // nothing.
    hud->ShowAbilityFlash(false, {});
    world.StepSeconds(0.35f);
    EXPECT_FALSE(flash->activeSelf()) << "the hide switches the flash off";
}

// The scoreboard fades out over a play's scene and back in after it; a hide without animation is
// over at once, and a hide's callback waits for the fade.
TEST(HudSteps, TheScoreboardFadesOutAndBackInAndAnUnanimatedHideJumpsToItsEnd) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("");
    Hud* hud = Hud::Build();
    world.Step();
    ASSERT_TRUE(hud->ShowScoreboardTween && hud->HideScoreboardTween);
    ASSERT_TRUE(hud->scoreboard);
    Engine::GameObject* board = hud->scoreboard->gameObject();
    // Show and hide must both move the scoreboard object itself. The checks below read alpha and
    // the active state from that one object, so a tween on a child would go unnoticed there.
    EXPECT_EQ(TargetOf<TweenAlpha>(hud->ShowScoreboardTween.Get()), board);
    EXPECT_EQ(TargetOf<TweenAlpha>(hud->HideScoreboardTween.Get()), board);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_FLOAT_EQ(AlphaOf(board), 1);
    bool hidden = false;
    hud->ShowScoreboard(false, true, [&] { hidden = true; });
    // The flag turns at once, while the board is still fading and active. Code that asks whether
    // the scoreboard is showing gets the state that was asked for, not what is on screen at that
    // moment.
    EXPECT_FALSE(hud->isShowingScoreboard);
    world.StepSeconds(0.12f);
    EXPECT_GT(AlphaOf(board), 0.1f);
    EXPECT_LT(AlphaOf(board), 0.9f);
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(board->activeSelf());
    // 0.12 s and 0.2 s make 0.32 s, which is past the end of the fade. The callback and the
    // switching off are both checked only here, so neither may come early.
    world.StepSeconds(0.2f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(board->activeSelf()) << "the hide switches the scoreboard off";
    bool shown = false;
    hud->ShowScoreboard(true, true, [&] { shown = true; });
    // The show has to switch the object on before its fade starts, because the earlier hide left
    // it inactive.
    EXPECT_TRUE(board->activeSelf());
    world.StepSeconds(0.12f);
    EXPECT_LT(AlphaOf(board), 0.9f);
    EXPECT_FALSE(shown);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(shown);
    EXPECT_FLOAT_EQ(AlphaOf(board), 1);
    hud->ShowScoreboard(false, false, {});
    EXPECT_FALSE(board->activeSelf()) << "without animation the hide is over at once";
}

TEST(HudSteps, TheFirstToBannerShowsTheWinningScoreAfterTheTurnIntroAndHidesItself) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("<entry name=\"!!BATTLE_FIRST_TO\">FIRST TO</entry>");
    BattleGameVRN::ParamSet set;
    // The winning score is set before the guard hands the set to the match, and the banner's
    // number further down, 21, is read from it.
    set.WinningScore = 21;
    ParamSetInUse using_(&set);
    Hud* hud = Hud::Build();
    auto* match = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
    // The match only serves as an argument here. Disabled, it does not run its own updates while
    // the world is stepped, so the intro below is the one thing that moves the HUD.
    match->SetEnabled(false);
    world.Step();
    ASSERT_TRUE(hud->val_FirstToX && hud->ShowFirstToXTween && hud->HideFirstToXTween);
    Engine::GameObject* banner = TargetOf<TweenAlpha>(hud->ShowFirstToXTween.Get());
    ASSERT_NE(banner, nullptr);
    hud->PresentTurnIntro(*match);
    // Counted from the turn intro, the banner is still off at 1.4 s and on at 1.6 s. It is opaque
    // by 1.95 s, still up at 3.35 s and gone at 3.95 s.
    world.StepSeconds(1.4f);
    EXPECT_FALSE(banner->activeSelf()) << "the turn's own banner comes first";
    world.StepSeconds(0.2f);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(hud->hasShownFirstToXBanner);
    EXPECT_EQ(hud->val_FirstToX->text(), "21");
    world.StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(AlphaOf(banner), 1);
    world.StepSeconds(1.4f);
    EXPECT_TRUE(banner->activeSelf()) << "it stands a second and a half after its show";
    world.StepSeconds(0.6f);
    EXPECT_FALSE(banner->activeSelf());
    // A second intro for the same HUD finds hasShownFirstToXBanner set. The 2 s stepped afterwards
    // reach past the 1.6 s at which the first banner was already up, so a repeat would be seen.
    hud->PresentTurnIntro(*match);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(banner->activeSelf()) << "once a match";
}

TEST(HudSteps, TheMoveCountTweenTintsByMovesLeftAndPlaysOncePerCategory) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("");
    Hud* hud = Hud::Build();
    world.Step();
    struct Case {
        int moves;
        UITweenController* tween;
    };
    // One count from each category on the user's turn: 4 is many, 2 is low, 0 is none. Each step
    // of the loop therefore changes the category, which is what makes a tween play.
    const Case cases[] = {{4, hud->ShowManyMovesTween.Get()}, {2, hud->ShowLowMovesTween.Get()},
                          {0, hud->ShowZeroMovesTween.Get()}};
    Engine::GameObject* glow = TargetOf<TweenColor>(cases[0].tween);
    ASSERT_NE(glow, nullptr);
    auto* image = glow->GetComponent<Engine::Image>();
    ASSERT_NE(image, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        ASSERT_NE(c.tween, nullptr);
        EXPECT_EQ(TargetOf<TweenColor>(c.tween), glow) << "all three tint the same strip";
        // The expected colour is read from the tween itself, so the template's tints can change
        // without touching this test.
        const Color to = c.tween->gameObject()->GetComponent<TweenColor>()->to;
        hud->SetMoveLimit(c.moves, true, true);
        EXPECT_EQ(hud->showingMoveCountTween.Get(), c.tween);
        // A tween must still be on its way at 0.15 s and have arrived by 0.35 s. Starting the next
        // case before the arrival would mix two tints on the shared strip.
        world.StepSeconds(0.15f);
        EXPECT_FALSE(Near(image->color(), to)) << "under way";
        world.StepSeconds(0.2f);
        EXPECT_TRUE(Near(image->color(), to));
    }
    // The same category again plays nothing; without animation the tint is there at once.
    image->SetColor(Color(1, 1, 1, 0));
    // The loop ended on 0 moves, so 0 is the category already shown. The strip was painted
    // transparent white by hand just before, and that paint staying proves that nothing was played
    // or set.
    hud->SetMoveLimit(0, false, true);
    EXPECT_TRUE(Near(image->color(), Color(1, 1, 1, 0)));
    // 3 moves fall in the low category, which differs from the shown one, so the low tint replaces
    // the hand-set paint within the same call.
    hud->SetMoveLimit(3, false, true);
    EXPECT_TRUE(Near(image->color(), hud->ShowLowMovesTween->gameObject()->GetComponent<TweenColor>()->to));
}

// ---- ability buttons ---------------------------------------------------------------------------------------

TEST(HudSteps, UnfilledAbilityButtonsDimOnceAcrossTurnsAndComeBackWhenFilled) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("");
    Hud* hud = Hud::Build();
    world.Step();
    AbilityState ability;
    ability.Item = std::make_shared<AbilityItem>();
    ability.MaxFillAmount = 6;
    ASSERT_TRUE(hud->abilityTilesController);
    // The controller is given a pointer to a local ability, so the writes to CostFilled below
    // reach the tile's own state without another Init.
    hud->abilityTilesController->Init({&ability});
    VRNButtonAnimPlayer* tile = hud->abilityTilesController->GetAbilityTiles().front().Get();
    auto* background = tile->GetComponent<Engine::Image>();
    auto* button = tile->GetComponent<Engine::Button>();
    auto* press = tile->GetComponent<OrvButton>();
    ASSERT_TRUE(background && button && press);
    const Color base = background->color();
    // Dimming lays 70% opaque black over the tile's colour: a red of 0.8 becomes 0.24, and an
    // alpha of 0.5 becomes 0.5 + 0.5 * 0.7 = 0.85. An alpha of 1 stays 1.
    const Color dimmed(base.r * 0.3f, base.g * 0.3f, base.b * 0.3f, base.a + (1 - base.a) * 0.7f);
    // Three turns end with the ability unfilled.
    for (int turn = 0; turn < 3; ++turn) {
        // Were the dimming worked out from the colour on screen, the second turn would give 0.3 *
        // 0.3 = 0.09 of the base colour. The same result each turn shows that the own colour is
        // remembered.
        hud->DisableUnfilledAbilityButtons();
        EXPECT_TRUE(Near(background->color(), dimmed)) << "turn " << turn << ": dimmed from its own colour";
    }
    EXPECT_FALSE(button->interactable());
    // Dimming also has to switch off the press component, not just the button, because a long
    // press is timed by OrvButton and not by the button's interactable flag.
    EXPECT_FALSE(press->enabled());
    ability.CostFilled = 6;
    hud->DisableUnfilledAbilityButtons();
    EXPECT_TRUE(Near(background->color(), base)) << "filled, the tile has its colours back";
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(press->enabled());
    // The tile's own refresh brings it back too once its fill arrives.
    ability.CostFilled = 0;
    hud->DisableUnfilledAbilityButtons();
    // The meter goes from 0 to 6 of 6 through the tile itself. No call to
    // DisableUnfilledAbilityButtons follows, so the undimming must come from the tile's refresh.
    tile->FillAbilityMeter(6, false);
    EXPECT_FALSE(tile->IsDimmed());
    EXPECT_TRUE(Near(background->color(), base));
    EXPECT_TRUE(button->interactable());
}

// ---- character tiles ---------------------------------------------------------------------------------------

TEST(HudSteps, ATileGoneStopsHearingItsPlayerAndAPlayerGoneFirstLeavesTheTileSafeToDestroy) {
    Engine::Testing::World world;
    HudTesting::EnglishTexts texts("");
    Hud* hud = Hud::Build();
    world.Step();
    // Each player made here owns one ability with a meter of 6. Freeing the player frees the
    // ability and its charge event as well, which is what the second and third parts rely on.
    const auto withAbility = [] {
        auto player = std::make_unique<SportsPlayerState>();
        player->AbilitySet.push_back(std::make_unique<AbilityState>());
        player->AbilitySet.back()->MaxFillAmount = 6;
        return player;
    };

    // The tile goes first: its player's charge no longer reaches it.
    auto kept = withAbility();
    AbilityState& ability = *kept->AbilitySet.back();
    hud->PopulateCharacterTiles({kept.get()});
    ASSERT_NE(hud->GetCharacterTileScript(kept.get()), nullptr);
    EXPECT_EQ(ability.CostFilledEvent.Count(), 1u);
    hud->PopulateCharacterTiles({});
    // A frame passes so that the removed tile's destruction is complete before the listeners are
    // counted.
    world.Step();
    EXPECT_TRUE(hud->CharacterTileScripts.empty());
    EXPECT_EQ(ability.CostFilledEvent.Count(), 0u) << "the destroyed tile is no longer listening";
    // With no listener left, raising the charge must simply return; a subscription left behind
    // would call into the destroyed tile.
    ability.SetAbilityMeter(3, true);

    // The player goes first: the tile, destroyed later, must not reach into it.
    auto gone = withAbility();
    hud->PopulateCharacterTiles({gone.get()});
    BattleHudCharacterTileScript* tile = hud->GetCharacterTileScript(gone.get());
    ASSERT_NE(tile, nullptr);
    // The ability and its event are freed while the tile still holds its subscription. Clearing
    // the tiles afterwards makes the tile give up that subscription, which must not touch the
    // freed event.
    gone.reset();
    hud->PopulateCharacterTiles({});
    world.Step();
    EXPECT_TRUE(hud->CharacterTileScripts.empty());

    // A tile shown a new player after its old one went listens to the new one alone.
    auto first = withAbility();
    auto second = withAbility();
    hud->PopulateCharacterTiles({first.get()});
    tile = hud->GetCharacterTileScript(first.get());
    ASSERT_NE(tile, nullptr);
    first.reset();
    // Populate first has to let go of the old player, which no longer exists, and then subscribe
    // to the new one. The count of 1 shows one subscription on the new ability, and the fill of 6
    // out of 6 shows that it arrives.
    tile->Populate(second.get());
    EXPECT_EQ(second->AbilitySet.back()->CostFilledEvent.Count(), 1u);
    second->AbilitySet.back()->SetAbilityMeter(6, true);
    EXPECT_EQ(tile->fillShown, 1);
}

} // namespace
