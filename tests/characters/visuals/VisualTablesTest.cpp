// The prop, animation-variation, costume and accessory tables: their columns, the prop query, the
// choice among animation alternatives, a character's costume and its accessory row.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../CharacterTablesFixture.h"
#include "battle/model/PlayerType.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeController.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "characters/visuals/packages/CharacterPropDataManager.h"
#include "engine/util/Random.h"

namespace {

using CharacterTest::CharacterTables;

// Takes the row from the shared prop table. Callers use the result without a null check, so the ID
// has to be one that the same test has loaded.
CharacterPropData* Prop(const char* id) {
    return CharacterPropDataManager::Instance().GetData(id, true);
}

// Reduces a query result to its IDs in the order returned, so one comparison checks the selection
// and its order together. The rows are dereferenced, so the list must hold no null.
std::vector<std::string> Ids(const std::vector<CharacterPropData*>& rows) {
    std::vector<std::string> out;
    for (const auto* row : rows) {
        out.push_back(row->ID());
    }
    return out;
}

// An empty asset name is copied like any other, so an alternative without an asset that got
// through the filter would show up as an extra "" in the comparison.
std::vector<std::string> Assets(const std::vector<const AnimationVariationData::VariationData*>& list) {
    std::vector<std::string> out;
    for (const auto* v : list) {
        out.push_back(v->AssetName);
    }
    return out;
}

} // namespace

// P1 fills the columns and shows which field each one lands in, for instance "Player" in
// PlayerToAttachProp. P2 holds the malformed but accepted values, and P3 leaves nearly everything
// out.
TEST_F(CharacterTables, PropColumnsAndVectors) {
    Engine::LogCapture log;
    TableRows::Reload(CharacterPropDataManager::Instance(), R"([
        {"ID": "P1", "PropTargetName": "Swing", "Player": "B", "StrikeTier": "2", "Variation": "3",
         "PropTargetType": "Strike", "Prefab": "Bat", "Character_SS_ID": "G", "NeedTrigger": "Y",
         "BoneToAttach": "Hand_R", "Rotation": "1, 2.5,-3", "MeshToHide": "Cap", "Position": "0,0,1",
         "PreTurnedOn": "Y"},
        {"ID": "P2", "PropTargetType": "1", "NeedTrigger": "y", "Rotation": "1,2", "Position": "1,2,3,4"},
        {"ID": "P3", "Position": ""}])");
    const CharacterPropData* p1 = Prop("P1");
    EXPECT_EQ(p1->PropTargetName, "Swing");
    EXPECT_EQ(p1->PlayerToAttachProp, "B");
    EXPECT_EQ(p1->StrikeTier, 2);
    EXPECT_EQ(p1->Variation, 3);
    EXPECT_EQ(p1->PropTargetType, PropTargetType::Strike);
    EXPECT_EQ(p1->Prefab, "Bat");
    EXPECT_EQ(p1->Character_SS_ID, "G");
    EXPECT_TRUE(p1->NeedTrigger);
    EXPECT_EQ(p1->BoneToAttach, "Hand_R");
    // The text is split at its commas and the space after the first one does no harm: "1, 2.5,-3"
    // is read as 1, 2.5 and -3.
    EXPECT_EQ(p1->Rotation, (Engine::Vector3{1, 2.5f, -3}));
    EXPECT_EQ(p1->MeshToHide, "Cap");
    EXPECT_EQ(p1->Position, (Engine::Vector3{0, 0, 1}));
    EXPECT_TRUE(p1->PreTurnedOn);

    const CharacterPropData* p2 = Prop("P2");
    EXPECT_EQ(p2->PlayerToAttachProp, "A") << "the default side";
    // The column takes an enumerator's name, as in P1, or its number, as here, where "1" is
    // Ability. Reordering the enumerators would therefore change what numeric rows mean.
    EXPECT_EQ(p2->PropTargetType, PropTargetType::Ability) << "by number";
    EXPECT_FALSE(p2->NeedTrigger) << "only an upper-case Y";
    // A vector needs exactly three parts. With two or four the row still loads and the field is
    // zero, while a part that is not a number stops the load, as checked further down.
    EXPECT_EQ(p2->Rotation, Engine::Vector3::zero()) << "two parts";
    EXPECT_EQ(p2->Position, Engine::Vector3::zero()) << "four parts";
    EXPECT_EQ(Prop("P3")->Position, Engine::Vector3::zero());

    // A vector part that is not a number fails the whole table.
    const std::string badVector =
        TableRows::LoadError(CharacterPropDataManager::Instance(), R"([{"ID": "P4", "Rotation": "1,x,3"}])");
    // The message has to name the row as well as the column, so that the bad cell can be found in
    // a large table.
    EXPECT_NE(badVector.find("P4"), std::string::npos) << badVector;
    EXPECT_NE(badVector.find("Rotation"), std::string::npos) << badVector;
    // An unknown type name is a load error and does not quietly become None. Leaving the column
    // out is allowed, as P3 above shows.
    EXPECT_NE(TableRows::LoadError(CharacterPropDataManager::Instance(), R"([{"ID": "X", "PropTargetType": "Kick"}])"),
              "");
}

// The six rows differ in one or two columns from what is asked, so each filter of the query has a
// row that it alone must reject: A2 by name, S2 by variation, N1 by its missing type.
TEST_F(CharacterTables, PropsAskedForAnAbilityOrAStrike) {
    TableRows::Reload(CharacterPropDataManager::Instance(), R"([
        {"ID": "A1", "PropTargetType": "Ability", "PropTargetName": "Move_1_Anim", "Player": "B"},
        {"ID": "S1", "PropTargetType": "Strike", "StrikeTier": "1", "Variation": "2"},
        {"ID": "A2", "PropTargetType": "Ability", "PropTargetName": "Other"},
        {"ID": "S2", "PropTargetType": "Strike", "StrikeTier": "1", "Variation": "3"},
        {"ID": "N1", "PropTargetName": "Move_1_Anim", "StrikeTier": "1", "Variation": "2"},
        {"ID": "A3", "PropTargetType": "Ability", "PropTargetName": "Move_1_Anim", "Character_SS_ID": "H"}])");
    AbilityData move;
    // An ability finds its props through its animation trigger: this text is what a row's
    // PropTargetName is matched against.
    move.SetDebugAnimTrigger("Move_1_Anim");
    auto& props = CharacterPropDataManager::Instance();
    const auto& user = OrvCore::PlayerType::User();
    // Tier 1 and variation 2 are passed along but do not count for an ability, since A1 and A3 set
    // neither. A1's Player "B" and A3's Character_SS_ID "H" do not exclude them either.
    EXPECT_EQ(Ids(props.GetProps({PropTargetType::Ability, user, 1, 2, &move})),
              (std::vector<std::string>{"A1", "A3"}));
    // For a strike both numbers must match: S1 has tier 1 and variation 2, S2 fails on variation
    // 3. The ability that is passed is ignored, as S1 names no target.
    EXPECT_EQ(Ids(props.GetProps({PropTargetType::Strike, user, 1, 2, &move})), (std::vector<std::string>{"S1"}));
    // N1 has the right name, tier and variation but no type. Asking for None must still give an
    // empty list and not the rows without a type.
    EXPECT_TRUE(props.GetProps({PropTargetType::None, user, 1, 2, &move}).empty());
    // An ability query may come without an ability; it has to end in an empty list before the null
    // pointer is read.
    EXPECT_TRUE(props.GetProps({PropTargetType::Ability, user, 0, 0, nullptr}).empty());
}

// The choice narrows the list by type, then by second type, then by override. The Shot row has an
// alternative for each of these steps, and one with an empty asset name that must not appear in
// any result.
TEST_F(CharacterTables, AnimationAlternativesByTypeSecondTypeAndOverride) {
    TableRows::Reload(AnimationVariationDataManager::Instance(), R"([
        {"id": "Shot", "v": [
            {"t": "Paint", "a": "General"},
            {"t": "Paint", "t2": ["Left"], "a": "LeftOnly"},
            {"t": "Paint", "a": "Own", "o": "G"},
            {"t": "Paint", "t2": ["Right"], "a": "OtherRight", "o": "H"},
            {"t": "Paint", "a": ""},
            {"t": "Arc", "a": "Far"}]},
        {"id": "AllSecond", "v": [
            {"t2": ["Left"], "a": "L"}, {"t2": ["Right"], "a": "R"}, {"t2": ["Right"], "a": "Mine", "o": "G"}]},
        {"id": "Empty"}])");
    auto& table = AnimationVariationDataManager::Instance();
    const AnimationVariationData* shot = table.GetData("Shot");
    // An empty string stands for "not asked". The expected names are in table order.
    struct Case {
        const char* type;
        const char* type2;
        const char* overrideID;
        std::vector<std::string> expected;
    };
    // Traced for the first case: without a type, Paint and Arc both stay. LeftOnly goes because it
    // has a second type and none was asked for, Own and OtherRight go because they belong to a
    // superstar, and the nameless one is dropped. General and Far remain.
    const Case cases[] = {
        {"", "", "", {"General", "Far"}},
        {"Paint", "", "", {"General"}},
        {"Paint", "Left", "", {"LeftOnly"}},
        {"Paint", "", "G", {"Own"}},            // the superstar's own replace the general ones
        {"Paint", "", "Z", {"General"}},        // no own alternatives: the general ones
        {"Paint", "Right", "", {}},             // set by another superstar's alternative, then none left
        {"Paint", "Middle", "", {"General", "LeftOnly"}}, // nothing lists it: fallback, unfiltered
        {"Nowhere", "", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Assets(shot->GetVariations(c.type, c.type2, c.overrideID)), c.expected)
            << c.type << "/" << c.type2 << "/" << c.overrideID;
    }
    const AnimationVariationData* all = table.GetData("AllSecond");
    EXPECT_EQ(Assets(all->GetVariations("", "", "")), (std::vector<std::string>{"L", "R"}))
        << "every alternative has second types: all without an override";
    // Mine has the second type Right, yet it is found without asking for one: where every
    // alternative has second types that filter is skipped, and the override then picks G's own.
    EXPECT_EQ(Assets(all->GetVariations("", "", "G")), (std::vector<std::string>{"Mine"}));

    Engine::LogCapture log;
    // A row without a "v" list is valid data. The lookup answers with an empty name and logs the
    // animation, type and override it was asked for.
    EXPECT_EQ(table.GetData("Empty")->GetAssetName("Paint", "", "G"), "");
    EXPECT_TRUE(log.Contains("DATA ERROR: could not find any valid asset for animation 'Empty': 'Paint' with "
                             "override: 'G'"));
    // Here the row has alternatives but the filters leave none, as in the Paint/Right case above,
    // and the answer is the same empty name.
    EXPECT_EQ(shot->GetAssetName("Paint", "Right", ""), "");
}

TEST_F(CharacterTables, EveryCandidateCanBeDrawn) {
    TableRows::Reload(AnimationVariationDataManager::Instance(),
                      R"([{"id": "Row", "v": [{"a": "A"}, {"a": "B"}, {"a": "C"}]}])");
    const AnimationVariationData* row = AnimationVariationDataManager::Instance().GetData("Row");
    // With three candidates the index follows the value times three, rounded down: 0.34 gives 1.02
    // and so B, 0.67 gives 2.01 and so C. The value 1.0 would give 3, one past the end, and must
    // still draw C.
    Engine::Random::ForceNextValues({0.0f, 0.34f, 0.67f, 1.0f});
    std::vector<std::string> drawn;
    for (int i = 0; i < 4; ++i) {
        drawn.push_back(row->GetRandomAssetName(""));
    }
    // Forced values are shared by the whole process, so they are cleared before the check and
    // cannot steer the draws of a later test.
    Engine::Random::ClearForcedValues();
    EXPECT_EQ(drawn, (std::vector<std::string>{"A", "B", "C", "C"}));
}

// First the costume table's own lookups, then the chain used for a character: the costume named by
// its group, else its team's default, else null.
TEST_F(CharacterTables, CostumeOfACharacter) {
    TableRows::Reload(CostumeDataManager::Instance(), R"([
        {"id": "C_Off", "tm": "Team_1", "pkg": "Kit_Off", "df": false},
        {"id": "C_Home", "tm": "Team_1", "pkg": "Kit_Home", "df": true},
        {"id": "C_Home2", "tm": "Team_1", "pkg": "Kit_Home2", "df": true},
        {"id": "C_Own", "tm": "Team_9", "pkg": "Kit_Own"}])");
    auto& costumes = CostumeDataManager::Instance();
    EXPECT_EQ(costumes.GetData("C_Own")->PackageName, "Kit_Own");
    EXPECT_FALSE(costumes.GetData("C_Own")->IsDefault);
    // C_Off comes earlier for the same team but is not marked default, and C_Home2 is marked but
    // comes later. Both the mark and the table order decide.
    EXPECT_EQ(costumes.GetDefaultForTeam("Team_1")->ID(), "C_Home") << "the first default";
    EXPECT_EQ(costumes.GetDefaultForTeam("Team_9"), nullptr) << "no row marked default";
    EXPECT_EQ(costumes.GetDefaultForTeam("team_1"), nullptr);

    // The groups cover the three situations of "nj": G names an existing costume, H one that no
    // row has, and K none.
    TableRows::Reload(SSGroupDataManager::Instance(), R"([
        {"ID": "G", "d1": "Look_1", "nj": "C_Own"}, {"ID": "H", "d1": "Look_2", "nj": "C_Gone"},
        {"ID": "K", "d1": "Look_1"}])");
    // "e8" links a character to its group. Char_None shares group K with Char_K but has no team,
    // so nothing is left for it to fall back on.
    LoadCharacters(R"([{"ID": "Char_G", "e8": "G", "cat": ["Team_1"]}, {"ID": "Char_H", "e8": "H", "cat": ["Team_1"]},
                       {"ID": "Char_K", "e8": "K", "cat": ["Team_1"]}, {"ID": "Char_None", "e8": "K"}])");
    Engine::LogCapture log;
    // C_Own is a Team_9 costume while Char_G is in Team_1: a group's costume wins without its team
    // being compared.
    EXPECT_EQ(CostumeDataExtensions::GetCostume(Row("Char_G"))->ID(), "C_Own");
    EXPECT_EQ(CostumeDataExtensions::GetCostume(Row("Char_K"))->ID(), "C_Home") << "silently the team's";
    // This has to be counted before Char_H is looked up, because that lookup reports its invalid
    // costume ID.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    EXPECT_EQ(CostumeDataExtensions::GetCostume(Row("Char_H"))->ID(), "C_Home");
    EXPECT_TRUE(log.Contains("DATA ERROR: character group costume ID is not valid: C_Gone. Will fallback to "
                             "character's default team costume."));
    // Callers have to expect null here: there is neither a group costume nor a team whose default
    // could be used.
    EXPECT_EQ(CostumeDataExtensions::GetCostume(Row("Char_None")), nullptr);
    EXPECT_TRUE(log.Contains("player costume is not found for Char_None"));
}

// "cid" may hold a character's ID or its group's. The search goes through the table in order and
// stops at the first row that fits either, so row order matters when both kinds exist.
TEST_F(CharacterTables, AccessoryRowOfACharacter) {
    TableRows::Reload(CharacterAccessoryDataManager::Instance(), R"([
        {"id": "Acc_None", "cid": "Char_Z"},
        {"id": "Acc_Group", "cid": "G", "ac": ["Headband", "Wrist"]},
        {"id": "Acc_Own", "cid": "Char_G", "ac": ["Knee"]},
        {"id": "Acc_H", "cid": "Char_H", "ac": ["Knee"]}])");
    LoadCharacters(R"([{"ID": "Char_G", "e8": "G"}, {"ID": "Char_H", "e8": "H"}, {"ID": "Char_Z", "e8": "H"},
                       {"ID": "Char_Q", "e8": "H"}])");
    auto& accessories = CharacterAccessoryDataManager::Instance();
    EXPECT_EQ(accessories.FindFor(*Row("Char_G"))->ID(), "Acc_Group") << "the earlier group row shadows its own";
    EXPECT_EQ(accessories.FindFor(*Row("Char_H"))->ID(), "Acc_H");
    EXPECT_EQ(accessories.FindFor(*Row("Char_Q")), nullptr);
    const CharacterAccessoryData* group = accessories.GetData("Acc_Group");
    EXPECT_TRUE(group->IsAccessoryEnabled("Headband"));
    EXPECT_FALSE(group->IsAccessoryEnabled("headband")) << "letter case counts";
    EXPECT_FALSE(accessories.FindFor(*Row("Char_Z"))->IsAccessoryEnabled("Headband")) << "no list";
}

// The row decides whether anything is worn at all. An override only replaces the list of a row
// that exists and cannot stand in for a missing one.
TEST_F(CharacterTables, AccessoriesComeFromTheRowOrItsOverrideAndNeverAtRandom) {
    TableRows::Reload(CharacterAccessoryDataManager::Instance(), R"([
        {"id": "Acc_G", "cid": "G", "ac": ["Headband", "Wrist_L"]}, {"id": "Acc_Bare", "cid": "Char_Bare"}])");
    LoadCharacters(R"([{"ID": "Char_G", "e8": "G"}, {"ID": "Char_H", "e8": "H"}, {"ID": "Char_Bare", "e8": "H"}])");
    using List = std::vector<std::string>;
    // An empty optional means that there is no override, which differs from an override that holds
    // an empty list.
    const std::optional<List> none;
    const std::optional<List> knees = List{"Knee_L", "Knee_R"};
    EXPECT_EQ(CostumeController::GetAccessoryList(Row("Char_G"), none), (List{"Headband", "Wrist_L"}));
    // The override takes the place of the row's Headband and Wrist_L; the two lists are not
    // merged.
    EXPECT_EQ(CostumeController::GetAccessoryList(Row("Char_G"), knees), *knees);
    EXPECT_EQ(CostumeController::GetAccessoryList(Row("Char_Bare"), none), List{}) << "a row without a list";
    // Without a row, or without a character, nothing is worn, override or not, however often asked.
    for (int i = 0; i < 20; ++i) {
        // One empty answer could also come from a random pick that happened to choose nothing.
        // Twenty in a row make that very unlikely.
        EXPECT_EQ(CostumeController::GetAccessoryList(Row("Char_H"), none), List{});
        EXPECT_EQ(CostumeController::GetAccessoryList(nullptr, knees), List{});
    }
    // Forcing the draws makes the debug pick repeatable, so the expected size does not depend on
    // chance.
    Engine::Random::ForceNextValues(std::vector<float>(14, 0.0f));
    EXPECT_EQ(CostumeController::GetRandomAccNamesForDebug().size(), 14u) << "the debug pick draws from all 14";
    Engine::Random::ClearForcedValues();
}
