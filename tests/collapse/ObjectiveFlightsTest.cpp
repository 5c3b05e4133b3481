// Collected pieces flying to their goal icons: the flight's curve and time, the icon that leaves
// flying pieces out of its count until they land, and the copy's path across the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/IBattleGame.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/cells/PZGameGridCellOverlayTiles.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleCounterIcon.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/levelgame/TrailVFXSet.h"
#include "content/audio/OrvSoundPlayer.h"
#include "content/fx/ParticleCanvasController.h"
#include "core/OrvSpring.h"
#include "engine/components/AudioSource.h"
#include "engine/components/ParticleEffect.h"
#include "engine/components/SpriteMask.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "support/IdleBattleGame.h"

namespace {

using Engine::Vector3;
using GXProto::BattleGoalIcon;
using GXProto::GXGameBoard;
using GXProto::GXGameGoal;
using GXProto::PZGame;
using GXProto::TrailVFXSet;

// Each axis is compared on its own, with a tolerance of 0.001, so a failure shows which axis is
// off. The checks are EXPECTs: a mismatch is reported with the text in `what` and the calling test
// goes on.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// The cases are pure arithmetic on a TrailVFXSet, so no World is needed. The one-sided bulge is
// pinned by the two level flights of type New: left to right gives y 25 at x 30, right to left
// gives y 25 at x 70. A plain perpendicular of the direction would flip to y -25 on the way back.
TEST(ObjectiveFlights, TheCurvesBendAsTheirTypeSaysAndKeepTheBulgeOnOneSide) {
    struct Case {
        TrailVFXSet::CurveType type;
        Vector3 from, to;
        float curveAmount;
        std::vector<Vector3> points;
    };
    using C = TrailVFXSet::CurveType;
    // For the first row, half way is (50, 25), and -0.2 of the 50 rise is -10, which gives y 15.
    // In the second row the same sum would give 25 + 40 = 65, but the expected point stays at 50,
    // the height of the destination. Original lists its start as a point, while New and Sine begin
    // with their first bend. Sine bends both ways, 25 up at a quarter and 25 down at three
    // quarters.
    const std::vector<Case> cases = {
        {C::Original, {0, 0, 0}, {100, 50, 0}, -0.2f, {{0, 0, 0}, {50, 15, 0}, {100, 50, 0}}},
        {C::Original, {0, 0, 0}, {100, 50, 0}, 0.8f, {{0, 0, 0}, {50, 50, 0}, {100, 50, 0}}},
        {C::New, {0, 0, 0}, {100, 0, 0}, -0.2f, {{30, 25, 0}, {100, 0, 0}}},
        {C::New, {100, 0, 0}, {0, 0, 0}, -0.2f, {{70, 25, 0}, {0, 0, 0}}},
        {C::New, {0, 0, 0}, {0, 100, 0}, -0.2f, {{-25, 30, 0}, {0, 100, 0}}},
        {C::Sine, {0, 0, 0}, {100, 0, 0}, -0.2f, {{25, 25, 0}, {75, -25, 0}, {100, 0, 0}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        TrailVFXSet set;
        set.curveType = cases[i].type;
        set.StartPos = cases[i].from;
        set.DestPos = cases[i].to;
        set.CurveAmount = cases[i].curveAmount;
        const std::vector<Vector3> points = set.CalculateSplineControlPoints({0, 0, 0});
        // This has to be an ASSERT because the loop below indexes both lists with the same p. With
        // differing sizes it would read past the end of the expected points.
        ASSERT_EQ(points.size(), cases[i].points.size()) << "case " << i;
        for (std::size_t p = 0; p < points.size(); ++p) {
            ExpectNear(points[p], cases[i].points[p], "case " + std::to_string(i) + " point " + std::to_string(p));
        }
    }
}

// SetTrailParam treats some arguments as "leave this alone". A start of zero and a time of 0.5 do
// not replace the values set before, while the destination is taken over.
TEST(ObjectiveFlights, TheMarkerValuesLeaveASetAsItIsAndASpeedGivesTheTime) {
    TrailVFXSet set;
    set.StartPos = {1, 2, 0};
    // The value differs from the 0.5 passed below, so the test can tell a kept time from an
    // overwritten one.
    set.FlyTime = 0.8f;
    // The colour passed is pure red, whose green is 0. Green still being 1 afterwards proves that
    // the final false kept the colour out of the set.
    set.SetTrailParam({0, 0, 0}, {40, 0, 0}, 0.5f, -0.2f, {1, 0, 0, 1}, false);
    ExpectNear(set.StartPos, {1, 2, 0}, "a zero start keeps the start");
    ExpectNear(set.DestPos, {40, 0, 0}, "the destination is taken");
    EXPECT_FLOAT_EQ(set.FlyTime, 0.8f);
    EXPECT_FLOAT_EQ(set.CurveAmount, -0.2f);
    EXPECT_FLOAT_EQ(set.TrailColor.g, 1) << "no colour without the override";

    TrailVFXSet straight;
    // The value 7 is none of the curve types tried in the test above. The time computed for it is
    // that of the direct line between the two positions.
    straight.curveType = static_cast<TrailVFXSet::CurveType>(7);
    straight.DestPos = {100, 0, 0};
    EXPECT_FLOAT_EQ(straight.CalculateFlyTime(nullptr), 0.5f) << "no speed: the fly time";
    // A speed takes over from the fixed fly time: 100 units at 100 per second take 1 s, where
    // without a speed the answer was 0.5 s.
    straight.FlySpeed = 100;
    EXPECT_NEAR(straight.CalculateFlyTime(nullptr), 1.0f, 1e-5f);
    // The speed is still 100 here, so a zero distance must give 0 and must not fall back to the
    // 0.5 s fly time.
    straight.DestPos = {0, 0, 0};
    EXPECT_FLOAT_EQ(straight.CalculateFlyTime(nullptr), 0) << "a flight that goes nowhere takes no time";
}

// Builds a goal icon with the parts the tests look at: label, spring and checkmark. The
// constructor creates game objects, so the tests set up their World first. The members are plain
// pointers and the kit destroys nothing itself, so a copy of a kit refers to the same icon.
struct GoalIconKit {
    BattleGoalIcon* icon = nullptr;
    Engine::Text* label = nullptr;
    OrvCore::OrvSpring* ySpring = nullptr;
    Engine::GameObject* check = nullptr;
    GoalIconKit() {
        Engine::GameObject* object = Engine::GameObject::Create("GoalIcon");
        // The flight test measures a copy's distance to this very point (500, 300), so the two
        // places have to change together.
        object->transform()->SetPosition({500, 300, 0});
        label = Engine::GameObject::Create("Quantity", object->transform())->AddComponent<Engine::Text>();
        check = Engine::GameObject::Create("Check", object->transform());
        // The check starts hidden, so finding it active later means that the icon itself has shown
        // it.
        check->SetActive(false);
        ySpring = object->AddComponent<OrvCore::OrvSpring>();
        icon = object->AddComponent<BattleGoalIcon>();
        icon->quantity = label;
        icon->ySpring = ySpring;
        icon->completeCheckmark = check;
    }
    // Stands in for a piece in flight: a bare object that never moves, registered with the icon
    // without forcing. It is left out of the icon's count until the object is destroyed.
    Engine::GameObject* Flying() {
        Engine::GameObject* copy = Engine::GameObject::Create("Copy");
        icon->AddDelayedDestroyingObj(copy, false);
        return copy;
    }
};

TEST(ObjectiveFlights, AGoalIconLeavesFlyingPiecesOutAndStepsDownAsTheyLand) {
    Engine::Testing::World world;
    GoalIconKit kit;
    Engine::GameObject* first = kit.Flying();
    Engine::GameObject* second = kit.Flying();
    // Registers the first copy a second time. If it were listed twice, the label below would read
    // 18 and not 17.
    kit.icon->AddDelayedDestroyingObj(first, false);
    EXPECT_EQ(kit.icon->delayedDestroyingObjs.size(), 2u) << "an object is listed once unless forced";
    // The label is what remains plus what is still in the air: 20 - 5 = 15, and 15 + 2 = 17.
    kit.icon->SetQuantityText(true, 5, 20, "{0}", false);
    EXPECT_EQ(kit.label->text(), "17") << "5 destroyed, 2 still flying: 17 left";
    EXPECT_EQ(kit.ySpring->vel, 0) << "the first text is set without a bounce";

    // Destroying the copies is all it takes to land them. The icon is not told, and finds the two
    // gone when its text is next set.
    Engine::Object::DestroyImmediate(first);
    Engine::Object::DestroyImmediate(second);
    // The same numbers now mean 15, as nothing is in flight. The label goes from 17 to 16 straight
    // away and 15 is put in the queue, so a drop of several is shown one by one.
    kit.icon->SetQuantityText(true, 5, 20, "{0}", false);
    EXPECT_EQ(kit.label->text(), "16") << "one step at once, with a bounce";
    EXPECT_FLOAT_EQ(kit.ySpring->vel, BattleGoalIcon::BOUNCE_SPRING_FORCE_Y);
    EXPECT_EQ(kit.icon->bounceQueue, std::vector<std::string>{"15"}) << "the next waits for its bounce";
    world.Step(1);
    EXPECT_EQ(kit.label->text(), "16") << "not before 0.075 s";
    // The queued text is due 0.075 s after the bounce. One frame was not enough, and 0.08 s more
    // is certain to pass it.
    world.StepSeconds(0.08f);
    EXPECT_EQ(kit.label->text(), "15");
    EXPECT_TRUE(kit.icon->bounceQueue.empty());
    EXPECT_FALSE(kit.check->activeSelf());
}

// Covers both ends of the label's range: overshooting the goal must not push it below zero, and
// pieces in flight must not hold it above zero when the excess already makes up for them.
TEST(ObjectiveFlights, AnExcessCoversTheFlyingPiecesAndAMetGoalShowsItsCheckOnce) {
    Engine::Testing::World world;
    GoalIconKit kit;
    kit.Flying();
    kit.Flying();
    kit.Flying();
    // The sum is 20 - 24 + 3 = -1, which is shown as 0. The goal counts as met although three
    // copies are still registered.
    kit.icon->SetQuantityText(true, 24, 20, "{0}", true);
    EXPECT_EQ(kit.label->text(), "0") << "4 over the goal cover 3 in flight";
    EXPECT_TRUE(kit.check->activeSelf());
    EXPECT_EQ(kit.icon->completeTweenCount, 1);
    // The goal is met again with a higher number. The tween count staying at 1 shows that
    // completion is an event of its own and is not repeated on later updates.
    kit.icon->SetQuantityText(true, 25, 20, "{0}", true);
    EXPECT_EQ(kit.icon->completeTweenCount, 1) << "the check pops once";
    kit.icon->Reset();
    EXPECT_FALSE(kit.check->activeSelf());

    kit.icon->prevCount = -1;
    // A total of -1 marks a goal to clear everything, the same marker the clear-all test puts into
    // gemCount. With the first argument false there is no level to count in, so a word takes the
    // place of a number.
    kit.icon->SetQuantityText(false, 0, -1, "{0}", true);
    EXPECT_EQ(kit.label->text(), "ALL") << "a clear-all goal out of a level";
}

// Completion and the label's countdown run side by side. The check, the sound and the shrinking
// label start when the goal is met, even though the label has not reached 0 yet.
TEST(ObjectiveFlights, AMetGoalsCheckPopsAtOnceWithItsSoundAndTweensWhileTheLabelStepsDown) {
    Engine::Testing::World world;
    // The clips heard are kept in static state, so what earlier tests played has to be cleared
    // before this test counts its one sound.
    OrvCore::OrvSoundPlayer::ResetCounts();
    Engine::GameObject::Create("SoundPlayer")->AddComponent<OrvCore::OrvSoundPlayer_FrontEnd>();
    GoalIconKit kit;
    // The recorder has to exist before the first text is set, because the list expected at the end
    // begins with that text's line, "hud goal 0 2".
    CollapseTest::Recorder journey;
    kit.icon->goalIndex = 0;
    kit.icon->goalCompleteSound = Engine::AudioClip::Named("SFX_Goal_Complete");
    // Starting from scale zero makes the growth visible. At the default scale the final check for
    // full size would pass without any tween.
    kit.check->transform()->SetLocalScale({0, 0, 0});
    kit.icon->SetQuantityText(true, 4, 6, "{0}", false);
    EXPECT_EQ(kit.label->text(), "2");
    // All 6 are destroyed, so the target drops from 2 to 0. The label shows 1 now and queues 0,
    // while completion is judged by the real count and not by the label.
    kit.icon->SetQuantityText(true, 6, 6, "{0}", false);
    EXPECT_TRUE(kit.check->activeSelf()) << "met: the check pops while the 0 still waits for its bounce";
    EXPECT_EQ(kit.label->text(), "1");
    const auto& heard = OrvCore::OrvSoundPlayer::heardClips();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "SFX_Goal_Complete"), 1);
    // The wait covers the queued 0 at 0.075 s and the 0.2 s shrink. It also proves that the shrink
    // begins with completion: started only after the 0 appeared, it would end at 0.275 s, later
    // than this moment.
    world.StepSeconds(0.25f);
    EXPECT_EQ(kit.label->text(), "0");
    ExpectNear(kit.label->transform()->localScale(), {0, 0, 0}, "the label shrinks away in 0.2 s");
    EXPECT_GT(kit.check->transform()->localScale().x, 0.0f);
    // Brings the total to 0.55 s, past the 0.5 s the check needs to grow.
    world.StepSeconds(0.3f);
    ExpectNear(kit.check->transform()->localScale(), {1, 1, 1}, "the check grows to full size in 0.5 s");
    EXPECT_EQ(kit.icon->completeTweenCount, 1);
    // The order matters as well as the content: "complete" is logged before the steps to 1 and 0,
    // since the goal is met before the label catches up.
    EXPECT_EQ(journey.lines, (std::vector<std::string>{"hud goal 0 2", "hud goal 0 complete", "hud goal 0 1",
                                                       "hud goal 0 0"}));
}

// After a win a goal icon takes no more flights while the item counter still counts its items;
// after a loss (a continue may follow) both keep counting.
TEST(ObjectiveFlights, AFlightRegisteredAfterTheWinIsDroppedByAGoalIconOnly) {
    // The game is never handed to the icon or the counter. They look up its state themselves, so
    // setting the two flags is enough to switch between the cases.
    Engine::Testing::World world;
    GXProto::GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    struct Case {
        const char* what;
        bool won, matchOver;
        std::size_t goalKeeps;
    };
    // A loss is a match that is over without being won. Together with the win it shows that the
    // icon reacts to the win and not simply to the end of the match.
    for (const Case& c :
         {Case{"playing", false, false, 1}, Case{"won", true, true, 0}, Case{"lost", false, true, 1}}) {
        // A new icon and a new counter in each round keep the lists from adding up over the cases.
        GoalIconKit kit;
        auto* counter = Engine::GameObject::Create("ItemCounter")->AddComponent<GXProto::BattleItemCounter>();
        game->won = c.won;
        game->isMatchOver = c.matchOver;
        Engine::GameObject* flying = Engine::GameObject::Create("Copy");
        // The same copy is registered with both receivers. Each keeps its own list, so the icon
        // turning it away has no effect on the counter.
        kit.icon->AddDelayedDestroyingObj(flying, false);
        counter->AddDelayedDestroyingObj(flying, false);
        EXPECT_EQ(kit.icon->delayedDestroyingObjs.size(), c.goalKeeps) << c.what;
        EXPECT_EQ(counter->delayedDestroyingObjs.size(), 1u) << c.what;
    }
}

// A match hosting the board (no level game) stops a goal icon's flights once it is over.
class HostingMatch : public Testing::IdleBattleGame {
public:
    // The test flips this between rounds. The icon asks the match when a flight is registered, so
    // no event has to be sent.
    bool over = false;
    bool isMatchOver() const override { return over; }
};

// No GXGame is created here, so the end of play can only reach the icon through the match in the
// scene registry. With such a match there is no exception for a loss: over alone stops the
// flights.
TEST(ObjectiveFlights, WithoutALevelGameTheHostingMatchsEndStopsAGoalIconsFlights) {
    Engine::Testing::World world;
    HostingMatch match;
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>()->Register(&match);
    for (const bool over : {false, true}) {
        match.over = over;
        GoalIconKit kit;
        kit.Flying();
        EXPECT_EQ(kit.icon->delayedDestroyingObjs.size(), over ? 0u : 1u) << over;
    }
    // The match is declared after the world and is therefore destroyed before it. Clearing the
    // entry here keeps the registry from holding a pointer to a dead match while the world is
    // taken down.
    BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(nullptr));
}

// A level board in play whose goals are in use, with what a flight needs (the particle canvas,
// the sprites holder, the effects controller) and one goal icon per goal on the goal panel.
struct GoalsInPlay {
    // Puts a level together in working order: board and driver first, then the goals, then the
    // shared objects a flight looks up by itself, and the icons last. A World has to exist
    // already. The icons are built but not updated, so a test that checks a label calls UpdateIcon
    // or SetQuantityText first.
    explicit GoalsInPlay(std::vector<GXGameGoal::GoalInfo> goals) {
        // The picture has one red piece, at column 0, row 0. Several tests take their piece from
        // that cell, and the clear-all test counts on there being no second red.
        board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
        CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        board->goals = std::move(goals);
        // Goals in the list are not enough. With this flag off, FindGoalIcon finds nothing and
        // tiles send no flights, as the tile test below shows.
        board->useGoals = true;
        Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
        Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
        // Growing the empty vector default-constructs the kits, and each constructor creates an
        // icon of its own. Filling it with copies of one kit would make all goals share one icon.
        icons.resize(board->goals.size());
        panel = Engine::GameObject::Create("BattleGoalPanel")->AddComponent<GXProto::BattleGoalPanel>();
        // The icons go into the panel in the order of the goals, so icon i belongs to goal i. The
        // tests rely on this when they pick icons by index.
        for (const GoalIconKit& kit : icons) {
            panel->goalIcons.push_back(kit.icon);
        }
    }
    // The usual goal of these tests: clear three red pieces. The clear-all test takes it and
    // changes the count to -1.
    static GXGameGoal::GoalInfo ThreeReds() {
        GXGameGoal::GoalInfo reds;
        reds.goalType = GXGameGoal::GoalType::ClearPieces;
        reds.gemType = GXProto::GemType::Red;
        reds.gemCount = 3;
        return reds;
    }
    // The driver is given a pointer to this recorder. As a member it lives as long as the level
    // does, which a local of the constructor would not.
    CollapseTest::Recorder host;
    GXGameBoard* board = nullptr;
    std::vector<GoalIconKit> icons;
    GXProto::BattleGoalPanel* panel = nullptr;
};

// Follows one flight from its block to the icon and checks the label on the way. Start, landing
// and removal are three separate moments: the copy is hidden at 0.95 of its time but stays
// registered until the end of it.
TEST(ObjectiveFlights, ACollectedPieceFliesToItsGoalIconAndItsCountLandsWithIt) {
    Engine::Testing::World world;
    const GXGameGoal::GoalInfo reds = GoalsInPlay::ThreeReds();
    GoalsInPlay level({reds});
    GXGameBoard* board = level.board;
    GoalIconKit& kit = level.icons[0];
    GXProto::BattleGoalPanel* panel = level.panel;
    kit.icon->UpdateIcon(reds, true);
    EXPECT_EQ(kit.label->text(), "3");

    GXProto::PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    ASSERT_EQ(red->FindGoalIcon(), kit.icon);
    Engine::GameObject* sprite = Engine::GameObject::Create("RedSprite");
    sprite->AddComponent<Engine::ParticleEffect>();
    // The position is read before the flight starts, so the check of the copy's first position
    // does not depend on what spawning does to the block.
    const Vector3 start = red->transform()->position();
    red->SpawnObjectiveSprites(sprite, {0, 0, 0});
    ASSERT_EQ(kit.icon->delayedDestroyingObjs.size(), 1u);
    EXPECT_TRUE(panel->AreObjectiveIconsBusy());
    Engine::GameObject* copy = kit.icon->delayedDestroyingObjs[0].Get();
    // What flies must be a clone. The sprite passed in is a template and has to remain usable for
    // the next flight.
    ASSERT_NE(copy, sprite);
    ExpectNear(copy->transform()->position(), start, "the copy starts on its block");
    ASSERT_NE(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->parent()->gameObject()->name, "RedSprite(Clone)_trail")
        << "without a trail template of its own the copy rides an empty trail";

    // Once the piece is destroyed the board counts it, but the icon waits for the flight.
    kit.icon->SetQuantityText(true, 1, 3, "{0}", false);
    // One red is destroyed but its copy is still in the air: 3 - 1 + 1 = 3, so the player sees no
    // change yet.
    EXPECT_EQ(kit.label->text(), "3");
    // A start value larger than any real distance here lets the first frame pass its comparison
    // and set the real mark.
    float lastDistance = 1e9f;
    // The 27 frames end short of the landing at 0.475 s, and the two steps after the loop carry
    // the flight past it. A change of the frame length or the fly time calls for new counts here.
    for (int frame = 0; frame < 27; ++frame) {
        world.Step(1);
        const Vector3 at = copy->transform()->position();
        const float distance = std::hypot(at.x - 500, at.y - 300);
        EXPECT_LT(distance, lastDistance) << "frame " << frame << ": closer every frame";
        lastDistance = distance;
        EXPECT_TRUE(kit.icon->IsBusy());
    }
    world.Step(2);
    EXPECT_FALSE(copy->activeInHierarchy()) << "hidden as it lands at 0.475 s";
    // Hidden is not yet gone: the copy still exists and still holds back its piece from the count,
    // which is why the icon stays busy.
    EXPECT_TRUE(kit.icon->IsBusy());
    world.StepSeconds(0.05f);
    EXPECT_FALSE(kit.icon->IsBusy()) << "removed at the end of its 0.5 s";
    // The numbers are the same as during the flight, but now nothing is in the air: 3 - 1 = 2. A
    // single step down needs no queue, so the label changes at once.
    kit.icon->SetQuantityText(true, 1, 3, "{0}", false);
    EXPECT_EQ(kit.label->text(), "2");
}

// A flight in the trail colour lands at 0.95 of its time: the copy vanishes, the landing effect
// shows where it was in the same colour, and the board hears back at the end of the time (at
// once when the board is silenced).
TEST(ObjectiveFlights, AColouredFlightLandsWithItsEffectAndCallsBackAtItsTimeUnlessSilenced) {
    // Both rounds build everything anew and share the first part of the flight. The silenced round
    // leaves through `continue` after its own checks.
    for (const bool silenced : {false, true}) {
        Engine::Testing::World world;
        const GXGameGoal::GoalInfo reds = GoalsInPlay::ThreeReds();
        GoalsInPlay level({reds});
        auto set = std::make_shared<TrailVFXSet>();
        set->TrailVFX = Engine::GameObject::Create("GoalTrail");
        set->TrailVFX->AddComponent<Engine::ParticleEffect>();
        set->DestVFX = Engine::GameObject::Create("GoalLanding");
        set->DestVFX->AddComponent<Engine::ParticleEffect>();
        set->useTrailColor = true;
        // The set must be in the holder before the flight starts, because the call below passes an
        // empty trail set and the flight then takes the holder's.
        GXProto::SharedSpritesHolderGX::Instance()->defaultTrailVFXSet = set;
        int called = 0;
        Engine::GameObject* sprite = Engine::GameObject::Create("RedSprite");
        // The routine runs up to its first wait inside StartRoutine. That is why the colour, the
        // copy and the trail can be checked right after it without a frame in between.
        level.board->StartRoutine(level.board->SpawnObjectiveSprite(
            sprite, level.icons[0].icon, level.board->GetGridCell(0, 0)->transform(), {0.1f, 0.6f, 0.9f, 1},
            {0, 0, 0}, [&](Engine::GameObject*) { ++called; }, {}, false));
        const Engine::Color colour{0.1f, 0.6f, 0.9f, 1};
        EXPECT_EQ(set->TrailColor, colour) << "the goal's colour";
        // These are Refs and not plain pointers because they turn false when their object is
        // destroyed. The later checks on the trail ask exactly that.
        Engine::Ref<Engine::GameObject> copy = level.icons[0].icon->delayedDestroyingObjs.at(0);
        ASSERT_TRUE(copy);
        Engine::Ref<Engine::GameObject> trail = copy->transform()->parent()->gameObject();
        EXPECT_EQ(trail->name, "GoalTrail(Clone)");
        const Engine::Color trailStart = trail->GetComponent<Engine::ParticleEffect>()->startColor;
        EXPECT_FLOAT_EQ(trailStart.g, colour.g) << "the trail starts in the colour";
        EXPECT_FLOAT_EQ(trailStart.b, colour.b);
        if (silenced) {
            world.StepSeconds(0.2f);
            // Silence falls at 0.2 s, in the middle of the flight. The callback must then come on
            // the next frame and not at 0.5 s, and the trail must be cleaned up as well.
            PZGame::Instance()->ForceSilent = true;
            world.Step(1);
            EXPECT_EQ(called, 1) << "a silenced board does not wait for the flight";
            EXPECT_FALSE(trail);
            continue;
        }
        // At 0.45 s the flight is just short of its landing at 0.95 * 0.5 = 0.475 s. The two
        // frames after this cross that point but do not reach 0.5 s, so landing and callback are
        // seen apart.
        world.StepSeconds(0.45f);
        EXPECT_TRUE(copy->activeInHierarchy());
        EXPECT_EQ(Engine::GameObject::Find("GoalLanding(Clone)"), nullptr) << "not landed yet";
        const Vector3 before = copy->transform()->position();
        world.Step(2);
        EXPECT_FALSE(copy->activeInHierarchy()) << "hidden as it lands at 0.475 s";
        Engine::GameObject* landing = Engine::GameObject::Find("GoalLanding(Clone)");
        ASSERT_NE(landing, nullptr);
        EXPECT_EQ(landing->transform()->parent(), ParticleCanvasController::Instance()->transform())
            << "on the particle canvas";
        // The copy is hidden but not destroyed, so its position can still be read and compared
        // with the landing effect's.
        const Vector3 at = copy->transform()->position();
        ExpectNear(landing->transform()->position(), at, "where the copy landed");
        // Guards against a copy that stops early and waits for the landing: it must still have
        // moved during these last two frames.
        EXPECT_GT(std::hypot(at.x - before.x, at.y - before.y), 0.0f) << "it kept flying until it landed";
        const Engine::Color landingStart = landing->GetComponent<Engine::ParticleEffect>()->startColor;
        EXPECT_FLOAT_EQ(landingStart.r, colour.r) << "the landing in the trail colour";
        EXPECT_FLOAT_EQ(landingStart.g, colour.g);
        EXPECT_EQ(called, 0);
        // 0.45 s, two frames and 0.03 s together pass the 0.5 s at which the callback is due.
        world.StepSeconds(0.03f);
        EXPECT_EQ(called, 1) << "called back at 0.5 s";
        EXPECT_FALSE(trail) << "the trail goes with the call";
    }
}

// Flights share the sprite holder's trail set; without one each flight takes its own and the
// holder, shared game content, stays without.
TEST(ObjectiveFlights, FlightsShareTheHoldersTrailSetAndLeaveAHolderWithoutOneAsItIs) {
    for (const bool holderHasSet : {false, true}) {
        Engine::Testing::World world;
        const GXGameGoal::GoalInfo reds = GoalsInPlay::ThreeReds();
        GoalsInPlay level({reds});
        GXProto::SharedSpritesHolderGX* holder = GXProto::SharedSpritesHolderGX::Instance();
        const auto shared = std::make_shared<TrailVFXSet>();
        // Without a set the holder's pointer is null. The flights must cope with that and must not
        // store the set they make for themselves in the holder.
        holder->defaultTrailVFXSet = holderHasSet ? shared : nullptr;
        std::vector<std::shared_ptr<TrailVFXSet>> sets;
        GXProto::PZGameBlock* red = level.board->GetGridCell(0, 0)->block.Get();
        for (int flight = 0; flight < 2; ++flight) {
            red->SpawnObjectiveSprites(Engine::GameObject::Create("RedSprite"), {0, 0, 0});
            // The newest flight is at the back of the list, because the first one has not landed
            // when the second is registered.
            Engine::GameObject* copy = level.icons[0].icon->delayedDestroyingObjs.back().Get();
            const auto* script = copy->GetComponent<GXProto::ObjectiveTrailScript>();
            ASSERT_NE(script, nullptr);
            // Keeping the shared pointers holds both sets alive. If the first were freed, the
            // second could get the same address and the comparison below would prove nothing.
            sets.push_back(script->ObjectiveTrailSet);
        }
        if (holderHasSet) {
            EXPECT_EQ(sets[0], shared);
            EXPECT_EQ(sets[1], shared);
        } else {
            EXPECT_NE(sets[0], sets[1]) << "a set of its own for each flight";
            EXPECT_EQ(holder->defaultTrailVFXSet, nullptr);
        }
    }
}

// Three cells are hit in turn, and each hit differs from the first in one respect: the second is
// silent, the third comes with the goals switched off. A fresh cell for each hit keeps earlier
// damage out of the result.
TEST(ObjectiveFlights, ADestroyedTileFliesItsCentreToItsGoalUnlessSilentAndNothingFliesWithoutGoalsInUse) {
    Engine::Testing::World world;
    GXGameGoal::GoalInfo ice;
    ice.goalType = GXGameGoal::GoalType::ClearTiles;
    // The goal names the tile by its template's name, so this string has to match the object that
    // iceOn sets as the cell's gridCellPrefab.
    ice.tileName = "GridCell_Ice";
    ice.tileCount = 2;
    GoalsInPlay level({GoalsInPlay::ThreeReds(), ice});
    GXGameBoard* board = level.board;
    const GoalIconKit& redIcon = level.icons[0];
    const GoalIconKit& iceIcon = level.icons[1];
    // Board effects are off unless the host lets them play.
    PZGame::gemEffectsAllowed = [] { return true; };
    // The permission is a static hook and would outlive the test. Resetting it in a destructor
    // restores it on every way out of the function, including an early return.
    struct Restore {
        ~Restore() { PZGame::gemEffectsAllowed = nullptr; }
    } restore;
    Engine::GameObject* iceTemplate = Engine::GameObject::Create("GridCell_Ice");
    Engine::GameObject* burst = Engine::GameObject::Create("IceBurst");
    // Turns a plain cell into an ice tile that one hit destroys: the counter and its maximum are
    // both 1. The centre image is what flies to the goal, and the burst is the effect left behind.
    const auto iceOn = [&](int col, int row) {
        GXProto::PZGameGridCell* cell = board->GetGridCell(col, row);
        cell->gridCellPrefab = iceTemplate;
        cell->centerSprite = Engine::GameObject::Create("Centre", cell->transform())->AddComponent<Engine::Image>();
        cell->destroyFxPrefab = burst;
        cell->startingCounter = 1;
        cell->maxCounter = 1;
        cell->SetCurrCounter(1);
        return cell;
    };
    // Looks at the board's direct children only, since the bursts are placed under the board and
    // not under the cell that was hit.
    const auto bursts = [&] {
        int n = 0;
        for (Engine::Transform* child : board->transform()->children()) {
            n += child->gameObject()->name == "IceBurst(Clone)" ? 1 : 0;
        }
        return n;
    };

    // One point of damage takes the counter from 1 to 0. The last argument says whether the hit is
    // silent.
    iceOn(0, 0)->ApplyDamage(1, GXProto::PZGameBlock::DestroyType::AreaClear, false);
    EXPECT_EQ(iceIcon.icon->delayedDestroyingObjs.size(), 1u) << "the centre flies to the tiles' goal";
    EXPECT_TRUE(redIcon.icon->delayedDestroyingObjs.empty()) << "and to no other goal";
    EXPECT_EQ(bursts(), 1) << "the tile's own effect plays where it was";
    iceOn(1, 0)->ApplyDamage(1, GXProto::PZGameBlock::DestroyType::AreaClear, true);
    EXPECT_EQ(iceIcon.icon->delayedDestroyingObjs.size(), 1u) << "a silent hit sends nothing";
    EXPECT_EQ(bursts(), 1);

    // With the goals not in use nothing is an objective and nothing flies.
    board->useGoals = false;
    // The same piece is asked before and after the flag is set again. Its answer changes both
    // times, so being an objective is worked out at the call and not remembered by the piece.
    GXProto::PZGameBlock* red = board->GetGridCell(0, 0)->block.Get();
    EXPECT_EQ(red->FindGoalIcon(), nullptr);
    EXPECT_FALSE(red->IsAnObjective(false));
    // This hit is not silent, so nothing but the goals being off can keep the list at the one
    // flight from before.
    iceOn(2, 0)->ApplyDamage(1, GXProto::PZGameBlock::DestroyType::AreaClear, false);
    EXPECT_EQ(iceIcon.icon->delayedDestroyingObjs.size(), 1u);
    board->useGoals = true;
    EXPECT_EQ(red->FindGoalIcon(), redIcon.icon);
    EXPECT_TRUE(red->IsAnObjective(false));
}

// An item has a target of its own: the counter on the top panel. No goals, goal panel or sprites
// holder are set up, so the flight has to manage without them.
TEST(ObjectiveFlights, AnItemFliesToTheTopPanelsItemCounter) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    auto* top = Engine::GameObject::Create("BattleTopPanel")->AddComponent<GXProto::BattleTopPanel>();
    top->itemCounter = Engine::GameObject::Create("ItemCounter")->AddComponent<GXProto::BattleItemCounter>();
    EXPECT_FALSE(top->itemCounter->DisableDelayAfterWinning()) << "items keep counting after a win";
    auto* item = Engine::GameObject::Create("Item", board->transform())->AddComponent<GXProto::GXGameBlockItem>();
    item->SpawnObjectiveSprites(Engine::GameObject::Create("ItemSprite"), {0, 0, 0});
    EXPECT_TRUE(top->itemCounter->IsBusy());
    // This passes the default flight time of 0.5 s, at whose end the counter lets go of the copy.
    world.StepSeconds(0.55f);
    EXPECT_FALSE(top->itemCounter->IsBusy());
}

// The icon is there but the particle canvas is not. A caller waiting for its callback must not be
// left hanging, so the routine calls it and ends without registering a copy.
TEST(ObjectiveFlights, WithoutAnIconOrACanvasNothingFliesAndTheCallbackStillRuns) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    GoalIconKit kit;
    int called = 0;
    board->StartRoutine(board->SpawnObjectiveSprite(Engine::GameObject::Create("Sprite"), kit.icon, nullptr,
                                                    Engine::Color::white(), {0, 0, 0},
                                                    [&](Engine::GameObject*) { ++called; }, nullptr, false));
    // No frame has been stepped, so the callback ran inside StartRoutine, before the routine's
    // first wait.
    EXPECT_EQ(called, 1) << "no particle canvas: at once";
    EXPECT_FALSE(kit.icon->IsBusy());
}

// Groups the helpers that act on an object after a delay. What they have in common is that the
// object may be gone by then, or that silence may make the delay pointless.
TEST(ObjectiveFlights, TimedEffectOperationsSkipWhatHasGone) {
    Engine::Testing::World world;
    auto* host = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    Engine::GameObject* sweep = Engine::GameObject::Create("Sweep");
    // With true as the last argument the object is active during the delay and is hidden at its
    // end.
    host->StartRoutine(GXProto::BattleVFXController::DelayActivate(1.5f, sweep, true));
    EXPECT_TRUE(sweep->activeSelf());
    // The checks lie on both sides of the 1.5 s mark, at 1.45 s and 1.55 s.
    world.StepSeconds(1.45f);
    EXPECT_TRUE(sweep->activeSelf());
    world.StepSeconds(0.1f);
    EXPECT_FALSE(sweep->activeSelf()) << "hidden 1.5 s later";

    Engine::GameObject* gone = Engine::GameObject::Create("Gone");
    host->StartRoutine(GXProto::BattleVFXController::DelayActivate(0.2f, gone, true));
    // The object is destroyed while the routine is still waiting. When the 0.2 s are over, the
    // routine has to notice this and leave the object alone.
    Engine::Object::DestroyImmediate(gone);
    world.StepSeconds(0.3f);  // nothing to touch, nothing fails

    Engine::GameObject* quiet = Engine::GameObject::Create("Quiet");
    // The delay of 2 s is ignored when the finish is silent. No frame passes before the object is
    // looked up.
    host->StartRoutine(GXProto::BattleVFXController::PrefabFinish(quiet, true, 2));
    EXPECT_EQ(Engine::GameObject::Find("Quiet"), nullptr) << "a silent finish destroys at once";
    Engine::GameObject* kept = Engine::GameObject::Create("Kept");
    // A delay below zero means "do not destroy", which differs from zero or from a silent finish.
    // The whole second that follows gives a wrong removal time to show.
    host->StartRoutine(GXProto::BattleVFXController::PrefabFinish(kept, false, -1));
    world.StepSeconds(1);
    EXPECT_NE(Engine::GameObject::Find("Kept"), nullptr) << "a negative delay leaves it";
    // Without an object there is nothing to wait for, so the time is 0. With one, the given time
    // comes back unchanged.
    EXPECT_FLOAT_EQ(GXProto::BattleVFXController::GetPropTimer(nullptr, 3), 0);
    EXPECT_FLOAT_EQ(GXProto::BattleVFXController::GetPropTimer(kept, 3), 3);

    Engine::GameObject* finished = Engine::GameObject::Create("Finished");
    finished->AddComponent<GXProto::ParticleFinisher>();
    world.Step(2);
    EXPECT_EQ(Engine::GameObject::Find("Finished"), nullptr) << "no effect playing: it goes";
    Engine::GameObject* playing = Engine::GameObject::Create("Playing");
    // The effect is already playing when the finisher is added. Otherwise the finisher would find
    // nothing playing and remove the object, as it did with the one before.
    playing->AddComponent<Engine::ParticleEffect>()->Play();
    auto* finisher = playing->AddComponent<GXProto::ParticleFinisher>();
    world.Step(2);
    EXPECT_NE(Engine::GameObject::Find("Playing"), nullptr);
    // Stopping the effect lets the finisher do its work: the object is not destroyed by this call
    // as such but must be gone two frames later.
    finisher->StopParticles();
    world.Step(2);
    EXPECT_EQ(Engine::GameObject::Find("Playing"), nullptr);
}

TEST(ObjectiveFlights, ABubbleOnItsWayLeavesATrailAcrossTheParticleCanvas) {
    Engine::Testing::World world;
    // The tile made below comes from the obstacle templates, so they have to be registered before
    // it.
    CollapseTest::RegisterObstacleTemplates();
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    auto* bubble = CollapseTest::MakeTile<GXProto::PZGameGridCellBubbleTile>(board, 0, 0, "Bubble");
    ASSERT_NE(bubble, nullptr);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    bubble->bubbleTrailFX = Engine::GameObject::Create("TrailFX");
    // The trail starts at the bubble's sprite if the tile has one, and otherwise at the tile. The
    // test makes the same choice so that it holds for both.
    const Vector3 from = bubble->bubbleSprite ? bubble->bubbleSprite->transform()->position()
                                              : bubble->transform()->position();
    bubble->MoveBubbleTo({from.x + 100, from.y, 0}, false);
    Engine::GameObject* trail = Engine::GameObject::Find("BubbleTile_Trail");
    ASSERT_NE(trail, nullptr);
    ExpectNear(trail->transform()->position(), from, "it starts at the bubble");
    // The limit is loose on purpose: after half the time the trail must have left its start, but
    // how far it is on its 100 units depends on the easing.
    world.StepSeconds(0.25f);
    EXPECT_GT(trail->transform()->position().x, from.x + 10) << "half way through its 0.5 s";
    // At 0.55 s the move is over. The trail must have arrived at x + 100 and still exist, because
    // its position is read through the pointer.
    world.StepSeconds(0.3f);
    EXPECT_NEAR(trail->transform()->position().x, from.x + 100, 1e-2f);
}

} // namespace

namespace {

// Follows the preview of a power piece through its life: created, kept, moved along, dropped for a
// type without a template, created again, and destroyed with the piece.
TEST(ObjectiveFlights, APowerPiecesPreviewFollowsItIsClippedToItAndGoesWithIt) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    using PET = GXProto::GXGameBlock::PowerEffectType;
    Engine::GameObject* preview = Engine::GameObject::Create("AreaPreview");
    preview->AddComponent<Engine::ParticleEffect>()->Play();
    Engine::GameObject::Create("Mask", preview->transform())->AddComponent<Engine::SpriteMask>();
    // The list is indexed by the power type, so it has to reach up to ClearBoard. Slots that are
    // not filled have no template, which the ClearColor step below makes use of.
    holder->PowerEffectGemVfx.resize(std::size_t(PET::ClearBoard) + 1);
    // Both area types share one template and one offset. Switching between them should therefore
    // keep the object on show and not start its effect again.
    holder->PowerEffectGemVfx[std::size_t(PET::ClearArea3x3)] = {preview, {0, 5, 0}};
    holder->PowerEffectGemVfx[std::size_t(PET::ClearArea5x5)] = {preview, {0, 5, 0}};

    auto* piece = Engine::GameObject::Create("Piece", board->transform())->AddComponent<GXProto::GXGameBlock>();
    piece->gemType = GXProto::GemType::Power_ClearArea;
    piece->transform()->SetPosition({30, 40, 0});
    piece->ChangePowerEffectGemVfx(PET::ClearArea3x3, "a");
    ASSERT_TRUE(piece->gemPowerEffectVfx);
    Engine::GameObject* shown = piece->gemPowerEffectVfx.Get();
    ExpectNear(shown->transform()->position(), {30, 45, 0}, "over the piece, by the entry's offset");
    // The type changes although the object does not, and the check of gemPowerEffectType further
    // down confirms that the new type was stored.
    piece->ChangePowerEffectGemVfx(PET::ClearArea5x5, "b");
    EXPECT_EQ(piece->gemPowerEffectVfx.Get(), shown) << "the same template stays";
    // The preview sits at the piece's place plus the offset (0, 5, 0), so moving the piece to (60,
    // 40) must bring the preview to (60, 45) after one frame.
    piece->transform()->SetPosition({60, 40, 0});
    world.Step(1);
    ExpectNear(shown->transform()->position(), {60, 45, 0}, "it follows the piece every frame");
    EXPECT_EQ(piece->gemPowerEffectType, PET::ClearArea5x5);

    piece->ChangePowerEffectGemVfx(PET::ClearColor, "c");
    EXPECT_FALSE(piece->gemPowerEffectVfx) << "no template for the type: no preview";
    EXPECT_EQ(piece->gemPowerEffectType, PET::ClearColor) << "the choice is kept";
    piece->ChangePowerEffectGemVfx(PET::ClearArea3x3, "d");
    ASSERT_TRUE(piece->gemPowerEffectVfx);
    // The piece is about to be destroyed and cannot be asked any more, so a Ref of its own tells
    // whether the preview has gone.
    Engine::Ref<Engine::GameObject> again = piece->gemPowerEffectVfx;
    Engine::Object::DestroyImmediate(piece->gameObject());
    world.Step(1);
    EXPECT_FALSE(again) << "the preview goes with its piece";
}

} // namespace

namespace {

// The templates are added one at a time, so each step shows the next choice: none, the colour's
// spin, then the rainbow. The calls with 9 count as a board clear and those with 6 do not.
TEST(ObjectiveFlights, AClearsSpinIsTheRainbowForTheBoardClearElseTheDominantColours) {
    Engine::Testing::World world;
    GXGameBoard* board = CollapseTest::BoardFromPicture<GXGameBoard>("RBG/GYP/BPY", ", \"maxMoves\": 3");
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    auto* effects = Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    GXProto::PZGameBlock* block = board->GetGridCell(1, 1)->block.Get();
    using GXProto::GemType;
    EXPECT_EQ(effects->SpawnBlenderSpinPrefab(block, GemType::Red, 9, true), nullptr) << "no templates: none";
    holder->colorClearSpinVfx.resize(6);
    // The list is indexed by gem type, with red at 1. The other slots stay empty, which is why
    // blue finds no spin later.
    holder->colorClearSpinVfx[1] = Engine::GameObject::Create("RedSpin");
    Engine::GameObject* red = effects->SpawnBlenderSpinPrefab(block, GemType::Red, 9, true);
    ASSERT_NE(red, nullptr) << "a board clear without a rainbow spin falls back to the colour's";
    EXPECT_EQ(red->name, "RedSpin(Clone)");
    ExpectNear(red->transform()->position(), block->transform()->position(), "over the block");
    holder->rainbowSpinVfx = Engine::GameObject::Create("RainbowSpin");
    // The arguments are those of a red board clear as before, but now the rainbow exists and goes
    // ahead of the red spin.
    Engine::GameObject* rainbow = effects->SpawnBlenderSpinPrefab(block, GemType::Red, 9, false);
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(rainbow->name, "RainbowSpin(Clone)");
    EXPECT_FLOAT_EQ(rainbow->transform()->localPosition().y, 40);
    // The rainbow is available here, and still nothing is made: a clear that is not the whole
    // board does not borrow the rainbow when its colour has no spin.
    EXPECT_EQ(effects->SpawnBlenderSpinPrefab(block, GemType::Blue, 6, true), nullptr) << "no blue spin";
    EXPECT_EQ(effects->SpawnBlenderSpinPrefab(nullptr, GemType::Red, 6, true), nullptr);
}

// A clear-all goal counts what is left on the board plus what was destroyed; once the level is
// won it keeps the total it saw last.
TEST(ObjectiveFlights, AClearAllGoalCountsTheBoardLiveUntilTheWin) {
    Engine::Testing::World world;
    GXGameGoal::GoalInfo allReds = GoalsInPlay::ThreeReds();
    // The count of -1 replaces the 3 and turns the goal into "all reds", so the total has to come
    // from the board.
    allReds.gemCount = -1;
    GoalsInPlay level({allReds});
    GXProto::GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    GoalIconKit& kit = level.icons[0];
    kit.icon->UpdateIcon(allReds, false);
    EXPECT_EQ(kit.label->text(), "ALL") << "out of a level";
    kit.icon->UpdateIcon(allReds, true);
    EXPECT_EQ(kit.label->text(), "1") << "one red on the board";
    // The total seen in play is saved with the icon. This is the number that stands in once the
    // level is won.
    EXPECT_EQ(kit.icon->savedBlockCount, 1);
    game->won = true;
    // The last red goes after the win. A live count would now give 0, so a label still showing 1
    // can only come from the saved total.
    Engine::Object::DestroyImmediate(level.board->GetGridCell(0, 0)->block->gameObject());
    kit.icon->UpdateIcon(allReds, true);
    EXPECT_EQ(kit.label->text(), "1") << "won: the saved total stands";
    // Taking the win back without changing the board makes the icon count live again: no reds are
    // left, so it shows 0.
    game->won = false;
    kit.icon->UpdateIcon(allReds, true);
    EXPECT_EQ(kit.label->text(), "0") << "in play: the board's live count";
}

// A piece sequence's row: pieces raised while an earlier sequence is under way, the arrow at the
// piece the board waits for, checks on those done, everything hidden without pieces.
TEST(ObjectiveFlights, APieceSequenceShowsItsPiecesArrowAndChecksByTheActiveSequence) {
    auto registerPiece = [] {
        Engine::Resources::RegisterTemplate("Tests/SequencePiece", [] {
            Engine::GameObject* piece = Engine::GameObject::Create("SequencePiece");
            piece->AddComponent<Engine::Image>();
            return piece;
        });
    };
    // Makes a goal of the given number of pieces, of which `current` is the next one awaited.
    // Pieces before that index count as done, so current 1 of 3 means one done, and 3 of 3 means
    // finished.
    auto sequence = [](int index, int current, int pieces) {
        GXGameGoal::GoalInfo goal;
        goal.goalType = GXGameGoal::GoalType::AssemblePieces;
        goal.goalIndex = index;
        // With 0 pieces this creates a list that is present but empty. The end of each round uses
        // such a goal to clear the row.
        goal.assembledPieces.emplace(std::size_t(pieces));
        for (auto& piece : *goal.assembledPieces)
            piece.blockPrefab = "Tests/SequencePiece";
        auto state = std::make_shared<GXGameGoal::GoalStateAssemblePieces>();
        state->currentPieceIndex = current;
        goal.goalState = state;
        return goal;
    };
    struct Case {
        const char* what;
        int firstCurrent, shown;
        std::vector<float> raised; // per piece slot; -1: hidden
        int arrow;                 // -1: none
        std::vector<bool> checks;
    };
    // In the first row, piece 0 is done and checked, piece 1 has the arrow, and piece 2 waits 50
    // higher. In the second row, the later sequence has not had its turn, so its pieces stand at
    // 50, 55 and 60, each 5 above the last, without an arrow. In the third, all three pieces are
    // down and checked. The fourth slot is hidden throughout, as a sequence has three pieces.
    const Case cases[] = {
        {"this one under way", 1, 0, {0, 0, 50, -1}, 1, {true, false, false, false}},
        {"an earlier one under way", 1, 1, {50, 55, 60, -1}, -1, {false, false, false, false}},
        {"this one done before the active", 3, 0, {0, 0, 0, -1}, -1, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        registerPiece();
        // The second sequence always starts at piece 0. Which of the two is active follows from
        // the first one's progress alone: at 1 of 3 it is the first, at 3 of 3 the second.
        GoalsInPlay level({sequence(0, c.firstCurrent, 3), sequence(1, 0, 3)});
        GoalIconKit& kit = level.icons[std::size_t(c.shown)];
        Engine::Transform* parent = kit.icon->transform();
        Engine::GameObject* plate = Engine::GameObject::Create("Plate", parent);
        kit.icon->assembledPiecesPlate = plate->AddComponent<Engine::Image>();
        // Four slots for three pieces leave one over, so each round also checks that a slot
        // without a piece stays hidden.
        for (int i = 0; i < 4; ++i) {
            for (auto* row : {&kit.icon->assembledPiecesIcons, &kit.icon->assembledPiecesArrows,
                              &kit.icon->assembledPiecesChecks}) {
                Engine::GameObject* part = Engine::GameObject::Create("Part", parent);
                // The slots stand 20 apart at height 10. The heights checked below are this 10
                // plus the raise, for example 60 for a piece raised by 50.
                part->transform()->SetLocalPosition({float(i) * 20, 10, 0});
                row->emplace_back(part->AddComponent<Engine::Image>());
            }
        }
        // Init comes after the row has been filled and laid out and before the first update, so
        // the icon meets its parts at their resting places.
        kit.icon->Init();
        kit.icon->UpdateIcon(level.board->goals[std::size_t(c.shown)], true);
        for (int i = 0; i < 4; ++i) {
            Engine::Image* piece = kit.icon->assembledPiecesIcons[std::size_t(i)].Get();
            EXPECT_EQ(piece->gameObject()->activeSelf(), c.raised[std::size_t(i)] >= 0)
                << c.what << " piece " << i;
            if (c.raised[std::size_t(i)] >= 0) {
                EXPECT_FLOAT_EQ(piece->transform()->localPosition().y, 10 + c.raised[std::size_t(i)])
                    << c.what << " " << i;
                EXPECT_FLOAT_EQ(piece->color().a, 1) << c.what;
            }
            EXPECT_EQ(kit.icon->assembledPiecesArrows[std::size_t(i)]->gameObject()->activeSelf(),
                      i == c.arrow)
                << c.what << " arrow " << i;
            EXPECT_EQ(kit.icon->assembledPiecesChecks[std::size_t(i)]->gameObject()->activeSelf(),
                      c.checks[std::size_t(i)])
                << c.what << " check " << i;
        }
        EXPECT_TRUE(plate->activeSelf()) << c.what;
        EXPECT_FALSE(kit.label->gameObject()->activeSelf()) << c.what;
        // Without pieces the row goes.
        GXGameGoal::GoalInfo empty = sequence(c.shown, 0, 0);
        // The same icon gets the empty goal, so the plate, pieces and checks shown a moment ago
        // have to be hidden again and not merely left off.
        kit.icon->UpdateIcon(empty, true);
        EXPECT_FALSE(plate->activeSelf()) << c.what;
        EXPECT_FALSE(kit.icon->assembledPiecesIcons[0]->gameObject()->activeSelf()) << c.what;
        EXPECT_FALSE(kit.icon->assembledPiecesChecks[0]->gameObject()->activeSelf()) << c.what;
    }
}

} // namespace
