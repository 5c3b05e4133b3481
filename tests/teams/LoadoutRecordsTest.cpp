// Teams as records: the JSON form, the validation statuses with ignored checks, which of two equal
// slots is the repeat, the sets' selected index, validity and default team, and the ordered
// selections the default-team search walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "session/economy/EconomyFixture.h"
#include "fightcard/loadouts/CharacterLoadoutItem.h"
#include "fightcard/loadouts/LoadoutItem.h"
#include "fightcard/loadouts/LoadoutItemSet.h"

namespace {

using Status = LoadoutValidationResult::Status;

class Params : public ICharacterLoadoutParamsDataManager {
public:
    std::string LoadoutLimitCurrencyID() const override { return ""; }
    int LoadoutSlotMin() const override { return min; }
    int LoadoutSlotMax() const override { return max; }
    int GetLoadoutCountLimit() const override { return limit; }
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return defaults; }

    int min = 1, max = 5, limit = 10;
    std::optional<std::vector<std::string>> defaults;
};

Engine::Json::Object Obj(const char* text) { return Engine::Json::Parse(text).as_object(); }

class LoadoutRecords : public EconomyTest::Economy {
protected:
    // Team slots hold group IDs, not row IDs, so owning "A" means adding a character with the row
    // "A_1" and the group "A". Naming a group twice adds two characters of that group, which the
    // default-team cases use.
    void Own(std::initializer_list<const char*> groups) {
        for (const char* group : groups) {
            auto character = CharacterItem::Create();
            character->ID = std::string(group) + "_1";
            character->SSGroupID = group;
            Res().Characters.push_back(character);
        }
    }
    // Builds a team through Populate, the path a stored or sent team takes, so its slots are set
    // together in one frame.
    CharacterLoadoutItem Team(const char* json) {
        CharacterLoadoutItem team;
        team.Populate(Obj(json));
        return team;
    }
    Params params;
};

TEST_F(LoadoutRecords, JsonFormReadsListsAndWritesThemBackUnchanged) {
    // A missing key and a value of the wrong type end differently: the first leaves no list, the
    // second an empty one. Validation relies on this to tell ItemsUndefined from
    // ItemsCountOutOfRange.
    CharacterLoadoutItem none = Team(R"({"other": 1})");
    EXPECT_FALSE(none.ItemIDs().has_value()) << "no key keeps no list";
    CharacterLoadoutItem wrong = Team(R"({"item_ids": "A"})");
    ASSERT_TRUE(wrong.ItemIDs().has_value());
    EXPECT_TRUE(wrong.ItemIDs()->empty());

    // Null and "" are both empty slots, yet they must survive the round trip as different values.
    // Each slot has a set time, empty or not, hence three times.
    CharacterLoadoutItem team = Team(R"({"item_ids": ["A", null, ""]})");
    EXPECT_EQ(team.SetTimes().size(), 3u);
    Engine::Json::Object out;
    team.SaveToDict(out);
    EXPECT_EQ(Engine::Json::Write(out), R"({"item_ids":["A",null,""]})");
    EXPECT_TRUE(team.Equals(Team(R"({"item_ids": ["A", null, ""]})")));
    EXPECT_EQ(team.GetHashCode(), Team(R"({"item_ids": ["A", null, ""]})").GetHashCode());
    EXPECT_FALSE(team.Equals(Team(R"({"item_ids": ["A", null]})")));
    EXPECT_FALSE(team.IsEmpty());
    // Null, blanks and "" count as nothing when asking whether the team is empty.
    EXPECT_TRUE(Team(R"({"item_ids": [null, " ", ""]})").IsEmpty());
}

TEST_F(LoadoutRecords, ValidationGivesTheFirstFailedCheckWithItsSlot) {
    Own({"A", "B"});
    struct Case {
        const char* json;
        Status status;
        int index;
        LoadoutIgnores ignores;
    };
    // The order of the checks decides the status: first the list itself, then its length against 1
    // to 5, then the slots. Six slots of A and B therefore report the count, not the repeats. A
    // slot failure carries the first bad index, such as 2 for the first null after A and B;
    // failures of the whole list carry -1. An ignored status lets the rest of the team pass.
    const Case cases[] = {
        {R"({"x": 0})", Status::ItemsUndefined, -1, {}},
        {R"({"item_ids": 5})", Status::ItemsCountOutOfRange, -1, {}},
        {R"({"item_ids": []})", Status::ItemsCountOutOfRange, -1, {}},
        {R"({"item_ids": ["A"]})", Status::OK, -1, {}},
        {R"({"item_ids": ["A", "B", null, null, null]})", Status::ItemUndefined, 2, {}},
        {R"({"item_ids": ["A", "B", "A", "B", "A", "B"]})", Status::ItemsCountOutOfRange, -1, {}},
        {R"({"item_ids": ["A", "  "]})", Status::ItemUndefined, 1, {}},
        {R"({"item_ids": ["A", "  "]})", Status::OK, -1, {Status::ItemUndefined}},
        {R"({"item_ids": ["A", "Z"]})", Status::ItemNotOwnedByPlayer, 1, {}},
        {R"({"item_ids": ["A", "Z"]})", Status::OK, -1, {Status::ItemNotOwnedByPlayer}},
        {R"({"item_ids": ["A", "B", "A"]})", Status::ItemNotUnique, 2, {}},
        {R"({"item_ids": ["A", "B", "A"]})", Status::OK, -1, {Status::ItemNotUnique}},
    };
    for (const Case& c : cases) {
        const LoadoutValidationResult result = Team(c.json).IsValid(params, c.ignores);
        // Compared by name so that a failure prints the status as text instead of a bare number.
        EXPECT_EQ(LoadoutStatusName(result.status), std::string(LoadoutStatusName(c.status))) << c.json;
        EXPECT_EQ(result.invalidItemIndex, c.index) << c.json;
    }
}

TEST_F(LoadoutRecords, TheOlderOfTwoEqualSlotsIsTheRepeatAndInOneFrameTheLaterSlot) {
    Own({"A", "B"});
    CharacterLoadoutItem team = Team(R"({"item_ids": [null, "B", null]})");
    // Slot 0 gets A in one frame and slot 2 gets it in the next. The step between them gives the
    // slots different set times; without it the tie rule would flag slot 2 instead.
    team.SetCharacterGroupID(0, "A");
    world.Step();
    team.SetCharacterGroupID(2, "A");
    EXPECT_TRUE(team.IsCharacterDuplicated(0));
    EXPECT_FALSE(team.IsCharacterDuplicated(2));
    EXPECT_EQ(team.IsValid(params), (LoadoutValidationResult{Status::ItemNotUnique, 0}));
    // With true, a repeated slot is blanked but keeps its place, so the result still has three
    // entries and indices match the team's slots.
    const auto items = team.GetCharacterItems(true);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], nullptr);
    EXPECT_NE(items[2], nullptr);
    EXPECT_EQ(team.GetCharacterGroupIDs(true)[0], std::nullopt);
    EXPECT_EQ(team.GetCharacterGroupIDs(false)[0], std::optional<std::string>("A"));

    // A list set at once (from the server or a default) keeps its first slot and flags the rest.
    CharacterLoadoutItem together = Team(R"({"item_ids": ["A", "B", "A"]})");
    // Both A slots have the same set time here, so position breaks the tie and slot 2 is the
    // repeat.
    EXPECT_FALSE(together.IsCharacterDuplicated(0));
    EXPECT_TRUE(together.IsCharacterDuplicated(2));
    EXPECT_FALSE(together.IsCharacterDuplicated(1));
    EXPECT_EQ(together.GetCharacterItems(true)[2], nullptr);
}

TEST_F(LoadoutRecords, LookupsGiveOneEntryPerSlotAndNameMissingGroupRows) {
    Own({"A"});
    // Three kinds of slot: an owned group, a name without a group row, and an empty one. Each
    // lookup still returns three entries, with null where nothing was found.
    CharacterLoadoutItem team = Team(R"({"item_ids": ["A", "Q", null]})");
    const auto datas = team.GetCharacterDatas(false);
    ASSERT_EQ(datas.size(), 3u);
    ASSERT_NE(datas[0], nullptr);
    EXPECT_EQ(datas[0]->ID(), "A_1") << "the first row of the group in file order";
    EXPECT_EQ(datas[1], nullptr);
    const auto groups = team.GetCharacterGroupData();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_NE(groups[0], nullptr);
    EXPECT_EQ(groups[1], nullptr);
    EXPECT_EQ(team.GetCharacterItem(1), nullptr);
    // An index past the last slot answers null, just like an empty slot.
    EXPECT_EQ(team.GetCharacterItem(7), nullptr);
    EXPECT_TRUE(CharacterLoadoutItem().GetCharacterItems(false).empty());
}

TEST_F(LoadoutRecords, SelectedIndexIsClampedAndAnnouncedOncePerChange) {
    LoadoutItemSet<LoadoutItem> set(params);
    int changes = 0;
    set.OnSelectedIndexChanged = [&] { ++changes; };
    // On an empty set 4 is clamped to 0, which is already stored, so nothing is announced. Later 7
    // is clamped to 2 and announced, and setting 2 again is silent: one change in total.
    set.SetSelectedLoadoutIndex(4);
    EXPECT_EQ(set.SelectedLoadoutIndex(), 0) << "an empty set stores 0";
    EXPECT_EQ(set.SelectedLoadoutItem(), nullptr);
    set.Populate(Engine::Json::Parse(R"([{"item_ids": ["A"]}, {"item_ids": ["B"]}, {"item_ids": ["C"]}])").as_array());
    set.SetSelectedLoadoutIndex(7);
    EXPECT_EQ(set.SelectedLoadoutIndex(), 2);
    set.SetSelectedLoadoutIndex(2);
    EXPECT_EQ(changes, 1);
    // The inner star unwraps the list and the outer one the slot, since both are optional.
    EXPECT_EQ(*(*set.SelectedLoadoutItem()->ItemIDs())[0], "C");
    Engine::Json::Array out;
    set.SaveToDict(out);
    EXPECT_EQ(Engine::Json::Write(out), R"([{"item_ids":["A"]},{"item_ids":["B"]},{"item_ids":["C"]}])");
}

TEST_F(LoadoutRecords, SetValidityCountsAgainstTheSetsOwnTable) {
    Own({"A", "B"});
    LoadoutItemSet<LoadoutItem> plain(params);
    EXPECT_TRUE(plain.IsValid()) << "an empty plain set passes";
    CharacterLoadoutItemSet<CharacterLoadoutItem> teams(params);
    EXPECT_FALSE(teams.IsValid()) << "an empty character set fails";

    teams.Populate(Engine::Json::Parse(R"([{"item_ids": ["A", "B"]}, {"item_ids": ["A", "B", "A"]}])").as_array());
    // The second team repeats A, so one team of two is valid and the set as a whole fails.
    EXPECT_EQ(teams.ValidCount(), 1);
    EXPECT_FALSE(teams.IsValid());
    EXPECT_TRUE(teams.IsValid(0));
    EXPECT_FALSE(teams.IsValid(1));
    EXPECT_FALSE(teams.IsValid(1, 2));
    // Asking about an index beyond the teams is answered with false.
    EXPECT_FALSE(teams.IsValid(5));
    // A separate copy with a maximum of 1, so ["A", "B"] is one slot too long and ["A"] alone
    // counts.
    Params wide = params;
    wide.max = 1;
    CharacterLoadoutItemSet<CharacterLoadoutItem> narrow(wide);
    narrow.Populate(Engine::Json::Parse(R"([{"item_ids": ["A", "B"]}, {"item_ids": ["A"]}])").as_array());
    EXPECT_EQ(narrow.ValidCount(), 1) << "the set's own slot bounds count";

    // The existing set sees the new limit. Both teams are valid by themselves, so the failure can
    // come from the count alone, 2 against 1.
    params.limit = 1;
    teams.Populate(Engine::Json::Parse(R"([{"item_ids": ["A"]}, {"item_ids": ["B"]}])").as_array());
    EXPECT_FALSE(teams.IsValid()) << "more teams than the limit";
}

TEST_F(LoadoutRecords, DefaultTeamTakesOwnedDefaultsOrTheFirstCharactersOnceEach) {
    struct Case {
        std::vector<const char*> owned;
        std::optional<std::vector<std::string>> defaults;
        std::vector<std::string> expected;
    };
    // Defaults keep their own order, lose the groups the player lacks and drop repeats: C, A, B
    // without A gives C, B. With no defaults, or an empty list, the first five characters are
    // taken backwards: P, Q, P, R, S is read as S, R, P, Q, P and the second P is dropped, leaving
    // S, R, P, Q. T and U lie beyond the maximum of 5.
    const Case cases[] = {
        {{"B", "C"}, std::vector<std::string>{"C", "A", "B"}, {"C", "B"}},
        {{"B", "C"}, std::vector<std::string>{"C", "C"}, {"C"}},
        {{"P", "Q", "R"}, std::nullopt, {"R", "Q", "P"}},
        {{"P", "Q", "R"}, std::vector<std::string>{}, {"R", "Q", "P"}},
        {{"P", "Q", "P", "R", "S", "T", "U"}, std::nullopt, {"S", "R", "P", "Q"}},
        {{}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Res().Characters.clear();
        for (const char* g : c.owned) {
            Own({g});
        }
        params.defaults = c.defaults;
        CharacterLoadoutItemSet<CharacterLoadoutItem> teams(params);
        EXPECT_EQ(teams.GenerateDefaultLoadoutCharacterGroupIDs(), c.expected);
    }
    CharacterLoadoutItemSet<CharacterLoadoutItem> teams(params);
    // The last case left no characters and no defaults, and the set still gets one team.
    teams.Populate(Engine::Json::Array());
    EXPECT_EQ(teams.Count(), 1) << "an empty reply leaves the default team";
    // The wanted size is clamped to the table's bounds, so 9 becomes 5 and 0 becomes 1.
    EXPECT_EQ(teams.GenerateEmptyLoadout(9).SlotCount(), 5);
    EXPECT_EQ(teams.GenerateEmptyLoadout(0).SlotCount(), 1);
}

TEST(LoadoutPermutations, OrderedSelectionsOfUnequalItemsFirstSlowest) {
    using Set = LoadoutItemSet<LoadoutItem>;
    using P = std::vector<std::vector<int>>;
    EXPECT_EQ(Set::GetPermutations(std::vector<int>{1, 2, 3}, 2), (P{{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}));
    // Items are compared by value but picked by position. The two 1s never stand together, yet
    // each makes its own pair with 2, so {1, 2} and {2, 1} appear twice.
    EXPECT_EQ(Set::GetPermutations(std::vector<int>{1, 1, 2}, 2), (P{{1, 2}, {1, 2}, {2, 1}, {2, 1}}));
    // A length of 0 or one above the item count gives no selection at all.
    EXPECT_TRUE(Set::GetPermutations(std::vector<int>{1, 2}, 0).empty());
    EXPECT_TRUE(Set::GetPermutations(std::vector<int>{1, 2}, 3).empty());
    int seen = 0;
    // Eight items have 40320 orders. The callback returns false on its third call, which ends the
    // walk and makes it return false, so a search need not visit the rest.
    EXPECT_FALSE(Set::ForEachPermutation(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}, 8, [&](const std::vector<int>&) {
        return ++seen < 3;
    }));
    EXPECT_EQ(seen, 3) << "the walk stops when told";
}

} // namespace

namespace {

TEST_F(LoadoutRecords, ASavedIndexReadBeforeTheTeamsArriveSelectsItsTeamWhenTheyDo) {
    Own({"A", "B", "C"});
    CharacterLoadoutItemSet<CharacterLoadoutItem> teams(params);
    // With no teams yet the index 2 is held back and 0 is reported; the first Populate applies it.
    teams.RestoreSelectedLoadoutIndex(2);
    EXPECT_EQ(teams.SelectedLoadoutIndex(), 0);
    teams.Populate(Engine::Json::Parse(R"([{"item_ids": ["A"]}, {"item_ids": ["B"]}, {"item_ids": ["C"]}])").as_array());
    EXPECT_EQ(teams.SelectedLoadoutIndex(), 2);
    // The stored index stays 2 although one team is left, and the selected item is looked up with
    // a clamped index, so it is A. A later, longer list would find the player's choice still
    // there.
    teams.Populate(Engine::Json::Parse(R"([{"item_ids": ["A"]}])").as_array());
    EXPECT_EQ(teams.SelectedLoadoutIndex(), 2) << "a later list keeps the stored index";
    EXPECT_EQ(*(*teams.SelectedLoadoutItem()->ItemIDs())[0], "A") << "clamped on read";

    CharacterLoadoutItemSet<CharacterLoadoutItem> fewer(params);
    // Here the clamp happens when the saved index is applied: 3 becomes 1 with two teams.
    fewer.RestoreSelectedLoadoutIndex(3);
    fewer.Populate(Engine::Json::Parse(R"([{"item_ids": ["A"]}, {"item_ids": ["B"]}])").as_array());
    EXPECT_EQ(fewer.SelectedLoadoutIndex(), 1) << "a saved index beyond the list is clamped";
}

} // namespace
