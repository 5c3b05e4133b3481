// The bot text a PVP defence is sent as: which members appear, in which order, and that it stays
// JSON whatever the slots hold.
#include <gtest/gtest.h>

#include "battle/abilities/AbilityItem.h"
#include "characters/CharacterItem.h"
#include "characters/model/Trainer.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "gear/parts/WeaponItem.h"
#include "session/pvp/MPDebug.h"
#include "ui/screens/UIManager.h"

namespace {

// Builds the character both tests serialise, with a mix of filled and empty slots. The
// expectations repeat these values, so a change here needs one there: slots true, false, true must
// come out as [1,0,1], and the card levels 4 and 2 follow their ids in the cards array.
std::shared_ptr<CharacterItem> Racer(const std::string& id) {
    auto c = CharacterItem::Create();
    c->ID = id;
    c->StartedRarity = 3;
    c->GearLevel = 2;
    c->Level = 14;
    c->GearSlotState = {true, false, true};
    auto move = std::make_shared<AbilityItem>("Move_Boost", false);
    move->SetAbilityLevel(4);
    c->AbilitySet = {move, nullptr, nullptr};
    auto passive = std::make_shared<AbilityItem>("Passive_Grip", true);
    passive->SetAbilityLevel(2);
    c->PassiveAbilitySet = {passive};
    return c;
}

// Names come in the object's own iteration order, so comparing the result with a list checks order
// as well as presence.
std::vector<std::string> Keys(const Engine::Json::Value& object) {
    std::vector<std::string> keys;
    for (const auto& member : object.as_object()) {
        keys.emplace_back(member.key());
    }
    return keys;
}

class BotText : public ::testing::Test {
protected:
    // Called partway through a test, this lets the same characters be written once without and
    // once with a UIManager present.
    void WithScreens() {
        screens = Engine::GameObject::Create("UIManager");
        screens->AddComponent<UIManager>();
    }
    Engine::Testing::World world;
    Engine::GameObject* screens = nullptr;
};

} // namespace

TEST_F(BotText, MembersDependOnWhatTheCharacterHoldsAndWhetherScreensAreUp) {
    auto plain = Racer("Racer_3Star");
    auto dressed = Racer("Other_3Star");
    // Empty slots are treated differently by member: the null trainer is dropped, while the null
    // weapon two lines below is written as a JSON null and keeps its place, so Weapons has two
    // elements.
    dressed->Trainers = {nullptr, std::make_shared<Trainer>("Coach_1", 150, false, false)};
    dressed->acquiredSkinIDs = {"Skin_A", "Skin_B"};
    dressed->WeaponSet = {std::make_shared<WeaponItem>("Weapon_Engine_1", 2.0f, 0, false), nullptr};

    const std::vector<std::string> core{"cards", "StartStar", "ID", "GearLvl", "GearSlots", "level"};
    {
        SCOPED_TRACE("no screens: the extras are never written");
        // The null bot is skipped: three inputs give two elements, which puts the second character
        // at index 1.
        const auto text = Engine::Json::Parse(MPDebug::SerializeBots({plain, nullptr, dressed}));
        ASSERT_EQ(text.as_array().size(), 2u);
        EXPECT_EQ(Keys(text.as_array()[0]), core);
        EXPECT_EQ(Keys(text.as_array()[1]), core);
    }
    WithScreens();
    const std::string written = MPDebug::SerializeBots({plain, dressed});
    // None of the ids used here holds a blank, so one found in the text would come from the
    // formatting.
    EXPECT_EQ(written.find(' '), std::string::npos);
    const auto text = Engine::Json::Parse(written);
    // Screens alone add nothing: this character has no trainers, skins or weapons and keeps the
    // six core members.
    EXPECT_EQ(Keys(text.as_array()[0]), core);
    EXPECT_EQ(Keys(text.as_array()[1]), (std::vector<std::string>{"cards", "trainers", "SkinBoostCount", "Weapons",
                                                                  "StartStar", "ID", "GearLvl", "GearSlots", "level"}));
    const auto& bot = text.as_array()[1].as_object();
    // Empty card and trainer slots are left out; the passive follows the active cards.
    EXPECT_EQ(Engine::Json::Write(bot.at("cards")), R"(["Move_Boost",4,"Passive_Grip",2])");
    EXPECT_EQ(Engine::Json::Write(bot.at("trainers")), R"(["Coach_1",150])");
    EXPECT_EQ(bot.at("SkinBoostCount").as_int64(), 2);
    const auto& parts = bot.at("Weapons").as_array();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts[1].is_null());
    EXPECT_FALSE(parts[0].as_object().contains("UniqueID"));
    EXPECT_EQ(parts[0].as_object().at("ID").as_string(), "Weapon_Engine_1");
    EXPECT_EQ(Engine::Json::Write(bot.at("GearSlots")), "[1,0,1]");
    EXPECT_EQ(bot.at("StartStar").as_int64(), 3);
    EXPECT_EQ(bot.at("GearLvl").as_int64(), 2);
    EXPECT_EQ(bot.at("level").as_int64(), 14);
}

TEST_F(BotText, StaysReadableForAnyIdAndAnyEmptySlots) {
    EXPECT_EQ(MPDebug::SerializeBots({}), "[]");
    // The quote and the backslash come back unchanged only if both are escaped on writing; a bare
    // quote would end the string early.
    auto odd = Racer("Quote\"Back\\slash");
    odd->AbilitySet = {nullptr, nullptr, nullptr};
    odd->PassiveAbilitySet.clear();
    WithScreens();
    odd->Trainers = {nullptr, nullptr};
    const auto text = Engine::Json::Parse(MPDebug::SerializeBots({odd}));
    const auto& bot = text.as_array()[0].as_object();
    EXPECT_EQ(bot.at("ID").as_string(), "Quote\"Back\\slash");
    // With every slot empty, cards is still written as an empty array, whereas trainers disappears
    // altogether.
    EXPECT_TRUE(bot.at("cards").as_array().empty());
    EXPECT_FALSE(bot.contains("trainers"));
    // A null slot gives the same pair of id and number that a filled slot gives, not an empty
    // text.
    EXPECT_EQ(MPDebug::SerializeACardForPVP(nullptr), "null,0");
    EXPECT_EQ(MPDebug::SerializeATrainerForPVP(nullptr), "null,0");
}
