// The player section's unlock checks: the tier-1 parts the player can afford and does not hold
// (one held copy crosses off one candidate of its name), and a character unlock for an id with no
// row, which is refused with its error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFPlayerData.h"

namespace {

using EconomyTest::Reload;

class UnlockChecks : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        // Two tier-1 rows share the name WRENCH; BOLT has one; a tier-2 WRENCH is no candidate.
        Reload(WeaponDataManager::Instance(), std::string(R"([
          {"ID": "W_1", "a0": "WRENCH", "a5": "Red", "fam1": "Engine", "a9": 1, "f0": "Shard_A:10"},
          {"ID": "W_1b", "a0": "WRENCH", "a5": "Red", "fam1": "Engine", "a9": 1, "f0": "Shard_A:10"},
          {"ID": "W_2", "a0": "BOLT", "a5": "Red", "fam1": "Engine", "a9": 1, "f0": "Shard_A:30"},
          {"ID": "W_3", "a0": "WRENCH", "a5": "Red", "fam1": "Engine", "a9": 2, "f0": "Shard_A:1"}])"));
    }
    void Own(const std::string& id) {
        auto part = std::make_shared<WeaponItem>(id, 1.0f, -1, false);
        Res().Weapons.emplace_back(part->UniqueID, part);
    }
    QFPlayerData& Player() { return *holder->SaveData.PlayerData; }
};

} // namespace

TEST_F(UnlockChecks, AffordableTierOnePartsNotHeldAreAskedFor) {
    const struct Case {
        const char* what;
        std::vector<std::string> owned;
        int shards;
        std::vector<std::string> asked;
    } cases[] = {
        {"nothing held, enough for the cheap ones", {}, 10, {"W_1", "W_1b"}},
        {"nothing held, enough for all", {}, 30, {"W_1", "W_1b", "W_2"}},
        {"one wrench held crosses off the first", {"W_1b"}, 30, {"W_1b", "W_2"}},
        {"a tier-2 wrench held crosses off one by its name", {"W_1", "W_3"}, 30, {"W_2"}},
        {"two tier-1 wrenches held", {"W_1", "W_1"}, 30, {"W_2"}},
        {"too few shards", {}, 9, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Res().Weapons.clear();
        for (const std::string& id : c.owned) {
            Own(id);
        }
        Res().SetCurrencyInventory({{"Shard_A", c.shards}});
        EXPECT_EQ(Player().CheckForUnlockableParts(), c.asked);
    }
}

TEST_F(UnlockChecks, UnlockingACharacterWithoutARowIsRefusedWithItsError) {
    Engine::LogCapture capture;
    int calls = 0;
    bool answer = true;
    Player().UnlockCharacter("No_Such_1", [&](bool success, const Engine::Json::Object* data) {
        ++calls;
        answer = success;
        EXPECT_EQ(data, nullptr);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
    EXPECT_TRUE(capture.Contains("Tried to unlock a character that doesn't exist!"));
}
