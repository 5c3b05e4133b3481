// Loading the whole blueprint zip through the table loading manager, next to the raw work it
// cannot avoid: opening the zip, inflating every entry and parsing its JSON. Two floors are
// measured in the same run, interleaved with the loads: "raw" through the project's own zip and
// JSON readers (the texts read row by row, as the tables read them), "plain" with the libraries alone (zlib's inflate, boost::json::parse into a
// monotonic buffer; PlainTables.h), and "simdjson" with zlib's inflate and simdjson's parser
// (SimdTables.h). "ratio" is load time over the raw floor, "plain_ratio" over the plain one and
// simdjson_ratio_sample or simdjson_ratio_100x over the simdjson one, for the sample set (rows:1)
// and for a set made from it with every table's rows repeated a hundred times (rows:100). Every time is the thread's CPU time, so that other work on
// a busy machine does not stretch one side of a ratio.
#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <string_view>

#include "PlainTables.h"
#include "SimdTables.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/BlueprintPacker.h"
#include "core/data/LoadingManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/platform/Zip.h"
#include "engine/testing/World.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/SessionManager.h"

namespace {

std::string Blueprints() {
    std::string path = QUILLFEN_SOURCE_DIR;
    path += "/data/blueprints";
    return path;
}

// The sample entries with each list's rows repeated, but for the entries named in kept (tables in
// which a repeated row is a data error: a parameter or a pair named twice) and texts that are no
// list.
Engine::Zip::Entries Scaled(const Engine::Zip::Entries& entries, int times,
                            const std::set<std::string>& kept) {
    if (times == 1) {
        return entries;
    }
    Engine::Zip::Entries out;
    for (const auto& [name, text] : entries) {
        auto value = Engine::Json::TryParse(text);
        if (!value || !value->is_array() || kept.count(name)) {
            out.emplace_back(name, text);
            continue;
        }
        Engine::Json::Array rows;
        for (int i = 0; i < times; ++i) {
            for (const auto& row : value->get_array()) {
                rows.push_back(row);
            }
        }
        out.emplace_back(name, Engine::Json::Write(Engine::Json::Value(std::move(rows))));
    }
    return out;
}

// Seconds to open the zip, inflate every entry and parse its text, once.
double RawSeconds(const std::string& zip, const Engine::Zip::Entries& entries) {
    const double start = PlainTables::ThreadCpuSeconds();
    auto archive = Engine::Zip::Archive::Open(zip);
    for (const auto& entry : entries) {
        std::optional<std::string> text = archive->Read(entry.first);
        // Row by row, as the tables read their texts.
        std::size_t rows = 0;
        benchmark::DoNotOptimize(Engine::Json::ReadRows(
            text.value_or(""), [&](const Engine::Json::Value&, std::size_t) { ++rows; }));
        benchmark::DoNotOptimize(rows);
    }
    return PlainTables::ThreadCpuSeconds() - start;
}

void BM_LoadAllTables(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    const int times = static_cast<int>(state.range(0));
    const Engine::Zip::Entries sample = OrvCore::BlueprintPacker::Collect(Blueprints());
    std::set<std::string> kept;
    Engine::Zip::Entries entries = Scaled(sample, times, kept);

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
    auto* downloader = root->AddComponent<OrvCore::QFAssetBundleDownloader>();
    GameSegmentationManager::Instance().IsReady = true;
    // A table that refuses the repeated rows keeps its sample rows: each load that stops names the
    // table it stopped on.
    for (int round = 0; times > 1 && round < 64; ++round) {
        bool finished = false;
        loading->StartRoutine(loading->LoadAll([&] { finished = true; }));
        world.StepUntil([&] { return finished || loading->WasInterrupted(); }, 2000);
        loading->UnloadAll();
        session->UnloadBlueprint();
        const std::string why = downloader->Messages().empty() ? "" : downloader->Messages().back().body;
        const std::size_t at = why.rfind("Blueprints/");
        if (finished || at == std::string::npos ||
            !kept.insert("blueprints/" + why.substr(at + std::string_view("Blueprints/").size())).second) {
            break;
        }
        entries = Scaled(sample, times, kept);
        Engine::Zip::Write(zip, entries);
    }
    std::size_t bytes = 0;
    for (const auto& entry : entries) {
        bytes += entry.second.size();
    }

    double load = 0;
    double raw = 0;
    double plain = 0;
    double simd = 0;
    int tables = 0;
    for (auto _ : state) {
        bool finished = false;
        const double start = PlainTables::ThreadCpuSeconds();
        loading->StartRoutine(loading->LoadAll([&] { finished = true; }));
        world.StepUntil([&] { return finished; }, 2000);
        load += PlainTables::ThreadCpuSeconds() - start;
        if (!finished) {
            const std::string why = downloader->Messages().empty() ? "" : downloader->Messages().back().body;
            state.SkipWithError(("the data set did not load: " + why).c_str());
            break;
        }
        tables = loading->totalLoadProgress();
        state.PauseTiming();
        loading->UnloadAll();
        session->UnloadBlueprint();
        // Interleaved with the loads, so that both see the same machine.
        raw += RawSeconds(zip, entries);
        plain += PlainTables::Seconds(zip);
        simd += SimdTables::Seconds(zip);
        state.ResumeTiming();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1;
    state.counters["tables"] = tables;
    state.counters["unscaled_tables"] = static_cast<double>(kept.size());
    state.counters["json_kB"] = static_cast<double>(bytes) / 1024.0;
    state.counters["raw_ms"] = raw / n * 1000.0;
    state.counters["load_ms"] = load / n * 1000.0;
    state.counters["plain_ms"] = plain / n * 1000.0;
    state.counters["ratio"] = raw > 0 ? load / raw : 0;
    state.counters["plain_ratio"] = plain > 0 ? load / plain : 0;
    state.counters["simdjson_ms"] = simd / n * 1000.0;
    state.counters[times == 1 ? "simdjson_ratio_sample" : "simdjson_ratio_" + std::to_string(times) + "x"] =
        simd > 0 ? load / simd : 0;
    GameSegmentationManager::Destroy();
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_LoadAllTables)->ArgName("rows")->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
