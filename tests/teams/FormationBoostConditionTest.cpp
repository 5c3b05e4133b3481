// The conditions of formation boosts: the requirement grammar with its invalid terms, counting
// characters that hold every category of a term, the average zone efficiency bound, and the boosts
// that read their targets and need their condition row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/util/Log.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"

namespace {

// Evaluates condition strings and the boosts that refer to them against small teams built in
// memory. SetUp loads three categories and three characters, Team turns row IDs into a
// BoostConditionTeam, and Met evaluates one requirement string without putting a row in the
// condition table. IsMet judges a whole team, where every term must hold, while IsMetAny judges
// one character in one slot, where a single term is enough. The last test looks only at the load
// dependencies of the two boost tables.
class BoostConditions : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        EconomyTest::Reload(CharacterCategoryDataManager::Instance(), std::string(R"([
            {"ID": "A", "LinkCategory": "Role"}, {"ID": "B"}, {"ID": "C"}])"));
        // A_1 has B in e8 but only A in cat, so it also shows that terms look at cat: it does not
        // count towards A+B, while AB_1 does.
        EconomyTest::Reload(CharacterDataManager::Instance(), std::string(R"([
            {"ID": "AB_1", "e8": "A", "cat": ["A", "B"]},
            {"ID": "A_1", "e8": "B", "cat": ["A"]},
            {"ID": "C_1", "e8": "C", "cat": ["C"]}])"));
    }
    const CharacterData* Row(const char* id) { return CharacterDataManager::Instance().GetData(id); }
    // A team of the given rows with the given average zone efficiency.
    BoostConditionTeam Team(std::vector<const char*> ids, int average = 0) {
        BoostConditionTeam team;
        for (const char* id : ids) {
            // A null ID becomes a null character, which is how a case puts an empty slot in the
            // team.
            team.characters.push_back(id ? Row(id) : nullptr);
        }
        // Both lambdas capture the average by value, because they are called after Team has
        // returned.
        team.averageZoneEfficiency = [average] { return average; };
        // Each character gets the team average as its own efficiency. A negative slot has no zone
        // and gives no value, which is different from an efficiency of 0.
        team.zoneEfficiency = [average](const CharacterData&, int slot) -> std::optional<int> {
            return slot < 0 ? std::nullopt : std::optional<int>(average);
        };
        return team;
    }
    bool Met(const char* requirement, const BoostConditionTeam& team) {
        FormationBoostConditionData row;
        row.id = "Cond";
        row.r = requirement;
        return row.IsMet(team);
    }
};

TEST_F(BoostConditions, TermsAreMetByCountingCharactersWithEveryCategory) {
    // All terms split by commas must hold, so "C:1,A:1" fails for A_1 alone. AvgZE is a strict
    // bound: with 50, an average of 51 passes and 50 does not. An unreadable AvgZE number acts as
    // 0, so 1 passes and 0 fails. Spaces and the empty part in "A++B" are ignored, and a
    // requirement without terms is met.
    const struct {
        const char* requirement;
        std::vector<const char*> team;
        int average;
        bool met;
    } cases[] = {
        {"A:2", {"AB_1", "A_1", nullptr}, 0, true},
        {"A:3", {"AB_1", "A_1", nullptr}, 0, false},
        {"A+B:2", {"AB_1", "A_1"}, 0, false},
        {"A+B:1", {"AB_1", "A_1"}, 0, true},
        {" A + B : 1 ", {"AB_1"}, 0, true},
        {"A++B:1", {"AB_1"}, 0, true},
        {"AvgZE:50", {"C_1"}, 51, true},
        {"AvgZE:50", {"C_1"}, 50, false},
        {"AvgZE:x", {"C_1"}, 1, true},
        {"AvgZE:x", {"C_1"}, 0, false},
        {"A:1,AvgZE:60", {"A_1"}, 61, true},
        {"A:1,AvgZE:60", {"A_1"}, 60, false},
        {"C:1,A:1", {"A_1"}, 0, false},
        {"", {"A_1"}, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Met(c.requirement, Team(c.team, c.average)), c.met) << c.requirement << " avg " << c.average;
    }
}

TEST_F(BoostConditions, ATermThatDoesNotParseIsLoggedAndNeverMet) {
    // The bad terms are a missing number, an unknown category, a count below 1, a wrongly cased
    // AvgZE and an empty category. The team holds three A characters and averages 99, so a failure
    // cannot come from a weak team.
    for (const char* bad : {"AvgZE", "Z:2", "A+Z:2", "A:0", "A:-1", "avgze:5", ":3"}) {
        // A new capture for each term keeps one term's message from satisfying the check of the
        // next.
        Engine::LogCapture log;
        EXPECT_FALSE(Met(bad, Team({"AB_1", "AB_1", "A_1"}, 99))) << bad;
        EXPECT_TRUE(log.Contains(std::string("DATA ERROR: invalid formation boost condition: ") + bad))
            << bad;
    }
    // With a bad term beside a good one the row still fails, and the good term stays parsed.
    FormationBoostConditionData row;
    row.id = "Mixed";
    row.r = "A:1,Z:1";
    // Only A:1 is kept, and A_1 meets it. IsMet still fails because the row had a bad term,
    // whereas IsMetAny needs just one parsed term that holds.
    EXPECT_EQ(row.Requirements().size(), 1u);
    EXPECT_FALSE(row.IsMet(Team({"A_1"})));
    EXPECT_TRUE(row.IsMetAny(Team({"A_1"}), Row("A_1"), 0));
}

TEST_F(BoostConditions, AnyTermServesForOneCharacterInItsSlot) {
    FormationBoostConditionData row;
    row.id = "Either";
    row.r = "A+B:1,AvgZE:60";
    // C_1 holds neither A nor B, so only its zone efficiency of 70 against the bound of 60 can
    // make it pass.
    const BoostConditionTeam strong = Team({"C_1"}, 70);
    EXPECT_TRUE(row.IsMetAny(strong, Row("C_1"), 0)) << "by zone efficiency";
    EXPECT_FALSE(row.IsMetAny(strong, Row("C_1"), -1)) << "no slot, no zone";
    // With an efficiency of 10 the AvgZE term fails, which leaves A+B to decide: AB_1 holds both
    // categories, A_1 only one, and a null character none.
    EXPECT_TRUE(row.IsMetAny(Team({}, 10), Row("AB_1"), 0)) << "by categories";
    EXPECT_FALSE(row.IsMetAny(Team({}, 10), Row("A_1"), 0));
    EXPECT_FALSE(row.IsMetAny(Team({}, 10), nullptr, 0));
    FormationBoostConditionData empty;
    // The two calls differ on a row without terms: IsMet accepts it, but IsMetAny finds no term
    // that could hold.
    EXPECT_FALSE(empty.IsMetAny(strong, Row("C_1"), 0)) << "a row without terms";
    // The text puts the count first and then the categories in the order of the term, with the
    // short name for A and the full name for B.
    EXPECT_EQ(row.Requirements()[0]->ToString(), "1 " + CharacterCategoryDataManager::Instance().GetData("A")->ShortName() +
                                                     " " + CharacterCategoryDataManager::Instance().GetData("B")->Name());
}

} // namespace

namespace {

TEST_F(BoostConditions, BoostsReadTheirTargetsAndNeedTheirConditionRow) {
    EconomyTest::Reload(FormationBoostConditionDataManager::Instance(), std::string(R"([{"id": "TwoA", "r": "A:2"}])"));
    // The capture starts before the boost table loads, so the bad stat is caught whether it is
    // reported on loading or on reading.
    Engine::LogCapture log;
    EconomyTest::Reload(FormationBoostDataManager::Instance(), std::string(R"([
        {"id": "B_Self", "t": "Self", "s": "Off", "r": ["All"], "e": 10, "c": "TwoA"},
        {"id": "B_Opp", "t": "2", "s": "both", "r": ["A"], "e": -5, "c": "Gone"}])"));
    auto& table = FormationBoostDataManager::Instance();
    const FormationBoostData* self = table.GetData("B_Self");
    const FormationBoostData* opp = table.GetData("B_Opp");
    EXPECT_EQ(self->TargetTeam(), FormationBoostData::TargetTeamEnum::Self);
    EXPECT_EQ(self->TargetStatType(), FormationBoostData::TargetStatTypeEnum::Off);
    EXPECT_TRUE(self->IsTargetingAllRoles());
    EXPECT_EQ(opp->TargetTeam(), FormationBoostData::TargetTeamEnum::Opp) << "a number names its value";
    EXPECT_EQ(opp->TargetStatType(), FormationBoostData::TargetStatTypeEnum::None) << "letter case counts";
    EXPECT_TRUE(log.Contains("DATA ERROR: formation boost target stat is invalid"));
    EXPECT_FALSE(opp->IsTargetingAllRoles());

    // TwoA asks for two characters with A. AB_1 and A_1 make two, while AB_1 and C_1 make one.
    EXPECT_TRUE(self->IsConditionMet(Team({"AB_1", "A_1"})));
    EXPECT_FALSE(self->IsConditionMet(Team({"AB_1", "C_1"})));
    // This is the team that met TwoA, so the refusal comes from the missing row "Gone" and not
    // from the characters.
    EXPECT_FALSE(opp->IsConditionMet(Team({"AB_1", "A_1"}))) << "no condition row, no boost";
    EXPECT_TRUE(log.Contains("DATA ERROR: formation boost condition does not exist:Gone"));
}

} // namespace

namespace {

// Both boost tables read character categories, so the loader must have the category table in
// before either of them.
TEST(FormationBoostTables, LoadAfterTheCategoryTable) {
    // Converted to the base pointer once, so that the search below compares it with dependencies
    // of the same type.
    OrvCore::IDataManager* categories = &CharacterCategoryDataManager::Instance();
    const auto needs = [categories](const OrvCore::IDataManager& table) {
        const auto& deps = table.Dependencies();
        return std::find(deps.begin(), deps.end(), categories) != deps.end();
    };
    EXPECT_TRUE(needs(FormationBoostConditionDataManager::Instance()));
    EXPECT_TRUE(needs(FormationBoostDataManager::Instance()));
}

} // namespace
