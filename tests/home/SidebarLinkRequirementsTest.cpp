// Which owned racers meet a side-bar link's requirements at a location: the superstar group, the
// era link, class, rarity and tier, the talent and gear level ranges, the location the
// conditions belong to, and a range that is no pair of numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "engine/util/Log.h"
#include "home/sidebar/SidebarLinkDataManager.h"

namespace {

// Holds a small set of tables with two racers that differ in group, class, rarity and tier, so
// that a condition can be met by one and missed by the other.
class LinkRequirements : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        TableRows::Reload(CharacterCategoryDataManager::Instance(),
                          R"([{"ID": "Era_A", "LinkCategory": "Era"}, {"ID": "Era_B", "LinkCategory": "Era"},
                              {"ID": "Color_Red", "LinkCategory": "Color"}, {"ID": "Color_Blue", "LinkCategory": "Color"},
                              {"ID": "Rarity_3", "LinkCategory": "Rarity"}, {"ID": "Tier_1", "LinkCategory": "Tier"}])");
        LoadCharacters(R"([{"ID": "G3", "a0": "3", "e8": "G", "cat": ["Color_Red", "Rarity_3", "Tier_1"]},
                           {"ID": "H1", "a0": "1", "e8": "H", "cat": ["Color_Blue"]}])");
        // The link ties group G to Era_A. H has no link and nothing is tied to Era_B, which gives
        // the era cases their two ways to fail.
        TableRows::Reload(WrestlerLinksDataManager::Instance(), R"([{"ID": "L1", "SS1": "G", "SS2": "G", "Link": "Era_A"}])");
    }
    void TearDown() override {
        TableRows::Reload(WrestlerLinksDataManager::Instance(), "[]");
        SidebarLinkDataManager::Instance().Unload();
        CharacterTables::TearDown();
    }
    // Talent and gear level are set after Populate, so the values a case asks for are the ones
    // that stand.
    std::shared_ptr<CharacterItem> Racer(const char* id, int talent, int gearLevel) {
        auto racer = CharacterItem::Create();
        racer->Populate(std::string(id), 0);
        racer->Talent = talent;
        racer->GearLevel = gearLevel;
        return racer;
    }
    // Puts the given text between the braces of Requirements, so an empty string makes a link
    // without conditions. Each call replaces the table, so use a returned row only until the next
    // call.
    SidebarLinkData* Link(const std::string& requirements) {
        TableRows::Reload(SidebarLinkDataManager::Instance(),
                          R"([{"ID": "L", "LinkUri": "dat.action.road", "Requirements": {)" + requirements + "}}]");
        return SidebarLinkDataManager::Instance().GetDatabase().front();
    }
};

TEST_F(LinkRequirements, EachConditionOfTheLocationMustHold) {
    // A bar separates alternatives, of which one is enough; a comma separates conditions that must
    // all hold. Ranges include both ends: 100-200 accepts 100 and 200 but not 99 or 201. A single
    // number must match exactly, so GearLevel:3 refuses 4. In the last GearLevel case H1's level
    // of 5 fits 2-5, yet its class is blue, so it fails.
    const struct {
        const char* requirements;
        const char* racer;
        int talent, gearLevel;
        bool meets;
    } cases[] = {
        {"", "G3", 100, 1, true},
        {R"("Superstar": "SS_GROUP_ID:G|H")", "H1", 100, 1, true},
        {R"("Superstar": "SS_GROUP_ID:G")", "H1", 100, 1, false},
        {R"("Superstar": "SS_GROUP_ID:Nowhere")", "H1", 100, 1, true}, // an unknown group is dropped
        {R"("Superstar": "Era:Era_A")", "G3", 100, 1, true},               // G's link
        {R"("Superstar": "Era:Era_A")", "H1", 100, 1, false},
        {R"("Superstar": "Era:Era_B")", "G3", 100, 1, false},
        {R"("Superstar": "Class:Color_Blue|Color_Red")", "G3", 100, 1, true},
        {R"("Superstar": "Class:Color_Blue")", "G3", 100, 1, false},
        {R"("Superstar": "Rarity:Rarity_3,Tier:Tier_1")", "G3", 100, 1, true},
        {R"("Superstar": "Tier:Tier_1")", "H1", 100, 1, false}, // H1 has no tier
        {R"("Superstar": "Talent:100-200")", "G3", 100, 1, true},
        {R"("Superstar": "Talent:100-200")", "G3", 200, 1, true},
        {R"("Superstar": "Talent:100-200")", "G3", 201, 1, false},
        {R"("Superstar": "Talent:100-200")", "G3", 99, 1, false},
        {R"("Superstar": "GearLevel:3")", "G3", 100, 3, true},
        {R"("Superstar": "GearLevel:3")", "G3", 100, 4, false},
        {R"("Superstar": "GearLevel:2-5,Class:Color_Red")", "G3", 100, 5, true},
        {R"("Superstar": "GearLevel:2-5,Class:Color_Red")", "H1", 100, 5, false},
        // Conditions of another location do not apply here.
        {R"("Home": "SS_GROUP_ID:G,Talent:1-2")", "H1", 100, 1, true},
    };
    for (const auto& c : cases) {
        SidebarLinkData* link = Link(c.requirements);
        // The location is always Superstar. H1 would miss both conditions of the "Home" row, and
        // passes because they are filed under another key.
        EXPECT_EQ(link->FulfillsOfferRequirements(*Racer(c.racer, c.talent, c.gearLevel), SidebarLinkLocation::Superstar),
                  c.meets)
            << c.requirements << " for " << c.racer << " talent " << c.talent << " gear " << c.gearLevel;
    }
}

TEST_F(LinkRequirements, ARangeThatIsNoPairOfNumbersIsReportedAndNotMet) {
    // Capture starts before the link is loaded, so the report is caught whether it is written on
    // loading or on checking.
    Engine::LogCapture log;
    SidebarLinkData* link = Link(R"("Home": "Talent:low-high")");
    EXPECT_FALSE(link->FulfillsOfferRequirements(*Racer("G3", 100, 1), SidebarLinkLocation::Home));
    EXPECT_TRUE(log.Contains("DATA ERROR: sidebar link L: Talent range \"low-high\""));
    // The same row and racer pass for Map, which has no conditions: a bad range blocks only the
    // location it belongs to.
    EXPECT_TRUE(link->FulfillsOfferRequirements(*Racer("G3", 100, 1), SidebarLinkLocation::Map));
}

} // namespace
