// Cost of the default team search with a roster of 60 characters and a five-slot formation: once
// where only the last character fits the last slot (a walk of every ordering would try about 60^4
// of them first), and once where no character fits it, so that no team exists. Either must stay
// well under a millisecond, since it runs at start-up when the server holds no team.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "engine/util/Log.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/QFResourceData.h"
#include "fightcard/formations/FormationDataManager.h"
#include "fightcard/formations/FormationBoostConditionDataManager.h"
#include "fightcard/formations/FormationBoostDataManager.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "fightcard/formations/FormationLoadoutItem.h"

namespace {

constexpr int kRoster = 60;

template <class T> void Reload(T& table, const std::string& text) {
    table.Unload();
    table.Load(text);
}

class Params : public IFormationParamsDataManager {
public:
    std::string LoadoutLimitCurrencyID() const override { return ""; }
    int LoadoutSlotMin() const override { return 1; }
    int LoadoutSlotMax() const override { return 5; }
    int GetLoadoutCountLimit() const override { return 100; }
    std::optional<std::vector<std::string>> DefaultLoadoutGroupIDs() const override { return std::nullopt; }
    float ZoneEfficiencyNormalizer() const override { return 0.2f; }
    int ZoneEfficiencyGoodPercent() const override { return 50; }
    std::optional<std::string> DefaultFormationID() const override { return "F"; }
    std::optional<std::string> DefaultCostumeID() const override { return std::nullopt; }
    bool ValidateFormationOwnership() const override { return true; }
    int RPSBoostPercent() const override { return 20; }
};

// The last character alone has the category "Last"; the formation's last slot asks for
// lastSlotCategory.
struct Roster {
    Params params;
    FormationItemSet owned;
    QFResourceData resources;

    explicit Roster(const std::string& lastSlotCategory) {
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}])");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look"}])");
        Reload(CharacterCategoryDataManager::Instance(),
               R"([{"ID": "Last", "LinkCategory": "Role"}, {"ID": "Nobody", "LinkCategory": "Role"}])");
        std::string groups = "[", rows = "[";
        for (int i = 0; i < kRoster; ++i) {
            const std::string n = std::to_string(i);
            groups += std::string(i ? "," : "") + R"({"ID": "G)" + n + R"(", "d1": "Look"})";
            rows += std::string(i ? "," : "") + R"({"ID": "R)" + n + R"(", "a0": "1", "e8": "G)" + n + "\"" +
                    (i == kRoster - 1 ? R"(, "cat": ["Last"])" : "") + "}";
            auto character = CharacterItem::Create();
            character->ID = "R" + n;
            character->SSGroupID = "G" + n;
            resources.Characters.push_back(character);
        }
        Reload(SSGroupDataManager::Instance(), groups + "]");
        Reload(CharacterDataManager::Instance(), rows + "]");
        Reload(FormationBoostConditionDataManager::Instance(), "[]");
        Reload(FormationBoostDataManager::Instance(), "[]");
        Reload(FormationLayoutDataManager::Instance(),
               R"([{"id": "L", "s": [{"z": "LeftPost"}, {"z": "RightPost"}, {"z": "CenterMid"}, {"z": "LeftPerim"},
                                     {"z": "RightPerim", "cat": ")" +
                   lastSlotCategory + R"("}]}])");
        Reload(FormationDataManager::Instance(), R"([{"id": "F", "t": "Normal", "l": "L", "o": true}])");
        FormationItem formation;
        formation.FormationID = "F";
        owned.Items.push_back(formation);
    }

    std::size_t Search() const {
        FormationLoadoutItemSet set(params);
        set.SetOwnedFormations(&owned);
        set.SetResources(&resources);
        return set.GenerateDefaultLoadoutCharacterGroupIDs().size();
    }
};

void BM_DefaultTeamLastFits(benchmark::State& state) {
    Roster roster("Last");
    if (roster.Search() != 5) {
        state.SkipWithError("no team found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(roster.Search());
    }
}
BENCHMARK(BM_DefaultTeamLastFits)->Unit(benchmark::kMicrosecond);

void BM_DefaultTeamNoneFits(benchmark::State& state) {
    Roster roster("Nobody");
    if (roster.Search() != 0) {
        state.SkipWithError("a team was found");
        return;
    }
    Engine::LogCapture quiet; // the search reports the short team on every run
    for (auto _ : state) {
        benchmark::DoNotOptimize(roster.Search());
        quiet.lines.clear();
    }
}
BENCHMARK(BM_DefaultTeamNoneFits)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
