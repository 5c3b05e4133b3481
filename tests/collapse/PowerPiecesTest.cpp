// Power pieces on the level board: which group earns which piece and where, a group's combined
// effect and dominant piece, firing once, and the clear sequences with their order and timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CollapseTables.h"
#include "PlayKit.h"
#include "battle/ui/BattleStageComponents.h"
#include "characters/visuals/components/VFXManagerVRN.h"
#include "collapse/board/blocks/GXGameBlock.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/EffectTemplates.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/fx/FXTimedComponents.h"
#include "content/fx/ParticleCanvasController.h"
#include "engine/components/Animator.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

namespace {

using GXProto::GemMatch;
using GXProto::GemType;
using GXProto::GXGameBlock;
using GXProto::GXGameBoard;
using GXProto::PZGame;
using PET = GXGameBlock::PowerEffectType;
using State = PZGame::PuzzleState;
using CollapseTest::Recorder;

// A level board of the picture (a level board's file names its move limit).
GXGameBoard* Level(const std::string& picture) {
    // Rows are separated by '/', and columns and rows both count from 0: in "GvY/BRP/YGB" the v
    // stands at column 1, row 0. The second argument is a further field for the board's text,
    // hence its leading comma.
    return CollapseTest::BoardFromPicture<GXGameBoard>(picture, ", \"maxMoves\": -1");
}

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += "\n" + l;
    }
    return out;
}

// Answers null for a position without a cell, for an empty cell and for a block of another class,
// because dynamic_cast of a null pointer gives null. Callers that use the result at once rely on
// the picture having put a block there.
GXGameBlock* At(GXGameBoard* board, int col, int row) {
    auto* cell = board->GetGridCell(col, row);
    return cell ? dynamic_cast<GXGameBlock*>(cell->block.Get()) : nullptr;
}

// The cells become the match's entries in the order given, and that order matters below: among
// pieces of equal rank the first entry leads, and a group is destroyed in its entries' order. The
// positions must have cells.
std::shared_ptr<GemMatch> MatchOf(GXGameBoard* board, const std::vector<std::pair<int, int>>& cells) {
    auto match = std::make_shared<GemMatch>(false);
    for (const auto& [c, r] : cells) {
        match->Add(board->GetGridCell(c, r));
    }
    return match;
}


// The gem rows: plain gems and the pieces (a piece is spawned by its gem row).
constexpr std::string_view kRows = R"([
  {"GemID": "GX_Red", "Points": 10, "BlockColor": "Red"},
  {"GemID": "GX_Blue", "Points": 10, "BlockColor": "Blue"},
  {"GemID": "GX_Green", "Points": 10, "BlockColor": "Green"},
  {"GemID": "GX_Yellow", "Points": 10, "BlockColor": "Yellow"},
  {"GemID": "GX_Purple", "Points": 10, "BlockColor": "Purple"},
  {"GemID": "GX_ClearVertical", "Points": 50, "BlockColor": "Power_ClearVertical"},
  {"GemID": "GX_ClearHorizontal", "Points": 50, "BlockColor": "Power_ClearHorizontal"},
  {"GemID": "GX_ClearArea", "Points": 50, "BlockColor": "Power_ClearArea"},
  {"GemID": "GX_ClearRed", "Points": 50, "BlockColor": "Power_ClearRed", "BlockSubColor": "Red"},
  {"GemID": "GX_ClearBlue", "Points": 50, "BlockColor": "Power_ClearBlue", "BlockSubColor": "Blue"}
])";

// The gem rows for a case that makes its own world.
struct GemRows {
    // The gem table is one shared instance, so its rows are loaded and unloaded with this object.
    // The tests declare it before their world; locals go in reverse order, so the rows are still
    // loaded while the world is taken down.
    GemRows() { TableRows::Reload(GXProto::GemDataManager::Instance(), kRows); }
    ~GemRows() { GXProto::GemDataManager::Instance().Unload(); }
};

// For each picture the red group is tapped and the board runs until Ready; the piece is then
// checked twice, from the journey line written when it was made and from the block found on the
// settled board. Sizes tried are 4 (no piece), 5 and 6 (a line piece), 7 and 9 (an area piece) and
// 10 (a piece of the group's colour).
TEST(PowerPieces, TheGroupsSizeChoosesThePieceAndItTakesTheTappedCellOnceItsBlockIsGone) {
    GemRows rows;
    struct Case {
        const char* picture;
        int tapColumn;
        GemType piece;  // None: the draw decides a line piece's direction
    };
    const Case cases[] = {
        {"RRRR/BGYP", 1, GemType::Power_ClearArea},  // 4: no piece (checked below)
        {"RRRRR/BGYPB", 2, GemType::None},
        {"RRRRRR/BGYPBG", 0, GemType::None},
        {"RRRRRRR/BGYPBGY", 3, GemType::Power_ClearArea},
        {"RRRRRRRRR/BGYPBGYPB", 8, GemType::Power_ClearArea},
        {"RRRRRRRRR/RBGYPBGYP", 4, GemType::Power_ClearRed},
    };
    for (const Case& c : cases) {
        Engine::Testing::World caseWorld;
        GXGameBoard* board = Level(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        const std::string text = c.picture;
        // The number of R letters is the group's size because the reds of each picture touch. In
        // the last picture nine stand in row 0 and one below column 0, so n is 10, one more than
        // in the case before it, and the piece changes from area to colour.
        const int n = int(std::count(text.begin(), text.end(), 'R'));
        GemType expected = c.piece;
        if (n >= 5 && n <= 6) {
            // RuleStream hands out the board's own stream; this copy is drawn from instead, so the
            // board's next number stays unused. The copy has to be made before the tap, which
            // takes the real draw. A draw of 0.62 gives 62, above 50, so vertical; 0.31 gives 31,
            // so horizontal.
            Engine::RandomStream copy = board->RuleStream();
            expected =
                copy.NextFloat() * 100 > 50 ? GemType::Power_ClearVertical : GemType::Power_ClearHorizontal;
        }
        driver->OnGridCellClick(board->GetGridCell(c.tapColumn, 0), 0);
        ASSERT_TRUE(caseWorld.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 3000)) << c.picture;
        if (n < 5) {
            EXPECT_EQ(host.Count("board level piece"), 0) << c.picture;
            continue;
        }
        ASSERT_EQ(host.Count("board level piece"), 1) << c.picture << Join(host.lines) << " " << board->Picture();
        // The line names the cell where the piece was made, the tapped one in row 0. Where the
        // block stands once the board is Ready can be another row, so it is looked for down the
        // tapped column instead of at row 0.
        const std::string line = "board level piece " + Engine::EnumToString(expected) + " " +
                                 std::to_string(c.tapColumn) + " 0";
        EXPECT_NE(std::find(host.lines.begin(), host.lines.end(), line), host.lines.end()) << line;
        // The piece fell with its column.
        GXGameBlock* piece = nullptr;
        for (int r = 0; r < board->gridHeight && !piece; ++r) {
            GXGameBlock* b = At(board, c.tapColumn, r);
            piece = b && GXProto::GemTypeExtension::IsPowerGem(b->gemType) ? b : nullptr;
        }
        ASSERT_NE(piece, nullptr) << c.picture;
        EXPECT_EQ(piece->gemType, expected) << board->Picture();
        EXPECT_EQ(piece->powerEffectType, GXGameBlock::GetPowerEffectType(expected));
        if (expected == GemType::Power_ClearRed) {
            EXPECT_EQ(piece->clearedColor, GemType::Red) << "from the gem row's sub colour";
        }
    }
}

TEST(PowerPieces, AGroupsCombinedEffectAndItsDominantPiece) {
    GemRows rows;
    struct Case {
        std::vector<GemType> pieces;
        PET type;
        int dominant;  // index in the group
        const char* combo;
    };
    const GemType V = GemType::Power_ClearVertical, H = GemType::Power_ClearHorizontal, A = GemType::Power_ClearArea,
                  C = GemType::Power_ClearRed;
    // The table holds the ranking: a colour piece leads an area piece, an area piece leads a line
    // piece, and among equals the first entry leads. So {H, A} is led by entry 1 and {A, C, C} by
    // entry 1, the first of its two colour pieces. Beside a colour piece the higher-ranking
    // partner sets the effect: {C, A, V} gives ColorIntoAreaClear, not ColorIntoLineClear.
    const Case cases[] = {
        {{V}, PET::ClearVertical, 0, nullptr},
        {{H}, PET::ClearHorizontal, 0, nullptr},
        {{A}, PET::ClearArea3x3, 0, nullptr},
        {{C}, PET::ClearColor, 0, nullptr},
        {{V, H}, PET::ClearCross, 0, "rocket+rocket"},
        {{H, A}, PET::ClearCross3x3, 1, "bomb+rocket"},
        {{A, A}, PET::ClearArea5x5, 0, "bomb+bomb"},
        {{V, C}, PET::ColorIntoLineClear, 1, "blender+rocket"},
        {{C, A, V}, PET::ColorIntoAreaClear, 0, "blender+bomb"},
        {{A, C, C}, PET::ClearBoard, 1, "blender+blender"},
    };
    for (const Case& c : cases) {
        Engine::Testing::World caseWorld;
        GXGameBoard* board = Level("RRR/GGG");
        std::vector<std::pair<int, int>> cells;
        // Piece i goes into column i of row 0 and becomes entry i of the match, so one number
        // serves as index in the case, entry in the group and column. That is what lets the
        // dominant index be looked up as a column.
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            At(board, int(i), 0)->ChangeGemType(c.pieces[i]);
            cells.push_back({int(i), 0});
        }
        auto match = MatchOf(board, cells);
        PET type = PET::None;
        GemType cleared = GemType::None, dominant = GemType::None;
        GXGameBoard::GetPowerEffectType(*match, type, cleared, dominant);
        EXPECT_EQ(type, c.type) << Engine::EnumToString(c.type);
        EXPECT_EQ(GXGameBoard::GetDominantGem(*match), At(board, c.dominant, 0)) << Engine::EnumToString(c.type);
        // OnMatchMade writes the tally of combinations. Three pieces still count as one
        // combination, {A, C, C} adding 1 under "blender+blender"; a lone piece is no combination
        // and leaves the tally empty.
        board->OnMatchMade(*match);
        if (c.combo) {
            EXPECT_EQ(board->powerCombosTally[c.combo], 1) << c.combo << ": once however many pieces";
        } else {
            EXPECT_TRUE(board->powerCombosTally.empty());
        }
        // Only the dominant piece keeps an effect.
        GXGameBoard::SetupPowerEffectTypes(*match, nullptr);
        // The dominant piece now holds the group's effect in place of its own: in {H, A} the area
        // piece goes from ClearArea3x3 to ClearCross3x3 and the line piece to None, which leaves
        // one combined clear to fire instead of two.
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            EXPECT_EQ(At(board, int(i), 0)->powerEffectType, int(i) == c.dominant ? c.type : PET::None);
        }
    }
}

TEST(PowerPieces, AColourPieceInTheTappedCellLeadsAndTargetsLeaveAPieceAsItWas) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RRR/GGG/BBB");
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    At(board, 1, 0)->ChangeGemType(GemType::Power_ClearBlue);
    At(board, 2, 0)->ChangeGemType(GemType::Power_ClearVertical);
    auto match = MatchOf(board, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(GXGameBoard::GetDominantGem(*match), At(board, 0, 0)) << "the first colour piece";
    // Entry 0 of the swapped cells stands for the tapped cell. The match's entries keep their
    // order here, so the lead passing from column 0 to column 1 comes from this cell alone.
    match->SetSwappedGridCell(0, board->GetGridCell(1, 0));
    EXPECT_EQ(GXGameBoard::GetDominantGem(*match), At(board, 1, 0)) << "the one in the tapped cell";
    // The targets of the lone vertical piece as a group's: the board clear's, and the piece keeps
    // its own effect (a refused tap must not make it fire the group's).
    const auto targets = board->GetPowerGemTargets(At(board, 2, 0), match.get());
    // Asked with its group, the line piece answers for the two colour pieces in it: a board clear,
    // 3 x 3 = 9 cells. Asked without a match it answers for itself, the 3 cells of column 2. Its
    // own effect must still be ClearVertical in between, so the group's effect may be worked out
    // but not stored.
    EXPECT_EQ(targets.size(), 9u);
    EXPECT_EQ(At(board, 2, 0)->powerEffectType, PET::ClearVertical);
    EXPECT_EQ(board->GetPowerGemTargets(At(board, 2, 0), nullptr).size(), 3u) << "its own column";
}

// Both matches of a pass put their piece in the swapped cell: the later match's piece takes the
// place of the earlier one's, and the other cells get none.
TEST(PowerPieces, TwoMatchesOfOnePassBothChooseTheSwappedCellAndTheLaterPieceWins) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RRRRRRR/BBBBBBB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    driver->swappedGridCells = {board->GetGridCell(3, 0), board->GetGridCell(3, 1)};
    std::vector<std::pair<int, int>> reds, blues;
    for (int c = 0; c < 7; ++c) {
        reds.push_back({c, 0});
        blues.push_back({c, 1});
    }
    auto red = MatchOf(board, reds), blue = MatchOf(board, blues);
    // The size that earns a piece is origMatchCount, not the number of entries. Both matches have
    // seven cells, but the blue one is counted as 10 and earns a colour piece, while the red one's
    // 7 earns an area piece; two different pieces are needed to tell which one stayed.
    red->origMatchCount = 7;
    blue->origMatchCount = 10;
    // Both name (3, 0), a cell of the red row, though the blue match has its cells in row 1. Each
    // call to OnDestroyMatch therefore writes respawnGemType on the same block, and the order of
    // the calls decides what is left there.
    red->SetSwappedGridCell(0, board->GetGridCell(3, 0));
    blue->SetSwappedGridCell(0, board->GetGridCell(3, 0));
    board->OnDestroyMatch(red, {red, blue});
    EXPECT_EQ(At(board, 3, 0)->respawnGemType, GemType::Power_ClearArea);
    board->OnDestroyMatch(blue, {red, blue});
    EXPECT_EQ(At(board, 3, 0)->respawnGemType, GemType::Power_ClearBlue) << "the later piece in its place";
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(At(board, c, 1)->respawnGemType, GemType::None) << "column " << c;
    }
}

// A gem turned into a piece takes the preview clip of the piece's template with its effect; a
// change that keeps the effect changes the type alone.
TEST(PowerPieces, AConvertedGemTakesItsTemplatesClipAndAKeptEffectStays) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RBG/GYP/BPY");
    Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    // Load gives the template itself rather than a copy, so the clip, offset and scale set on it
    // are the ones ChangeGemType reads when a gem becomes an area piece.
    Engine::GameObject* templateObject =
        Engine::Resources::Load("Prefabs_GX/Battle/Blocks/Block_Power_ClearArea");
    ASSERT_NE(templateObject, nullptr);
    auto* shape = templateObject->GetComponent<GXGameBlock>();
    ASSERT_NE(shape, nullptr);
    const auto mask = Engine::Sprite::Create("AreaMask", {10, 10});
    shape->vfxMaskSprite = mask;
    shape->vfxMaskSpriteOffset = {0, 2, 0};
    shape->vfxMaskSpriteScale = {1.5f, 1.5f, 1};

    GXGameBlock* red = At(board, 0, 0);
    red->ChangeGemType(GemType::Power_ClearArea);
    EXPECT_EQ(red->vfxMaskSprite, mask);
    EXPECT_EQ(red->vfxMaskSpriteOffset, (Engine::Vector3{0, 2, 0}));
    EXPECT_EQ(red->vfxMaskSpriteScale, (Engine::Vector3{1.5f, 1.5f, 1}));
    EXPECT_EQ(red->powerEffectType, GXGameBlock::PowerEffectType::ClearArea3x3);

    GXGameBlock* blue = At(board, 1, 0);
    blue->ChangeGemType(GemType::Power_ClearArea, false);
    EXPECT_EQ(blue->gemType, GemType::Power_ClearArea);
    EXPECT_EQ(blue->powerEffectType, GXGameBlock::PowerEffectType::None) << "the effect stays";
    EXPECT_EQ(blue->vfxMaskSprite, nullptr) << "and so does the clip";
    // The template is not the test's own and can outlive it, so the sprite put on it is taken off
    // again.
    shape->vfxMaskSprite = nullptr;
}

TEST(PowerPieces, APieceFiresOnceAndALinePieceTurnsAtTheStartOfItsThirdTurn) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("GvY/BRP/YGB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    GXGameBlock* piece = At(board, 1, 0);
    auto match = MatchOf(board, {{1, 0}});
    // False means the block is not to be destroyed yet: the call starts the piece's clear, marks
    // isPowerGemTriggered and adds 1 to directionalGemCount, and the clear takes the piece later.
    // The second call answers false as well but starts no other clear, so a piece hit twice fires
    // once.
    EXPECT_FALSE(board->AboutToDestroyBlock(piece, false, match, 0, nullptr, GXProto::PZGameBlock::DestroyType::PowerGem));
    EXPECT_TRUE(piece->isPowerGemTriggered);
    EXPECT_EQ(driver->directionalGemCount, 1);
    EXPECT_FALSE(board->AboutToDestroyBlock(piece, false, match, 0, nullptr, GXProto::PZGameBlock::DestroyType::PowerGem));
    // directionalGemCount is the number of clears still running. It must come back to 0 when they
    // end, and many of the tests below wait for just that to know that a clear is over.
    world.StepSeconds(1.0f, 0.01f);
    EXPECT_EQ(host.Count("board level fire "), 1) << "fired once" << Join(host.lines);
    EXPECT_EQ(driver->directionalGemCount, 0) << "the clear gave its count back";

    GXGameBoard* second = Level("hR/GB");
    GXGameBlock* line = At(second, 0, 0);
    // Turns 0 and 1 leave the piece horizontal, the start of turn 2 makes it vertical and the
    // start of turn 3 horizontal again, so it turns back at the very next turn, not after a new
    // wait of two. The effect type has to follow the gem type, as the last check asks.
    for (int turn = 0; turn < 4; ++turn) {
        second->OnBeginTurn();
        EXPECT_EQ(line->gemType, turn < 2 ? GemType::Power_ClearHorizontal
                                          : (turn == 2 ? GemType::Power_ClearVertical : GemType::Power_ClearHorizontal))
            << turn;
        second->OnEndTurn(true);
    }
    EXPECT_EQ(line->powerEffectType, PET::ClearHorizontal);
}

// ---- clear sequences ------------------------------------------------------------------------------

struct Watcher {
    // (col, row) -> time of destruction
    std::map<std::pair<int, int>, float> destroyed;
    // A cell that was not destroyed reads as time 0 and, because the map's operator[] inserts what
    // it does not find, reading it also adds the cell. Count the cells before reading times, or a
    // missing one is counted too.
    float T(int c, int r) { return destroyed[{c, r}]; }
    void Watch(PZGame* driver) {
        // The key is the cell the block stands in as it goes, not where the picture put it, and
        // blocks without a cell are left out. A cell emptied twice keeps the later time and still
        // counts as one, so the map's size is a number of cells, not of blocks.
        driver->onBlockDestroyed.Subscribe([this](GXProto::PZGameBlock* b, PZGame::DestroyType, bool) {
            if (b->gridCell) {
                destroyed[{b->gridCell->gridColumn, b->gridCell->gridRow}] = Engine::Time::time();
            }
        });
    }
};


TEST(ClearSequences, ASpreadingLineGoesOneCellEach003sBothWays) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* board = Level("RG/GR/RG/vR/RG/GR/RG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    const float start = Engine::Time::time();
    driver->OnGridCellClick(board->GetGridCell(0, 3), 0);
    world.StepSeconds(0.5f, 0.005f);
    ASSERT_EQ(w.destroyed.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        // The piece stands in row 3 of seven: it goes at 0 s, rows 2 and 4 at 0.03 s, rows 0 and 6
        // at 0.09 s. The tolerance of 0.006 s is just over one step of 0.005 s, as a cell goes in
        // the first frame that reaches its time.
        EXPECT_NEAR(w.T(0, r) - start, 0.03f * float(std::abs(r - 3)), 0.006f) << r;
    }
    EXPECT_EQ(host.Count("board level fire ClearVertical 0 3"), 1);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
}

// A one-way line sweep (the row and column power-ups') waits 0.5 s, then carries its effect's moving
// part across the line in 0.5 s, each cell going as the part reaches it, from the top or the left.
// Without a moving part, when quiet, or once the driver is told to be silent, the rest of the line
// goes at once: the line is always cleared.
TEST(ClearSequences, AOneWaySweepFollowsItsMovingPartElseTakesTheLineAtOnce) {
    GemRows rows;
    // Moving gives the effect a chain of children for the sweep to follow, None gives an effect
    // object without children, and NoEffect passes a null reference. The last two must act alike:
    // the wait of 0.5 s stays and the whole line goes at its end.
    enum class Part { Moving, None, NoEffect };
    struct Case {
        const char* name;
        bool column;
        Part part;
        bool silent, silencedMidway;
        float firstAt, lastAt;  // seconds after the start
    };
    // The times separate the ways a sweep can end. Without a part to follow, the line goes at 0.5
    // s in one go. Quiet, even the wait is dropped, so both times are 0. Silenced at 0.7 s, the
    // sweep has run 0.2 s of its 0.5 s; the cells still standing go then, so the last time is 0.7
    // and not 1.0.
    const Case cases[] = {
        {"column with its part", true, Part::Moving, false, false, 0.5f, 1.0f},
        {"row with its part", false, Part::Moving, false, false, 0.5f, 1.0f},
        {"effect without a part", true, Part::None, false, false, 0.5f, 0.5f},
        {"no effect at all", false, Part::NoEffect, false, false, 0.5f, 0.5f},
        {"quiet", true, Part::Moving, true, false, 0.0f, 0.0f},
        {"silenced in the sweep", false, Part::Moving, false, true, 0.5f, 0.7f},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        Watcher w;
        GXGameBoard* board = Level("RGBY/GBYR/BYRG/YRGB");
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        w.Watch(driver);
        Engine::GameObject* effect = nullptr;
        if (c.part != Part::NoEffect) {
            effect = Engine::GameObject::Create("SweepEffect");
            effect->SetActive(false);
            if (c.part == Part::Moving) {
                Engine::Transform* t = effect->transform();
                for (const char* name : c.column ? std::vector<const char*>{"Spider", "Bone_Root", "Bone_Body"}
                                                 : std::vector<const char*>{"Broom", "Bone_Root", "Bone_Broom"}) {
                    t = Engine::GameObject::Create(name, t)->transform();
                }
            }
        }
        const int line = 2;
        // A one-way sweep starts from the line's first cell, row 0 of column 2 or column 0 of row
        // 2, and the match holds just that cell. Unlike a spreading line it runs in one direction,
        // so the times may not fall from there on.
        auto* first = c.column ? board->GetGridCell(line, 0) : board->GetGridCell(0, line);
        auto match = MatchOf(board, {{first->gridColumn, first->gridRow}});
        const float start = Engine::Time::time();
        driver->StartRoutine(board->TriggerLineClearCoroutine(
            Engine::Ref<GXProto::PZGameGridCell>(first), c.silent, match, 0, nullptr,
            GXProto::PZGameBlock::DestroyType::Ability, c.column ? PET::ClearVertical : PET::ClearHorizontal, true,
            Engine::Ref<Engine::GameObject>(effect)));
        if (c.silencedMidway) {
            world.StepSeconds(0.7f, 0.005f);
            driver->ForceSilent = true;
        }
        world.StepSeconds(1.2f, 0.005f);
        ASSERT_EQ(w.destroyed.size(), 4u) << c.name << Join(host.lines) << board->Picture() << " " << board->gridHeight << " " << board->topRow;
        // Starting at -1 lets the first cell pass with a time of 0, as in the quiet case. Equal
        // times are allowed, because a line taken at once gives four alike; the check after the
        // loop then asks the undisturbed sweeps for a second cell more than 0.05 s behind the
        // first.
        float previous = -1;
        for (int i = 0; i < 4; ++i) {
            const float at = (c.column ? w.T(line, i) : w.T(i, line)) - start;
            EXPECT_GE(at, previous) << c.name << ": from the top or the left, cell " << i;
            previous = at;
            if (i == 0) EXPECT_NEAR(at, c.firstAt, 0.02f) << c.name;
            if (i == 3) EXPECT_NEAR(at, c.lastAt, 0.02f) << c.name;
        }
        if (c.part == Part::Moving && !c.silent && !c.silencedMidway) {
            EXPECT_GT(w.T(c.column ? line : 1, c.column ? 1 : line) - start, c.firstAt + 0.05f) << c.name << ": one by one";
        }
        for (const auto& [cell, at] : w.destroyed) {
            EXPECT_EQ(c.column ? cell.first : cell.second, line) << c.name << ": only its own line";
        }
    }
}

// A line piece that goes in its own clear shows the clear's trigger prop over it (a cross both of its
// lines'), kept inside the board's rectangle; a quiet clear or a piece of another kind shows none.
TEST(ClearSequences, ALinePieceShowsItsClearsTriggerPropsAsItGoes) {
    GemRows rows;
    struct Case {
        const char* picture;
        PET own;
        bool silent;
        std::vector<std::string> props;
    };
    // Two things choose the props, the effect and the kind of gem. The vertical piece given a
    // cross effect shows the cross's prop first and then that of its own direction, while the area
    // piece given a vertical effect shows none, since its gem is not a line piece.
    const Case cases[] = {
        {"RG/vR/RG", PET::ClearVertical, false, {"VerticalProp(Clone)"}},
        {"RG/hR/RG", PET::ClearHorizontal, false, {"HorizontalProp(Clone)"}},
        {"RG/vR/RG", PET::ClearCross, false, {"CrossProp(Clone)", "VerticalProp(Clone)"}},
        {"RG/vR/RG", PET::ClearVertical, true, {}},
        {"RG/aR/RG", PET::ClearVertical, false, {}},
    };
    for (const Case& c : cases) {
        Engine::Testing::World world;
        GXGameBoard* board = Level(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        auto* canvas = Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
        holder->PowerEffectTriggerPrefabs.resize(6);
        holder->PowerEffectTriggerPrefabs[int(PET::ClearVertical)] = Engine::GameObject::Create("VerticalProp");
        holder->PowerEffectTriggerPrefabs[int(PET::ClearHorizontal)] = Engine::GameObject::Create("HorizontalProp");
        holder->PowerEffectTriggerPrefabs[int(PET::ClearCross)] = Engine::GameObject::Create("CrossProp");
        GXGameBlock* piece = At(board, 0, 1);
        ASSERT_NE(piece, nullptr) << c.picture;
        piece->powerEffectType = c.own;
        auto match = MatchOf(board, {{0, 1}});
        driver->StartRoutine(board->TriggerLineClearCoroutine(Engine::Ref<GXProto::PZGameGridCell>(board->GetGridCell(0, 1)),
                                                              c.silent, match, 0, nullptr,
                                                              GXProto::PZGameBlock::DestroyType::PowerGem, PET::None,
                                                              false, Engine::Ref<Engine::GameObject>()));
        std::vector<std::string> shown;
        // The canvas is read before the world has made a step: StartRoutine runs the clear up to
        // its first wait, and the props have to be up by then. Besides having the right name, each
        // must carry an FX_Bounded.
        for (int i = 0; i < canvas->transform()->childCount(); ++i) {
            Engine::GameObject* prop = canvas->transform()->GetChild(i)->gameObject();
            shown.push_back(prop->name);
            EXPECT_NE(prop->GetComponent<FX_Bounded>(), nullptr) << c.picture << " " << prop->name;
        }
        EXPECT_EQ(shown, c.props) << c.picture << " " << int(c.own);
        ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600)) << c.picture;
    }
}

// A piece that reached the bottom goes as a match of its own, holding the clear count for a frame.
TEST(ClearSequences, TheBottomClearTakesItsPieceAsAMatchOfItsOwn) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RG/GB/BR");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::vector<PZGame::DestroyType> kinds;
    driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock*, PZGame::DestroyType t, bool) { kinds.push_back(t); });
    GXGameBlock* piece = At(board, 1, 2);
    driver->StartRoutine(board->TriggerBottomClearCoroutine(Engine::Ref<GXProto::PZGameBlock>(piece), false));
    // The mark and the count are there as soon as StartRoutine returns, without a step of the
    // world, so there is no frame in which the clear runs uncounted.
    EXPECT_TRUE(piece->directionalGemTriggered);
    EXPECT_EQ(driver->directionalGemCount, 1);
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0 && !kinds.empty(); }, 600));
    EXPECT_EQ(kinds, std::vector<PZGame::DestroyType>{PZGame::DestroyType::ReachedBottom});
    // An empty reference is what a piece leaves behind when it has gone before its clear began.
    // The count must not be raised for it, since no clear would follow to lower it again.
    driver->StartRoutine(board->TriggerBottomClearCoroutine(Engine::Ref<GXProto::PZGameBlock>(), false));
    EXPECT_EQ(driver->directionalGemCount, 0) << "no piece: nothing counted";
}

// A group of pieces goes in its own order (nearest the tapped cell first, here none tapped): the
// dominant piece is not held back to the end.
TEST(ClearSequences, AGroupOfPiecesGoesInItsOwnOrderDominantOrNot) {
    GemRows rows;
    // The same two line pieces in both orders. Between line pieces the first entry is dominant, as
    // in the table of combinations, so a rule that kept the dominant piece for last would turn
    // both orders round and fail twice.
    const std::vector<std::pair<int, int>> orders[] = {{{0, 0}, {1, 0}}, {{1, 0}, {0, 0}}};
    for (const auto& order : orders) {
        Engine::Testing::World world;
        GXGameBoard* board = Level("vh/RG/GR");
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        std::vector<int> fired;
        driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, PZGame::DestroyType, bool) {
            if (GXProto::GemTypeExtension::IsPowerGem(b->gemType) && b->gridCell) fired.push_back(b->gridCell->gridColumn);
        });
        board->DestroyGemMatch(0, 0, MatchOf(board, order), nullptr, 0.1f);
        world.StepSeconds(0.5f, 0.01f);
        EXPECT_EQ(fired, (std::vector<int>{order[0].first, order[1].first})) << "first " << order[0].first;
    }
}

TEST(ClearSequences, CrossAndAreaClearsTakeTheirCellsSkippingTheEdges) {
    GemRows rows;
    struct Case {
        const char* picture;
        int col, row;
        std::vector<GemType> group;  // extra pieces at (col+1, row)...
        std::size_t cells;
        int rings;  // distinct destroy times (area clears)
    };
    // Cells and rings can be worked out from the picture. In the corner a 3 x 3 square keeps 2 x 2
    // = 4 cells. Three rows and three columns of a 5 x 5 board are 15 + 15 less the 9 where they
    // cross, so 21. A 5 x 5 square has ring 0, the piece, then rings 1 and 2, so three times. A
    // rings value of 0 skips the check of times.
    const Case cases[] = {
        // A 3 x 3 area in the middle: 9 cells in two rings.
        {"RGBGR/GBRBG/BRaRB/GBRBG/RGBGR", 2, 2, {}, 9, 2},
        // At the corner: the missing cells are skipped.
        {"aGB/GBR/BRG", 0, 0, {}, 4, 2},
        // Two area pieces: 5 x 5, three rings.
        {"RGBGRGB/GBRBGBR/BRGRBRG/GBRaaBG/RGBGRGB/GBRBGBR/BRGRBRG", 3, 3, {GemType::Power_ClearArea}, 25, 3},
        // An area and a line piece: three rows and three columns.
        {"RGBGR/GBRBG/BRahB/GBRBG/RGBGR", 2, 2, {GemType::Power_ClearHorizontal}, 21, 0},
    };
    for (const Case& c : cases) {
        Engine::Testing::World caseWorld;
        Watcher w;
        auto& destroyed = w.destroyed;
        GXGameBoard* board = Level(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        w.Watch(driver);
        driver->OnGridCellClick(board->GetGridCell(c.col, c.row), 0);
        caseWorld.StepSeconds(2.0f, 0.005f);
        EXPECT_EQ(destroyed.size(), c.cells) << c.picture;
        if (c.rings > 0) {
            std::vector<float> times;
            for (const auto& [cell, t] : destroyed) {
                // Two times less than 0.004 s apart are one ring; with steps of 0.005 s, cells of
                // neighbouring frames still count as different rings. The capture is written t = t
                // because a structured binding cannot be captured by its name before C++20.
                if (std::none_of(times.begin(), times.end(), [t = t](float x) { return std::abs(x - t) < 0.004f; })) {
                    times.push_back(t);
                }
            }
            // The group's other pieces go with the dominant one, like gems; its ring 0 is its own cell.
            EXPECT_EQ(int(times.size()), c.rings) << c.picture;
        }
        EXPECT_EQ(host.Count("board level fire "), 1) << "one combined clear: " << c.picture;
        EXPECT_TRUE(caseWorld.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000)) << c.picture;
    }
}

TEST(ClearSequences, ATappedPiecesGroupGathersInTheTappedCellAndFiresFromThere) {
    GemRows rows;
    Engine::Testing::World world;
    // Two line pieces side by side: the first one found leads; the tap is on the other one.
    GXGameBoard* board = Level("RGBGR/GBRBG/BRvhB/GBRBG/RGBGR");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Watcher w;
    w.Watch(driver);
    // The leader is held by an Engine::Ref, which turns empty once the block has gone, so it can
    // be asked later. The tapped piece is held by a plain pointer, which serves for comparing with
    // the block of each event and is not followed.
    const Engine::Ref<GXGameBlock> leader = At(board, 2, 2);
    const GXProto::PZGameBlock* tappedPiece = At(board, 3, 2);
    int tappedPieceDestroyed = 0;
    driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, PZGame::DestroyType, bool) {
        tappedPieceDestroyed += b == tappedPiece ? 1 : 0;
    });
    driver->OnGridCellClick(board->GetGridCell(3, 2), 0);
    ASSERT_TRUE(world.StepUntil([&] { return host.Count("board level fire ") == 1; }, 200, 0.005f)) << Join(host.lines);
    EXPECT_EQ(host.Count("board level fire ClearCross 3 2"), 1) << "the leader fires from the tapped cell" << Join(host.lines);
    world.StepSeconds(1.0f, 0.005f);
    EXPECT_FALSE(leader);
    EXPECT_EQ(tappedPieceDestroyed, 1) << "the piece that merged into the leader goes once";
    // Row 2 is left out because the cross takes the whole row whichever of the two columns it
    // fires from. The other rows tell the columns apart: column 3 must go and column 2, where the
    // leader stood, must stay.
    for (int r : {0, 1, 3, 4}) {
        EXPECT_EQ(w.destroyed.count({3, r}), 1u) << "the tapped cell's column, row " << r;
        EXPECT_EQ(w.destroyed.count({2, r}), 0u) << "not the leader's own column, row " << r;
    }
    EXPECT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
}

TEST(ClearSequences, AQuietAreaClearTakesEveryRingInTheFrameItStarts) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* board = Level("RGB/GaR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    auto match = MatchOf(board, {{1, 1}});
    driver->StartRoutine(board->TriggerAreaClearCoroutine(At(board, 1, 1), true, match, 0, nullptr,
                                                          GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearArea3x3));
    // No step of the world lies between the start and these checks. A quiet clear therefore may
    // not wait at all: StartRoutine has to come back with all nine cells taken and the count
    // already lowered.
    EXPECT_EQ(w.destroyed.size(), 9u);
    EXPECT_EQ(driver->directionalGemCount, 0);
}

TEST(ClearSequences, AnAreaClearWaitsOutItsTriggerPropBeforeItsRings) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* board = Level("RGB/GaR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    Engine::GameObject* prop = Engine::GameObject::Create("AreaProp");
    // WaitTime on the prop decides how long the clear holds its rings back. With 0.5 s, the check
    // at 0.4 s still finds just the piece's own cell taken, and the other eight follow once the
    // prop's time is out.
    prop->AddComponent<PropParamScript>()->WaitTime = 0.5f;
    holder->PowerEffectTriggerPrefabs.resize(std::size_t(PET::ClearBoard) + 1);
    holder->PowerEffectTriggerPrefabs[std::size_t(PET::ClearArea3x3)] = prop;
    auto match = MatchOf(board, {{1, 1}});
    driver->StartRoutine(board->TriggerAreaClearCoroutine(At(board, 1, 1), false, match, 0, nullptr,
                                                          GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearArea3x3));
    // A copy made from a template carries the template's name with "(Clone)" added, so this search
    // cannot find the template "AreaProp" itself. It runs without a step of the world, so the prop
    // has to appear in the part of the clear that StartRoutine runs at once.
    Engine::GameObject* shown = Engine::GameObject::Find("AreaProp(Clone)");
    ASSERT_NE(shown, nullptr) << "the prop shows as the clear fires";
    EXPECT_FLOAT_EQ(shown->transform()->localPosition().z, 0);
    world.StepSeconds(0.4f);
    EXPECT_EQ(w.destroyed.size(), 1u) << "only the piece while the prop plays";
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600));
    EXPECT_EQ(w.destroyed.size(), 9u);
}

TEST(ClearSequences, TheBoardClearsWaveReachesEveryCellInAboutOnePointTwoSeconds) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    std::string picture;
    for (int r = 0; r < 9; ++r) {
        // The two row patterns are chosen so that no gem has its own colour beside, above or below
        // it: column 0 alternates R and G, column 1 Y and B, and so on. The board therefore starts
        // without a group of plain gems.
        picture += (r ? "/" : "") + std::string(r % 2 ? "GBRYGBRYG" : "RYGBRYGBR");
    }
    GXGameBoard* board = Level(picture);
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    // Two colour pieces side by side make the tapped group a board clear, with its middle in the
    // tapped cell (4, 4), the centre of the 9 x 9 board. That symmetry is what lets opposite
    // corners be compared.
    At(board, 4, 4)->ChangeGemType(GemType::Power_ClearRed);
    At(board, 5, 4)->ChangeGemType(GemType::Power_ClearBlue);
    driver->OnGridCellClick(board->GetGridCell(4, 4), 0);
    ASSERT_TRUE(world.StepUntil([&] { return host.Count("board level fire ClearBoard 4 4") == 1; }, 100, 0.01f));
    world.StepSeconds(4.0f, 0.01f);
    EXPECT_EQ(w.destroyed.size(), 81u);
    // The times are compared with each other, not with the tap, so the time the piece spends
    // before its wave drops out. Cell (3, 4) lies 1 from the centre and (0, 0) lies sqrt(16 + 16),
    // about 5.66, so their times differ by about 4.66 divided by the wave's speed.
    const float first = w.T(3, 4);
    const float last = w.T(0, 0);
    // (3, 4) goes at radius 1, the corner at radius sqrt(32).
    EXPECT_NEAR(last - first, (std::sqrt(32.0f) - 1) / GXGameBoard::BOARD_CLEAR_WAVE_SPEED, 0.02f);
    // Equal distances fall in one frame.
    EXPECT_FLOAT_EQ(w.T(0, 0), w.T(8, 8));
    EXPECT_FLOAT_EQ(w.T(4, 0), w.T(0, 4));
    EXPECT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
}

TEST(ClearSequences, AColourClearTakesItsColourAndOneWithoutItsColourEndsToo) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* board = Level("RGB/GRY/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 3000, 0.01f));
    // The reds besides the piece's cell (0, 0) are in (1, 1) and (1, 2), three cells in all. A
    // count left above 0 afterwards would mean a clear that had not ended.
    EXPECT_EQ(w.destroyed.size(), 3u) << "the piece and the two reds" << Join(host.lines);
    EXPECT_EQ(driver->directionalGemCount, 0);
}

TEST(ClearSequences, AColourClearSpinsItsColoursEffectOverThePieceUntilItsGlowEnds) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GRY/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    holder->colorClearSpinVfx.resize(22);
    // The spin is looked up by the row of the group's dominant piece: the red colour piece.
    holder->colorClearSpinVfx[std::size_t(GXProto::SharedSpritesHolderGX::GetGemTypeIndex(GemType::Power_ClearRed, false))] =
        Engine::GameObject::Create("RedSpin");
    Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    ASSERT_TRUE(world.StepUntil([&] { return Engine::GameObject::Find("RedSpin(Clone)") != nullptr; }, 30))
        << "the spin starts with the clear";
    // Held as a reference that empties when the object goes, so the two checks below ask whether
    // this very spin is still there, not whether some object has its name.
    Engine::Ref<Engine::GameObject> spin = Engine::GameObject::Find("RedSpin(Clone)");
    world.StepSeconds(1.5f);
    EXPECT_TRUE(spin) << "through the glow";
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 3000, 0.01f));
    world.StepSeconds(1.1f);
    EXPECT_FALSE(spin) << "finished a second after the glow";
}

TEST(ClearSequences, AColourClearGlowsItsColoursCellsAndPutsTheGlowsOutAtItsEnd) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GRY/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    GXProto::FillEffectTemplates(*holder, *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
    auto* effects = Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    // The glows are gone again by the time the board is Ready, so their number is sampled at each
    // step and the highest kept. It is 2 and not 3, because the colour piece in (0, 0) no longer
    // counts as a red gem.
    std::size_t most = 0;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            most = std::max(most, effects->PreglowCount());
            return driver->GetPuzzleState() == State::Ready;
        },
        3000, 0.01f));
    EXPECT_EQ(most, 2u) << "each red gem glowed";
    EXPECT_EQ(effects->PreglowCount(), 0u) << "and the clear put them out";
    world.Step();
    EXPECT_EQ(Engine::GameObject::Find("PreGlow(Clone)"), nullptr);
}

TEST(ClearSequences, AColourClearWithoutItsColourStillTakesItsPieceAndEnds) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* none = Level("BGB/GYY/BYG");
    Recorder host2;
    PZGame* driver2 = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, none, &host2);
    w.Watch(driver2);
    At(none, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    driver2->OnGridCellClick(none->GetGridCell(0, 0), 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver2->GetPuzzleState() == State::Ready; }, 3000, 0.01f));
    EXPECT_EQ(w.destroyed.size(), 1u) << "only the piece";
}

} // namespace

namespace {

TEST(PowerPieces, AnItemIsNeverMatchedTakesOnlyClearsAndReadsItsIndex) {
    Engine::Testing::World world;
    Engine::GameObject* object = Engine::GameObject::Create("Block_Item");
    object->AddComponent<Engine::Image>();
    auto* item = object->AddComponent<GXProto::GXGameBlockItem>();
    item->gemType = GemType::Item;
    item->blockType = GXProto::PZGameBlock::BlockType::Item;
    EXPECT_FALSE(item->CanBeMatched());
    using DT = GXProto::PZGameBlock::DestroyType;
    // What an item gives way to includes line and area clears, power pieces and a match straight
    // beside it. A colour match or colour clear does not take it, nor does a match at its corner:
    // AdjacentMatch_Orthogonal is accepted and AdjacentMatch_Diagonal refused.
    for (DT t : {DT::VerticalClear, DT::HorizontalClear, DT::AreaClear, DT::AdjacentMatch_Orthogonal, DT::PowerGem,
                 DT::Ability, DT::SpaceRocket}) {
        EXPECT_TRUE(item->CanBeDestroyed(t, GemType::None)) << int(t);
    }
    for (DT t : {DT::None, DT::ColorMatch, DT::ColorClear, DT::ReachedBottom, DT::AdjacentMatch_Diagonal, DT::BonusStage,
                 DT::Decay, DT::Blast}) {
        EXPECT_FALSE(item->CanBeDestroyed(t, GemType::None)) << int(t);
    }
    struct Case {
        const char* params;
        int index;
        const char* logged;
    };
    // One item takes the four texts in turn. The empty text leaves -1 without an error; "3" is
    // read, though the spawn itself is reported as failing; a text must be a number to its last
    // character, so "4x" is not taken as 4. The -1 after "3" also shows that the old index does
    // not stay.
    for (const Case& c : {Case{"", -1, nullptr}, Case{"3", 3, "cannot spawn block item"},
                          Case{"two", -1, "not a whole number"}, Case{"4x", -1, "not a whole number"}}) {
        Engine::LogCapture log;
        item->ProcessSpawnParams(c.params);
        EXPECT_EQ(item->spawnItemIndex(), c.index) << c.params;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.params;
        } else {
            EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << c.params;
        }
    }
}

} // namespace

namespace {

TEST(ClearSequences, ALinePieceHitAlongItsOwnLineFiresAcrossIt) {
    GemRows rows;
    Engine::Testing::World world;
    // A vertical piece at the top of column 1 and another below it: the first clears the column,
    // the second, hit by a vertical clear, turns and clears its row.
    GXGameBoard* board = Level("RvG/GBR/BvY/YRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Watcher w;
    w.Watch(driver);
    driver->OnGridCellClick(board->GetGridCell(1, 0), 0);
    // Both pieces are vertical in the picture, in (1, 0) and (1, 2), yet the second fires as
    // ClearHorizontal, since its column is already being cleared by the first. The cells expected
    // below are the 4 of column 1 and the 3 of row 2, less (1, 2), which they share: 6.
    ASSERT_TRUE(world.StepUntil([&] { return host.Count("board level fire ") == 2; }, 200, 0.005f)) << Join(host.lines);
    EXPECT_EQ(host.Count("board level fire ClearVertical 1 0"), 1);
    EXPECT_EQ(host.Count("board level fire ClearHorizontal 1 2"), 1) << Join(host.lines);
    world.StepSeconds(0.5f, 0.005f);
    EXPECT_EQ(w.destroyed.size(), 6u) << "column 1 (4) and the rest of row 2 (2)";
    EXPECT_TRUE(w.destroyed.count({0, 2}) && w.destroyed.count({2, 2}));
    EXPECT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
}

TEST(ClearSequences, AColourIntoLineClearTurnsItsColourAndFiresEachNewPieceAfterTheBoardSettles) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GYR/BGY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Watcher w;
    w.Watch(driver);
    // The colour piece leads the line piece beside it, so the tap gives ColorIntoLineClear for
    // red. With a single red gem left on the board, one new piece and two fires are expected in
    // the whole run.
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    At(board, 1, 0)->ChangeGemType(GemType::Power_ClearVertical);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 6000, 0.01f)) << Join(host.lines);
    EXPECT_EQ(host.Count("board level fire ColorIntoLineClear 0 0"), 1);
    // The one red left (2, 1) became a line piece and fired on its own.
    EXPECT_EQ(host.Count("board level piece Power_Clear"), 1) << Join(host.lines);
    EXPECT_EQ(host.Count("board level fire "), 2) << Join(host.lines);
    EXPECT_EQ(driver->directionalGemCount, 0);
}

TEST(PowerPieces, AGemTurnedIntoAPieceScoresAsOne) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GYR/BGY");
    GXGameBlock* red = At(board, 0, 0);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->Points, 10);
    // Points follow the row of the block's present type in both directions: 10 as a red gem, 50 as
    // an area piece, 10 again as a blue gem. The power effect is dropped on the way back, so a gem
    // that has been a piece does not keep its clear.
    board->ConvertGem(red, GemType::Power_ClearArea, GXProto::PZGameBlock::DestroyType::ColorClear);
    EXPECT_EQ(red->powerEffectType, PET::ClearArea3x3);
    EXPECT_EQ(red->Points, 50) << "the piece's own row";
    red->ChangeGemType(GemType::Blue);
    EXPECT_EQ(red->Points, 10);
    EXPECT_EQ(red->powerEffectType, PET::None);
}

TEST(ClearSequences, AColourClearWithoutItsColourLeavesTheTurnColouringAsItFoundIt) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("BGB/GYY/BYG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    // The other side's turn: the board shows the dimmed colouring.
    board->UpdateUserActiveTurnColor(false);
    At(board, 0, 0)->ChangeGemType(GemType::Power_ClearRed);
    driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
    // The count is 0 before the clear starts as well as after it, so the wait also asks for the
    // fire line; without it the loop could end before anything had happened.
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0 && host.Count("board level fire") == 1; },
                                3000, 0.01f));
    EXPECT_FALSE(board->IsUserActiveTurn) << "not switched to the user's colouring";
}

// Two colour pieces on one row fired by one line clear overlap: the later one starts while the
// earlier holds the colouring off, yet the board ends in the colouring the first one found.
TEST(ClearSequences, OverlappingColourClearsGiveBackTheTurnColouringTheFirstFound) {
    for (const bool usersTurn : {true, false}) {
        SCOPED_TRACE(usersTurn ? "the user's turn" : "the other side's turn");
        GemRows rows;
        Engine::Testing::World world;
        // One red for the red clear, four blues for the blue one, so the blue clear ends last.
        GXGameBoard* board = Level("hGYGY/RBGBY/GBYBG");
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        board->UpdateUserActiveTurnColor(usersTurn);
        // The tapped line piece in (0, 0) spreads at 0.03 s a cell, so it reaches column 2 about
        // 0.06 s and column 4 about 0.12 s after it starts, and fires the colour piece in each.
        // The blue clear thus begins while the red one is still running.
        At(board, 2, 0)->ChangeGemType(GemType::Power_ClearRed);
        At(board, 4, 0)->ChangeGemType(GemType::Power_ClearBlue);
        driver->OnGridCellClick(board->GetGridCell(0, 0), 0);
        ASSERT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 6000, 0.01f))
            << Join(host.lines);
        EXPECT_EQ(host.Count("board level fire ClearColor 2 0"), 1) << Join(host.lines);
        EXPECT_EQ(host.Count("board level fire ClearColor 4 0"), 1) << Join(host.lines);
        EXPECT_EQ(board->IsUserActiveTurn, usersTurn);
        // A number other than 0 here would mean that a colour clear took hold of the colouring and
        // did not let go.
        EXPECT_EQ(board->colorClearsHoldingTurnColor, 0);
    }
}

} // namespace

namespace {

TEST(PowerPieces, TheIconRefreshGivesAGroupsPiecesItsCombinedPreviewOnTheUsersTurn) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("vhR/GBY/YGB");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    driver->UpdateMatchedGemIcons(false);
    GXGameBlock* v = At(board, 0, 0);
    GXGameBlock* h = At(board, 1, 0);
    EXPECT_EQ(v->gemPowerEffectType, PET::ClearCross);
    EXPECT_EQ(h->gemPowerEffectType, PET::ClearCross);
    // One signature is shared by the group's pieces and contains the instance id of v, so it names
    // the group by its members. The gem outside the group, R in column 2, gets no preview.
    EXPECT_EQ(v->powerEffectSignature, h->powerEffectSignature);
    EXPECT_NE(v->powerEffectSignature.find(std::to_string(v->GetInstanceID()) + ":4"), std::string::npos)
        << v->powerEffectSignature;
    EXPECT_EQ(At(board, 2, 0)->gemPowerEffectType, PET::None);
    // The other side's turn: the previews go.
    board->UpdateUserActiveTurnColor(false);
    driver->UpdateMatchedGemIcons(false);
    EXPECT_EQ(v->gemPowerEffectType, PET::None);
}

} // namespace

namespace {

// False has two causes, a spin that has gone and a spin without that child. A check that expects
// false holds in both.
bool spinVfxChild(const Engine::Ref<Engine::GameObject>& spin, const char* name) {
    return spin && spin->transform()->Find(name) != nullptr;
}

// The copy of that name anywhere under the particle canvas, or none.
Engine::GameObject* OnCanvas(const ParticleCanvasController* canvas, const std::string& name) {
    // The argument true takes inactive objects in as well, and the search goes down through the
    // whole canvas, not only its direct children. A copy hanging from a block on the board is not
    // under the canvas and is not found here, which keeps the two copies of one spin apart.
    for (Engine::Transform* t : canvas->GetComponentsInChildren<Engine::Transform>(true)) {
        if (t->gameObject()->name == name) return t->gameObject();
    }
    return nullptr;
}

// A 3 x 3 level board with its driver, the particle canvas, the shared art and the effects
// controller, as a board clear finds them.
struct BoardClearScene {
    // Members are initialised in the order they stand here and destroyed in reverse, so the order
    // is part of the set-up: the rows before the world, the world before the board that lives in
    // it, and the host before the driver that is given its address.
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GBR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    ParticleCanvasController* canvas = Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    GXProto::SharedSpritesHolderGX* holder =
        Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    // The effects controller is made here, after a test has put its templates on the holder. A
    // test that starts a clear of its own on this scene makes the controller itself. The clear
    // starts from the middle cell (1, 1), as a match of that one cell.
    void Fire() {
        Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
        driver->StartRoutine(board->TriggerBoardClearCoroutine(At(board, 1, 1), false, MatchOf(board, {{1, 1}}), 0, nullptr,
                                                               GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearBoard));
    }
};

TEST(ClearSequences, TheBoardClearsRainbowSpinStaysThroughTheWaveAndGoesASecondAfter) {
    BoardClearScene scene;
    // The names bind to the scene's members by position, in the order of declaration, and each
    // member needs a name, so a member added or moved in BoardClearScene has to be followed here.
    // Being a reference binding, it leaves the scene whole for Fire.
    auto& [rows, world, board, host, driver, canvas, holder] = scene;
    holder->rainbowSpinVfx = Engine::GameObject::Create("RainbowSpin");
    Engine::GameObject::Create("FadeBG", holder->rainbowSpinVfx->transform());
    scene.Fire();
    // The spin shown on the canvas (the piece's own copy, without particles, goes at once).
    Engine::Ref<Engine::GameObject> spin(OnCanvas(canvas, "RainbowSpin(Clone)"));
    ASSERT_TRUE(spin) << "the spin starts with the clear";
    world.StepSeconds(1.6f);
    EXPECT_TRUE(spin) << "a finish with a negative delay leaves it in place";
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600));
    EXPECT_FALSE(spinVfxChild(spin, "FadeBG")) << "its fade goes at the end of the wave";
    // The count falls to 0 about 0.85 s after the last cell, as the test of the board with a hole
    // measures, so 0.3 s more makes some 1.15 s since the wave and passes the second the spin is
    // given.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(spin) << "a second after the wave";
}

// The board clear's spin particles play on its piece (a spin without a finisher leaves none), and
// the rainbow destroy effect shows on the canvas from the wave until half a second after its end.
TEST(ClearSequences, TheBoardClearPlaysItsSpinParticlesOnThePieceAndItsRainbowOverTheWave) {
    BoardClearScene scene;
    auto& [rows, world, board, host, driver, canvas, holder] = scene;
    holder->rainbowSpinVfx = Engine::GameObject::Create("RainbowSpin");
    holder->rainbowSpinVfx->AddComponent<GXProto::ParticleFinisher>();
    holder->rainbowDestroyVfx = Engine::GameObject::Create("RainbowDestroy");
    GXGameBlock* piece = At(board, 1, 1);
    scene.Fire();
    // Both copies carry the name RainbowSpin(Clone): this one hangs from the piece and holds the
    // particles, the other shows on the canvas. Looking under the piece's own transform is what
    // tells which one is meant.
    EXPECT_NE(piece->transform()->Find("RainbowSpin(Clone)"), nullptr) << "the particles play on the piece";
    const auto rainbow = [&] { return OnCanvas(canvas, "RainbowDestroy(Clone)") != nullptr; };
    EXPECT_FALSE(rainbow()) << "not before the wave";
    ASSERT_TRUE(world.StepUntil(rainbow, 600));
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600));
    EXPECT_TRUE(rainbow()) << "it stays to the end of the clear";
    world.StepSeconds(0.6f);
    EXPECT_FALSE(rainbow()) << "half a second after";
}

TEST(ClearSequences, TheBoardClearGlowsEveryCellAndAimsALineAtEachOfASmallBoard) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GBR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    GXProto::FillEffectTemplates(*holder, *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
    auto* effects = Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    auto match = MatchOf(board, {{1, 1}});
    driver->StartRoutine(board->TriggerBoardClearCoroutine(At(board, 1, 1), false, match, 0, nullptr,
                                                           GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearBoard));
    std::size_t most = 0;
    int lines = 0;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            most = std::max(most, effects->PreglowCount());
            for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
                // A line can last more than one frame and this runs in each, so a line is renamed
                // when it is counted and not found again. That makes lines a total of those made,
                // whereas most is the highest number of glows seen at one time.
                if (go->name == "PreGlowLaserLine(Clone)") {
                    go->name = "counted";
                    ++lines;
                }
            }
            return driver->directionalGemCount == 0 && effects->PreglowCount() == 0 && most > 0;
        },
        600));
    EXPECT_EQ(most, 9u) << "every cell glowed";
    EXPECT_EQ(lines, 9) << "a board of nine cells gives nine lines";
}

TEST(ClearSequences, TheBoardClearsPieceSpinsAndGrowsUntilItGoes) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GBR/BRG");
    Recorder host;
    CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    Engine::Ref<GXProto::PZGameBlock> block(At(board, 1, 1));
    const Engine::Vector3 scale = block->transform()->localScale();
    // The coroutine runs on the board, not on the block, so it goes on when the block is destroyed
    // and has to notice by its reference that the block has gone. The three steps at the end run
    // it on the empty reference.
    board->StartRoutine(GXGameBoard::SpinGemCoroutine(block, false));
    EXPECT_TRUE(block->disableBounce);
    world.StepSeconds(0.25f, 0.02f);
    // min(2t, 1) = 0.5 at 0.25 s (within a fixed step).
    EXPECT_NEAR(block->transform()->localScale().x, scale.x * 1.5f, 0.05f);
    world.StepSeconds(1.0f, 0.02f);
    // After 1.25 s min(2t, 1) has been held at 1 for the last 0.75 s, and the scale is 1 + 1 = 2
    // times the first one. The tolerance can be tighter here because a step more or less no longer
    // changes the size.
    EXPECT_NEAR(block->transform()->localScale().x, scale.x * 2, 1e-3f) << "grown to twice its size";
    // The spin ends with its block (no step touches a block that has gone).
    Engine::Object::DestroyImmediate(block->gameObject());
    world.Step(3);
    EXPECT_FALSE(block);
}

} // namespace

namespace {

TEST(PowerPieces, ASwappedLineOfFiveLeavesALinePieceInTheSwappedCell) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RRGRR/BGRYB/YBYGP");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Swap2ToMatch3, board, &host);
    // The direction is a float draw in [0, 100) above 50: a seed whose whole-number draw in
    // [0, 100) would answer the other way shows which draw was taken.
    for (int seed = 1;; ++seed) {
        board->SetRuleSeed(seed);
        // Both streams are copied from the same position, so they differ in the kind of draw and
        // not in where they start. A seed on which both answers agree would prove nothing and is
        // passed over; the bound of 10000 makes the loop fail instead of running on.
        Engine::RandomStream whole = board->RuleStream();
        Engine::RandomStream fraction = board->RuleStream();
        if ((whole.Next(0, 100) > 50) != (fraction.NextFloat() * 100 > 50)) {
            break;
        }
        ASSERT_LT(seed, 10000);
    }
    Engine::RandomStream copy = board->RuleStream();
    const GemType expected =
        copy.NextFloat() * 100 > 50 ? GemType::Power_ClearVertical : GemType::Power_ClearHorizontal;
    // The red in (2, 1) trades places with the green in (2, 0), which makes row 0 five reds, and
    // five is the smallest size in the table of the first test that earns a piece.
    driver->OnGridCellPress(board->GetGridCell(2, 1), true, 0);
    driver->OnGridCellDragOver(board->GetGridCell(2, 1), board->GetGridCell(2, 0), 0);
    ASSERT_TRUE(world.StepUntil([&] { return host.Count("board level piece ") > 0; }, 2000)) << Join(host.lines);
    const std::string line = "board level piece " + Engine::EnumToString(expected);
    EXPECT_EQ(host.Count(line), 1) << Join(host.lines);
    // The line found by the driver takes the driver's first swapped cell, the one the finger left:
    // its block (the green that came down) is not in the line, so it gives way to the piece.
    EXPECT_EQ(host.Count(line + " 2 1"), 1) << Join(host.lines);
}

} // namespace

namespace {

TEST(ClearSequences, ABlockHitOncePerPieceTakesOneHitFromAClearThatCrossesItTwice) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GBR/BRG");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    GXProto::PZGameBlock* big = At(board, 1, 1);
    big->oneHitPerPowerGem = true;
    big->gridWidth = 2;
    board->GetGridCell(2, 1)->block = big; // the block covers (1, 1) and (2, 1)
    auto match = std::make_shared<GemMatch>(true);
    // The list is a clear's memory of the cells it has hit, passed on from step to step. The block
    // covers (1, 1) and (2, 1), so the step at (2, 1) writes down both; the step at (1, 1) then
    // finds its cell in the list and answers false without hitting the block.
    std::vector<GXProto::PZGameGridCell*> used;
    // A step without a match record marks the cells and destroys nothing.
    driver->DestroyBlockDirectional(&used, GXProto::PZGameBlock::DestroyType::HorizontalClear, 2, 1, true, nullptr, 0, 0);
    EXPECT_EQ(used.size(), 2u) << "both of its cells are marked";
    EXPECT_FALSE(driver->DestroyBlockDirectional(&used, GXProto::PZGameBlock::DestroyType::HorizontalClear, 1, 1, true,
                                                 match, 0, 0))
        << "a cell it covers was used already";
    EXPECT_EQ(board->GetGridCell(1, 1)->block.Get(), big) << "and it was not hit";
}

} // namespace

namespace {

// The level's art with an effect pair for the red gem and for two effect types; board effects
// allowed for the case.
struct EffectArt {
    EffectArt() {
        // The hook is static and answers for the whole program, so the destructor clears it; left
        // set, it would hold for the tests that run later.
        PZGame::gemEffectsAllowed = [] { return true; };
        holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
        const auto row = [](GemType t) { return std::size_t(GXProto::SharedSpritesHolderGX::GetGemTypeIndex(t, false)); };
        // The first of each pair is the convert effect, played as a block turns into this kind,
        // and the second the destroy effect, played as it goes. The 3 x 3 cross has no convert
        // effect, which one test asks to see as an empty prefab.
        holder->GemVfx[row(GemType::Red)] = {Engine::GameObject::Create("RedSpark"), Engine::GameObject::Create("RedBurst")};
        holder->PowerEffectVfx[std::size_t(PET::ClearArea3x3)] = {Engine::GameObject::Create("AreaSpark"),
                                                                  Engine::GameObject::Create("AreaBurst")};
        holder->PowerEffectVfx[std::size_t(PET::ClearCross3x3)] = {nullptr, Engine::GameObject::Create("CrossBurst")};
        Engine::GameObject* go = Engine::GameObject::Create("ParticleCanvas");
        canvas = go->AddComponent<ParticleCanvasController>();
        canvas->VFXSpawnPoint = Engine::GameObject::Create("VFXSpawnPoint", go->transform())->transform();
        Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    }
    ~EffectArt() { PZGame::gemEffectsAllowed = nullptr; }
    // Copies of the template under a parent.
    static int Copies(const Engine::Transform* parent, const std::string& name) {
        // Counts direct children with the exact name of a copy, so the answer tells on which
        // parent the effect was put: the board or the canvas.
        int n = 0;
        for (const Engine::Transform* child : parent->children()) {
            n += child->gameObject()->name == name + "(Clone)" ? 1 : 0;
        }
        return n;
    }
    GXProto::SharedSpritesHolderGX* holder = nullptr;
    ParticleCanvasController* canvas = nullptr;
};

// A level board of the picture over the art, played by taps.
struct EffectsBoard {
    // The members are built in declaration order: rows, world and art first, then the board, the
    // host and the driver. The art has to stand before the board because the blocks take their
    // effects from it as they are made; for templates added later, a test calls SetupBlockVfx on
    // the piece.
    explicit EffectsBoard(const char* picture)
        : board(Level(picture)), driver(CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host)) {}
    GemRows rows;
    Engine::Testing::World world;
    EffectArt art;
    GXGameBoard* board;
    Recorder host;
    PZGame* driver;
};

TEST(BlockEffects, AGemPlaysItsDestroyEffectAndAConvertPlaysBothKindsEffects) {
    EffectsBoard kit("RGB/GYR/BGY");
    GXGameBoard* board = kit.board;
    EffectArt& art = kit.art;
    using DT = GXProto::PZGameBlock::DestroyType;
    const Engine::Transform* onBoard = board->transform();

    GXGameBlock* red = At(board, 0, 0);
    ASSERT_TRUE(red->destroyFxPrefab) << "the red gem's effects come from its row";
    EXPECT_EQ(red->convertFxPrefab->name, "RedSpark");
    EXPECT_FALSE(At(board, 1, 0)->destroyFxPrefab) << "a green gem has none";
    ASSERT_TRUE(red->DestroyBlock(nullptr, -1, nullptr, DT::ColorMatch, false));
    EXPECT_EQ(EffectArt::Copies(onBoard, "RedBurst"), 1) << "where the gem was, on the board";
    ASSERT_TRUE(At(board, 1, 0)->DestroyBlock(nullptr, -1, nullptr, DT::ColorMatch, true));
    EXPECT_EQ(EffectArt::Copies(onBoard, "RedBurst"), 1);

    // A red gem turned into an area piece: the gem's burst as it goes, the piece's spark as it comes.
    GXGameBlock* turned = At(board, 2, 1);
    board->ConvertGem(turned, GemType::Power_ClearArea, DT::ColorClear);
    // Nothing has stepped the world since the first burst, so that copy is still on the board and
    // the count goes from 1 to 2. The burst is the red gem's, so it has to be played before the
    // block takes over the area row's effects.
    EXPECT_EQ(EffectArt::Copies(onBoard, "RedBurst"), 2);
    EXPECT_EQ(EffectArt::Copies(onBoard, "AreaSpark"), 1);
    EXPECT_EQ(turned->destroyFxPrefab->name, "AreaBurst");
    // A piece's own hit plays on the particle canvas, and the burst outlives the piece.
    ASSERT_TRUE(turned->DestroyBlock(nullptr, -1, nullptr, DT::PowerGem, false));
    kit.world.Step();
    EXPECT_EQ(EffectArt::Copies(art.canvas->transform(), "AreaBurst"), 1) << "on the canvas";
    EXPECT_EQ(EffectArt::Copies(onBoard, "AreaBurst"), 0);
    // Taken back to a gem, the block plays the gem's effects again.
    GXGameBlock* blue = At(board, 2, 0);
    // The blue gem has no effects of its own in this art. It takes the area pair with the first
    // change and must end with the red gem's after the second, so the prefabs have to be renewed
    // at both.
    blue->ChangeGemType(GemType::Power_ClearArea);
    blue->ChangeGemType(GemType::Red);
    EXPECT_EQ(blue->destroyFxPrefab->name, "RedBurst");
}

TEST(BlockEffects, ABoardEffectTakesTheColourItsBlockAsksForWithoutStartingAgain) {
    using BT = GXProto::PZGameBlock::BlockType;
    const Engine::Color ownColour{0.3f, 0.6f, 0.9f, 0.5f};
    const Engine::Color pictureColour{0.1f, 0.8f, 0.2f, 1.0f};
    struct Case {
        const char* name;
        bool withBlock;
        BT blockType;
        bool fxColorOverride;
        bool gemColour; // else the picture's colour, else the effect's own
        bool pictureColour;
    };
    const Case cases[] = {
        {"a gem that asks takes its gem colour", true, BT::Gem, true, true, false},
        {"another block that asks takes its picture's colour", true, BT::Obstacle, true, false, true},
        {"a block that does not ask keeps the effect's colour", true, BT::Gem, false, false, false},
        {"no block keeps the effect's colour", false, BT::Gem, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectsBoard kit("RGB/GYR/BGY");
        Engine::GameObject* burst = Engine::GameObject::Create("Burst");
        auto* system = burst->AddComponent<Engine::ParticleEffect>();
        system->startColor = ownColour;
        GXGameBlock* red = At(kit.board, 0, 0);
        // A red gem is passed off as another kind of block by its blockType alone, so the cases
        // differ in that and in fxColorOverride, not in the block. As an obstacle it no longer
        // gives its gem's colour but its overrideColor.
        red->blockType = c.blockType;
        red->fxColorOverride = c.fxColorOverride;
        red->overrideColor = pictureColour;

        Engine::GameObject* effect = kit.driver->SpawnBoardVfx({1, 2, 0}, burst, c.withBlock ? red : nullptr);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform()->parent(), kit.board->transform());
        const auto* copy = effect->GetComponent<Engine::ParticleEffect>();
        ASSERT_NE(copy, nullptr);
        const Engine::Color gem = kit.art.holder->GetGemColor(GemType::Red);
        // Red, green and blue come from the block, the alpha from the effect. For the obstacle
        // that is (0.1, 0.8, 0.2) with 0.5, not the picture's own alpha of 1, so an effect keeps
        // its transparency however it is tinted.
        const Engine::Color expected = c.gemColour ? Engine::Color{gem.r, gem.g, gem.b, ownColour.a}
                                       : c.pictureColour ? Engine::Color{pictureColour.r, pictureColour.g,
                                                                        pictureColour.b, ownColour.a}
                                                         : ownColour;
        EXPECT_EQ(copy->startColor, expected);
        EXPECT_EQ(copy->playCount(), system->playCount()) << "recolouring does not start it again";
    }
}

TEST(BlockEffects, ABoardEffectGoesOnTheBoardsLayerWithAllItsParts) {
    EffectsBoard kit("RGB/GYR/BGY");
    // Any layer but 0 would do, since the template keeps 0 and a part that was not moved would
    // show by it. Smoke is inactive and two levels down, so the layer has to be set on the whole
    // tree, not just on the root or the visible parts.
    kit.board->gameObject()->layer = 9;
    Engine::GameObject* burst = Engine::GameObject::Create("Burst");
    Engine::GameObject* sparks = Engine::GameObject::Create("Sparks");
    sparks->transform()->SetParent(burst->transform());
    Engine::GameObject* smoke = Engine::GameObject::Create("Smoke");
    smoke->transform()->SetParent(sparks->transform());
    smoke->SetActive(false);

    Engine::GameObject* effect = kit.driver->SpawnBoardVfx({1, 2, 0}, burst, nullptr);
    ASSERT_NE(effect, nullptr);
    std::vector<std::string> onOtherLayers;
    effect->ForEachInHierarchy(
        [&](Engine::GameObject& part) {
            if (part.layer != 9) onOtherLayers.push_back(part.name);
        },
        true);
    EXPECT_EQ(onOtherLayers, std::vector<std::string>{}) << "inactive parts included";
    EXPECT_EQ(burst->layer, 0) << "the template keeps its own layer";
}

TEST(BlockEffects, OnlyTheDominantPieceOfATakenGroupKeepsAnEffectAndItIsTheGroupsOwn) {
    EffectsBoard kit("vaR/GBY/YGB");
    GXGameBoard* board = kit.board;
    GXGameBlock* line = At(board, 0, 0);
    GXGameBlock* area = At(board, 1, 0);
    EXPECT_EQ(area->destroyFxPrefab->name, "AreaBurst");
    auto group = MatchOf(board, {{0, 0}, {1, 0}});
    // The call changes the effects as well as the type. The area piece has held AreaBurst since it
    // was made; as the dominant piece it now takes the pair of ClearCross3x3, and the line piece,
    // set to None, is left without a destroy effect.
    GXGameBoard::SetupPowerEffectTypes(*group, nullptr);
    EXPECT_EQ(area->powerEffectType, PET::ClearCross3x3);
    ASSERT_TRUE(area->destroyFxPrefab);
    EXPECT_EQ(area->destroyFxPrefab->name, "CrossBurst");
    EXPECT_FALSE(area->convertFxPrefab) << "the combined type has no convert effect";
    EXPECT_EQ(line->powerEffectType, PET::None);
    EXPECT_FALSE(line->destroyFxPrefab) << "the other piece goes like a gem, with no piece's effect";
}

TEST(BlockEffects, ATappedGroupOfPiecesShowsItsCombineEffectOverTheTappedCellAndALonePieceNone) {
    struct Case {
        const char* picture;
        const char* combine; // the template whose copy shows; none: no copy of either
    };
    for (const Case& c : {Case{"vhR/GBY/YGB", "CrossCombine"}, Case{"RvR/GBY/YGB", nullptr}}) {
        SCOPED_TRACE(c.picture);
        EffectsBoard kit(c.picture);
        EffectArt& art = kit.art;
        auto& world = kit.world;
        auto& host = kit.host;
        GXGameBoard* board = kit.board;
        PZGame* driver = kit.driver;
        art.holder->powerEffectCombineVfx.resize(10);
        // A row holds the template and its offset from the tapped cell. With {0, 7, 0} the copy is
        // expected at the cell's x and at its y plus 7.
        art.holder->powerEffectCombineVfx[std::size_t(PET::ClearCross)] = {Engine::GameObject::Create("CrossCombine"),
                                                                           {0, 7, 0}};
        // A lone line piece gets none even where its row names one.
        art.holder->powerEffectCombineVfx[std::size_t(PET::ClearVertical)] = {Engine::GameObject::Create("LineCombine"),
                                                                              {0, 0, 0}};
        const Engine::Vector3 tapped = board->GetGridCell(1, 0)->transform()->position();
        driver->OnGridCellClick(board->GetGridCell(1, 0), 0);
        ASSERT_TRUE(world.StepUntil([&] { return host.Count("board level fire ") == 1; }, 200, 0.005f))
            << Join(host.lines);
        // Spawned effects belong to the canvas.
        const Engine::Transform* spawnPoint = art.canvas->transform();
        EXPECT_EQ(EffectArt::Copies(spawnPoint, "LineCombine"), 0);
        EXPECT_EQ(EffectArt::Copies(spawnPoint, "CrossCombine"), c.combine ? 1 : 0);
        if (c.combine) {
            const Engine::Transform* fx = spawnPoint->Find("CrossCombine(Clone)");
            ASSERT_NE(fx, nullptr);
            EXPECT_NEAR(fx->position().x, tapped.x, 1e-3f);
            EXPECT_NEAR(fx->position().y, tapped.y + 7, 1e-3f) << "the row's offset";
        }
        EXPECT_TRUE(world.StepUntil([&] { return driver->GetPuzzleState() == State::Ready; }, 2000));
    }
}

} // namespace

namespace {

// A tapped line piece runs its destroy effect along its line: copies start on its cell (up and down
// for a column, left and right for a row), the upward one lingering half a second longer, and the
// piece itself goes without playing it.
TEST(ClearSequences, ATappedLinePieceRunsItsDestroyEffectAlongItsLineInsteadOfAtThePiece) {
    struct Case {
        const char* picture;
        int col, row;
        const char* burst;
    };
    for (const Case& c : {Case{"RG/GR/RG/vR/RG/GR/RG", 0, 3, "VerticalBurst"}, Case{"RGRG/GhGR/RGRG", 1, 1, "HorizontalBurst"}}) {
        SCOPED_TRACE(c.picture);
        EffectsBoard kit(c.picture);
        EffectArt& art = kit.art;
        GXGameBoard* board = kit.board;
        art.holder->PowerEffectVfx[std::size_t(PET::ClearVertical)] = {nullptr, Engine::GameObject::Create("VerticalBurst")};
        art.holder->PowerEffectVfx[std::size_t(PET::ClearHorizontal)] = {nullptr,
                                                                         Engine::GameObject::Create("HorizontalBurst")};
        GXGameBlock* piece = At(board, c.col, c.row);
        ASSERT_NE(piece, nullptr);
        // The piece was made before these templates were put on the holder, so it has to look its
        // effects up again.
        piece->SetupBlockVfx();
        ASSERT_TRUE(piece->destroyFxPrefab);
        EXPECT_EQ(piece->destroyFxPrefab->name, c.burst);
        auto* effects = GXProto::BattleVFXController::Instance();
        const Engine::Vector3 onCell =
            effects->GetUIParticleCamPos({board->GetWorldBlockX(c.col), board->GetWorldBlockY(c.row), 0});
        kit.driver->OnGridCellClick(board->GetGridCell(c.col, c.row), 0);
        kit.world.Step();
        // The copies are kept as references that empty when an object goes, so their ends can be
        // timed. For the column the first one found is the upward copy, which is why copies[0] is
        // the one allowed to last longer.
        std::vector<Engine::Ref<Engine::GameObject>> copies;
        for (Engine::Transform* t : art.canvas->GetComponentsInChildren<Engine::Transform>(true)) {
            if (t->gameObject()->name == std::string(c.burst) + "(Clone)") copies.emplace_back(t->gameObject());
        }
        ASSERT_EQ(copies.size(), 2u) << "two copies run along the line, none plays at the piece";
        for (const auto& copy : copies) {
            EXPECT_NEAR(copy->transform()->position().x, onCell.x, 1e-3f);
            EXPECT_NEAR(copy->transform()->position().y, onCell.y, 1e-3f);
        }
        ASSERT_TRUE(kit.world.StepUntil([&] { return kit.driver->directionalGemCount == 0; }, 600, 0.01f));
        // 1.75 s after the clear lies between the two lifetimes, 1.5 s for a copy and 2 s for the
        // upward one. The half second added later makes 2.25 s and is past both.
        kit.world.StepSeconds(0.15f + 1.6f, 0.01f);
        EXPECT_EQ(bool(copies[0]), std::string(c.burst) == "VerticalBurst") << "only an upward copy outlives 1.5 s";
        EXPECT_FALSE(copies[1]);
        kit.world.StepSeconds(0.5f, 0.01f);
        EXPECT_FALSE(copies[0]) << "gone 2 s after the clear";
    }
}

// A 5 x 5 area piece is out of sight, its preview gone, while its prop plays, and goes after it.
TEST(ClearSequences, AFiveByFiveAreaPieceHidesWhileItsPropPlaysThenGoesWithItsRings) {
    GemRows rows;
    Engine::Testing::World world;
    Watcher w;
    GXGameBoard* board = Level("RGBYR/GBYRG/BYaYB/YRGBY/RGBYR");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    w.Watch(driver);
    Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
    auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
    Engine::GameObject* prop = Engine::GameObject::Create("BigAreaProp");
    prop->AddComponent<PropParamScript>()->WaitTime = 0.5f;
    holder->PowerEffectTriggerPrefabs.resize(std::size_t(PET::ClearBoard) + 1);
    holder->PowerEffectTriggerPrefabs[std::size_t(PET::ClearArea5x5)] = prop;
    Engine::Ref<GXGameBlock> piece(At(board, 2, 2));
    // A lone area piece has the 3 x 3 effect, so the wider one and its preview are set by hand.
    piece->powerEffectType = PET::ClearArea5x5;
    piece->gemPowerEffectType = PET::ClearArea5x5;
    piece->gemPowerEffectVfx = Engine::GameObject::Create("Preview", piece->transform());
    driver->StartRoutine(board->TriggerAreaClearCoroutine(piece.Get(), false, MatchOf(board, {{2, 2}}), 0, nullptr,
                                                          GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearArea5x5));
    ASSERT_NE(Engine::GameObject::Find("BigAreaProp(Clone)"), nullptr);
    world.StepSeconds(0.3f);
    // Here the 5 x 5 clear parts from the 3 x 3 one, whose piece goes as the prop starts. This
    // piece is switched off but not destroyed, so the map stays empty until the prop's 0.5 s are
    // out, and then all 25 cells of the board follow.
    ASSERT_TRUE(piece) << "the piece waits out the prop";
    EXPECT_FALSE(piece->gameObject()->activeSelf()) << "out of sight";
    EXPECT_FALSE(piece->gemPowerEffectVfx) << "its preview gone";
    EXPECT_TRUE(w.destroyed.empty());
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600));
    EXPECT_EQ(w.destroyed.size(), 25u);
}

// The spinning piece of a board or colour clear hides its picture under the spin: the picture's own
// object when it has one, else the picture on the block's object (which keeps the spin's particles).
TEST(ClearSequences, ASpinningPieceHidesItsPictureUnderItsSpin) {
    enum class Clear { Board, Colour };
    for (Clear clear : {Clear::Board, Clear::Colour}) {
        for (bool ownPicture : {false, true}) {
            SCOPED_TRACE(std::string(clear == Clear::Board ? "board" : "colour") + (ownPicture ? ", picture object" : ""));
            BoardClearScene scene;
            auto& [rows, world, board, host, driver, canvas, holder] = scene;
            Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
            GXGameBlock* piece = At(board, 1, 1);
            piece->ChangeGemType(clear == Clear::Board ? GemType::Power_ClearRed : GemType::Power_ClearBlue);
            // A colour piece alone has the effect ClearColor, so the board clear's type has to be
            // written over it. The colour case keeps what ChangeGemType gave the piece.
            if (clear == Clear::Board) piece->powerEffectType = PET::ClearBoard;
            Engine::GameObject* picture = nullptr;
            if (ownPicture) {
                picture = Engine::GameObject::Create("Picture", piece->transform());
                // translationRoot points at the object that carries the picture. When it is set,
                // that object is switched off and the Image on the block stays enabled; when it is
                // not, the Image is disabled and the block's object stays active.
                piece->translationRoot = picture->transform();
            }
            Engine::Image* image = piece->gameObject()->AddComponent<Engine::Image>();
            auto match = MatchOf(board, {{1, 1}});
            const auto type = GXProto::PZGameBlock::DestroyType::PowerGem;
            driver->StartRoutine(clear == Clear::Board
                                     ? board->TriggerBoardClearCoroutine(piece, false, match, 0, nullptr, type, PET::ClearBoard)
                                     : board->TriggerColorClearCoroutine(piece, false, match, 0, nullptr, type, PET::ClearColor));
            world.StepSeconds(0.5f);
            ASSERT_EQ(At(board, 1, 1), piece) << "still spinning";
            EXPECT_TRUE(piece->gameObject()->activeSelf());
            if (ownPicture) {
                EXPECT_FALSE(picture->activeSelf());
                EXPECT_TRUE(image->enabled());
            } else {
                EXPECT_FALSE(image->enabled());
            }
            ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 1000));
        }
    }
}

// An area clear given a board clear's kind spins its piece as a board clear does, with the spin
// effect over it and the spin's particles on it, takes it once the spin time is out, and only then
// starts its rings.
TEST(ClearSequences, AnAreaClearOfTheBoardsKindSpinsItsPieceBeforeItsRings) {
    BoardClearScene scene;
    auto& [rows, world, board, host, driver, canvas, holder] = scene;
    Watcher w;
    w.Watch(driver);
    holder->rainbowSpinVfx = Engine::GameObject::Create("RainbowSpin");
    holder->rainbowSpinVfx->AddComponent<GXProto::ParticleFinisher>();
    Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
    Engine::Ref<GXGameBlock> piece(At(board, 1, 1));
    piece->powerEffectType = PET::ClearBoard;
    const Engine::Vector3 scale = piece->transform()->localScale();
    const float start = Engine::Time::time();
    driver->StartRoutine(board->TriggerAreaClearCoroutine(piece.Get(), false, MatchOf(board, {{1, 1}}), 0, nullptr,
                                                          GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearBoard));
    EXPECT_NE(OnCanvas(canvas, "RainbowSpin(Clone)"), nullptr) << "the spin effect over the piece";
    EXPECT_NE(piece->transform()->Find("RainbowSpin(Clone)"), nullptr) << "the spin's particles on it";
    EXPECT_TRUE(piece->disableBounce);
    world.StepSeconds(1.0f, 0.02f);
    ASSERT_TRUE(piece);
    EXPECT_GT(piece->transform()->localScale().x, scale.x * 1.5f) << "it spins and grows";
    EXPECT_TRUE(w.destroyed.empty()) << "nothing goes while it spins";
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600));
    // SPIN_TIME parts the two phases: the piece goes when it is out, and the times of the other
    // eight may not be earlier. Equal is allowed below, since the piece's own cell is in the map
    // as well.
    EXPECT_NEAR(w.T(1, 1) - start, GXGameBoard::SPIN_TIME, 0.05f) << "the piece goes as the spin time is out";
    EXPECT_EQ(w.destroyed.size(), 9u);
    for (const auto& [cell, at] : w.destroyed) {
        EXPECT_GE(at, w.T(1, 1)) << cell.first << "," << cell.second << ": the rings follow the piece";
    }
}

// Each target of a colour clear has its glow punched as it is handled, whatever the clear turns it
// into, and the glows are put out between the new pieces it fires.
TEST(ClearSequences, EveryColourClearTargetsGlowIsPunchedAsItIsHandled) {
    struct Case {
        const char* name;
        PET kind;
    };
    for (const Case& c : {Case{"colour", PET::ClearColor}, Case{"colour into line", PET::ColorIntoLineClear}}) {
        SCOPED_TRACE(c.name);
        GemRows rows;
        Engine::Testing::World world;
        GXGameBoard* board = Level("RGB/GRY/BRG");
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")->AddComponent<GXProto::SharedSpritesHolderGX>();
        GXProto::FillEffectTemplates(*holder, *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
        auto* effects = Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
        // A short glow, so that the glows (each lasting a second) still show as the targets go.
        effects->BlenderSpinWaitTime = 0.3f;
        GXGameBlock* colour = At(board, 0, 0);
        colour->ChangeGemType(GemType::Power_ClearRed);
        colour->powerEffectType = c.kind;
        driver->StartRoutine(board->TriggerColorClearCoroutine(colour, false, MatchOf(board, {{0, 0}}), 0, nullptr,
                                                               GXProto::PZGameBlock::DestroyType::PowerGem, c.kind));
        // A punch is seen as a change of size: scale is the one a glow had when it was first
        // found, and a later difference of more than 0.001 marks it for good. An entry stays after
        // its glow has gone, so the vector's size is the number of glows there have been.
        struct Glow {
            Engine::Ref<Engine::GameObject> glow;
            float scale;
            bool punched = false;
        };
        std::vector<Glow> glows;
        ASSERT_TRUE(world.StepUntil(
            [&] {
                for (Engine::GameObject* go : Engine::FindAllGameObjects()) {
                    if (go->name != "PreGlow(Clone)") continue;
                    const float s = go->transform()->localScale().x;
                    auto it = std::find_if(glows.begin(), glows.end(), [&](const Glow& g) { return g.glow == go; });
                    if (it == glows.end()) {
                        glows.push_back({Engine::Ref<Engine::GameObject>(go), s});
                    } else if (std::abs(s - it->scale) > 1e-3f) {
                        it->punched = true;
                    }
                }
                return driver->directionalGemCount == 0;
            },
            3000, 0.01f));
        EXPECT_EQ(glows.size(), 2u) << "each red gem glowed";
        EXPECT_EQ(std::count_if(glows.begin(), glows.end(), [](const Glow& g) { return g.punched; }), 2)
            << "and each glow was punched";
    }
}

} // namespace

namespace {

// The target sets a piece answers ahead of its clear (no match: the piece alone): a lone area piece
// its 3 x 3 square, two area pieces together one ring wider than their 5 x 5 clear (7 x 7), a
// colour piece every gem of its colour and nothing else.
TEST(PowerPieces, APiecesTargetsAreItsSquareOneRingWiderOrEveryGemOfItsColour) {
    GemRows rows;
    Engine::Testing::World world;
    std::string picture;
    for (int r = 0; r < 9; ++r) {
        picture += (r ? "/" : "") + std::string(r % 2 ? "GBRYGBRYG" : "RYGBRYGBR");
    }
    GXGameBoard* board = Level(picture);
    At(board, 4, 4)->ChangeGemType(GemType::Power_ClearArea);
    At(board, 5, 4)->ChangeGemType(GemType::Power_ClearArea);
    GXGameBlock* colour = At(board, 0, 0);
    colour->ChangeGemType(GemType::Power_ClearBlue);
    ASSERT_EQ(colour->clearedColor, GemType::Blue);
    // Columns and rows are tested apart, so this describes a square of side 2 * reach + 1.
    // Together with the number of cells it pins the answer, as long as no cell is named twice: 9
    // within 1 and 49 within 3 are the full squares round (4, 4). The larger one spans columns and
    // rows 1 to 7, so the edge of the 9 x 9 board cuts nothing off.
    const auto within = [](const std::vector<GXProto::PZGameGridCell*>& cells, int col, int row, int reach) {
        return std::all_of(cells.begin(), cells.end(), [&](const GXProto::PZGameGridCell* c) {
            return std::abs(c->gridColumn - col) <= reach && std::abs(c->gridRow - row) <= reach;
        });
    };

    const auto lone = board->GetPowerGemTargets(At(board, 4, 4), nullptr);
    EXPECT_EQ(lone.size(), 9u);
    EXPECT_TRUE(within(lone, 4, 4, 1)) << "the 3 x 3 square";
    auto pair = MatchOf(board, {{4, 4}, {5, 4}});
    const auto wide = board->GetPowerGemTargets(At(board, 4, 4), pair.get());
    EXPECT_EQ(wide.size(), 49u);
    EXPECT_TRUE(within(wide, 4, 4, 3)) << "the 7 x 7 square around the piece";
    EXPECT_EQ(wide.front(), board->GetGridCell(4, 4)) << "the piece's cell first";

    const auto blues = board->GetPowerGemTargets(colour, nullptr);
    // The expected number is counted from the board, not written down. The colour piece's own type
    // is Power_ClearBlue, not Blue, so it is in neither number.
    int onBoard = 0;
    for (int r = 0; r < board->gridHeight; ++r) {
        for (int k = 0; k < board->gridWidth; ++k) {
            onBoard += board->GetGridCell(k, r)->block->gemType == GemType::Blue;
        }
    }
    EXPECT_EQ(int(blues.size()), onBoard);
    for (const auto* c : blues) {
        EXPECT_EQ(c->block->gemType, GemType::Blue) << c->gridColumn << "," << c->gridRow;
    }
    // Row times 9 plus column is a cell's place in reading order on this board, which is 9 wide.
    // Asking for strictly less also rules out a cell named twice.
    for (std::size_t i = 1; i < blues.size(); ++i) {
        EXPECT_LT(blues[i - 1]->gridRow * 9 + blues[i - 1]->gridColumn,
                  blues[i]->gridRow * 9 + blues[i]->gridColumn)
            << "in row order";
    }
}

// A colour clear switches the turn colouring off while its targets glow and, at its end, leaves it
// as it found it: the player's turn ends in the player's colouring, the other side's in the
// dimmed one, with targets or without.
TEST(ClearSequences, AColourClearGivesTheTurnColouringBackAsItFoundIt) {
    struct Case {
        const char* name;
        const char* picture;
        bool usersTurn;
    };
    const Case cases[] = {
        {"targets, the player's turn", "RGB/GRY/BRG", true},
        {"targets, the other side's turn", "RGB/GRY/BRG", false},
        {"no targets, the player's turn", "BGB/GYY/BYG", true},
        {"no targets, the other side's turn", "BGB/GYY/BYG", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GemRows rows;
        Engine::Testing::World world;
        GXGameBoard* board = Level(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        board->UpdateUserActiveTurnColor(c.usersTurn);
        GXGameBlock* piece = At(board, 0, 0);
        piece->ChangeGemType(GemType::Power_ClearRed);
        piece->powerEffectType = PET::ClearColor;
        driver->StartRoutine(
            board->TriggerColorClearCoroutine(piece, false, MatchOf(board, {{0, 0}}), 0, nullptr,
                                              GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearColor));
        // 0.6 s falls within the glow, in which a clear with targets has switched the user's
        // colouring off. On the other side's turn it was off already, and there the check at the
        // end is the telling one: the clear must not switch it on.
        world.StepSeconds(0.6f, 0.01f);
        const bool targets = std::string(c.picture).find('R') != std::string::npos;
        EXPECT_EQ(board->IsUserActiveTurn, targets ? false : c.usersTurn) << "off only while there is a glow";
        ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 3000, 0.01f));
        EXPECT_EQ(board->IsUserActiveTurn, c.usersTurn) << "as it was found";
    }
}

// The board clear's wave marks positions, not cells: on a board with a hole it ends once it has
// been everywhere, and the clear ends 0.85 s after its last cell.
TEST(ClearSequences, TheBoardClearsWaveOverABoardWithAHoleEndsOnceItHasBeenEverywhere) {
    BoardClearScene scene;
    auto& [rows, world, board, host, driver, canvas, holder] = scene;
    Watcher w;
    w.Watch(driver);
    // The slots count cells row by row, so on this 3 x 3 board 0 and 8 are the corners (0, 0) and
    // (2, 2). The block is reached through its cell and so is destroyed first; the entry is then
    // set to null, which makes GetGridCell answer null there.
    for (int slot : {0, 8}) {
        GXProto::PZGameGridCell* cell = board->GetGridCell(slot);
        Engine::Object::DestroyImmediate(cell->block->gameObject());
        Engine::Object::DestroyImmediate(cell->gameObject());
        board->gridCells[std::size_t(slot)] = nullptr;
    }
    ASSERT_EQ(board->GetGridCell(0, 0), nullptr);
    scene.Fire();
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 1000, 0.01f));
    // The wait ends in the frame in which the count returns to 0, so this is the time the clear
    // let go. A wave that waited for the two missing corners to be taken would let go later than
    // 0.85 s after the last cell, or not at all.
    const float released = Engine::Time::time();
    ASSERT_EQ(w.destroyed.size(), 7u) << "the piece and its six neighbours";
    float last = 0;
    for (const auto& [cell, at] : w.destroyed)
        last = std::max(last, at);
    EXPECT_NEAR(released - last, 0.85f, 0.05f) << "the wave stopped with its last cell";
}

// The colour clear fires its new pieces quietly once the driver is told to be silent, as it does
// every other destruction.
TEST(ClearSequences, AColourClearFiresItsNewPiecesQuietlyOnceTheDriverIsSilenced) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GYR/BGY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    std::map<std::pair<int, int>, bool> quietly;
    driver->onBlockDestroyed.Subscribe([&](GXProto::PZGameBlock* b, PZGame::DestroyType, bool silent) {
        if (b->gridCell)
            quietly[{b->gridCell->gridColumn, b->gridCell->gridRow}] = silent;
    });
    GXGameBlock* piece = At(board, 0, 0);
    piece->ChangeGemType(GemType::Power_ClearRed);
    piece->powerEffectType = PET::ColorIntoAreaClear;
    driver->StartRoutine(board->TriggerColorClearCoroutine(piece, false, MatchOf(board, {{0, 0}}), 0, nullptr,
                                                           GXProto::PZGameBlock::DestroyType::PowerGem,
                                                           PET::ColorIntoAreaClear));
    // The run is stopped between the making of the new piece and its firing. ForceSilent is set in
    // that span, so the clear has to read it as it goes on, not just when it starts.
    ASSERT_TRUE(
        world.StepUntil([&] { return host.Count("board level piece Power_ClearArea") == 1; }, 600, 0.01f))
        << Join(host.lines);
    driver->ForceSilent = true;
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 600, 0.01f));
    const std::pair<int, int> turned{2, 1};
    // Asked before the value is read, because operator[] would add a missing cell as false, and
    // the failure would then speak of a loud piece instead of one that did not fire.
    ASSERT_TRUE(quietly.count(turned)) << "the new piece was fired";
    EXPECT_TRUE(quietly[turned]) << "and went quietly";
}

// A colour-into-line clear's direction is a uniform draw in [0, 100): above 50 the new piece is
// vertical, so a draw of 50.5 (which whole numbers would take as 50) makes it vertical.
TEST(ClearSequences, AColourIntoLineClearTakesADrawJustAboveFiftyAsVertical) {
    GemRows rows;
    Engine::Testing::World world;
    GXGameBoard* board = Level("RGB/GYR/BGY");
    Recorder host;
    PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
    // Move the board's stream on to a draw in [0.500, 0.508): 50.0 … 50.8 as a hundredth.
    for (int i = 0;; ++i) {
        ASSERT_LT(i, 100000);
        // peek is a copy, so looking at the next number does not use it up. The board's stream is
        // moved on by one only when the number does not fit, which leaves the fitting one as the
        // very next draw for the clear.
        Engine::RandomStream peek = board->RuleStream();
        const float next = peek.NextFloat();
        // As hundredths the band is 50.05 to 50.8: above 50 as a fraction, yet 50 and so not above
        // 50 once cut to a whole number. About 0.0075 of uniform draws fall in it, one in 133, so
        // the limit of 100000 tries leaves ample room.
        if (next > 0.5005f && next < 0.508f)
            break;
        board->RuleStream().NextFloat();
    }
    GXGameBlock* piece = At(board, 0, 0);
    piece->ChangeGemType(GemType::Power_ClearRed);
    piece->powerEffectType = PET::ColorIntoLineClear;
    driver->StartRoutine(board->TriggerColorClearCoroutine(piece, false, MatchOf(board, {{0, 0}}), 0, nullptr,
                                                           GXProto::PZGameBlock::DestroyType::PowerGem,
                                                           PET::ColorIntoLineClear));
    ASSERT_TRUE(
        world.StepUntil([&] { return host.Count("board level piece Power_Clear") == 1; }, 600, 0.01f));
    EXPECT_EQ(host.Count("board level piece Power_ClearVertical 2 1"), 1) << Join(host.lines);
    ASSERT_TRUE(world.StepUntil([&] { return driver->directionalGemCount == 0; }, 1000, 0.01f));
}

// The game's own effect content reaches every clear: a line piece shows its trigger prop, an area
// piece waits out its prop before its rings, a colour piece spins its row's spin even when it was
// never formed from a group, and a board clear spins the rainbow with its particles on the piece
// and shows the rainbow burst over its wave.
TEST(ClearSequences, TheGamesEffectContentShowsInEveryClear) {
    // Tap goes through the driver, so neighbouring pieces are joined into a group and its leader
    // fires the combined effect. ColourClearAlone starts the coroutine on the piece directly,
    // which leaves dominantGemType at None: the spin must then be found from the piece's own row.
    enum class Start { Tap, ColourClearAlone };
    struct Case {
        const char* name;
        const char* picture;
        std::vector<std::pair<int, GemType>> pieces; // (column in row 1, type)
        Start start;
        std::vector<std::string> shown;
        float firstNeighbourAfter; // seconds from the start; negative: not checked
    };
    const Case cases[] = {
        {"line piece", "RGB/GvB/BRG", {}, Start::Tap, {"LineProp(Clone)"}, -1},
        {"area piece", "RGB/GaB/BRG", {}, Start::Tap, {"AreaProp(Clone)"}, 0.4f},
        {"colour piece of no group",
         "RGB/GBR/BRG",
         {{1, GemType::Power_ClearRed}},
         Start::ColourClearAlone,
         {"ColourSpin(Clone)"},
         -1},
        {"two colour pieces",
         "RGB/GBR/BRG",
         {{1, GemType::Power_ClearRed}, {2, GemType::Power_ClearBlue}},
         Start::Tap,
         {"RainbowSpin(Clone)", "RainbowBurst(Clone)"},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GemRows rows;
        Engine::Testing::World world;
        Watcher w;
        GXGameBoard* board = Level(c.picture);
        Recorder host;
        PZGame* driver = CollapseTest::PlayingDriver(PZGame::GameMode::Tap1ToMatch2, board, &host);
        w.Watch(driver);
        Engine::GameObject::Create("ParticleCanvas")->AddComponent<ParticleCanvasController>();
        auto* holder = Engine::GameObject::Create("SharedSpritesHolderGX")
                           ->AddComponent<GXProto::SharedSpritesHolderGX>();
        GXProto::FillEffectTemplates(
            *holder, *Engine::GameObject::Create("VFXManagerVRN")->AddComponent<VFXManagerVRN>());
        Engine::GameObject::Create("BattleVFXController")->AddComponent<GXProto::BattleVFXController>();
        for (const auto& [col, type] : c.pieces)
            At(board, col, 1)->ChangeGemType(type);
        GXGameBlock* piece = At(board, 1, 1);
        const float start = Engine::Time::time();
        if (c.start == Start::Tap) {
            driver->OnGridCellClick(board->GetGridCell(1, 1), 0);
        } else {
            piece->powerEffectType = PET::ClearColor;
            ASSERT_EQ(piece->dominantGemType, GemType::None);
            driver->StartRoutine(board->TriggerColorClearCoroutine(
                piece, false, MatchOf(board, {{1, 1}}), 0, nullptr,
                GXProto::PZGameBlock::DestroyType::PowerGem, PET::ClearColor));
        }
        std::set<std::string> seen;
        bool spinParticlesOnPiece = false;
        Engine::Ref<GXGameBlock> held(piece);
        ASSERT_TRUE(world.StepUntil(
            [&] {
                for (Engine::GameObject* go : Engine::FindAllGameObjects())
                    seen.insert(go->name);
                if (held && held->transform()->Find("RainbowSpin(Clone)"))
                    spinParticlesOnPiece = true;
                // A count of 0 is also true before a tapped clear begins, so a destroyed block is
                // asked for too. After a tap the wait goes on until the driver is Ready; a clear
                // started directly is not held to that.
                return driver->directionalGemCount == 0 && !w.destroyed.empty() &&
                       (c.start != Start::Tap || driver->GetPuzzleState() == State::Ready);
            },
            3000, 0.01f));
        for (const std::string& name : c.shown) {
            EXPECT_TRUE(seen.count(name)) << name;
        }
        if (c.pieces.size() == 2) {
            EXPECT_TRUE(spinParticlesOnPiece) << "the rainbow's particles play on the piece";
        }
        if (c.firstNeighbourAfter >= 0) {
            // (0, 1) is the left neighbour of the tapped piece and belongs to ring 1. It is
            // asserted first, since T would answer 0 for a cell that has not gone.
            ASSERT_TRUE(w.destroyed.count({0, 1}));
            EXPECT_GE(w.T(0, 1) - start, c.firstNeighbourAfter) << "the rings wait for the prop";
        }
    }
}

} // namespace
