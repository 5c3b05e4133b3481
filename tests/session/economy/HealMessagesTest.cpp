// The heal replies: one record (7006) or a list (7012) of owned characters updates them; a reply
// without a record, with a record of a character the player does not own, or with a refusal code
// changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "session/economy/EconomyFixture.h"

namespace {

using EconomyTest::Economy;

class HealMessages : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        Dispatch(R"([[7004,0,{"wrestler_data":"[{\"ID\":\"A_1\",\"HPInjuredTime\":500},{\"ID\":\"B_1\",\"HPInjuredTime\":600}]"}]])");
        ASSERT_EQ(Res().Characters.size(), 2u);
    }
    std::uint32_t Injured(const char* id) { return Res().GetCharacter(id)->HPInjuredTime; }
};

TEST_F(HealMessages, AHealReplyUpdatesOnlyOwnedCharactersFromAWellFormedRecord) {
    const struct {
        const char* name;
        const char* messages;
        std::uint32_t a, b;
    } cases[] = {
        {"one healed", R"([[7006,0,{"ID":"A_1","HPInjuredTime":0}]])", 0, 600},
        {"a list healed", R"([[7012,0,[{"ID":"A_1","HPInjuredTime":0},{"ID":"B_1","HPInjuredTime":0}]]])", 0, 0},
        {"no record", R"([[7006,0]])", 500, 600},
        {"a list where one object is expected", R"([[7006,0,[{"ID":"A_1","HPInjuredTime":0}]]])", 500, 600},
        {"a character not owned", R"([[7006,0,{"ID":"C_1","HPInjuredTime":0}]])", 500, 600},
        {"a list with one not owned", R"([[7012,0,[{"ID":"A_1","HPInjuredTime":0},{"ID":"C_1"}]]])", 500, 600},
        {"a refusal", R"([[7006,-3002,{"ID":"A_1","HPInjuredTime":0}]])", 500, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Res().GetCharacter("A_1")->HPInjuredTime = 500;
        Res().GetCharacter("B_1")->HPInjuredTime = 600;
        Dispatch(c.messages);
        EXPECT_EQ(Injured("A_1"), c.a);
        EXPECT_EQ(Injured("B_1"), c.b);
        EXPECT_EQ(Res().Characters.size(), 2u);
    }
}

} // namespace
