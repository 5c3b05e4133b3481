// A basketball player in a match: the offense ability its slot asks for, its stat sets and gem
// strengths, its phase type, and a rating override past the row's top rating.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/abilities/AbilityState.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "teams/court/SportsCharacterItem.h"
#include "modes/basketball/SportsPlayerState.h"
#include "teams/court/SportsAbilityData.h"
#include "teams/court/SportsCharacterData.h"
#include "support/TableRows.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "fightcard/formations/BasketballSubZone.h"

namespace {

// Runs each test with the sports types in place of the base ones for abilities, character rows and
// characters. The three characters cover a player with offense and defense, one with defense only
// and one with no ability.
class SportsPlayers : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // The type has to be set before the rows are loaded: a row is built as the type in force
        // at that moment and does not change afterwards. The same holds for the character table
        // below.
        AbilityDataManager::Instance().SetTypeToInstantiate<SportsAbilityData>();
        TableRows::Reload(AbilityDataManager::Instance(), R"([
            {"ID": "Two", "b1": "Red", "pts": 2, "b2": "8", "b3": "8"},
            {"ID": "Three", "b1": "Red", "pts": 3, "b2": "12", "b3": "12"},
            {"ID": "Block", "b1": "Blue", "def": true, "b2": "6", "b3": "6"}])");
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([
            {"ID": "Shooter", "e8": "G", "cat": ["Color_Red"], "c0": "Two", "d0": "1", "c1": "Three", "d1": "1", "c2": "Block", "d2": "1",
             "ovr_mn": 50, "ovr_mx": 70,
             "off": {"rt_mn": 5000, "rt_mx": 5000, "mg_mn": 3, "mg_mx": 3, "ng_mn": 1, "ng_mx": 1, "hp_mn": 90, "hp_mx": 90},
             "def": {"rt_mn": 4000, "rt_mx": 4000, "hp_mn": 80, "hp_mx": 80}},
            {"ID": "Stopper", "e8": "H", "c0": "Block", "d0": "1"},
            {"ID": "Empty", "e8": "H"}])");
    }
    // The types to instantiate are global, so all three go back to their base before the tables
    // are torn down; otherwise later tests would build sports objects.
    void TearDown() override {
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        AbilityDataManager::Instance().SetTypeToInstantiate<AbilityData>();
        CharacterTables::TearDown();
    }
    // Makes a level 1 character. The cast answers null if the sports type is not the one being
    // instantiated, so this works only between SetUp and TearDown.
    static std::shared_ptr<SportsCharacterItem> Make(const char* id) {
        auto character = CharacterItem::Create();
        character->Populate(std::string(id), 1);
        return std::dynamic_pointer_cast<SportsCharacterItem>(character);
    }
    // Any missing link, from the ability to its item to its row, gives an empty id, so a player
    // without a shot fails a comparison instead of crashing the test.
    static std::string OffenseOf(const SportsPlayerState& player) {
        return player.OffensiveAbility && player.OffensiveAbility->Item && player.OffensiveAbility->Item->Form()
                   ? player.OffensiveAbility->Item->Form()->ID()
                   : std::string();
    }
};

TEST_F(SportsPlayers, TheSlotsPointsPickTheOffenseAbility) {
    Engine::LogCapture log;
    struct Case {
        int expected;
        const char* offense;
        bool error;
    };
    // 3 and 2 find their own ability and 0 takes the 2 point one without complaint. 4 matches
    // nothing the Shooter has, so it also gets the 2 point one, but with an error.
    const Case cases[] = {{3, "Three", false}, {2, "Two", false}, {0, "Two", false}, {4, "Two", true}};
    for (const Case& c : cases) {
        // One log serves all the cases, so it is emptied each time; an old error would otherwise
        // count for the next case.
        log.Clear();
        SportsPlayerState player;
        player.Init(OrvCore::PlayerType::User(), Make("Shooter"), c.expected);
        EXPECT_EQ(OffenseOf(player), c.offense) << c.expected;
        ASSERT_NE(player.DefensiveAbility, nullptr);
        EXPECT_EQ(player.DefensiveAbility->Item->Form()->ID(), "Block");
        // The row lists three abilities. One offense and one defense ability remain, whichever
        // points were asked for.
        EXPECT_EQ(player.AbilitySet.size(), 2u) << "the other offense ability is dropped";
        EXPECT_EQ(player.AbilitySet[1]->MaxFillAmount, player.AbilitySet[0]->MaxFillAmount);
        EXPECT_TRUE(player.PassiveAbilitySet.empty());
        // Compared with the flag, not just expected, so the first three cases also prove that the
        // message stays away.
        EXPECT_EQ(log.Contains("DATA ERROR: character 'Shooter' missing required 4 point ability. Using 2 point "
                               "ability instead."),
                  c.error)
            << c.expected;
    }
    SportsPlayerState stopper;
    stopper.Init(OrvCore::PlayerType::Opponent(), Make("Stopper"), 2);
    // There is no offense ability to fall back on, and the defense one is not put in its place.
    EXPECT_EQ(stopper.OffensiveAbility, nullptr);
    // The argument is the side whose phase it is. In the other side's phase the player answers
    // with its defense; in its own it answers with its offense, which is null here, so callers
    // have to expect null.
    EXPECT_NE(stopper.GetCurrentPhaseAbility(OrvCore::PlayerType::User()), nullptr) << "defending";
    EXPECT_EQ(stopper.GetCurrentPhaseAbility(OrvCore::PlayerType::Opponent()), nullptr) << "no shot";
}

TEST_F(SportsPlayers, StatSetsGemStrengthsAndPhaseTypes) {
    SportsPlayerState player;
    player.Init(OrvCore::PlayerType::User(), Make("Shooter"), 2);
    // The stat sets are filled by this second step, after Init has attached the character.
    player.InitSportsStats();
    EXPECT_EQ(player.OffenseStats.rating, 5000);
    EXPECT_EQ(player.DefenseStats.rating, 4000);
    EXPECT_EQ(player.OffenseStats.healthPoints, 90);
    const SportsCharacterItem& shooter = *player.SportsCharacter();
    // The class colour is asked of the row and the other colour is chosen to differ from it, so
    // the two checks below cannot end up testing the same gem.
    const GemType classColour = shooter.Form->GetCharacterClass();
    const GemType other = classColour == GemType::Red ? GemType::Blue : GemType::Red;
    // The offense part of the row gives 3 for the class colour and 1 for the others; loot gems
    // have no strength at all.
    EXPECT_EQ(shooter.GetGemStrength(true, classColour), 3);
    EXPECT_EQ(shooter.GetGemStrength(true, other), 1);
    EXPECT_EQ(shooter.GetGemStrength(true, GemType::Loot), 0);
    EXPECT_EQ(player.GetCurrentPhaseGemStat(OrvCore::PlayerType::User(), classColour), 3);
    // The row's defense part names no gem strength, so this 2 is not read from the row.
    EXPECT_EQ(player.GetCurrentPhaseGemStat(OrvCore::PlayerType::Opponent(), classColour), 2) << "the defense set";
    // False picks the defense set: 80 times 1.5 is 120.
    EXPECT_EQ(shooter.GetHealth(false, 1.5f), 120);
    // The first factor applies to both values, the second to health only: 5000 x 1.1 = 5500, and
    // 90 x 1.1 x 2 = 198.
    const SportsStatSet boosted = shooter.GetAllPhaseStats(true, 1.1f, 2.0f);
    EXPECT_EQ(boosted.rating, 5500) << "the extra boost leaves the rating alone";
    EXPECT_EQ(boosted.healthPoints, 198);
    EXPECT_EQ(shooter.GetPhaseType(), SportsCharacterPhaseType::both);
    EXPECT_EQ(Make("Stopper")->GetPhaseType(), SportsCharacterPhaseType::defense);
    EXPECT_EQ(Make("Empty")->GetPhaseType(), SportsCharacterPhaseType::none);
}

TEST_F(SportsPlayers, ARatingOverrideHoldsPastTheRowsTopRating) {
    auto character = Make("Shooter");
    // The override is turned into a growth over the row's range: (75 - 50) / (70 - 50) = 1.25.
    // Reading it back gives 50 + 1.25 x 20 = 75, so growth must not be capped at 1.
    character->SetOverallRatingOverride(75);
    EXPECT_EQ(character->GetOverallRating(1, 1), 75) << "growth 1.25 of 50..70";
    character->SetOverallRatingOverride(60);
    EXPECT_EQ(character->GetOverallRating(1, 1), 60);
    // 40 would need a growth of -0.5. Only this lower end is held, at 0, which gives the row's 50.
    character->SetOverallRatingOverride(40);
    EXPECT_EQ(character->GetOverallRating(1, 1), 50) << "no growth below 0: the first level's rating";
}

// The names come from the character's group: the title, the short name, and the short name again
// as the nickname (the group's own nickname column is no name the game shows).
TEST_F(SportsPlayers, TheNamesAreTheGroupsTitleAndShortName) {
    TableRows::Reload(SSGroupDataManager::Instance(),
                      R"([{"ID": "G", "a0": "Quill Gale", "sn": "Gale", "nn": "Breeze", "a1": "Quill Gale the Swift",
                           "d1": "Look_1"}, {"ID": "H", "d1": "Look_2"}])");
    LoadCharacters(R"([{"ID": "Named", "e8": "G"}, {"ID": "Plain", "e8": "H"}])");
    const auto named = Make("Named");
    ASSERT_TRUE(named);
    // The full name is the group's "a1" text, not the shorter "a0" one.
    EXPECT_EQ(named->GetFullName(), "Quill Gale the Swift");
    EXPECT_EQ(named->GetGameName(), "Gale");
    EXPECT_EQ(named->GetNickName(), "Gale");
    // Group H has no name columns, so the names come out empty, not as the character's or the
    // group's id.
    const auto plain = Make("Plain");
    EXPECT_EQ(plain->GetFullName(), "");
    EXPECT_EQ(plain->GetNickName(), "");
    // Built directly and never populated, so it has no row behind it; the name getters have to
    // check for that.
    SportsCharacterItem rowless;
    EXPECT_EQ(rowless.GetFullName(), "") << "no row, no name";
    EXPECT_EQ(rowless.GetGameName(), "");
    EXPECT_EQ(rowless.GetNickName(), "");
}

// A direct change of the growth after a rating override is what the ratings read: the override
// lives in one place, the character's level growth.
TEST_F(SportsPlayers, TheRatingsFollowTheGrowthSetAfterAnOverride) {
    auto character = Make("Shooter");
    // 65 is stored as a growth of (65 - 50) / 20 = 0.75, which the next call simply replaces.
    character->SetOverallRatingOverride(65);
    EXPECT_EQ(character->GetOverallRating(1, 1), 65);
    character->SetLevelGrowth(0.5f);
    EXPECT_FLOAT_EQ(character->Growth(), 0.5f);
    EXPECT_EQ(character->GetOverallRating(1, 1), 60) << "50..70 at growth 0.5";
    // A growth of 0 is a value like any other: the rating falls to 50 and does not return to the
    // overridden 65.
    character->SetLevelGrowth(0);
    EXPECT_EQ(character->GetOverallRating(1, 1), 50) << "the override cleared: the first level's rating";
}

TEST(CourtZones, AZoneContainsItsSubZonesAndNoneEveryValueOutsideThem) {
    using Zone = BasketballZoneEnum;
    using Sub = BasketballSubZoneEnum;
    const struct {
        Zone zone;
        // Kept as an int so that the table can also hold 9, which no sub-zone has; it is cast only
        // at the call.
        int subZone;
        bool contains;
    } cases[] = {
        {Zone::Interior, int(Sub::LeftPost), true},   {Zone::Interior, int(Sub::RightPost), true},
        {Zone::Interior, int(Sub::LeftMid), false},   {Zone::MidRange, int(Sub::CenterMid), true},
        {Zone::MidRange, int(Sub::RightMid), true},   {Zone::MidRange, int(Sub::LeftPerim), false},
        {Zone::Perimeter, int(Sub::RightPerim), true}, {Zone::Perimeter, int(Sub::LeftPost), false},
        {Zone::None, int(Sub::None), true},           {Zone::None, int(Sub::Count), true},
        {Zone::None, 9, true},                        {Zone::None, int(Sub::CenterPerim), false},
        {Zone::Interior, int(Sub::None), false},      {Zone::Count, int(Sub::Count), false},
    };
    for (const auto& c : cases) {
        // The None zone takes whatever is not a real sub-zone: None, Count and even 9. The Count
        // zone takes nothing, not even the value of the same name.
        EXPECT_EQ(BasketballZoneEnumExtensions::ContainsSubZone(c.zone, Sub(c.subZone)), c.contains)
            << int(c.zone) << " " << c.subZone;
    }
}

// A trigger-script row read as a sports row is the row its base reads; the view answers it, and
// answers null for a row that was built as the base type.
TEST(SportsTriggerScriptRows, ReadExactlyAsTheirBaseAndSeenThroughTheView) {
    Engine::Testing::World world;
    // Unloads the shared table however the test ends, also when an ASSERT leaves it early.
    const TableRows::UnloadOnExit<TriggerScriptDataManager> unload(TriggerScriptDataManager::Instance());
    const char* rows = R"([
        {"ID": "T_Deal", "a0": "DealDamage", "a1": "!!DEAL", "b0": "15", "b1": "20"},
        {"ID": "T_Dodge", "a0": "Dodge", "b0": "100", "b1": "100", "b2": "2", "b3": "2"}])";
    TriggerScriptDataManager& table = TriggerScriptDataManager::Instance();
    TableRows::Reload(table, rows);
    const TriggerScriptData* base = table.GetData("T_Deal");
    ASSERT_TRUE(base);
    // Copies, because the reload below replaces the rows and the base pointer must not be used
    // after it.
    const std::string script = base->TriggerScript();
    const std::string description = base->Description();
    const auto variants = base->Variants();
    // Without this, two empty lists would compare equal later and prove nothing.
    ASSERT_FALSE(variants.empty());
    // The view looks into the same table. The row is there, but it was built as the base type, so
    // the view answers null.
    EXPECT_FALSE(SportsTriggerScriptDataManager::Instance().GetData("T_Deal", true)) << "a base row";

    table.SetTypeToInstantiate<SportsTriggerScriptData>();
    TableRows::Reload(table, rows);
    // Set back right after the load and before the next ASSERT, so the sports type cannot leak
    // out. The rows already built keep their type.
    table.SetTypeToInstantiate<TriggerScriptData>();
    const SportsTriggerScriptData* sports = SportsTriggerScriptDataManager::Instance().GetData("T_Deal", true);
    ASSERT_TRUE(sports);
    EXPECT_EQ(sports->TriggerScript(), script);
    EXPECT_EQ(sports->Description(), description);
    EXPECT_EQ(sports->Variants(), variants);
    int count = 0;
    // Walking the view must give both rows, each as a sports row; the count catches a row that was
    // skipped.
    for (const SportsTriggerScriptData* row : SportsTriggerScriptDataManager::Instance().GetDatabase()) {
        EXPECT_TRUE(row);
        ++count;
    }
    EXPECT_EQ(count, 2);
}

} // namespace
