// Class and style texts, the requirements a racer must meet to enter a quest or Fight Card slot
// (one ID and lists, any and all), and the roster filters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharacterTablesFixture.h"
#include "characters/CharacterItem.h"
#include "characters/model/CharacterItemExtensions.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "characters/model/Trainer.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "session/PlayerInfoScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

// Rows of group G at rarities 3, 4 and 5 in category A (an era) and Team_1, a red row of group H,
// and a link Link_X between G and H.
class Eligibility : public CharacterTest::CharacterTables {
protected:
    // The data gives every kind of requirement something to match: categories, row IDs, a group
    // shared by three rarities, and a link that reaches Red only through its group H.
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(
            CharacterCategoryDataManager::Instance(),
            R"([{"ID": "A", "LinkCategory": "Era"}, {"ID": "B"}, {"ID": "Color_Red", "LinkCategory": "Color"},
                              {"ID": "Color_Green", "LinkCategory": "Color"}, {"ID": "Team_1", "LinkCategory": "Team"},
                              {"ID": "Shatter_X", "LinkCategory": "Allies"}])");
        LoadCharacters(R"([{"ID": "R3", "a0": "3", "e8": "G", "cat": ["A", "Team_1"]},
                           {"ID": "R4", "a0": "4", "e8": "G", "cat": ["A"]},
                           {"ID": "R5", "a0": "5", "e8": "G", "cat": ["A"]},
                           {"ID": "Red", "a0": "1", "e8": "H", "cat": ["Color_Red"]}])");
        TableRows::Reload(WrestlerLinksDataManager::Instance(),
                          R"([{"ID": "L1", "SS1": "G", "SS2": "H", "Link": "Shatter_X"}])");
    }
    // The links are a shared instance, so the row for G and H is removed again after each test.
    void TearDown() override { TableRows::Reload(WrestlerLinksDataManager::Instance(), "[]"); }

    // Builds a character from a loaded row, with the given number of trainer slots filled. The
    // count must not exceed three, because the loop writes by index into three slots.
    std::shared_ptr<CharacterItem> Of(const char* id, int trainers = 0) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 0);
        // Empty slots are null entries, so the trainer requirement has to count the filled ones:
        // the vector's size is 3 in every case.
        c->Trainers.assign(3, nullptr);
        for (int i = 0; i < trainers; ++i) {
            c->Trainers[std::size_t(i)] = std::make_shared<Trainer>("Red", 10, true, false);
        }
        return c;
    }
};

} // namespace

TEST_F(Eligibility, OneRequirementPassesAtTheFirstRuleThatHolds) {
    Engine::LogCapture log;
    const struct {
        const char* requirement;
        const char* who;
        int trainers;
        bool passes;
    } cases[] = {
        {"", "R3", 0, true},           {"A", "R3", 0, true}, // a category of the row
        {"Team_1", "R4", 0, false},                          // R4 is not in it
        {"R3", "R3", 0, true},                               // the row ID
        {"R4", "R3", 0, false},                              // another rarity's row
        {"G", "R4", 0, true},                                // the superstar group
        {"Trainer:2", "R3", 2, true},  {"Trainer:2", "R3", 1, false},
        {"Trainer:0", "R3", 0, false}, // falls through to the later tests, which fail
        {"Shatter_X", "Red", 0, true}, // a link of the group
        {"Rarity_4", "R3", 0, false},  {"Rarity_4", "R4", 0, true},
        {"Rarity_4", "R5", 0, true},   {"Rarity", "R3", 0, true},
        {"Rarity_x", "R5", 0, false},  {"Tier_9", "R3", 0, true},
        {"B", "R3", 0, false}, // a category R3 is not in
    };
    // A rarity requirement is a minimum: R5 meets "Rarity_4" and R3 does not. "Rarity" without a
    // number lets R3 pass, while "Rarity_x" fails even for R5. "Trainer:2" needs both trainers,
    // and one is not enough.
    for (const auto& c : cases) {
        EXPECT_EQ(Of(c.who, c.trainers)->CanHeFightThisMatch(std::string(c.requirement)), c.passes)
            << "\"" << c.requirement << "\" for " << c.who << " with " << c.trainers << " trainers";
    }
    // B and Rarity_x both turn a character away, but only the second is bad data: B exists as a
    // category that R3 is simply not in.
    EXPECT_FALSE(log.Contains("DATA ERROR: requirement \"B\"")) << "a known category is no data error";
    EXPECT_TRUE(log.Contains("DATA ERROR: requirement \"Rarity_x\""));
    // A requirement of no known kind is not met, and its data error is said once.
    log.Clear();
    // The log is cleared first because the cases above already left errors in it. Two different
    // characters then ask for the same unknown name, and the count of one shows that the report is
    // made once per requirement, not once per character.
    EXPECT_FALSE(Of("R5")->CanHeFightThisMatch(std::string("Stable_Nowhere")));
    EXPECT_FALSE(Of("R3")->CanHeFightThisMatch(std::string("Stable_Nowhere")));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(log.Contains("DATA ERROR: requirement \"Stable_Nowhere\" names no character category"));
}

TEST_F(Eligibility, ListsMatchAnyOrAll) {
    using List = std::vector<std::string>;
    const struct {
        List requirements;
        const char* who;
        bool any;
        bool all;
    } cases[] = {
        {{}, "R3", true, true},
        {{"Rarity_3", "A"}, "R3", true, true},
        {{"Rarity_4", "A"}, "R3", true, false}, // all: the category and rarity 4 or more
        {{"Rarity_4", "A"}, "R5", true, true},
        {{"Rarity_4", "Team_1"}, "R4", false, false}, // R4 is not in Team_1
        {{"B", "A"}, "R3", true, false},
        {{"Shatter_X", "R3"}, "R3", true, true},
        {{"Trainer:1"}, "R3", false, false},   // no trainer rule in lists
        {{"Rarity_4"}, "R3", false, false},    // any applies no rarity rule
        {{"Rarity_x", "A"}, "R3", true, true}, // no number: the least rarity stays 1
        {{"Rarity_4", "Rarity_x", "A"}, "R3", true, false},
    };
    // Each list is tried in both modes. In the "all" mode rarity terms set a minimum beside the
    // other terms, so R3 fails {Rarity_4, A} with 3 < 4 although it is in A. In the "any" mode the
    // match on A is enough. An unreadable rarity does not undo an earlier one: with Rarity_4 and
    // Rarity_x the minimum remains 4.
    for (const auto& c : cases) {
        const auto character = Of(c.who);
        // The joined text serves only the failure messages, which would otherwise not show which
        // list was tried.
        std::string text;
        for (const auto& id : c.requirements) {
            text += id + " ";
        }
        // The flag selects the mode: false needs one match, true needs every term to hold. An
        // empty list passes in both.
        EXPECT_EQ(character->CanHeFightThisMatch(c.requirements, false), c.any) << "any of " << text << c.who;
        EXPECT_EQ(character->CanHeFightThisMatch(c.requirements, true), c.all) << "all of " << text << c.who;
    }
}

TEST_F(Eligibility, ACharacterWithoutItsRowIsNotEligible) {
    Engine::LogCapture log;
    auto lost = CharacterItem::Create();
    // The saved ID matches none of the loaded rows, so the character exists without a row behind
    // it.
    lost->Populate(Engine::Json::Parse(R"({"ID": "Gone"})").as_object(), true, false);
    // No requirement, or an empty list, passes even without a row. Anything else fails, including
    // the character's own ID, since the match is made against the row.
    EXPECT_TRUE(lost->CanHeFightThisMatch(std::string()));
    EXPECT_FALSE(lost->CanHeFightThisMatch(std::string("Gone")));
    EXPECT_FALSE(lost->CanHeFightThisMatch(std::vector<std::string>{"Gone"}, false));
    EXPECT_TRUE(lost->CanHeFightThisMatch(std::vector<std::string>{}, true));
    // The class lookups also cope with the missing row and return the none value and an empty
    // text.
    EXPECT_EQ(lost->GetMainGemType(), GemType::None);
    EXPECT_EQ(lost->GetClassName(), "");
}

TEST_F(Eligibility, ClassAndStyleTexts) {
    // In these groups a0 is the display name and c6 the style. "Bold" is used as a style the game
    // does not define.
    TableRows::Reload(
        SSGroupDataManager::Instance(),
        R"([{"ID": "G", "a0": "The Glacier", "c6": "Aggressive"}, {"ID": "H", "a0": "Theodore", "c6": "Bold"},
                          {"ID": "F", "a0": "the Foundry", "c6": "Chaotic"}])");
    // R3 is loaded again with a colour and without its era, which is why its era lookup gives null
    // further down.
    LoadCharacters(R"([{"ID": "R3", "a0": "3", "e8": "G", "cat": ["Color_Red"]},
                       {"ID": "H1", "a0": "1", "e8": "H", "cat": ["Color_Green"]},
                       {"ID": "F1", "a0": "1", "e8": "F"}])");
    const auto glacier = Of("R3");
    // A leading "The" is dropped only as a whole word: "The Glacier" sorts as "Glacier", but
    // "Theodore" keeps its first letters.
    EXPECT_EQ(glacier->GetSortLetter(), "Glacier");
    EXPECT_EQ(Of("H1")->GetSortLetter(), "Theodore");
    EXPECT_EQ(Of("F1")->GetSortLetter(), "Foundry") << "matched in any letter case";
    // The opposing style depends on the group's own: Aggressive gives Defensive and Chaotic gives
    // Focused. The undefined Bold gives None and is logged with its group.
    EXPECT_EQ(glacier->GetAgainstStyle(), SSGroupData::Style::Defensive);
    EXPECT_EQ(Of("F1")->GetAgainstStyle(), SSGroupData::Style::Focused);
    Engine::LogCapture log;
    EXPECT_EQ(Of("H1")->GetAgainstStyle(), SSGroupData::Style::None);
    EXPECT_TRUE(log.Contains("The SS Style [Bold] for ss group [H] is not defined in the game."));

    // The gem type comes from the row's colour category, Color_Red, and the class data is that
    // same category row.
    EXPECT_EQ(glacier->GetMainGemType(), GemType::Red);
    EXPECT_EQ(glacier->GetClassData()->ID(), "Color_Red");
    EXPECT_EQ(glacier->GetEraData(), nullptr);
    const struct {
        GemType gem;
        const char* name;
        const char* info;
    } classes[] = {{GemType::Black, "!!CLASS_BLACK", "!!CLASSINFO_STRIKER"},
                   {GemType::Red, "!!CLASS_RED", "!!CLASSINFO_POWERHOUSE"},
                   {GemType::Blue, "!!CLASS_BLUE", "!!CLASSINFO_ACROBAT"},
                   {GemType::Green, "!!CLASS_GREEN", "!!CLASSINFO_TECHNICIAN"},
                   {GemType::Yellow, "!!CLASS_YELLOW", "!!CLASSINFO_SHOWBOAT"},
                   {GemType::Purple, "!!CLASS_PURPLE", "!!CLASSINFO_TRICKSTER"},
                   {GemType::Rainbow, "", ""}};
    // The static lookups need no character. Rainbow is a gem without a class, so both of its texts
    // are empty.
    for (const auto& c : classes) {
        EXPECT_EQ(CharacterItem::GetClassName(c.gem), c.name);
        EXPECT_EQ(CharacterItem::GetClassLocID(c.gem), c.info);
    }
    // The key joins the class text with the style in upper case: "!!CLASSINFO_POWERHOUSE" and
    // "Aggressive" give the expected result. An undefined style gives an empty subclass name, not
    // a key that leads nowhere.
    EXPECT_EQ(glacier->GetClassAndStyleInfo(), "!!CLASSINFO_POWERHOUSE_AGGRESSIVE");
    EXPECT_EQ(glacier->GetSubclassName(), "!!CLASS_AGGRESSIVE");
    EXPECT_EQ(CharacterItem::GetSubclassName("Bold"), "");
}

TEST_F(Eligibility, ThemeColourIsSixUpperCaseHexDigits) {
    // Without the shared sprites the class colour is the built-in palette's.
    EXPECT_EQ(Of("Red")->GetThemeColor(), "F24033");
    // Once this component exists its colours replace the built-in ones. Red takes the second entry
    // of the list, and its channels 1, 0, 0 are written as FF, 00, 00.
    auto* sprites = Engine::GameObject::Create("sprites")->AddComponent<SharedSpritesHolder>();
    sprites->GemColors = {Engine::Color::black(), Engine::Color::red(), Engine::Color(0.5f, 0.25f, 1.0f)};
    EXPECT_EQ(Of("Red")->GetThemeColor(), "FF0000");
    EXPECT_EQ(Of("Red")->GetClassColor(), Engine::Color::red());
}

TEST_F(Eligibility, PartFiltersCountOnlyFilledSlots) {
    auto* player = Engine::GameObject::Create("player")->AddComponent<PlayerInfoScript>();
    // The part below holds a pointer to this local row, so the row must stay in scope for as long
    // as the filters look at the part.
    WeaponData redRow;
    redRow.Color = GemType::Red;
    auto redPart = std::make_shared<WeaponItem>();
    redPart->Weapon = &redRow;
    // The only part the player owns is red, so the green character can never count as equippable
    // here, whatever its slots hold.
    player->SaveData.ResourceData.Weapons = {{"p1", redPart}};

    LoadCharacters(R"([{"ID": "Red", "a0": "1", "e8": "H", "cat": ["Color_Red"]},
                       {"ID": "Green", "a0": "1", "e8": "G", "cat": ["Color_Green"]}])");
    // The three red characters differ only in their parts: no set at all, a set of empty slots,
    // and a set with one filled slot.
    const auto none = Of("Red");
    const auto blank = Of("Red");
    blank->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    const auto one = Of("Red");
    one->WeaponSet = CharacterItem::CreateBlankWeaponSet();
    one->WeaponSet[2] = redPart;
    const auto green = Of("Green");
    // The null entry checks that the filters skip missing characters instead of dereferencing
    // them.
    const CharacterItemExtensions::Characters roster = {none, nullptr, blank, one, green};

    // Collects raw pointers so that results compare by identity, since three of the characters
    // share one row. The pointers stay valid because the locals above own the characters.
    auto names = [](CharacterItemExtensions::Filtered filtered) {
        std::vector<CharacterItem*> out;
        for (const auto& c : filtered) {
            out.push_back(c.get());
        }
        return out;
    };
    // Three empty slots are no part: the blank set may take one and has none on.
    EXPECT_EQ(names(CharacterItemExtensions::GetWeaponEquippable(roster)),
              (std::vector<CharacterItem*>{none.get(), blank.get()}));
    EXPECT_EQ(names(CharacterItemExtensions::GetWeaponEquipped(roster)),
              (std::vector<CharacterItem*>{one.get()}));
    // The owned colours are read when the filter is made.
    auto filter = CharacterItemExtensions::GetWeaponEquippable(roster);
    // The filter was made while the red part was owned, and it still yields two characters after
    // the parts are cleared. A filter made afterwards finds no owned colour and yields none.
    player->SaveData.ResourceData.Weapons.clear();
    EXPECT_EQ(names(std::move(filter)).size(), 2u);
    EXPECT_TRUE(names(CharacterItemExtensions::GetWeaponEquippable(roster)).empty());
    // Nothing the models cannot yet tell passes: no gear rows, no move upgrade costs, no level curve.
    EXPECT_TRUE(names(CharacterItemExtensions::GetGearEquippable(roster)).empty());
    EXPECT_TRUE(names(CharacterItemExtensions::GetAllAbilityUpgradable(roster)).empty());
    EXPECT_TRUE(names(CharacterItemExtensions::GetLevelUpgradable(roster)).empty());
    EXPECT_TRUE(names(CharacterItemExtensions::GetCanPromoteNow(roster)).empty());
}
