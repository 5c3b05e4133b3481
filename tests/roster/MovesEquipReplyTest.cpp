// The assign-moves reply: the record's "Loadout" rebuilds the slots of the character it names; a
// refusal leaves them as they were.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "engine/util/Json.h"
#include "session/economy/EconomyFixture.h"

namespace {

// Feeds raw reply text through Dispatch and reads the slots back as one string. SetUp stores a
// character with two moves and the first one equipped, and the single test sends a refusal and two
// loadouts in turn, each step starting from the slots the last one left.
class MovesEquipReply : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        auto racer = CharacterItem::Create();
        racer->Populate(Engine::Json::Parse(R"({"ID": "A_1", "UniqueID": "u-1", "Level": 2,
            "InnateCards": [{"ID": "Move_1", "Level": 1}, {"ID": "Move_2", "Level": 1}],
            "Loadout": ["Move_1", "", ""]})").as_object(),
                        true, false);
        Res().Characters.push_back(racer);
    }
    // Looks the character up again on each call, so it reads the stored state. An empty slot
    // prints as "-", and a blank follows each slot, the last included.
    std::string Slots() {
        std::string out;
        for (const auto& move : Res().GetCharacter("A_1")->AbilitySet) {
            out += (move ? move->AbilityID : std::string("-")) + " ";
        }
        return out;
    }
};

TEST_F(MovesEquipReply, TheRepliedLoadoutBecomesTheSlots) {
    ASSERT_EQ(Slots(), "Move_1 - - ");
    Dispatch(R"([[7009,-3005]])");
    EXPECT_EQ(Slots(), "Move_1 - - ") << "a refusal changes nothing";
    // The loadout carries five entries, yet three slots come out.
    Dispatch(R"([[7009,0,{"ID":"A_1","UniqueID":"u-1","Loadout":["Move_2","Move_1","","",""]}]])");
    EXPECT_EQ(Slots(), "Move_2 Move_1 - ");
    Dispatch(R"([[7009,0,{"ID":"A_1","UniqueID":"u-1","Loadout":["","","","",""]}]])");
    EXPECT_EQ(Slots(), "- - - ");
}

} // namespace
