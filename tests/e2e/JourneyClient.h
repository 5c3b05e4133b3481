// One run of the client against a devserver, in this process: the connect scene's road with the
// journey log collected.
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/Journey.h"
#include "engine/Scene.h"
#include "engine/WebRequest.h"
#include "engine/testing/World.h"
#include "session/ConnectScreenController.h"
#include "session/SessionManager.h"
#include "support/TestDevserver.h"

namespace E2e {

namespace fs = std::filesystem;

// A device's data folder of its own under the system's temporary folder, removed with the object.
class TempHome {
public:
    explicit TempHome(const std::string& prefix) {
        std::random_device random;
        path = fs::temp_directory_path() / (prefix + std::to_string(random()));
        fs::create_directories(path);
    }
    ~TempHome() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    fs::path path;
};

// One run of the client on a device whose data folder is home.
class ClientRun {
public:
    ClientRun(const std::filesystem::path& home, const std::string& serverUrl) {
        Testing::PrepareClientRun(home.string(), serverUrl);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { journey.push_back(line); });
        for (const char* name : {"FrontEndScene", "BattleScene", "AppReloadScene"}) {
            world.AddScene(name, [](Engine::Scene&) {});
        }
        world.AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        world.LoadSceneNow("ConnectScene");
    }
    ~ClientRun() {
        Engine::Journey::lineLogged().Unsubscribe(token);
        Engine::Http::Shutdown();
    }
    SessionManager* Manager() { return SessionManager::HasInstance() ? SessionManager::Instance() : nullptr; }
    bool Journeyed(const std::string& line) const {
        return std::find(journey.begin(), journey.end(), line) != journey.end();
    }
    bool Popup(const std::string& title) const { return Journeyed("popup \"" + title + "\""); }
    // The connection error, whatever language its title is in.
    bool ConnectionError() const {
        return std::any_of(journey.begin(), journey.end(), [](const std::string& l) {
            return l.starts_with("popup ") && l.find("DATA ERROR") == std::string::npos;
        });
    }
    std::string ActiveScene() const {
        const Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : std::string();
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    bool StepUntilReady() {
        return StepUntil([this] { return Manager() && Manager()->IsReady(); });
    }

    Engine::Testing::World world;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

} // namespace E2e
