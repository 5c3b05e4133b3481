// The shared art tables: the index orders by gem colour and class, and the bounded and the named
// lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "ui/widgets/SharedSpritesTesting.h"
#include "ui/widgets/SharedSpritesHolder.h"

using namespace Engine;
using namespace UiTest;
using namespace SharedSpritesTest;

namespace {

TEST_F(SharedSprites, GemColoursAndClassesUseTheirIndexOrders) {
    struct Case {
        GemType gem;
        int gemIndex;
        const char* largeClassIcon;
        const char* smallClassIcon;
    };
    const Case cases[] = {
        {GemType::Black, 0, "Class0", "SmallClass0"},  {GemType::Red, 1, "Class4", "SmallClass4"},
        {GemType::Blue, 2, "Class1", "SmallClass1"},   {GemType::Green, 3, "Class2", "SmallClass2"},
        {GemType::Yellow, 4, "Class5", "SmallClass5"}, {GemType::Purple, 5, "Class3", "SmallClass3"},
        {GemType::Loot, 6, "(none)", "(none)"},        {GemType::Rainbow, 7, "(none)", "(none)"},
        {GemType::None, 7, "(none)", "(none)"},        {GemType(3), 7, "(none)", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::EnumToString(c.gem));
        EXPECT_EQ(SharedSpritesHolder::GetGemTypeIndex(c.gem), c.gemIndex);
        EXPECT_EQ(Name(holder->GetGemSprite(c.gem)), "Gem" + std::to_string(c.gemIndex));
        EXPECT_EQ(Name(holder->GetClassIcon(c.gem, false)), c.largeClassIcon);
        EXPECT_EQ(Name(holder->GetClassIcon(c.gem, true)), c.smallClassIcon);
    }
    EXPECT_EQ(holder->GetGemColor(GemType::Rainbow), holder->GemColors[6]); // the Loot colour
    EXPECT_EQ(holder->GetGemColor(GemType::None), Color::white());
    EXPECT_EQ(holder->GetGemColor(GemType::Blue), holder->GemColors[2]);
    EXPECT_EQ(SharedSpritesHolder::GetGemTMPSpriteName(GemType::Loot), "gemLoot");
    EXPECT_EQ(holder->GetTMPClassIconName(GemType::Red), "Class4");
    EXPECT_EQ(holder->GetTMPClassIconName(GemType::Loot), "");
}

TEST_F(SharedSprites, BoundedAndNamedLookupsAnswerNoneOutsideTheTables) {
    EXPECT_EQ(Name(holder->GetRarityStarSprite(4)), "Star4");
    EXPECT_EQ(Name(holder->GetRarityStarSprite(5)), "(none)");
    EXPECT_EQ(Name(holder->GetRarityStarSprite(-1)), "(none)");
    EXPECT_EQ(Name(holder->GetBlankRarityStarSprite()), "(none)"); // an empty list
    EXPECT_EQ(Name(holder->GetGearStateIcon(1)), "Gear1");
    EXPECT_EQ(Name(holder->GetGearStateIcon(2)), "(none)");
    EXPECT_EQ(Name(holder->GetWrestlerPortrait("Portrait2")), "Portrait2");
    EXPECT_EQ(Name(holder->GetWrestlerPortrait("portrait2")), "(none)");
    // A gap in a list the data must fill answers none instead of reading past it.
    EXPECT_EQ(Name(holder->GetInventorySectionIcon(3)), "(none)");

    Color c{1, 1, 1, 1};
    holder->ClassColorAssign("Striker", c);
    EXPECT_EQ(c, holder->classColors[3]);
    holder->ClassColorAssign("Wizard", c);
    EXPECT_EQ(c, Color(0, 0, 0, 0));
    // The class-wide form asks the placed holder, and knows no more names than it does.
    EXPECT_EQ(SharedSpritesHolder::ClassColorFor("Striker"), holder->classColors[3]);
    EXPECT_EQ(SharedSpritesHolder::ClassColorFor("Wizard"), Color(0, 0, 0, 0));
    EXPECT_EQ(holder->GetQuestStarColor("complete"), Color::green());
    EXPECT_EQ(holder->GetQuestStarColor("Complete"), Color::gray());
}

// Without a placed holder (the front end has none) every class still has a colour of its own.
TEST(SharedSpritesPalette, EachClassHasItsOwnColourWithoutAHolder) {
    ASSERT_FALSE(SharedSpritesHolder::HasInstance());
    std::vector<Color> seen;
    for (const char* name : {"Acrobat", "Powerhouse", "Showboat", "Striker", "Technician", "Trickster"}) {
        const Color c = SharedSpritesHolder::ClassColorFor(name);
        EXPECT_EQ(c.a, 1.0f) << name;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << name;
        seen.push_back(c);
    }
    EXPECT_EQ(SharedSpritesHolder::ClassColorFor(""), Color(0, 0, 0, 0));
}

// A move's or a racer's colour comes from its gem: each gem has one of its own without a holder,
// a cost of two gems blends theirs, and a placed holder's colour wins where it has one.
TEST(SharedSpritesPalette, EachGemHasItsOwnColourAndAPlacedHolderWins) {
    ASSERT_FALSE(SharedSpritesHolder::HasInstance());
    std::vector<Color> seen;
    for (GemType gem : {GemType::Black, GemType::Red, GemType::Blue, GemType::Green, GemType::Yellow,
                        GemType::Purple, GemType::Loot}) {
        const Color c = SharedSpritesHolder::GemColorFor(gem);
        EXPECT_FALSE(c.r >= 0.9f && c.g >= 0.9f && c.b >= 0.9f) << int(gem) << " is no white";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << int(gem);
        seen.push_back(c);
    }
    EXPECT_EQ(SharedSpritesHolder::GemColorFor(GemType::None), Color::white());
    EXPECT_EQ(SharedSpritesHolder::GemColorFor(GemType::Rainbow), SharedSpritesHolder::GemColorFor(GemType::Loot));
    const Color blue = SharedSpritesHolder::GemColorFor(GemType::Blue);
    const Color green = SharedSpritesHolder::GemColorFor(GemType::Green);
    const Color both = SharedSpritesHolder::GemColorFor(GemType(int(GemType::Blue) | int(GemType::Green)));
    EXPECT_FLOAT_EQ(both.r, (blue.r + green.r) / 2);
    EXPECT_FLOAT_EQ(both.g, (blue.g + green.g) / 2);
    EXPECT_FLOAT_EQ(both.b, (blue.b + green.b) / 2);

    Engine::Testing::World world;
    auto* holder = GameObject::Create("SharedSprites")->AddComponent<SharedSpritesHolder>();
    holder->GemColors = {Color::black(), Color(0.5f, 0, 0, 1)};
    EXPECT_EQ(SharedSpritesHolder::GemColorFor(GemType::Red), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(SharedSpritesHolder::GemColorFor(GemType::Blue), blue) << "an entry the holder lacks";
    Object::DestroyImmediate(holder->gameObject());
}

} // namespace
