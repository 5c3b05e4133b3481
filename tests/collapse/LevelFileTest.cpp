// Reading a collapse level into its record: the value forms the keys take, the required keys, the
// limits on what a level may ask, and texts that are no level. A failed read gives its reason and
// leaves the record untouched.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "collapse/board/grid/LevelFile.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Json.h"

namespace {

using GXProto::LevelFile;

// The smallest level a level board reads: 3 × 3, one spawn entry per column, no limit on moves.
Engine::Json::Object Smallest() {
    // topRow has to be present even though its value is dropped. The missing-key test erases these
    // five keys one at a time, so a key added here for a level board belongs in its list too.
    Engine::Json::Object o = Engine::Json::Parse(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0,
        "topRow": 0, "maxMoves": -1})").as_object();
    // One list for each of the columns 0 to 2. A column inside the width whose spawnList key is
    // absent fails the read, so this bound follows gridWidth.
    for (int c = 0; c < 3; ++c) {
        o["spawner" + std::to_string(c) + "_spawnList"] =
            Engine::Json::Parse(R"({"spawnBlockPrefab0": "Prefabs_GX/Battle/Blocks/Block_Red"})");
    }
    return o;
}

// Lets a test edit keys on an object while the reader still gets plain text, as it does for a
// level from disk.
std::string Text(const Engine::Json::Object& o) { return Engine::Json::Write(Engine::Json::Value(o)); }

// With levelBoard left true the level-board keys, such as maxMoves, are demanded; false reads a
// plain board. The record and the reason belong to the caller, so a test can check what a failed
// read left in them.
bool Read(const Engine::Json::Object& o, LevelFile& level, std::string& error, bool levelBoard = true) {
    return LevelFile::Read(Text(o), levelBoard, level, error);
}

TEST(LevelFile, TheSmallestLevelReadsWithItsDefaults) {
    LevelFile level;
    std::string error;
    ASSERT_TRUE(Read(Smallest(), level, error)) << error;
    EXPECT_EQ(level.ClampedWidth(), 3);
    EXPECT_EQ(level.initialBoardFillType, GXProto::PZGameBoard::InitialBoardFillType::FillFromTop);
    ASSERT_EQ(level.spawners.size(), 3u);
    // Checked before the list is dereferenced below, because a column may come without a list.
    ASSERT_TRUE(level.spawners[0].spawnList);
    ASSERT_EQ(level.spawners[0].spawnList->size(), 1u);
    EXPECT_EQ(level.spawners[0].spawnList->at(0).spawnWeight, 1);
    EXPECT_EQ(level.spawners[0].spawnOrder, GXProto::PZGameBlockSpawner::SpawnOrderType::Random);
    EXPECT_TRUE(level.spawners[0].spawningEnabled);
    EXPECT_FALSE(level.goals); // the level game's default goals
    EXPECT_FALSE(level.useGoals);
    EXPECT_EQ(level.maxMoves, -1);
    // The outer parentheses keep the preprocessor from taking the commas inside the braces as
    // macro argument separators.
    EXPECT_EQ(level.overrideStarScores, (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(level.maxJellySpawnsPerTurn, 1);
    EXPECT_TRUE(level.spawnLimits.empty());
}

TEST(LevelFile, NumbersAndNamesTakeTheirForms) {
    struct Case {
        const char* key;
        Engine::Json::Value value;
        int width; // the clamped width read, or -1 when the read fails
    };
    // A number and its text read alike. A fraction is rounded before the width is held to 3 to 9:
    // 8.5 gives 9, 12 gives 9 and 2 gives 3. A value beyond the int range, such as 1e12, is
    // refused and not clamped, as are a word and an array.
    const Case widths[] = {{"gridWidth", "9", 9}, {"gridWidth", 9, 9},     {"gridWidth", 8.5, 9},
                           {"gridWidth", 12, 9},  {"gridWidth", 2, 3},     {"gridWidth", 1e12, -1},
                           {"gridWidth", "x", -1}, {"gridWidth", Engine::Json::Parse("[1]"), -1}};
    for (const Case& c : widths) {
        Engine::Json::Object o = Smallest();
        o[c.key] = c.value;
        // Widths up to 9 need the keys of columns 3 to 8 as well. Null satisfies a key without
        // giving a list, and keys beyond the width read do no harm.
        for (int col = 3; col < 9; ++col) {
            o["spawner" + std::to_string(col) + "_spawnList"] = nullptr;
        }
        LevelFile level;
        std::string error;
        EXPECT_EQ(Read(o, level, error), c.width >= 0) << Engine::Json::ToText(c.value) << " " << error;
        if (c.width >= 0) {
            EXPECT_EQ(level.ClampedWidth(), c.width) << Engine::Json::ToText(c.value);
        }
    }
    Engine::Json::Object o = Smallest();
    o["initialBoardFillType"] = "PreFilledRandomly";
    o["spawner1_spawnOrder"] = "Sequential";
    // Null counts as a key that is there but holds no list; leaving the key out would fail the
    // read.
    o["spawner2_spawnList"] = nullptr;
    o["topRow"] = 5;
    LevelFile level;
    std::string error;
    ASSERT_TRUE(Read(o, level, error)) << error;
    EXPECT_EQ(level.initialBoardFillType, GXProto::PZGameBoard::InitialBoardFillType::PreFilledRandomly);
    EXPECT_EQ(level.spawners[1].spawnOrder, GXProto::PZGameBlockSpawner::SpawnOrderType::Sequential);
    EXPECT_FALSE(level.spawners[2].spawnList);
    EXPECT_EQ(level.hiddenRowCount, 0); // "topRow" is read and dropped
}

TEST(LevelFile, SpawnLimitsStopAtAGapAndTakeCountsAsIntegerTexts) {
    Engine::Json::Object o = Smallest();
    // Index 1 is missing, so reading stops after index 0 and the Blue entry at index 2 is not
    // reached: one limit comes out.
    o["spawnLimits"] = Engine::Json::Parse(R"({"spawnLimits_gemType_0": "Red", "spawnLimits_minBoardCount_0": "3",
        "spawnLimits_gemType_2": "Blue"})");
    // The number 5 is not taken as a tile name, yet the entry stays, without a name. The count's
    // text may have blanks around it, so " 2 " gives 2.
    o["tileSpawnLimits"] = Engine::Json::Parse(R"({"tileSpawnLimits_tileName_0": 5,
        "tileSpawnLimits_maxBoardCount_0": " 2 "})");
    LevelFile level;
    std::string error;
    ASSERT_TRUE(Read(o, level, error)) << error;
    ASSERT_EQ(level.spawnLimits.size(), 1u);
    EXPECT_EQ(level.spawnLimits[0].gemType, GXProto::GemType::Red);
    EXPECT_EQ(level.spawnLimits[0].minBoardCount, 3);
    // No maximum was given for Red, and -1 marks that.
    EXPECT_EQ(level.spawnLimits[0].maxBoardCount, -1);
    ASSERT_EQ(level.tileSpawnLimits.size(), 1u);
    EXPECT_FALSE(level.tileSpawnLimits[0].tileName);
    EXPECT_EQ(level.tileSpawnLimits[0].maxBoardCount, 2);

    // The same count as a bare number is refused, where the text "3" passed. The reason names the
    // count's key although this entry has no gem type either.
    o["spawnLimits"] = Engine::Json::Parse(R"({"spawnLimits_minBoardCount_0": 3})");
    EXPECT_FALSE(Read(o, level, error));
    EXPECT_NE(error.find("spawnLimits_minBoardCount_0"), std::string::npos) << error;
}

TEST(LevelFile, GoalsAreReadWithinTheirLimits) {
    Engine::Json::Object o = Smallest();
    o["useGoals"] = true;
    o["goalCount"] = 2;
    o["goal0_gemType"] = "Red";
    o["goal0_gemCount"] = 6;
    o["goal1_goalType"] = "ScorePoints";
    o["goal1_scoreType"] = "Score";
    // A score may come as text, like the width.
    o["goal1_score"] = "500";
    o["useOverrideStarScores"] = true;
    // The middle score is left out on purpose and must come back as 0 between 50 and 100.
    o["overrideStarScores0"] = 50;
    o["overrideStarScores2"] = 100;
    LevelFile level;
    std::string error;
    ASSERT_TRUE(Read(o, level, error)) << error;
    ASSERT_TRUE(level.goals);
    ASSERT_EQ(level.goals->size(), 2u);
    EXPECT_EQ(level.goals->at(0).gemCount, 6);
    EXPECT_EQ(level.goals->at(1).goalType, GXProto::GXGameGoal::GoalType::ScorePoints);
    EXPECT_EQ(level.goals->at(1).score, 500);
    EXPECT_EQ(level.goals->at(1).goalIndex, 1);
    EXPECT_EQ(level.overrideStarScores, (std::array<int, 3>{50, 0, 100}));

    // The goal0 and goal1 keys are still in the object, but a count of 0 gives a list that is
    // present and empty. That differs from no list, which stands for the default goals.
    o["goalCount"] = 0;
    ASSERT_TRUE(Read(o, level, error)) << error;
    ASSERT_TRUE(level.goals);
    EXPECT_TRUE(level.goals->empty());

    struct Bad {
        const char* key;
        Engine::Json::Value value;
        const char* named;
    };
    // Two goals passed above and 33 fail, so the count has an upper limit below 33. For an unknown
    // goal type the reason names the value, not the key.
    const Bad bad[] = {
        {"goalCount", -1, "goalCount"},
        {"goalCount", 1000000000, "goalCount"},
        {"goalCount", 33, "goalCount"},
        {"goal0_goalType", "Nothing", "Nothing"},
    };
    for (const Bad& b : bad) {
        // The object still holds goalCount 0, under which goal0 would not be looked at, so the
        // count goes back to 1. The bad value is set last because it may replace that very count.
        Engine::Json::Object copy = o;
        copy["goalCount"] = 1;
        copy["goal0_gemCount"] = 6;
        copy[b.key] = b.value;
        LevelFile untouched;
        // 77 differs from the -1 in the text, so a record written before the failure would show
        // it.
        untouched.maxMoves = 77;
        EXPECT_FALSE(Read(copy, untouched, error)) << b.key;
        EXPECT_NE(error.find(b.named), std::string::npos) << b.key << ": " << error;
        EXPECT_EQ(untouched.maxMoves, 77) << "a failed read writes nothing";
    }
}

TEST(LevelFile, MissingKeysAndTextsThatAreNoLevelFail) {
    const char* required[] = {"gridWidth", "gridHeight", "hiddenRowCount", "topRow", "maxMoves", "spawner1_spawnList"};
    for (const char* key : required) {
        Engine::Json::Object o = Smallest();
        // One key goes at a time, so the reason has to name exactly the key that is missing.
        o.erase(key);
        LevelFile level;
        std::string error;
        EXPECT_FALSE(Read(o, level, error)) << key;
        EXPECT_NE(error.find(key), std::string::npos) << key << ": " << error;
    }
    // A plain board reads no level-board key.
    Engine::Json::Object plain = Smallest();
    plain.erase("maxMoves");
    LevelFile level;
    std::string error;
    EXPECT_TRUE(Read(plain, level, error, false)) << error;

    // Empty and blank texts, a cut-off object, and two texts that are valid JSON but not an
    // object.
    for (const char* text : {"", "   ", "[1, 2]", "{\"gridWidth\": ", "7"}) {
        EXPECT_FALSE(LevelFile::Read(text, true, level, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    Engine::Json::Object hidden = Smallest();
    // Three hidden rows would take up the whole height of 3, and a negative count is no count;
    // both are refused.
    hidden["hiddenRowCount"] = 3;
    EXPECT_FALSE(Read(hidden, level, error));
    hidden["hiddenRowCount"] = -1;
    EXPECT_FALSE(Read(hidden, level, error));
}

} // namespace

namespace {

// The sample levels read as level-board levels.
TEST(LevelFile, TheSampleLevelsRead) {
    // The folder is shared by the whole process, so it is set for this test and emptied at its
    // end.
    Engine::TextAssets::SetFolder(QUILLFEN_SOURCE_DIR "/data/resources");
    const std::optional<std::string> text = Engine::TextAssets::Load("Levels/Level2");
    ASSERT_TRUE(text);
    GXProto::LevelFile level;
    std::string error;
    ASSERT_TRUE(GXProto::LevelFile::Read(*text, true, level, error)) << error;
    EXPECT_EQ(level.ClampedWidth(), 4);
    EXPECT_EQ(level.ClampedHeight(), 4);
    EXPECT_EQ(level.initialBoardFillType, GXProto::PZGameBoard::InitialBoardFillType::PreFilledRandomly);
    ASSERT_EQ(level.spawners.size(), 4u);
    EXPECT_EQ(level.spawners[1].spawnOrder, GXProto::PZGameBlockSpawner::SpawnOrderType::Sequential);
    EXPECT_EQ(level.spawners[1].spawnList->at(1).spawnBlockPrefab, "Prefabs_GX/Battle/Blocks/Block_Red");
    EXPECT_EQ(level.maxMoves, -1);
    Engine::TextAssets::SetFolder("");
}

} // namespace
