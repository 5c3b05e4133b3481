// The bonus drops of a continue: how many targets a drop text asks for, which of them are colour
// clears, and the conversion text that names each colour clear by its own target's colour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardKit.h"
#include "collapse/board/cells/PZGameGridCell.h"
#include "collapse/powers/ConvertGemsGXPowerScript.h"
#include "engine/testing/World.h"

namespace {

TEST(Conversions, ADropTextCountsItsTargetsAndItsColourPositions) {
    struct Case {
        const char* text;
        int drops;
        std::vector<int> colours;
    };
    const Case cases[] = {{"Power_ClearVertical:2,Power_ClearColor:1", 3, {2}},
                          {"Power_ClearColor:1,Power_ClearArea:1", 2, {0}},
                          {" Power_ClearVertical ", 1, {}},
                          {"Power_ClearColor:3", 3, {0, 1, 2}},
                          {"Power_ClearArea:x,Power_ClearColor:2", 2, {0, 1}},
                          {"", 0, {}}};
    for (const Case& c : cases) {
        std::vector<int> colours = {99};
        EXPECT_EQ(GXColourClearScripts::GetNumberOfDrops(c.text, colours), c.drops) << c.text;
        EXPECT_EQ(colours, c.colours) << c.text;
    }
}

TEST(Conversions, EachColourClearTakesItsOwnTargetsColour) {
    Engine::Testing::World world;
    GXProto::PZGameBoard* board = CollapseTest::BoardFromPicture("BYG");
    GXPowerScript::Targets abc = {board->GetGridCell(0, 0), board->GetGridCell(1, 0), board->GetGridCell(2, 0)};
    struct Case {
        const char* drops;
        std::size_t targets;
        const char* text;
    };
    const Case cases[] = {
        {"Power_ClearVertical:2,Power_ClearColor:1", 3, "Power_ClearVertical:2,Power_ClearGreen:1"},
        {"Power_ClearColor:1,Power_ClearArea:1", 2, "Power_ClearBlue:1,Power_ClearArea:1"},
        {"Power_ClearColor:3", 3, "Power_ClearBlue:1,Power_ClearYellow:1,Power_ClearGreen:1"},
        // Fewer targets than asked: the text ends at the last one.
        {"Power_ClearVertical:2,Power_ClearColor:1", 2, "Power_ClearVertical:2"},
        {"Power_ClearColor:2,Power_ClearArea:1", 1, "Power_ClearBlue:1"}};
    for (const Case& c : cases) {
        const GXPowerScript::Targets some(abc.begin(), abc.begin() + long(c.targets));
        EXPECT_EQ(GXColourClearScripts::BonusConversionText(c.drops, some), c.text) << c.drops;
    }
}

} // namespace
