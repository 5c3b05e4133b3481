// Trainer rows and their queries by band, side and tier; skin rows with their costs, the looks'
// display order and the skin boosts a number of owned skins brings.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/model/Trainer.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinBoostsDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "crew/trainers/TrainerDataManager.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "support/TableRows.h"

namespace {

using TableRows::LoadError;
using TableRows::Reload;

// Sets up two superstar groups, G and H, with looks, characters and currencies, against which the
// trainer and skin tables are read. The tables refer to each other by ID: a skin row names a group
// and a look, a group names its default look and its skin boost group, and a trainer row names a
// group and a buff. Tests load the trainer or skin rows they need on top of this.
class CrewTables : public ::testing::Test {
protected:
    void SetUp() override {
        Reload(
            CurrencyDataManager::Instance(),
            R"([{"CurrencyID": "HardCurrency"}, {"CurrencyID": "SkinShardToken"}, {"CurrencyID": "SoftCurrency"}])");
        Reload(TrainerBuffDescDataManager::Instance(),
               R"([{"ID": "Power_Perc", "Desc": "Power up", "DescAI": "Their power"}])");
        // Starts from no skin rows, so that rows from an earlier test do not claim the looks and
        // groups loaded next.
        Reload(SkinDataManager::Instance(), "[]");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_G"}, {"a0": "Look_H"}, {"a0": "Look_G_1"},
                                                     {"a0": "Look_G_2"}, {"a0": "Look_G_3"}])");
        // For each group d1 is the default look, which needs no skin row, and d2 is the group of
        // boosts that owned skins bring.
        Reload(SSGroupDataManager::Instance(), R"([{"ID": "G", "d1": "Look_G", "d2": "Boosts_G"},
                                                  {"ID": "H", "d1": "Look_H", "d2": "Boosts_H"}])");
        // Both characters belong to G and differ in rarity: G_3 has 3, and G_1, which gives none,
        // counts as 1.
        Reload(CharacterDataManager::Instance(),
               R"([{"ID": "G_1", "e8": "G"}, {"ID": "G_3", "a0": "3", "e8": "G"}])");
    }
    // Only some tests fill these two tables and SetUp does not touch them, so they are emptied
    // here to keep moves and scripts out of the next test.
    void TearDown() override {
        AbilityDataManager::Instance().Unload();
        TriggerScriptDataManager::Instance().Unload();
    }
    // Builds an item from a record of just an ID and a talent, the two things the trainer queries
    // need: the ID leads to the group and the talent picks the bands.
    std::shared_ptr<CharacterItem> Character(const char* id, int talent) {
        auto c = CharacterItem::Create();
        Engine::Json::Object record;
        record["ID"] = id;
        record["Talent"] = talent;
        c->Populate(record, false, false);
        return c;
    }
    // Keeps order and repeats, so comparing the result also checks how the buffs are sorted.
    static std::vector<std::string> Ids(const std::vector<BuffData>& buffs) {
        std::vector<std::string> out;
        for (const BuffData& b : buffs) {
            out.push_back(b.BuffID);
        }
        return out;
    }
    Engine::Testing::World world;
};

// Column a is the group, b and c the lowest and highest talent, d the side, e the buff, f its
// second value and g its value. Without c a band has no upper end, and without d it counts for
// both sides. Mid and Open overlap from 150 to 199 on purpose, to show several rows active at
// once.
constexpr const char* kTrainers = R"([
    {"ID": "Low", "a": "G", "b": 0, "c": 99, "e": "Power_Perc", "g": 0.1, "h": "HardCurrency:50"},
    {"ID": "Mid", "a": "G", "b": 100, "c": 199, "d": "User", "e": "Power_Abs", "f": "Red,Blue", "g": 2},
    {"ID": "Open", "a": "G", "b": 150, "d": "AI", "e": "Power_Perc", "f": "0.5", "g": 0.3},
    {"ID": "Other", "a": "H", "b": 0, "d": "3"}])";

} // namespace

TEST_F(CrewTables, TrainerBandsIncludeBothEdges) {
    Reload(TrainerDataManager::Instance(), kTrainers);
    const auto& trainers = TrainerDataManager::Instance();
    // One talent on each side of every edge of Low and Mid: 99 is still Low, 100 is already Mid,
    // and 199 is the last talent for Mid. From 200 on only Open is left, and -1 lies below every
    // band.
    const struct {
        int talent;
        std::vector<std::string> buffs;
    } cases[] = {{99, {"Low"}},   {100, {"Mid"}},   {199, {"Open", "Mid"}},
                 {200, {"Open"}}, {5000, {"Open"}}, {-1, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(Ids(trainers.GetActiveBuffsAsTrainer("G", c.talent, true)), c.buffs) << c.talent;
    }
    EXPECT_TRUE(trainers.GetActiveBuffsAsTrainer("Nobody", 10, false).empty());

    const std::vector<BuffData> low = trainers.GetActiveBuffsAsTrainer("G", 0, false);
    ASSERT_EQ(low.size(), 1u);
    // The trainer row has no description of its own. It is looked up by the buff's ID in the
    // description table, which must therefore be loaded before the trainers.
    EXPECT_EQ(low[0].Desc, "Power up");
    EXPECT_EQ(low[0].ParamType, BuffData::BuffParamType::Percent);
    EXPECT_FLOAT_EQ(low[0].Value, 0.1f);
    EXPECT_EQ(low[0].Source, BuffData::BuffSource::Trainer);
    EXPECT_EQ(low[0].TrainerRarity, 1);
    EXPECT_EQ(TrainerDataManager::Instance().GetData("Low")->buffDesc, "Power up");
    // Copies the buff out, as the vector it comes from is gone at the end of the line.
    const BuffData mid = trainers.GetActiveBuffsAsTrainer("G", 100, false)[0];
    // The second value is read by its form: a list with commas becomes strings, and a number such
    // as Open's 0.5 becomes Value2.
    EXPECT_EQ(mid.Value2Strings, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(mid.ParamType, BuffData::BuffParamType::Absolute);
    // Index 1 relies on the false argument, which leaves the rows in table order, Mid and then
    // Open. With true, as in the cases above, Open comes first.
    EXPECT_FLOAT_EQ(trainers.GetActiveBuffsAsTrainer("G", 150, false)[1].Value2, 0.5f);
    // The side may also be written as a number in text. A word that is no side makes the load
    // fail, as the next line shows.
    EXPECT_EQ(TrainerDataManager::Instance().GetData("Other")->trainerType, TrainerData::TrainerType::Both);
    EXPECT_NE(LoadError(TrainerDataManager::Instance(), R"([{"ID": "T", "d": "Everyone"}])"), "");
}

TEST_F(CrewTables, SidesAndSkillTiers) {
    Reload(TrainerDataManager::Instance(), kTrainers);
    const auto& trainers = TrainerDataManager::Instance();
    // At 199 both Mid, a User row, and Open, an AI row, are active, so each filter has one buff to
    // keep and one to drop.
    const std::vector<BuffData> all = trainers.GetActiveBuffsAsTrainer("G", 199, false);
    EXPECT_EQ(Ids(*TrainerDataManager::GetFilteredBuff(&all, TrainerData::TrainerType::User)),
              std::vector<std::string>{"Mid"});
    EXPECT_EQ(Ids(*TrainerDataManager::GetFilteredBuff(&all, TrainerData::TrainerType::AI)),
              std::vector<std::string>{"Open"});
    // No list gives no value, which a caller can tell from a list with nothing left after
    // filtering.
    EXPECT_FALSE(TrainerDataManager::GetFilteredBuff(nullptr, TrainerData::TrainerType::Both));

    // Breakpoints at 0, 100 and 200 (AI rows set none); 200 gives no User buff and is dropped.
    const auto character = Character("G_1", 0);
    std::vector<int> talents;
    for (const auto& tier : trainers.GetTrainerBuffList(character.get(), TrainerData::TrainerType::User)) {
        talents.push_back(tier.Talent);
    }
    // Tier 0 comes from the start of Low, 100 from the start of Mid, and 200 from the end of Mid
    // plus one, the first talent at which Mid no longer acts.
    EXPECT_EQ(talents, (std::vector<int>{0, 100}));
    const auto both = trainers.GetTrainerBuffList(character.get(), TrainerData::TrainerType::Both);
    // There are three tiers and not four, because the start of Open at 150 sets no breakpoint. The
    // check also has to stop the test here, since the next line reads the third tier.
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(Ids(both[2].Buffs), std::vector<std::string>{"Open"})
        << "an AI row active at a tier's power is listed";
}

TEST_F(CrewTables, TraineesGatherTheirTrainersBuffs) {
    Reload(TrainerDataManager::Instance(), kTrainers);
    const auto& trainers = TrainerDataManager::Instance();
    auto trainee = Character("G_1", 0);
    // Three states have to be told apart: no slots gives no value, slots that are all empty give
    // an empty list, and filled slots give the buffs of their trainers.
    EXPECT_FALSE(trainers.GetActiveBuff(trainee.get(), true)) << "no trainer slots";
    trainee->Trainers = {nullptr, nullptr};
    EXPECT_TRUE(trainers.GetActiveBuff(trainee.get(), true)->empty());
    // The slots are worked through in order and the empty one is passed over. G_3 at 150 brings
    // Mid and Open, and the group G at 50 brings Low, which gives the order expected below.
    trainee->Trainers = {std::make_shared<Trainer>("G_3", 150, false, false), nullptr,
                         std::make_shared<Trainer>("G", 50, false, false)};
    const std::vector<BuffData> buffs = *trainers.GetActiveBuff(trainee.get(), false);
    EXPECT_EQ(Ids(buffs), (std::vector<std::string>{"Mid", "Open", "Low"}));
    EXPECT_EQ(buffs[0].TrainerRarity, 3) << "a trainer's buffs carry its row's rarity";
    EXPECT_EQ(buffs[2].TrainerRarity, 1) << "a group ID trains as its lowest rarity";
    EXPECT_EQ(trainee->Trainers[2]->groupID(), "G");
    // With both flags set the opponent's side wins and the trainer does not count as the player's
    // own.
    EXPECT_TRUE(Trainer("G_1", 5, true, true).isPVPOpponent);
    EXPECT_FALSE(Trainer("G_1", 5, true, true).isPlayerOwned);
    // Trainers that differ only in the last flag are equal, so equality says nothing about that
    // flag.
    EXPECT_TRUE(Trainer("G_1", 5, false, false).Equals(Trainer("G_1", 5, false, true)));
}

// The index by group is static and filled while rows are read. Group G has three rows, so an index
// that was not cleared before the second load would hold six, and each buff would act twice.
TEST_F(CrewTables, TheGroupIndexIsRebuiltWithTheTable) {
    Reload(TrainerDataManager::Instance(), kTrainers);
    Reload(TrainerDataManager::Instance(), kTrainers);
    EXPECT_EQ(TrainerDataManager::TrainerBuffs.at("G").size(), 3u);
    EXPECT_EQ(TrainerDataManager::Instance().GetActiveBuffsAsTrainer("G", 50, false).size(), 1u);
    TrainerDataManager::Instance().Unload();
    // Unloading has to clear the index along with the rows, or it would go on naming rows that are
    // gone.
    EXPECT_TRUE(TrainerDataManager::TrainerBuffs.empty());
}

// The text must be exactly the prefix, a colon and one number. Another case, a missing or
// non-numeric count, a further part or an empty text all give -1, which cannot be mistaken for a
// real count.
TEST_F(CrewTables, TrainerCountsAndBreakCosts) {
    const struct {
        const char* text;
        int count;
    } cases[] = {{"Trainer:3", 3},    {"trainer:3", -1}, {"Trainer:", -1},
                 {"Trainer:3:4", -1}, {"Trainer:x", -1}, {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrainerDataManager::GetRequiredTrainerCountForMatch(c.text), c.count) << c.text;
    }
    CurrencyData* currency = nullptr;
    int amount = 0;
    EXPECT_TRUE(TrainerData::ParseContractBreakCost("HardCurrency:50", currency, amount));
    EXPECT_EQ(currency, CurrencyDataManager::Instance().GetData("HardCurrency"));
    EXPECT_EQ(amount, 50);
    // Uses the variables filled by the successful call above, to show that a failed parse
    // overwrites both, with null and -1, and does not leave the old price standing.
    EXPECT_FALSE(TrainerData::ParseContractBreakCost("50", currency, amount));
    EXPECT_EQ(currency, nullptr);
    EXPECT_EQ(amount, -1);
}

// A cost is a currency with an amount, and a currency alone costs 1. An empty cost is 0. The
// amount is kept even when the currency is unknown, as in S2, so Cost alone does not tell whether
// a skin can be paid for.
TEST_F(CrewTables, SkinCostsAndDisplayOrder) {
    Reload(SkinDataManager::Instance(), R"([
        {"SkinID": "S1", "SSGroupID": "G", "Cost": "HardCurrency:250", "DisplayOrder": 3, "SkinVisualsID": "Look_G_1",
         "DuplicateConversionCurrency": "SoftCurrency:40:9"},
        {"SkinID": "S2", "SSGroupID": "G", "Cost": "SkinShardPremium", "DisplayOrder": 1, "SkinVisualsID": "Look_G_2"},
        {"SkinID": "S3", "SSGroupID": "G", "Cost": "", "SkinVisualsID": "Look_G_2"},
        {"SkinID": "S4", "SSGroupID": "G", "Cost": "SkinShardToken"}])");
    auto& skins = SkinDataManager::Instance();
    EXPECT_EQ(skins.GetData("S1")->Currency, CurrencyDataManager::Instance().GetData("HardCurrency"));
    EXPECT_EQ(skins.GetData("S1")->Cost, 250);
    // The duplicate reward takes the second part of the text, and the third part does not change
    // it.
    EXPECT_EQ(skins.GetData("S1")->DuplicateRewardValue, 40);
    EXPECT_EQ(skins.GetData("S2")->Currency, nullptr) << "a currency the table lacks";
    EXPECT_EQ(skins.GetData("S2")->Cost, 1);
    EXPECT_EQ(skins.GetData("S3")->Cost, 0);
    EXPECT_EQ(skins.GetData("S4")->Cost, 1);
    // S2 and S3 both name this look, and the first row in the table is the one found.
    EXPECT_EQ(skins.Find(SkinVisualDataManager::Instance().GetData("Look_G_2")), skins.GetData("S2"));
    // S4 names no look, so asking for it throws instead of returning null. Code that walks all
    // skins has to expect this.
    EXPECT_THROW(skins.GetData("S4")->SkinVisual(), OrvCore::ArgumentException);
    // The default look counts as a skin on top of the rows: four rows and one make 5 for G, and H
    // without rows still has 1.
    EXPECT_EQ(skins.TotalSkinCount("G"), 5);
    EXPECT_EQ(skins.TotalSkinCount("H"), 1);
    EXPECT_EQ(skins.GetSkinBoostGroupID("G"), "Boosts_G");
    EXPECT_EQ(skins.GetSkinBoostGroupID("H"), "") << "a group without skin rows has no skin boosts";

    // The variables are named after the display order of their skin rows: Look_G_1 belongs to S1
    // with order 3, and Look_G_2 to S2 with order 1.
    auto* def = SkinVisualDataManager::Instance().GetData("Look_G");
    auto* three = SkinVisualDataManager::Instance().GetData("Look_G_1");
    auto* one = SkinVisualDataManager::Instance().GetData("Look_G_2");
    // The last two looks start in the wrong order, so the sort has something to do. The default
    // look has no skin row and must stay in front.
    std::vector<SkinVisualData*> looks{def, three, one};
    // The function compares in three ways, with a negative result for before, so it is turned into
    // the yes or no that the sort needs.
    std::stable_sort(looks.begin(), looks.end(),
                     [](auto* a, auto* b) { return SkinDataManager::SortByDisplayOrder(a, b) < 0; });
    EXPECT_EQ(looks, (std::vector<SkinVisualData*>{def, one, three}));

    EXPECT_NE(LoadError(skins, R"([{"SkinID": "S", "Cost": "HardCurrency:lots"}])"), "");
}

// The skins of a group are handed out in table order and must keep up with the table in two ways:
// a row added to a loaded table shows up in its group, and a reload leaves none of the earlier
// rows behind.
TEST_F(CrewTables, AGroupsSkinsFollowTheRowsAsTheyChange) {
    auto& skins = SkinDataManager::Instance();
    Reload(skins, R"([{"SkinID": "S1", "SSGroupID": "G"}, {"SkinID": "S2", "SSGroupID": "H"},
                      {"SkinID": "S3", "SSGroupID": "G"}])");
    EXPECT_EQ(skins.FindAll("G"), (std::vector<SkinData*>{skins.GetData("S1"), skins.GetData("S3")}));
    EXPECT_EQ(skins.TotalSkinCount("H"), 2);

    Engine::Json::Object row;
    row["SkinID"] = "S4";
    row["SSGroupID"] = "H";
    // The returned pointer is the row held by the table, as the next line finds the same pointer
    // in the group's list.
    SkinData* added = skins.Debug_AddNewData(row);
    EXPECT_EQ(skins.FindAll("H"), (std::vector<SkinData*>{skins.GetData("S2"), added})) << "a row added later";

    // The row of H stands after those of K, and K has no superstar group row. Skins are gathered
    // by the ID in their own row, so K still counts two rows and the default look, 3 in all.
    Reload(skins, R"([{"SkinID": "S5", "SSGroupID": "G"}, {"SkinID": "S6", "SSGroupID": "K"},
                      {"SkinID": "S7", "SSGroupID": "K"}, {"SkinID": "S8", "SSGroupID": "H"}])");
    EXPECT_EQ(skins.FindAll("G"), (std::vector<SkinData*>{skins.GetData("S5")})) << "a table read again";
    EXPECT_EQ(skins.TotalSkinCount("K"), 3);
    EXPECT_EQ(skins.FindAll("H"), (std::vector<SkinData*>{skins.GetData("S8")}));
    // An empty ID belongs to no group and finds nothing.
    EXPECT_TRUE(skins.FindAll("").empty());
}

TEST_F(CrewTables, SkinBoostsByOwnedSkins) {
    Reload(BoostDataManager::Instance(),
           R"([{"ID": "B1", "Type": "ConditionLimited"}, {"ID": "B2", "Type": "ConditionLimited"},
                                            {"ID": "B3", "Type": "ConditionLimited"}])");
    // Group G needs at least one skin row here, because a group without any has no skin boost
    // group, as H shows at the end.
    Reload(SkinDataManager::Instance(),
           R"([{"SkinID": "S1", "SSGroupID": "G", "SkinVisualsID": "Look_G_1"}])");
    // SkinCount is the number of owned skins a boost needs, and a row without it needs only the
    // default look. The fifth row names a boost that does not exist.
    Reload(SkinBoostsDataManager::Instance(), R"([
        {"id": "1", "SkinBoostGroupID": "Boosts_G", "BoostID": "B1"},
        {"id": "2", "SkinBoostGroupID": "Boosts_G", "SkinCount": 2, "BoostID": "B2"},
        {"id": "3", "SkinBoostGroupID": "Boosts_G", "SkinCount": 3, "BoostID": "B3"},
        {"id": "4", "SkinBoostGroupID": "Boosts_G", "SkinCount": 4, "BoostID": "B3"},
        {"id": "5", "SkinBoostGroupID": "Boosts_G", "BoostID": "Gone"},
        {"id": "6", "SkinBoostGroupID": "Boosts_H", "BoostID": "B1"}])");
    auto ids = [](const std::vector<BoostData*>& boosts) {
        std::vector<std::string> out;
        for (const BoostData* b : boosts) {
            out.push_back(b->ID());
        }
        return out;
    };
    const auto& table = SkinBoostsDataManager::Instance();
    // Counts the rows of the group as written, including the one whose boost is missing. Only the
    // active list below leaves that one out.
    EXPECT_EQ(table.GetBoostsOfGivenBoostGroupID("Boosts_G").size(), 5u);
    // Two acquired skins and the default look: three owned.
    EXPECT_EQ(ids(table.GetActiveSkinBoosts("G", SkinDataManager::OwnedSkinCount(2))),
              (std::vector<std::string>{"B1", "B2", "B3"}));
    // With nothing acquired the default look still counts as one owned skin, which is enough for
    // B1 and too few for B2.
    EXPECT_EQ(ids(table.GetActiveSkinBoosts("G", SkinDataManager::OwnedSkinCount(0))),
              std::vector<std::string>{"B1"});
    EXPECT_TRUE(table.GetActiveSkinBoosts("H", 5).empty()) << "no skin rows, no skin boosts";
}

// A look and a superstar group find the skin rows that name them.
TEST_F(CrewTables, LooksAndGroupsFindTheirSkins) {
    // S2 puts a look named after G into group H, so the checks below can tell whether the group
    // comes from the skin row or from the look's name.
    Reload(SkinDataManager::Instance(), R"([{"SkinID": "S1", "SSGroupID": "G", "SkinVisualsID": "Look_G_1"},
                                             {"SkinID": "S2", "SSGroupID": "H", "SkinVisualsID": "Look_G_3"}])");
    auto& looks = SkinVisualDataManager::Instance();
    auto& groups = SSGroupDataManager::Instance();
    EXPECT_EQ(looks.GetData("Look_G_1")->GetSkinDataID(), "S1");
    EXPECT_EQ(looks.GetData("Look_G_2")->GetSkinDataID(), "") << "no skin row names the look";
    EXPECT_EQ(looks.GetData("Look_G_3")->GetSSGroupData(), groups.GetData("H")) << "the group of its skin row";
    EXPECT_EQ(looks.GetData("Look_H")->GetSSGroupData(), groups.GetData("H")) << "the group that wears it by default";
    EXPECT_EQ(looks.GetData("Look_G_2")->GetSSGroupData(), nullptr);
    // The default look comes first, followed by the looks of the group's skin rows. Look_G_3 is
    // missing since its row belongs to H, and Look_G_2 since no row names it.
    EXPECT_EQ(groups.GetData("G")->SkinVisuals,
              (std::vector<SkinVisualData*>{looks.GetData("Look_G"), looks.GetData("Look_G_1")}));
}

// A trainer counts for a trainee when its buffs raise one of a move's numbers, or at once for a
// debuff; with the losing check a damage buff that acts on moves of the move's colour counts even
// where it changes no number of the move.
TEST_F(CrewTables, AMoveCountsATrainerThatRaisesItOrActsWhenLosing) {
    Reload(TriggerScriptDataManager::Instance(),
           R"([{"ID": "T_Hit", "a0": "DealDamage", "a1": "Deal <damage>", "a3": "10", "a4": "10"}])");
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Hit", "b1": "Red", "b4": "T_Hit"}])");
    auto trainee = CharacterItem::Create();
    trainee->InnateCards.push_back(std::make_shared<AbilityItem>("Hit", false));
    BuffData gem;
    gem.Effect = BuffData::BuffEffectType::GemDamageAndMoveEffectImprove;
    gem.Value = 5;
    gem.Gem = GemType::Red;
    // A copy that differs only in its type, so the change in rating from 0 to 1 without the losing
    // check is due to the debuff alone.
    BuffData debuff = gem;
    debuff.Type = BuffData::BuffType::Debuff;
    struct Case {
        const CharacterItem* trainee;
        BuffData buff;
        bool loseCheck;
        float rating;
    };
    // The same buff rates 0 without the losing check and 1 with it, because it has the colour of
    // the trainee's one move. Without a trainee there is no move to compare, and even the losing
    // check gives 0.
    for (const Case& c : {Case{trainee.get(), gem, false, 0.0f}, Case{trainee.get(), gem, true, 1.0f},
                          Case{trainee.get(), debuff, false, 1.0f}, Case{nullptr, gem, true, 0.0f}}) {
        EXPECT_EQ(TrainerDataManager::GetMoveBuffEffectiveness(c.trainee, {c.buff}, c.loseCheck), c.rating)
            << c.loseCheck << " " << (c.trainee != nullptr);
    }
}

TEST_F(CrewTables, ATrainerIsEffectiveWhenOneOfItsPlayerSideBuffsWouldAct) {
    Reload(TriggerScriptDataManager::Instance(),
           R"([{"ID": "T_Hit", "a0": "DealDamage", "a1": "Deal <damage>", "a3": "10", "a4": "10"}])");
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Hit", "b1": "Red", "b4": "T_Hit"}])");
    // Talent 50 lies in the open band of the single row loaded for each case, so every buff below
    // is active and only its effect decides the rating.
    const auto trainer = Character("G_1", 50);
    const auto bare = Character("G_3", 0);
    const auto hitter = Character("G_3", 0);
    hitter->InnateCards = {std::make_shared<AbilityItem>("Hit", false)};
    // A locked move would make the cases with hitter rate 0 for the wrong reason, so the test
    // stops here if the move is not usable.
    ASSERT_TRUE(hitter->IsInnateCardUnlocked("Hit"));
    struct Case {
        const char* buff;
        const char* side;
        const CharacterItem* trainee;
        float rating;
    };
    const Case cases[] = {
        {"Health_Perc", "User", bare.get(), 1.0f},           // acts for anyone
        {"PinBar_Dmg_Abs", "User", bare.get(), 1.0f},        // so does the pin bar
        {"Gem_Def_Perc", "User", bare.get(), 1.0f},          // a debuff always acts
        {"Gem_All_Dmg_Perc", "User", bare.get(), 1.0f},      // gem damage of every colour
        {"Health_Perc", "AI", bare.get(), 0.0f},             // only the player's side counts
        {"Move_Dmg_Perc", "User", bare.get(), 0.0f},         // no move to raise
        {"GemAndMove_Dmg_Perc", "User", hitter.get(), 1.0f}, // acts on the move when losing
        {"GemAndMove_Dmg_Perc", "User", bare.get(), 0.0f},
        {"Move_StartCharge_Abs", "User", hitter.get(), 0.0f}, // no innate move of the buff's colour
        {"Move_StartCharge_Abs", "User", nullptr, 0.0f},
    };
    // The table is read again for each case with a single row, so the rating comes from that buff
    // alone and not from the best of several.
    for (const Case& c : cases) {
        Reload(TrainerDataManager::Instance(), std::string(R"([{"ID": "Only", "a": "G", "b": 0, "d": ")") +
                                                   c.side + R"(", "e": ")" + c.buff + R"(", "g": 0.5}])");
        EXPECT_EQ(TrainerDataManager::Instance().GetBuffEffectiveness(trainer.get(), c.trainee), c.rating)
            << c.buff << " " << c.side << " " << (c.trainee == hitter.get());
    }
    // No trainer rates 0, as does no trainee for a buff that needs a move.
    EXPECT_EQ(TrainerDataManager::Instance().GetBuffEffectiveness(nullptr, bare.get()), 0.0f);
}

// The scripts are loaded first, then the abilities that name them, then the character whose c0
// column names the ability. This replaces the characters of SetUp, so G_1 is the only one left in
// its group.
TEST_F(CrewTables, ATrainerNotOwnedIsAFreshCharacterOfItsRowWithItsMoves) {
    Reload(TriggerScriptDataManager::Instance(),
           R"([{"ID": "T_Hit", "a0": "DealDamage", "a1": "Deal <damage>", "a3": "10", "a4": "10"}])");
    Reload(AbilityDataManager::Instance(), R"([{"ID": "Hit", "b1": "Red", "b4": "T_Hit"}])");
    Reload(CharacterDataManager::Instance(), R"([{"ID": "G_1", "e8": "G", "c0": "Hit"}])");
    // An exact ID with the last flag off and on, and a group ID, all lead to the same row: G is
    // answered with G_1, the lowest rarity of the group.
    for (const Trainer& t : {Trainer("G_1", 70, false, false), Trainer("G_1", 70, false, true),
                             Trainer("G", 70, false, false)}) {
        const auto made = t.character();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ID, "G_1");
        // Stops the test when the list is empty, because the next line reads its first card.
        ASSERT_EQ(made->InnateCards.size(), 1u) << "the row's moves come with the item";
        EXPECT_EQ(made->InnateCards[0]->AbilityID, "Hit");
        EXPECT_EQ(t.talent(), 70) << "the stored power, not the fresh item's";
    }
}
