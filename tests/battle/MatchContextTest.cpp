// The match context and the battle scene's registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "battle/BattleSceneRegistry.h"
#include "battle/model/GameStateData.h"
#include "battle/model/PlayerType.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"

namespace {

// Checks how a match's state reads back its mode and its quest's waves, and how the battle scene's
// registry shares a running match. The tests drive GameStateData directly: a mode or a quest goes
// in, and the mode flags, wave counts and opponents are read out. Quest data refers to loadouts by
// id, so the loadout table is filled before the quests are parsed. The last test puts a stub match
// into a registry on a game object, then destroys the object and steps the world, since the
// registry and the boost controller are expected to drop the match with the scene.
TEST(MatchContext, ModesReadAllAsPVE) {
    GameStateData state;
    EXPECT_EQ(state.GetMatchMode(), MatchMode::PVE);
    struct Case {
        MatchMode mode, read;
        bool pvp, fc, ff;
    };
    for (const Case& c : {Case{MatchMode::ALL, MatchMode::PVE, false, false, false},
                          Case{MatchMode::PVP, MatchMode::PVP, true, false, false},
                          Case{MatchMode::FC, MatchMode::FC, false, true, false},
                          Case{MatchMode::FF, MatchMode::FF, false, false, true}}) {
        state.SetMatchMode(c.mode);
        EXPECT_EQ(state.GetMatchMode(), c.read);
        EXPECT_EQ(state.IsPVP(), c.pvp);
        EXPECT_EQ(state.IsFightCard(), c.fc);
        EXPECT_EQ(state.IsFactionFeud(), c.ff);
    }
    // Addresses are compared because the players are shared objects: index 7 must yield the very
    // Opponent() object, and negating that must yield the very User() object.
    EXPECT_TRUE(&OrvCore::PlayerType::FromIndex(7) == &OrvCore::PlayerType::Opponent());
    EXPECT_TRUE(&!OrvCore::PlayerType::Opponent() == &OrvCore::PlayerType::User());
}

TEST(MatchContext, WithoutAQuestThereAreNoWaves) {
    GameStateData state;
    EXPECT_EQ(state.GetWaveCount(), 0);
    EXPECT_EQ(state.GetCurrentQuestDifficulty(), 0);
    // No quest reads as no result at all, whereas a quest without waves gives an empty list in the
    // fixture's tests below.
    EXPECT_FALSE(state.GetCurrentWaveLoadouts());
    EXPECT_FALSE(state.GetCurrentWaveCharacters(-1, false));
    EXPECT_TRUE(state.IsQuestCleared());
}

class QuestWaves : public ::testing::Test {
protected:
    void SetUp() override {
        TableRows::Reload(QuestLoadoutDataManager::Instance(),
                          R"([{"id": "L1", "c": "Nobody", "lv": 1}, {"id": "L2", "c": "Nobody", "lv": 2}])");
        FromJson(Engine::Json::Parse(R"({"QuestID": "Q", "a0": "League", "b": ["L1", "L2"]})").as_object(),
                 quest);
        FromJson(Engine::Json::Parse(R"({"QuestID": "Q0", "a0": "League"})").as_object(), noWaves);
    }
    Engine::Testing::World world;
    QuestData quest;
    QuestData noWaves;
};

TEST_F(QuestWaves, TheActiveQuestsWaveIsFoughtFromTheStart) {
    GameStateData state;
    // A leftover index, as if from an earlier quest; SetActiveQuest has to put it back to 0.
    state.CurrentWave = 3;
    state.SetActiveQuest(&quest, nullptr);
    EXPECT_EQ(state.CurrentActiveQuest(), &quest);
    EXPECT_EQ(state.CurrentWave, 0);
    // The two ids under "b" make one wave of two opponents, not two waves.
    EXPECT_EQ(state.GetWaveCount(), 1);
    ASSERT_TRUE(state.GetCurrentWaveLoadouts());
    EXPECT_EQ(state.GetCurrentWaveLoadouts()->size(), 2u);
    auto characters = state.GetCurrentWaveCharacters(-1, false);
    ASSERT_TRUE(characters);
    ASSERT_EQ(characters->size(), 2u);
    EXPECT_TRUE((*characters)[0] && (*characters)[1]);
    EXPECT_TRUE(state.WaveCleared());
    state.SetActiveQuest(&noWaves, nullptr);
    EXPECT_EQ(state.GetWaveCount(), 0);
    EXPECT_TRUE(state.GetCurrentWaveCharacters(-1, false)->empty());
}

TEST_F(QuestWaves, FightCardOpponentsKeepTheirSlots) {
    GameStateData state;
    state.SetActiveQuest(&quest, nullptr);
    auto held = CharacterItem::Create();
    state.OpponentCharacters[1] = held;
    for (MatchMode mode : {MatchMode::FC, MatchMode::FF, MatchMode::PVE}) {
        state.SetMatchMode(mode);
        auto characters = *state.GetCurrentWaveCharacters(0, false);
        ASSERT_EQ(characters.size(), 2u);
        EXPECT_NE(characters[0], nullptr);
        // Slot 1 was filled by hand: FC and FF hand back that same object, while PVE gives a
        // different one. Slot 0 was left empty, so it has to be filled from the loadout in all
        // three modes.
        EXPECT_EQ(characters[1] == held, mode != MatchMode::PVE) << int(mode);
    }
}

class FakeGame : public IBattleGame {
public:
    int TeamCount() const override { return 2; }
    const OrvCore::PlayerType& CurrentTeam() const override { return OrvCore::PlayerType::User(); }
    bool isMatchOver() const override { return false; }
    AbilityState* usingAbilityState() const override { return nullptr; }
    int GetTeamSize(int) const override { return 1; }
    bool TeamExists(int) const override { return true; }
    std::vector<PlayerState*> GetTeamPlayers(int teamIndex) const override {
        // Made-up addresses, 1 for team 0 and 2 for team 1: non-null and distinct, which is enough
        // for counting and comparing. They point at no object and must not be dereferenced.
        return {reinterpret_cast<PlayerState*>(std::intptr_t(teamIndex + 1))};
    }
    PlayerState* GetTeammate(int, int) const override { return nullptr; }
    int GetTeammateIndex(const PlayerState*) const override { return 0; }
    std::vector<PlayerState*> GetActivePlayers(int) const override { return {}; }
    PlayerState* GetCurrentTarget(const PlayerState*) const override { return nullptr; }
    PlayerState* GetTeamTarget(int) const override { return nullptr; }
    bool OKToPause() const override { return true; }
    bool OKToAcceptInputForMoveSimple() const override { return true; }
    bool OKToAcceptInputForMove() const override { return true; }
    bool OKToAcceptInputForAbility() const override { return true; }
};

TEST(BattleScene, TheRegistryHoldsTheMatchWhileItsSceneLives) {
    Engine::Testing::World world;
    FakeGame game;
    Engine::GameObject* scene = Engine::GameObject::Create("BattleSceneRegistry");
    auto* registry = scene->AddComponent<BattleSceneRegistry>();
    registry->Register(&game);
    ASSERT_EQ(BattleSceneRegistry::Instance(), registry);
    EXPECT_EQ(BattleSceneRegistry::Instance()->BattleGame(), &game);
    // The boost controller is told the match as the registry takes it, and forgets it with the scene.
    EXPECT_EQ(BoostController::Instance().BattleGame, &game);
    EXPECT_EQ(IBattleGameExtensions::GetAllPlayers(game).size(), 2u);
    // The current team is User(), so the opponents are those of team 1.
    EXPECT_EQ(IBattleGameExtensions::GetOpponentPlayers(game), game.GetTeamPlayers(1));
    Engine::Object::Destroy(scene);
    // The registry is looked at after a step, by which time the destroyed scene must be gone.
    world.Step();
    EXPECT_FALSE(BattleSceneRegistry::HasInstance());
    EXPECT_EQ(BoostController::Instance().BattleGame, nullptr);
}

} // namespace
