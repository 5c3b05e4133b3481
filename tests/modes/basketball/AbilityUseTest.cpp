// Ability use along the match's own road: the next possession placed around its own ball carrier,
// a HUD or court that goes while a play runs, the play's end on the HUD, the points banner looked
// up once, momentum from abilities and from the moves a possession leaves, consumables, the
// scores shown, and the trigger scripts' character gems, flights and marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlayedTurnFixtures.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "engine/components/ParticleEffect.h"
#include "ui/widgets/DarkenAndRestoreColors.h"

namespace {

using namespace PlayedTurnFixtures;

class AbilityOnHud : public ShotBannerOnCourt {
protected:
    // A tile is lit unless it keeps colours it has darkened.
    static bool Lit(const BattleHudCharacterTileScript* tile) {
        return !tile->darkener || tile->darkener->colorsImages.empty();
    }
};

// The next possession's ball carrier is known while this one's play ends: once the play has
// stopped (the banner still holding the turn) the court is placed around that player, not around
// the side's current focus (this play's defender), and the next turn starts from that placement
// with the same player focused.
TEST_F(AbilityOnHud, TheNextPossessionIsPlacedAroundItsOwnBallCarrierBeforeThisOneEnds) {
    director->shotResTLNames.clear();
    game->Teams[0] = TeamOf(PlayerType::User(), 2);
    game->Teams[1] = TeamOf(PlayerType::Opponent(), 2);
    // This possession: the user's second player shoots against the opponent's second; the
    // opponent's turn order starts with its first player.
    game->Teams[0]->FocusedTeammateIndex = 1;
    game->Teams[1]->FocusedTeammateIndex = 1;
    std::vector<const PlayerState*> placedAround;
    std::vector<int> placedForSide;
    director->placementHook = [&placedAround, &placedForSide](int side, const PlayerState* carrier,
                                                             const std::function<void()>& placed) {
        if (carrier) {
            placedAround.push_back(carrier);
        } else {
            placedForSide.push_back(side);
        }
        placed();
    };
    Engine::LogCapture log;
    ASSERT_TRUE(game->TryAutoUseAbility());
    PlayToTurnEnd();
    ASSERT_EQ(game->turnCount, 1);
    EXPECT_TRUE(log.Contains("using early 1v1 setup for next phase before end of current phase.")) << Dump(log);
    world.Step();
    const PlayerState* nextShooter = game->Teams[1]->Players[0].get();
    EXPECT_EQ(placedAround, std::vector<const PlayerState*>{nextShooter});
    EXPECT_TRUE(placedForSide.empty()) << "the next turn starts from the early placement";
    EXPECT_EQ(game->CurrentTeam().Index(), 1);
    EXPECT_EQ(game->GetFocusedTeammate(1), nextShooter);
}

// The HUD and the court are scene objects of their own: either may go while the ability's play
// runs, and the turn still ends.
TEST_F(PlayedOnCourt, AHudAndACourtThatGoWhileThePlayRunsLeaveTheTurnToEnd) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    GiveTeams(*game);
    row.SetDebugAnimTrigger("Shot2");
    ASSERT_TRUE(game->TryAutoUseAbility());
    ASSERT_TRUE(world.StepUntil([this] { return Count("basketball play Shot2 ") == 1; }, 300));
    ASSERT_TRUE(game->waitingOnAbilityTimelineMarker) << "the play holds the routine";
    Engine::Object::DestroyImmediate(hud->gameObject());
    Engine::Object::DestroyImmediate(director->gameObject());
    PlayToTurnEnd();
    EXPECT_EQ(game->turnCount, 1);
    EXPECT_EQ(game->GetScore(PlayerType::User()), 2);
}

// The match is a scene object too, and the court's director may outlive it: a match that goes
// while its ability plays (during the shot, or during the shot's resolution) leaves no handler on
// the director, and the director's later stops and markers reach nothing of it.
class MatchGoesDuringItsPlay : public AbilityOnHud {
protected:
    void GoesOnceLogged(const std::string& line) {
        int placements = 0;
        director->placementHook = [&placements](int, const PlayerState*, const std::function<void()>& placed) {
            ++placements;
            placed();
        };
        ASSERT_TRUE(game->TryAutoUseAbility());
        ASSERT_TRUE(world.StepUntil([&] { return Count(line) == 1; }, 600));
        BattleGameVRN* gone = game;
        Engine::Object::DestroyImmediate(game->gameObject());
        game = nullptr;
        placements = 0;
        EXPECT_FALSE(director->HasTLStoppedEvent(BattleGameVRN::kAbilityAnimationFinishedKey));
        EXPECT_FALSE(director->onTLMarkerReceived.Contains(gone, &BattleGameVRN::OnAbilityMarkerReceived));
        EXPECT_FALSE(director->onTLMarkerReceived.Contains(gone, &BattleGameVRN::OnAbilityFadeoutMarkerReceived));
        // Its markers and its stop, late: the running play ends and every stop left runs.
        Engine::LogCapture log;
        for (const char* kind : {TimelineMarkerKinds::Score, TimelineMarkerKinds::Fadeout}) {
            TimelineMarker marker;
            marker.kind = kind;
            director->onTLMarkerReceived.Invoke(marker);
        }
        world.StepSeconds(3.0f);
        director->ForceStop();
        EXPECT_EQ(placements, 0) << "nobody places the next possession";
        EXPECT_FALSE(log.Contains("using early 1v1 setup for next phase before end of current phase.")) << Dump(log);
        EXPECT_EQ(director->PendingStopCallbacks(), 0u);
    }
};

TEST_F(MatchGoesDuringItsPlay, DuringTheShot) { GoesOnceLogged("basketball play Shot2 "); }

TEST_F(MatchGoesDuringItsPlay, DuringTheShotsResolution) { GoesOnceLogged("basketball play ShotRes_Make"); }

// When the play is over its action bar goes down and no tile is singled out any more: both before
// the banner and the score come.
TEST_F(AbilityOnHud, ThePlaysEndTakesTheActionBarDownAndLightsEveryTileBeforeTheBanner) {
    // Players with an ability: a tile without one stays dark whatever the focus.
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    game->Teams[0] = TeamOf(PlayerType::User(), 2);
    hud->PresentTurnStart(*game, 2, 40, 40);
    world.StepSeconds(1.0f);
    ASSERT_TRUE(hud->actionBar && hud->actionBar->isShowing);
    ASSERT_EQ(hud->CharacterTileScripts.size(), 2u);
    hud->SetFocusedTeammate(game->Teams[0]->Players[0].get());
    ASSERT_FALSE(Lit(hud->CharacterTileScripts[1].Get()));
    ASSERT_TRUE(game->TryAutoUseAbility());
    int frame = 0;
    ASSERT_GE(FrameOf("basketball banner +2 POINTS!", frame), 0);
    EXPECT_FALSE(hud->actionBar->isShowing);
    for (const auto& tile : hud->CharacterTileScripts) {
        EXPECT_TRUE(Lit(tile.Get()));
    }
    PlayToTurnEnd();
}

// The banner's text is looked up once and its value put in afterwards: a translation whose
// filled-in text happens to be another row's name is still shown as it is.
TEST_F(AbilityOnHud, ThePointsBannerShowsItsTranslationFilledInAndLooksNothingUpAgain) {
    BannerTexts::Use("<entry name=\"!!BATTLE_POINTS_VALUE_SUCCESS\">BONUS&lt;val&gt;</entry>"
                     "<entry name=\"BONUS2\">another row's text</entry>");
    // The banner's label has shown once: what it is given from then on is shown as it is.
    hud->BlurBannerRoot->SetActive(true);
    world.Step();
    hud->BlurBannerRoot->SetActive(false);
    ASSERT_TRUE(game->TryAutoUseAbility());
    int frame = 0;
    ASSERT_GE(FrameOf("basketball banner BONUS2", frame), 0);
    EXPECT_EQ(hud->val_BlurBanner->text(), "BONUS2");
    PlayToTurnEnd();
}

// A character's own ability plays its own scene, not a variation picked by its player's slot;
// the shot and every play after them pick as before.
TEST_F(PlayedOnCourt, ACharactersOwnAbilityPlaysWithoutAnAnimationVariation) {
    TableRows::Reload(AbilityDataManager::Instance(), R"([{"ID": "Move_1", "b1": "Blue", "b2": "8", "b3": "8"}])");
    LoadCharacters(R"([{"ID": "Baller", "e8": "G", "c0": "Move_1", "d0": "1"}])");
    game->Teams[0] = TeamOf(PlayerType::User(), 1);
    game->Teams[1] = TeamOf(PlayerType::Opponent(), 1);
    row.SetDebugAnimTrigger("Shot2");
    AbilityState& own = *game->Teams[0]->Players[0]->AbilitySet.at(0);
    own.Item->SetForm(&row);
    std::vector<bool> variation;
    const auto watch = Engine::Journey::lineLogged().Subscribe([this, &variation](const std::string& line) {
        if (line.starts_with("basketball play Shot2 ")) {
            variation.push_back(director->useAnimVariation);
        }
    });
    for (AbilityState* ability : {&own, static_cast<AbilityState*>(&shot)}) {
        game->turnCount = 0;
        game->currentTeam = &PlayerType::User();
        game->SetGameState(State::PlayerTurn);
        game->StartRoutine(game->UseAbilityAsync(ability));
        PlayToTurnEnd();
        ASSERT_EQ(game->turnCount, 1);
        EXPECT_TRUE(director->useAnimVariation) << "put back after the play";
    }
    Engine::Journey::lineLogged().Unsubscribe(watch);
    EXPECT_EQ(variation, (std::vector<bool>{false, true}));
}

// An ability's momentum comes with its effects, counted for the side that played it; a miss has
// no effect. The moves a possession leaves over turn into momentum as it ends.
TEST_F(PlayedOnCourt, AbilitiesAndTheMovesAPossessionLeavesMoveMomentum) {
    set.UseMomentum = true;
    row.MomentumValue = 0.2f;
    GiveTeams(*game);
    struct Case {
        int owner;
        bool make;
        float momentum;
    };
    for (const Case c : {Case{0, true, 0.2f}, Case{0, false, 0}, Case{1, true, -0.2f}}) {
        SCOPED_TRACE(std::to_string(c.owner) + (c.make ? " make" : " miss"));
        game->PlayerMomentum = 0;
        game->turnCount = 0;
        game->currentTeam = &PlayerType::User();
        shot.Init(c.owner == 1 ? game->Teams[1]->Players[0].get() : nullptr, shot.Item, false);
        shot.MaxFillAmount = 40;
        shot.CostFilled = c.make ? 40 : 0;
        game->SetGameState(State::PlayerTurn);
        game->StartRoutine(game->UseAbilityAsync(&shot));
        PlayToTurnEnd();
        ASSERT_EQ(game->turnCount, 1);
        EXPECT_FLOAT_EQ(game->PlayerMomentum, c.momentum);
    }

    // The last turn's end settles (the next turn starts and sets its own moves) before this one.
    world.Step(10);
    row.MomentumValue = 0;
    set.MomentumAddedForExtraTurns = 0.05f;
    game->PlayerMomentum = 0;
    game->turnCount = 0;
    game->currentTeam = &PlayerType::User();
    shot.Init(nullptr, shot.Item, false);
    shot.MaxFillAmount = 40;
    shot.CostFilled = 40;
    game->GemMatchLimit = 2;
    game->OffensiveAbility = &shot;
    game->ObjectiveBarFill = 40;
    game->SetGameState(State::PlayerTurn);
    ASSERT_TRUE(game->TryAutoUseAbility()) << "a full bar shoots with moves left";
    PlayToTurnEnd();
    ASSERT_EQ(game->turnCount, 1);
    EXPECT_EQ(game->GemMatchLimit, 0);
    EXPECT_FLOAT_EQ(game->PlayerMomentum, 0.1f) << "each of the two moves left";
}

// A consumable the flyout asks for in the player's turn is counted, spent and played as an
// ability that leaves the turn going on; without enough moves it is refused.
TEST_F(PlayedTurn, AConsumableIsSpentAndPlayedAndTheTurnGoesOnUnlessItsMovesAreShort) {
    TableRows::Reload(ConsumableAbilityDataManager::Instance(), R"([{"ID": "Ab_Spare", "mlc": "2"}])");
    TableRows::Reload(ConsumableDataManager::Instance(), R"([{"ID": "Spare", "AbilityID": "Ab_Spare"}])");
    game->Consumables.push_back(ConsumableAbilityState::Create(ConsumableDataManager::Instance().GetData("Spare"), 2, 0));
    ConsumableAbilityState& spare = *game->Consumables.back();
    struct Case {
        bool moveLimit;
        int moves;
        bool accepted;
    };
    for (const Case c : {Case{true, 1, false}, Case{true, 2, true}, Case{false, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.moves) + (c.moveLimit ? " moves left" : " moves, no limit"));
        set.UseShotClock = !c.moveLimit;
        game->ShotClockSecondsRemaining = 24;
        game->GemMatchLimit = c.moves;
        game->SetGameState(State::PlayerTurn);
        lines.clear();
        const int before = spare.quantity;
        bool done = false;
        Engine::LogCapture log;
        EXPECT_EQ(game->UseConsumable("Spare", [&done] { done = true; }), c.accepted);
        EXPECT_EQ(done, c.accepted);
        EXPECT_EQ(spare.quantity, before - (c.accepted ? 1 : 0));
        if (!c.accepted) {
            EXPECT_TRUE(log.Contains("consumable move limit cost is more than available, or move limit is down to zero: Spare"));
            EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurn);
            continue;
        }
        EXPECT_EQ(Count("basketball ability Ab_Spare user:-1 "), 1u);
        world.Step(3);
        EXPECT_EQ(game->GetCurrentGameState(), State::PlayerTurnContinue) << "the turn goes on";
        EXPECT_EQ(game->GemMatchLimit, c.moves) << "a consumable takes no move";
        EXPECT_EQ(game->turnCount, 0);
    }
    ConsumableDataManager::Instance().Unload();
    ConsumableAbilityDataManager::Instance().Unload();
}

// The ability routine's own seconds, had a step asked for them: half what is left when a
// non-final action would otherwise use it all, nothing once the clock is out.
TEST_F(PlayedTurn, TheSecondsAnAbilityWouldTake) {
    struct Case {
        float left;
        bool final;
        float seconds;
    };
    game->SecondsPerAction = 5;
    for (const Case c : {Case{3, false, 1.5f}, Case{3, true, 5}, Case{5, false, 2.5f}, Case{12, false, 5}, Case{0, true, 0}}) {
        game->GameSecondsRemaining = c.left;
        EXPECT_FLOAT_EQ(game->GetSecondsToConsumeForAbility(c.final), c.seconds) << c.left << (c.final ? " final" : "");
    }
}

// A score added outside a play counts up on the scoreboard with the side's highlight; while a
// play runs it credits the player of the play and waits for the play to show it; a set score
// shows at once, without the highlight.
TEST_F(PlayedTurn, ScoresAreShownAnimatedWithTheirHighlightUnlessAPlayShowsThem) {
    BattleHudControllerVRN* hud = BattleHudControllerVRN::Build();
    world.Step();
    ASSERT_EQ(hud->HighlightTeamScoreTweens.size(), 2u);
    GiveTeams(*game);
    ScoreboardTile* tile = hud->scoreboard ? hud->scoreboard->GetScoreboardTile(1) : nullptr;
    ASSERT_TRUE(tile && tile->val_Score);
    UITweenController* highlight = hud->HighlightTeamScoreTweens[1].Get();
    ASSERT_NE(highlight, nullptr);

    game->AddScore(PlayerType::Opponent(), 3);
    EXPECT_EQ(tile->val_Score->targetValue, 3);
    EXPECT_EQ(highlight->timesPlayed, 1);

    RandomizedAbilityState theirs;
    SportsPlayerState* scorer = game->Teams[1]->Players[0].get();
    theirs.Init(scorer, std::make_shared<AbilityItem>(), false);
    game->usingAbilityState_ = &theirs;
    game->AddScore(PlayerType::Opponent(), 2);
    game->usingAbilityState_ = nullptr;
    EXPECT_EQ(game->GetScore(PlayerType::Opponent()), 5);
    EXPECT_EQ(scorer->PointsEarned, 2);
    EXPECT_EQ(tile->val_Score->targetValue, 3) << "the play shows its own points";
    EXPECT_EQ(highlight->timesPlayed, 1);

    game->SetScore(PlayerType::Opponent(), 9);
    EXPECT_EQ(tile->val_Score->currentValue, 9);
    EXPECT_EQ(highlight->timesPlayed, 1);
    bool called = false;
    game->UpdateScoreDisplay(1, true, [&called] { called = true; });
    EXPECT_TRUE(world.StepUntil([&called] { return called; }, 120)) << "the highlight calls back when done";
    Engine::Object::DestroyImmediate(hud->gameObject());
}

// The side with the ball plays its focused player; the other side the defender facing that one.
TEST_F(PlayedTurn, EachSidesActivePlayerIsTheBallCarrierOrItsDefender) {
    game->Teams[0] = TeamOf(PlayerType::User(), 3);
    game->Teams[1] = TeamOf(PlayerType::Opponent(), 2);
    game->Teams[0]->FocusedTeammateIndex = 2;
    game->Teams[1]->FocusedTeammateIndex = 0;
    game->currentTeam = &PlayerType::User();
    EXPECT_EQ(game->GetActivePlayer(0), game->GetTeammate(0, 2));
    EXPECT_EQ(game->GetActivePlayer(1), game->GetTeammate(1, 1)) << "the defender at the shooter's place, clamped";
    game->currentTeam = &PlayerType::Opponent();
    EXPECT_EQ(game->GetActivePlayer(1), game->GetTeammate(1, 0));
    EXPECT_EQ(game->GetActivePlayer(0), game->GetTeammate(0, 0));
}

// Stands in for the board's conversion script: notes who placed gems.
struct NotesConversion : AbilityTriggerScript {
    void Trigger(ParameterValues& values) override {
        ++runs;
        if (values.callback) {
            values.callback();
        }
    }
    static inline int runs = 0;
};

// After a successful effect a scoring opponent ability on its own possession places its owner's
// scoring gems, and a user ability scoring nothing on the user's possession places the gems its
// defender lays after a stop; nothing else places any.
TEST_F(PlayedTurn, AnEffectIsFollowedByTheCharacterGemsOfItsOutcome) {
    game->Teams[0] = TeamOf(PlayerType::User(), 1);
    game->Teams[1] = TeamOf(PlayerType::Opponent(), 1);
    CharacterGemData offense;
    offense.trigger = CharacterGemData::PlacementTrigger::Success_Offense;
    offense.gemCount = 1;
    CharacterGemData defense = offense;
    defense.trigger = CharacterGemData::PlacementTrigger::Success_Defense;
    CharacterData* baller = CharacterDataManager::Instance().GetData("Baller", true);
    baller->CharacterGems = {&offense, &defense, nullptr};
    AbilityTriggerScriptRegistry::Register<NotesConversion>("ConvertGemsToObstacles");
    SportsAbilityData scoring;
    scoring.PointsValue = 2;
    SportsAbilityData stop;
    struct Case {
        int owner;
        int withBall;
        SportsAbilityData* row;
        int placements;
    };
    for (const Case c : {Case{1, 1, &scoring, 1}, Case{0, 0, &stop, 1}, Case{1, 0, &scoring, 0},
                         Case{0, 0, &scoring, 0}, Case{1, 1, &stop, 0}}) {
        SCOPED_TRACE(std::to_string(c.owner) + " with the ball " + std::to_string(c.withBall));
        NotesConversion::runs = 0;
        game->currentTeam = &PlayerType::FromIndex(c.withBall);
        RandomizedAbilityState ability;
        ability.Init(game->Teams[std::size_t(c.owner)]->Players[0].get(), std::make_shared<AbilityItem>(c.row, false, false),
                     false);
        bool done = false;
        game->StartRoutine(game->UseAbilityTriggerScript(&ability, nullptr, [&done] { done = true; }));
        ASSERT_TRUE(world.StepUntil([&done] { return done; }, 120));
        EXPECT_EQ(NotesConversion::runs, c.placements);
    }
    baller->CharacterGems = {};
    AbilityTriggerScriptRegistry::Unregister("ConvertGemsToObstacles");
}

// A power script that marks its targets and aims at a board cell and at a HUD tile.
struct MarksTargets : GXPowerScript {
    Targets _GetTargets(ParameterValues&) override {
        Targets targets;
        targets.emplace_back(GXProto::PZGameBoard::Instance()->GetGridCell(0, 0));
        targets.emplace_back(tile);
        return targets;
    }
    void TriggerWithTargets(const Targets&, ParameterValues& values) override {
        GXProto::BattleVFXController::Instance()->TargetGemPreglow(GXProto::PZGameBoard::Instance()->GetGridCell(1, 0),
                                                                  Engine::Color::white());
        if (values.callback) {
            values.callback();
        }
    }
    Engine::GameObject* tile = nullptr;
};

// A colour-converting script's flights carry its colour.
struct ConvertColorGems : MarksTargets {};

// The script's targets are flown to in turn, HUD objects as well as cells, tinted with the colour
// a converting script turns them into; its marks are gone by the time it reports back.
TEST_F(PlayedTurn, AScriptFliesToEachTargetAndLeavesNoMarkBehind) {
    CollapseTest::BoardFromPicture("RB../....");
    auto* vfx = Engine::GameObject::Create("BoardVfx")->AddComponent<GXProto::BattleVFXController>();
    auto* hudFx = Engine::GameObject::Create("HudFx")->AddComponent<BattleHudVFXController>();
    Engine::GameObject* flight = Engine::GameObject::Create("Fly");
    flight->AddComponent<Engine::ParticleEffect>();
    hudFx->FlyFxPrefab = Engine::Ref<Engine::GameObject>(flight);
    const Engine::Color green{0, 1, 0, 1};
    hudFx->gemColors[::GemType::Green] = green;
    Engine::GameObject* tile = Engine::GameObject::Create("Tile");
    tile->transform()->SetPosition({5, 5, 0});
    MarksTargets plain;
    ConvertColorGems converting;
    for (MarksTargets* script : {&plain, static_cast<MarksTargets*>(&converting)}) {
        script->tile = tile;
        lines.clear();
        bool done = false;
        std::size_t glowsAtDone = 99;
        game->waitingOnUseAbilityTriggerScript = true;
        AbilityTriggerScript::ParameterValues values;
        values.maxVals[1] = std::string("Green");
        values.callback = [this] { game->UseAbilityTriggerScriptDone(); };
        const auto emitters = [hudFx] { return hudFx->GetComponentsInChildren<Engine::ParticleEffect>(true); };
        const auto earlier = emitters();
        const float start = Engine::Time::time();
        game->StartRoutine(game->UseAbilityTriggerScriptAsync(script, values, [&] {
            done = true;
            glowsAtDone = vfx->PreglowCount();
        }));
        // The first flight is under way at once.
        std::vector<Engine::Color> tints;
        for (Engine::ParticleEffect* emitter : emitters()) {
            if (std::find(earlier.begin(), earlier.end(), emitter) == earlier.end()) {
                tints.push_back(emitter->startColor);
            }
        }
        ASSERT_EQ(tints.size(), 1u);
        const Engine::Color expected = script == &plain ? Engine::Color::white() : green;
        EXPECT_EQ(tints[0].g, expected.g);
        EXPECT_EQ(tints[0].r, expected.r);
        ASSERT_TRUE(world.StepUntil([&done] { return done; }, 300));
        EXPECT_EQ(glowsAtDone, 0u) << "the script's marks are cleared before it reports back";
        EXPECT_GE(Engine::Time::time() - start, 0.7f) << "two targets, 0.35 s apart";
        int takeOffs = 0;
        int inFlight = 0;
        for (const auto& line : lines) {
            if (line.starts_with("basketball fly ")) {
                const int now = std::stoi(line.substr(15));
                takeOffs += now > inFlight ? 1 : 0;
                inFlight = now;
            }
        }
        EXPECT_EQ(takeOffs, 2) << "a flight to the cell and one to the tile";
    }
}

} // namespace
