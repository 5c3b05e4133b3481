// Cost of dressing character models: one superstar for the roster stand (uniform, body,
// accessories, lettering read back, decal, merge) and the ten players of a match through the
// battle driver's whole set-up, on models and packages made in code.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/CostumeTesting.h"
#include "characters/visuals/ModelTesting.h"
#include "characters/visuals/components/BasketballCourt.h"
#include "characters/visuals/costume/CostumeControllerBattle.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

// Times two ways of dressing models, stepping the world by hand so that the routines they start
// can finish inside the loop. The first benchmark calls the CostumeController's steps one after
// another on a single model, waiting for the texture read back before the decal step. The second
// starts the battle driver's one set-up routine for ten models and steps until it ends. Both turn
// the default logger off for the run and on again afterwards, and destroy their models in each
// pass so that these do not pile up.
void BM_DressRosterModel(benchmark::State& state) {
    Engine::Testing::World world;
    Engine::Debug::defaultLogger().logEnabled = false;
    CostumeTesting::Device device(false, false);
    auto* controller = Engine::GameObject::Create("Costumes")->AddComponent<CostumeController>();
    CostumeTesting::Stage stage(controller);
    stage.SharedBody();
    UniformPackageBundle& team = stage.Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
    auto character = std::make_shared<CharacterItem>();
    for (auto _ : state) {
        Engine::GameObject* model = ModelTesting::Model("Model");
        controller->SetupUniformSingle(character.get(), model, team, BodyThicknessType::Normal);
        // The same list goes to the accessory step and the body step, so both work from the same
        // set of worn items.
        const std::optional<std::vector<std::string>> worn = std::vector<std::string>{"Wrist", "ArmWrap_L"};
        controller->SetupAccSingle(character.get(), model, team, BodyThicknessType::Normal, worn);
        controller->SetupBodySingle(character.get(), model, team, BodyThicknessType::Normal, worn);
        controller->LoadUniformRenderSpace(team, character.get());
        // The callback holds references to this flag and to team. The loop below is left only once
        // the callback has run, so both are still alive when it writes to them.
        bool read = false;
        controller->StartRoutine(controller->toTexture2DCo(character.get(), [&](auto texture) {
            // Replaces the list instead of adding to it, so the package holds one texture however
            // many passes have run.
            team.PreGeneratedTextures = {texture};
            read = true;
        }));
        while (!read) {
            world.Step();
        }
        controller->AssignDecalToPlayer(model, team, 0);
        controller->CombineMesheSingle(model, &team);
        CostumeController::RemoveHiddenMeshSingle(model);
        CostumeController::PushToGPU(model);
        // Pairs with LoadUniformRenderSpace above for the same character, so each pass begins with
        // a fresh load.
        controller->UnloadUniformRenderSpace(character.get());
        Engine::Object::Destroy(model);
        world.Step();
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_DressRosterModel)->Unit(benchmark::kMillisecond);

void BM_DressBattleTeams(benchmark::State& state) {
    Engine::Testing::World world;
    Engine::Debug::defaultLogger().logEnabled = false;
    CostumeTesting::Device device(false, false);
    ModelTesting::TeamsGame game;
    auto* models = Engine::GameObject::Create("Court")->AddComponent<BattleCharacterController>();
    std::vector<PlayerState*> players;
    // i / 5 puts players 0 to 4 on team 0 and 5 to 9 on team 1, the same two indices the stage is
    // given packages for below.
    for (int i = 0; i < 10; ++i) {
        players.push_back(&game.Add(i / 5, std::make_shared<CharacterItem>()));
    }
    for (auto _ : state) {
        // The driver, the packages and the models are made afresh with the clock stopped; the
        // players and the court controller carry over from pass to pass.
        state.PauseTiming();
        auto* driver = Engine::GameObject::Create("Costumes")->AddComponent<CostumeControllerBattle>();
        CostumeTesting::Stage stage(driver);
        stage.SharedBody();
        stage.Team(0, "Uniform_Home", {"Uniform_Home_Uniform_Normal", "", ""});
        stage.Team(1, "Uniform_Away", {"Uniform_Away_Uniform_Normal", "", ""});
        std::vector<Engine::GameObject*> made;
        for (PlayerState* player : players) {
            made.push_back(ModelTesting::Model("Player"));
            // The player's entry still refers to the model of the previous pass, which has been
            // destroyed, so it is pointed at the new one before the set-up starts.
            models->models[player].Reset(made.back()->AddComponent<CharacterModelScript>());
        }
        driver->isCharacterODBDone = true;
        state.ResumeTiming();
        Engine::RoutineHandle setup = driver->StartRoutine(driver->SetupUniformToAll());
        // The routine moves on as the world steps, so the measured time is that of whole frames up
        // to the one in which it ends.
        while (setup.IsRunning()) {
            world.Step();
        }
        state.PauseTiming();
        for (Engine::GameObject* model : made) {
            Engine::Object::Destroy(model);
        }
        Engine::Object::Destroy(driver->gameObject());
        world.Step();
        // The clock has to run again before the body ends, because the next pass opens with
        // PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_DressBattleTeams)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
