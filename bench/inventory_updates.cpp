// Inventory updates through the bus: 100,000 full updates (9001) of balances and poster counts,
// each read whole, checked and applied to the resource section.
#include <benchmark/benchmark.h>

#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/testing/World.h"
#include "server/bus/KQMultiplayer.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"

namespace {

// Hands prepared replies to the message bus and times that together with the ProcessQueues call
// that follows. A message is an array of the code 9001, a zero and an object with a Currency and a
// Poster section, whose ids match the rows loaded into the tables at the start of the benchmark.
// All 100 replies of 1,000 messages are built before the loop and passed again in every iteration,
// so building the JSON is not measured.
Engine::Json::Array MakeUpdate(int i) {
    Engine::Json::Object currency;
    // The values depend on i so that neighbouring updates differ: i = 60 gives SoftCurrency 1060,
    // HardCurrency 10, HealthPack [0, 0] and four of Poster_1. SoftCurrency changes with every
    // update, even where it wraps from 1499 to 1000.
    currency["SoftCurrency"] = 1000 + i % 500;
    currency["HardCurrency"] = i % 50;
    currency["HealthPack"] = Engine::Json::Array{i % 10, 0};
    Engine::Json::Object posters;
    posters["Poster_1"] = i % 7;
    Engine::Json::Object update;
    update["Currency"] = std::move(currency);
    update["Poster"] = std::move(posters);
    Engine::Json::Array message;
    message.emplace_back(9001);
    message.emplace_back(0);
    message.emplace_back(std::move(update));
    return message;
}

void BM_InventoryUpdates(benchmark::State& state) {
    Engine::Testing::World world;
    Engine::Debug::SetLogFile("/dev/null");
    // The tables are shared instances, so each is emptied before it gets its few rows. Character_1
    // is the character that the poster row below unlocks.
    CharacterDataManager::Instance().Unload();
    CharacterDataManager::Instance().Load(std::string(R"([{"ID": "Character_1"}])"));
    CurrencyDataManager::Instance().Unload();
    CurrencyDataManager::Instance().Load(
        std::string(R"([{"CurrencyID": "SoftCurrency"}, {"CurrencyID": "HardCurrency"},
        {"CurrencyID": "HealthPack", "CurrencyCategory": "HealthPack"}])"));
    PosterDataManager::Instance().Unload();
    PosterDataManager::Instance().Load(
        std::string(R"([{"PosterID": "Poster_1", "WrestlerToUnlock": "Character_1"}])"));
    auto* root = Engine::GameObject::Create("managers");
    auto* bus = Engine::GameObject::Create("bus", root->transform())->AddComponent<OrvCore::KQMultiplayer>();
    auto* holder = Engine::GameObject::Create("player", root->transform())->AddComponent<PlayerInfoScript>();
    constexpr int kUpdates = 100000;
    constexpr int kPerReply = 1000;
    std::vector<Engine::Json::Array> replies;
    for (int r = 0; r < kUpdates / kPerReply; ++r) {
        Engine::Json::Array reply;
        for (int i = 0; i < kPerReply; ++i) {
            // The index runs on across replies: reply 99 ends with 99 * 1000 + 999 = 99,999.
            reply.emplace_back(MakeUpdate(r * kPerReply + i));
        }
        replies.push_back(std::move(reply));
    }
    for (auto _ : state) {
        for (const auto& reply : replies) {
            OrvCore::KQMultiplayer::AddMultiplayerCallback([](bool, const Engine::Json::Object*) {}, reply,
                                                           true);
        }
        bus->ProcessQueues();
    }
    // Uses a balance from the player's resource section, the place the updates are meant to end up
    // in.
    benchmark::DoNotOptimize(holder->SaveData.ResourceData.SoftCurrency());
    state.SetItemsProcessed(state.iterations() * kUpdates);
    // kIsRate divides the total by the measured time; three iterations count as 300,000 updates.
    state.counters["updates_per_second"] =
        benchmark::Counter(double(state.iterations()) * kUpdates, benchmark::Counter::kIsRate);
}
// Fixed at three passes, as one pass is already 100,000 updates, instead of letting the library
// pick a number.
BENCHMARK(BM_InventoryUpdates)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
