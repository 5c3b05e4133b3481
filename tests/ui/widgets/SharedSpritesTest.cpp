// The shared art tables: the index orders by gem colour and class, the bounded and the named
// lookups, and the on-demand names.
#include <gtest/gtest.h>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFixture.h"
#include "ui/widgets/SharedSpritesHolder.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A holder whose arrays are counted: entry i of list L is named "L<i>".
class SharedSprites : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        holder = GameObject::Create("SharedSprites")->AddComponent<SharedSpritesHolder>();
        Fill(holder->GemIcons, "Gem", 8);
        Fill(holder->ClassIcons, "Class", 6);
        Fill(holder->ClassIconsSmall, "SmallClass", 6);
        Fill(holder->RarityStarSprite, "Star", 5);
        Fill(holder->WrestlerPortraits, "Portrait", 3);
        Fill(holder->GearSlotStateIcons, "Gear", 2);
        for (int i = 0; i < 7; ++i) {
            holder->GemColors.push_back(Color(0.1f * float(i), 0, 0, 1));
        }
        for (int i = 0; i < 6; ++i) {
            holder->classColors.push_back(Color(0, 0.1f * float(i + 1), 0, 1));
        }
        holder->QuestStarColors = {Color::green(), Color::gray()};
    }
    static void Fill(SharedSpritesHolder::Sprites& list, const std::string& name, int count) {
        for (int i = 0; i < count; ++i) {
            list.push_back(Sprite::Create(name + std::to_string(i), {4, 4}));
        }
    }
    static std::string Name(const SharedSpritesHolder::SpritePtr& s) { return s ? s->name : "(none)"; }
    SharedSpritesHolder* holder = nullptr;
};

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
    EXPECT_EQ(holder->GetQuestStarColor("complete"), Color::green());
    EXPECT_EQ(holder->GetQuestStarColor("Complete"), Color::gray());
}

TEST_F(SharedSprites, OnDemandNames) {
    CharacterCategoryDataManager::Instance().Load(
        std::string(R"([{"ID": "Color_Red", "LogoTexture": "UI/Class/Red"}, {"ID": "Color_Blue"}])"));
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, ""), "UI/Class/Red");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(1, "Gold"), "UI/Class/Red_G");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(0, ""), ""); // the row is missing
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(6, ""), "");
    EXPECT_EQ(SharedSpritesHolder::GetClassIconNameFromEra(-1, "Gold"), "");
    CharacterCategoryDataManager::Instance().Unload();
    Material arena(Shader::Find("Standard"));
    EXPECT_EQ(SharedSpritesHolder::LoadArenaTexture("", &arena), "3D/Arena/Arena_Default_D");
    EXPECT_EQ(SharedSpritesHolder::LoadArenaTexture("Dock", &arena), "3D/Arena/Dock");

    // A reward without a texture tells its callback at once, with nothing.
    auto* image = AddImage(MakeBox("Reward", root(), {0, 0}, {100, 100}));
    int calls = 0;
    std::string seen = "unset";
    SharedSpritesHolder::LoadMapRewardSpriteToImage(
        image, "",
        [&](const std::string& name, const std::shared_ptr<Texture>& texture, const std::any& param) {
            ++calls;
            seen = name;
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(std::any_cast<int>(param), 7);
        },
        7);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "");
    SharedSpritesHolder::LoadMapRewardSpriteToImage(nullptr, "", [&](auto&&...) { ++calls; });
    EXPECT_EQ(calls, 1); // no image: nothing at all
}

} // namespace
