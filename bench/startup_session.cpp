// Process start to READY against the in-process development server with the sample data, from the
// asset-loader scene on: a cold start (nothing cached: every start-up bundle and archive
// downloaded, a new player) and a warm start on the same device (bundles read from the cache,
// archives answered 304, a returning player). Counters split the time between the start-up
// bundle download (the asset-loader scene, its network waits included), network waits of the
// session, archive handling (the archive states, waits left out), table parsing (the table load,
// waits left out) and the rest; download_share is the download's part of the whole. wall_ms and
// cpu_ms put the wall time to READY beside the CPU time of the client's frame loop.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "content/AssetLoaderScene.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/StartupSceneController.h"
#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/ConnectScreenController.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using States = SessionManager::States;

struct Split {
    double downloads = 0, network = 0, archives = 0, tables = 0, total = 0;
    // CPU time beside the wall time of total: of the client's frame loop (this thread), and of
    // the whole process (the client's transfers and the in-process server too).
    double cpu = 0, processCpu = 0;
};

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

bool ArchiveState(States s) {
    return (s >= States::LOAD_BLUEPRINTS_DICT_URL && s <= States::LOAD_BOOTSTRAP_DATA) ||
           (s >= States::PATCHING && s <= States::LOAD_VARIANT_DICT);
}

// One start of the client on the device whose data folder is home; false when READY never came.
bool StartOnce(const fs::path& home, const std::string& url, Split& split) {
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Testing::PrepareClientRun(home.string(), url);
    bool ready = false;
    {
        Engine::Testing::World world;
        Engine::Application::SetPersistentDataPath(home.string());
        Engine::SettingsStore::Reload();
        OrvCore::QFAssetBundleDownloader::reloadedUI = false;
        ConnectScreenController::assetBundlesDownloaded = false;
        for (const char* name : {"LoadingScreen", "FrontEndScene", "BattleScene", "AppReloadScene"}) {
            world.AddScene(name, [](Engine::Scene&) {});
        }
        world.AddScene("AssetLoaderScene", [](Engine::Scene&) { AssetLoaderScene::Build("StartUpScene"); });
        world.AddScene("StartUpScene", [](Engine::Scene&) {
            Engine::GameObject::Create("StartupSceneController")->AddComponent<OrvCore::StartupSceneController>();
        });
        world.AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        world.LoadSceneNow("AssetLoaderScene");
        for (int frame = 0; frame < 20000 && !ready; ++frame) {
            SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
            const States state = manager ? manager->state : States::NONE;
            const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
            const bool downloading = active && active->name() == "AssetLoaderScene";
            if (Engine::Http::PendingCount() > 0) {
                const auto waitStart = Clock::now();
                Engine::Http::WaitForCompletion(0.01);
                const double wait = std::chrono::duration<double>(Clock::now() - waitStart).count();
                (downloading ? split.downloads : split.network) += wait;
            }
            const auto stepStart = Clock::now();
            world.Step();
            const double step = std::chrono::duration<double>(Clock::now() - stepStart).count();
            if (downloading) {
                split.downloads += step;
            } else if (state == States::LOAD_DATA) {
                split.tables += step;
            } else if (ArchiveState(state)) {
                split.archives += step;
            }
            ready = manager && manager->IsReady();
        }
        Engine::Http::Shutdown();
    }
    split.total += std::chrono::duration<double>(Clock::now() - start).count();
    split.cpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    split.processCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuStart;
    return ready;
}

void Report(benchmark::State& state, const Split& split) {
    const double n = double(state.iterations());
    state.counters["downloads_ms"] = split.downloads / n * 1000.0;
    state.counters["download_share"] = split.total > 0 ? split.downloads / split.total : 0.0;
    state.counters["network_ms"] = split.network / n * 1000.0;
    state.counters["archives_ms"] = split.archives / n * 1000.0;
    state.counters["tables_ms"] = split.tables / n * 1000.0;
    state.counters["other_ms"] =
        (split.total - split.downloads - split.network - split.archives - split.tables) / n * 1000.0;
    state.counters["total_ms"] = split.total / n * 1000.0;
    // Wall time to READY beside the client's CPU time: what is left between them is waiting.
    state.counters["wall_ms"] = split.total / n * 1000.0;
    state.counters["cpu_ms"] = split.cpu / n * 1000.0;
    state.counters["process_cpu_ms"] = split.processCpu / n * 1000.0;
    state.counters["wall_per_cpu"] = split.processCpu > 0 ? split.total / split.processCpu : 0.0;
}

fs::path FreshHome() {
    std::random_device random;
    fs::path home = fs::temp_directory_path() / ("quillfen-bench-" + std::to_string(random()));
    fs::create_directories(home);
    return home;
}

void BM_StartupToReadyColdStart(benchmark::State& state) {
    Engine::Debug::SetLogFile("/dev/null");
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    Split split;
    for (auto _ : state) {
        const fs::path home = FreshHome();
        if (!StartOnce(home, server.Url(), split)) {
            state.SkipWithError("READY never came");
        }
        fs::remove_all(home);
    }
    Report(state, split);
}

void BM_StartupToReadyWarmStart(benchmark::State& state) {
    Engine::Debug::SetLogFile("/dev/null");
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    const fs::path home = FreshHome();
    Split warmup;
    StartOnce(home, server.Url(), warmup);
    Split split;
    for (auto _ : state) {
        if (!StartOnce(home, server.Url(), split)) {
            state.SkipWithError("READY never came");
        }
    }
    Report(state, split);
    fs::remove_all(home);
}

} // namespace

BENCHMARK(BM_StartupToReadyColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartupToReadyWarmStart)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
