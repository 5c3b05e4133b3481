// Message dispatch through the bus: replies of many typed messages queued as the transport's
// envelope step queues them, then dispatched on the main thread to the handler of each type.
#include <benchmark/benchmark.h>

#include "engine/objects/GameObject.h"
#include "engine/util/Json.h"
#include "engine/testing/World.h"
#include "server/bus/KQMultiplayer.h"

namespace {

// One reply of `perReply` messages of eight types, each with a small payload.
Engine::Json::Array MakeReply(int perReply) {
    Engine::Json::Array list;
    for (int i = 0; i < perReply; ++i) {
        Engine::Json::Array message;
        message.emplace_back(3400 + i % 8);
        message.emplace_back(0);
        message.emplace_back(i);
        message.emplace_back("payload");
        list.emplace_back(std::move(message));
    }
    return list;
}

// 1,000 replies of 1,000 messages: 1,000,000 messages per iteration.
void BM_DispatchMillion(benchmark::State& state) {
    Engine::Testing::World world;
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    long long handled = 0;
    for (int t = 0; t < 8; ++t) {
        bus->AddCommMessageHandlerAction(std::to_string(3400 + t), [&](const std::string&, OrvCore::MessageCursor c) {
            handled += c.Current() ? 1 : 0;
        });
    }
    const int replies = 1000;
    const int perReply = 1000;
    const Engine::Json::Array reply = MakeReply(perReply);
    Engine::Debug::SetLogFile("/dev/null");
    for (auto _ : state) {
        for (int r = 0; r < replies; ++r) {
            OrvCore::KQMultiplayer::AddMultiplayerCallback([](bool, const Engine::Json::Object*) {}, reply, true);
        }
        bus->ProcessQueues();
    }
    state.SetItemsProcessed(state.iterations() * replies * perReply);
    state.counters["messages_per_second"] =
        benchmark::Counter(double(state.iterations()) * replies * perReply, benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(handled);
}
BENCHMARK(BM_DispatchMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
