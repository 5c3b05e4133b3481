// Cost of one frame of the roster's inventory page showing 100 owned racers: every card is on
// screen and re-runs its health and availability rules each frame, as a scrolled-through roster
// does. Also the cost of a full rebuild of the list (the sections, rows and cards filled again).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "roster/CharacterSelectController.h"
#include "roster/RosterHubController.h"
#include "roster/RosterLayouts.h"
#include "roster/inventory/RosterInventoryController.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "tutorial/TutorialController.h"
#include "ui/screens/UIPrefabs.h"

namespace {

constexpr int kRacers = 100;

template <class T> void Reload(T& table, const std::string& text) {
    table.Unload();
    table.Load(text);
}

// 100 groups of one row each, all owned, and the page built from its template on a canvas tall
// enough to show every row.
struct InventoryScreen {
    RosterInventoryController* page = nullptr;
    int cards = 0;

    explicit InventoryScreen(bool healing) {
        TutorialController::sFTUEComplete = true;
        Reload(CurrencyDataManager::Instance(), R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "S", "CurrencyCategory": "CharacterShard"}])");
        Reload(CharacterCategoryDataManager::Instance(), R"([{"ID": "Color_Red", "LinkCategory": "Color"}])");
        Reload(SkinDataManager::Instance(), "[]");
        Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look", "a4": "kit", "a6": "Portrait"}])");
        std::string groups = "[", rows = "[";
        for (int i = 0; i < kRacers; ++i) {
            const std::string n = std::to_string(i);
            groups += std::string(i ? "," : "") + R"({"ID": "G)" + n + R"(", "a0": "Racer )" + n + R"(", "d1": "Look"})";
            rows += std::string(i ? "," : "") + R"({"ID": "R)" + n + R"(", "a0": ")" + std::to_string(1 + i % 3) +
                    R"(", "e8": "G)" + n + R"(", "f1": "S", "f2": "10", "b0": "10", "b1": "30", "cat": ["Color_Red"]})";
        }
        Reload(SSGroupDataManager::Instance(), groups + "]");
        Reload(CharacterDataManager::Instance(), rows + "]");

        auto* managers = Engine::GameObject::Create("Managers");
        auto* holder = managers->AddComponent<PlayerInfoScript>();
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        for (int i = 0; i < kRacers; ++i) {
            auto c = CharacterItem::Create();
            c->Populate("R" + std::to_string(i), 0);
            c->SetCurrentHPBase(healing ? c->GetStat(0) / 2 : c->GetStat(0));
            holder->SaveData.ResourceData.Characters.push_back(c);
        }

        RosterLayouts::RegisterTemplates();
        auto* canvas = Engine::GameObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 8000});
        Engine::GameObject* copy =
            Engine::Instantiate(UIPrefabs::GetPrefab(RosterHubController::kInventoryTab), canvas->transform());
        copy->SetActive(true);
        page = copy->GetComponent<RosterInventoryController>();
        auto* list = dynamic_cast<Engine::RectTransform*>(page->selector->transform());
        list->SetSizeDelta({1000, 7000});
        page->Populate(nullptr);
    }
};

// state.range(0): 1 when every racer is healing, so that each card shows its health bar and
// re-runs its status rules every frame.
void BM_InventoryFrame(benchmark::State& state) {
    Engine::Testing::World world;
    InventoryScreen screen(state.range(0) != 0);
    world.Step();
    world.Step();
    int cards = 0, healing = 0;
    for (auto* tile : screen.page->GetScrollerRoot()->GetComponentsInChildren<WrestlerTileScript>(false)) {
        cards += tile->Wrestler ? 1 : 0;
        healing += tile->WrestlerStatus() == WrestlerDisplayStatus::Healing ? 1 : 0;
    }
    for (auto _ : state) {
        world.Step();
    }
    state.counters["cards"] = cards;
    state.counters["healing"] = healing;
}
BENCHMARK(BM_InventoryFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_InventoryRebuild(benchmark::State& state) {
    Engine::Testing::World world;
    InventoryScreen screen(false);
    world.Step();
    for (auto _ : state) {
        screen.page->Populate();
        world.Step();
    }
}
BENCHMARK(BM_InventoryRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
