// A classic match builds its buff maps when it starts: each fighter's map under its side, with the
// boosts in force for that side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "characters/CharacterTablesFixture.h"
#include "battle/model/PlayerState.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicMap.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "support/TableRows.h"

namespace {

constexpr const char* kMap = R"({"board": ["KRBG", "BGKR", "KRBG", "BGKR"],
  "user": {"character": "Red", "hp": 100, "aiLevel": 0, "abilities": []},
  "opponent": {"character": "Green", "hp": 100, "aiLevel": 0, "abilities": []}})";

class ClassicMatchBoosts : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(BoostDataManager::Instance(), R"([
            {"ID": "Mine", "Type": "Automatic", "WrestlerGroupID": "User", "BuffType": "Gem_All_Dmg_Perc",
             "BoostResultValue1": "10"},
            {"ID": "Theirs", "Type": "Automatic", "WrestlerGroupID": "Opponent", "BuffType": "Gem_All_Dmg_Perc",
             "BoostResultValue1": "5"}])");
        LoadCharacters(R"([{"ID": "Red", "e8": "G"}, {"ID": "Green", "e8": "H"}])");
    }
    void TearDown() override {
        BoostController::Instance().Reset();
        BoostDataManager::Instance().Unload();
        CharacterTables::TearDown();
    }
};

TEST_F(ClassicMatchBoosts, TheStartBuildsEachFightersMapUnderItsSide) {
    std::string error;
    std::optional<ClassicMap> map = ClassicMap::Parse("boosts", kMap, error);
    ASSERT_TRUE(map) << error;
    BoostController& boosts = BoostController::Instance();
    boosts.ClearAllBuffs();
    ClassicBattleGame::Requested() = ClassicBattleGame::Request{"boosts", false, std::move(map)};
    auto* game = Engine::GameObject::Create("ClassicBattleGame")->AddComponent<ClassicBattleGame>();
    {
        Engine::LogCapture quiet; // no board in this scene: the match stops after its fighters
        game->Start();
    }
    ASSERT_TRUE(game->fighters[0] && game->fighters[1]);
    ASSERT_EQ(boosts.buffs.size(), 2u);
    const auto* mine = boosts.buffs[0].Find("G");
    const auto* theirs = boosts.buffs[1].Find("H");
    ASSERT_NE(mine, nullptr) << "the player's fighter has its map";
    ASSERT_NE(theirs, nullptr) << "the opponent's fighter has its map";
    EXPECT_TRUE(mine->Contains("Mine"));
    EXPECT_FALSE(mine->Contains("Theirs"));
    EXPECT_TRUE(theirs->Contains("Theirs"));
    EXPECT_FALSE(theirs->Contains("Mine"));
    Engine::Object::DestroyImmediate(game->gameObject());
}

} // namespace
