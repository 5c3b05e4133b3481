// The basketball form of characters and teams: zone rules and efficiencies read from the row,
// the overall and phase ratings with their boosts, and a team's averages over every slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <utility>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/BattleBackgroundDataManager.h"
#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "core/data/TableInstance.h"
#include "core/features/GameFeatureManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/util/Log.h"
#include "teams/court/SportsCharacterTeam.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/SportsPlayerState.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "modes/basketball/data/SportsBattleBackgroundDataExtensions.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "session/player/QFPVEProgressionData.h"
#include "engine/objects/GameObject.h"
#include "teams/LinkBonusController.h"
#include "campaign/tables/XvYMatchType.h"
#include "fightcard/loadouts/LoadoutsFeature.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "support/TableRows.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace {

using Zone = BasketballZoneEnum;
using Sub = BasketballSubZoneEnum;

// Base fixture for the tests that need character rows. It makes the shared character managers
// build the sports types, loads four rows and clears the boosts. The managers and static hooks it
// touches outlive a test, so whatever a test changes there has to be undone in TearDown.
class SportsRows : public CharacterTest::CharacterTables {
protected:
    void SetUp() override {
        CharacterTables::SetUp();
        // Both types are chosen ahead of the load and of the first Make, so the rows and items
        // made from here on are the sports kinds that Row and Player cast to.
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        // Each row covers one way of filling in the columns. Plain leaves them out to show the
        // defaults, Guard has ranges without width so its level does not matter, Center gives "zx"
        // and "ze" in forms that are not lists, and Rookie has a real range from 40 to 90 with a
        // bad first "ze" entry. The "e8" value is the group that boosts and loadouts go by.
        LoadCharacters(R"([
            {"ID": "Plain", "e8": "G"},
            {"ID": "Guard", "e8": "G", "ovr_mn": 80, "ovr_mx": 80,
             "off": {"rt_mn": 6000, "rt_mx": 6000, "rw_mn": 0.5, "rw_mx": 0.5},
             "def": {"rt_mn": 4001, "rt_mx": 4001, "rw_mn": 0.25, "rw_mx": 0.25},
             "zx": [false, true], "ze": [90, 85.5, 72.5, 73.5, "61", 40, 30], "zem": [1.5, -1, 0]},
            {"ID": "Center", "e8": "H", "ovr_mn": 71, "ovr_mx": 71, "zx": "none", "ze": {"LeftPost": 90},
             "off": {"rt_mn": 3000, "rt_mx": 3000}},
            {"ID": "Rookie", "e8": "H", "ovr_mn": 40, "ovr_mx": 90, "ze": ["x", 50]}])");
        BoostController::Instance().Reset();
    }
    // Puts back the hooks and types that this fixture and its tests replace. The row type goes
    // back to CharacterData before the empty load, so the table is left both plain and without the
    // test's rows.
    void TearDown() override {
        SportsCharacterTeam::FormationTeamBoosts = SportsCharacterTeam::LoadoutFormationBoosts;
        CourtCharacters::ResetToDefaults();
        FormationLoadoutItemSet::RegisterTeamRating(nullptr);
        BoostController::Instance().Reset();
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        LoadCharacters("[]");
    }
    static const SportsCharacterData* Row(const char* id) {
        return SportsCharacterDataManager::Instance().GetData(id, true);
    }
    // Makes an item at level 1, the bottom of its rating range. A null id gives a null item, which
    // the team helpers use to stand for an empty slot.
    static std::shared_ptr<CharacterItem> Make(const char* id) {
        if (!id) {
            return nullptr;
        }
        auto character = CharacterItem::Create();
        character->Populate(std::string(id), 1);
        return character;
    }
    // The cast gives null when the item type registered at the moment of the call is not the
    // sports one, so tests check the result before using it.
    static std::shared_ptr<SportsCharacterItem> Player(const char* id) {
        return std::dynamic_pointer_cast<SportsCharacterItem>(Make(id));
    }
    // Builds a team on the user's side, one slot per id in the same order, null ids included. A
    // test that needs the other side changes PlayerType afterwards.
    static SportsCharacterTeam Team(std::vector<const char*> ids) {
        std::vector<std::shared_ptr<CharacterItem>> characters;
        for (const char* id : ids) {
            characters.push_back(Make(id));
        }
        return SportsCharacterTeam("Me", nullptr, OrvCore::PlayerType::User(), characters, nullptr, nullptr);
    }
};

} // namespace

TEST_F(SportsRows, ZoneRulesAndEfficienciesComeFromTheRow) {
    const struct {
        const char* row;
        Sub zone;
        int efficiency;
        float mod;
    } efficiencies[] = {
        {"Guard", Sub::LeftPost, 90, 1.5f},   {"Guard", Sub::RightPost, 86, 1.0f},  // a negative mod is none
        {"Guard", Sub::LeftMid, 72, 0.0f},    {"Guard", Sub::CenterMid, 74, 1.0f},  // halves go to even
        {"Guard", Sub::RightMid, 61, 1.0f},   {"Guard", Sub::RightPerim, 0, 1.0f},  // past the list's end
        {"Center", Sub::LeftPost, 0, 1.0f},   {"Plain", Sub::CenterPerim, 0, 1.0f}, // no list at all
        {"Rookie", Sub::LeftPost, 0, 1.0f},   {"Rookie", Sub::RightPost, 50, 1.0f},
    };
    for (const auto& c : efficiencies) {
        ASSERT_TRUE(Row(c.row)) << c.row;
        EXPECT_EQ(Row(c.row)->GetZoneEfficiency(c.zone), c.efficiency) << c.row << " " << int(c.zone);
        EXPECT_FLOAT_EQ(Row(c.row)->GetZoneEfficiencyMod(c.zone), c.mod) << c.row << " " << int(c.zone);
    }
    // A true entry in "zx" shuts the character out of the zone at that position. Guard's [false,
    // true] bars MidRange, and Perimeter, past the end of the list, stays open. Center's "none" is
    // no list and bars nothing.
    const struct {
        const char* row;
        Zone zone;
        bool allowed;
    } zones[] = {
        {"Guard", Zone::Interior, true},   {"Guard", Zone::MidRange, false}, {"Guard", Zone::Perimeter, true},
        {"Center", Zone::MidRange, true},  {"Plain", Zone::Interior, true},
    };
    for (const auto& c : zones) {
        EXPECT_EQ(Row(c.row)->IsAllowedInZone(c.zone), c.allowed) << c.row << " " << int(c.zone);
    }
}

TEST_F(SportsRows, AnEntryThatIsNoNumberIsADataErrorOfItsRow) {
    // The capture has to be in place before the load, because the error is logged while the row is
    // read, not when the efficiency is asked for.
    Engine::LogCapture log;
    LoadCharacters(R"([{"ID": "Rookie", "e8": "H", "ze": ["x", 50]}])");
    EXPECT_TRUE(log.Contains("DATA ERROR: db_Character.json row [Rookie] column \"ze\" entry 0 is not a number"));
    // The bad entry still takes up its position, so 50 remains the value of the second zone and
    // does not slide into the first.
    EXPECT_EQ(Row("Rookie")->GetZoneEfficiency(Sub::RightPost), 50);
}

TEST_F(SportsRows, RatingsGrowWithTheLevelAndRiseWithPhaseBoosts) {
    const auto guard = Player("Guard");
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->GetOverallRating(1, 1), 80);
    const struct {
        float offense;
        float defense;
        int overall;
    } boosts[] = {
        {1.1f, 1.0f, 84},  // (1 + 0.1 x 0.5) x 80
        {1.0f, 1.2f, 84},  // (1 + 0.2 x 0.25) x 80
        {0.9f, 1.0f, 76},
        {1.1f, 1.2f, 88},
    };
    for (const auto& b : boosts) {
        EXPECT_EQ(guard->GetOverallRating(b.offense, b.defense), b.overall) << b.offense << " " << b.defense;
    }
    EXPECT_EQ(guard->GetPhaseRating(true, 1), 6000);
    EXPECT_EQ(guard->GetPhaseRating(false, 1.5f), 6002) << "4001 x 1.5 rounds to even";
    EXPECT_EQ(Player("Plain")->GetOverallRating(1, 1), 50) << "the default range";
    EXPECT_EQ(Player("Plain")->GetPhaseRating(true, 1), 5000);

    const auto rookie = Player("Rookie");
    EXPECT_EQ(rookie->GetOverallRating(1, 1), 40) << "level 1 is growth 0";
    // Growth runs from 0 at the bottom of the range to 1 at the top, so Rookie goes from 40 to 90.
    rookie->SetLevelGrowth(1.0f);
    EXPECT_EQ(rookie->GetOverallRating(1, 1), 90);

    // A plain character is no basketball player.
    CharacterItem::ResetTypeToInstantiate();
    // The item type is picked when the item is created, so the reset must come before this call.
    // The row is still Guard's sports row; just the item is plain.
    const auto plain = Make("Guard");
    EXPECT_FALSE(std::dynamic_pointer_cast<SportsCharacterItem>(plain));
    // The constructor drops an item of the wrong type but keeps its place, so the slot positions
    // and the divisor of the averages do not shift.
    const SportsCharacterTeam team("Me", nullptr, OrvCore::PlayerType::User(), {plain}, nullptr, nullptr);
    ASSERT_EQ(team.Characters.size(), 1u);
    EXPECT_FALSE(team.Characters[0]) << "kept as an empty slot";
}

// An empty slot adds nothing to the sum but counts in the divisor. Guard, Center and one empty
// slot give (80 + 71) / 3 = 50.33, so 50. Center has no "def" column and brings the default 5000,
// hence (4001 + 5000) / 2 = 4500.5, which goes to 4500. A team without slots must give 0 and not
// divide by zero.
TEST_F(SportsRows, TeamsAverageOverEverySlotEmptyOnesIncluded) {
    const struct {
        std::vector<const char*> team;
        int overall;
        int offense;
        int defense;
    } cases[] = {
        {{"Guard"}, 80, 6000, 4001},
        {{"Guard", "Center"}, 76, 4500, 4500},        // 75.5 and 4500.5 go to the even neighbours
        {{"Guard", "Center", nullptr}, 50, 3000, 3000},
        {{nullptr, nullptr}, 0, 0, 0},
        {{}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SportsCharacterTeam team = Team(c.team);
        team.PopulateStats(false);
        EXPECT_EQ(team.OverallRating, c.overall) << c.team.size();
        EXPECT_EQ(team.OffensiveStat, c.offense) << c.team.size();
        EXPECT_EQ(team.DefensiveStat, c.defense) << c.team.size();
        EXPECT_EQ(team.OverallRatingBoostDiff, 0);
    }
}

TEST_F(SportsRows, FormationBoostsReachThePhaseBoostsAndTheDifferences) {
    SportsCharacterTeam mine = Team({"Guard", "Center"});
    SportsCharacterTeam theirs = Team({"Guard"});
    // Team builds user-side teams, so the side is set by hand. PlayerType is compared by address,
    // which is why it points at the shared Opponent object.
    theirs.PlayerType = &OrvCore::PlayerType::Opponent();
    // Nothing applies: every phase boost is 1 and the averages stay plain.
    SportsCharacterTeam::PopulateBoosts(&mine, &theirs);
    EXPECT_FLOAT_EQ(mine.Characters[0]->GetPhaseBoost(OrvCore::PlayerType::User(), true), 1.0f);
    EXPECT_EQ(mine.OverallRating, 76);
    EXPECT_EQ(mine.OverallRatingBoostDiff, 0);

    // A 10 % offense boost for the user side's group G (Guard).
    SportsCharacterTeam::FormationTeamBoosts = [](const SportsCharacterTeam* player, const SportsCharacterTeam* opponent,
                                                  MatchMode) {
        EXPECT_TRUE(player);
        EXPECT_TRUE(!opponent || opponent->PlayerType == &OrvCore::PlayerType::Opponent());
        BuffData offense;
        offense.BuffID = "Fast";
        offense.Effect = BuffData::BuffEffectType::Offense;
        offense.ParamType = BuffData::BuffParamType::Percent;
        offense.Value = 0.1f;
        offense.Source = BuffData::BuffSource::Boost;
        CharactersBuffListDict user;
        // Center is in group H and gets nothing from this entry, so just one of the two players
        // changes.
        user.Set("G", {offense});
        return std::vector<CharactersBuffListDict>{user, {}};
    };
    SportsCharacterTeam::PopulateBoosts(&mine, &theirs);
    EXPECT_FLOAT_EQ(mine.Characters[0]->GetPhaseBoost(OrvCore::PlayerType::User(), true), 1.1f);
    EXPECT_FLOAT_EQ(mine.Characters[0]->GetPhaseBoost(OrvCore::PlayerType::User(), false), 1.0f);
    EXPECT_FLOAT_EQ(theirs.Characters[0]->GetPhaseBoost(OrvCore::PlayerType::Opponent(), true), 1.0f)
        << "the other side's maps";
    // Guard's offense boost of 1.1 at weight 0.5 lifts his overall rating to 84, and (84 + 71) / 2
    // = 77.5 becomes 78. The difference of 2 is measured against the plain average of 76.
    EXPECT_EQ(mine.OverallRating, 78) << "(84 + 71) / 2 rounds to even";
    EXPECT_EQ(mine.OverallRatingBoostDiff, 2);
    EXPECT_EQ(mine.OffensiveStat, 4800) << "(6600 + 3000) / 2";
    EXPECT_EQ(mine.OffensiveStatBoostDiff, 300);
    EXPECT_EQ(mine.DefensiveStatBoostDiff, 0);
    EXPECT_EQ(theirs.OverallRatingBoostDiff, 0);

    // Without an opponent the player's team is still boosted.
    SportsCharacterTeam::PopulateBoosts(&mine, nullptr);
    // The team was already boosted by the call before. Getting 78 again shows that boosts are
    // worked out afresh: a second 10 % on top would put Guard at 88 and the average at 80.
    EXPECT_EQ(mine.OverallRating, 78);
}

// The set-up's preview carries the player's active link, first in its racer's map; the other side
// has none.
TEST_F(SportsRows, ThePreviewCarriesEachSidesActiveLink) {
    SportsCharacterTeam mine = Team({"Guard"});
    SportsCharacterTeam theirs = Team({"Center"});
    theirs.PlayerType = &OrvCore::PlayerType::Opponent();
    // The controller is attached to a live object and is not passed to PopulateBoosts, which has
    // to find it for itself.
    auto* links = Engine::GameObject::Create("Links")->AddComponent<LinkBonusController>();
    LinkBonusItem link;
    link.link_ID = "Team_1";
    links->p1_active_link = link;
    SportsCharacterTeam::PopulateBoosts(&mine, &theirs);
    const BoostController& boosts = BoostController::Instance();
    // The preview may be unset, so it is tested before its size, and both before indexing. Entry 0
    // is the user's side and entry 1 the opponent's.
    ASSERT_TRUE(boosts.preview_buffs && boosts.preview_buffs->size() == 2u);
    const BuffMap* guard = (*boosts.preview_buffs)[0].Find("G");
    ASSERT_NE(guard, nullptr);
    ASSERT_FALSE(guard->empty());
    EXPECT_EQ(guard->begin()->first, "Team_1");
    for (const auto& [group, map] : (*boosts.preview_buffs)[1]) {
        EXPECT_FALSE(map.Contains("Team_1")) << group;
    }
    // Removes the link again, so that it does not stay active for the tests that follow.
    Engine::Object::DestroyImmediate(links->gameObject());
}

TEST_F(SportsRows, TheFormationsJudgeCharactersByTheirBasketballRows) {
    // CourtCharacters answers through replaceable rules, and this call installs the basketball
    // ones. The fixture's TearDown sets them back to the defaults.
    Orv::GameFeatures::VarnelloPrototypeFeature::RegisterCourtRules();
    const CharacterData* guard = CourtCharacters::FindCourtRow("Guard");
    ASSERT_TRUE(guard);
    EXPECT_TRUE(CourtCharacters::IsCourtRow(guard));
    EXPECT_FALSE(CourtCharacters::FindCourtRow("Nobody"));
    EXPECT_FALSE(CourtCharacters::IsAllowedInZone(*guard, Zone::MidRange));
    EXPECT_TRUE(CourtCharacters::IsAllowedInZone(*guard, Zone::Perimeter));
    EXPECT_EQ(CourtCharacters::GetZoneEfficiency(*guard, Sub::CenterMid), 74);

    // A row of another mode plays on no court.
    CharacterData racer;
    EXPECT_FALSE(CourtCharacters::IsCourtRow(&racer));
    EXPECT_EQ(CourtCharacters::GetZoneEfficiency(racer, Sub::LeftPost), 0);
}

// The loadout keeps one entry per slot, so Center stays third behind the gap. Leaving out the
// empty slot would move later characters into the wrong places of a formation.
TEST_F(SportsRows, ATeamsLoadoutNamesItsGroupsInSlotOrder) {
    const SportsCharacterTeam team = Team({"Guard", nullptr, "Center"});
    const FormationLoadoutItem loadout = team.GetLoadout();
    const auto slots = loadout.GetCharacterGroupIDs(false);
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0].value_or("-"), "G");
    EXPECT_TRUE(!slots[1] || slots[1]->empty()) << "an empty slot names no group";
    EXPECT_EQ(slots[2].value_or("-"), "H");
    EXPECT_EQ(loadout.FormationID, "");
    EXPECT_EQ(loadout.CostumeID, "");
    // Teams without a formation add no formation boosts.
    EXPECT_TRUE(SportsCharacterTeam::LoadoutFormationBoosts(&team, nullptr, MatchMode::PVE).empty());
}

namespace {

// Counts the log lines that contain the text, at most once per line. Tests use it where an error
// must appear exactly once, which Contains cannot show.
std::size_t Lines(const Engine::LogCapture& log, std::string_view text) {
    std::size_t n = 0;
    for (const auto& line : log.lines) {
        n += line.message.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

std::string Dump(const Engine::LogCapture& log) {
    std::string out;
    for (const auto& line : log.lines) {
        out += line.message + "\n";
    }
    return out;
}

// A stand-in for the season matchups feature: registered under its id, nothing else.
struct SeasonMatchups : Orv::GameFeatures::GameFeature {
    std::string FeatureID() const override { return "quest_team_matchups"; }
    void Initialize() override {}
};

// Adds a quest and the formation tables it names. The quest's j0 is the id of its team and j2 that
// of its formation, and each test changes these fields or turns on the features it needs.
class QuestOpponents : public SportsRows {
protected:
    void SetUp() override {
        SportsRows::SetUp();
        TableRows::Reload(FormationLayoutDataManager::Instance(), R"([{"id": "L2", "s": [{"z": "LeftPost"}, {"z": "RightPost"}]}])");
        TableRows::Reload(FormationBoostConditionDataManager::Instance(), "[]");
        TableRows::Reload(FormationBoostDataManager::Instance(), "[]");
        // The two formations share a layout and differ in their id, so a test can tell whether a
        // team took the quest's own formation or the scheduled one.
        TableRows::Reload(FormationDataManager::Instance(), R"([
            {"id": "F_Quest", "t": "Normal", "l": "L2"}, {"id": "F_Season", "t": "Normal", "l": "L2"}])");
        quest.QuestID = "Q1";
        quest.j0 = "Team_1";
        quest.j2 = "F_Quest";
    }
    void TearDown() override {
        // The hook may hold a lambda that refers to local variables of a finished test, so it must
        // not outlast it.
        SportsCharacterTeam::QuestMatchupOpponent = nullptr;
        Orv::GameFeatures::GameFeatureManager::FeatureClasses() = savedClasses;
        SportsRows::TearDown();
    }
    // The factory list is replaced before Initialize, which builds the features from it. A failed
    // ASSERT leaves just this helper, not the test that called it.
    void SeasonMatchupsOn() {
        Orv::GameFeatures::GameFeatureManager::FeatureClasses() = {[] { return std::make_unique<SeasonMatchups>(); }};
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        ASSERT_TRUE(features);
        features->Initialize();
        ASSERT_TRUE(features->HasFeature("quest_team_matchups"));
    }
    // Writes the slots in order as text, so one comparison checks the players, their ratings and
    // the gaps. Every entry ends in a space, the last one too, and expected strings need it as
    // well.
    static std::string Names(const SportsCharacterTeam& team) {
        std::string out;
        for (const auto& player : team.Characters) {
            out += player ? player->Form->ID() + "=" + std::to_string(player->GetOverallRating(1, 1)) + " " : "- ";
        }
        return out;
    }

    // Filled when the fixture object is constructed, before SetUp and the test body, so it holds
    // the factories as they were before a helper replaced them.
    std::vector<Orv::GameFeatures::GameFeatureManager::Factory> savedClasses =
        Orv::GameFeatures::GameFeatureManager::FeatureClasses();
    SportsQuestData quest;
};

} // namespace

// The override goes through the level, so it lands on the level nearest the growth asked for.
TEST_F(SportsRows, ARatingOverrideSetsTheLevelThatGivesThatRating) {
    const struct {
        const char* row;
        std::vector<float> targets;
        int rating;
    } cases[] = {
        {"Rookie", {90}, 90},
        {"Rookie", {90, 40}, 40},
        {"Rookie", {90, 30}, 40},  // below the range is the lowest level
        {"Guard", {95}, 80},       // a range without width has one rating
    };
    for (const auto& c : cases) {
        const auto player = Player(c.row);
        ASSERT_TRUE(player) << c.row;
        for (const float target : c.targets) {
            player->SetOverallRatingOverride(target);
        }
        EXPECT_EQ(player->GetOverallRating(1, 1), c.rating) << c.row << " to " << c.targets.back();
    }
}

TEST_F(QuestOpponents, WithoutSeasonMatchupsTheQuestFieldsItsOwnTeam) {
    Engine::LogCapture log;
    // The hook is set although the feature is off, so that the test fails if Create calls it at
    // all.
    SportsCharacterTeam::QuestMatchupOpponent = [](const SportsQuestData&) -> std::optional<SportsCharacterTeam::MatchupOpponent> {
        ADD_FAILURE() << "the schedule is asked only while the season matchups are on";
        return std::nullopt;
    };
    const SportsCharacterTeam team = SportsCharacterTeam::Create(quest);
    EXPECT_EQ(team.PlayerType, &OrvCore::PlayerType::Opponent());
    ASSERT_TRUE(team.TeamData);
    EXPECT_EQ(team.TeamData->ID(), "Team_1");
    EXPECT_EQ(team.OwnerName, team.TeamData->Name()) << "the team record names its owner";
    ASSERT_TRUE(team.Formation);
    EXPECT_EQ(team.Formation->ID(), "F_Quest");
    EXPECT_TRUE(team.Characters.empty()) << "the quest has no set loadouts";
    EXPECT_FALSE(log.Contains("DATA ERROR")) << Dump(log);
}

TEST_F(QuestOpponents, AnIdNamingNoRowIsADataErrorOnceAndGivesNone) {
    quest.j0 = "Team_Missing";
    quest.j2 = "F_Missing";
    Engine::LogCapture log;
    EXPECT_FALSE(quest.TeamData());
    EXPECT_FALSE(quest.Formation());
    // Create needs the team record that was already looked up above. The counts of 1 below show
    // that asking again for a missing record does not log it again.
    EXPECT_FALSE(SportsCharacterTeam::Create(quest).TeamData);
    EXPECT_EQ(Lines(log, "DATA ERROR: team does not exist for ID: Team_Missing"), 1u) << Dump(log);
    EXPECT_EQ(Lines(log, "DATA ERROR: quest Q1's formation does not exist for ID: F_Missing"), 1u) << Dump(log);
    EXPECT_FALSE(quest.Costume()) << "no costume id is no error";
    EXPECT_FALSE(log.Contains("costume")) << Dump(log);
}

// The values in ovr belong to slots, not to players: slot 0 gets 90, slot 1 is empty and slot 2
// gets 40. With no scheduled opponent the team has no players and an error is logged, but the team
// and formation still come from the quest.
TEST_F(QuestOpponents, TheSeasonOpponentTakesTheQuestsRatingsAndFallsBackToItsRecords) {
    SeasonMatchupsOn();
    quest.ovr = std::vector<float>{90, 70, 40};
    const struct {
        bool scheduled;
        bool ownRecords;  // the schedule names its team and formation
        const char* team;
        const char* formation;
        const char* players;
        bool dataError;
    } cases[] = {
        {true, true, "Team_1", "F_Season", "Rookie=90 - Rookie=40 ", false},  // the empty slot uses up 70
        {true, false, "Team_1", "F_Quest", "Rookie=90 - Rookie=40 ", false},
        {false, false, "Team_1", "F_Quest", "", true},
    };
    for (const auto& c : cases) {
        SportsCharacterTeam::QuestMatchupOpponent = [&](const SportsQuestData& asked) -> std::optional<SportsCharacterTeam::MatchupOpponent> {
            EXPECT_EQ(asked.ID(), "Q1");
            if (!c.scheduled) {
                return std::nullopt;
            }
            SportsCharacterTeam::MatchupOpponent opponent;
            // Two separate Rookie items are needed, since each is given its own rating.
            opponent.characters = {Make("Rookie"), nullptr, Make("Rookie")};
            // When these stay unset, the quest's own records must fill in. Both sources name
            // Team_1, so it is the formation, F_Season or F_Quest, that shows which one was used.
            if (c.ownRecords) {
                opponent.team = CharacterCategoryDataManager::Instance().GetData("Team_1", true);
                opponent.formation = FormationDataManager::Instance().GetData("F_Season", true);
            }
            return opponent;
        };
        Engine::LogCapture log;
        const SportsCharacterTeam team = SportsCharacterTeam::Create(quest);
        EXPECT_EQ(team.TeamData ? team.TeamData->ID() : "none", c.team);
        EXPECT_EQ(team.Formation ? team.Formation->ID() : "none", c.formation);
        EXPECT_EQ(Names(team), c.players);
        EXPECT_EQ(log.Contains("DATA ERROR: quest matchups team not found for quest 'Q1'"), c.dataError) << Dump(log);
    }
}

namespace {

// The formations feature as the running build registers it, its gate taken as open.
struct OpenFormations : Orv::GameFeatures::FormationsFeature {
    bool IsFeatureActive() override { return true; }
};

// Adds the leagues a quest can belong to, named by its a0. The league's QuestLine decides whether
// the team test applies: it does for "PVESimple" and does not for "Main".
class SeasonQuests : public QuestOpponents {
protected:
    void SetUp() override {
        QuestOpponents::SetUp();
        TableRows::Reload(LeagueDataManager::Instance(), R"([
            {"ID": "Season", "QuestLine": "PVESimple"}, {"ID": "Main", "QuestLine": "Main"}])");
        TableRows::Reload(EvergreenLoadoutParamDataManager::Instance(), "[]");
        TableRows::Reload(CostumeDataManager::Instance(), "[]");
        quest.a0 = "Season";
    }
    void TearDown() override {
        TableRows::Reload(LeagueDataManager::Instance(), "[]");
        QuestOpponents::TearDown();
    }
    // Turns the formations feature on in place of the whole factory list, so the season matchups
    // are off while it runs. The base TearDown puts the old list back.
    void FormationsOn() {
        Orv::GameFeatures::GameFeatureManager::FeatureClasses() = {[] { return std::make_unique<OpenFormations>(); }};
        auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
        ASSERT_TRUE(features);
        features->Initialize();
        ASSERT_TRUE(Orv::GameFeatures::FormationsFeature::Instance());
    }
};

} // namespace

// The season's set loadouts must make a team of the quest's formation; the test needs the
// formations feature and applies only to the season's quest line.
TEST_F(SeasonQuests, ASeasonGameWhoseTeamCannotStandIsADataErrorOfItsRow) {
    quest.j2 = "F_Missing";
    {
        Engine::LogCapture log;
        quest.Validate();
        EXPECT_FALSE(log.Contains("failed validation")) << "without the formations feature there is no test\n" << Dump(log);
    }
    FormationsOn();
    const struct {
        const char* league;
        const char* error;
    } cases[] = {
        {"Season", "DATA ERROR: quest Q1 failed validation because of FormationUndefined"},
        {"Main", nullptr},
        {"Nowhere", "DATA ERROR: quest league does not exist: Nowhere"},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh row, because a quest reports a missing record once and a reused
        // row could hide the error of a later case.
        SportsQuestData row;
        row.QuestID = quest.QuestID;
        row.j2 = quest.j2;
        row.a0 = c.league;
        Engine::LogCapture log;
        row.Validate();
        if (c.error) {
            EXPECT_EQ(Lines(log, c.error), 1u) << c.league << "\n" << Dump(log);
        }
        // The league decides the outcome, as all three rows name the same missing formation. An
        // unknown league logs its own error and does not reach the team test.
        EXPECT_EQ(Lines(log, "failed validation"), std::string_view(c.league) == "Season" ? 1u : 0u)
            << c.league << "\n" << Dump(log);
    }
}

// The load of the quest table checks its rows itself, once each: a season game that cannot make its
// team, a quest of a league the table lacks; a main-line game skips the team test.
TEST_F(SeasonQuests, LoadingTheQuestTableChecksItsRows) {
    FormationsOn();
    // Called for its effect alone and ahead of the load, since the rows loaded next have to come
    // out as SportsQuestData, which the cast below checks.
    SportsQuestDataManager::Instance();
    // Declared before the load, so the quest rows are unloaded on every way out of the test,
    // including an ASSERT that returns early.
    const TableRows::UnloadOnExit<QuestDataManager> unload(QuestDataManager::Instance());
    Engine::LogCapture log;
    TableRows::Reload(QuestDataManager::Instance(), R"([
        {"QuestID": "Q_S", "a0": "Season", "j2": "F_Missing"},
        {"QuestID": "Q_M", "a0": "Main", "j2": "F_Missing"},
        {"QuestID": "Q_N", "a0": "Nowhere"}])");
    ASSERT_TRUE(dynamic_cast<SportsQuestData*>(QuestDataManager::Instance().GetData("Q_S", true)));
    EXPECT_EQ(Lines(log, "DATA ERROR: quest Q_S failed validation because of FormationUndefined"), 1u) << Dump(log);
    EXPECT_EQ(Lines(log, "failed validation"), 1u) << Dump(log);
    EXPECT_EQ(Lines(log, "DATA ERROR: quest league does not exist: Nowhere"), 1u) << Dump(log);
    // The tables the season test reads load ahead of the quest table.
    const auto& deps = QuestDataManager::Instance().Dependencies();
    // The managers have different types, so the list names the common base pointer; the compiler
    // could not deduce one from the four addresses.
    for (const OrvCore::IDataManager* table : std::initializer_list<const OrvCore::IDataManager*>{
             &FormationDataManager::Instance(), &CostumeDataManager::Instance(),
             &EvergreenLoadoutParamDataManager::Instance(), &CharacterDataManager::Instance()}) {
        EXPECT_NE(std::find(deps.begin(), deps.end(), table), deps.end()) << table->TypeName();
    }
}

TEST_F(SeasonQuests, ATestQuestIsACollapseGameAgainstTheFirstTeamOnTheFirstOwnedFormation) {
    // The order tests both conditions: F_FC is owned but not of type Normal, F_NotOwned is Normal
    // but not owned, and F_Owned is the first to meet both.
    TableRows::Reload(FormationDataManager::Instance(), R"([
        {"id": "F_FC", "t": "FC", "l": "L2", "o": true}, {"id": "F_NotOwned", "t": "Normal", "l": "L2"},
        {"id": "F_Owned", "t": "Normal", "l": "L2", "o": true}])");
    SportsQuestData row;
    row.PopulateTestData(XvYMatchType(5, {5}));
    EXPECT_EQ(row.QuestID, "RUNTIME_TEST_QUEST_DATA_" + [] {
        std::string type = XvYMatchType(5, {5}).ToString();
        for (char& ch : type) {
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold.
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        return type;
    }());
    EXPECT_EQ(row.GameType(), int(PrototypeParamsDataManager::ParamSetType::Collapse));
    EXPECT_TRUE(row.NamesGameType()) << "a test quest is a basketball game";
    EXPECT_EQ(row.PlayerTeamSize(), 5);
    ASSERT_TRUE(row.TeamData());
    EXPECT_EQ(row.TeamData()->ID(), "Team_1");
    ASSERT_TRUE(row.Formation());
    EXPECT_EQ(row.Formation()->ID(), "F_Owned");

    TableRows::Reload(FormationDataManager::Instance(), R"([{"id": "F_NotOwned", "t": "Normal", "l": "L2"}])");
    SportsQuestData bare;
    Engine::LogCapture log;
    bare.PopulateTestData(XvYMatchType(5, {5}));
    EXPECT_FALSE(bare.Formation()) << "no owned normal formation, none";
    EXPECT_FALSE(log.Contains("DATA ERROR")) << Dump(log);

    // Here the quest manager makes the quest and returns its id, and the row must then be found in
    // the table under that id.
    const std::string id = SportsQuestDataManager::Instance().CreateTestData(XvYMatchType(5, {5}));
    SportsQuestData* made = SportsQuestDataManager::Instance().GetData(id, true);
    ASSERT_TRUE(made) << "the quest table builds the test quest as a sports row";
    EXPECT_EQ(made->GameType(), int(PrototypeParamsDataManager::ParamSetType::Collapse));
}

// The pair is the player's score, then the opponent's, with -1 for one that cannot be read. Each
// is read by itself, so a missing opponent score leaves the player's 88 in place. Text without a
// number, a list and 1e20, which is too large for an int, all give -1, as does a "stats" that is
// no object.
TEST(SeasonScores, AQuestsStoredScoresReadBackAndAnUnplayedQuestHasNone) {
    using SportsBattle::SportsBattleStatsExtensions::GetQuestScore;
    QFPVEProgressionData progress;
    const struct {
        const char* entry;
        std::pair<int, int> score;
    } cases[] = {
        {R"({"stats": {"playerScore": 116, "opponentScore": 100}})", {116, 100}},
        {R"({"stats": {"playerScore": 88}})", {88, -1}},
        // Read as data ints: numeric text is taken and a fraction rounds half up.
        {R"({"stats": {"playerScore": "88", "opponentScore": 100.0}})", {88, 100}},
        {R"({"stats": {"playerScore": 87.5, "opponentScore": "99.4"}})", {88, 99}},
        {R"({"stats": {"playerScore": "", "opponentScore": "lots"}})", {-1, -1}},
        {R"({"stats": {"playerScore": 1e20, "opponentScore": [3]}})", {-1, -1}},
        {R"({"stars": 3})", {-1, -1}},
        {R"({"stats": []})", {-1, -1}},
    };
    for (const auto& c : cases) {
        const Engine::Json::Object entry = Engine::Json::Parse(c.entry).as_object();
        EXPECT_EQ(GetQuestScore(progress, &entry), c.score) << c.entry;
    }
    // The casts choose between the overload for a stored entry and the one for a quest, as a bare
    // nullptr would fit both. Null gives the same result as an unplayed quest.
    EXPECT_EQ(GetQuestScore(progress, static_cast<const Engine::Json::Object*>(nullptr)), std::make_pair(-1, -1));
    EXPECT_EQ(GetQuestScore(progress, static_cast<const QuestData*>(nullptr)), std::make_pair(-1, -1));
}

// A null arena gives an empty name, and a null image gives -1 even when the arena itself is valid.
TEST(SeasonArenas, TheArenaRowNamesItsArenaAndCityAndRefusesAnEmptyImage) {
    BattleBackgroundData arena;
    arena.nm = "Quill Court";
    arena.nm2 = "Fenwick";
    EXPECT_EQ(SportsBattleBackgroundDataExtensions::GetArenaName(&arena), "Quill Court");
    EXPECT_EQ(SportsBattleBackgroundDataExtensions::GetCityName(&arena), "Fenwick");
    EXPECT_EQ(SportsBattleBackgroundDataExtensions::GetArenaName(nullptr), "");
    EXPECT_EQ(SportsBattleBackgroundDataExtensions::GetCityIconODL(&arena, nullptr), -1);
    EXPECT_EQ(SportsBattleBackgroundDataExtensions::GetFormationCourtImageODL(nullptr, nullptr), -1);
}
