// Reading object templates out of a bundle and making a copy of each: a bundle of 1,000 small
// templates (an audio source, a child, a few fields) opened, every template built by the
// component factory and instantiated into the scene. Reports templates per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/Bundle.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/objects/Object.h"
#include "engine/objects/Resources.h"
#include "engine/testing/World.h"

namespace {

// Templates in the bundle and copies made per iteration; the rate at the end multiplies by it, so
// the two stay in step.
constexpr int kTemplates = 1000;

// Appends each entry's path to paths in packing order, from effect0 to effect999, so the caller
// can load by the same strings the bundle was packed with.
std::vector<std::uint8_t> TemplateBundle(std::vector<std::string>& paths) {
    std::vector<Engine::AssetBundle::PackEntry> entries;
    for (int i = 0; i < kTemplates; ++i) {
        std::string path = "assets/_hirez/resources/fx/effect" + std::to_string(i) + ".prefab";
        std::string doc = R"({"name": "Effect)" + std::to_string(i) +
                          R"(", "transform": {"position": [0, 1, 0]},
            "components": [{"type": "Engine.AudioSource", "fields": {"volume": 0.5, "loop": true}}],
            "children": [{"name": "Glow", "tag": "DestroyInLow"}]})";
        entries.push_back({path, Engine::AssetKind::Template, doc});
        paths.push_back(path);
    }
    return Engine::AssetBundle::Pack("qf_effects", entries);
}

void BM_LoadAndInstantiateTemplates(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    std::vector<std::string> paths;
    // Packed once before the timed loop, so building the JSON texts and packing them stay out of
    // the figure.
    const std::vector<std::uint8_t> bytes = TemplateBundle(paths);
    Engine::Testing::World world;
    for (auto _ : state) {
        // Opened anew in each iteration, so the cost of opening the bundle is part of the measured
        // time.
        auto bundle = Engine::AssetBundle::FromBytes(bytes);
        std::vector<Engine::GameObject*> copies;
        copies.reserve(paths.size());
        for (const std::string& path : paths) {
            auto asset = bundle->LoadAsset<Engine::TemplateAsset>(path);
            copies.push_back(Engine::Instantiate(asset->root.Get()));
        }
        benchmark::DoNotOptimize(copies.data());
        // Teardown runs with the timer stopped; the copies go before their bundle is unloaded, and
        // the next iteration starts without them.
        state.PauseTiming();
        for (Engine::GameObject* go : copies) {
            Engine::Object::DestroyImmediate(go);
        }
        bundle->Unload(true);
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time: 10 iterations make 10,000 templates, which
    // over 0.5 s gives 20,000 per second.
    state.counters["templates_per_second"] =
        benchmark::Counter(double(state.iterations()) * kTemplates, benchmark::Counter::kIsRate);
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_LoadAndInstantiateTemplates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
