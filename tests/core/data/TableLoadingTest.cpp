// The whole sample data set through the table loading manager, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "SampleRows.h"
#include "TableTestWorld.h"
#include "battle/board/ObstacleDataManager.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "characters/visuals/costume/CharacterAccessoryDataManager.h"
#include "characters/visuals/costume/CostumeDataManager.h"
#include "characters/visuals/packages/AnimationVariationDataManager.h"
#include "collapse/board/tables/GemDataManager.h"
#include "collapse/board/tables/GemModifierDataManager.h"
#include "core/data/LocalizationDataManager.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/platform/Files.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "events/pvp/PVPConfigDataManager.h"
#include "modes/basketball/data/PrototypeParamsDataManager.h"
#include "campaign/tables/QuestDataManager_1.h"
#include "campaign/tables/QuestDataManager_2.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "modes/basketball/data/SportsBattleParamsDataManager.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "store/StoreDataManager.h"
#include "modes/tips/PopupTipsDataManager.h"

using TableTest::RepoBlueprints;
using TableTest::TableWorld;

namespace {

std::string GateTable(const std::set<std::string>& off) {
    std::string out = "[";
    for (const auto& m : Engine::EnumTraits<FeatureGate>::members) {
        if (m.value == FeatureGate::none) {
            continue;
        }
        out += std::string(out.size() > 1 ? "," : "") + "{\"id\": \"" + std::string(m.name) +
               "\", \"a\": " + (off.count(std::string(m.name)) ? "false" : "true") + "}";
    }
    return out + "]";
}

int IndexOf(const std::vector<OrvCore::IDataManager*>& list, const std::string& typeName) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] && list[i]->TypeName() == typeName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A store row converting 5 of one currency into count of another.
Engine::Json::Object StoreConversion(const char* id, const char* from, const char* to, int count) {
    Engine::Json::Object row;
    row["PackageID"] = id;
    row["Conversion"] = "True";
    row["Convert_Currency_From"] = from;
    row["Convert_Currency_To"] = to;
    row["CurrencyCountFrom"] = 5;
    row["CurrencyCountTo"] = count;
    return row;
}

// Takes the quest tables' load dependencies that the basketball quest view adds out for its
// life, and gives back exactly those it took.
class WithoutQuestViewDependencies {
public:
    WithoutQuestViewDependencies() {
        for (OrvCore::DataManagerBase* quests : QuestTables()) {
            for (OrvCore::IDataManager* first : SportsQuestDataManager::TablesLoadedFirst()) {
                for (std::size_t n = quests->RemoveDependency(*first); n > 0; --n) {
                    taken.emplace_back(quests, first);
                }
            }
        }
    }
    WithoutQuestViewDependencies(const WithoutQuestViewDependencies&) = delete;
    WithoutQuestViewDependencies& operator=(const WithoutQuestViewDependencies&) = delete;
    ~WithoutQuestViewDependencies() {
        for (auto& [quests, first] : taken) {
            quests->AddDependency(*first);
        }
    }

private:
    static std::vector<OrvCore::DataManagerBase*> QuestTables() {
        return {&QuestDataManager::Instance(), &QuestDataManager_1::Instance(), &QuestDataManager_2::Instance()};
    }
    std::vector<std::pair<OrvCore::DataManagerBase*, OrvCore::IDataManager*>> taken;
};

// Tables are process-wide: other tests may have left some loaded.
void UnloadGameTables() {
    for (const auto& row : TableTest::SampleRows()) {
        row.table->Unload();
    }
    for (OrvCore::IDataManager* t : std::initializer_list<OrvCore::IDataManager*>{
             &FeatureGateDataManager::Instance(), &MiscParams::Instance(),
             &LocalizationDataManager::Instance(), &RacingGameSettingsData::Instance(),
             &PVPConfigDataManager::Instance(), &SportsBattleParamsDataManager::Instance(),
             &PrototypeParamsDataManager::Instance()}) {
        t->Unload();
    }
}

class AllTables : public ::testing::Test {
protected:
    void SetUp() override { UnloadGameTables(); }

    // Starts a full load and steps until it finishes; records the tables in the order they load.
    bool RunLoad(int maxFrames = 1000) {
        w.loading->StartRoutine(w.loading->LoadAll([this] { finished = true; }));
        Collect();
        for (int i = 0; i < maxFrames && !finished && !w.loading->WasInterrupted(); ++i) {
            w.world.Step();
            ++frames;
            Collect();
        }
        return finished;
    }
    void Collect() {
        loadingNames.insert(w.loading->CurrentLoadingJson);
        for (OrvCore::IDataManager* t : w.loading->LoadableList) {
            if (t && t->IsLoaded() && seen.insert(t).second) {
                order.push_back(t);
            }
        }
    }
    // The fixed list registered and sorted for a gate table, without loading the rest. The
    // basketball quest view, once any test of the process has made it, has given the quest tables
    // load dependencies of its own for good; they are taken out for the rest of the test.
    int SortedCount(const std::set<std::string>& gatesOff) {
        if (!plainQuestTables) {
            plainQuestTables.emplace();
        }
        w.UseBlueprintFiles({{"db_FeatureGates.json", GateTable(gatesOff)}});
        w.loading->LoadableList.clear();
        w.loading->StartRoutine(w.loading->LoadOneDirect(&FeatureGateDataManager::Instance(), nullptr, {}));
        w.loading->Add(&FeatureGateDataManager::Instance());
        w.loading->InitDataManagers();
        int n = w.loading->totalLoadProgress();
        FeatureGateDataManager::Instance().Unload();
        return n;
    }

    std::optional<WithoutQuestViewDependencies> plainQuestTables;
    TableWorld w;
    bool finished = false;
    int frames = 0;
    std::set<OrvCore::IDataManager*> seen;
    std::set<std::string> loadingNames;
    std::vector<OrvCore::IDataManager*> order;
};

} // namespace

TEST_F(AllTables, TheSampleDataSetLoadsWholeInItsOrder) {
    w.UseBlueprintFolder(RepoBlueprints());
    // The character gem table asks for the obstacle table's instance first, as the loader does.
    CharacterGemDataManager::Instance();
    // The game's own features bring their tables.
    auto* features = Orv::GameFeatures::GameFeatureManager::Instance();
    ASSERT_NE(features, nullptr);
    features->Initialize();
    auto* collapse = features->GetFeature("CollapseGame");
    auto* prototype = features->GetFeature("ZumbaloPrototype");
    ASSERT_TRUE(collapse && prototype);
    EXPECT_EQ(features->GetFeature("RacingGame"), nullptr);
    EXPECT_EQ(collapse->GetDataManagers(),
              (std::vector<OrvCore::IDataManager*>{&GXProto::GemDataManager::Instance(),
                                                   &GXProto::GemModifierDataManager::Instance(),
                                                   &ObstacleDataManager::Instance()}));
    EXPECT_EQ(prototype->GetDataManagers(),
              (std::vector<OrvCore::IDataManager*>{
                  &SportsBattleParamsDataManager::Instance(), &PrototypeParamsDataManager::Instance(),
                  &AnimationVariationDataManager::Instance(), &CostumeDataManager::Instance(),
                  &CharacterAccessoryDataManager::Instance(), &PopupTipsDataManager::Instance()}));

    int loadedAtEvent = -1;
    w.loading->FeatureGatesLoadedEvent.Subscribe([&] { loadedAtEvent = w.loading->loadingCount; });
    Engine::LogCapture log;
    // A device on which every table takes more than a frame's slice of real time.
    w.world.runtime().SetRealtimeSource([realtime = 0.0]() mutable { return realtime += 0.02; });
    ASSERT_TRUE(RunLoad()) << (w.downloader->Messages().empty() ? "" : w.downloader->Messages().back().body);
    EXPECT_TRUE(w.downloader->Messages().empty());

    // The gate table loads alone, and the event comes before any other table.
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), &FeatureGateDataManager::Instance());
    EXPECT_EQ(loadedAtEvent, 1);
    // Every entry loads, in list order, one table per frame: each spends a frame's slice.
    EXPECT_EQ(order, w.loading->LoadableList);
    EXPECT_GE(frames, w.loading->totalLoadProgress() - 1);
    EXPECT_EQ(w.loading->currentLoadProgress, w.loading->totalLoadProgress());
    EXPECT_EQ(w.loading->loadingCount, w.loading->totalLoadProgress());
    EXPECT_TRUE(OrvCore::LoadingManager::IsDoneLoading());
    EXPECT_FALSE(w.loading->isBusy);
    EXPECT_TRUE(log.Contains("EEEEEE : LoadAllDone\n"));
    // The connect screen shows the table's name without "DataManager".
    EXPECT_TRUE(loadingNames.count("FeatureGate"));
    EXPECT_TRUE(loadingNames.count("Character"));
    EXPECT_TRUE(loadingNames.count("GXProto.Gem"));
    EXPECT_NE(w.downloader->StepProgression().find("Waiting for next DataManager -- Done -- Done"),
              std::string::npos);

    // Every table of the list answers for a row of its file.
    int checked = 0;
    for (const auto& row : TableTest::SampleRows()) {
        if (std::find(order.begin(), order.end(), row.table) != order.end()) {
            EXPECT_TRUE(row.found(row.id)) << row.table->TypeName() << " has no row " << row.id;
            ++checked;
        }
    }
    EXPECT_GE(checked, 100);
    // The sample gates: the gated groups are on except the age gate. The obstacle table is the
    // character gem table's instance, so the features add eight tables; the sports quest rows'
    // season test brings five more, ahead of the quest table: the formation table with the three
    // it reads and the evergreen loadout parameters (the costume table is a feature's already).
    EXPECT_EQ(IndexOf(order, "AgeFeaturesDataManager"), -1);
    EXPECT_NE(IndexOf(order, "RBEEventDataManager"), -1);
    EXPECT_EQ(w.loading->totalLoadProgress(), 113 + 8 + 5);
    for (const char* name : {"FormationDataManager", "FormationLayoutDataManager", "FormationBoostDataManager",
                             "FormationBoostConditionDataManager", "EvergreenLoadoutParamDataManager",
                             "CostumeDataManager", "CharacterDataManager"}) {
        EXPECT_NE(IndexOf(order, name), -1) << name;
        EXPECT_LT(IndexOf(order, name), IndexOf(order, "QuestDataManager")) << name;
    }
    EXPECT_EQ(IndexOf(order, "GXProto.GemDataManager") + 1, IndexOf(order, "GXProto.GemModifierDataManager"));
}

// On the virtual clock no real time passes within a frame: after the gate table's frame every
// other table loads in the next one, in the same order.
TEST_F(AllTables, TablesShareAFrameWhileItsSliceLasts) {
    w.UseBlueprintFolder(RepoBlueprints());
    ASSERT_TRUE(RunLoad());
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(order.front(), &FeatureGateDataManager::Instance());
    EXPECT_EQ(order.size(), w.loading->LoadableList.size());
    EXPECT_EQ(w.loading->currentLoadProgress, w.loading->totalLoadProgress());
    EXPECT_EQ(w.loading->loadingCount, w.loading->totalLoadProgress());
    EXPECT_TRUE(OrvCore::LoadingManager::IsDoneLoading());
}

// The store table of the sample set with a package listed twice and a currency that only
// conversions sell, through the whole load: the first row of an id is the package, and the upsell
// of a currency without a parameter falls back on the smallest hard-currency conversion.
TEST_F(AllTables, AStoreIdKeepsItsFirstRowAndAnUnlistedCurrencyUpsellsToTheSmallestConversion) {
    std::stringstream sample;
    sample << std::ifstream(RepoBlueprints() + "/db_StoreData.json").rdbuf();
    Engine::Json::Value rows = Engine::Json::Parse(sample.str());
    ASSERT_TRUE(rows.is_array());
    Engine::Json::Array& list = rows.as_array();
    list.emplace_back(StoreConversion("Store_SoftCurrency_1", "HardCurrency", "SoftCurrency", 9999)); // a repeat
    list.emplace_back(StoreConversion("Dust_Big", "HardCurrency", "Dust", 100));
    list.emplace_back(StoreConversion("Dust_Soft", "SoftCurrency", "Dust", 1));
    list.emplace_back(StoreConversion("Dust_Small", "HardCurrency", "Dust", 10));
    list.emplace_back(StoreConversion("Dust_Small_Later", "HardCurrency", "Dust", 10));
    list.emplace_back(StoreConversion("Dust_Small", "HardCurrency", "Dust", 1)); // a repeat, not keyed
    w.UseBlueprintFiles({{"db_StoreData.json", Engine::Json::Write(rows)}}, RepoBlueprints());
    ASSERT_TRUE(RunLoad()) << (w.downloader->Messages().empty() ? "" : w.downloader->Messages().back().body);
    StoreDataManager& store = StoreDataManager::Instance();
    ASSERT_NE(store.GetData("Store_SoftCurrency_1", true), nullptr);
    EXPECT_EQ(store.GetData("Store_SoftCurrency_1", true)->CurrencyCountTo, 500) << "the first row of an id";
    EXPECT_EQ(store.GetData("Dust_Small", true)->CurrencyCountTo, 10);
    const struct {
        const char* currency;
        const char* expected; // null: none
    } cases[] = {
        {"Dust", "Dust_Small"},                      // the smallest count, the earlier of a tie
        {"HealthPack", "Conversion_HC_to_HP_1"},     // the parameter's item
        {"CityWorker", "Conversion_HC_to_CityWorker"}, // the "Conversion_HC_to_" row
        {"NoSuchCurrency", nullptr},
    };
    for (const auto& c : cases) {
        const StoreData* found = MiscParams::Instance().GetUpsellForCurrency(c.currency);
        EXPECT_EQ(found ? found->ID() : std::string("none"), c.expected ? c.expected : "none") << c.currency;
        if (c.expected) {
            EXPECT_EQ(found, store.GetData(c.expected, true)) << c.currency << ": the keyed row";
        }
    }
}

// A repeated package and the upsell search for currencies with and without a map entry, through
// the whole load: the repeat keeps the first row with a DATA ERROR naming the table and the key.
TEST_F(AllTables, ARepeatedKeyIsReportedAndTheUpsellSearchReadsOnlyHardCurrencyConversions) {
    auto read = [](const char* file) {
        std::stringstream sample;
        sample << std::ifstream(RepoBlueprints() + "/" + file).rdbuf();
        return Engine::Json::Parse(sample.str());
    };
    Engine::Json::Value store = read("db_StoreData.json");
    Engine::Json::Value misc = read("db_MiscParams.json");
    ASSERT_TRUE(store.is_array() && misc.is_array());
    Engine::Json::Array& rows = store.as_array();
    const std::size_t sampleRows = rows.size();
    rows.emplace_back(StoreConversion("Dup", "HardCurrency", "First", 111));
    rows.emplace_back(StoreConversion("Dup", "HardCurrency", "Second", 222));
    rows.emplace_back(StoreConversion("Big", "HardCurrency", "Dust", 50));
    rows.emplace_back(StoreConversion("SmallA", "HardCurrency", "Dust", 10));
    rows.emplace_back(StoreConversion("SmallB", "HardCurrency", "Dust", 10));
    rows.emplace_back(StoreConversion("Soft", "SoftCurrency", "Dust", 1));
    rows.emplace_back(StoreConversion("SoftKeys", "SoftCurrency", "Keys", 1));
    // A map entry naming a row the store lacks wins over the named conversion row.
    rows.emplace_back(StoreConversion("Conversion_HC_to_SimTicket", "HardCurrency", "SimTicket", 3));
    Engine::Json::Object missing;
    missing["Parameter"] = "Upsell_SimTicket";
    missing["Value"] = "NoSuchPackage";
    misc.as_array().emplace_back(std::move(missing));
    w.UseBlueprintFiles({{"db_StoreData.json", Engine::Json::Write(store)},
                         {"db_MiscParams.json", Engine::Json::Write(misc)}},
                        RepoBlueprints());
    Engine::LogCapture log;
    ASSERT_TRUE(RunLoad()) << (w.downloader->Messages().empty() ? "" : w.downloader->Messages().back().body);

    StoreDataManager& table = StoreDataManager::Instance();
    const StoreData* dup = table.GetData("Dup", true);
    ASSERT_NE(dup, nullptr);
    EXPECT_EQ(dup->CurrencyConvertTo, "First");
    EXPECT_EQ(dup->CurrencyCountTo, 111);
    EXPECT_EQ(table.GetData(int(sampleRows)), dup);
    EXPECT_EQ(table.GetDataCount(), int(rows.size())) << "the repeat stays in file order, unkeyed";
    EXPECT_TRUE(log.Contains("DATA ERROR: " + table.FilePath() + " repeats the key 'Dup'"));
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& line) { return line.message.find("repeats the key") != std::string::npos; }),
              1)
        << "the sample data repeats no key: " << [&] {
               std::string all;
               for (const auto& line : log.lines) {
                   if (line.message.find("repeats the key") != std::string::npos) {
                       all += line.message + "\n";
                   }
               }
               return all;
           }();

    const struct {
        const char* currency;
        const char* expected; // null: none
    } cases[] = {
        {"Dust", "SmallA"},                      // the smallest count, the earlier of a tie
        {"HealthPack", "Conversion_HC_to_HP_1"}, // its map entry
        {"SimTicket", nullptr},                  // a map entry naming no row
        {"Keys", nullptr},                       // sold only for soft currency
        {"Gems", nullptr},                       // sold by nobody
    };
    for (const auto& c : cases) {
        const StoreData* found = MiscParams::Instance().GetUpsellForCurrency(c.currency);
        EXPECT_EQ(found ? found->ID() : std::string("none"), c.expected ? c.expected : "none") << c.currency;
    }
}

TEST_F(AllTables, SortedListWithEveryGateOn) {
    ASSERT_EQ(SortedCount({}), 114);
    const auto& list = w.loading->LoadableList;
    auto at = [&](const char* name) { return IndexOf(list, name); };
    EXPECT_EQ(at("FeatureGateDataManager"), 0);
    EXPECT_EQ(at("RacingScoringDataManager"), 1);
    // Moved ahead of the tables that declare them, in the order they are visited.
    const char* beforeStore[] = {"BoostDataManager",        "TrainerBuffDescDataManager",
                                 "WeaponEffectDataManager", "RacingSkillsDataManager",
                                 "WeaponDataManager",       "StoreDataManager"};
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(at(beforeStore[i]), at(beforeStore[i - 1]) + 1) << beforeStore[i];
    }
    // The passive tables keep their places after the abilities: the part effect table gives
    // them its passive abilities once they have loaded.
    const char* abilities[] = {"TriggerScriptDataManager", "AbilityDataManager",
                               "PassiveTriggerScriptDataManager", "PassiveAbilityDataManager",
                               "ConsumableTriggerScriptDataManager"};
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(at(abilities[i]), at(abilities[i - 1]) + 1) << abilities[i];
    }
    EXPECT_EQ(at("TutorialDataManager") + 1, at("MiscParams"));
    EXPECT_EQ(at("BattleBackgroundDataManager") + 1, at("CharacterCategoryDataManager"));
    EXPECT_EQ(at("LeagueRewardDataManager") + 1, at("LeagueDataManager"));
    // Registered by no list, added before the first table that needs them (the loot weights; the
    // pools, whose drops are skins, load before the skins and get their rewards from the weights'
    // load); the skins link their looks to the superstar groups, which load before them.
    EXPECT_EQ(at("SkinDataManager") + 1, at("GachaWeightDataManager"));
    EXPECT_EQ(at("GachaPoolDataManager") + 1, at("SkinDataManager"));
    EXPECT_LT(at("SSGroupDataManager"), at("SkinDataManager"));
    EXPECT_LT(at("CurrencyDataManager"), at("SkinDataManager"));
    // Registered by no list, added before the first table that needs them.
    EXPECT_EQ(at("PVPLeaderboardRankRewardsDataManager") + 1, at("PVPScheduleDataManager"));
    EXPECT_EQ(at("FightCardSlotTemplateDataManager") + 1, at("FactionFeudDataManager"));
    // Every table after all of its dependencies, and each table once.
    std::set<OrvCore::IDataManager*> distinct(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (OrvCore::IDataManager* dep : list[i]->Dependencies()) {
            auto pos = std::find(list.begin(), list.end(), dep);
            ASSERT_NE(pos, list.end()) << list[i]->TypeName();
            EXPECT_LT(pos - list.begin(), static_cast<long>(i)) << list[i]->TypeName();
        }
    }
}

// The tables load in their registration order, every gate on: a table loads ahead of its place
// only as a dependency of a table registered before it, and only these are moved so. A new
// dependency that would move another table ahead is reached from a table's PostLoad instead.
TEST_F(AllTables, NoTableLoadsAheadOfItsPlaceButTheMovedDependencies) {
    ASSERT_EQ(SortedCount({}), 114);
    const auto& list = w.loading->LoadableList;
    // The registration order, gated groups included.
    std::istringstream registered(
        "RacingScoringDataManager CharacterGemDataManager ProfanityFilterDataManager "
        "LocalizationDataManager CurrencyDataManager RecipeDataManager AllianceLogoDataManager "
        "StoreDataManager MiscParams RacingGameSettingsData XPTableDataManager "
        "TriggerScriptDataManager AbilityDataManager PassiveTriggerScriptDataManager "
        "PassiveAbilityDataManager ConsumableTriggerScriptDataManager "
        "ConsumableAbilityDataManager ConsumableDataManager RacingSkillsDataManager "
        "CharacterCategoryDataManager SkinBoostsDataManager SkinVisualDataManager "
        "SSGroupDataManager CharacterStatsDataManager CharacterDataManager PosterDataManager "
        "AILevelDataManager CharacterLevelDataManager GantrekXPCurrencyValuesDataManager "
        "AbilityUpgradeCostDataManager WeaponEffectDataManager WeaponDataManager "
        "WeaponCacheLimitDataManager WeaponLevelDataManager BattleBackgroundDataManager "
        "QuestLoadoutDataManager QuestLoadoutDataManager_1 QuestLoadoutDataManager_2 "
        "QuestLoadoutGroupDataManager MapNodeTemplateDataManager LeagueDataManager "
        "LeagueRewardDataManager GXProto.MiscParams GachaPoolDataManager GachaWeightDataManager "
        "GachaEventDataManager QuestStatDifficultyDataManager QuestDataManager "
        "QuestDataManager_1 QuestDataManager_2 GemDataManager GemModifierDataManager "
        "AnimationEventDataManager TPModifierDataManager PVPLeaderboardDataManager "
        "PVPLeaderboardRewardDataManager PVPMilestoneRewardDataManager PVPScheduleDataManager "
        "TutorialDataManager DailyRewardDataManager PlayerRankRewardsDataManager "
        "WrestlerLinksDataManager EventCarouselDataManager GameAchievementDataDataManager "
        "BoostDataManager CharacterGearDataManager SSPreviewDataManager "
        "RequiredWrestlerDataManager VictoryAnimDataManager TipsDataManager PVPConfigDataManager "
        "PVPBotConfigDataManager MissionDataDataManager GrabBagDataManager GrabBagPoolDataManager "
        "ChatChannelDataManager "
        "FactionFeudTokenBoostsDataManager FactionFeudLeaderboardDataManager "
        "FactionFeudDataManager FactionFeudTrophyDataManager FactionFeudScoringDataManager "
        "FactionFeudMultiplierDataManager FactionPerksDataManager FactionPermissionsDataManager "
        "RPSDataManager CashContractDataManager SidebarLinkDataManager OffersDataManager "
        "GrabBagMysteryDataManager "
        "ODLMiscDataManager TrainerBuffDescDataManager StatusEffectDataManager "
        "TriggerScriptBuffTableDataManager CreditsDataManager RBEPointMethodDataManager "
        "RBEPointMethodGroupDataManager RBEPointMethodGroupDataBonusManager "
        "RBEMilestoneDataManager RBELeaderboardDataManager RBESegmentDataManager "
        "RBEEventDataManager CharacterPropDataManager AgeFeaturesDataManager "
        "NarrativeDataManager NarrativeScriptDataManager OrvAdRewardsDataManager ");
    const std::set<std::string> movedAhead = {"BoostDataManager",
                                              "TrainerBuffDescDataManager",
                                              "WeaponEffectDataManager",
                                              "RacingSkillsDataManager",
                                              "WeaponDataManager",
                                              "TutorialDataManager",
                                              "BattleBackgroundDataManager",
                                              "LeagueRewardDataManager"};
    int previous = -1;
    std::string previousName;
    int count = 0;
    for (std::string name; registered >> name; ++count) {
        int at = IndexOf(list, name);
        for (std::size_t i = 0; at < 0 && i < list.size(); ++i) {
            if (list[i]->TypeName().ends_with(std::string(".") + name)) {
                at = static_cast<int>(i);
            }
        }
        ASSERT_NE(at, -1) << name;
        if (movedAhead.count(name)) {
            continue;
        }
        EXPECT_GT(at, previous) << name << " loads ahead of " << previousName;
        previous = at;
        previousName = name;
    }
    EXPECT_EQ(count, 106);
}

TEST_F(AllTables, GatesChooseTables) {
    const struct {
        std::set<std::string> off;
        int count;
    } cases[] = {
        {{}, 114},
        {{"gate_rbe"}, 107},
        {{"gate_faction_wars"}, 107}, // five feud tables, the credits and the slot templates they need
        {{"gate_hc_contract"}, 113},
        {{"age_gate"}, 113},
        {{"gate_rbe", "gate_faction_wars", "gate_hc_contract", "age_gate"}, 98},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SortedCount(c.off), c.count) << c.off.size();
    }
}

TEST(AllTablesFailures, AnUnreadableTableStopsTheLoadWithRestart) {
    const struct {
        const char* what;
        const char* file;
        const char* text; // nullptr: the file is left out
        bool typed;
        const char* logged = nullptr; // what the error log must say, when it names the fault
    } cases[] = {
        {"missing file", "db_Poster.json", nullptr, false},
        {"empty file", "db_Poster.json", "", false},
        {"malformed JSON", "db_Poster.json", "[{\"PosterID\": ", false},
        {"record, not a list", "db_Poster.json", "{\"PosterID\": \"P\"}", false},
        {"field of the wrong type", "db_Poster.json", "[{\"PosterID\": 5}]", false},
        {"typed row field of the wrong type", "db_Quest.json", "[{\"QuestID\": 5}]", true},
        {"typed file that is no list", "db_Quest.json", "null", true},
        {"a count out of its bounds", "db_MiscParams.json",
         "[{\"Parameter\": \"DifficultyTypeMax\", \"Value\": 100000000}]", false,
         "DifficultyTypeMax must be between 1 and 16, not 100000000"},
        {"a race setting out of its bounds", "db_RacingGameSettings.json",
         R"([{"Parameter": "AheadRubberbandRange", "Value": "0,0"}, {"Parameter": "BehindRubberbandRange", "Value": "0,0"},
             {"Parameter": "QTEStatDiffRange", "Value": "-10,10"}, {"Parameter": "CorneringQTEResults", "Value": "0,0,0"},
             {"Parameter": "JumpQTEResults", "Value": "0,0,0"}, {"Parameter": "QteGreenSizes", "Value": "1,1,1"},
             {"Parameter": "QteYellowSizes", "Value": "1,1,1"}, {"Parameter": "AITurboUseExponent", "Value": "1,1"},
             {"Parameter": "StartLineSpeeds", "Value": "1,1,1"}, {"Parameter": "MaxTurboAmount", "Value": 1e30}])",
         false, "\"MaxTurboAmount\" must be between 0 and 10, not 1E+30"},
        // Nothing but the typed table's one list may bring rows.
        {"typed list followed by another member", "db_Quest.json", "[], \"array\": [{\"QuestID\": \"Q\"}]",
         true},
        {"typed list followed by a second list", "db_Quest.json", "[{\"QuestID\": \"Q\"}] [1]", true},
        {"typed list left open", "db_Quest.json", "[{\"QuestID\": \"Q\"}", true},
    };
    for (const auto& c : cases) {
        UnloadGameTables();
        TableWorld local;
        if (c.text) {
            local.UseBlueprintFiles({{c.file, c.text}}, RepoBlueprints());
        } else {
            local.UseBlueprintFiles({}, RepoBlueprints(), {c.file});
        }
        Engine::LogCapture log;
        std::vector<std::string> journey;
        auto token = Engine::Journey::lineLogged().Subscribe(
            [&](const std::string& line) { journey.push_back(line); });
        bool done = false;
        local.loading->StartRoutine(local.loading->LoadAll([&] { done = true; }));
        local.world.StepUntil([&] { return done || local.loading->WasInterrupted(); }, 1000);
        local.world.Step(5);
        Engine::Journey::lineLogged().Unsubscribe(token);

        std::string path = "Blueprints/";
        path += c.file;
        EXPECT_FALSE(done) << c.what;
        EXPECT_FALSE(OrvCore::LoadingManager::IsDoneLoading()) << c.what;
        EXPECT_TRUE(local.loading->isBusy) << c.what << ": an interrupted load stays where it stopped";
        ASSERT_EQ(local.MessageBodies(),
                  std::vector<std::string>{"DATA ERROR|Failed to Parse\n" + path + "|Restart"})
            << c.what;
        EXPECT_NE(std::find(journey.begin(), journey.end(), "popup \"DATA ERROR\""), journey.end()) << c.what;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        }
        // Nothing after the failed table loads.
        const auto& list = local.loading->LoadableList;
        auto failed = std::find_if(list.begin(), list.end(), [&](auto* t) { return t->FilePath() == path; });
        ASSERT_NE(failed, list.end()) << c.what;
        EXPECT_FALSE((*failed)->IsLoaded()) << c.what;
        EXPECT_TRUE(std::none_of(failed, list.end(), [](auto* t) { return t->IsLoaded(); })) << c.what;
        EXPECT_TRUE(std::all_of(list.begin(), failed, [](auto* t) { return t->IsLoaded(); })) << c.what;

        const int reloads = Session::ReloadGameCalls;
        local.downloader->PressButton();
        EXPECT_EQ(Session::ReloadGameCalls, reloads + 1) << c.what;
    }
}

TEST_F(AllTables, WithoutTheZipNothingLoads) {
    w.UseBlueprintFolder(RepoBlueprints());
    w.session->UseZipBlueprints = false;
    EXPECT_FALSE(RunLoad());
    EXPECT_TRUE(order.empty());
    const std::string zipOff =
        "DATA ERROR|SessionManager.Instance.UseZipBlueprints is false. should be true|Restart";
    EXPECT_EQ(w.MessageBodies(), std::vector<std::string>{zipOff});
}

TEST(AllTablesFailures, WithoutTheDownloaderTheErrorIsStillReported) {
    UnloadGameTables();
    TableWorld local(false);
    local.UseBlueprintFiles({}, RepoBlueprints(), {"db_Poster.json"});
    Engine::LogCapture log;
    bool done = false;
    local.loading->StartRoutine(local.loading->LoadAll([&] { done = true; }));
    local.world.StepUntil([&] { return local.loading->WasInterrupted(); }, 1000);
    EXPECT_FALSE(done);
    EXPECT_TRUE(log.Contains("DATA ERROR - Failed to Parse\nBlueprints/db_Poster.json"));
}
