// The classic battle scene's board sounds: the scene hands the driver its clips and a source of its
// own, so the opening drop, a refused swap, a move with its cascade and the fall after it sound in
// the match as the scene builds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ClassicKit.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "classic/board/GemModifierDataManager.h"
#include "support/TableRows.h"
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"

namespace {

// A map of two fighters without abilities on that board, refilled with those gems.
std::string Map(const std::string& rows, const std::string& refill) {
    return R"({"board": )" + rows + R"(, "refill": ")" + refill + R"(",
  "user": {"character": "Character_1", "hp": 100, "aiLevel": 0,
           "stats": {"Black": 0, "Red": 1, "Blue": 0, "Green": 1, "Yellow": 1, "Purple": 0}, "abilities": []},
  "opponent": {"character": "Character_2", "hp": 100, "aiLevel": 0, "abilities": []}})";
}

// The user's first move (1,3 with 1,4) lines up three yellows and, with this refill, a green
// cascade follows; (0,0) with (0,1) lines up nothing.
constexpr const char* kDuel = R"(["KGBGYPKR", "BGYPKRBG", "YPKRBGYP", "KYBGRPKR", "BGYYKRBG", "PPKPBGYP",
  "KRPGYBKR", "BGYPKRBB"])";
// (4,2) with (4,3) lines up four reds in row 3.
constexpr const char* kRowOfFour = R"(["YKYGBYBB", "KYKPYBGB", "KGYBRKBY", "YPRRGRKY", "KGKBBGYB", "PBBYBBGP",
  "BBPYPPYP", "BGYGKKPY"])";
constexpr const char* kRefill = "GRKRYPGYKRKBYGKRBRKBPYGRKBPYGRKBPYRKBPYGYKRBGPYKRBGP";

class ClassicSceneSounds : public ClassicTest::ClassicBoard {
protected:
    void SetUp() override {
        ClassicBoard::SetUp();
        OrvCore::OrvSoundPlayer::ResetCounts();
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("classic ready ")) {
                ready.push_back(line);
            }
        });
    }
    void TearDown() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::OrvSoundPlayer::ResetCounts();
        ClassicBoard::TearDown();
    }
    bool Heard(const std::string& clip) const { return HeardInOrder({clip}); }
    // The clips were heard in this order since the last reset (other sounds may come between).
    static bool HeardInOrder(const std::vector<std::string>& clips) {
        const std::vector<std::string>& heard = OrvCore::OrvSoundPlayer::heardClips();
        auto at = heard.begin();
        for (const std::string& clip : clips) {
            at = std::find(at, heard.end(), clip);
            if (at == heard.end()) {
                return false;
            }
            ++at;
        }
        return true;
    }
    static std::string HeardList() {
        std::string list;
        for (const std::string& clip : OrvCore::OrvSoundPlayer::heardClips()) {
            list += clip + " ";
        }
        return list;
    }

    // The scene on the map, stepped until the user's first turn; the scene's driver.
    PZGame* Build(const std::string& rows) {
        std::string error;
        std::optional<ClassicMap> map = ClassicMap::Parse("scene_sounds", Map(rows, kRefill), error);
        EXPECT_TRUE(map) << error;
        ClassicBattleGame::Requested() = ClassicBattleGame::Request{"scene_sounds", false, std::move(map)};
        ClassicBattleGame::BuildScene();
        EXPECT_TRUE(PZGame::HasInstance());
        EXPECT_TRUE(world.StepUntil([&] { return !ready.empty(); }, 1200));
        return PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    }

    Engine::LogCapture quiet; // the map's characters are not in this test's tables
    std::vector<std::string> ready;
    Engine::SubscriptionToken token = 0;
};

TEST_F(ClassicSceneSounds, TheScenesDriverSoundsTheDropTheRefusalTheMoveItsCascadeAndTheFall) {
    PZGame* driver = Build(kDuel);
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(Heard("SFX_Gems_Drop")) << "the opening fill's drop";
    const struct {
        const std::shared_ptr<Engine::AudioClip>& clip;
        const char* name;
    } clips[] = {{driver->matchSound, "SFX_Gem_Match"},     {driver->matchCascadeSound, "SFX_Gem_MatchCascade"},
                 {driver->gemFallSound, "SFX_Gem_Fall"},    {driver->GemsDropSound, "SFX_Gems_Drop"},
                 {driver->BlastSound, "SFX_Gem_Blast"},     {driver->gemSwapSound, "SFX_Gem_Swap"},
                 {driver->noMatchSound, "SFX_Gem_NoMatch"}, {driver->RowClearSound, "SFX_Gem_RowClear"}};
    for (const auto& c : clips) {
        ASSERT_TRUE(c.clip) << c.name;
        EXPECT_EQ(c.clip->name, c.name);
    }
    Engine::AudioSource* source = driver->GetComponent<Engine::AudioSource>();
    ASSERT_NE(source, nullptr) << "the fall sound has no source to play on";

    PZGameBoard* board = PZGameBoard::Instance();
    ASSERT_NE(board, nullptr);

    OrvCore::OrvSoundPlayer::ResetCounts();
    driver->SwapBlocks(board->GetGridCell(0, 0), board->GetGridCell(0, 1), PZGame::PuzzleState::InvalidMove_SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return driver->IsInPuzzleGameplay(); }, 600));
    EXPECT_TRUE(HeardInOrder({"SFX_Gem_Swap", "SFX_Gem_NoMatch", "SFX_Gem_Swap"}))
        << "the swap, its refusal and the swap back: " << HeardList();
    EXPECT_FALSE(Heard("SFX_Gem_Match")) << HeardList();

    OrvCore::OrvSoundPlayer::ResetCounts();
    const int falls = source->oneShotCount();
    driver->SwapBlocks(board->GetGridCell(1, 3), board->GetGridCell(1, 4), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return ready.size() >= 2; }, 2400));
    EXPECT_EQ(ready.back(), "classic ready turn=2 side=1");
    EXPECT_TRUE(HeardInOrder({"SFX_Gem_Swap", "SFX_Gem_Match", "SFX_Gem_MatchCascade"})) << HeardList();
    EXPECT_FALSE(Heard("SFX_Gem_NoMatch")) << HeardList();
    EXPECT_GE(source->oneShotCount(), falls + 2) << "each wave's fall sounds on the driver's source";
    EXPECT_EQ(source->lastOneShot(), driver->gemFallSound);
}

// A row of four sounds its clear, and a blast gem in it its blast.
TEST_F(ClassicSceneSounds, ARowOfFourWithABlastGemSoundsTheClearAndTheBlast) {
    TableRows::Reload(GemModifierDataManager::Instance(), R"([
      {"GemModifierID": "Blast", "ValidGemIDs": "Gem_Red,Gem_Blue,Gem_Green,Gem_Yellow,Gem_Purple,Gem_Black"}])");
    PZGame* driver = Build(kRowOfFour);
    ASSERT_NE(driver, nullptr);
    PZGameBoard* board = PZGameBoard::Instance();
    PZGameBlock* gem = board->GetGridCell(2, 3)->block.Get();
    ASSERT_NE(gem, nullptr);
    ASSERT_TRUE(gem->SetGemModifier(GemModifier::Blast, {}, {}, nullptr, -1, false, true));
    OrvCore::OrvSoundPlayer::ResetCounts();
    driver->SwapBlocks(board->GetGridCell(4, 2), board->GetGridCell(4, 3), PZGame::PuzzleState::SwapBlocks);
    ASSERT_TRUE(world.StepUntil([&] { return ready.size() >= 2; }, 2400));
    EXPECT_TRUE(HeardInOrder({"SFX_Gem_Swap", "SFX_Gem_Match", "SFX_Gem_RowClear"})) << HeardList();
    EXPECT_TRUE(Heard("SFX_Gem_Blast")) << HeardList();
}

} // namespace
