// Process start to READY against the in-process development server with the sample data, from the
// asset-loader scene on: a cold start (nothing cached: every start-up bundle and archive
// downloaded, a new player) and a warm start on the same device (bundles read from the cache,
// archives answered 304, a returning player). Counters split the time between the start-up
// bundle download (the asset-loader scene, its network waits included), network waits of the
// session, archive handling (the archive states, waits left out), table parsing (the table load,
// waits left out) and the rest; download_share is the download's part of the whole. wall_ms and
// cpu_ms put the wall time to READY beside the CPU time of the client's frame loop. The cold start
// also splits the start by phase: the first scene (built and woken), the features' set-up and the
// table list built once the gate table has loaded, and the table reads (the table load without
// those two); static set-up, which an in-process start cannot see, is measured on the process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <random>

#include "content/AssetLoaderScene.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/StartupSceneController.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/TestDevserver.h"

#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#if defined(__x86_64__)
#include <x86intrin.h>
#endif

#include "PlainTables.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using States = SessionManager::States;

struct Split {
    double downloads = 0, network = 0, archives = 0, tables = 0, total = 0;
    double firstScene = 0, featureSetup = 0, tableRegistry = 0;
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
        world.AddScene("AssetLoaderScene", [](Engine::Scene&) {
            // The run's analytics, which the start-up download waits for, as the app makes them.
            if (!Engine::FindObjectOfType<QFAnalyticsManager>()) {
                Engine::GameObject* analytics = Engine::GameObject::Create("AnalyticsManager");
                Engine::DontDestroyOnLoad(analytics);
                analytics->AddComponent<QFAnalyticsManager>();
            }
            AssetLoaderScene::Build("StartUpScene");
        });
        world.AddScene("StartUpScene", [](Engine::Scene&) {
            Engine::GameObject::Create("StartupSceneController")->AddComponent<OrvCore::StartupSceneController>();
        });
        world.AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        OrvCore::LoadingManager::lastPhases = {};
        const auto sceneStart = Clock::now();
        world.LoadSceneNow("AssetLoaderScene");
        split.firstScene += std::chrono::duration<double>(Clock::now() - sceneStart).count();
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
            if (frame == 0) {
                split.firstScene += step; // the scene's objects wake and start in its first frame
            }
            if (downloading) {
                split.downloads += step;
            } else if (state == States::LOAD_DATA) {
                split.tables += step;
            } else if (ArchiveState(state)) {
                split.archives += step;
            }
            ready = manager && manager->IsReady();
        }
        split.featureSetup += OrvCore::LoadingManager::lastPhases.featureSetup;
        split.tableRegistry += OrvCore::LoadingManager::lastPhases.tableRegistry;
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
    // The start by phase (the first scene's first frame is counted in downloads_ms as well).
    state.counters["first_scene_ms"] = split.firstScene / n * 1000.0;
    state.counters["feature_setup_ms"] = split.featureSetup / n * 1000.0;
    state.counters["table_registry_ms"] = split.tableRegistry / n * 1000.0;
    state.counters["table_reads_ms"] = (split.tables - split.featureSetup - split.tableRegistry) / n * 1000.0;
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

namespace {

// ---- the client as a process ----------------------------------------------------------------------
// The client program started as a player starts it, against the in-process development server:
// exec to the end of the first frame (--frames 1), and exec to "session READY" on a cold home
// (nothing on the device yet) and on a warm one (the home of an earlier start). CPU is the
// child's user and system time (every thread of it), wall the time from spawn to its exit; the
// figures are medians over the iterations, the starts interleaved so that each kind sees the
// same machine. Beside them: the dynamic loader's part of a start (its own statistics), the CPU
// of starting /bin/true (what any start costs on this machine) and the plain floor of the
// tables the cold start loaded (their zips inflated and parsed by the libraries alone).
namespace process {

struct Run {
    double cpuMs = 0;
    double wallMs = 0;
    double pageFaults = 0; // the child's minor and major page faults
    int status = -1;
    pid_t pid = 0;
};

// Starts program with args in the source folder, output to /dev/null, and waits for it.
Run Spawn(const std::string& program, const std::vector<std::string>& args,
          const std::vector<std::string>& extraEnvironment = {}) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings(extraEnvironment);
    for (char** e = ::environ; *e; ++e) {
        envStrings.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (auto& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, QUILLFEN_SOURCE_DIR);
    Run run;
    const auto start = Clock::now();
    if (posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(run.pid, &status, 0, &usage) == run.pid) {
            run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.cpuMs = (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3 +
                        (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            run.pageFaults = double(usage.ru_minflt + usage.ru_majflt);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The client as a device has it installed: a copy of the build's program, made once per run. The
// file the linker has just written starts measurably slower here (about 1.5 ms of CPU more for the
// same bytes), which an installed copy does not show.
std::string Install(const fs::path& program, const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / ("quillfen-installed-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path copy = folder / name;
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    ::sync();
    static const bool cleanup = [] {
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("quillfen-installed-" + std::to_string(::getpid())), ec);
        });
        return true;
    }();
    (void)cleanup;
    return copy.string();
}

std::string Client() {
    static const std::string installed = Install(fs::path(QUILLFEN_BINARY_DIR) / "quillfen", "quillfen");
    return installed;
}

std::vector<std::string> ClientArgs(const fs::path& home, const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--settings", std::string(QUILLFEN_SOURCE_DIR) + "/data/settings",
                                     "--home",     home.string(),
                                     "--log",      "/dev/null",
                                     "--fast"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Time-stamp counter ticks per millisecond, measured against the steady clock.
double TicksPerMs() {
#if defined(__x86_64__)
    const auto t0 = Clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const unsigned long long c1 = __rdtsc();
    return double(c1 - c0) / std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
#else
    return 0;
#endif
}

// Milliseconds the dynamic loader spent on one start of the client, from its own statistics.
double LoaderMs(const fs::path& home, double ticksPerMs) {
    const std::string out = (fs::temp_directory_path() / "quillfen-loader").string();
    const Run run = Spawn(Client(), ClientArgs(home, {"--frames", "1"}),
                          {"LD_DEBUG=statistics", "LD_DEBUG_OUTPUT=" + out});
    const std::string file = out + "." + std::to_string(run.pid); // the loader adds the process id
    double cycles = 0;
    std::ifstream in(file);
    const std::string key = "total startup time in dynamic loader:";
    for (std::string line; std::getline(in, line);) {
        if (auto at = line.find(key); at != std::string::npos) {
            cycles = std::strtod(line.c_str() + at + key.size(), nullptr);
        }
    }
    std::error_code ec;
    fs::remove(file, ec);
    return ticksPerMs > 0 ? cycles / ticksPerMs : 0;
}

// Exec of the client to the end of its first frame.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const double ticksPerMs = TicksPerMs();
    std::vector<double> cpu, wall, loader, floor;
    for (auto _ : state) {
        const fs::path home = FreshHome();
        const Run run = Spawn(Client(), ClientArgs(home, {"--frames", "1"}));
        if (run.status != 0) {
            state.SkipWithError("the client did not run its frame");
        }
        cpu.push_back(run.cpuMs);
        wall.push_back(run.wallMs);
        state.PauseTiming();
        loader.push_back(LoaderMs(home, ticksPerMs));
        floor.push_back(Spawn("/bin/true", {}).cpuMs);
        fs::remove_all(home);
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = Median(cpu);
    state.counters["wall_ms"] = Median(wall);
    state.counters["loader_ms"] = Median(loader);
    state.counters["true_cpu_ms"] = Median(floor);
}

// Exec of the client to "session READY", cold and warm, with the first frame and the plain
// floor of its tables interleaved.
void BM_ProcessStartToReady(benchmark::State& state) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    const std::vector<std::string> untilReady = {"--server", server.Url(), "--until", "session READY"};
    const fs::path warmHome = FreshHome();
    Spawn(Client(), ClientArgs(warmHome, untilReady)); // the device's first start
    std::vector<double> coldCpu, coldWall, warmCpu, warmWall, firstCpu, plain;
    for (auto _ : state) {
        const fs::path home = FreshHome();
        const Run cold = Spawn(Client(), ClientArgs(home, untilReady));
        const Run warm = Spawn(Client(), ClientArgs(warmHome, untilReady));
        if (cold.status != 0 || warm.status != 0) {
            state.SkipWithError("READY never came");
        }
        state.PauseTiming();
        const fs::path firstHome = FreshHome();
        firstCpu.push_back(Spawn(Client(), ClientArgs(firstHome, {"--frames", "1"})).cpuMs);
        double tables = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home / "Contents", ec)) {
            if (entry.path().extension() == ".zip") {
                tables += PlainTables::Seconds(entry.path().string());
            }
        }
        plain.push_back(tables * 1000.0);
        fs::remove_all(home);
        fs::remove_all(firstHome);
        state.ResumeTiming();
        coldCpu.push_back(cold.cpuMs);
        coldWall.push_back(cold.wallMs);
        warmCpu.push_back(warm.cpuMs);
        warmWall.push_back(warm.wallMs);
    }
    fs::remove_all(warmHome);
    state.counters["first_frame_cpu_ms"] = Median(firstCpu);
    state.counters["cold_cpu_ms"] = Median(coldCpu);
    state.counters["cold_wall_ms"] = Median(coldWall);
    state.counters["warm_cpu_ms"] = Median(warmCpu);
    state.counters["warm_wall_ms"] = Median(warmWall);
    state.counters["tables_plain_ms"] = Median(plain);
}

// Runs fn with the calling thread pinned to one core, so that a child spawned from it starts
// there (a child takes its affinity from the thread that spawns it; the in-process server's
// threads keep theirs). The core is QUILLFEN_BENCH_CORE, else the last one this process may use.
template <class Fn>
auto Pinned(Fn&& fn) {
    cpu_set_t before;
    CPU_ZERO(&before);
    sched_getaffinity(0, sizeof before, &before);
    int core = -1;
    if (const char* wanted = std::getenv("QUILLFEN_BENCH_CORE")) {
        core = std::atoi(wanted);
    } else {
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &before)) {
                core = c;
            }
        }
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    sched_setaffinity(0, sizeof one, &one);
    auto result = fn();
    sched_setaffinity(0, sizeof before, &before);
    return result;
}

double Best(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// The start-up's figures as its targets state them, each child pinned to one core: the CPU of a
// new player's client to "session READY" (best of five cold starts), the wall time of a one-frame
// process (best of ten), and static set-up: what a run that ends in its command line (--help)
// costs beyond /bin/true, that is exec, the loader and the static initialisers; beside them the
// median page faults of the READY and one-frame starts (ready_page_faults, first_frame_page_faults). With
// QUILLFEN_BASELINE_CLIENT naming another build of the client, that one runs interleaved with this
// one and its figures come as baseline_*, so that a change is measured before and after side by
// side on the same machine.
struct Targets {
    std::vector<double> readyCpu, frameWall, frameCpu, help, readyFaults, frameFaults;
};

void RunTargetsOnce(const std::string& client, const std::vector<std::string>& untilReady, int i, Targets& t,
                    benchmark::State& state) {
    if (i < 5) {
        const fs::path home = FreshHome();
        const Run cold = Pinned([&] { return Spawn(client, ClientArgs(home, untilReady)); });
        if (cold.status != 0) {
            state.SkipWithError("READY never came");
        }
        t.readyCpu.push_back(cold.cpuMs);
        t.readyFaults.push_back(cold.pageFaults);
        fs::remove_all(home);
    }
    const fs::path home = FreshHome();
    const Run frame = Pinned([&] { return Spawn(client, ClientArgs(home, {"--frames", "1"})); });
    if (frame.status != 0) {
        state.SkipWithError("the client did not run its frame");
    }
    t.frameWall.push_back(frame.wallMs);
    t.frameCpu.push_back(frame.cpuMs);
    t.frameFaults.push_back(frame.pageFaults);
    fs::remove_all(home);
    t.help.push_back(Pinned([&] { return Spawn(client, {"--help"}); }).cpuMs);
}

void ReportTargets(benchmark::State& state, const std::string& prefix, const Targets& t, double floor) {
    state.counters[prefix + "ready_cpu_ms"] = Best(t.readyCpu);
    state.counters[prefix + "first_frame_wall_ms"] = Best(t.frameWall);
    state.counters[prefix + "first_frame_cpu_ms"] = Best(t.frameCpu);
    state.counters[prefix + "static_setup_ms"] = std::max(0.0, Best(t.help) - floor);
    // Page faults of the same starts (medians): on this kind of machine each costs a few
    // microseconds, a large part of a start's kernel time.
    state.counters[prefix + "ready_page_faults"] = Median(t.readyFaults);
    state.counters[prefix + "first_frame_page_faults"] = Median(t.frameFaults);
}

void BM_ProcessStartupTargets(benchmark::State& state) {
    Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
    options.logRequests = false;
    Testing::TestDevserver server(options);
    const std::vector<std::string> untilReady = {"--server", server.Url(), "--until", "session READY"};
    const char* wanted = std::getenv("QUILLFEN_BASELINE_CLIENT");
    // Installed the same way as the client measured beside it.
    const std::string baselineClient = wanted && *wanted ? Install(wanted, "quillfen-baseline") : std::string();
    Targets current, baseline;
    std::vector<double> floor;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            RunTargetsOnce(Client(), untilReady, i, current, state);
            if (!baselineClient.empty()) {
                RunTargetsOnce(baselineClient, untilReady, i, baseline, state);
            }
            floor.push_back(Pinned([&] { return Spawn("/bin/true", {}); }).cpuMs);
        }
    }
    ReportTargets(state, "", current, Best(floor));
    if (!baselineClient.empty()) {
        ReportTargets(state, "baseline_", baseline, Best(floor));
    }
}

} // namespace process

} // namespace

BENCHMARK(process::BM_ProcessStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(process::BM_ProcessStartToReady)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(process::BM_ProcessStartupTargets)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
