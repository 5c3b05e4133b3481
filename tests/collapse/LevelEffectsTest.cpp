// Timed board effects: their expiry by the board's turn counter, the manager's duplicate rule and
// exact-class test, the kinds' answers, and the level game emptying the manager at set-up and
// dropping expired effects at each turn (powers' effects no longer leak into the next level).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayKit.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/GXBattleEffect.h"
#include "collapse/levelgame/GXGame.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

using namespace GXProto;

// The manager is one instance for the whole process, so it is emptied on both sides of each test.
// The World is a member: it is built before the constructor's body creates the driver, and it
// still stands while the destructor's body resets the manager.
struct Fixture {
    Fixture() {
        GXBattleEffectManager::Instance().Reset();
        driver = Engine::GameObject::Create("PZGame")->AddComponent<PZGame>();
        // Starting from 10 rather than 0 shows that an effect's turns are counted from the turn it
        // was added, not from the start of the level.
        driver->turnCount = 10;
    }
    ~Fixture() { GXBattleEffectManager::Instance().Reset(); }
    Engine::Testing::World world;
    PZGame* driver = nullptr;
};

TEST(LevelEffects, EffectsExpireByTurnsAndTheRestKeepTheirOrder) {
    Fixture f;
    // The recorder has to be in place before the first effect is added, since the counts below
    // cover the messages of those calls.
    CollapseTest::Recorder journey;
    auto& manager = GXBattleEffectManager::Instance();
    auto one = std::make_shared<GXBattleEffectMultiplyScore>(2.0f);
    auto two = std::make_shared<GXBattleEffectPreventSpawn>(GXProto::GemType::Red);
    auto three = std::make_shared<GXBattleEffectIncreaseSpawnRate>(GXProto::GemType::Blue, 50);
    auto forever = std::make_shared<GXBattleEffectShardCapture>();
    // A turn count of -1 means no end. Placed first, it must stay at the front while the effects
    // behind it go.
    manager.AddBattleEffect(forever, -1);
    manager.AddBattleEffect(one, 1);
    manager.AddBattleEffect(two, 2);
    manager.AddBattleEffect(three, 3);
    EXPECT_EQ(journey.Count("level effect add PreventSpawn turns=2 at=10"), 1);
    struct Step {
        int turn;
        std::vector<GXBattleEffect*> left;
    };
    // An effect goes once the turns passed since it was added reach its own number. At turn 11, 11
    // - 10 = 1 removes the first; turn 12 removes the second and turn 13 the third.
    for (const Step& s : {Step{10, {forever.get(), one.get(), two.get(), three.get()}},
                          Step{11, {forever.get(), two.get(), three.get()}}, Step{12, {forever.get(), three.get()}},
                          Step{13, {forever.get()}}}) {
        f.driver->turnCount = s.turn;
        manager.RemoveExpiredBattleEffects();
        // Comparing the bare pointers checks both which effects are left and their order; the
        // shared pointers above keep them alive after the manager lets go.
        std::vector<GXBattleEffect*> left;
        for (const auto& e : manager.GetBattleEffects()) {
            left.push_back(e.get());
        }
        EXPECT_EQ(left, s.left) << "turn " << s.turn;
    }
    EXPECT_EQ(journey.Count("level effect expire "), 3);
    // Added with no turns, an effect goes at the next removal.
    auto none = std::make_shared<GXBattleEffectStarBoost>(1.5f);
    // The counter stands at 13, so 13 - 13 = 0 already reaches the effect's 0 turns.
    manager.AddBattleEffect(none, 0);
    manager.RemoveExpiredBattleEffects();
    EXPECT_FALSE(manager.ContainsBattleEffect(typeid(GXBattleEffectStarBoost)));
}

TEST(LevelEffects, TheManagerKeepsOneOfAnEffectAndTheLevelListTwo) {
    Fixture f;
    auto& manager = GXBattleEffectManager::Instance();
    auto doubler = std::make_shared<GXBattleEffectMultiplyScore>(2.0f);
    manager.AddBattleEffect(doubler, 3);
    // Moving the counter between the two calls makes a restart visible: the start turn would then
    // read 12 instead of 10.
    f.driver->turnCount = 12;
    manager.AddBattleEffect(doubler, 3);
    manager.AddBattleEffect(nullptr, 3);
    ASSERT_EQ(manager.GetBattleEffects().size(), 1u);
    EXPECT_EQ(doubler->startTurn, 10) << "a repeat does not restart its turns";

    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    // The doubler is removed here, or its factor of 2 would count in the game's score; with no
    // effects the multiplier is 1.
    manager.Reset();
    EXPECT_FLOAT_EQ(game->GetScoreMultiplier(), 1.0f);
    auto half = std::make_shared<GXBattleEffectMultiplyScore>(1.5f);
    game->AddBattleEffect(half, 3);
    game->AddBattleEffect(half, 3);
    EXPECT_EQ(game->GetBattleEffects().size(), 2u);
    // The level's own list keeps repeats and multiplies each one in: 1.5 x 1.5 = 2.25.
    EXPECT_FLOAT_EQ(game->GetScoreMultiplier(), 2.25f);
    // The powers' effects go to the manager, and the level's score counts them: one holder.
    manager.AddBattleEffect(std::make_shared<GXBattleEffectMultiplyScore>(2.0f), -1);
    EXPECT_FLOAT_EQ(game->GetScoreMultiplier(), 4.5f);
    // The manager takes this beside the other score multiplier, so its duplicate rule goes by the
    // object, not the class. Both copies in the level's list now give way to the manager's one,
    // leaving 2 x 1.5 = 3.
    manager.AddBattleEffect(half, -1);
    EXPECT_FLOAT_EQ(game->GetScoreMultiplier(), 3.0f) << "an effect in both holders counts once";
    manager.AddBattleEffect(std::make_shared<GXBattleEffectPowerBoost>(5, 1, 2), -1);
    EXPECT_FLOAT_EQ(game->GetPowerBoostAmount(4), 1.0f);
    EXPECT_FLOAT_EQ(game->GetPowerBoostAmount(5), 2.0f);
}

TEST(LevelEffects, KindsAnswerAndTheClassTestIsExact) {
    Fixture f;
    // The first argument is the threshold, itself included: 4 gets the second argument, 5 and
    // above get the third.
    const GXBattleEffectPowerBoost boost(5, 1, 2);
    EXPECT_FLOAT_EQ(boost.GetPowerBoostAmount(4), 1.0f);
    EXPECT_FLOAT_EQ(boost.GetPowerBoostAmount(5), 2.0f);
    EXPECT_FLOAT_EQ(boost.GetPowerBoostAmount(6), 2.0f);
    EXPECT_FLOAT_EQ(GXBattleEffectStarBoost(3.0f).GetScoreMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(GXBattleEffectShardCapture().GetScoreMultiplier(), 1.0f);
    // It adds nothing, so only the runtime type differs. A test by dynamic_cast would accept it,
    // while comparing type ids does not.
    struct Captured : GXBattleEffectShardCapture {};
    auto& manager = GXBattleEffectManager::Instance();
    manager.AddBattleEffect(std::make_shared<Captured>(), -1);
    EXPECT_FALSE(manager.ContainsBattleEffect(typeid(GXBattleEffectShardCapture))) << "a subclass does not count";
    manager.AddBattleEffect(std::make_shared<GXBattleEffectShardCapture>(), -1);
    EXPECT_TRUE(manager.ContainsBattleEffect(typeid(GXBattleEffectShardCapture)));
}

TEST(LevelEffects, ALevelStartsWithoutTheLastOnesEffectsAndDropsExpiredOnesEachTurn) {
    Fixture f;
    auto& manager = GXBattleEffectManager::Instance();
    // Neither this effect nor the level's own below has an end, so no expiry can explain the empty
    // lists; Setup must have cleared them.
    manager.AddBattleEffect(std::make_shared<GXBattleEffectPreventSpawn>(GXProto::GemType::Red), -1);
    GXGame* game = Engine::GameObject::Create("GXGame")->AddComponent<GXGame>();
    game->AddBattleEffect(std::make_shared<GXBattleEffectMultiplyScore>(2.0f), -1);
    game->Setup(false);
    EXPECT_TRUE(manager.GetBattleEffects().empty()) << "the last level's effects do not leak into this one";
    EXPECT_TRUE(game->GetBattleEffects().empty());

    manager.AddBattleEffect(std::make_shared<GXBattleEffectIncreaseSpawnRate>(GXProto::GemType::Blue, 50), 1);
    game->AddBattleEffect(std::make_shared<GXBattleEffectMultiplyScore>(2.0f), 1);
    f.driver->turnCount = 11;
    // The game's turn hook alone has to drop expired effects from both holders, as the test makes
    // no removal call of its own.
    game->OnBeginTurn();
    EXPECT_TRUE(manager.GetBattleEffects().empty()) << "the manager's effects end by their turns in a level";
    EXPECT_TRUE(game->GetBattleEffects().empty());
}

} // namespace
