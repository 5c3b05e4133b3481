// The obstacle block: which kinds of destruction reach it, a layer per accepted hit and removal
// with the last, its layer pictures, its points from the obstacle table, the turns it lives
// through, and its self-removal road.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObstacleKit.h"
#include "PlayKit.h"
#include "battle/board/ObstacleDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "collapse/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "content/fx/FXComponents.h"
#include "core/data/GemModifier.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/GameObject.h"
#include "support/TableRows.h"

namespace {

using GXProto::GemType;
using GXProto::PZGameBlockObstacle;
using DestroyType = GXProto::PZGameBlock::DestroyType;

// Counts the hits that reached the damage hook.
class Probe : public PZGameBlockObstacle {
public:
    // Counts before it hands the hit on, so a hit that takes no layer is counted too. The result
    // comes unchanged from the base class, which leaves the block behaving as an ordinary
    // obstacle.
    bool OnObstacleDamage(DestroyType destroyType, GemType matchGemType, bool silent) override {
        ++reached;
        return PZGameBlockObstacle::OnObstacleDamage(destroyType, matchGemType, silent);
    }
    int reached = 0;
};

// Each destroy type is asked about under three settings of the flags. Decay is accepted in all
// three, while None, ColorMatch, BonusStage and Blast are refused in all three, so the flags have
// no say over those five. CanBeDestroyed only answers the question: no layer is taken, and one
// obstacle serves the whole table.
TEST(Obstacles, TheDestroyTypeRuleFollowsTheFlags) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->gemType, GemType::Obstacle);
    struct Case {
        DestroyType type;
        bool byDefault;  // the class's defaults
        bool allOn;      // every flag set
        bool allOff;     // every flag cleared
    };
    using D = DestroyType;
    // A row reads from left to right in the order of the passes below. ReachedBottom, for example,
    // is {false, true, false}: refused with the class's defaults, accepted once setAll(true) has
    // run, refused again after setAll(false). A new destroy type needs a row here, since nothing
    // checks that the table is complete.
    const Case cases[] = {
        {D::None, false, false, false},          {D::ColorMatch, false, false, false},
        {D::VerticalClear, true, true, false},   {D::HorizontalClear, true, true, false},
        {D::AreaClear, true, true, false},       {D::ColorClear, true, true, false},
        {D::ReachedBottom, false, true, false},  {D::AdjacentMatch_Orthogonal, false, true, false},
        {D::AdjacentMatch_Diagonal, false, true, false}, {D::PowerGem, true, true, false},
        {D::Ability, true, true, false},         {D::BonusStage, false, false, false},
        {D::SpaceRocket, true, true, false},     {D::Decay, true, true, true},
        {D::Blast, false, false, false},
    };
    // Writes one value to all six flags of the same obstacle. Nothing puts the defaults back
    // afterwards, so the pass over the defaults has to come before the first call.
    const auto setAll = [&](bool on) {
        o->destroyedByPowerPieces = o->destroyWhenAtBottom = o->destroyedByAdjacentMatch_Orthogonal =
            o->destroyedByAdjacentMatch_Diagonal = o->destroyedByAbilities = o->destroyedBySpaceRocket = on;
    };
    for (const Case& c : cases) {
        // The type is printed as a number on failure, because the loop would otherwise not tell
        // which row went wrong.
        EXPECT_EQ(o->CanBeDestroyed(c.type, GemType::Red), c.byDefault) << int(c.type);
    }
    setAll(true);
    for (const Case& c : cases) {
        EXPECT_EQ(o->CanBeDestroyed(c.type, GemType::Red), c.allOn) << int(c.type);
    }
    setAll(false);
    for (const Case& c : cases) {
        EXPECT_EQ(o->CanBeDestroyed(c.type, GemType::Red), c.allOff) << int(c.type);
    }
}

// An orthogonal match has to pass two tests: its flag must be on, and the colour of the match must
// fit adjacentMatchGemType. With Red asked for, a red match is accepted and a blue one refused.
TEST(Obstacles, AnAdjacentMatchPassesTheColourTest) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    o->destroyedByAdjacentMatch_Orthogonal = true;
    o->adjacentMatchGemType = GemType::Red;
    EXPECT_TRUE(o->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Red));
    EXPECT_FALSE(o->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Blue));
    // The right colour does not make up for a flag that is off. The two directions have a flag
    // each, and only the orthogonal one was set above.
    EXPECT_FALSE(o->CanBeDestroyed(DestroyType::AdjacentMatch_Diagonal, GemType::Red)) << "diagonal is off";
    // None as the wanted colour means that no colour is asked for, so the blue match refused a
    // moment ago is now accepted.
    o->adjacentMatchGemType = GemType::None;
    EXPECT_TRUE(o->CanBeDestroyed(DestroyType::AdjacentMatch_Orthogonal, GemType::Blue));
}

// Follows a two-layer obstacle through its life: refused hits leave the counter at 2, the first
// accepted one takes it to 1, the second to 0 and out of its cell. DestroyBlock returns whether
// the block went, not whether the hit was accepted, so the counter has to be read to tell a
// refusal from a layer taken.
TEST(Obstacles, EachAcceptedHitTakesALayerAndTheLastRemovesIt) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("R../.../...");
    CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    Probe* o = CollapseTest::PlaceObstacle<Probe>(board, 1, 0, 2);
    ASSERT_NE(o, nullptr);
    // A refused kind never reaches the damage hook and changes nothing.
    for (DestroyType refused : {DestroyType::None, DestroyType::ColorMatch, DestroyType::BonusStage, DestroyType::Blast}) {
        EXPECT_FALSE(o->DestroyBlock(nullptr, 0, nullptr, refused, false));
    }
    // The probe tells apart two ways of changing nothing. Zero calls mean that the refusal came
    // before the damage hook, not that the hook ran and left the counter alone.
    EXPECT_EQ(o->reached, 0);
    EXPECT_EQ(o->Counter(), 2);
    EXPECT_FALSE(o->DestroyBlock(nullptr, 0, nullptr, DestroyType::PowerGem, false)) << "a layer left: it stays";
    EXPECT_EQ(o->Counter(), 1);
    // The cell must still hold the very same object: wearing down a layer changes the obstacle in
    // place and does not swap in a new block.
    EXPECT_EQ(board->GetGridCell(1, 0)->block.Get(), o);
    EXPECT_TRUE(o->DestroyBlock(nullptr, 0, nullptr, DestroyType::PowerGem, false));
    EXPECT_EQ(o->Counter(), 0);
    EXPECT_EQ(board->GetGridCell(1, 0)->block.Get(), nullptr);
    EXPECT_EQ(board->Picture(), "R../.../...");
    // The message carries the column, the row and the counter as it stands after the hit, 2 - 1 =
    // 1. In the cleared message the last word is the obstacle's kind, not the destroy type, which
    // was PowerGem here.
    EXPECT_EQ(recorder.Count("board level obstacle hit 1 0 counter=1"), 1);
    EXPECT_EQ(recorder.Count("board level obstacle cleared 1 0 None"), 1);
    // The tally is kept by gem type and obstacle kind together. Two accepted hits add one to it,
    // since it counts blocks that went and not layers.
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Obstacle, GXProto::ObstacleType::None), 1);
}

// A hit that leaves a layer plays the obstacle's destroy effect in the colour its picture carries.
TEST(Obstacles, AHitThatLeavesALayerPlaysTheEffectInThePicturesColour) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    // This hook is static and would outlast the test, so the last line sets it back to nullptr.
    // Without that, later tests in the same run would have gem effects allowed as well.
    GXProto::PZGame::gemEffectsAllowed = [] { return true; };
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 1, 0, 2);
    ASSERT_NE(o, nullptr);
    Engine::GameObject* burst = Engine::GameObject::Create("Crumble");
    // The half alpha is there to be told apart from the tint's alpha of 1. The effect should take
    // red, green and blue from the tint and keep its own alpha, giving {0.2, 0.4, 0.6, 0.5}.
    burst->AddComponent<Engine::ParticleEffect>()->startColor = Engine::Color{1, 1, 1, 0.5f};
    o->destroyFxPrefab = burst;
    const Engine::Color tint{0.2f, 0.4f, 0.6f, 1};
    // The tint comes from a component on the obstacle's own object, which is where the hit has to
    // look for the picture's colour.
    o->gameObject()->AddComponent<FX_ColorContainer>()->overrideColor = tint;
    EXPECT_FALSE(o->DestroyBlock(nullptr, 0, nullptr, DestroyType::PowerGem, false));
    std::vector<Engine::ParticleEffect*> played;
    // Looks through the board's children, inactive ones included. The template was created without
    // a parent, so it is not among them, and only effects spawned under the board are counted.
    for (Engine::ParticleEffect* e :
         board->gameObject()->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        // Searches within the name instead of comparing it whole, so an instance whose name has
        // something added to the template's still counts.
        if (e->gameObject()->name.find("Crumble") != std::string::npos) {
            played.push_back(e);
        }
    }
    // Asserted and not just expected, because the next line reads the first element and an empty
    // list would make that an invalid access.
    ASSERT_EQ(played.size(), 1u) << "one effect for the layer taken";
    EXPECT_EQ(played[0]->startColor, (Engine::Color{tint.r, tint.g, tint.b, 0.5f}));
    // Without an effect of its own the obstacle still takes the colour, for its other effects.
    PZGameBlockObstacle* plain = CollapseTest::PlaceObstacle(board, 2, 0, 2);
    ASSERT_NE(plain, nullptr);
    // Emptied explicitly, so that this part holds whatever prefab a placed obstacle may start
    // with.
    plain->destroyFxPrefab = {};
    plain->gameObject()->AddComponent<FX_ColorContainer>()->overrideColor = tint;
    EXPECT_FALSE(plain->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    // With no effect to inspect, the colour is checked on the block itself: the flag says that an
    // override is in force and overrideColor holds it. Here the full tint is kept, its alpha of 1
    // included.
    EXPECT_TRUE(plain->fxColorOverride);
    EXPECT_EQ(plain->overrideColor, tint);
    GXProto::PZGame::gemEffectsAllowed = nullptr;
}

// Two obstacles that no hit removes, for different reasons. A starting counter of -1 lets hits
// through to the damage hook, which never uses it up, while ignoreDestroyBlock turns them away
// before the hook. The return value is false in both cases, so the probe's count is what separates
// them.
TEST(Obstacles, ANegativeStartingCounterNeverWearsDownAndIgnoreRefusesAll) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    Probe* invincible = CollapseTest::PlaceObstacle<Probe>(board, 0, 0, -1);
    Probe* ignoring = CollapseTest::PlaceObstacle<Probe>(board, 1, 0, 1);
    ignoring->ignoreDestroyBlock = true;
    // Several rounds are needed: a single refused hit would not show that the obstacle with one
    // layer survives for longer than its layers would last.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(invincible->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
        EXPECT_FALSE(ignoring->DestroyBlock(nullptr, 0, nullptr, DestroyType::AreaClear, false));
    }
    EXPECT_EQ(invincible->reached, 3);
    EXPECT_EQ(ignoring->reached, 0);
    EXPECT_EQ(board->Picture(), "oo./.../...");
    // With no layers at start one accepted hit removes it.
    Probe* bare = CollapseTest::PlaceObstacle<Probe>(board, 2, 0, 0);
    // Zero differs from a negative counter: there is no layer to take, so the first accepted hit
    // removes the block at once, where -1 would keep it for good.
    EXPECT_TRUE(bare->DestroyBlock(nullptr, 0, nullptr, DestroyType::Decay, true));
}

// The expected indexes agree with the number of pictures less the counter, held at 0 or above.
// Three pictures at counter 2 give 3 - 2 = 1, and at counter 5 they give -2, shown as 0. Zero
// starting layers stand apart: the same sum would give 3, past the last picture, so that case
// expects the first.
TEST(Obstacles, LayerPicturesFollowTheCounterAgainstTheStartingLayers) {
    struct Case {
        int sprites, starting;
        std::vector<int> counters, expected;
    };
    const Case cases[] = {
        {3, 3, {3, 2, 1}, {0, 1, 2}},
        // The pictures are shared out by their own number: two layers over three start on the
        // second picture and end on the last.
        {3, 2, {2, 1}, {1, 2}},
        // More layers than pictures: never a negative index (the obstacle stays in view).
        {3, 6, {6, 5, 4, 3, 2, 1}, {0, 0, 0, 0, 1, 2}},
        // No layers: always the first.
        {3, 0, {0}, {0}},
    };
    for (const Case& c : cases) {
        // A new world and board for each case, so that neither pictures nor counters are carried
        // over from the case before.
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
        PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, c.starting);
        for (int i = 0; i < c.sprites; ++i) {
            o->obstacleSprites.push_back(Engine::Sprite::Create("layer" + std::to_string(i), {8, 8}));
        }
        for (std::size_t i = 0; i < c.counters.size(); ++i) {
            // The counter is set first and the picture brought up to date after it, since
            // SetupSprite chooses by the counter it finds. The counters run downwards on one
            // obstacle, as they would under hits.
            o->_SetCounter(c.counters[i], false);
            o->SetupSprite();
            const auto* image = o->gameObject()->GetComponent<Engine::Image>();
            // The right picture is not enough: an index outside the list could also end with the
            // image switched off, so both are checked at every counter.
            EXPECT_TRUE(image->enabled()) << c.starting << " at " << c.counters[i];
            EXPECT_EQ(image->sprite(), o->obstacleSprites[std::size_t(c.expected[i])])
                << c.starting << " at " << c.counters[i];
        }
    }
}

// Each layer picture is fitted at its own aspect, not at that of the picture it replaced.
TEST(Obstacles, TheLayerPictureIsFittedAtItsOwnAspect) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 2);
    auto* image = o->gameObject()->GetComponent<Engine::Image>();
    auto square = std::make_shared<Engine::Sprite>();
    square->rect = {0, 0, 32, 32};
    // A square picture is put in first so that there is an earlier aspect to get wrong. It is not
    // one of the layer pictures.
    image->SetSprite(square);
    // The box that the pictures are fitted into. With spriteFitToWidth off its height is what
    // stays fixed, so both sizes expected below have a height of 40.
    o->origImageRect = {0, 0, 40, 40};
    o->spriteFitToWidth = false;
    auto tall = std::make_shared<Engine::Sprite>();
    tall->rect = {0, 0, 32, 64};
    auto wide = std::make_shared<Engine::Sprite>();
    wide->rect = {0, 0, 64, 32};
    o->obstacleSprites = {tall, wide};
    o->SetupSprite();
    // The picture is settled before its size, since a size only means something once the right
    // picture is in place. Two pictures at counter 2 give the first, at counter 1 the second.
    ASSERT_EQ(image->sprite(), tall);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Engine::Vector2(20, 40));
    o->_SetCounter(1, false);
    o->SetupSprite();
    ASSERT_EQ(image->sprite(), wide);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Engine::Vector2(80, 40));
}

// A new obstacle waiting to fall stays out of sight through any set-up of its layer picture, and
// then shows as its layer would: a layer without a picture stays hidden.
TEST(Obstacles, ANewObstacleWaitingToFallStaysHiddenThroughItsPictureSetUp) {
    for (const bool layerHasPicture : {true, false}) {
        SCOPED_TRACE(layerHasPicture ? "a picture for the layer" : "none for the layer");
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
        PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 1);
        o->obstacleSprites.push_back(layerHasPicture ? Engine::Sprite::Create("layer", {8, 8}) : nullptr);
        auto* image = o->gameObject()->GetComponent<Engine::Image>();
        // Switched on by hand first, so that the image being off further down can only come from
        // the fall delay.
        image->SetEnabled(true);
        // Marks the obstacle as one that has not begun to fall yet, the state in which the initial
        // delay hides it. It has to be set before the delay is.
        o->everStartedFalling = false;
        o->SetInitialFallDelay(0.05f);
        EXPECT_FALSE(image->enabled());
        o->SetupSprite();
        EXPECT_FALSE(image->enabled()) << "the layer's picture waits too";
        // The delay is 0.05 s and each step takes 0.03 s. After the first, 0.02 s are left and the
        // image must stay off. The second brings the total to 0.06 s and ends the wait.
        o->StepFall(0.03f);
        o->SetupSprite();
        EXPECT_FALSE(image->enabled());
        o->StepFall(0.03f);
        EXPECT_EQ(image->enabled(), layerHasPicture) << "the wait is over";
        // Set up once more after the wait, to show that the result holds: the picture is not
        // hidden again, and an empty layer does not come into view.
        o->SetupSprite();
        EXPECT_EQ(image->enabled(), layerHasPicture);
    }
}

// With three parts, counter 3 gives index 0 and counter 1 gives index 2. ToggledOff switches off
// the parts before the index, ToggledOn switches on just those, and SingleSwitch shows the part at
// the index alone. At index 2 that makes 001, 110 and 001.
TEST(Obstacles, LayerObjectsFollowTheirDisplaySequence) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 3);
    for (int i = 0; i < 3; ++i) {
        o->obstacleObjects.emplace_back(Engine::GameObject::Create("part" + std::to_string(i), o->transform()));
    }
    // Writes one character per part in list order, 1 for active. It reads each part's own flag, so
    // whether the parents are active does not matter.
    const auto shown = [&] {
        std::string s;
        for (const auto& part : o->obstacleObjects) {
            s += part->activeSelf() ? '1' : '0';
        }
        return s;
    };
    using Seq = PZGameBlockObstacle::ObjectDisplaySequenceType;
    struct Case {
        Seq sequence;
        const char* atThree;
        const char* atOne;
    };
    for (const Case& c : {Case{Seq::ToggledOff, "111", "001"}, Case{Seq::ToggledOn, "000", "110"},
                          Case{Seq::SingleSwitch, "100", "001"}}) {
        o->obstacleObjectsDisplaySequence = c.sequence;
        // The same obstacle is used for all three sequences, so going back to 3 also shows that
        // parts switched by the sequence before are set right again, and not only ever changed in
        // one direction.
        o->_SetCounter(3, false);
        o->SetupSprite();
        EXPECT_EQ(shown(), c.atThree) << int(c.sequence);
        EXPECT_EQ(o->obstacleObjectIndex, 0);
        o->_SetCounter(1, false);
        o->SetupSprite();
        EXPECT_EQ(shown(), c.atOne) << int(c.sequence);
        EXPECT_EQ(o->obstacleObjectIndex, 2);
    }
}

// Both rows have the kind None, so the order in the table decides: the obstacle gets 700 from the
// first and not 5 from the second.
TEST(Obstacles, PointsComeFromTheFirstRowOfTheKindAndTurnsAreCounted) {
    Engine::Testing::World world;
    // As at run time, the character gem table makes the shared instance.
    TableRows::Reload(CharacterGemDataManager::Instance(),
                      R"([{"ObstacleID": "A", "ObstacleType": "None", "Points": 700, "nm": "!!OBSTACLE_A"},
                          {"ObstacleID": "B", "ObstacleType": "None", "Points": 5}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    o->SetupPoints();
    EXPECT_EQ(o->Points, 700);
    EXPECT_EQ(o->GetParsedDescription(false), "") << "no description";
    // Three ends of turn but a count of 2: only calls with true add to turnCount, and the one with
    // false passes without effect.
    o->OnEndTurn(true);
    o->OnEndTurn(false);
    o->OnEndTurn(true);
    EXPECT_EQ(o->turnCount, 2);
    ObstacleDataManager::Instance().Unload();
}

// The name a player reads for an obstacle: its kind's row, else the gem row's (a row without a
// name, or no row for its kind).
TEST(Obstacles, AnObstacleIsNamedByItsKindsRowElseByTheGemRow) {
    Engine::Testing::World world;
    // The tables are shared between tests, so they are emptied in a destructor. It runs on every
    // way out of the test, including the early return of a failed ASSERT. It is declared after the
    // world and is therefore destroyed before it.
    struct Unload {
        ~Unload() {
            GXProto::GemDataManager::Instance().Unload();
            ObstacleDataManager::Instance().Unload();
        }
    } unload;
    // Row B leaves out nm on purpose, and the third kind tested below has no row at all. Both
    // should end at the gem table's DisplayName, whereas only row A supplies a name of its own.
    TableRows::Reload(CharacterGemDataManager::Instance(),
                      R"([{"ObstacleID": "A", "ObstacleType": "CharacterGem_Basic", "nm": "Crate"},
                          {"ObstacleID": "B", "ObstacleType": "CharacterGem_Stuck"}])");
    TableRows::Reload(GXProto::GemDataManager::Instance(),
                      R"([{"GemID": "GX_Obstacle", "BlockColor": "Obstacle", "DisplayName": "Obstacle"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    const struct {
        const char* name;
        GXProto::ObstacleType type;
        const char* shown;
    } cases[] = {
        {"a named row", GXProto::ObstacleType::CharacterGem_Basic, "Crate"},
        {"a row without a name", GXProto::ObstacleType::CharacterGem_Stuck, "Obstacle"},
        {"no row for the kind", GXProto::ObstacleType::CharacterGem_Spreader, "Obstacle"},
    };
    int col = 0;
    for (const auto& c : cases) {
        // Each case gets a column of its own. The board is three wide, which is just enough for
        // the three cases; a fourth would need a wider picture.
        PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, col++, 0, 1);
        ASSERT_NE(o, nullptr) << c.name;
        o->gemType = GXProto::GemType::Obstacle;
        // The kind is set after the block was placed, so the name has to be looked up when it is
        // asked for, and not kept from the time of placing.
        o->obstacleType = c.type;
        EXPECT_EQ(o->GetDisplayName(), c.shown) << c.name;
    }
}

// A cell whose end-of-turn hook places an obstacle in the cell beside it.
class PlacingCell : public GXProto::PZGameGridCell {
public:
    // Places its obstacle once, although the hook runs at every turn's end: the pointer doubles as
    // the mark that it is done. The target is one column to the right, so the cell must not stand
    // in the last column.
    void OnEndTurn(bool) override {
        if (!placed) {
            placed = CollapseTest::PlaceObstacle(board.Get(), gridColumn + 1, gridRow, 1);
        }
    }
    PZGameBlockObstacle* placed = nullptr;
};

// The cell in the top left corner makes an obstacle while the board is telling its pieces that the
// turn has ended. One already on the board counts that turn, the new one starts with the next.
// After two turns the new one stands at 1; counting from the turn it was made in would put it a
// turn ahead.
TEST(Obstacles, ABlockMadeByACellsEndOfTurnHookSitsThatTurnOut) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* before = CollapseTest::PlaceObstacle(board, 2, 2, 1);
    Engine::GameObject* templateObject = Engine::GameObject::Create("GridCell_Placing");
    templateObject->AddComponent<PlacingCell>();
    // The board makes its own instance from the template, so the test needs the returned cell and
    // not the template's component. The cast yields null if the instance is not a PlacingCell,
    // which the assertion catches.
    auto* cell = dynamic_cast<PlacingCell*>(
        board->InstantiateGridCellPrefab(templateObject->GetComponent<GXProto::PZGameGridCell>(), 0, 0, 0, false));
    ASSERT_NE(cell, nullptr);
    board->OnEndTurn(true);
    ASSERT_NE(cell->placed, nullptr);
    EXPECT_EQ(before->turnCount, 1);
    EXPECT_EQ(cell->placed->turnCount, 0) << "made during the turn's end: not told of it";
    board->OnEndTurn(true);
    EXPECT_EQ(cell->placed->turnCount, 1);
}

// The parsed text must equal the dsc column exactly. The full description is only searched, once
// for that text and once for the word that must not appear in it; npos means not found.
TEST(Obstacles, ACharacterGemsDescriptionHasNoPlaceholderPrefix) {
    Engine::Testing::World world;
    TableRows::Reload(CharacterGemDataManager::Instance(),
                      R"([{"ObstacleID": "G", "ObstacleType": "CharacterGem_Basic", "dsc": "Hits back"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    o->obstacleType = GXProto::ObstacleType::CharacterGem_Basic;
    EXPECT_EQ(o->GetParsedDescription(false), "Hits back");
    EXPECT_NE(o->GetDescription(0, false).find("Hits back"), std::string::npos);
    EXPECT_EQ(o->GetDescription(0, false).find("TODO"), std::string::npos);
    CharacterGemDataManager::Instance().Unload();
}

// The obstacle's own text stands where a gem's row description would, and the modifier's text
// follows it.
TEST(Obstacles, AnObstaclesDescriptionIsItsOwnTextThenItsModifiers) {
    Engine::Testing::World world;
    TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
      {"GemID": "GX_Red", "DisplayName": "Red Gem", "BlockColor": "Red"},
      {"GemID": "GX_Obstacle", "DisplayName": "Obstacle", "BlockColor": "Obstacle", "Description": "Row text"}
    ])");
    // The trap affects the opponent, so the wording depends on who is asking: GetDescription(0,
    // ...) expects "Hurts them" and GetDescription(1, ...) expects "Hurts you".
    TableRows::Reload(GXProto::GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Trap", "ValidGemIDs": "GX_Obstacle", "AffectedPlayer": "Opponent",
       "Description_AffectsSelf": "Hurts you", "Description_AffectsOpponent": "Hurts them"}
    ])");
    TableRows::Reload(CharacterGemDataManager::Instance(),
                      R"([{"ObstacleID": "G", "ObstacleType": "CharacterGem_Basic", "dsc": "Hits back"}])");
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* character = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    // This one keeps the kind it was placed with, for which the character table has no row. That
    // makes it the case with a modifier and no text of its own.
    PZGameBlockObstacle* unnamed = CollapseTest::PlaceObstacle(board, 1, 0, 1);
    character->obstacleType = GXProto::ObstacleType::CharacterGem_Basic;
    ASSERT_EQ(character->gemType, GemType::Obstacle);
    EXPECT_EQ(character->GetDescription(0, false), "Hits back") << "no row text beside the obstacle's own";
    // The modifier must be accepted before the texts can be compared. Its row lists GX_Obstacle as
    // a valid gem, which is the row these obstacles belong to.
    ASSERT_TRUE(character->SetGemModifier(GemModifier::Trap, {}, {}, 0, true));
    ASSERT_TRUE(unnamed->SetGemModifier(GemModifier::Trap, {}, {}, 0, true));
    EXPECT_EQ(character->GetDescription(0, false), "Hits back\n\nHurts them");
    EXPECT_EQ(character->GetDescription(1, false), "Hits back\n\nHurts you");
    EXPECT_EQ(unnamed->GetDescription(0, false), "Hurts them") << "an obstacle without a text of its own";
    CharacterGemDataManager::Instance().Unload();
    GXProto::GemModifierDataManager::Instance().Unload();
    GXProto::GemDataManager::Instance().Unload();
}

// Starts with three layers to show that ForceRemove does not wear them down one at a time: a
// single call empties the cell. It is still counted and reported like a removal by hits.
TEST(Obstacles, ASelfRemovalPassesTheRuleAndIsTallied) {
    Engine::Testing::World world;
    CollapseTest::Recorder recorder;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &recorder);
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 0, 0, 3);
    // Destroy type None is refused as a hit...
    EXPECT_FALSE(o->DestroyBlock(nullptr, 0, nullptr, DestroyType::None, false));
    EXPECT_EQ(board->Picture(), "o../.../...");
    // ...but the obstacle's own removal goes through, with its tallies, and the rule stands after.
    EXPECT_TRUE(o->ForceRemove(nullptr, 0, false));
    EXPECT_EQ(board->Picture(), ".../.../...");
    EXPECT_EQ(board->GetDestroyedBlockCount(GemType::Obstacle, GXProto::ObstacleType::None), 1);
    EXPECT_EQ(recorder.Count("board level obstacle cleared 0 0 None"), 1);
    // The first obstacle is gone, so a second one is asked. It must still refuse None, which shows
    // that letting the removal through did not loosen the rule for other obstacles.
    PZGameBlockObstacle* next = CollapseTest::PlaceObstacle(board, 1, 0, 1);
    EXPECT_FALSE(next->CanBeDestroyed(DestroyType::None, GemType::None));
}

// Goes through the templates by name and checks that each can be loaded and carries the component
// the board needs. The obstacles are blocks and the second list is grid cells, so the two are
// looked for under different paths and with different components.
TEST(Obstacles, TheLevelScenesTemplatesCarryEachKind) {
    Engine::Testing::World world;
    // Has to come before the first Load, since the lookups below depend on the templates being
    // registered.
    CollapseTest::RegisterObstacleTemplates();
    for (const char* kind : {"Crate", "Coconut", "HoneyJar", "SnowGlobe", "Vase", "Barrel", "Birdhouse", "Moving", "Jelly",
                             "Pump", "Billboard", "Stone", "Rocket", "Missiles", "Oyster", "Mole", "Safe", "MagicHat",
                             "Potion", "EasterEgg", "SodaBottles", "RotatorPiece", "Fish", "Soap"}) {
        Engine::GameObject* object = Engine::Resources::Load(std::string("Prefabs_GX/Battle/Blocks/Obstacle_") + kind);
        // Stops at the first missing template, because the lines after it read through the
        // pointer. The name in the message tells which one it was.
        ASSERT_NE(object, nullptr) << kind;
        const auto* o = object->GetComponent<PZGameBlockObstacle>();
        ASSERT_NE(o, nullptr) << kind;
        EXPECT_EQ(o->gemType, GemType::Obstacle) << kind;
        EXPECT_EQ(o->blockType, GXProto::PZGameBlock::BlockType::Obstacle) << kind;
    }
    const auto* crate = Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Obstacle_Crate")->GetComponent<PZGameBlockObstacle>();
    EXPECT_TRUE(crate->destroyedByAdjacentMatch_Orthogonal);
    for (const char* kind : {"Wall", "Bubble", "Cage", "Ivy", "Group", "Rotator"}) {
        Engine::GameObject* object = Engine::Resources::Load(std::string("Prefabs_GX/Battle/GridCells/GridCell_") + kind);
        ASSERT_NE(object, nullptr) << kind;
        EXPECT_NE(object->GetComponent<GXProto::PZGameGridCell>(), nullptr) << kind;
    }
    const auto* cage = Engine::Resources::Load("Prefabs_GX/Battle/GridCells/GridCell_Cage")->GetComponent<GXProto::PZGameGridCell>();
    EXPECT_TRUE(cage->destroyedByAdjacentMatches_Orthogonal);
    // A cage starts with one layer, and like the crate it is open to orthogonal matches, so a
    // single match beside it is meant to count.
    EXPECT_EQ(cage->CurrCounter(), 1);
}

// Two conditions have to hold together: destroyWhenAtBottom is set and the block's cell is in the
// last row. Rows count from the top, so on this board row 0 is the top and row 2 the bottom.
TEST(Obstacles, InputWaitsForAFallingObstacleOnlyInTheBottomRowWhenItGoesThere) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture(".../.../...");
    PZGameBlockObstacle* top = CollapseTest::PlaceObstacle(board, 0, 0, 1);
    PZGameBlockObstacle* bottom = CollapseTest::PlaceObstacle(board, 0, 2, 1);
    // Being in the bottom row is not enough by itself while the flag is off. The next pair of
    // checks shows that the flag alone does not do it either.
    EXPECT_FALSE(bottom->ShouldBlockInputWhileFalling());
    top->destroyWhenAtBottom = bottom->destroyWhenAtBottom = true;
    EXPECT_FALSE(top->ShouldBlockInputWhileFalling());
    EXPECT_TRUE(bottom->ShouldBlockInputWhileFalling());
}

// The middle column holds the obstacle above two reds. Tapping them empties rows 1 and 2, the
// obstacle falls from row 0 to row 2, and a separate pass collects it there. All of that has to
// count as a single turn.
TEST(Obstacles, AnObstacleThatReachesTheBottomRowOfATapBoardIsCollectedAfterTheDrop) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("G.G/BRB/YRY");
    CollapseTest::Recorder host;
    GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
    PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 1, 0, 1);
    ASSERT_NE(o, nullptr);
    o->destroyWhenAtBottom = true;
    EXPECT_FALSE(board->CheckForBottomDestroyedBlocks()) << "not in the bottom row yet";
    std::vector<DestroyType> destroyed;
    // Keeps the real type only for this obstacle and records None for other blocks. The count of
    // ReachedBottom further down can therefore come from the obstacle alone.
    driver->onBlockDestroyed.Subscribe(
        [&](GXProto::PZGameBlock* b, DestroyType type, bool) { destroyed.push_back(b == o ? type : DestroyType::None); });
    // A raw pointer would not show that the object is gone. This reference tests false once its
    // object has been destroyed.
    Engine::Ref<PZGameBlockObstacle> kept(o);
    // The two reds under it go; it falls into the bottom row and is collected there.
    driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
    bool collecting = false;
    ASSERT_TRUE(world.StepUntil([&] {
        // The collecting state has passed by the time the driver is ready again, so it is noted at
        // every step on the way. Looking only at the end would miss it.
        collecting = collecting || driver->GetPuzzleState() == GXProto::PZGame::PuzzleState::BottomDestroy;
        return driver->GetPuzzleState() == GXProto::PZGame::PuzzleState::Ready;
    }, 3000));
    EXPECT_TRUE(collecting);
    EXPECT_FALSE(kept) << "collected";
    // A plain board tells the host of the collection's match itself, as of any pass's match.
    EXPECT_EQ(host.destroyedMatches, 2) << "the tapped group and the collection";
    EXPECT_EQ(std::count(destroyed.begin(), destroyed.end(), DestroyType::ReachedBottom), 1);
    EXPECT_EQ(driver->GetTurnCount(), 1);
    EXPECT_EQ(host.cascades, std::vector<int>{0}) << "one move, one turn";
    EXPECT_FALSE(board->CheckForBottomDestroyedBlocks());
}

// The board may not call the drop finished while an obstacle that goes at the bottom is still on
// its way there, as it has yet to be collected. The driver's count of blocking blocks carries
// this: it is 1 during the fall and must be back at 0 by either road.
TEST(Obstacles, ATapBoardsDropEndsOnlyOnceAnObstacleFallingIntoTheBottomRowHasLanded) {
    // It lands by falling frame by frame, or has its fall finished at once.
    for (const bool finishAtOnce : {false, true}) {
        Engine::Testing::World world;
        GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("GYG/R.R/Y.Y");
        CollapseTest::Recorder host;
        GXProto::PZGame* driver = CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &host);
        // An obstacle over the empty middle column falls two rows into the bottom one.
        GXProto::PZGameBlock* yellow = board->GetGridCell(1, 0)->block.Get();
        // The pointer was fetched beforehand because the cell no longer leads to the block after
        // this line. The cell is emptied first, then the board lets go of the block, and only then
        // is its object destroyed, so neither is left holding a dead block.
        board->PlaceBlockInGridCell(nullptr, board->GetGridCell(1, 0), false, false);
        board->RemoveBlock(yellow);
        Engine::Object::DestroyImmediate(yellow->gameObject());
        PZGameBlockObstacle* o = CollapseTest::PlaceObstacle(board, 1, 0, 1);
        ASSERT_NE(o, nullptr);
        o->destroyWhenAtBottom = true;
        board->DropBlocks(false, false, false, false, true);
        // The obstacle belongs to its new cell as soon as the drop is set up, while its picture is
        // still falling. The cell alone thus cannot tell that it has landed, which is why the
        // count is checked as well.
        ASSERT_EQ(o->gridCell.Get(), board->GetGridCell(1, 2));
        EXPECT_EQ(driver->GetBlockingFallingBlockCount(), 1);
        EXPECT_FALSE(board->IsDoneDroppingBlocks(true, true)) << "the landing is awaited even without its animation";
        if (finishAtOnce) {
            o->FinishFalling();
            EXPECT_TRUE(board->IsDoneDroppingBlocks(true, true)) << "finished at once, it holds nothing back";
        } else {
            // Steps the world until the board reports the end by itself. The limit of 600 steps
            // turns a fall that never ends into a failure instead of a hang.
            ASSERT_TRUE(world.StepUntil([&] { return board->IsDoneDroppingBlocks(true, true); }, 600));
        }
        EXPECT_FALSE(o->IsDropping());
        EXPECT_EQ(driver->GetBlockingFallingBlockCount(), 0);
        // A swap board never waits for it, once the refill has landed.
        ASSERT_TRUE(world.StepUntil([&] { return board->IsDoneDroppingBlocks(false, true); }, 600));
        driver->gameMode = GXProto::PZGame::GameMode::Swap2ToMatch3;
        // Put back on the list by hand so that there is something to wait for. Were the count
        // still 0, the check below would pass without showing anything about swap boards.
        driver->AddBlockingFallingBlock(o);
        EXPECT_TRUE(board->IsDoneDroppingBlocks(true, true));
    }
}

} // namespace
