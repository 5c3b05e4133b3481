// Formation teams: validation against formations, layouts, zones and slot requirements, the
// average zone efficiency, the server list kept with its defaults (also while the owned
// formations failed to load), the copies per formation, the default team search, the team
// boosts handed to the boost controller and the boost texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "session/PlayerRankRewardsDataManager.h"
#include "session/SessionHooks.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/CourtCharacterRules.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace {

using Status = LoadoutValidationResult::Status;

// Takes formation teams from JSON through validation, efficiency, the server list, the default
// team search and team boosts, using small tables and adjustable settings. The fixture ties these
// together: FormationParams supplies limits and defaults, owned lists the player's formations, and
// the registered court rules say who may play where. Team builds one loadout and Set a collection,
// and both are given the address of owned. FirstValidOrdering repeats the default search the slow
// way, so that the two results can be compared. Some hooks are static and outlive a test, so the
// tests that register them also reset them.
class FormationParams : public IFormationParamsDataManager {
public:
    std::string LoadoutLimitCurrencyID() const override { return ""; }
    int LoadoutSlotMin() const override { return min; }
    int LoadoutSlotMax() const override { return max; }
    int GetLoadoutCountLimit() const override { return 100; }
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return defaults; }
    float ZoneEfficiencyNormalizer() const override { return normalizer; }
    int ZoneEfficiencyGoodPercent() const override { return 50; }
    std::optional<std::string> DefaultFormationID() const override { return defaultFormation; }
    std::optional<std::string> DefaultCostumeID() const override { return defaultCostume; }
    bool ValidateFormationOwnership() const override { return validateOwnership; }
    int RPSBoostPercent() const override { return 20; }

    // The settings are public so that a test can change them between calls. A set built earlier
    // sees the change at its next Populate, which the ownership test relies on.
    int min = 1, max = 3;
    float normalizer = 0.2f;
    // Empty optionals mean that the table names no default groups, formation or costume, and the
    // code has to find its own.
    std::optional<std::vector<std::string>> defaults;
    std::optional<std::string> defaultFormation, defaultCostume;
    bool validateOwnership = true;
};

// Returned by value, because the parsed document is a temporary that is gone when the function
// returns.
Engine::Json::Object Obj(const std::string& text) { return Engine::Json::Parse(text).as_object(); }
Engine::Json::Array Arr(const std::string& text) { return Engine::Json::Parse(text).as_array(); }

// Groups A, B, D, E and F play on the court, C does not; B is barred from the perimeter; A and D
// are guards. F3's middle slot asks for a guard.
class FormationTeams : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(SSGroupDataManager::Instance(), std::string(R"([
            {"ID": "A"}, {"ID": "B"}, {"ID": "C"}, {"ID": "D"}, {"ID": "E"}, {"ID": "F"}])"));
        EconomyTest::Reload(CharacterCategoryDataManager::Instance(), std::string(R"([
            {"ID": "Guard", "LinkCategory": "Role", "shnm": "G"}, {"ID": "Big", "LinkCategory": "Role", "shnm": "BG"}])"));
        // Each ID is its group name with "_1" added, and Own builds the same ID from the group.
        // F_1 and C_1 have no category, so they can meet no slot that asks for one.
        EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
            {"ID": "A_1", "a0": "1", "e8": "A", "cat": ["Guard"]},
            {"ID": "B_1", "a0": "1", "e8": "B", "cat": ["Big"]},
            {"ID": "C_1", "a0": "1", "e8": "C"},
            {"ID": "D_1", "a0": "1", "e8": "D", "cat": ["Guard"]},
            {"ID": "E_1", "a0": "1", "e8": "E", "cat": ["Big"]},
            {"ID": "F_1", "a0": "1", "e8": "F"}])"));
        EconomyTest::Reload(CostumeDataManager::Instance(), std::string("[]"));
        // L3 can fail a team in two ways, by the guard slot in the middle and by the perimeter
        // slot at the end. L5 asks for no category and has no perimeter slot, so B fits anywhere
        // in it.
        EconomyTest::Reload(FormationLayoutDataManager::Instance(), std::string(R"([
            {"id": "L3", "s": [{"z": "LeftPost"}, {"z": "CenterMid", "cat": "Guard"}, {"z": "LeftPerim", "t": "3"}]},
            {"id": "L5", "s": [{"z": "LeftPost"}, {"z": "RightPost"}, {"z": "CenterMid"}, {"z": "LeftMid"},
                               {"z": "RightMid"}]}])"));
        // Always has no terms and is therefore met by any team, so its boosts depend only on their
        // target.
        EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string(R"([
            {"id": "Always", "r": ""}, {"id": "TwoGuards", "r": "Guard:2"}])"));
        // One boost each for the opponent, for a category, for a condition row that is missing,
        // for a negative amount and for zero.
        EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string(R"([
            {"id": "OppDef", "t": "Opp", "r": ["all"], "s": "Def", "e": 10, "c": "Always"},
            {"id": "GuardOff", "t": "Self", "r": ["Guard"], "s": "Off", "e": 5, "c": "TwoGuards"},
            {"id": "NoCondition", "t": "Self", "r": ["all"], "s": "Both", "e": 5, "c": "Missing"},
            {"id": "Minus", "t": "Self", "r": ["Big"], "s": "Off", "e": -5, "c": "Always"},
            {"id": "Zero", "t": "Self", "r": ["all"], "s": "Def", "e": 0, "c": "Always"}])"));
        // The types "Normal", "normal" and "1" all read as Normal. F3 is strong against F5 through
        // rps, and its "o" makes it the fallback when the player owns nothing. FNoLayout names a
        // layout that is not in the table.
        EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
            {"id": "FC1", "t": "FC", "l": "L3"},
            {"id": "F3", "t": "Normal", "l": "L3", "b": ["OppDef", "GuardOff", "NoCondition"], "rps": "F5", "o": true},
            {"id": "F5", "t": "normal", "l": "L5"},
            {"id": "FNoLayout", "t": "1", "l": "Missing"}])"));
        CourtCharacters::Register({
            .findCourtRow = nullptr,
            .isCourtRow = [](const CharacterData& row) { return row.ID() != "C_1"; },
            .isAllowedInZone = [](const CharacterData& row,
                                  BasketballZoneEnum zone) { return !(row.ID() == "B_1" && zone == BasketballZoneEnum::Perimeter); },
            .zoneEfficiency = [this](const CharacterData& row, BasketballSubZoneEnum) {
                // The map is read at each call, so a test can set efficiencies after SetUp. A row
                // that is not in it counts as 0.
                const auto found = efficiency.find(row.ID());
                return found == efficiency.end() ? 0 : found->second;
            },
        });
        // FC1 is in the table but not owned, and F9 is neither, which gives the tests both kinds
        // of refusal.
        owned.Items = {Formation("F3"), Formation("F5"), Formation("FNoLayout")};
    }
    void TearDown() override {
        // The rules are registered globally and one of them captures this fixture, so leaving them
        // in place would give later code a dangling pointer.
        CourtCharacters::ResetToDefaults();
        Economy::TearDown();
    }
    static FormationItem Formation(const char* id) {
        FormationItem item;
        item.FormationID = id;
        return item;
    }
    // Adds to the roster and does not replace it, so a test that needs a new roster must clear
    // Characters first.
    void Own(std::initializer_list<const char*> groups) {
        for (const char* group : groups) {
            auto character = CharacterItem::Create();
            character->ID = std::string(group) + "_1";
            character->SSGroupID = group;
            Res().Characters.push_back(character);
        }
    }
    FormationLoadoutItem Team(const std::string& json) {
        FormationLoadoutItem team;
        // The team gets the address of the fixture's owned list, which outlives every team made in
        // a test.
        team.SetOwnedFormations(&owned);
        team.Populate(Obj(json));
        return team;
    }
    FormationLoadoutItemSet Set() {
        FormationLoadoutItemSet set(params);
        // The set keeps following the fixture's list: a test can change owned after this call and
        // the next Populate judges by the new content.
        set.SetOwnedFormations(&owned);
        return set;
    }
    const CharacterData* Row(const char* id) { return id ? CharacterDataManager::Instance().GetData(id) : nullptr; }

    FormationParams params;
    FormationItemSet owned;
    std::map<std::string, int> efficiency;
};

TEST_F(FormationTeams, ValidationGivesTheFirstFailedCheckWithItsSlot) {
    Own({"A", "B", "C", "D", "E"});
    // Raised from 3 so that the team of four is within the slot limit, and what it fails on is
    // that L3 has only three slots.
    params.max = 5;
    // Checks of the team as a whole give index -1, and checks of one member give its slot. An
    // ignored status lets the next check speak: F9 is first not owned and, with that ignored,
    // undefined. In B, D, B the second B is also barred from the perimeter, yet the duplicate is
    // what gets reported. C is owned here, so its failure is about its type and not about
    // ownership.
    const struct {
        const char* json;
        Status status;
        int index;
        LoadoutIgnores ignores;
    } cases[] = {
        {R"({"item_ids": ["A"], "formation_id": "F9"})", Status::FormationNotOwnedByPlayer, -1, {}},
        {R"({"item_ids": ["A"], "formation_id": "F9"})", Status::FormationUndefined, -1,
         {Status::FormationNotOwnedByPlayer}},
        {R"({"item_ids": ["A"], "formation_id": "FNoLayout"})", Status::LayoutUndefined, -1, {}},
        {R"({"item_ids": ["B"], "formation_id": "F3", "costume_id": ""})", Status::OK, -1, {}},
        {R"({"item_ids": ["B"], "formation_id": "F3", "costume_id": "Nope"})", Status::CostumeUndefined, -1, {}},
        {R"({"item_ids": ["C"], "formation_id": "F3"})", Status::ItemIsWrongType, 0, {}},
        {R"({"item_ids": ["A", "B"], "formation_id": "F3"})", Status::ItemSlotRequirementNotMet, 1, {}},
        {R"({"item_ids": ["A", "B"], "formation_id": "F3"})", Status::OK, -1, {Status::ItemSlotRequirementNotMet}},
        {R"({"item_ids": ["D", "A", "B"], "formation_id": "F3"})", Status::ItemNotAllowedInZone, 2, {}},
        {R"({"item_ids": ["B", "D", "A"], "formation_id": "F3"})", Status::OK, -1, {}},
        {R"({"item_ids": ["B", "D", "A", "E"], "formation_id": "F3"})", Status::SlotUndefined, -1, {}},
        {R"({"item_ids": ["B", "D", "B"], "formation_id": "F3"})", Status::ItemNotUnique, 2, {}},
        {R"({"item_ids": ["B", "Z"], "formation_id": "F5"})", Status::ItemNotOwnedByPlayer, 1, {}},
    };
    for (const auto& c : cases) {
        const LoadoutValidationResult result = Team(c.json).IsValid(params, c.ignores);
        EXPECT_EQ(result.status, c.status) << c.json << " gave " << LoadoutStatusName(result.status);
        EXPECT_EQ(result.invalidItemIndex, c.index) << c.json;
    }
}

TEST_F(FormationTeams, TheJsonFormCarriesTheFormationAndCostume) {
    FormationLoadoutItem team = Team(R"({"item_ids": ["A", null], "formation_id": "F3"})");
    Engine::Json::Object out;
    team.SaveToDict(out);
    // The empty slot is written as null and keeps its place, and a costume that was not given is
    // written as null too. The comparison is on the exact text, so the order of the keys counts.
    EXPECT_EQ(Engine::Json::Write(out), R"({"item_ids":["A",null],"formation_id":"F3","costume_id":null})");
    // The members are the same and only the formation differs, which is enough to make the teams
    // unequal.
    FormationLoadoutItem other = Team(R"({"item_ids": ["A", null], "formation_id": "F5"})");
    EXPECT_FALSE(team.Equals(other));
    EXPECT_TRUE(team.Equals(FormationLoadoutItem(team)));
    // Equal teams must share a hash, otherwise a hashed container could not find a copy.
    EXPECT_EQ(team.GetHashCode(), FormationLoadoutItem(team).GetHashCode());
}

TEST_F(FormationTeams, AverageZoneEfficiencyIsTheNormalizedSumRoundedHalfToEven) {
    // The sum is multiplied by the normalizer and not divided by the number of characters:
    // 60+70+80+90+100 is 400, and 0.2 of that is 80. A null character and one without a court row
    // add nothing but do not stop the sum, so 100 and 50 around a null give 30.
    const struct {
        float normalizer;
        std::vector<std::pair<const char*, int>> characters; // row, efficiency
        int average;
    } cases[] = {
        {0.2f, {{"A_1", 60}, {"B_1", 70}, {"D_1", 80}, {"E_1", 90}, {"F_1", 100}}, 80},
        {0.5f, {{"A_1", 5}}, 2},                       // 2.5 goes to 2
        {0.5f, {{"A_1", 7}}, 4},                       // 3.5 goes to 4
        {0.2f, {{"A_1", 100}, {"C_1", 100}}, 20},      // C has no court row
        {0.2f, {{"A_1", 100}, {nullptr, 0}, {"D_1", 50}}, 30},
    };
    for (const auto& c : cases) {
        params.normalizer = c.normalizer;
        // Cleared for each case, since the registered rule reads this shared map and would find
        // the values of the case before.
        efficiency.clear();
        std::vector<const CharacterData*> rows;
        for (const auto& [id, value] : c.characters) {
            rows.push_back(Row(id));
            if (id) {
                efficiency[id] = value;
            }
        }
        // The team has no members of its own, so the result comes from the rows passed in.
        EXPECT_EQ(Team(R"({"formation_id": "F5"})").CalculateAverageZoneEfficiency(params, &rows), c.average);
    }
    // The layout bounds the pairs, and a team without a layout has none.
    efficiency = {{"A_1", 50}, {"B_1", 50}, {"D_1", 50}, {"E_1", 50}};
    std::vector<const CharacterData*> four = {Row("A_1"), Row("B_1"), Row("D_1"), Row("E_1")};
    // F3 has three slots, so the fourth character is left out: 150 times 0.2 is 30, where all four
    // would give 40.
    EXPECT_EQ(Team(R"({"formation_id": "F3"})").CalculateAverageZoneEfficiency(params, &four), 30);
    EXPECT_EQ(Team(R"({"formation_id": "FNoLayout"})").CalculateAverageZoneEfficiency(params, &four), 0);
}

TEST_F(FormationTeams, TheServerListKeepsValidTeamsAndFallsBackToTheDefault) {
    Own({"A", "B", "D"});
    const std::string list = R"([
        {"item_ids": ["B", "D", "A"], "formation_id": "F3"},
        {"item_ids": ["B"], "formation_id": "F9"},
        "not a team"])";
    FormationLoadoutItemSet set = Set();
    set.Populate(Arr(list));
    ASSERT_EQ(set.Count(), 1);
    EXPECT_EQ(set.Items()[0].FormationID, "F3");
    // The IDs follow the server's entries, including those whose team was dropped. An entry that
    // is not a team leaves an empty string in its place.
    EXPECT_EQ(set.ServerFormationIDs(), (std::vector<std::string>{"F3", "F9", ""}));

    // Owned elsewhere: F9 is a formation of the table the player does not own.
    EconomyTest::Reload(FormationDataManager::Instance(), std::string(R"([
        {"id": "F3", "t": "Normal", "l": "L3", "o": true}, {"id": "F9", "t": "Normal", "l": "L5"}])"));
    // F9 is now defined and B fits its layout, so ownership is the only check left that can drop
    // the second team.
    set.Populate(Arr(list));
    EXPECT_EQ(set.Count(), 1);
    params.validateOwnership = false;
    set.Populate(Arr(list));
    EXPECT_EQ(set.Count(), 2) << "ownership is not judged when the table says so";

    // An empty list gives one default team.
    params.validateOwnership = true;
    set.Populate(Arr("[]"));
    ASSERT_EQ(set.Count(), 1);
    // No default formation is set, so the first owned normal one is taken and a valid team is
    // searched for it.
    EXPECT_EQ(set.Items()[0].FormationID, "F3");
    EXPECT_TRUE(set.Items()[0].IsValid(params).IsOK());
}

TEST_F(FormationTeams, WhileTheOwnedFormationsFailedTheServerTeamsAreNotDropped) {
    Own({"A", "B", "D"});
    owned.Items.clear();
    // With an empty list, LoadFailed is what tells "unknown" from "owns nothing". Without it both
    // teams would fail the ownership check and be dropped.
    owned.LoadFailed = true;
    FormationLoadoutItemSet set = Set();
    set.Populate(Arr(R"([{"item_ids": ["B", "D", "A"], "formation_id": "F3"}, {"item_ids": ["B"], "formation_id": "F5"}])"));
    ASSERT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Items()[1].FormationID, "F5");
    // Once the list is known, ownership counts again.
    owned.LoadFailed = false;
    owned.Items = {Formation("F3")};
    set.Populate(Arr(R"([{"item_ids": ["B", "D", "A"], "formation_id": "F3"}, {"item_ids": ["B"], "formation_id": "F5"}])"));
    // F5 is missing from the list that is now known, so its team goes and the F3 team stays.
    EXPECT_EQ(set.Count(), 1);
}

TEST_F(FormationTeams, CopiesPerFormationTakeTheFirstTeamOrAnEmptyOne) {
    Own({"A", "B", "D"});
    FormationLoadoutItemSet set = Set();
    set.Populate(Arr(R"([{"item_ids": ["B"], "formation_id": "F5"}, {"item_ids": ["A"], "formation_id": "F5"}])"));
    ASSERT_EQ(set.Count(), 2);
    // The copies follow the order of the requested formations and not that of the source set.
    // Nothing in the source uses F3, so its copy is empty with the maximum of three slots, and F5
    // takes the team with B because it comes before the one with A.
    FormationLoadoutItemSet copies(set, {"F3", "F5"});
    ASSERT_EQ(copies.Count(), 2);
    EXPECT_EQ(copies.Items()[0].FormationID, "F3");
    EXPECT_EQ(copies.Items()[0].SlotCount(), params.max);
    EXPECT_TRUE(copies.Items()[0].IsEmpty());
    EXPECT_TRUE(copies.Items()[0].CostumeID.empty());
    EXPECT_TRUE(copies.Items()[1].Equals(set.Items()[0]));
}

TEST_F(FormationTeams, TeamsOrderByTheirRatingHighestFirstWithTiesInSetOrder) {
    Own({"A", "B", "D"});
    FormationLoadoutItemSet set = Set();
    params.validateOwnership = false;
    set.Populate(Arr(R"([{"item_ids": ["A"], "formation_id": "F5"}, {"item_ids": ["B", "A"], "formation_id": "F5"},
                         {"item_ids": ["D"], "formation_id": "F5"}, {"item_ids": ["B", "D"], "formation_id": "F5"}])"));
    ASSERT_EQ(set.Count(), 4);
    // The rating used here is the number of slots, which gives 1, 2, 1, 2 for the four teams. The
    // tied pairs must keep their order, hence 1, 3, 0, 2.
    FormationLoadoutItemSet::RegisterTeamRating([](const FormationLoadoutItem& team) { return team.SlotCount(); });
    // The expected entries are addresses inside the set, so the set must not change while they are
    // compared.
    std::vector<const FormationLoadoutItem*> expected = {&set.Items()[1], &set.Items()[3], &set.Items()[0],
                                                         &set.Items()[2]};
    EXPECT_EQ(set.OrderByDescendingOverallRating(), expected);
    // The rating is static and would carry over into later tests. Clearing it also shows the
    // result without a rating, which is the order of the set.
    FormationLoadoutItemSet::RegisterTeamRating(nullptr);
    expected = {&set.Items()[0], &set.Items()[1], &set.Items()[2], &set.Items()[3]};
    EXPECT_EQ(set.OrderByDescendingOverallRating(), expected);
}

TEST_F(FormationTeams, TheDefaultFormationIsTheTablesOwnedOneElseTheFirstOwnedNormalOne) {
    FormationLoadoutItemSet set = Set();
    params.defaultFormation = "F5";
    owned.Items = {Formation("FC1"), Formation("F3")};
    EXPECT_EQ(set.GenerateDefaultFormationID(false), "F3") << "F5 is not owned; FC1 is no normal formation";
    // With true the table's default is returned although it is not owned; with false it must be
    // owned to be taken.
    EXPECT_EQ(set.GenerateDefaultFormationID(true), "F5");
    owned.Items = {Formation("F5")};
    EXPECT_EQ(set.GenerateDefaultFormationID(false), "F5");
    params.defaultFormation.reset();
    // With no default and nothing owned, the search moves on to the table, where F3 is the normal
    // row marked with "o".
    owned.Items.clear();
    Engine::LogCapture log;
    EXPECT_EQ(set.GenerateDefaultFormationID(false), "F3") << "the first initially owned normal row";
    EXPECT_TRUE(log.Contains("player doesn't own any formations"));
}

// The first ordering of the player's characters that makes a valid team, found by walking every
// ordering: what the quick search must agree with.
std::vector<std::string> FirstValidOrdering(const FormationLoadoutItemSet& set, const FormationParams& params,
                                            const FormationItemSet& owned, const std::vector<std::string>& roster) {
    // A team is never longer than the slot maximum, and a smaller roster gives a shorter team.
    const int n = std::min(int(roster.size()), params.max);
    std::vector<std::string> found;
    FormationLoadoutItemSet::ForEachPermutation(roster, n, [&](const std::vector<std::string>& ids) {
        FormationLoadoutItem candidate = set.GenerateEmptyLoadout(n);
        // The candidate needs the owned list, because IsValid also checks that the formation is
        // owned.
        candidate.SetOwnedFormations(&owned);
        candidate.SetCharacterGroupIDs(ids);
        if (candidate.IsValid(params).IsOK()) {
            found = ids;
            // Returning false ends the walk, so found keeps the first valid ordering. If none
            // passes, it stays empty.
            return false;
        }
        return true;
    });
    return found;
}

TEST_F(FormationTeams, TheDefaultTeamIsTheFirstValidOrderingOfTheRoster) {
    // For A, B, D in F3 the walk rejects A, B, D because B is no guard and A, D, B because B is
    // barred from the perimeter, then takes B, A, D. Orderings have a fixed length: with C, A, B
    // the pair B, A would pass alone, but no shorter team is tried and the result is empty.
    const struct {
        std::vector<const char*> roster;
        const char* formation;
        std::vector<std::string> expected;
    } cases[] = {
        {{"A", "B", "D"}, "F3", {"B", "A", "D"}},  // B cannot stand at the guard slot nor the perimeter
        {{"B", "A", "D", "E"}, "F3", {"B", "A", "D"}},
        {{"D", "E", "A"}, "F3", {"D", "A", "E"}},
        {{"B", "E"}, "F3", {}},                    // no guard for the middle slot
        {{"C", "A", "B"}, "F3", {}},               // C plays nowhere
        {{"A", "B"}, "F5", {"A", "B"}},
        {{"A"}, "FNoLayout", {}},                  // no ordering can pass the formation's own checks
    };
    for (const auto& c : cases) {
        // Own only adds, so without this the characters of earlier cases would still be on the
        // roster.
        Res().Characters.clear();
        std::vector<std::string> roster;
        for (const char* group : c.roster) {
            Own({group});
            roster.push_back(group);
        }
        params.defaultFormation = c.formation;
        FormationLoadoutItemSet set = Set();
        EXPECT_EQ(set.GenerateDefaultLoadoutCharacterGroupIDs(), c.expected) << c.formation << " " << roster.size();
        EXPECT_EQ(FirstValidOrdering(set, params, owned, roster), c.expected) << "the walk agrees";
    }
    // The table's default groups win when they make a valid team, each once.
    Res().Characters.clear();
    Own({"A", "B", "D"});
    params.defaultFormation = "F3";
    // The second D and the unowned Z are left out. B and D are valid as a pair, so the list wins
    // and is not filled up to three.
    params.defaults = std::vector<std::string>{"B", "D", "D", "Z"};
    EXPECT_EQ(Set().GenerateDefaultLoadoutCharacterGroupIDs(), (std::vector<std::string>{"B", "D"}));
    // In this order B lands in the guard slot, which makes the list invalid.
    params.defaults = std::vector<std::string>{"D", "B"};
    EXPECT_EQ(Set().GenerateDefaultLoadoutCharacterGroupIDs(), (std::vector<std::string>{"B", "A", "D"}))
        << "an invalid default list falls back to the search";
}

TEST_F(FormationTeams, TeamBoostsGoToTheTargetTeamWhenTheOwnersConditionHolds) {
    Own({"A", "B", "D", "E"});
    FormationLoadoutItem mine = Team(R"({"item_ids": ["B", "D", "A"], "formation_id": "F3"})");
    FormationLoadoutItem theirs = Team(R"({"item_ids": ["E", null], "formation_id": "F5"})");
    Engine::LogCapture log;
    // The result has one entry per team in the order given, holding the boosts that team's
    // characters receive, whichever team's formation they come from.
    const auto both = FormationLoadoutItem::GetTeamBoosts({&mine, &theirs}, params);
    ASSERT_EQ(both.size(), 2u);
    // Writes a group's buffs as "ID=percent" in list order, so one comparison covers both content
    // and order. Value is a fraction, and rounding after the multiplication keeps a float just
    // below 0.05 from showing as 4.
    const auto ids = [](const CharactersBuffListDict& dict, const char* group) {
        std::string out;
        for (const auto& entry : dict) {
            if (entry.first == group) {
                for (const BuffData& buff : entry.second) {
                    out += buff.BuffID + "=" + std::to_string(int(std::lround(buff.Value * 100))) + " ";
                }
            }
        }
        return out;
    };
    // Team 0 is strong against F5: every member gets the type advantage; two guards meet GuardOff.
    EXPECT_EQ(ids(both[0], "B"), "FormationRPSAgainstF5=20 ");
    EXPECT_EQ(ids(both[0], "D"), "FormationRPSAgainstF5=20 GuardOff=5 ");
    EXPECT_EQ(ids(both[0], "A"), "FormationRPSAgainstF5=20 GuardOff=5 ");
    // OppDef is team 0's boost for the opponent's characters.
    EXPECT_EQ(ids(both[1], "E"), "OppDef=10 ");
    // The empty slot of the other team gets no entry, so E is the only one listed.
    EXPECT_EQ(both[1].size(), 1u);
    EXPECT_TRUE(log.Contains("formation boost condition does not exist:Missing")) << "and that boost is not given";
    ASSERT_FALSE(both[0].empty());
    // The type advantage comes first in the list, and it raises offense and defense alike.
    EXPECT_EQ(both[0].begin()->second.front().Effect, BuffData::BuffEffectType::OffenseAndDefense);

    // Without an opponent: no type advantage and no opponent boost.
    const auto alone = FormationLoadoutItem::GetTeamBoosts({&mine, nullptr}, params);
    EXPECT_EQ(ids(alone[0], "A"), "GuardOff=5 ");
    EXPECT_TRUE(alone[1].empty());
}

TEST_F(FormationTeams, BoostTextsShowTheSignedAmountTheStatAndTheRoles) {
    // The factor scales the amount: 5 times 2.5 is 12.5, shown as 12. A plus sign is added only
    // above zero, and a boost for all roles leaves the bold part empty.
    const auto text = [](const char* id, float percent = 1) {
        return FormationBoostDataManager::Instance().GetData(id)->ToString(percent);
    };
    EXPECT_EQ(text("GuardOff"), "+5% !!TARGET_STAT_OFFENSE <b>(G)</b> ");
    EXPECT_EQ(text("GuardOff", 2.5f), "+12% !!TARGET_STAT_OFFENSE <b>(G)</b> ");
    EXPECT_EQ(text("Minus"), "-5% !!TARGET_STAT_OFFENSE <b>(BG)</b> ");
    EXPECT_EQ(text("Zero"), "0% !!TARGET_STAT_DEFENSE <b></b> ");
    // Boosts are listed in the order of the row, each ending in a line break. NoCondition is shown
    // too, so the text does not depend on the condition row being there.
    EXPECT_EQ(FormationDataManager::Instance().GetData("F3")->GetBoostsToString(1),
              "+10% !!TARGET_STAT_DEFENSE <b></b> \n+5% !!TARGET_STAT_OFFENSE <b>(G)</b> \n"
              "+5% !!TARGET_STAT_BOTH <b></b> \n");
}

TEST_F(FormationTeams, FormationRowsParseTheirTypeAndResolveTheirReferences) {
    auto& table = FormationDataManager::Instance();
    EXPECT_EQ(table.GetData("F5")->GetFormationType(), FormationType::Normal);
    EXPECT_EQ(table.GetData("FNoLayout")->GetFormationType(), FormationType::Normal);
    std::vector<std::string> normal;
    for (const FormationData* row : table.GetFormationsByType(FormationType::Normal)) {
        normal.push_back(row->ID());
    }
    // FC1 is left out because of its type, and the others keep the order of the table.
    EXPECT_EQ(normal, (std::vector<std::string>{"F3", "F5", "FNoLayout"}));
    EXPECT_EQ(table.GetData("F3")->StrongAgainstFormation(), table.GetData("F5"));
    // A row without rps has no formation it is strong against, so callers must allow for null.
    EXPECT_EQ(table.GetData("F5")->StrongAgainstFormation(), nullptr);
    Engine::LogCapture log;
    // A missing layout gives null and a log message, and the formation row itself stays usable.
    EXPECT_EQ(table.GetData("FNoLayout")->GetLayout(), nullptr);
    EXPECT_TRUE(log.Contains("DATA ERROR: formation layout does not exist: Missing"));
}

TEST_F(FormationTeams, ASlotTakesACharacterOfItsZoneThatMeetsItsRequirement) {
    const FormationLayoutData* layout = FormationLayoutDataManager::Instance().GetData("L3", true);
    ASSERT_NE(layout, nullptr);
    // B_1 fails for two different reasons: in slot 1 its zone is fine but it is no guard, and in
    // slot 2 the court rule bars it from the perimeter. No character is owned here, so the slot
    // check does not look at ownership.
    const struct {
        int slot;
        const char* character;
        bool valid;
    } cases[] = {
        {0, "D_1", true},
        {1, "A_1", true},  // a guard where a guard is asked
        {1, "B_1", false}, // in its zone but not a guard
        {2, "B_1", false}, // not allowed in that zone
    };
    for (const auto& c : cases) {
        // Names the case in any failure below, since the checks themselves carry no message.
        SCOPED_TRACE(std::to_string(c.slot) + " " + c.character);
        const CharacterData* row = CharacterDataManager::Instance().GetData(c.character, true);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(layout->GetSlot(c.slot)->IsValid(*row), c.valid);
    }
}

TEST_F(FormationTeams, TheGameTellsALockedFormationsUnlockFromTheRankRewards) {
    // The hooks connect the formation table to the session's reward data, which the unlock text is
    // read from.
    SessionHooks::EnsureInstalled();
    EconomyTest::Reload(PlayerRankRewardsDataManager::Instance(),
                        std::string(R"([{"Level": "1"}, {"Level": "2", "Reward1": "SoftCurrency:5"},
                                        {"Level": "3", "Reward1": "F5"}, {"Level": "4", "Reward1": "F5"}])"));
    const std::map<std::string, std::string> expected = {
        {"F5", "!!FORMATION_REQUIREMENT_PLAYER_LEVEL"}, // a rank reward gives it
        {"F3", ""},                                     // nothing gives it
    };
    for (const auto& [id, text] : expected) {
        EXPECT_EQ(FormationDataManager::GetUnlockRequirement(id), text) << id;
    }
    // The reward table is a shared instance, so its rows would outlast this test. The next one
    // begins by expecting no text for F5.
    EconomyTest::Reload(PlayerRankRewardsDataManager::Instance(), std::string("[]"));
}

TEST_F(FormationTeams, TheUnlockTextNamesTheLevelFirstThenTheBuilding) {
    EXPECT_EQ(FormationDataManager::GetUnlockRequirement("F5"), "");
    // A level of -1 means that no level gives the formation. The building source answers for every
    // ID, so F5 has both sources and shows that the level wins, while F3 has only the building.
    FormationDataManager::RegisterUnlockSources({
        .levelWithReward = [](const std::string& id) { return id == "F5" ? 4 : -1; },
        .buildingWithReward = [](const std::string&) {
            return std::optional<FormationDataManager::UnlockBuilding>({"!!GYM", 2});
        },
    });
    EXPECT_EQ(FormationDataManager::GetUnlockRequirement("F5"), "!!FORMATION_REQUIREMENT_PLAYER_LEVEL");
    EXPECT_EQ(FormationDataManager::GetUnlockRequirement("F3"), "!!FORMATION_REQUIREMENT_BUILDING_LEVEL");
    // Clears the static sources again, so that later tests do not get these answers.
    FormationDataManager::RegisterUnlockSources({});
}

} // namespace
