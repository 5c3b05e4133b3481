// Loading the whole sample blueprint zip through the table loading manager, next to the raw parse
// of the same JSON texts: the "overhead" counter is load time over parse time.
#include <benchmark/benchmark.h>

#include <chrono>

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/BlueprintPacker.h"
#include "core/data/LoadingManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Zip.h"
#include "engine/testing/World.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"

namespace {

std::string Blueprints() {
    std::string path = QUILLFEN_SOURCE_DIR;
    path += "/data/blueprints";
    return path;
}

// Seconds to parse every table text once.
double ParseSeconds(const Engine::Zip::Entries& entries) {
    auto start = std::chrono::steady_clock::now();
    for (const auto& entry : entries) {
        benchmark::DoNotOptimize(Engine::Json::Parse(entry.second));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LoadAllTables(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    const Engine::Zip::Entries entries = OrvCore::BlueprintPacker::Collect(Blueprints());
    std::size_t bytes = 0;
    for (const auto& entry : entries) {
        bytes += entry.second.size();
    }
    double parse = 0;
    for (int i = 0; i < 20; ++i) {
        parse += ParseSeconds(entries);
    }
    parse /= 20;

    Engine::Testing::World world;
    const std::string zip = world.persistentPath() + "/blueprints.zip";
    Engine::Zip::Write(zip, entries);
    auto* root = Engine::GameObject::Create("PersistentManagers");
    auto* session = root->AddComponent<SessionManager>();
    session->session = std::make_unique<Session>();
    session->UseZipBlueprints = true;
    session->blueprintZipPath = zip;
    session->localizationZipPath = zip;
    auto* loading = root->AddComponent<OrvCore::LoadingManager>();
    root->AddComponent<OrvCore::QFAssetBundleDownloader>();
    GameSegmentationManager::Instance().IsReady = true;

    double load = 0;
    int tables = 0;
    for (auto _ : state) {
        bool finished = false;
        auto start = std::chrono::steady_clock::now();
        loading->StartRoutine(loading->LoadAll([&] { finished = true; }));
        world.StepUntil([&] { return finished; }, 2000);
        load += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!finished) {
            state.SkipWithError("the sample data set did not load");
            break;
        }
        tables = loading->totalLoadProgress();
        state.PauseTiming();
        loading->UnloadAll();
        session->UnloadBlueprint();
        state.ResumeTiming();
    }
    const double perLoad = state.iterations() ? load / static_cast<double>(state.iterations()) : 0;
    state.counters["tables"] = tables;
    state.counters["json_kB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["parse_ms"] = parse * 1000.0;
    state.counters["load_ms"] = perLoad * 1000.0;
    state.counters["overhead"] = parse > 0 ? perLoad / parse : 0;
    GameSegmentationManager::Destroy();
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
