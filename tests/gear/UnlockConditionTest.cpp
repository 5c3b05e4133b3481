// Unlock conditions: every term must hold for the character (and the part, for a part level);
// the per-kind test the move screens tick; the display text; and the faulty texts (a repeated key,
// a value that is no number, a key of no kind) that must never unlock for everyone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"
#include "gear/parts/UnlockCondition.h"
#include "session/economy/EconomyFixture.h"

namespace {

class UnlockConditions : public EconomyTest::Economy {
protected:
    std::shared_ptr<CharacterItem> Racer(const char* row, int level, int gear) {
        auto c = CharacterItem::Create();
        c->Populate(Engine::Json::Parse(std::string(R"({"ID": ")") + row + R"("})").as_object(), true, false);
        c->Level = level;
        c->GearLevel = gear;
        return c;
    }
};

TEST_F(UnlockConditions, EveryTermMustHoldForTheCharacter) {
    const auto a1 = Racer("A_1", 12, 3);  // group A, rarity 1
    const auto a1g2 = Racer("A_1", 12, 2);
    const auto a2low = Racer("A_2", 4, 3); // group A, rarity 2
    const auto b1 = Racer("B_1", 12, 3);
    const struct {
        const char* text;
        bool a1, a1g2, a2low, b1;
    } cases[] = {
        {"", true, true, true, true},
        {"level:10,gear:3", true, false, false, true},
        {" Level : 10 ", false, false, false, false}, // the key keeps its blank: no kind
        {"LEVEL:10", true, true, false, true},
        {"A", true, true, true, false},
        {"A, level:5", true, true, false, false},
        {"rarity:2", false, false, true, false},
        {"Z", false, false, false, false},             // names no group
        {"B,A", true, true, true, false},             // both tested against the last group
        {"A,B", false, false, false, true},           // a character of the first group only fails
        {"speed:1", false, false, false, false},      // a key of no kind never holds
        {"level:ten", false, false, false, false},    // nor a value that is no number
        {"wlevel:5", false, false, false, false},     // nor a part level without a part
    };
    for (const auto& c : cases) {
        const UnlockCondition condition(c.text);
        EXPECT_EQ(condition.IsUnlocked(a1.get(), nullptr), c.a1) << c.text;
        EXPECT_EQ(condition.IsUnlocked(a1g2.get(), nullptr), c.a1g2) << c.text;
        EXPECT_EQ(condition.IsUnlocked(a2low.get(), nullptr), c.a2low) << c.text;
        EXPECT_EQ(condition.IsUnlocked(b1.get(), nullptr), c.b1) << c.text;
        EXPECT_EQ(condition.Data(), c.text);
    }
    EXPECT_EQ(UnlockCondition("speed:1").Malformed(), std::vector<std::string>{"speed:1"});
    EXPECT_EQ(UnlockCondition("level:ten").Malformed(), std::vector<std::string>{"level:ten"});
    EXPECT_TRUE(UnlockCondition("A,level:3").Malformed().empty());
}

TEST_F(UnlockConditions, ThePerKindTestTicksOneRequirement) {
    const auto geared = Racer("A_1", 1, 2);
    const struct {
        const char* text;
        const char* kind;
        bool holds;
    } cases[] = {
        {"level:99,gear:2", "gear", true},
        {"level:99,gear:2", "level", false},
        {"level:99", "gear", false}, // no term of the kind
        {"B,gear:2", "gear", false}, // the group must hold too
        {"A,gear:2", "Gear", true},
        {"", "level", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnlockCondition(c.text).IsUnlocked(geared.get(), std::string_view(c.kind)), c.holds)
            << c.text << " / " << c.kind;
    }
}

TEST_F(UnlockConditions, TheDictionaryTextAndLevelListTheTerms) {
    const UnlockCondition condition("gear:2, level:15, A, rarity:3, wlevel:4, plevel:20");
    EXPECT_EQ(condition.GetConditionDict(), (std::vector<std::pair<std::string, int>>{
                                                {"gear", 2}, {"level", 15}, {"rarity", 3}, {"wlevel", 4}, {"plevel", 20}}));
    using OrvCore::OrvLocalization;
    EXPECT_EQ(condition.GetConditionText(), OrvLocalization::Get("!!MOVES_REQ_GEAR_LEVEL") + "2 & " +
                                                OrvLocalization::Get("!!MOVES_REQ_GANTREK_LEVEL") + "15 & " +
                                                OrvLocalization::Get("!!MOVES_REQ_GANTREK_RARITY") + "3 & " +
                                                OrvLocalization::Get("!!MOVES_REQ_PLAYER_LEVEL") + "20");
    EXPECT_EQ(condition.GetConditionCharacterLevel(), 15);
    EXPECT_EQ(UnlockCondition("A,wlevel:3").GetConditionText(), "");
    EXPECT_EQ(UnlockCondition("gear:2").GetConditionCharacterLevel(), -1);
}

TEST_F(UnlockConditions, ARepeatedKeyIsADataErrorAndEveryTermStillHolds) {
    Engine::LogCapture log;
    const UnlockCondition condition("level:15, gear:1, LEVEL:2", "db_Test.json row R_1");
    EXPECT_EQ(condition.GetConditionDict(),
              (std::vector<std::pair<std::string, int>>{{"level", 15}, {"gear", 1}}));
    EXPECT_EQ(condition.GetConditionCharacterLevel(), 15);
    EXPECT_FALSE(condition.IsUnlocked(Racer("A_1", 10, 1).get(), nullptr));
    EXPECT_TRUE(condition.IsUnlocked(Racer("A_1", 15, 1).get(), nullptr));
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Test.json row R_1"));
    // The stricter term coming second still holds the character back.
    const UnlockCondition stricterLater("level:2, level:15");
    EXPECT_EQ(stricterLater.GetConditionDict(), (std::vector<std::pair<std::string, int>>{{"level", 2}}));
    EXPECT_EQ(stricterLater.GetConditionCharacterLevel(), 2);
    EXPECT_FALSE(stricterLater.IsUnlocked(Racer("A_1", 10, 1).get(), nullptr));
    EXPECT_TRUE(stricterLater.IsUnlocked(Racer("A_1", 15, 1).get(), nullptr));
    EXPECT_TRUE(stricterLater.IsUnlocked(Racer("A_1", 10, 1).get(), std::string_view("level")));
}

} // namespace
