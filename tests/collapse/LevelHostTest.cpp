// The least level host's tables and answers: the gem-type rows of the art tables, the star
// scores, the item-drop check, and the level board taking the level's goals, moves and stars.
#include <gtest/gtest.h>

#include <string>

#include "BoardKit.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattleVFXController.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/SharedSpritesHolderGX.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Log.h"

namespace {

using GXProto::GemType;
using GXProto::SharedSpritesHolderGX;

TEST(LevelHost, GemTypeRowsAndColours) {
    struct Case {
        GemType type;
        int row, rowOrDefault;
    };
    const Case cases[] = {{GemType::Black, 0, 0},          {GemType::Purple, 5, 5},
                          {GemType::White, 6, 6},          {GemType::Loot, 6, 6},
                          {GemType::Power_ClearVertical, 7, 7}, {GemType::Power_ClearWhite, 16, 16},
                          {GemType::Item, 17, 17},         {GemType::Chest, 18, 18},
                          {GemType::Rainbow, 19, 19},      {GemType::Power_ClearLine, 20, 20},
                          {GemType::Power_ClearColor, 21, 21}, {GemType::Obstacle, -1, 6},
                          {GemType(6), -1, 6},             {GemType::None, -1, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(SharedSpritesHolderGX::GetGemTypeIndex(c.type, true), c.row) << int(c.type);
        EXPECT_EQ(SharedSpritesHolderGX::GetGemTypeIndex(c.type, false), c.rowOrDefault) << int(c.type);
    }
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    SharedSpritesHolderGX* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    EXPECT_EQ(holder->GetGemColor(GemType::Red), holder->gemColors[1]);
    EXPECT_EQ(holder->GetGemColor(GemType::Rainbow), holder->lootColor);
    EXPECT_EQ(holder->GetGemColor(GemType::White), Engine::Color::white());
    ASSERT_NE(holder->GetGemPrefab(GemType::Blue, true), nullptr);
    EXPECT_EQ(holder->GetGemPrefab(GemType::Blue, true)->gemType, GemType::Blue);
    EXPECT_EQ(holder->GetGemPrefab(GemType::Power_ClearBlack, true), nullptr); // no template registered
    EXPECT_EQ(holder->GetGemPrefab(GemType::Power_ClearBlack, false), nullptr) << "its own row is empty";
    EXPECT_EQ(holder->GetGemPrefab(GemType::None, true), nullptr);
    const GXProto::PZGameBlock* rowSix = holder->GetGemPrefab(GemType::None, false);
    ASSERT_NE(rowSix, nullptr) << "a type without a row falls on the white gem's row";
    EXPECT_EQ(rowSix->gemType, GemType::White);
    ASSERT_NE(holder->GetGemPrefab(GemType::Obstacle, false), nullptr);
    EXPECT_EQ(holder->GetGemPrefab(GemType::Obstacle, false)->gemType, GemType::White);
}

// A board piece is a plate of its gem's colour; one with no colour of its own (an obstacle, a
// power piece) shows the stand-in picture with its own colour instead of a blank white plate,
// while a picture the piece brings stays and a piece turned into a coloured gem drops the stand-in.
TEST(LevelHost, PiecesWithoutAColourOfTheirOwnShowAPicture) {
    Engine::Testing::World world;
    SharedSpritesHolderGX* holder =
        Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    Engine::GameObject* object = Engine::GameObject::Create("Block");
    Engine::Image* image = object->AddComponent<Engine::Image>();
    auto* block = object->AddComponent<GXProto::PZGameBlock>();
    const auto shown = [&](GemType type) {
        block->gemType = type;
        block->SetupSprite();
        return image->sprite();
    };
    EXPECT_EQ(shown(GemType::Red), nullptr);
    EXPECT_EQ(shown(GemType::Loot), nullptr) << "loot has its colour";
    const auto crate = shown(GemType::Obstacle);
    const auto power = shown(GemType::Power_ClearArea);
    for (const auto& picture : {crate, power}) {
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->colorGiven);
        EXPECT_NE(picture->color * image->color(), Engine::Color::white());
    }
    EXPECT_NE(crate, power) << "an obstacle and a power piece look apart";
    EXPECT_EQ(shown(GemType::Blue), nullptr) << "a power piece turned into a gem";
    const auto own = Engine::Sprite::Create("OwnArt", {8, 8});
    image->SetSprite(own);
    EXPECT_EQ(shown(GemType::Obstacle), own);
    EXPECT_EQ(shown(GemType::Green), own);
    EXPECT_EQ(holder->GetPieceSprite(GemType::Obstacle), crate);
}

// Where the scene brings art for a gem, the block's set-up picks its icon of the block's icon style
// and its blank picture and shows the icon; the holder's own plain pictures are never shown, so a
// gem without art stays a plate of its colour and an obstacle keeps the stand-in picture.
TEST(LevelHost, BlocksShowTheSceneArtOfTheirGemAndIconStyle) {
    using Style = GXProto::PZGameBlock::IconGemSpriteType;
    Engine::Testing::World world;
    SharedSpritesHolderGX* holder =
        Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    const auto art = [](const char* name) {
        auto sprite = Engine::Sprite::Create(name, {64, 64});
        sprite->colorGiven = true;
        return sprite;
    };
    const int red = SharedSpritesHolderGX::GetGemTypeIndex(GemType::Red, true);
    holder->GemSpritesIcon[std::size_t(red)] = art("RedIcon");
    holder->GemSpritesIcon_AreaClear[std::size_t(red)] = art("RedAreaIcon");
    holder->GemSpritesBlank[std::size_t(red)] = art("RedBlank");
    Engine::GameObject* object = Engine::GameObject::Create("Block");
    Engine::Image* image = object->AddComponent<Engine::Image>();
    auto* block = object->AddComponent<GXProto::PZGameBlock>();
    const auto setUp = [&](GemType type) {
        block->gemType = type;
        block->SetupBlock();
        return image->sprite() ? image->sprite()->name : std::string("none");
    };
    EXPECT_EQ(setUp(GemType::Red), "RedIcon");
    EXPECT_TRUE(block->spriteFitToWidth);
    ASSERT_NE(block->blockSprite_Blank, nullptr);
    EXPECT_EQ(block->blockSprite_Blank->name, "RedBlank");
    block->ChangeIconGemSpriteType(Style::AreaClear);
    EXPECT_EQ(image->sprite()->name, "RedAreaIcon");
    block->ChangeIconGemSpriteType(Style::Normal);
    EXPECT_EQ(image->sprite()->name, "RedIcon");
    EXPECT_EQ(setUp(GemType::Blue), "none") << "the holder's plain picture is not shown";
    EXPECT_TRUE(holder->IsStandInArt(block->blockSprite));
    EXPECT_EQ(setUp(GemType::Obstacle), holder->obstaclePieceSprite->name);
    EXPECT_EQ(setUp(GemType::Red), "RedIcon") << "art replaces the stand-in";
    // The board has every listed block pick its pictures again.
    auto* board = Engine::GameObject::Create("Board")->AddComponent<GXProto::PZGameBoard>();
    board->AddBlock(block);
    holder->GemSpritesIcon[std::size_t(red)] = art("RedIconNew");
    board->SetupBlockSprites();
    EXPECT_EQ(image->sprite()->name, "RedIconNew");
}

// Every colour-clear spin asks for its sound, but spins that start together sound it once.
TEST(LevelHost, TheColourClearSoundIsNotStartedOverItself) {
    Engine::Testing::World world;
    OrvCore::OrvSoundPlayer::ResetCounts();
    SharedSpritesHolderGX* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    holder->colorClearSound = Engine::AudioClip::Register("LevelHost/ColourClearSpin", 2.0f);
    holder->GetColorClearSpinVfx(GemType::Red);
    holder->GetColorClearSpinVfx(GemType::Blue);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::InstancesOf("LevelHost/ColourClearSpin"), 1);
    OrvCore::OrvSoundPlayer::ResetCounts();
}

// A level that names no goals plays the level game's default goals themselves, from the board's
// creation on: the board's reset numbers those very goals. A level with goals of its own and a new
// board each get an array of their own and leave the default goals as they are.
TEST(LevelHost, ALevelWithoutGoalsPlaysTheDefaultGoalsThemselves) {
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    SharedSpritesHolderGX* holder = Engine::GameObject::Create("Holder")->AddComponent<SharedSpritesHolderGX>();
    GXProto::GXGameGoal::GoalInfo reds;
    reds.gemType = GemType::Red;
    reds.gemCount = 4;
    *holder->defaultGoals = {reds, reds};
    GXProto::GXGameBoard* board = Engine::GameObject::Create("GXGameBoard")->AddComponent<GXProto::GXGameBoard>();
    EXPECT_TRUE(board->goals.Shares(holder->defaultGoals)) << "at creation";
    board->gridCellSpacing = {1, 1};
    const auto level = [](const std::string& goals) {
        std::string text = R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "maxMoves": 3)" + goals;
        for (int c = 0; c < 3; ++c) {
            text += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
        }
        return text + "}";
    };
    board->Setup(level(""));
    ASSERT_TRUE(board->goals.Shares(holder->defaultGoals));
    EXPECT_EQ(&board->goals[1], &(*holder->defaultGoals)[1]);
    (*holder->defaultGoals)[1].SetGoalIndex(9);
    board->Reset();
    EXPECT_EQ((*holder->defaultGoals)[1].goalIndex, 1) << "the board's reset reaches the default goals";

    board->Setup(level(R"(, "useGoals": true, "goalCount": 1, "goal0_gemType": "Blue", "goal0_gemCount": 6)"));
    EXPECT_FALSE(board->goals.Shares(holder->defaultGoals));
    ASSERT_EQ(board->goals.size(), 1u);
    EXPECT_EQ(board->goals[0].gemType, GemType::Blue);
    EXPECT_FALSE(board->IsGoalCompleted(0)) << "six blue to clear";
    // A goal that names no count asks for none, and is met from the start.
    std::string error;
    board->Setup(level(R"(, "useGoals": true, "goalCount": 1, "goal0_gemType": "Blue")"), &error);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(board->goals.size(), 1u);
    EXPECT_EQ(board->goals[0].gemCount, 0);
    EXPECT_TRUE(board->IsGoalCompleted(0));
    // Reading a level without goals takes the default goals as they stand: only the board's reset
    // numbers them again.
    (*holder->defaultGoals)[1].SetGoalIndex(7);
    board->Setup(level(""));
    ASSERT_TRUE(board->goals.Shares(holder->defaultGoals));
    EXPECT_EQ((*holder->defaultGoals)[1].goalIndex, 7) << "the read writes nothing into the default goals";
    board->Reset();
    EXPECT_EQ((*holder->defaultGoals)[1].goalIndex, 1);
    board->SetupNewBoard(false, nullptr, false);
    EXPECT_TRUE(board->goals.empty());
    ASSERT_EQ(holder->defaultGoals->size(), 2u) << "a new board leaves the default goals";
    EXPECT_EQ((*holder->defaultGoals)[0].gemType, GemType::Red);
}

TEST(LevelHost, StarsItemDropsAndTheLevelBoardsKeys) {
    Engine::Testing::World world;
    CollapseTest::RegisterBlockTemplates();
    EXPECT_EQ(GXProto::GXGame::GetStarScores(-1), (std::vector<int>{10000, 20000, 30000}));
    GXProto::GXGameBoard* board = Engine::GameObject::Create("GXGameBoard")->AddComponent<GXProto::GXGameBoard>();
    board->gridCellSpacing = {1, 1};
    std::string text = R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0, "maxMoves": 3,
        "useGoals": true, "goalCount": 1, "goal0_gemType": "Red", "goal0_gemCount": 6,
        "useOverrideStarScores": true, "overrideStarScores0": 50, "overrideStarScores1": 60, "overrideStarScores2": 100)";
    for (int c = 0; c < 3; ++c) {
        text += ", \"spawner" + std::to_string(c) + "_spawnList\": null";
    }
    board->Setup(text + "}");
    EXPECT_EQ(GXProto::GXGameBoard::Instance(), board);
    EXPECT_EQ(board->maxMoves, 3);
    ASSERT_EQ(board->goals.size(), 1u);
    EXPECT_EQ(board->goals[0].gemCount, 6);
    EXPECT_EQ(GXProto::GXGame::GetStarScores(-1), (std::vector<int>{50, 60, 100}));
    // A level board needs its move limit.
    std::string error;
    board->Setup(R"({"gridWidth": 3, "gridHeight": 3, "hiddenRowCount": 0, "topRow": 0})", &error);
    EXPECT_NE(error.find("maxMoves"), std::string::npos) << error;

    GXProto::GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
    GXProto::SpawnItemsData* items = reinterpret_cast<GXProto::SpawnItemsData*>(1);
    GXProto::PZGameBlock* template_ = reinterpret_cast<GXProto::PZGameBlock*>(1);
    Engine::LogCapture log;
    EXPECT_EQ(game->CheckForItemDrop(items, template_, true, true, false, false), -1);
    EXPECT_EQ(items, nullptr);
    EXPECT_EQ(template_, nullptr);
    EXPECT_TRUE(log.Contains("availableSpawnIndices.Count="));

    GXProto::BattleVFXController* effects =
        Engine::GameObject::Create("Effects")->AddComponent<GXProto::BattleVFXController>();
    EXPECT_EQ(effects->GetUIParticleCamPos({1, 2, 3}).y, 2.0f);
}

} // namespace
