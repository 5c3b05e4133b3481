// The played turn of a basketball match: the seconds a move takes and the clock they leave, turn
// start's move limit and shot clock, the action bar's fill rules and the shot's roll, the praise
// of a move, and the automatic shot.
#include <gtest/gtest.h>

#include <cmath>

#include <any>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleSceneRegistry.h"
#include "teams/BattlePauseController.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/ConsumableAbilityDataManager.h"
#include "battle/abilities/ConsumableAbilityState.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/components/CinemaTLController.h"
#include "collapse/BoardKit.h"
#include "collapse/ObstacleKit.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemType.h"
#include "content/OrvRuntimeLODManager.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/GemBombDistortVFX.h"
#include "collapse/powers/GXPowerScript.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/court/BasketballCourtContent.h"
#include "modes/basketball/court/CrowdController.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/gems/VRNCharacterGems.h"
#include "modes/basketball/hud/AbilityPresentation.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "modes/basketball/hud/BattleHudCharacterTileScript.h"
#include "modes/basketball/hud/BattleHudControllerVRN.h"
#include "modes/basketball/hud/GameClockTile.h"
#include "modes/basketball/hud/HUDConsumableFlyoutScript.h"
#include "modes/basketball/hud/PhaseShutters.h"
#include "modes/basketball/hud/ScoreboardView.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "modes/basketball/match/RandomizedAbilityState.h"
#include "support/TableRows.h"
#include "tutorial/TutorialController.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "PlayedTurnFixtures.h"

namespace {

using namespace PlayedTurnFixtures;

// Plays a whole turn on a float clock: the seconds of a move are taken off once per allowed move.
// Time must remain before each move and none after the last. For 24 seconds and 4 moves that is
// 24, 18, 12, 6 and then 0.
TEST(SecondsPerMove, SpendingEveryMoveLeavesNoTimeAndNoMoveLeavesItEarly) {
    struct Case {
        float seconds;
        int limit;
    };
    // 24/9, 10/3 and 11/7 left a sliver of a second on a single-precision clock.
    for (const Case c : {Case{24, 4}, Case{10, 4}, Case{24, 9}, Case{10, 3}, Case{11, 7}, Case{24, 1}, Case{7.5f, 2}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " over " + std::to_string(c.limit));
        const float each = BattleGameVRN::SecondsPerMove(c.seconds, c.limit);
        float clock = c.seconds;
        for (int move = 1; move <= c.limit; ++move) {
            EXPECT_GT(clock, 0) << "the clock is out before move " << move;
            clock -= each;
            // Less than a thousandth of a second counts as zero. Thirds and sevenths have no exact
            // float, so the rest after the last move may be tiny but not zero, and the exact
            // comparison below would then fail.
            clock = clock < 0.001f ? 0.0f : clock;
        }
        EXPECT_EQ(clock, 0);
    }
    // Both quotients are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(BattleGameVRN::SecondsPerMove(24, 4), 6);
    EXPECT_EQ(BattleGameVRN::SecondsPerMove(10, 4), 2.5f);
}

// The cases sit on the edges of the steps. A total of 3 earns nothing, while 3.2 rounds up to 4
// and is nice; 6 is the last nice and 7 the first great; 9 is still great, but 9.5 becomes 10 and
// is awesome. Rounding gem by gem instead of once on the sum would move these edges.
TEST(Praise, TheMoveIsSummedThenRoundedUp) {
    struct Case {
        float total;
        const char* praise;
    };
    for (const Case c : {Case{0, ""}, Case{3, ""}, Case{3.2f, "!!NICE"}, Case{5, "!!NICE"}, Case{6, "!!NICE"},
                         Case{7, "!!GREAT"}, Case{9, "!!GREAT"}, Case{9.5f, "!!AWESOME"}, Case{10, "!!AWESOME"}}) {
        EXPECT_EQ(BattleGameVRN::PraiseFor(c.total), c.praise) << c.total;
    }
}

TEST(RandomizedAbility, TheChanceIsTheMeterAndTheRollDecides) {
    RandomizedAbilityState shot;
    // The state has no meter yet, so the stored chance is used, and 2.0 is held to 1.
    shot.SetSuccessChance(2.0f);
    EXPECT_EQ(shot.SuccessChance(), 1.0f) << "a meter below 1 uses the stored chance, clamped";
    EXPECT_TRUE(AbilityStateExtensions::UsesSuccessChance(shot));
    EXPECT_FALSE(AbilityStateExtensions::UsesSuccessChance(AbilityState()))
        << "only a rolled state has a chance";
    shot.MaxFillAmount = 40;
    EXPECT_FALSE(AbilityStateExtensions::UsesSuccessChance(shot)) << "a meter of 1 or more is the chance";
    shot.CostFilled = 10;
    // From here on the meter rules: 10 filled of 40 is a quarter, and the stored chance of 1 no
    // longer counts.
    EXPECT_FLOAT_EQ(shot.SuccessChance(), 0.25f);
    // A fixed seed gives the same rolls on each run, so the loops below cannot fail now and then.
    Engine::RandomStream rules(7);
    shot.CostFilled = 40;
    // Rolls may reach 1 itself, so success has to include a roll equal to the chance; a strict
    // comparison could miss with a full meter.
    for (int i = 0; i < 50; ++i) {
        float roll = -1;
        EXPECT_TRUE(shot.DetermineSuccess(rules, &roll)) << "a full meter always makes it";
        EXPECT_GE(roll, 0);
        EXPECT_LE(roll, 1);
    }
    shot.CostFilled = 0;
    int makes = 0;
    for (int i = 0; i < 200; ++i) {
        float roll = -1;
        const bool made = shot.DetermineSuccess(rules, &roll);
        // The same inclusive comparison at the other end: with a chance of 0 only a roll of
        // exactly 0 succeeds. That is why one make in 200 is tolerated rather than none.
        EXPECT_EQ(made, roll == 0.0f);
        makes += made ? 1 : 0;
    }
    EXPECT_LE(makes, 1);
    // The result is optional because a shot has three conditions: made, missed and not rolled yet.
    // ResetSuccess goes back to the third, so an old result is not taken for the next one.
    ASSERT_TRUE(shot.IsSuccessful.has_value());
    shot.ResetSuccess();
    EXPECT_FALSE(shot.IsSuccessful.has_value());
}

// Under the plain rules both sides' fill is held between 0 and 40. With runs V2 each side may pass
// one end, the one that speaks for the attack or defence: the user's bar goes up to 55 but not
// below 0, and the opponent's goes down to -12 but not above 40.
TEST_F(PlayedTurn, TheBarClampsUnlessRunsV2LetItOverflowOnTheRightSide) {
    struct Case {
        bool runsV2;
        int side;
        float amount;
        float fill;
        float meter;
    };
    for (const Case c : {Case{false, 0, 55, 40, 40}, Case{false, 0, -5, 0, 0}, Case{false, 1, 40, 40, 0},
                         Case{false, 1, 10, 10, 30}, Case{true, 0, 55, 55, 40}, Case{true, 0, -5, 0, 0},
                         Case{true, 1, -12, -12, 40}, Case{true, 1, 50, 40, 0}}) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.amount) + (c.runsV2 ? " v2" : ""));
        set.UseScoringRunsV2 = c.runsV2;
        game->currentTeam = &PlayerType::FromIndex(c.side);
        game->SetActionBarFill(c.amount, false);
        EXPECT_EQ(game->ObjectiveBarFill, c.fill);
        // The shot's meter stays within 0 and 40 even when the bar does not. On defence it is 40
        // less the fill: a fill of 10 gives 30, and -12 would give 52, which is held to 40.
        EXPECT_EQ(shot.CostFilled, c.meter) << "the shot's meter: the fill on offense, full less it on defense";
    }
}

TEST_F(PlayedTurn, TurnStartLimitsAndTheShotClock) {
    // A limit below 1 (a row the table's clamp did not see) plays one move; the shot clock is
    // full outside single-possession play.
    set.TurnCount = 0;
    set.UseTurnCount = true;
    set.UseShotClock = true;
    game->ShotClockSecondsRemaining = 0;
    game->GameSecondsRemaining = 10;
    // The seconds per move are the smaller of game clock and shot clock, divided by the limit.
    // Here that is 10 over 1, so a limit of 0 taken as it stands would divide by zero.
    game->SetGameState(State::PlayerTurnStart, true);
    EXPECT_EQ(game->GemMatchLimit, 1);
    EXPECT_EQ(game->ShotClockSecondsRemaining, 24);
    EXPECT_EQ(game->SecondsPerAction, 10);
    ASSERT_EQ(Count("basketball turn 1 offense "), 1u);
    // With no HUD in the scene there is no bar to wait for, so the start runs through to the
    // tutorial state within the call.
    EXPECT_EQ(game->GetCurrentGameState(), State::TutorialStart);

    set.TurnCount = 4;
    game->GameSecondsRemaining = 10;
    game->SetGameState(State::PlayerTurnStart, true);
    // Four moves share the 10 seconds left: 2.5 each.
    EXPECT_EQ(game->SecondsPerAction, 2.5f);
    game->GameSecondsRemaining = 100;
    game->SetGameState(State::PlayerTurnStart, true);
    // 100 seconds are left, but only 24 of them are spread: 24 over 4 is 6.
    EXPECT_EQ(game->SecondsPerAction, 6) << "a turn spreads at most a shot clock over its moves";
}

// Two rules meet in this call. While moves remain, the bar has to be full, so 39 of 40 is refused
// and 40 goes. Once GemMatchLimit is 0 the fill no longer matters, or a possession with a poor bar
// would have no end.
TEST_F(PlayedTurn, TheAutomaticShotWaitsForAFullBarUntilTheTurnIsOver) {
    set.UseTurnCount = true;
    set.UseShotClock = false;
    game->GemMatchLimit = 2;
    game->GameSecondsRemaining = 50;
    game->ObjectiveBarFill = 39;
    EXPECT_FALSE(game->TryAutoUseAbility());
    EXPECT_EQ(Count("basketball ability Shot"), 0u);
    game->ObjectiveBarFill = 40;
    EXPECT_TRUE(game->TryAutoUseAbility());
    EXPECT_EQ(Count("basketball ability Shot user:-1 chance="), 1u);
    // Starts the log count afresh, so the second shot is counted alone.
    lines.clear();
    game->ObjectiveBarFill = 3;
    shot.CostFilled = 3;
    game->GemMatchLimit = 0;
    EXPECT_TRUE(game->TryAutoUseAbility()) << "with no moves left the shot goes on any fill";
    // The low meter is passed on as the chance: 3 over 40 is 0.075, printed with three decimals.
    // The -1 stands where a player would be named; this shot belongs to none.
    ASSERT_EQ(Count("basketball ability Shot user:-1 chance=0.075 roll="), 1u);
}

// A move that asks for passives takes a turn off every cooldown of the user's players, empty
// ability slots skipped; each turn start counts a turn for every charged ability of the side.
TEST_F(PlayedTurn, PassivesCountCooldownsDownAndATurnStartCountsChargedAbilities) {
    const auto rowJson = Engine::Json::Parse(R"({"ID": "Cool", "b1": "Green", "b2": "4", "b3": "4"})");
    AbilityData row;
    row.Populate(&rowJson.as_object());
    auto character = CharacterItem::Create();
    character->Populate(std::string("Baller"), 1);
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>(
        "T", nullptr, PlayerType::User(), std::vector<std::shared_ptr<CharacterItem>>{character}, nullptr,
        nullptr);
    PlayerState& player = *game->Teams[0]->Players[0];
    // Each state gets its own item over the same row. The row is a local of the test and has to
    // stay alive while the states are in use.
    const auto state = [&] {
        return AbilityState::Create(&player, std::make_shared<AbilityItem>(&row, false, false), false);
    };
    player.AbilitySet.clear();
    player.PassiveAbilitySet.clear();
    // The empty slot comes first on purpose: a loop that stopped at it, or read through it, would
    // not reach the real abilities behind it.
    player.AbilitySet.push_back(nullptr); // an empty slot
    player.AbilitySet.push_back(state());
    player.AbilitySet.push_back(state());
    player.PassiveAbilitySet.push_back(nullptr);
    player.PassiveAbilitySet.push_back(state());
    // The sets hold their states by pointer, so these references name the same objects that the
    // match works on.
    AbilityState& cooling = *player.AbilitySet[1];
    AbilityState& charged = *player.AbilitySet[2];
    AbilityState& passive = *player.PassiveAbilitySet[1];
    for (AbilityState* a : {&cooling, &charged, &passive}) {
        a->MaxFillAmount = 4;
        a->CostFilled = 4;
    }
    // Three conditions are set side by side: a full meter still cooling for 2, a full meter with
    // no cooldown, and an empty passive with a cooldown of 1.
    cooling.CurrentCooldown = 2;
    passive.CurrentCooldown = 1;
    passive.CostFilled = 0; // not usable, so no passive plays here
    game->currentTeam = &PlayerType::User();

    // The flag is a request that the next call uses up. The first call lowers the cooldowns from 2
    // to 1 and from 1 to 0 and clears it; the second finds no request and changes nothing, however
    // often the update loop comes by.
    game->shouldProcessPlayerPassives = true;
    game->TryUsePlayerPassiveAbility();
    EXPECT_FLOAT_EQ(cooling.CurrentCooldown, 1);
    EXPECT_FLOAT_EQ(passive.CurrentCooldown, 0);
    EXPECT_FALSE(game->shouldProcessPlayerPassives);
    game->TryUsePlayerPassiveAbility();
    EXPECT_FLOAT_EQ(cooling.CurrentCooldown, 1) << "one step per move that asked for it";

    game->GameSecondsRemaining = 100;
    game->SetGameState(State::PlayerTurnStart, true);
    // Being charged takes a full meter and no cooldown. Both abilities hold 4 of 4, but the
    // cooling one has a turn left, so only the other is counted.
    EXPECT_EQ(charged.GetTurnCountAfterAbilityFilled(), 1);
    EXPECT_EQ(cooling.GetTurnCountAfterAbilityFilled(), 0) << "still cooling down";
    game->currentTeam = &PlayerType::Opponent();
    game->SetGameState(State::PlayerTurnStart, true);
    EXPECT_EQ(charged.GetTurnCountAfterAbilityFilled(), 1) << "the other side's turn counts only its own";
}

TEST_F(PlayedTurn, TheAwaySidesTurnStartsWithACrowdChantDrawnAlikeFromTheListAndTheSingleClip) {
    const auto clip = [](const char* name) {
        auto c = std::make_shared<Engine::AudioClip>();
        c->name = name;
        return c;
    };
    std::map<std::string, int> heard;
    OrvCore::OrvSoundPlayer::ResetCounts();
    // The sound player's counters are static and would otherwise still hold plays from earlier
    // tests.
    game->PlayDefenseSFX();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 0) << "no clip, no sound";
    game->defenseCrowdSound = clip("Single");
    game->defenseCrowdSounds = {clip("A"), clip("B"), clip("C")};
    // Four clips with equal chances should each come about 100 times in 400. The floor of 60
    // leaves wide room for luck, yet it catches a draw that picks the single clip half the time,
    // which would leave each listed one near 67 or lower by chance, or one that leaves a clip out.
    for (int i = 0; i < 400; ++i) {
        game->PlayDefenseSFX();
        ++heard[OrvCore::OrvSoundPlayer::lastClipName()];
    }
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 400);
    for (const char* name : {"Single", "A", "B", "C"}) {
        EXPECT_GT(heard[name], 60) << name;
    }
    // The choice draws nothing from the engine's stream that the board and the rules share.
    Engine::Random::InitState(5);
    // Seed, play, then read the next number; the same seed read without the play must give the
    // same number. A single draw inside PlayDefenseSFX would shift the stream, and with it the
    // gems that fall on a seeded board.
    game->PlayDefenseSFX();
    const float next = Engine::Random::value();
    Engine::Random::InitState(5);
    EXPECT_EQ(Engine::Random::value(), next);
    // At turn start only the side that is not at home hears it.
    game->defenseCrowdSounds.clear();
    game->HomeTeam = &PlayerType::User();
    OrvCore::OrvSoundPlayer::ResetCounts();
    // Home is the user's side. Its own turn start stays silent, and the same call for the opponent
    // plays one clip.
    game->currentTeam = &PlayerType::User();
    game->SetGameState(State::PlayerTurnStart, true);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 0);
    game->currentTeam = &PlayerType::Opponent();
    game->SetGameState(State::PlayerTurnStart, true);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "Single");
}

// The match scene gives its match the crowd's clips: the chant, the home cheer and the victory roar
// are real clips, not left empty.
TEST_F(PlayedTurn, TheScenesMatchHearsItsCrowd) {
    // The list and the single clip are drawn from together, so the check accepts whichever is
    // picked, as long as its name starts like a chant.
    BasketballCourtContent::GiveMatchItsCrowdSounds(*game);
    ASSERT_TRUE(game->crowdReactSuccessSound && game->crowdVictorySound && game->defenseCrowdSound);
    EXPECT_EQ(game->defenseCrowdSounds.size(), 2u);
    OrvCore::OrvSoundPlayer::ResetCounts();
    game->PlayDefenseSFX();
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1);
    EXPECT_TRUE(OrvCore::OrvSoundPlayer::lastClipName().starts_with("Crowd_Defense_Chant"));
}

TEST_F(PlayedTurn, InputIsTakenOnlyWhileTheTurnWaitsForAMove) {
    // In these two states both kinds of input are open. The states in the next loop refuse both,
    // among them PlayerTurnContinue, so a tap between two moves cannot slip in.
    for (const State s : {State::PlayerTurn, State::AbilityUserInput}) {
        game->SetGameState(s);
        EXPECT_TRUE(game->OKToAcceptInputForMove());
        EXPECT_TRUE(game->OKToAcceptInputForAbility());
    }
    for (const State s : {State::ProcessingAbility, State::ProcessingGemMatch, State::Idle, State::PlayerTurnContinue}) {
        game->SetGameState(s);
        EXPECT_FALSE(game->OKToAcceptInputForMove()) << Engine::EnumToString(s);
        EXPECT_FALSE(game->OKToAcceptInputForAbility()) << Engine::EnumToString(s);
    }
    // A tutorial that pauses the battle or holds its input keeps the board's moves back.
    game->SetGameState(State::PlayerTurn);
    auto* tutorial = Engine::GameObject::Create("Tutorial")->AddComponent<TutorialController>();
    // Either flag alone has to hold the moves back, so they are raised one at a time. They are
    // static and outlive this test, which is why each is lowered again inside its own round. The
    // Simple check does not look at them and stays true.
    for (bool* flag : {&TutorialController::IsBattlePaused, &TutorialController::IsBattleUserInputDisabled}) {
        *flag = true;
        EXPECT_FALSE(game->OKToAcceptInputForMove());
        EXPECT_TRUE(game->OKToAcceptInputForMoveSimple());
        *flag = false;
        EXPECT_TRUE(game->OKToAcceptInputForMove());
    }
    Engine::Object::DestroyImmediate(tutorial->gameObject());
}

} // namespace

namespace {

TEST_F(PlayedTurn, MomentumIsClampedAndSignedByTheAbilityBeingPlayed) {
    set.UseMomentum = true;
    game->AddMomentum(0.25f);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.25f);
    RandomizedAbilityState theirs;
    // Initialised with no player. Momentum takes its sign from the side of the ability in use, and
    // one without a player counts for the user, so 0.1 is added to 0.25 and not taken off.
    theirs.Init(nullptr, std::make_shared<AbilityItem>(), false);
    game->usingAbilityState_ = &theirs;
    game->AddMomentum(0.1f);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.35f) << "an ability with no player is the user's";
    // The match holds only a pointer to this local state; it is cleared as soon as the signed case
    // is done, so the calls below run with no ability in use.
    game->usingAbilityState_ = nullptr;
    game->AddMomentum(5);
    EXPECT_EQ(game->PlayerMomentum, 1);
    // The sum is held to the range from -1 to 1: 0.35 plus 5 stops at 1, and 1 less 7 stops at -1.
    // The log shows the held value, not the raw sum.
    game->AddMomentum(-7);
    EXPECT_EQ(game->PlayerMomentum, -1);
    EXPECT_EQ(Count("basketball momentum -1"), 1u);
    // The value stays at -1 rather than going back to 0: switching the rule off freezes momentum,
    // and both ways of changing it are ignored.
    set.UseMomentum = false;
    game->AddMomentum(0.5f);
    EXPECT_EQ(game->PlayerMomentum, -1) << "without momentum nothing adds to it";
    game->SetMomentum(0.5f);
    EXPECT_EQ(game->PlayerMomentum, -1) << "nor sets it";
}

TEST_F(PlayedTurn, AbilityMomentumAndMovesLeftTurnIntoMomentum) {
    set.UseMomentum = true;
    SportsAbilityData none;
    SportsAbilityData push;
    push.MomentumValue = 0.2f;
    RandomizedAbilityState ability;
    ability.Init(nullptr, std::make_shared<AbilityItem>(&none, false, false), false);
    // A row whose MomentumValue was left alone adds nothing, so abilities without the column do
    // not move the balance.
    game->AddAbilityMomentum(&ability);
    EXPECT_EQ(game->PlayerMomentum, 0) << "no momentum value, nothing added";
    ability.Init(nullptr, std::make_shared<AbilityItem>(&push, false, false), false);
    game->AddAbilityMomentum(&ability);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.2f) << "without a tile to fly from it adds at once";

    // Each move left is worth the set's extra-turn momentum, one 0.1 s after the other.
    set.UseTurnCount = true;
    set.UseShotClock = false;
    set.MomentumAddedForExtraTurns = 0.02f;
    // Three moves at 0.02 add 0.06 to the 0.2 already there, which makes 0.26. The first converts
    // at once and the other two follow at 0.1 s steps, so the callback comes after about 0.2 s and
    // not 0.3.
    game->GemMatchLimit = 3;
    const float start = Engine::Time::time();
    float calledAt = -1;
    game->AddExtraTurnMomentum([&calledAt] { calledAt = Engine::Time::time(); });
    EXPECT_TRUE(world.StepUntil([&calledAt] { return calledAt >= 0; }, 120));
    EXPECT_NEAR(calledAt - start, 0.2f, 0.05f);
    EXPECT_EQ(game->GemMatchLimit, 0);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.26f);
    bool called = false;
    game->GemMatchLimit = 2;
    set.UseShotClock = true;
    game->AddExtraTurnMomentum([&called] { called = true; });
    // The callback has to run even when there is nothing to convert, because the caller goes on
    // from it. Here it runs inside the call, and both the moves and the momentum stay as they
    // were.
    EXPECT_TRUE(called) << "without the move limit nothing converts";
    EXPECT_EQ(game->GemMatchLimit, 2);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.26f);
}

TEST_F(PlayedTurn, PutbackChanceAndCandidates) {
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
    const auto team = [](int n, const PlayerType& side) {
        std::vector<std::shared_ptr<CharacterItem>> list;
        for (int i = 0; i < n; ++i) {
            auto character = CharacterItem::Create();
            character->Populate(std::string("Baller"), 1);
            list.push_back(character);
        }
        return std::make_unique<BattleGameVRN::TeamInfo>("T", nullptr, side, list, nullptr, nullptr);
    };
    // No defender stands in the interior (no slots at all): the chance is 1, and with no slot
    // anywhere the putback player is any teammate but the shooter.
    game->Teams[0] = team(3, PlayerType::User());
    game->Teams[1] = team(3, PlayerType::Opponent());
    game->currentTeam = &PlayerType::User();
    RandomizedAbilityState attempt;
    // The attempt's player is the shooter, and the roll has to leave that one out.
    attempt.Init(game->Teams[0]->Players[0].get(), std::make_shared<AbilityItem>(), false);
    // The pick is random, so it is repeated: one good draw would not show that the shooter is
    // excluded. With three players, two are left to choose from.
    for (int i = 0; i < 20; ++i) {
        SportsPlayerState* putback = game->RollPutback(&attempt);
        ASSERT_NE(putback, nullptr);
        EXPECT_NE(putback, game->Teams[0]->Players[0].get());
    }
    game->Teams[0] = team(1, PlayerType::User());
    // Replacing the team destroyed the players the attempt referred to, so it is given the new
    // shooter before it is used again.
    attempt.Init(game->Teams[0]->Players[0].get(), std::make_shared<AbilityItem>(), false);
    EXPECT_EQ(game->RollPutback(&attempt), nullptr) << "a shooter alone has nobody to put it back";
}

// Two separate refusals: the first because the match is busy with an ability, the second because
// the consumable is not in the set. The state is read after the second to show that a refusal does
// not take the turn out of PlayerTurn, where the user can still move.
TEST_F(PlayedTurn, ConsumableRefusals) {
    game->SetGameState(State::ProcessingAbility);
    EXPECT_FALSE(game->UseConsumable("Consumables_1"));
    game->SetGameState(State::PlayerTurn);
    EXPECT_FALSE(game->UseConsumable("Consumables_1")) << "none in the set";
    EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurn);
}

// The item has an ID but no row behind it, so the shot is rolled and logged as a sure make and
// still has no points to give.
TEST_F(PlayedTurn, AShotWithoutAPointsRowScoresNothingAndStillEndsTheTurn) {
    game->SetGameState(State::PlayerTurn);
    shot.CostFilled = 40;
    game->ObjectiveBarFill = 40;
    game->GameSecondsRemaining = 30;
    ASSERT_TRUE(game->TryAutoUseAbility());
    // Five frames are enough because this fixture has no court, plays or HUD for the turn to wait
    // on.
    for (int frame = 0; frame < 5; ++frame) {
        world.Step();
    }
    EXPECT_EQ(Count("basketball ability Shot user:-1 chance=1.000 roll="), 1u);
    EXPECT_EQ(game->GetScore(PlayerType::User()), 0);
    EXPECT_EQ(game->turnCount, 1) << "the shot ended the turn";
}

} // namespace

namespace {

// Fails in the middle of its work. The match has to treat that as done, or one bad script would
// hold the turn for good.
struct Throws : AbilityTriggerScript {
    void Trigger(ParameterValues&) override { throw std::runtime_error("no target"); }
};
struct Finishes : AbilityTriggerScript {
    void Trigger(ParameterValues&) override { ++triggered; }
    int triggered = 0;
};

TEST_F(PlayedTurn, AScriptThatThrowsCountsAsDoneAndOneThatFinishesReportsDone) {
    Throws throws;
    Finishes finishes;
    for (AbilityTriggerScript* script : std::initializer_list<AbilityTriggerScript*>{&throws, &finishes}) {
        bool done = false;
        // Raised by hand because the routine is started directly here. It has to be down again at
        // the end, whichever way the script went.
        game->waitingOnUseAbilityTriggerScript = true;
        AbilityTriggerScript::ParameterValues values;
        // Neither Trigger touches this callback itself, so finishing rests on the code around the
        // script. Both kinds get the same three frames to report.
        values.callback = [this] { game->UseAbilityTriggerScriptDone(); };
        game->StartRoutine(game->UseAbilityTriggerScriptAsync(script, values, [&done] { done = true; }));
        for (int frame = 0; frame < 3 && !done; ++frame) {
            world.Step();
        }
        EXPECT_TRUE(done);
        EXPECT_FALSE(game->waitingOnUseAbilityTriggerScript);
    }
    // Counted once over the whole test, so reporting done does not run the script a second time.
    EXPECT_EQ(finishes.triggered, 1);
}

// A power script aiming at the first n cells of the board; it notes when it acts.
struct Aims : GXPowerScript {
    // A negative count stands for a failed aim and makes _GetTargets throw; 0 is a good aim that
    // finds nothing.
    explicit Aims(int n) : count(n) {}
    Targets _GetTargets(ParameterValues&) override {
        if (count < 0) {
            throw std::runtime_error("no board");
        }
        Targets targets;
        const GXProto::PZGameBoard* board = GXProto::PZGameBoard::Instance();
        for (int i = 0; board && i < count; ++i) {
            // Walks a board four cells wide row by row: targets 0 to 3 are the first row, and a
            // fifth would start the second.
            targets.emplace_back(board->GetGridCell(i % 4, i / 4));
        }
        return targets;
    }
    void TriggerWithTargets(const Targets&, ParameterValues&) override { actedAt = Engine::Time::time(); }
    int count;
    // Stays at -1 until the script acts, so a script that was not run at all cannot pass the time
    // check.
    float actedAt = -1;
};

// Traced through the cases: four targets share one second, a quarter each; three take 3 × 0.35 =
// 1.05 s; one takes 0.35 of flight and 0.35 of waiting, 0.7 in all. The cap is what keeps a script
// with many targets from holding the board for long.
TEST_F(PlayedTurn, APowerScriptsTargetsAreShownOneAfterTheOtherBeforeItActs) {
    CollapseTest::BoardFromPicture("..../..../....");
    struct Case {
        int targets;
        float seconds;
    };
    // At most three targets 0.35 s apart, more share a second; a single one waits 0.35 s more
    // after its flight; no target, or a failed aim, acts at once.
    for (const Case c : {Case{4, 1.0f}, Case{3, 1.05f}, Case{1, 0.7f}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(std::to_string(c.targets) + " targets");
        // Made afresh in each round, so the message looked for below can only come from that
        // round's own script.
        Engine::LogCapture log;
        Aims script(c.targets);
        bool done = false;
        game->waitingOnUseAbilityTriggerScript = true;
        AbilityTriggerScript::ParameterValues values;
        values.callback = [this] { game->UseAbilityTriggerScriptDone(); };
        const float start = Engine::Time::time();
        game->StartRoutine(game->UseAbilityTriggerScriptAsync(&script, values, [&done] { done = true; }));
        EXPECT_TRUE(world.StepUntil([&done] { return done; }, 300));
        // For the failed aim the report in the log and the callback are what count; the time of
        // acting is not compared.
        if (c.targets < 0) {
            EXPECT_TRUE(log.Contains("ability trigger script GetTargets had an exception: no board"));
            continue;
        }
        EXPECT_NEAR(script.actedAt - start, c.seconds, 0.05f);
    }
}

// Notes the instructions it was handed and finishes.
struct TellsInstructions : AbilityTriggerScript {
    void Trigger(ParameterValues& values) override { told.push_back(values.instructions.value_or("<none>")); }
    // Static because the registry makes the script object itself and the test has no hold on it.
    // For the same reason the list is emptied by hand before use.
    static inline std::vector<std::string> told;
};

TEST_F(PlayedTurn, AnActiveAbilitysScriptIsToldItsInstructionsAndAPassiveOneIsNot) {
    // The tables are loaded from the bottom up: script, then the ability that names it, then the
    // character that names the ability. The text's "<val2>" is filled from the ability's use of
    // the row, and the row holds 4.
    TableRows::Reload(TriggerScriptDataManager::Instance(),
                      R"([{"ID": "Tell", "a0": "TellsInstructions", "a2": "Pick <val2> gems", "b2": "4", "b3": "4"}])");
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8", "b4": "Tell"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    AbilityTriggerScriptRegistry::Register<TellsInstructions>("TellsInstructions");
    TellsInstructions::told.clear();
    auto character = CharacterItem::Create();
    character->Populate(std::string("Baller"), 1);
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>(
        "T", nullptr, PlayerType::User(), std::vector<std::shared_ptr<CharacterItem>>{character}, nullptr, nullptr);
    ASSERT_FALSE(game->Teams[0]->Players[0]->AbilitySet.empty());
    AbilityState* ability = game->Teams[0]->Players[0]->AbilitySet[0].get();
    const TriggerScriptData* data = ability->Item->Form()->GetTriggerScriptData();
    ASSERT_NE(data, nullptr);
    for (const ScriptTriggerType type : {ScriptTriggerType::ActiveAbility, ScriptTriggerType::PassiveAbility}) {
        bool done = false;
        ASSERT_TRUE(game->UseAbilityTriggerScript(ability, type, data, [&done] { done = true; }));
        EXPECT_TRUE(world.StepUntil([&done] { return done; }, 60));
    }
    EXPECT_EQ(TellsInstructions::told, (std::vector<std::string>{"Pick 4 gems", "<none>"}));
    // The registry and the table are shared by the whole test program, so what this test put in is
    // taken out again.
    AbilityTriggerScriptRegistry::Unregister("TellsInstructions");
    TriggerScriptDataManager::Instance().Unload();
}

TEST_F(PlayedTurn, ARowWithoutAScriptLetsTheAbilityGoOnAtOnce) {
    bool done = false;
    // False says that no script was started, but the callback has run all the same, inside the
    // call. A caller can put its next step in the callback alone and need not look at the result.
    EXPECT_FALSE(game->UseAbilityTriggerScript(&shot, ScriptTriggerType::ActiveAbility, nullptr, [&done] { done = true; }));
    EXPECT_TRUE(done);
    EXPECT_FALSE(BattleGameVRN::IsAbilityLocked(GemType::Red)) << "no board, no lock";
}

// Two players of the loaded "Baller" on that side.
std::unique_ptr<BattleGameVRN::TeamInfo> TwoAbilityPlayers(const PlayerType& side) {
    std::vector<std::shared_ptr<CharacterItem>> list;
    for (int i = 0; i < 2; ++i) {
        // Made inside the loop, so that the two places hold different players with ability states
        // of their own.
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        list.push_back(character);
    }
    return std::make_unique<BattleGameVRN::TeamInfo>("T", nullptr, side, list, nullptr, nullptr);
}

TEST_F(PlayedTurn, AUsersCharacterAbilityIsPlayedFromItsPlayersPlace) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    const auto team = TwoAbilityPlayers;
    set.UseTurnCount = false;
    // On the user's possession the ball goes to the second player; on defence the opponent's
    // focus moves to the player at the same place.
    for (const int withBall : {0, 1}) {
        SCOPED_TRACE(withBall == 0 ? "offense" : "defense");
        // Both teams are rebuilt in each round, which puts each side's focus back to place 0.
        // Otherwise the second round would start with the focus the first one moved.
        game->Teams[0] = team(PlayerType::User());
        game->Teams[1] = team(PlayerType::Opponent());
        game->currentTeam = &PlayerType::FromIndex(withBall);
        game->GameSecondsRemaining = 100;
        ASSERT_FALSE(game->Teams[0]->Players[1]->AbilitySet.empty());
        game->SetGameState(State::PlayerTurn);
        ASSERT_TRUE(game->TryUseAbility(game->Teams[0]->Players[1]->AbilitySet[0].get()));
        // The focus that moves is on the side with the ball, though the ability is the user's in
        // both rounds. With withBall 0 it is the user's team that turns to place 1, with 1 the
        // opponent's, and the other team stays at 0.
        EXPECT_EQ(game->Teams[std::size_t(withBall)]->FocusedTeammateIndex, 1);
        EXPECT_EQ(game->Teams[std::size_t(1 - withBall)]->FocusedTeammateIndex, 0) << "the other side keeps its focus";
        // Lets the ability play on for a few frames before the next round replaces the teams it
        // refers to.
        for (int frame = 0; frame < 10; ++frame) {
            world.Step();
        }
    }
}

// On the user's possession the ball is passed on the court to the player whose ability it is
// before the ability plays; on defence nothing is passed and the ability plays at once.
TEST_F(PlayedTurn, AUsersAbilityWaitsForTheBallToReachItsPlayer) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    set.UseTurnCount = false;
    auto* court = Engine::GameObject::Create("Court")->AddComponent<BattleWorldController>();
    auto* models = Engine::GameObject::Create("Models")->AddComponent<BattleCharacterController>();
    auto* shooter = Engine::GameObject::Create("Balls")->AddComponent<BallShooterController>();
    for (const int withBall : {0, 1}) {
        SCOPED_TRACE(withBall == 0 ? "offense" : "defense");
        game->Teams[0] = TwoAbilityPlayers(PlayerType::User());
        game->Teams[1] = TwoAbilityPlayers(PlayerType::Opponent());
        // Models and pass actors of the round before are dropped, so thrower and catcher can only
        // be set by this round's own pass. On defence the catcher must still be empty at the end.
        models->sideModels.clear();
        std::vector<CharacterModelScript*> mine;
        for (int i = 0; i < 2; ++i) {
            mine.push_back(models->AddCharacterComponentsRuntime(game->Teams[0]->Players[std::size_t(i)].get(),
                                                                 Engine::GameObject::Create("Model"), i));
        }
        // Puts the second player 8 units away, so the ball has a way to go.
        mine[1]->transform()->SetPosition({0, 0, 8});
        shooter->SetPassActors(nullptr, nullptr, 0);
        game->currentTeam = &PlayerType::FromIndex(withBall);
        game->turnCount = 0;
        game->GameSecondsRemaining = 100;
        game->SetGameState(State::PlayerTurn);
        const float start = Engine::Time::time();
        ASSERT_TRUE(game->TryUseAbility(game->Teams[0]->Players[1]->AbilitySet[0].get()));
        for (int frame = 0; frame < 300 && game->turnCount == 0; ++frame) {
            world.Step();
        }
        ASSERT_EQ(game->turnCount, 1);
        const float took = Engine::Time::time() - start;
        if (withBall == 0) {
            EXPECT_EQ(shooter->thrower.Get(), mine[0]);
            EXPECT_EQ(shooter->catcher.Get(), mine[1]);
            // The pass camera's time separates the two cases: on offence the turn lasts at least
            // that long because the ability waits for the catch, on defence it is over sooner.
            EXPECT_GE(took, court->PassCameraTime);
        } else {
            EXPECT_EQ(shooter->catcher.Get(), nullptr);
            EXPECT_LT(took, court->PassCameraTime);
        }
    }
}

TEST_F(PlayedTurn, AGemLockingAColourHoldsOnlyTheUsersMetersOfThatColour) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    const auto team = [](const PlayerType& side) {
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        return std::make_unique<BattleGameVRN::TeamInfo>("T", nullptr, side,
                                                         std::vector<std::shared_ptr<CharacterItem>>{character},
                                                         nullptr, nullptr);
    };
    game->Teams[0] = team(PlayerType::User());
    game->Teams[1] = team(PlayerType::Opponent());
    ASSERT_FALSE(game->Teams[0]->Players[0]->AbilitySet.empty());
    ASSERT_FALSE(game->Teams[1]->Players[0]->AbilitySet.empty());
    AbilityState& mine = *game->Teams[0]->Players[0]->AbilitySet[0];
    AbilityState& theirs = *game->Teams[1]->Players[0]->AbilitySet[0];
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..../..../....");
    // One locking gem serves the whole test; the calls to ProcessSpawnParams only change the
    // colour that it locks.
    auto* lock = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockAbility>(board, 0, 0, 1);
    ASSERT_TRUE(lock);
    lock->ProcessSpawnParams("Red");
    mine.FillAbilityMeter(3, false);
    EXPECT_EQ(mine.CostFilled, 3) << "another colour's lock holds nothing";
    lock->ProcessSpawnParams("Blue");
    EXPECT_TRUE(BattleGameVRN::IsAbilityLocked(GemType::Blue));
    mine.FillAbilityMeter(3, false);
    // Both meters read 3 afterwards for different reasons. The user's got its 3 while red was
    // locked and gains nothing now, while the opponent's starts from 0 and gains all 3 under the
    // same blue lock.
    theirs.FillAbilityMeter(3, false);
    EXPECT_EQ(mine.CostFilled, 3) << "the user's blue meter stands still while blue is locked";
    EXPECT_EQ(theirs.CostFilled, 3) << "the opponent's meters take no lock";
    // Written directly, past the lock, to show that the lock also bars use: 8 of 8 is full, and
    // the ability is still refused.
    mine.CostFilled = 8;
    EXPECT_FALSE(mine.CanBeUsed()) << "a full meter of a locked colour is not used";
}

} // namespace

namespace {

TEST(ScoringRunPlays, ThePointsLeftDecideWhichPlaysFit) {
    SportsAbilityData two;
    two.PointsValue = 2;
    SportsAbilityData three;
    three.PointsValue = 3;
    const BattleGameVRN::ScoringRunEntry a{nullptr, &two, true};
    const BattleGameVRN::ScoringRunEntry b{nullptr, &three, true};
    // Reduces the chosen plays to their points, so that order and repeats can be compared at a
    // glance.
    const auto worths = [](const std::vector<BattleGameVRN::ScoringRunEntry>& plays) {
        std::vector<int> out;
        for (const auto& play : plays) {
            out.push_back(play.abilityData->PointsValue);
        }
        return out;
    };
    // Five points are shown as 2 then 3, six as three 2s from a single play used again. Nine takes
    // 2, 3 and 2 and stops with 2 points unshown, because a run shows three plays at most. Three
    // points with only a 2-point play give none, since no sequence starts that cannot fit.
    EXPECT_EQ(worths(BattleGameVRN::ChooseScoringRunPlays(5, {a, b})), (std::vector<int>{2, 3}));
    EXPECT_EQ(worths(BattleGameVRN::ChooseScoringRunPlays(6, {a})), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(worths(BattleGameVRN::ChooseScoringRunPlays(9, {a, b})), (std::vector<int>{2, 3, 2})) << "three at most";
    EXPECT_EQ(worths(BattleGameVRN::ChooseScoringRunPlays(3, {a})), (std::vector<int>{})) << "no 3-point play";
    EXPECT_TRUE(BattleGameVRN::ChooseScoringRunPlays(0, {a, b}).empty());
}

TEST_F(PlayedTurn, ABarPastFullStartsARunThatScoresBothSidesAndEndsTheTurn) {
    set.UseScoringRunsV2 = true;
    // The first number of each pair is the base and the second is multiplied by the part of the
    // bar past full. Fractions are dropped, as 7.25 becomes 7.
    set.ScoringRunTeam = {4, 10};
    set.ScoringRunOtherTeam = {1, 0};
    set.ScoringRunSecondsPerPoint = 4;
    set.GameClockTotalSeconds = 120;
    game->GameSecondsRemaining = 100;
    // One short of full is no run; the call returns false and leaves the bar to the ordinary shot.
    game->ObjectiveBarFill = 39;
    EXPECT_FALSE(game->TryStartScoringRun(PlayerType::User())) << "a bar short of full shoots";
    game->ObjectiveBarFill = 53;
    ASSERT_TRUE(game->TryStartScoringRun(PlayerType::User()));
    // r = 1.325: 0.325 × 10 + 4 = 7.25 → 7 for the run, 0.325 × 0 + 1 → 1 for the other side, 32 s.
    EXPECT_EQ(Count("basketball run user points=7/1 plays=0 seconds=32"), 1u);
    for (int frame = 0; frame < 60 && game->turnCount == 0; ++frame) {
        world.Step();
    }
    // Eight points in all at 4 seconds each take 32 seconds off the 100, so both sides' points
    // cost time, not just those of the side with the run.
    EXPECT_EQ(game->GameSecondsRemaining, 68);
    // No player has a play to show here, and the run still has to end the turn by itself.
    EXPECT_EQ(game->turnCount, 1);
}

} // namespace

namespace {

TEST_F(PlayedTurn, AMilestoneFiresOnceATurnWhenMomentumReachesIt) {
    set.UseMomentum = true;
    PassiveAbilityData row;
    row.BattlePhase = AbilityBattlePhase::TurnStart;
    PassiveAbilityData otherPhase;
    otherPhase.BattlePhase = AbilityBattlePhase::TurnEnd;
    const auto milestone = [](const PassiveAbilityData* data, float percent, const char* id) {
        MomentumMilestoneData m;
        m.passiveID = id;
        m.passiveData = data;
        m.percentNeeded = percent;
        return std::make_unique<MomentumMilestoneAbilityState>(m);
    };
    // The order in the set is part of the case. "High" needs 0.8 and is not reached at 0.6, "Late"
    // is reached but belongs to the turn's end, and so "Mid" at 0.5 is the first that fits.
    game->MomentumAbilitySet.push_back(milestone(&row, 0.8f, "High"));
    game->MomentumAbilitySet.push_back(milestone(&otherPhase, 0.1f, "Late"));
    game->MomentumAbilitySet.push_back(milestone(&row, 0.5f, "Mid"));
    game->PlayerMomentum = 0.6f;
    ASSERT_TRUE(game->TryUseMomentumAbility(AbilityBattlePhase::TurnStart));
    EXPECT_EQ(Count("basketball milestone Mid"), 1u) << "the first reached milestone of the phase";
    EXPECT_EQ(game->GetCurrentGameState(), State::PassiveAbilityTurnStart) << "a milestone without a script is done";
    // With no script to wait for, the milestone is finished inside the call. The ability in use
    // has to be cleared as well, or later momentum would be signed by it.
    EXPECT_EQ(game->usingAbilityState(), nullptr);
    EXPECT_FALSE(game->TryUseMomentumAbility(AbilityBattlePhase::TurnStart)) << "once a turn";
    set.UseMomentum = false;
    // The mark of use is lifted by hand, so the refusal that follows can come only from momentum
    // being switched off.
    game->MomentumAbilitySet[2]->IsUsedThisTurn = false;
    EXPECT_FALSE(game->TryUseMomentumAbility(AbilityBattlePhase::TurnStart)) << "nothing without momentum";
}

} // namespace

namespace {

// The full bar is used as a divisor for chances and shares, so it may not be 0 when there is no
// defender or health to take it from.
TEST_F(PlayedTurn, AMissingDefenderOrHealthGivesABarOfOneNotAZeroDivisor) {
    EXPECT_EQ(game->GetFullBarCost(), 1);
    // Without a shot row for the shooter's points the turn still starts, with no shot to fill.
    set.BasicAbilityIDs = {"NoSuchShot"};
    game->GameSecondsRemaining = 24;
    game->SetGameState(State::PlayerTurnStart, true);
    EXPECT_EQ(game->OffensiveAbility, nullptr);
    EXPECT_EQ(game->GetCurrentGameState(), State::TutorialStart);
    EXPECT_FALSE(game->TryAutoUseAbility());
}

} // namespace

namespace {

// The ability's result plays on the court's director: every trigger but the last plays whole, the
// last one's score marker is the score moment, and a trigger without a package stops at once, so
// the turn never waits on a play that cannot start.

TEST_F(PlayedOnCourt, TheLastTriggersScoreMarkerIsTheScoreMomentAndTheFirstPlaysWhole) {
    // The debug trigger is the first play and AnimTrigger2 the second, so Clutch2 is the last and
    // holds the score moment.
    row.SetDebugAnimTrigger("Shot2");
    row.AnimTrigger2 = "Clutch2";
    ASSERT_TRUE(game->TryAutoUseAbility());
    const int frames = PlayToTurnEnd();
    ASSERT_EQ(game->turnCount, 1) << "the turn ends after the plays";
    // More than 60 frames is over a second of play, which rules out that both plays were skipped
    // and the turn just fell through.
    EXPECT_GT(frames, 60) << "the plays took their time";
    const auto plays = Plays();
    ASSERT_GE(plays.size(), 2u);
    EXPECT_EQ(plays[0], "basketball play Shot2 Shot2_Suc_Off_v0");
    EXPECT_EQ(plays[1], "basketball play Clutch2 Clutch2_Suc_Off_v0");
    // The size of the log stands for "not found". The first stop of Shot2 is kept and later ones
    // ignored; if it were missing, its place would be past the end and the order check below would
    // fail.
    std::size_t firstStop = lines.size(), score = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (firstStop == lines.size() && lines[i].starts_with("basketball play stop Shot2_Suc_Off_v0")) {
            firstStop = i;
        }
        if (lines[i].starts_with("basketball marker score Clutch2_Suc_Off_v0")) {
            score = i;
        }
    }
    ASSERT_LT(score, lines.size());
    EXPECT_LT(firstStop, score) << "the first play ran to its end before the scoring one";
    // On failure the whole log is printed, since the count alone does not show which line was
    // missing or doubled.
    EXPECT_EQ(Count("basketball ability Shot user:-1 chance=1.000 roll="), 1u) << [this] {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }();
    EXPECT_EQ(crowd->mCurrentAnimState, CrowdController::AnimState::Clap) << "the home crowd claps its team's shot";
    // The flag has to be down once the marker has come, or the next ability would start out
    // waiting for a marker that has already passed.
    EXPECT_FALSE(game->waitingOnAbilityTimelineMarker);
}

} // namespace

// The fixture's own steps.
namespace PlayedTurnFixtures {

// A play that cannot start stops at once and a row without a trigger skips its play: neither
// holds the turn.
void PlayedOnCourt::PlaysOutWithout(const char* trigger, const char* error) {
    row.SetDebugAnimTrigger(trigger);
    // Capturing starts before the shot, because the complaint may be logged inside the
    // TryAutoUseAbility call itself.
    Engine::LogCapture log;
    ASSERT_TRUE(game->TryAutoUseAbility()) << Dump(log);
    PlayToTurnEnd();
    // The result of PlayToTurnEnd is not needed: had the turn hung, the loop would have run out
    // with turnCount still at 0 and this line would fail. The quotes make an empty trigger
    // visible.
    EXPECT_EQ(game->turnCount, 1) << "'" << trigger << "'";
    EXPECT_TRUE(log.Contains(error)) << Dump(log);
}

// The shot's resolution scene starts 0.3 s after its score moment, and only while the shot's
// turn is still being shown: a turn that is over by then leaves it unplayed.
std::size_t PlayedOnCourt::ResolutionsAfterTheShot(bool withHud) {
    // The HUD is what makes the difference between the two callers. Its banner and scoreboard hold
    // the turn past the 0.3 s; without it the turn is over before the scene is due.
    BattleHudControllerVRN* hud = withHud ? BattleHudControllerVRN::Build() : nullptr;
    world.Step();
    row.SetDebugAnimTrigger("Shot2");
    EXPECT_TRUE(game->TryAutoUseAbility());
    PlayToTurnEnd();
    EXPECT_EQ(game->turnCount, 1);
    // A second more than covers the 0.3 s delay, so a scene that starts after the turn's end would
    // still be seen and counted.
    world.StepSeconds(1.0f);
    std::size_t resolutions = 0;
    for (const auto& line : lines) {
        resolutions += line.starts_with("basketball play ShotRes_Make") ? 1 : 0;
    }
    if (hud) {
        Engine::Object::DestroyImmediate(hud->gameObject());
    }
    return resolutions;
}

} // namespace PlayedTurnFixtures

namespace {

// One and not merely some: the banner and the scoreboard both hold the turn, and the scene may
// still start only once.
TEST_F(PlayedOnCourt, TheShotsResolutionPlaysWhileTheBannerAndScoreboardHoldItsTurn) {
    EXPECT_EQ(ResolutionsAfterTheShot(true), 1u);
}

TEST_F(PlayedOnCourt, AShotsTurnThatIsOverBeforeItsResolutionStartsLeavesItUnplayed) {
    EXPECT_EQ(ResolutionsAfterTheShot(false), 0u);
}

// The early set-up for the next phase places the court around that phase's ball carrier, who is
// not yet its side's focused player.
TEST_F(PlayedOnCourt, TheEarlySetUpPlacesTheCourtAroundTheNextPhasesBallCarrier) {
    PlayerState next;
    next.Init(PlayerType::Opponent(), nullptr);
    const PlayerState* placedAround = nullptr;
    int placedTeam = -1;
    // Takes the place of the court's real placement and reports done at once, so the set-up can be
    // finished by the time StartEarly1v1Setup returns.
    director->placementHook = [&](int team, const PlayerState* around, const std::function<void()>& done) {
        placedTeam = team;
        placedAround = around;
        done();
    };
    // The player belongs to no team at all, so the placement can have it only from this field and
    // not from a side's focus. The team index of 1 comes from its side, the opponent's.
    game->early1v1SetupFocusedActor = &next;
    game->StartEarly1v1Setup();
    EXPECT_EQ(placedAround, &next);
    EXPECT_EQ(placedTeam, 1);
    EXPECT_EQ(game->early1v1Setup, BattleGameVRN::Early1v1SetupState::finished);
}

TEST_F(PlayedOnCourt, APackageThatIsMissingDoesNotHoldTheTurn) {
    // The name is not among the packages loaded in SetUp, so the director reports it and stops the
    // play at once.
    PlaysOutWithout("NoSuchPackage", "Package Not Found : NoSuchPackage");
}

TEST_F(PlayedOnCourt, ARowWithoutATriggerDoesNotHoldTheTurn) {
    // An empty trigger is caught before the director is asked, which is why the message names the
    // ability and not a package.
    PlaysOutWithout("", "ability does not have an anim trigger specified: Shot");
}

} // namespace

namespace {

// Stands in for the board's conversion script: keeps the values of each run.
struct RecordsConversion : AbilityTriggerScript {
    // Stores a copy of the values, so they can be examined after the run has ended and its own
    // values are gone.
    void Trigger(ParameterValues& values) override { runs.push_back(values); }
    static inline std::vector<ParameterValues> runs;
};

// Gives the opponent one player whose character row carries a gem that comes at the start of
// defence. The row belongs to the shared character table while the gem is a member here, so the
// tie has to be cut in TearDown before the fixture goes.
class CharacterGems : public PlayedTurn {
protected:
    void SetUp() override {
        PlayedTurn::SetUp();
        std::vector<std::shared_ptr<CharacterItem>> theirs;
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        theirs.push_back(character);
        game->Teams[1] = std::make_unique<BattleGameVRN::TeamInfo>("Them", nullptr, PlayerType::Opponent(), theirs,
                                                                   nullptr, nullptr);
        gem.trigger = CharacterGemData::PlacementTrigger::Start_Defense;
        gem.gemCount = 2;
        gem.startingHP = 3;
        gem.decayRate = 1;
        // The second parameter is left empty between the first and third, so that the joining of
        // parameters has a gap to deal with.
        gem.param1 = "Red";
        gem.param3 = "x";
        row()->CharacterGems = {&gem, nullptr, nullptr};
        RecordsConversion::runs.clear();
    }
    void TearDown() override {
        // Clears the row's pointers to the fixture's gem while the table is still loaded; the base
        // teardown comes after. The conversion script is taken out here for the tests that
        // registered it.
        row()->CharacterGems = {};
        AbilityTriggerScriptRegistry::Unregister("ConvertGemsToObstacles");
        PlayedTurn::TearDown();
    }
    static CharacterData* row() { return CharacterDataManager::Instance().GetData("Baller", true); }
    PlayerState* Opponent() const { return game->Teams[1]->Players[0].get(); }
    // Places the gems of the trigger; whether it started, and whether done came within the frames.
    std::pair<bool, bool> Place(CharacterGemData::PlacementTrigger trigger) {
        bool done = false;
        const bool started = game->SpawnCharacterGem(Opponent(), trigger, [&done] { done = true; });
        // Waits up to 60 frames for the callback, since a placement may take time. The pair tells
        // apart "nothing to place" as false and true from "placed" as true and true; a placement
        // that hangs shows as a false second value.
        for (int frame = 0; frame < 60 && !done; ++frame) {
            world.Step();
        }
        return {started, done};
    }

    CharacterGemData gem;
};

TEST_F(CharacterGems, NothingIsPlacedWithoutGemsOfTheTriggerOrWhileTheOpponentPlaysItsAbilities) {
    // The gem is for the start of defence, so the start of offence has nothing to place. The
    // second case has a fitting gem and is turned down by the rule instead. In both the callback
    // still comes, so the turn goes on.
    EXPECT_EQ(Place(CharacterGemData::PlacementTrigger::Start_Offense), std::make_pair(false, true));
    set.UseOpponentActiveAbilities = true;
    EXPECT_EQ(Place(CharacterGemData::PlacementTrigger::Start_Defense), std::make_pair(false, true));
}

TEST_F(CharacterGems, EachGemRunsTheConversionWithItsCountKindParametersHealthAndDecay) {
    {
        Engine::LogCapture log;
        // The conversion script is not registered yet. The placement counts as started, logs the
        // error and calls back, so a missing script costs the gems but not the turn.
        EXPECT_EQ(Place(CharacterGemData::PlacementTrigger::Start_Defense), std::make_pair(true, true));
        EXPECT_TRUE(log.Contains("DATA ERROR: AbilityTriggerScript \"ConvertGemsToObstacles\" not defined in code!"))
            << "without the board's script the placement reports and goes on";
    }
    AbilityTriggerScriptRegistry::Register<RecordsConversion>("ConvertGemsToObstacles");
    EXPECT_EQ(Place(CharacterGemData::PlacementTrigger::Start_Defense), std::make_pair(true, true));
    // One run from two placements: the first had no script to record it, and the second ran once
    // for its single gem, whatever the gem count.
    ASSERT_EQ(RecordsConversion::runs.size(), 1u);
    const auto& values = RecordsConversion::runs[0];
    // The slots come from the gem: its count of 2, its starting health of 3 and its decay of 1.
    EXPECT_EQ(values.vals[0], 2);
    EXPECT_EQ(values.vals[2], 3);
    EXPECT_EQ(values.vals[3], 1);
    ASSERT_TRUE(values.maxVals[1].has_value());
    // The present parameters, joined behind the first: no block reads them by position.
    EXPECT_EQ(std::any_cast<std::string>(values.maxVals[1]), "Red,x");
    EXPECT_TRUE(values.minVals[1].has_value()) << "the gem's obstacle kind";
    EXPECT_FALSE(game->waitingOnUseAbilityTriggerScript);
}

TEST_F(CharacterGems, TheOpponentsPanelComesUpBeforeItsGemsAreConverted) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    ASSERT_TRUE(hud && hud->opponentAbilityDisplay);
    // The panel is hidden first, so that finding it shown at the end can only be the work of the
    // placement.
    hud->opponentAbilityDisplay->Show(false, nullptr);
    ASSERT_FALSE(hud->opponentAbilityDisplay->isShowing);
    AbilityTriggerScriptRegistry::Register<RecordsConversion>("ConvertGemsToObstacles");
    const float start = Engine::Time::time();
    float convertedAt = -1;
    bool done = false;
    ASSERT_TRUE(game->SpawnCharacterGem(Opponent(), CharacterGemData::PlacementTrigger::Start_Defense,
                                        [&done] { done = true; }));
    EXPECT_TRUE(world.StepUntil([&] {
        // Read on each step, and only the first sight of a run sets the time, so convertedAt is
        // the moment of the first gem and not that of the end.
        if (convertedAt < 0 && !RecordsConversion::runs.empty()) {
            convertedAt = Engine::Time::time();
        }
        return done;
    }));
    EXPECT_TRUE(hud->opponentAbilityDisplay->isShowing);
    // 0.2 s before the run, the panel's show, then 0.3 s of its activation before the first gem.
    EXPECT_GE(convertedAt - start, 0.5f);
}

// The opponent's active player places its start-of-turn gems once a turn: the defender facing
// the user's shooter on the user's possession.
TEST_F(CharacterGems, TheOpponentsDefenderPlacesItsGemsOnceATurn) {
    std::vector<std::shared_ptr<CharacterItem>> mine;
    auto character = CharacterItem::Create();
    character->Populate(std::string("Baller"), 1);
    mine.push_back(character);
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", nullptr, PlayerType::User(), mine, nullptr, nullptr);
    AbilityTriggerScriptRegistry::Register<RecordsConversion>("ConvertGemsToObstacles");
    // Start-of-turn gems are placed in this state, and the flag below is the request for them. The
    // first call uses the request up, so the second returns false although the state has not
    // changed.
    game->SetGameState(State::PassiveAbilityTurnStart, false);
    game->shouldProcessOpponentPassives = true;
    EXPECT_TRUE(game->TryUseOpponentPassiveAbility());
    EXPECT_FALSE(game->TryUseOpponentPassiveAbility()) << "once a turn";
    for (int frame = 0; frame < 60 && RecordsConversion::runs.empty(); ++frame) {
        world.Step();
    }
    // The loop above stops at the first run, so a count of 1 shows that one call did not start two
    // conversions.
    EXPECT_EQ(RecordsConversion::runs.size(), 1u);
}

} // namespace

namespace {

TEST_F(PlayedOnCourt, AScoringPlayIsWatchedWithoutTheScoreboardAndItsScoreWaitsForItsReturn) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    ASSERT_NE(hud, nullptr);
    row.SetDebugAnimTrigger("Shot2");
    ASSERT_TRUE(game->TryAutoUseAbility());
    bool hiddenDuringPlay = false;
    int frames = 0;
    // The board is watched frame by frame, because by the end of the turn it is back and its
    // absence could no longer be seen. Only a frame with a play running and the board away counts.
    while (game->turnCount == 0 && frames++ < 600) {
        world.Step();
        if (director->activePlayer && !hud->isShowingScoreboard) {
            hiddenDuringPlay = true;
        }
    }
    ASSERT_EQ(game->turnCount, 1);
    EXPECT_TRUE(hiddenDuringPlay);
    EXPECT_TRUE(hud->isShowingScoreboard) << "back before the score";
    // One score line for the make, so that hiding and bringing back the scoreboard does not count
    // the points twice.
    EXPECT_EQ(Count("basketball score "), 1u);
}

} // namespace

namespace {

TEST_F(PlayedOnCourt, ARunShowsEachOfItsPlaysOneAfterTheOtherThenEndsTheTurn) {
    row.SetDebugAnimTrigger("Shot2");
    SportsAbilityData silent;
    // This fixture gives no teams, so the shooter may be null. The run has to show its plays
    // without one.
    PlayerState* shooter = game->Teams[0] ? game->Teams[0]->FocusedTeammate() : nullptr;
    // The entry in the middle has no trigger. It has to be reported and passed over, leaving the
    // third entry to play as if it followed the first.
    std::vector<BattleGameVRN::ScoringRunEntry> entries{{shooter, &row, false}, {shooter, &silent, false},
                                                        {shooter, &row, false}};
    {
        Engine::LogCapture log;
        game->StartRoutine(game->ProcessScoringRunAsync(PlayerType::User(), entries, 8, {5, 0}));
        PlayToTurnEnd();
        EXPECT_TRUE(log.Contains("scoring run ability has no animation! "));
    }
    ASSERT_EQ(game->turnCount, 1);
    std::vector<std::string> sequence;
    for (const auto& line : lines) {
        if (line.starts_with("basketball play ")) {
            // Start lines end in " success=" and stop lines in " t=", so both cuts are made; one
            // that finds nothing leaves the line as it is.
            sequence.push_back(line.substr(0, line.find(" t=")).substr(0, line.find(" success=")));
        }
    }
    // Two starts and two stops in strict turns. Overlapping plays would give two starts in a row,
    // and a play made for the silent entry would add a pair.
    EXPECT_EQ(sequence, (std::vector<std::string>{"basketball play Shot2 Shot2_Suc_Off_v0",
                                                  "basketball play stop Shot2_Suc_Off_v0",
                                                  "basketball play Shot2 Shot2_Suc_Off_v0",
                                                  "basketball play stop Shot2_Suc_Off_v0"}))
        << "each play runs to its stop before the next";
}

} // namespace

namespace {

TEST(ShotBanner, AMissAPointsShotAndTheWinningMomentEachHaveTheirs) {
    const BannerTexts texts;
    using Kind = BattleGameVRN::ResultBanner::Kind;
    using Moment = BattleGameVRN::MatchMoment;
    struct Case {
        bool success;
        bool character;
        int points;
        Moment moment;
        Kind kind;
        std::string text;
        // What the text's "<val>" becomes once the HUD has looked it up.
        std::string value;
    };
    // Read as an order of choice: no points, no banner, made or missed. A miss then shows the miss
    // text whoever shot and whatever the moment. A make by a character's ability shows nothing
    // here, and of the rest only the chance to win the game replaces the points; a tying shot
    // still shows "2".
    const Case cases[] = {
        {false, false, 2, Moment::none, Kind::miss, "!!BATTLE_ABILITY_MISS", ""},
        {false, true, 3, Moment::playerCouldWinGame, Kind::miss, "!!BATTLE_ABILITY_MISS", ""},
        {true, false, 3, Moment::none, Kind::points, "!!BATTLE_POINTS_VALUE_SUCCESS", "3"},
        {true, false, 2, Moment::opponentCouldWinGame, Kind::points, "!!BATTLE_POINTS_VALUE_SUCCESS", "2"},
        {true, false, 2, Moment::playerCouldTieGame, Kind::points, "!!BATTLE_POINTS_VALUE_SUCCESS", "2"},
        {true, false, 2, Moment::playerCouldWinGame, Kind::moment, "!!MATCH_MOMENT_ITS_GOOD", ""},
        {true, true, 2, Moment::none, Kind::none, "", ""},
        {true, true, 3, Moment::playerCouldWinGame, Kind::none, "", ""},
        {true, false, 0, Moment::playerCouldWinGame, Kind::none, "", ""},
        {false, false, 0, Moment::none, Kind::none, "", ""},
    };
    for (const Case& c : cases) {
        const auto banner = BattleGameVRN::ChooseResultBanner(c.success, c.character, c.points, c.moment);
        // The inputs are printed with each failure, because the cases have no names of their own.
        EXPECT_EQ(banner.kind, c.kind) << c.success << c.character << c.points << int(c.moment);
        EXPECT_EQ(banner.text, c.text) << c.success << c.character << c.points << int(c.moment);
        EXPECT_EQ(banner.value, c.value) << c.success << c.character << c.points << int(c.moment);
    }
}


// The turn is held while the banner comes in: it ends only after the banner's show has finished.
TEST_F(ShotBannerOnCourt, AMissShowsTheRedBannerAndTheTurnWaitsForIt) {
    ASSERT_NE(hud, nullptr);
    // An empty meter is a chance of 0, so the shot misses. UseAbilityAsync is started directly,
    // because the automatic path asks for a full bar first.
    shot.CostFilled = 0;
    game->StartRoutine(game->UseAbilityAsync(&shot));
    int frame = 0;
    const int shown = FrameOf("basketball banner !!BATTLE_ABILITY_MISS", frame);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(Count("basketball ability Shot user:-1 chance=0.000"), 1u);
    // FrameOf has already found the banner, so this compares two lines that are there; a missing
    // marker would give the larger index and fail.
    EXPECT_LT(IndexOf("basketball marker score Shot2_Fail_Off_v0"), IndexOf("basketball banner ")) << "after the shot";
    EXPECT_EQ(hud->val_BlurBanner->text(), "MISSED!");
    // The two backgrounds exclude each other: red for a miss, purple for points. Both are checked,
    // so one left on from before would be seen.
    EXPECT_FALSE(hud->PurplishBlur->activeSelf());
    EXPECT_TRUE(hud->RedishBlur->activeSelf());
    // The banner is up and the turn is still not counted; this is the hold that the test is about.
    EXPECT_EQ(game->turnCount, 0);
    const int ended = PlayToTurnEnd() + shown;
    ASSERT_EQ(game->turnCount, 1);
    // PlayToTurnEnd counts from the banner's frame, so the difference is the time the turn went on
    // after it came: at least 60 frames, one second.
    EXPECT_GE(ended - shown, 60) << "the banner's second on screen";
    // A miss must not log a score at all, not even one of zero.
    EXPECT_EQ(Count("basketball score "), 0u);
}

TEST_F(ShotBannerOnCourt, AMakeScoresThenShowsItsPointsOrTheWinningMomentBeforeTheScoreboardCountsUp) {
    ASSERT_NE(hud, nullptr);
    struct Case {
        BattleGameVRN::MatchMoment moment;
        const char* line;
    };
    for (const Case& c : {Case{BattleGameVRN::MatchMoment::none, "basketball banner +2 POINTS!"},
                          Case{BattleGameVRN::MatchMoment::playerCouldWinGame, "basketball banner !!MATCH_MOMENT_ITS_GOOD"}}) {
        // Log, turn count and meter are put back in each round. Without that, FrameOf would find
        // the first round's lines and PlayToTurnEnd would return at once.
        lines.clear();
        game->turnCount = 0;
        shot.CostFilled = 40;
        game->CurrentMatchMoment = c.moment;
        game->SetGameState(State::PlayerTurn);
        // The score carries over from round to round, 0 to 2 and then 2 to 4, so each round
        // measures from its own start.
        const int before = game->GetScore(PlayerType::User());
        game->StartRoutine(game->UseAbilityAsync(&shot));
        int frame = 0;
        ASSERT_GE(FrameOf(c.line, frame), 0) << c.line;
        EXPECT_LT(IndexOf("basketball score "), IndexOf("basketball banner ")) << "the points count before the banner";
        if (c.moment == BattleGameVRN::MatchMoment::none) {
            EXPECT_EQ(hud->val_BlurBanner->text(), "+2 POINTS!");
            EXPECT_TRUE(hud->PurplishBlur->activeSelf());
            EXPECT_FALSE(hud->RedishBlur->activeSelf());
        } else {
            EXPECT_EQ(hud->val_MomentBanner->text(), "IT'S GOOD!");
        }
        PlayToTurnEnd();
        ASSERT_EQ(game->turnCount, 1) << c.line;
        EXPECT_EQ(game->GetScore(PlayerType::User()), before + 2);
        ScoreboardTile* tile = hud->scoreboard ? hud->scoreboard->GetScoreboardTile(0) : nullptr;
        ASSERT_TRUE(tile && tile->val_Score);
        // Two values are checked in turn: the target changes when the points are shown, while the
        // number on screen runs after it and has arrived two seconds later.
        EXPECT_EQ(tile->val_Score->targetValue, before + 2) << "the user's score counts up to the new score";
        world.Step(120);
        EXPECT_EQ(tile->val_Score->currentValue, before + 2);
    }
}

// The game clock's buzzer sounds when the shot ends the period, and only then.
TEST_F(ShotBannerOnCourt, TheBuzzerSoundsWhenTheShotEndsThePeriod) {
    ASSERT_TRUE(hud && hud->gameClock);
    // The tile gets a clip of a known name, so the buzzer can be told from whatever else sounds
    // during the shot.
    hud->gameClock->buzzerSound = Engine::AudioClip::Named("BasketballTest/Buzzer");
    set.GameClockTotalSeconds = 120;
    // With 30 seconds left the period goes on; with 0 it ends with this shot. The same miss is
    // played both times, so the clock is the only difference.
    for (const float seconds : {30.0f, 0.0f}) {
        lines.clear();
        game->turnCount = 0;
        game->GameSecondsRemaining = seconds;
        game->SetGameState(State::PlayerTurn);
        Engine::LogCapture log;
        OrvCore::OrvSoundPlayer::ResetCounts();
        shot.CostFilled = 0;
        game->StartRoutine(game->UseAbilityAsync(&shot));
        int frame = 0;
        ASSERT_GE(FrameOf("basketball banner !!BATTLE_ABILITY_MISS", frame), 0) << seconds;
        const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
        // One comparison covers both rounds: the buzzer is heard exactly when no seconds are left.
        // It is read while the banner is up, after the shot has been decided.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "BasketballTest/Buzzer") > 0, seconds <= 0)
            << seconds << Dump(log);
        // Plays the round out, so that nothing of its turn is still running when the next one
        // starts.
        PlayToTurnEnd();
    }
}

// The run starts showing its plays only once the bar has stopped moving, and a moment later.
TEST_F(PlayedOnCourt, ARunWaitsForTheBarToSettleThenAFifthOfASecond) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    ASSERT_TRUE(hud && hud->actionBar);
    row.SetDebugAnimTrigger("Shot2");
    GiveTeams(*game);
    PlayerState* shooter = game->Teams[0]->FocusedTeammate();
    hud->ShowActionBar(true, {});
    // Showing the bar sets it moving, and the test needs it to move when the run starts, or there
    // would be nothing to wait for.
    ASSERT_TRUE(hud->actionBar->IsTweening());
    game->StartRoutine(game->ProcessScoringRunAsync(PlayerType::User(), {{shooter, &row, false}}, 8, {2, 0}));
    int settled = -1;
    int played = -1;
    for (int frame = 1; frame <= 600 && played < 0; ++frame) {
        world.Step();
        // Keeps the first frame on which the bar stands still. The play's frame is taken in the
        // same loop, so both come from one count.
        if (settled < 0 && !hud->actionBar->IsTweening()) {
            settled = frame;
        }
        if (Count("basketball play Shot2 ") == 1) {
            played = frame;
        }
    }
    ASSERT_GT(settled, 1) << "the bar took its time";
    ASSERT_GT(played, 0);
    // Each play waits for the ability flash to come up first.
    ASSERT_TRUE(hud->ShowAbilityFlashTween);
    const auto* flash = hud->ShowAbilityFlashTween->gameObject()->GetComponent<TweenAlpha>();
    ASSERT_NE(flash, nullptr);
    // Turns the flash's length into whole frames at 60 a second, rounded up, because a flash that
    // ends within a frame is seen as over only on that frame.
    const int flashFrames = int(std::ceil(flash->duration * 60));
    // A fifth of a second is 12 frames. The window of 11 to 14 allows for the frame on which a
    // wait starts or ends, and still rules out both no wait and a doubled one.
    EXPECT_GE(played - settled, 11 + flashFrames) << "0.2 s after the bar stopped, then the flash";
    EXPECT_LE(played - settled, 14 + flashFrames);
    EXPECT_FALSE(hud->isShowingScoreboard) << "the run's plays are watched without the scoreboard";
    PlayToTurnEnd();
    ASSERT_EQ(game->turnCount, 1);
    EXPECT_TRUE(hud->isShowingScoreboard);
    // The pair {2, 0} gives the user two points; they are counted by the run itself and not by the
    // play that was shown.
    EXPECT_EQ(game->GetScore(PlayerType::User()), 2);
}

} // namespace

namespace {

// A half-second fade standing in for the HUD's ability flash.
UITweenController* HalfSecondFlash(BattleHudControllerVRN& hud) {
    auto* flash = Engine::GameObject::Create("Flash", hud.gameObject()->transform());
    auto* target = flash->AddComponent<Engine::RectTransform>();
    auto* holder = Engine::GameObject::Create("ShowAbilityFlashTween", hud.gameObject()->transform());
    holder->AddComponent<Engine::RectTransform>();
    // The holder is inactive while its parts are added and set, so the tween is not enabled before
    // its target and length are in place. It is switched on only when complete.
    holder->SetActive(false);
    auto* tween = holder->AddComponent<UITweenController>();
    tween->DisableInput = false;
    auto* fade = holder->AddComponent<TweenAlpha>();
    fade->target.Reset(target);
    fade->duration = 0.5f;
    holder->SetActive(true);
    return tween;
}

// Before its play the ability flashes in and the play waits for it; the play is then watched
// without the user-turn highlight, the opponent's ability display, the flash and (unless the
// ability is the bar's own shot) the action bar. The next turn's start brings them back.
struct FlashCase {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    bool barShot;
    // False means a row without a trigger: the ability counts its points but has no play, and so
    // no flash either.
    bool hasScene;
};

// Adds the parameter to an existing fixture. WithParamInterface is used because ShotBannerOnCourt
// already derives from the test class, which TestWithParam would bring in a second time.
class AbilityFlashOnCourt : public ShotBannerOnCourt, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(AbilityFlashOnCourt, TheFlashComesFirstAndThePlayIsWatchedWithoutTheTurnsParts) {
    const FlashCase c = GetParam();
    ASSERT_TRUE(hud && hud->actionBar && hud->opponentAbilityDisplay);
    // A flash of known length replaces the HUD's own, so the wait can be measured in frames.
    hud->ShowAbilityFlashTween = HalfSecondFlash(*hud);
    SportsAbilityData silentRow;
    silentRow.PointsValue = 2;
    RandomizedAbilityState other;
    other.Item = std::make_shared<AbilityItem>();
    other.Item->AbilityID = "Other";
    other.MaxFillAmount = 40;
    // The same steps run on either state. Only when it is the match's own offensive shot does the
    // bar have a reason to stay.
    RandomizedAbilityState& ability = c.barShot ? shot : other;
    ability.Item->SetForm(c.hasScene ? &row : &silentRow);
    ability.CostFilled = 40;
    hud->PresentTurnStart(*game, 2, 40, 40);
    world.Step(30);
    // All the parts that are to vanish have to be up first, or the later checks would pass on
    // parts that were not shown in the first place.
    ASSERT_TRUE(hud->isShowingUserActiveTurn && hud->actionBar->isShowing && hud->opponentAbilityDisplay->isShowing);
    game->StartRoutine(game->UseAbilityAsync(&ability));
    int flashedAt = -1;
    int hiddenAt = -1;
    int playedAt = -1;
    int frame = 0;
    while (game->turnCount == 0 && frame++ < 600) {
        world.Step();
        if (flashedAt < 0 && hud->isShowingAbilityFlash) {
            flashedAt = frame;
        }
        if (playedAt < 0 && Count("basketball play Shot2 ") > 0) {
            playedAt = frame;
        }
        if (hiddenAt < 0 && !hud->isShowingUserActiveTurn) {
            // Everything is checked on the first frame without the highlight, because the parts
            // have to go together; a few frames later the turn's end might have hidden them for
            // another reason.
            hiddenAt = frame;
            EXPECT_FALSE(hud->isShowingAbilityFlash);
            EXPECT_FALSE(hud->opponentAbilityDisplay->isShowing);
            // The bar's own shot keeps it while the shot's play runs; with no play to watch the
            // play's end takes it down at once.
            EXPECT_EQ(hud->actionBar->isShowing, c.barShot && c.hasScene) << "the bar stays only for its own shot";
        }
    }
    ASSERT_EQ(game->turnCount, 1);
    ASSERT_GT(hiddenAt, 0);
    if (c.hasScene) {
        ASSERT_GT(flashedAt, 0);
        // Half a second is 30 frames; two are allowed for the frames on which the start and end
        // are noticed.
        EXPECT_GE(hiddenAt - flashedAt, 28) << "the half-second flash was waited for";
        EXPECT_EQ(playedAt, hiddenAt) << "the play starts once the flash is over";
    } else {
        // flashedAt still holds -1, so no frame of the turn showed a flash.
        EXPECT_LT(flashedAt, 0) << "an ability without a scene has no flash";
    }
    // The next turn's start is presented by hand and has to bring back each of the parts without a
    // further step of the world.
    hud->PresentTurnStart(*game, 2, 40, 0);
    EXPECT_TRUE(hud->isShowingUserActiveTurn);
    EXPECT_TRUE(hud->actionBar->isShowing);
    EXPECT_TRUE(hud->opponentAbilityDisplay->isShowing);
}

// The generator returns the case's own name, so a failure reads as BarShot or NoScene instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Abilities, AbilityFlashOnCourt,
                         ::testing::Values(FlashCase{"BarShot", true, true}, FlashCase{"OtherAbility", false, true},
                                           FlashCase{"NoScene", true, false}),
                         [](const ::testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The consumables and the ability buttons are shut only when the move ends the turn: a move with
// moves left hands the turn back with the consumables still at hand.
TEST_F(PlayedTurn, OnlyTheMoveThatEndsTheTurnShutsTheConsumables) {
    // The ability row is loaded before the consumable that names it.
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Spare"}])");
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Spare", "AbilityID": "Ab_Spare"}])");
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    auto spare = ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Spare"), 2, 0);
    ASSERT_TRUE(spare && hud->consumablesView);
    // The view is given a plain pointer; spare keeps the ownership and has to outlive the view's
    // use of it.
    hud->consumablesView->Populate({spare.get()});
    ASSERT_EQ(hud->consumablesView->Tiles().size(), 1u);
    const HUDConsumableFlyoutTileScript* tile = hud->consumablesView->Tiles()[0];
    ASSERT_TRUE(tile->button);
    set.UseShotClock = false;
    game->SetMoveLimit(3);
    EXPECT_TRUE(tile->button->interactable());
    // The same call is made twice with the same arguments, first with 2 moves left and then with
    // none. Only the second may shut the button, so the number of moves left is what decides.
    game->GemMatchLimit = 2;
    game->OnFinishedProcessingGemMatching(1, true);
    EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurnContinue);
    EXPECT_TRUE(tile->button->interactable()) << "the turn goes on";
    game->GemMatchLimit = 0;
    game->OnFinishedProcessingGemMatching(1, true);
    EXPECT_FALSE(tile->button->interactable()) << "the turn's action has come";
    Engine::Object::DestroyImmediate(hud->gameObject());
    // These tables are shared by all tests, so the rows are taken out again, after the HUD that
    // shows them has gone.
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
}

// A match whose board is a small collapse board, driven by hand: the turn states that wait for
// the board to be ready or busy can run.
class PlayedOnBoard : public PlayedTurn {
protected:
    void SetUp() override {
        PlayedTurn::SetUp();
        // The match finds its board through the registry, so the driver is registered under the
        // puzzle interface. Setting its state by hand then plays the part of a board that is busy
        // or ready.
        auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
        driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
        driver->board = CollapseTest::BoardFromPicture("RR/BB");
        registry->Register(static_cast<IPuzzleGame*>(driver));
        driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Ready);
        set.UseShotClock = false;
    }
    GXProto::PZGame* driver = nullptr;
};

// The turn goes on only once the HUD's action bar has finished showing: turn start waits for the
// show to call back, and the turn's start-of-play step waits while the bar still moves.
TEST_F(PlayedOnBoard, TheTurnWaitsForTheActionBarToFinishShowing) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->actionBar);
    game->SetGameState(State::PlayerTurnStart, true);
    // Idle is the waiting state: the turn has begun, but the callback of the bar's show has not
    // come yet.
    EXPECT_EQ(game->GetCurrentGameState(), State::Idle);
    ASSERT_TRUE(hud->actionBar->IsTweening()) << "the bar's show plays";
    const float start = Engine::Time::time();
    for (int frame = 0; frame < 200 && game->GetCurrentGameState() == State::Idle; ++frame) {
        world.Step();
    }
    EXPECT_NE(game->GetCurrentGameState(), State::Idle);
    EXPECT_TRUE(hud->IsFullyShowingActionBar());
    // Leaving Idle is not enough by itself, since a turn that ignored the bar would do that too.
    // The lower bound on the time shows that the show was waited for.
    EXPECT_GE(Engine::Time::time() - start, 0.25f) << "not before the show is done";

    // Hiding the bar, letting that finish and showing it again sets it moving a second time, now
    // for a match in a later state.
    hud->ShowActionBar(false, {});
    world.StepSeconds(1);
    hud->ShowActionBar(true, {});
    ASSERT_TRUE(hud->actionBar->IsTweening());
    // The board is made ready, so the moving bar is the only thing left that can hold the state.
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Ready);
    game->SetGameState(State::PassiveAbilityTurnStart);
    world.Step();
    EXPECT_EQ(game->GetCurrentGameState(), State::PassiveAbilityTurnStart) << "the bar still moves";
    world.StepSeconds(1);
    EXPECT_NE(game->GetCurrentGameState(), State::PassiveAbilityTurnStart);
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// A move takes its cost off the moves left as soon as the board starts on it; the move counter
// and the consumables that the cost now rules out show it only when the move's gems land.
TEST_F(PlayedOnBoard, AMovesCostIsShownWhenItsGemsLandOnTheBar) {
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Dear", "mlc": 3}])");
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Dear", "AbilityID": "Ab_Dear"}])");
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    auto dear = ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Dear"), 1, 0);
    ASSERT_TRUE(dear && hud->consumablesView && hud->countdownDisplay);
    hud->consumablesView->Populate({dear.get()});
    ASSERT_EQ(hud->consumablesView->Tiles().size(), 1u);
    const HUDConsumableFlyoutTileScript* tile = hud->consumablesView->Tiles()[0];
    ASSERT_TRUE(tile->button);
    game->SetGameState(State::PlayerTurnStart, true);
    // The three moves come from the set's TurnCount, and the consumable costs three, so it can
    // just be paid for.
    ASSERT_EQ(game->GemMatchLimit, 3);
    EXPECT_TRUE(tile->button->interactable());

    game->SetGameState(State::PlayerTurn);
    // DestroyBlocks is how the match sees that the board has taken a move. UpdateGameState notices
    // it and takes one move off, 3 to 2, while the counter still aims at 3.
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::DestroyBlocks);
    game->UpdateGameState();
    EXPECT_EQ(game->GetCurrentGameState(), State::ProcessingGemMatch);
    EXPECT_EQ(game->GemMatchLimit, 2);
    EXPECT_EQ(hud->countdownDisplay->targetValue, 3) << "the counter waits for the gems";
    EXPECT_TRUE(tile->button->interactable());

    // With no origin to fly from, the gems land within the call. The landing is what passes the
    // new count to the counter and the consumables.
    game->FillActionBar(GemType::Red, nullptr, 4);
    EXPECT_EQ(hud->countdownDisplay->targetValue, 2);
    EXPECT_FALSE(tile->button->interactable()) << "two moves left pay for no 3-move consumable";

    // Gems that land while the board takes the move (before it is counted) show the count with it.
    game->SetGameState(State::PlayerTurn);
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Play);
    // The order is turned round: the board is in play, the gems land, and only then is the move
    // counted. The landing has nothing to show yet, so the count has to show itself when it drops
    // from 2 to 1, or the counter would stay one move behind.
    game->UpdateGameState();
    game->FillActionBar(GemType::Red, nullptr, 4);
    driver->SetPuzzleState(GXProto::PZGame::PuzzleState::DestroyBlocks);
    game->UpdateGameState();
    EXPECT_EQ(game->GemMatchLimit, 1);
    EXPECT_EQ(hud->countdownDisplay->targetValue, 1);
    Engine::Object::DestroyImmediate(hud->gameObject());
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
}

// The bar's shine and matching-colour effects play once for each match the board destroys, not
// once a game.
TEST_F(PlayedTurn, EachDestroyedMatchLetsTheOnceAMoveEffectsPlayAgain) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->actionBar);
    // The bar is given the colour of the arriving gem, because the matching-colour effect needs
    // the two to agree.
    hud->actionBar->gemType = GXProto::GemType::Red;
    hud->actionBar->OnFlyingBlockArrived(GXProto::GemType::Red);
    EXPECT_TRUE(hud->actionBar->playedShineEffectThisTurn);
    EXPECT_TRUE(hud->actionBar->playedMatchingColorEffectThisTurn);
    // The destroyed match lowers both marks. A null match is enough, as only the event counts
    // here.
    game->OnDestroyMatch(nullptr);
    EXPECT_FALSE(hud->actionBar->playedShineEffectThisTurn);
    EXPECT_FALSE(hud->actionBar->playedMatchingColorEffectThisTurn);
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// In a game played to a score, the first-to banner comes a second and a half after the first
// turn's own banner; a turn introduced meanwhile does not put it off.
TEST_F(PlayedTurn, TheFirstToBannerFollowsTheTurnsBannerAfterASecondAndAHalf) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    set.WinningScore = 21;
    hud->PresentTurnIntro(*game);
    EXPECT_FALSE(hud->hasShownFirstToXBanner);
    world.StepSeconds(1.4f);
    EXPECT_FALSE(hud->hasShownFirstToXBanner);
    // The second introduction comes at 1.4 s. If it started the wait again, the banner would be
    // due at 2.9 s; it is found at 1.6 s, so the first wait was left to run.
    hud->PresentTurnIntro(*game);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(hud->hasShownFirstToXBanner);
    if (hud->val_FirstToX) {
        EXPECT_EQ(hud->val_FirstToX->text(), "21");
    }
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// Once the match has loaded, a tap on the action bar takes the shot while the turn waits for a
// move, and does nothing at any other time.
TEST_F(PlayedTurn, ATapOnTheActionBarTakesTheShotWhileTheTurnWaitsForAMove) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->actionBar);
    // Loading the level is the step that joins the bar's button to the match, so it has to come
    // before the taps.
    game->SetGameState(State::LoadingLevel, true);
    for (const State s : {State::ProcessingGemMatch, State::PlayerTurn}) {
        SCOPED_TRACE(Engine::EnumToString(s));
        game->SetGameState(s);
        // Given again in each round, so that a change of state in between cannot leave the tap
        // without a shot to take.
        game->OffensiveAbility = &shot;
        // The bar's own button, as a finger presses it.
        auto* button = hud->actionBar->gameObject()->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
        // A tap while gems are being matched changes nothing. In PlayerTurn the shot is taken
        // within the tap, without a step of the world.
        EXPECT_EQ(game->GetCurrentGameState(), s == State::PlayerTurn ? State::ProcessingAbility : s);
    }
    Engine::Object::DestroyImmediate(game->gameObject());
    // The match is destroyed here, before the HUD it talks to, and the pointer is cleared so that
    // it is not used again.
    game = nullptr;
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// A debug match opened straight into the court sets the quality level itself once the level loads.
TEST_F(PlayedTurn, ADebugMatchSetsTheQualityLevelAsTheLevelLoads) {
    struct Restore {
        // The debug mark is static. Lowering it in a destructor covers the early returns of the
        // ASSERT lines too.
        ~Restore() { BattleSceneRegistry::IsDebugBattle = false; }
    } restore;
    OrvCore::OrvRuntimeLODManager* lod = OrvCore::OrvRuntimeLODManager::Instance();
    ASSERT_NE(lod, nullptr);
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "ordinary");
        // The value -1 marks "not set". An ordinary match has to leave it alone, and a debug match
        // has to replace it with some level.
        lod->qualityLevel = -1;
        BattleSceneRegistry::IsDebugBattle = debug;
        game->SetGameState(State::LoadingLevel, true);
        world.Step();
        EXPECT_EQ(lod->qualityLevel != -1, debug);
    }
}

// A possession that ends without a play (no shot to take) still takes the action bar and the
// rival's panel down.
TEST_F(PlayedTurn, TheTurnsEndTakesTheRivalsPanelDown) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->opponentAbilityDisplay);
    hud->opponentAbilityDisplay->Show(true, nullptr);
    ASSERT_TRUE(hud->opponentAbilityDisplay->isShowing);
    set.UseShotClock = false;
    // No shot and no moves left: the turn ends without an ability, so the hiding that goes with a
    // play does not happen and the turn's end has to do it.
    game->OffensiveAbility = nullptr;
    game->GemMatchLimit = 0;
    game->OnFinishedProcessingGemMatching(1, true);
    EXPECT_FALSE(hud->opponentAbilityDisplay->isShowing);
    Engine::Object::DestroyImmediate(game->gameObject());
    game = nullptr;
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// The match's own waits: a condition already met calls back at once, one not yet met on the first
// frame it reads as expected, and either only once; a timed wait calls back after its game
// seconds; a match that goes calls nobody back.
TEST_F(PlayedTurn, TheMatchsWaitsCallBackOnceWhenTheirConditionOrTimeComes) {
    bool flag = false;
    int atOnce = 0;
    // The flag is false and false is expected, so the callback runs inside the call, before any
    // frame.
    game->WaitForBool([&] { return flag; }, false, [&] { ++atOnce; });
    EXPECT_EQ(atOnce, 1) << "read at once";
    int later = 0;
    const Engine::RoutineHandle waiting = game->WaitForBool([&] { return flag; }, true, [&] { ++later; });
    world.Step();
    world.Step();
    // Two frames pass with the condition unmet: no callback, and the handle still runs.
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(waiting.IsRunning());
    flag = true;
    world.Step();
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(waiting.IsRunning()) << "it ends with its callback";
    int timed = 0;
    game->WaitForSeconds(0.5f, [&] { ++timed; });
    // The wait is 0.5 s: at 0.4 s it has to be silent, at 0.6 s to have called once.
    world.StepSeconds(0.4f);
    EXPECT_EQ(timed, 0);
    world.StepSeconds(0.2f);
    EXPECT_EQ(timed, 1);
    // Another second goes by to catch a wait that would call a second time.
    world.StepSeconds(1.0f);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(timed, 1);

    int afterTheMatch = 0;
    game->WaitForSeconds(0.1f, [&] { ++afterTheMatch; });
    game->WaitForBool([&] { return flag; }, false, [&] { ++afterTheMatch; });
    Engine::Object::DestroyImmediate(game->gameObject());
    game = nullptr;
    // The flag was still true when this wait began and is turned false only after the match has
    // gone. A wait that outlived its match would now find its condition met and count.
    flag = false;
    world.StepSeconds(0.5f);
    EXPECT_EQ(afterTheMatch, 0);
}

// While the switch-team shutters cover a turn's start the bar shows the side's plain starting
// share; once their stats have flown to the bar it shows the possession's own fill, animated.
TEST_F(PlayedTurn, TheBarShowsThePossessionsFillOnceTheShuttersStatsHaveFlown) {
    struct Restore {
        ~Restore() { AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>(); }
    } restore;
    // The sports kind is chosen before the table is loaded, so that the row's points are kept and
    // the turn start can find "Jumper" as the two-point shot.
    AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Jumper", "pts": 2}])");
    set.BasicAbilityIDs = {"Jumper"};
    set.UseActionBarStartingPercentFromStats = true;
    set.OffenseBarStartingPercent = 0.5f;
    set.OffenseBarDeviationPercent = 0.5f;
    const auto one = [] {
        auto baller = CharacterItem::Create();
        baller->Populate(std::string("Baller"), 1);
        return std::vector<std::shared_ptr<CharacterItem>>{baller};
    };
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", nullptr, PlayerType::User(), one(), nullptr, nullptr);
    game->Teams[1] =
        std::make_unique<BattleGameVRN::TeamInfo>("Them", nullptr, PlayerType::Opponent(), one(), nullptr, nullptr);
    // The shooter's 60 against the defender's 40 moves the share away from its plain value, so the
    // two fills in this test differ. The defender's health of 40 is the size of the bar.
    game->Teams[0]->Players[0]->OffenseStats.rating = 60;
    game->Teams[1]->Players[0]->DefenseStats.rating = 40;
    game->Teams[1]->Players[0]->DefenseStats.healthPoints = 40;
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->actionBar && hud->phaseShutters);
    // Marked by hand as covering the screen, without playing the effect itself.
    hud->phaseShutters->isShowingSwitchTeamEffect = true;
    game->currentTeam = &PlayerType::User();
    game->GameSecondsRemaining = 100;
    game->SetGameState(State::PlayerTurnStart, true);
    // 0.5 + 0.5 × (60 / 40 − 1) of a bar of 40.
    ASSERT_EQ(game->GetFullBarFill(), 40);
    EXPECT_FLOAT_EQ(game->ObjectiveBarFill, 30);
    // The match already holds 30 of 40, but the bar still shows a half: what is displayed and what
    // counts are kept apart until the shutters are done.
    EXPECT_FLOAT_EQ(hud->actionBar->fillAmountDisplayed, 0.5f) << "the plain share under the shutters";
    hud->phaseShutters->StatTransitionFinishEvent.Invoke();
    EXPECT_TRUE(hud->actionBar->IsTweening()) << "the bar moves to the fill";
    world.StepSeconds(1.0f);
    // 30 of 40 is 0.75, reached by a movement and not by a jump.
    EXPECT_FLOAT_EQ(hud->actionBar->fillAmountDisplayed, 0.75f);
    Engine::Object::DestroyImmediate(game->gameObject());
    game = nullptr;
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// A rival's phase ability that is ready after a move waits for the rival's panel to finish its
// fill before it plays; meanwhile the match holds still.
TEST_F(PlayedTurn, TheRivalsReadyAbilityWaitsForItsPanelToSettle) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_TRUE(hud->opponentAbilityDisplay && hud->opponentAbilityDisplay->abilityProgressBar);
    auto baller = CharacterItem::Create();
    baller->Populate(std::string("Baller"), 1);
    game->Teams[1] = std::make_unique<BattleGameVRN::TeamInfo>("Them", nullptr, PlayerType::Opponent(),
                                                               std::vector<std::shared_ptr<CharacterItem>>{baller},
                                                               nullptr, nullptr);
    // It is the user's possession, so the rival defends and its ability is the defensive one,
    // ready at 10 of 10.
    game->currentTeam = &PlayerType::User();
    RandomizedAbilityState block;
    block.Item = std::make_shared<AbilityItem>();
    block.Item->AbilityID = "Block";
    block.MaxFillAmount = 10;
    block.CostFilled = 10;
    game->Teams[1]->Players[0]->DefensiveAbility = &block;
    set.UseShotClock = false;
    game->GemMatchLimit = 2;
    hud->opponentAbilityDisplay->gameObject()->SetActive(true);
    // First set to 0 without movement and then sent to 1 with it: this gives a panel that is in
    // the middle of its fill when the move ends.
    hud->opponentAbilityDisplay->abilityProgressBar->SetProgress(0, false);
    hud->opponentAbilityDisplay->abilityProgressBar->SetProgress(1, true);
    ASSERT_TRUE(hud->opponentAbilityDisplay->IsTweening());
    game->OnFinishedProcessingGemMatching(1, true);
    int frames = 0;
    // The state is checked before each step, so an ability that starts while the panel still moves
    // is caught on that very frame. The count of frames afterwards shows that there was something
    // to wait for.
    while (hud->opponentAbilityDisplay->IsTweening() && frames < 600) {
        EXPECT_EQ(game->GetCurrentGameState(), State::Idle) << "frame " << frames;
        world.Step();
        ++frames;
    }
    EXPECT_GT(frames, 1);
    world.Step();
    EXPECT_EQ(game->GetCurrentGameState(), State::ProcessingAbility);
    // The ability is a local of this test and the player only points to it, so the pointer is
    // cleared before the match is taken down.
    game->Teams[1]->Players[0]->DefensiveAbility = nullptr;
    Engine::Object::DestroyImmediate(game->gameObject());
    game = nullptr;
    Engine::Object::DestroyImmediate(hud->gameObject());
}

} // namespace

namespace {

// The praise is shown in the colour the move was worth most in; of two colours worth the same,
// the one the move destroyed first; a move of no colour gem has none.
TEST_F(PlayedTurn, ThePraiseTakesTheColourTheMoveWasWorthMostIn) {
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "cat": ["Color_Red"]}])");
    auto baller = CharacterItem::Create();
    baller->Populate(std::string("Baller"), 1);
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", nullptr, PlayerType::User(),
                                                               std::vector<std::shared_ptr<CharacterItem>>{baller},
                                                               nullptr, nullptr);
    // Works out what each colour is worth to this player; it has to run before the first gem is
    // counted.
    game->Teams[0]->Players[0]->InitSportsStats();
    game->currentTeam = &PlayerType::User();

    const GemType main = GemType::Red;
    const GemType other = GemType::Blue;
    const auto destroy = [this](std::initializer_list<GemType> gems) {
        for (const GemType gem : gems) {
            auto* block = Engine::GameObject::Create("Block")->AddComponent<GXProto::PZGameBlock>();
            block->gemType = gem == GemType::None ? GXProto::GemType::Obstacle : GXProto::GemTypeExtension::ToGXGemType(gem);
            game->OnCollapseBlockDestroyed(block, GXProto::PZGameBlock::DestroyType::ColorMatch, false);
        }
        // Reading the praise also closes the move: the next case starts from zero, which the loop
        // over the cases relies on.
        return game->ProcessDestroyedBlockCountMessaging();
    };
    // The class colour is worth 2 a gem, any other 1.
    const struct {
        std::initializer_list<GemType> gems;
        GemType colour;
        const char* key;
    } cases[] = {
        {{other, other, main}, other, "!!NICE"},
        {{main, other, other}, main, "!!NICE"},
        {{main, other, other, other}, other, "!!NICE"},
        {{main, main, main, main}, main, "!!GREAT"},
        {{GemType::None}, GemType::None, ""},
    };
    // Traced: two others and one main are worth 2 each way, so the first destroyed wins and the
    // total of 4 is nice. One main and three others are 2 against 3, total 5. Four mains are 8,
    // which is great. An obstacle is worth nothing, so it has neither colour nor praise.
    for (const auto& c : cases) {
        const BattleGameVRN::Praise praise = destroy(c.gems);
        EXPECT_EQ(praise.colour, c.colour) << c.key;
        EXPECT_EQ(praise.key, c.key);
    }
}

// A cleared gem's worth floats over its cell as a number the cell keeps; a gem worth nothing and
// a silent clear show none.
TEST_F(PlayedTurn, AClearedGemShowsItsWorthOverItsCell) {
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "cat": ["Color_Red"]}])");
    auto baller = CharacterItem::Create();
    baller->Populate(std::string("Baller"), 1);
    game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", nullptr, PlayerType::User(),
                                                               std::vector<std::shared_ptr<CharacterItem>>{baller},
                                                               nullptr, nullptr);
    game->Teams[0]->Players[0]->InitSportsStats();
    game->currentTeam = &PlayerType::User();
    const auto clear = [this](GXProto::GemType gem, bool silent) {
        // Each clear gets a new cell, so an indicator found on it can only come from this clear.
        // The block is told its cell by hand, as no board has placed it.
        auto* cell = Engine::GameObject::Create("Cell")->AddComponent<GXProto::PZGameGridCell>();
        auto* block = Engine::GameObject::Create("Block", cell->transform())->AddComponent<GXProto::PZGameBlock>();
        block->gemType = gem;
        block->gridCell = cell;
        game->OnCollapseBlockDestroyed(block, GXProto::PZGameBlock::DestroyType::ColorMatch, silent);
        GXProto::GemDamageIndicator* shown = cell->FindGemDamageIndicator("GemDamage_damage");
        // No indicator and an indicator without a label both read as empty, which is what the last
        // two cases expect.
        return shown && shown->label ? shown->label->text() : std::string();
    };
    EXPECT_EQ(clear(GXProto::GemType::Red, false), "2") << "the class colour is worth 2 a gem";
    EXPECT_EQ(clear(GXProto::GemType::Blue, false), "1");
    EXPECT_EQ(clear(GXProto::GemType::Obstacle, false), "");
    EXPECT_EQ(clear(GXProto::GemType::Red, true), "") << "a silent clear counts nothing";
}

} // namespace

namespace {

// A user player who has one ability (meter 8) and a board of level pieces, for the gems that fly
// from the board to the HUD.
class GemFlights : public PlayedTurn {
protected:
    void SetUp() override {
        PlayedTurn::SetUp();
        TableRows::Reload(AbilityDataManager::Instance(),
                          R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
        auto character = CharacterItem::Create();
        character->Populate(std::string("Baller"), 1);
        game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>(
            "Me", nullptr, PlayerType::User(), std::vector<std::shared_ptr<CharacterItem>>{character},
            nullptr, nullptr);
        player = game->Teams[0]->Players[0].get();
        // The colour is taken from the character and not written down, so the tests hold for
        // whatever class the row gives.
        colour = player->SportsCharacter()->Form->GetCharacterClass();
        hud = BattleHudControllerVRN::Build();
        world.Step();
        // The tiles have to be made before one can be looked up by its player. The bar is then
        // shown and given a second to settle, because a hidden bar takes no gems.
        hud->PopulateCharacterTiles({player});
        tile = hud->GetCharacterTileScript(player);
        hud->ShowActionBar(true, {});
        world.StepSeconds(1);
        game->currentTeam = &PlayerType::User();
    }
    void TearDown() override {
        // The HUD holds a tile for a player of the match, so it goes before the base teardown.
        if (hud) {
            Engine::Object::DestroyImmediate(hud->gameObject());
        }
        PlayedTurn::TearDown();
    }
    // The flights' road: a level board, the particle canvas and the effects that fly the copies.
    void FlyForReal() {
        // Only tests about real flights call this. The others pass no origin, and their fills land
        // within the call.
        Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
        CollapseTest::MakeBoardOf<GXProto::GXGameBoard>();
    }
    SportsPlayerState* player = nullptr;
    GemType colour = GemType::None;
    BattleHudControllerVRN* hud = nullptr;
    BattleHudCharacterTileScript* tile = nullptr;
};

// A landed fill adds to the bar, clamped to full unless scoring runs let the user's bar pass it.
TEST_F(GemFlights, ALandedFillAddsToTheBarWithinItsRule) {
    const struct {
        bool runsV2;
        float landed;
    } cases[] = {{false, 40}, {true, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runsV2);
        set.UseScoringRunsV2 = c.runsV2;
        // 36 and 6 make 42 on a bar of 40: held to 40 under the plain rules, kept as 42 when runs
        // are on.
        game->SetActionBarFill(36, false);
        game->FillActionBar(colour, nullptr, 6);
        EXPECT_EQ(game->ObjectiveBarFill, c.landed);
        EXPECT_EQ(game->flyFXCount, 0);
    }
    // The bar is hidden and given time to finish. The same fill of 6 then leaves 10 as it is.
    hud->ShowActionBar(false, {});
    world.StepSeconds(1);
    game->SetActionBarFill(10, false);
    game->FillActionBar(colour, nullptr, 6);
    EXPECT_EQ(game->ObjectiveBarFill, 10) << "a hidden bar takes nothing";
}

// A cleared gem flies to the bar and to the tile of the player of its colour; the move waits
// until both have landed, and only then do the bar, the meter and their effects change.
TEST_F(GemFlights, TheMoveWaitsForTheGemsFlightsAndTheirLandingsFillTheBarAndTheTile) {
    FlyForReal();
    AbilityState& meter = *player->AbilitySet.front();
    auto* origin = Engine::GameObject::Create("Gem");
    game->SetActionBarFill(0, false);
    game->FillAbilities(colour, 3, origin->transform());
    game->FillActionBar(colour, origin->transform(), 5);
    // One flight goes to the tile and one to the bar. Nothing is added while they are in the air,
    // and FlightsLanded is what the move's end waits for.
    EXPECT_EQ(game->flyFXCount, 2);
    EXPECT_FALSE(game->FlightsLanded());
    EXPECT_EQ(meter.CostFilled, 0);
    EXPECT_EQ(game->ObjectiveBarFill, 0);
    world.StepSeconds(1);
    EXPECT_EQ(game->flyFXCount, 0);
    EXPECT_TRUE(game->FlightsLanded());
    EXPECT_EQ(meter.CostFilled, 3);
    EXPECT_EQ(game->ObjectiveBarFill, 5);
    // The effects belong to the landing as well, so the marks show that both flights arrived and
    // were not just taken off the count.
    EXPECT_TRUE(hud->actionBar->playedShineEffectThisTurn);
    EXPECT_TRUE(tile->playedAbilityFillEffectThisTurn);

    // A tile that goes while its charge is in the air still lets the move end.
    game->FillAbilities(colour, 3, origin->transform());
    // A gem of no colour starts no flight, so the count below stays at the one from the line
    // before.
    game->FillAbilities(GemType::None, 3, origin->transform());
    EXPECT_EQ(game->flyFXCount, 1) << "only the player's colour charges";
    Engine::Object::DestroyImmediate(tile->gameObject());
    world.StepSeconds(1);
    // The flight's target has gone, but the count still has to come back to 0; one left over would
    // hold the move for ever. The charge is lost with the tile and the meter stays at 3.
    EXPECT_EQ(game->flyFXCount, 0);
    EXPECT_EQ(meter.CostFilled, 3);
}

// The match's own flight lands on its spot, takes the spot's counter icon with it and hands the
// parameter to its callback.
TEST_F(GemFlights, TheMatchsOwnFlightLandsWithItsParameterAndLeavesNoIcon) {
    FlyForReal();
    auto* from = Engine::GameObject::Create("From");
    auto* to = Engine::GameObject::Create("To");
    std::vector<int> landed;
    game->FlyFX(
        from->transform(), to->transform(),
        [&](const std::any& p) { landed.push_back(std::any_cast<int>(p)); }, 7, std::nullopt, false);
    EXPECT_EQ(game->flyFXCount, 1);
    EXPECT_TRUE(landed.empty());
    world.StepSeconds(1);
    EXPECT_EQ(landed, std::vector<int>{7});
    EXPECT_EQ(game->flyFXCount, 0);
    // The flight adds a counter icon to its target; left behind, it would stay on the spot after
    // the gem has landed.
    EXPECT_EQ(to->GetComponent<GXProto::BattleCounterIcon>(), nullptr);
}

// A possession starts its line pieces' turns afresh: one carried over turns only on its second
// move, not on the first.
TEST_F(PlayedTurn, ALinePieceCarriedIntoAPossessionTurnsOnlyFromItsSecondMove) {
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    auto* driver = Engine::GameObject::Create("PZGame")->AddComponent<GXProto::PZGame>();
    driver->board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RR/BB");
    registry->Register(static_cast<IPuzzleGame*>(driver));
    auto* piece = driver->board->blocks.front()->AsLevelBlock();
    ASSERT_NE(piece, nullptr);
    piece->gemType = GXProto::GemType::Power_ClearVertical;
    // Stands for turns gathered in an earlier possession. If it were kept, the piece would turn on
    // the first move.
    piece->turnCount = 5;
    set.UseShotClock = false;
    game->SetMoveLimit(3);
    // The first round enters through the possession's start and expects the piece unturned.
    // OnEndTurn then counts one move, and the second round, entered through the turn's
    // continuation, expects it turned.
    for (const auto expected :
         {GXProto::GemType::Power_ClearVertical, GXProto::GemType::Power_ClearHorizontal}) {
        driver->SetPuzzleState(GXProto::PZGame::PuzzleState::Ready);
        game->SetGameState(expected == GXProto::GemType::Power_ClearVertical ? State::PassiveAbilityTurnStart
                                                                             : State::PlayerTurnContinue);
        // The match may pass through one state on its way to PlayerTurn, so it gets up to two
        // updates, and none once it is there.
        for (int step = 0; step < 2 && game->GetCurrentGameState() != State::PlayerTurn; ++step) {
            game->UpdateGameState();
        }
        EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurn);
        EXPECT_EQ(piece->gemType, expected);
        piece->OnEndTurn(true);
    }
    // Counted once over two rounds: only the start of a possession resets, a move within it does
    // not. The four blocks are the whole two-by-two board.
    EXPECT_EQ(Count("board basketball turns reset blocks=4"), 1u);
}

// A tap on a tile whose colour a gem locks shows the gems that lock that colour, and no other.
TEST_F(GemFlights, AGemLockedTileShowsTheGemsOfItsColourOnly) {
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("..../..../....");
    auto* mine = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockAbility>(board, 0, 0, 1);
    auto* other = CollapseTest::PlaceObstacle<VRNCharacterGemColorLockAbility>(board, 1, 0, 1);
    ASSERT_TRUE(mine && other);
    const GXProto::GemType gx = GXProto::GemTypeExtension::ToGXGemType(colour);
    mine->ProcessSpawnParams(Engine::EnumToString(gx));
    // Picks a colour that differs from the tile's own whatever that is, so the second gem can be
    // relied on not to match.
    other->ProcessSpawnParams(gx == GXProto::GemType::Red ? "Blue" : "Red");
    // The tile's mark is raised by hand; the tap then takes the hint path and not the ability's.
    tile->isAbilityLockedByGem = true;
    game->SetGameState(State::PlayerTurn);
    tile->OnClick();
    EXPECT_TRUE(mine->IsBouncing());
    EXPECT_TRUE(mine->isFirstInHintFX);
    EXPECT_FALSE(other->IsBouncing());
    EXPECT_FALSE(other->isFirstInHintFX);
    // The state would change if the tap went through to the ability, so this shows that it ended
    // with the hint.
    EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurn) << "no ability is used";
}

} // namespace

namespace {

// While opponents play no abilities the rival's panel names the first gem its character has, with
// the icon block only when the gem has both a name and an icon; its tip says what the gem does
// and when it comes. With abilities on, the panel names the ability instead.
TEST_F(CharacterGems, TheRivalsPanelNamesItsFirstGemWhenOpponentsPlayNoAbilities) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    OpponentAbilityDisplay* panel = hud->opponentAbilityDisplay.Get();
    ASSERT_TRUE(panel && panel->characterGemRoot);
    const SportsPlayerState* rival = game->Teams[1]->Players[0].get();
    gem.SetID("CharGem_Test");
    gem.DisplayName = "!!CHARGEM_2";
    // The first slot is empty, so "first gem" has to mean the first one present and not the first
    // slot.
    row()->CharacterGems = {nullptr, &gem, nullptr};
    set.UseOpponentActiveAbilities = false;
    panel->Populate(rival);
    EXPECT_EQ(panel->characterGem, &gem) << "the first gem the row has";
    EXPECT_FALSE(panel->characterGemRoot->activeSelf()) << "a gem without an icon shows no icon block";
    // The name was there from the start and only the icon is new, so the icon alone brings up the
    // block. The gem itself was named both times, which is why the log counts two lines.
    gem.iconPath = "Icons/CharGem_Test";
    panel->Populate(rival);
    EXPECT_TRUE(panel->characterGemRoot->activeSelf());
    EXPECT_EQ(Count("basketball rival opponent:0 gem=CharGem_Test"), 2u);
    const std::string tip = panel->ToolTipText();
    EXPECT_TRUE(tip.starts_with("<size=120%><b>")) << tip;
    // The tail is put together from the same lookups the panel uses, so the check does not depend
    // on which texts are loaded.
    EXPECT_TRUE(tip.ends_with("<br><i>" + OrvCore::OrvLocalization::Get("!!CHARACTER_GEM_ACTIVATES") + " " +
                              OrvCore::OrvLocalization::Get("!!CHARGEM_TRIGGER_START_DEFENSE") + "</i>"))
        << tip;

    set.UseOpponentActiveAbilities = true;
    panel->Populate(rival);
    // With abilities on, the gem is dropped although the row still has it. The rival has no
    // ability for this phase either, so the panel has nothing to name and the tip is empty.
    EXPECT_EQ(panel->characterGem, nullptr);
    EXPECT_EQ(Count("basketball rival opponent:0 none"), 1u) << "the rival has no ability for the phase";
    EXPECT_TRUE(panel->ToolTipText().empty());
    Engine::Object::DestroyImmediate(hud->gameObject());
}

} // namespace

namespace {

// The HUD's pause button opens the pause menu only while the turn waits for a move; resumed, the
// match clock runs again.
TEST_F(GemFlights, ThePauseButtonOpensTheMenuOnlyWhileTheTurnWaitsForAMove) {
    auto* registry = Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    // The pause controller reaches the match through the registry, so it has to be registered
    // before the button is tapped.
    registry->Register(static_cast<IBattleGame*>(game));
    BattlePauseController* pause = BattlePauseController::Build();
    world.Step(2);
    // PlayerTurn comes last because its tap opens the menu and stops time; the two refusals are
    // checked before that.
    for (const State s : {State::ProcessingGemMatch, State::Idle, State::PlayerTurn}) {
        SCOPED_TRACE(Engine::EnumToString(s));
        game->SetGameState(s);
        hud->OnTapPause();
        EXPECT_EQ(pause->PauseMenuOpen(), s == State::PlayerTurn);
    }
    // Three taps, one pause. The time scale of 0 is what holds the match clock.
    EXPECT_EQ(Count("race pause"), 1u);
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    pause->OnClicResume();
    // Some time is allowed for the menu to close before the scale is expected back at 1.
    world.StepSeconds(1);
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    Engine::Object::DestroyImmediate(pause->gameObject());
}

} // namespace
