// The conversion scripts: the conversion text, the shared routine that converts cells one by one
// and the rules by which the members pick their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BoardKit.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/blocks/PZGameBlock.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/LevelPowerScripts.h"
#include "core/OrvRandom.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"

namespace {

using GXProto::GemType;
using GXProto::ObstacleType;
using GXProto::PZGameGridCell;
using Entry = ConvertGemsGXPowerScript::Entry;
using Alternative = ConvertGemsGXPowerScript::Alternative;

// Pieces are split at commas and each is a name with an optional count after a colon. A missing or
// unreadable count becomes 1, so "Red" and "Red:x" both give one red. A piece without a name is
// dropped, as ":3" is, while zero and negative counts are kept as they stand and are left for the
// later steps to deal with.
TEST(Conversions, TheConversionTextReadsEntriesAndCounts) {
    struct Case {
        const char* text;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"Red:2,Blue:1", {{"Red", 2}, {"Blue", 1}}},
        {",Red:1,", {{"Red", 1}}},
        {"Red", {{"Red", 1}}},
        {"Red:x", {{"Red", 1}}},
        {"", {}},
        {":3,,Blue:0", {{"Blue", 0}}},
        {"Red|Blue:3,Obstacle.CharacterGem_Basic:1,Power_ClearLine:-2",
         {{"Red|Blue", 3}, {"Obstacle.CharacterGem_Basic", 1}, {"Power_ClearLine", -2}}},
        {"None:2", {{"None", 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertGemsGXPowerScript::ParseConversionText(c.text), c.entries) << c.text;
    }
}

TEST(Conversions, AlternativesResolveToGemAndObstacleTypes) {
    using Alts = std::vector<std::optional<Alternative>>;
    // With a single spawnable colour the pick behind Power_ClearColor has one possible result, so
    // the expectation below can name it exactly.
    const std::vector<GemType> colours = {GemType::Power_ClearBlue};
    EXPECT_EQ(ConvertGemsGXPowerScript::ResolveAlternatives("Obstacle.CharacterGem_Basic", colours),
              (Alts{Alternative{GemType::Obstacle, ObstacleType::CharacterGem_Basic}}));
    // An alternative of None is a real result, a conversion into no gem, and differs from the
    // nullopt expected further down, which means that no result could be found.
    EXPECT_EQ(ConvertGemsGXPowerScript::ResolveAlternatives("Red.CharacterGem_Basic|None", colours),
              (Alts{Alternative{GemType::Red, ObstacleType::None}, Alternative{GemType::None, ObstacleType::None}}))
        << "the obstacle counts only for an obstacle";
    EXPECT_EQ(ConvertGemsGXPowerScript::ResolveAlternatives("Power_ClearColor", colours),
              (Alts{Alternative{GemType::Power_ClearBlue, ObstacleType::None}}));
    EXPECT_EQ(ConvertGemsGXPowerScript::ResolveAlternatives("Power_ClearColor", {}), (Alts{std::nullopt}))
        << "no spawnable colour: nothing to convert into";
    bool sawHorizontal = false, sawVertical = false;
    // The direction is drawn anew on each call, so one call proves nothing. If both directions are
    // equally likely, 64 draws miss one of them with a chance of 2 in 2^64.
    for (int i = 0; i < 64; ++i) {
        const Alts line = ConvertGemsGXPowerScript::ResolveAlternatives("Power_ClearLine", colours);
        ASSERT_EQ(line.size(), 1u);
        sawHorizontal |= line[0]->gemType == GemType::Power_ClearHorizontal;
        sawVertical |= line[0]->gemType == GemType::Power_ClearVertical;
        EXPECT_TRUE(line[0]->gemType == GemType::Power_ClearHorizontal || line[0]->gemType == GemType::Power_ClearVertical);
    }
    EXPECT_TRUE(sawHorizontal && sawVertical);
    // Names are matched with their case, so "red" is unknown. One unknown name spoils the whole
    // entry: "Crimson|Red" throws although Red alone would resolve.
    for (const char* bad : {"Obstacle.Nope", "red", "Crimson|Red"}) {
        EXPECT_THROW(ConvertGemsGXPowerScript::ResolveAlternatives(bad, colours), std::invalid_argument) << bad;
    }
}

// Collects every journey line logged while the object lives. The subscription captures this, so
// the object must stay where it was built, and the destructor has to give the token back before
// the vector goes away.
struct Lines {
    std::vector<std::string> all;
    int token;
    Lines() { token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { all.push_back(l); }); }
    ~Lines() { Engine::Journey::lineLogged().Unsubscribe(token); }
    bool Has(const std::string& start) const {
        // Searching backwards from position 0 can match only at position 0, which makes this a
        // test for a prefix. Callers can therefore leave out the end of a long line.
        return std::any_of(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    }
};

// Runs the shared routine directly on a board of four columns and two rows, without going through
// a member's own pick of cells. Row 0 is all green and row 1 all black, so a cell that was left
// alone is easy to tell from a converted one.
class ConversionRoutine : public ::testing::Test {
protected:
    Engine::Testing::World world;
    GXProto::GXGameBoard* board = nullptr;
    bool called = false;

    void SetUp() override { board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("GGGG/KKKK"); }
    // A place off the board, an empty cell and a block of type None all read as None here. A test
    // that must tell them apart has to look at the cell itself.
    GemType At(int col, int row) const {
        const PZGameGridCell* cell = board->GetGridCell(col, row);
        return cell && cell->block ? cell->block->gemType : GemType::None;
    }
    // Lists the cells from left to right. The order matters, because the routine hands out its
    // entries along this list: target index and column are the same number.
    GXPowerScript::Targets Row(int row) const {
        GXPowerScript::Targets targets;
        for (int col = 0; col < board->gridWidth; ++col) {
            targets.emplace_back(board->GetGridCell(col, row));
        }
        return targets;
    }
    // Starts the routine and steps the world until the callback has come, so conversions can be
    // checked right after it returns. The flag is reset first, or a second Run in the same test
    // would pass on the first one's callback. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void Run(GXPowerScript::Targets targets, const std::string& text, int multiplier = 1) {
        called = false;
        board->StartRoutine(ConvertGemsGXPowerScript::ConvertGemsCoroutine(
            std::move(targets), text, false, [this] { called = true; }, 0, std::nullopt, multiplier, nullptr));
        ASSERT_TRUE(world.StepUntil([this] { return called; })) << text << ": the caller is released";
    }
};

TEST_F(ConversionRoutine, EntriesTakeTargetsInOrderAndLeaveTheRest) {
    Lines lines;
    // Red:2 takes columns 0 and 1 and Blue:1 takes column 2. The shares add up to three, which is
    // also the count in the logged line, and column 3 is never reached.
    Run(Row(0), "Red:2,Blue:1");
    EXPECT_EQ(At(0, 0), GemType::Red);
    EXPECT_EQ(At(1, 0), GemType::Red);
    EXPECT_EQ(At(2, 0), GemType::Blue);
    EXPECT_EQ(At(3, 0), GemType::Green) << "past the last entry's share";
    EXPECT_TRUE(lines.Has("power convert Red:2,Blue:1 converted=3"));
    Run(Row(1), "");
    EXPECT_EQ(At(0, 1), GemType::Black) << "an empty text converts nothing and still calls back";
}

TEST_F(ConversionRoutine, ADataErrorIsLoggedAndStillReleasesTheCaller) {
    Lines lines;
    // The first entry converts column 0 before the second one fails on its unknown obstacle name.
    // What was converted stays converted, and the closing line still reports it with converted=1.
    Run(Row(0), "Red:1,Obstacle.Nope:1,Blue:1");
    EXPECT_EQ(At(0, 0), GemType::Red);
    EXPECT_EQ(At(1, 0), GemType::Green);
    EXPECT_EQ(At(2, 0), GemType::Green) << "the conversions end at the error";
    EXPECT_TRUE(lines.Has("power error convert"));
    EXPECT_TRUE(lines.Has("power convert Red:1,Obstacle.Nope:1,Blue:1 converted=1"));
}

TEST_F(ConversionRoutine, SkippedTargetsUseUpTheirPlaceAndTheirDelayIndex) {
    auto* effects = Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    // The list is read by target index: 30 seconds for index 0 and none for indexes 1 and 2. If
    // the skipped target did not advance the index, the first real cell would wait 30 seconds.
    effects->BetweenConvertGemsDelay = {30.0f, 0.0f, 0.0f};
    // Not a cell, then a cell: the second target waits its own index's delay, not the first's.
    GXPowerScript::Targets targets = {std::any(7), std::any(board->GetGridCell(1, 0)), std::any(board->GetGridCell(2, 0))};
    called = false;
    board->StartRoutine(ConvertGemsGXPowerScript::ConvertGemsCoroutine(targets, "Red:2,Blue:1", false,
                                                                       [this] { called = true; }, 0, std::nullopt, 1,
                                                                       nullptr));
    // Steps a fixed second instead of using Run, so that a wait of 30 seconds shows up as a
    // missing callback.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(At(1, 0), GemType::Red);
    EXPECT_EQ(At(2, 0), GemType::Blue) << "the skipped target still used up one place of Red:2";
    // With multiplier 0 a None entry does nothing and spends no delay.
    effects->BetweenConvertGemsDelay = {30.0f};
    called = false;
    // Works on row 1, since the first half has already changed row 0. The cell must still be black
    // afterwards: the entry neither clears the block nor holds up the callback.
    board->StartRoutine(ConvertGemsGXPowerScript::ConvertGemsCoroutine(Row(1), "None:2", false, [this] { called = true; },
                                                                       0, std::nullopt, 0, nullptr));
    world.StepSeconds(1.0f);
    EXPECT_TRUE(called);
    EXPECT_EQ(At(0, 1), GemType::Black);
}

TEST_F(ConversionRoutine, AnObstacleReplacesTheBlockOnTheBoardOnlyWhenItHasATemplate) {
    auto* sprites = Engine::GameObject::Create("Sprites")->AddComponent<GXProto::SharedSpritesHolderGX>();
    auto* obstacleTemplate =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Obstacle")->GetComponent<GXProto::PZGameBlock>();
    // Only one usable template is given. CharacterGem_Basic finds it and CharacterGem_Stuck does
    // not, which separates the first two entries of the text below.
    sprites->ObstaclePrefabs = {Engine::Ref<GXProto::PZGameBlock>(), Engine::Ref<GXProto::PZGameBlock>(obstacleTemplate)};
    // Kept to compare addresses after the run. The block may be gone by then, so this pointer must
    // not be followed any more.
    GXProto::PZGameBlock* old = board->GetGridCell(0, 0)->block.Get();
    GXProto::PZGameBlock* leaving = board->GetGridCell(2, 0)->block.Get();
    // The third entry asks for the obstacle that does have a template, so this flag alone can keep
    // the block at column 2 in place.
    leaving->isBeingDestroyed = true;
    Run(Row(0), "Obstacle.CharacterGem_Basic:1,Obstacle.CharacterGem_Stuck:1,Obstacle.CharacterGem_Basic:1");
    const GXProto::PZGameBlock* now = board->GetGridCell(0, 0)->block.Get();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, old);
    EXPECT_EQ(now->gemType, GemType::Obstacle);
    EXPECT_EQ(std::count_if(board->blocks.begin(), board->blocks.end(), [&](const auto& b) { return b.Get() == old; }), 0)
        << "the replaced block is off the board";
    EXPECT_EQ(At(1, 0), GemType::Green) << "no template for that obstacle: the cell stays";
    EXPECT_EQ(board->GetGridCell(2, 0)->block.Get(), leaving) << "a block on its way out is not replaced";
}

// The members' picks, by their parameters.
class ConversionPicks : public ::testing::Test {
protected:
    Engine::Testing::World world;
    // Pick creates the members by name, so they have to be registered before any test body runs.
    void SetUp() override { GXPowerScripts::RegisterAll(); }
    // Asks a member for its targets without triggering it, so the board stays unchanged and one
    // test can try several members in turn. Places are given as column, then row, in the order the
    // member returned them.
    static std::vector<std::pair<int, int>> Pick(const char* script, AbilityTriggerScript::ParameterValues values) {
        auto made = AbilityTriggerScriptRegistry::Create(script);
        auto* power = dynamic_cast<GXPowerScript*>(made.get());
        EXPECT_NE(power, nullptr) << script;
        std::vector<std::pair<int, int>> places;
        // ASSERT macros work only in functions returning void, so the failed cast is recorded
        // above and then left by hand, before the null pointer is used.
        if (!power) {
            return places;
        }
        for (const std::any& target : power->GetTargets(values)) {
            // The cast needs exactly this pointer type and throws on anything else, so a member
            // returning some other kind of target fails the test.
            const PZGameGridCell* cell = std::any_cast<PZGameGridCell*>(target);
            places.emplace_back(cell->gridColumn, cell->gridRow);
        }
        return places;
    }
    // What a slot means depends on the member. The second minimum is the gem to convert into for
    // ConvertGemsRandom, but the colour to look for in ConvertGemsByColor, which takes its new gem
    // from the second maximum.
    static AbilityTriggerScript::ParameterValues Values(int val0, std::any min0 = {}, std::any min1 = {},
                                                        std::any max1 = {}) {
        AbilityTriggerScript::ParameterValues values;
        values.vals[0] = val0;
        values.minVals[0] = std::move(min0);
        values.minVals[1] = std::move(min1);
        values.maxVals[1] = std::move(max1);
        return values;
    }
    using Places = std::vector<std::pair<int, int>>;
    // Drawn cells come in random order, so they are sorted before comparing. Duplicates are kept,
    // so a cell drawn twice still fails the comparison.
    static Places Sorted(Places places) {
        std::sort(places.begin(), places.end());
        return places;
    }
};

TEST_F(ConversionPicks, PoolsOfTheMembers) {
    // Eight places with seven blocks: plain colours at (0,0), (2,0), (2,1) and (3,1), line pieces
    // at (1,0) and (0,1), another piece at (1,1) and nothing at (3,0).
    CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RvB./hoRG");
    const std::string none;
    // Only colour gems, drawn without repeats and no more than the board holds.
    EXPECT_EQ(Sorted(Pick("ConvertGemsRandom", Values(9, {}, std::string("Blue")))),
              (Places{{0, 0}, {2, 0}, {2, 1}, {3, 1}}));
    EXPECT_EQ(Pick("ConvertGemsRandom", Values(0, {}, std::string("Blue"))).size(), 0u);
    // The number of cells comes from the text, 2 + 1 = 3, and not from the first value, which is 0
    // here.
    EXPECT_EQ(Sorted(Pick("ConvertGems", Values(0, std::string("Red:2,Blue:1")))).size(), 3u);
    // By colour shares a bit: Power_ClearLine takes both line pieces; None takes any block.
    EXPECT_EQ(Sorted(Pick("ConvertGemsByColor", Values(9, {}, std::string("Power_ClearLine"), std::string("Red")))),
              (Places{{0, 1}, {1, 0}}));
    EXPECT_EQ(Pick("ConvertPowerGemsByPowerGems", Values(9, {}, none, std::string("Red"))).size(), 7u);
    // Exact colour: only plain reds.
    EXPECT_EQ(Sorted(Pick("ConvertColorGems", Values(9, {}, std::string("Red"), std::string("Blue")))),
              (Places{{0, 0}, {2, 1}}));
}

TEST_F(ConversionPicks, NeighboursOfSeedsOrAnyColourGem) {
    CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("GRG./KGGB");
    // Next to the red at B1: A1, C1 and B2 (the only colour gems around it).
    EXPECT_EQ(Sorted(Pick("ConvertGemsNextTo", Values(0, std::string("Blue:3"), std::string("Red")))),
              (Places{{0, 0}, {1, 1}, {2, 0}}));
    // Nine are asked for, but the board holds seven gems, so the pick ends at seven.
    EXPECT_EQ(Pick("ConvertGemsNextTo", Values(0, std::string("Blue:9"), std::string("Purple"))).size(), 7u)
        << "no seed: any colour gem";
    // Between the first two colons stands "2,Green", which is not a number, so the count falls to
    // nothing instead of to 2.
    EXPECT_TRUE(Pick("ConvertGemsNextTo", Values(0, std::string("Blue:2,Green:1"), std::string("Red"))).empty())
        << "the count is the text between the first two colons";
    EXPECT_TRUE(Pick("ConvertGemsNextTo", Values(0, 5, std::string("Red"))).empty()) << "no text, no count";
}

TEST_F(ConversionPicks, AnAreaOfTheBoardRowByRow) {
    std::string picture;
    for (int row = 0; row < 9; ++row) {
        picture += (row ? "/" : "") + std::string("RGBYPKWRG");
    }
    CollapseTest::BoardFromPicture<GXProto::GXGameBoard>(picture);
    // The corner is drawn at random, so the limits are checked over many draws. On nine by nine
    // cells, an area 2 wide and 3 high can start at column 9 - 2 = 7 and row 9 - 3 = 6 at the
    // furthest.
    for (int draw = 0; draw < 40; ++draw) {
        AbilityTriggerScript::ParameterValues values = Values(2);
        values.vals[1] = 3;
        const Places places = Pick("ConvertAreaRandom", values);
        // Has to stop the test on a wrong size, since front() below must not be called on an empty
        // list.
        ASSERT_EQ(places.size(), 6u) << ::testing::PrintToString(places);
        const auto [c0, r0] = places.front();
        EXPECT_LE(c0, 7);
        EXPECT_LE(r0, 6);
        // Compared unsorted on purpose: the cells must come row by row from the corner, as
        // conversion entries are handed out in target order.
        EXPECT_EQ(places, (Places{{c0, r0}, {c0 + 1, r0}, {c0, r0 + 1}, {c0 + 1, r0 + 1}, {c0, r0 + 2}, {c0 + 1, r0 + 2}}));
    }
    AbilityTriggerScript::ParameterValues wide = Values(11);
    wide.vals[1] = 1;
    EXPECT_EQ(Pick("ConvertAreaRandom", wide).size(), 9u) << "wider than the board: the cells outside are left out";
}

} // namespace

#include "PlayKit.h"
#include "collapse/board/tables/GemDataManager.h"
#include "support/TableRows.h"

namespace {

// Keeps every block it is told about, in order and with repeats, so that a conversion announced
// twice leaves two elements.
struct ConversionEars : CollapseTest::Recorder {
    void OnConvertBlock(GXProto::PZGameBlock* block) override { converted.push_back(block); }
    std::vector<GXProto::PZGameBlock*> converted;
};

// Whoever turns a piece into another (a power through the level board, a line piece's own turn, the
// fill's forced colour), the host hears of it once.
TEST(Conversions, EachConversionIsHeardOnce) {
    using GXProto::GemType;
    // Each convert function returns the block the host should have heard of, which lets one check
    // serve all three ways.
    struct Case {
        const char* name;
        std::function<GXProto::PZGameBlock*(GXProto::GXGameBoard&)> convert;
    };
    const Case cases[] = {
        {"a power converts through the level board",
         [](GXProto::GXGameBoard& board) {
             // The block is converted in place: the same pointer is expected in the host's list
             // after its colour has changed.
             GXProto::PZGameBlock* b = board.GetGridCell(0, 0)->block.Get();
             board.ConvertGem(b, GemType::Blue, GXProto::PZGameBlock::DestroyType::Ability);
             return b;
         }},
        {"a piece changes its own kind",
         [](GXProto::GXGameBoard& board) {
             GXProto::PZGameBlock* b = board.GetGridCell(1, 0)->block.Get();
             b->ChangeGemType(GemType::Power_ClearVertical);
             return b;
         }},
        {"the fill's forced colour",
         [](GXProto::GXGameBoard& board) {
             board.GetGridCell(2, 2)->SetBlock(nullptr);
             // The block does not exist before this call, so the expected pointer can only come
             // from its return value.
             return board.SpawnBlock(2, 2, 0, 0, "", GemType::Yellow, false, nullptr, "", false, true);
         }},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        TableRows::Reload(GXProto::GemDataManager::Instance(), R"([
          {"GemID": "GX_Yellow", "DisplayName": "Yellow Gem", "Points": 10, "BlockColor": "Yellow", "MultipliedChance": 0}
        ])");
        GXProto::GXGameBoard* board = CollapseTest::BoardFromPicture<GXProto::GXGameBoard>("RRG/GYP/BP.", ", \"maxMoves\": 3");
        ConversionEars ears;
        // The host is attached after the board is built, so the list starts empty and holds only
        // what the case itself converts.
        CollapseTest::PlayingDriver(GXProto::PZGame::GameMode::Tap1ToMatch2, board, &ears);
        GXProto::PZGameBlock* converted = c.convert(*board);
        ASSERT_NE(converted, nullptr) << c.name;
        // One comparison covers three failures: an empty list if nothing was announced, a second
        // element if it was announced twice, and a different pointer if the wrong block was named.
        EXPECT_EQ(ears.converted, (std::vector<GXProto::PZGameBlock*>{converted})) << c.name;
        // The gem table is a shared instance that outlives this case's world, so its one-row
        // content is dropped before the next case or test.
        GXProto::GemDataManager::Instance().Unload();
    }
}

} // namespace
