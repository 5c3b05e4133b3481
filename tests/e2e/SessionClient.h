// One run of the client, in this process, against a test's development server: the connect
// scene with its managers on a virtual clock, and the journey lines it logs.
#pragma once
#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/LoadingManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/KQDisconnectIndicator.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/StubMatch.h"
#include "support/TestDevserver.h"
#include "tutorial/TutorialController.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace E2e {

namespace fs = std::filesystem;

// The popups and the server-wait indicators the game keeps for the whole run.
inline void AddRunManagers() {
    auto* root = Engine::GameObject::Create("PersistentManagers");
    Engine::DontDestroyOnLoad(root);
    PopupLayouts::BuildSimplePopup(root->transform());
    KQWaitIndicator::Build(root->transform());
    Engine::GameObject::Create("KQDisconnectIndicator", root->transform())
        ->AddComponent<KQDisconnectIndicator>();
}

// One run of the client on a device whose data folder is home.
class ClientRun {
public:
    ClientRun(const fs::path& home, const std::string& serverUrl) {
        Testing::PrepareClientRun(home.string(), serverUrl);
        token = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
        for (const char* name : {"FrontEndScene", "AppReloadScene"}) {
            world.AddScene(name, [](Engine::Scene&) {});
        }
        // A match that starts as soon as the loading screen hands the battle scene over.
        world.AddScene("BattleScene", [](Engine::Scene&) { Testing::BuildStubMatch(); });
        world.AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        // The camera popups are shown with, which the connect screen waits for before it hands over.
        Engine::DontDestroyOnLoad(Engine::GameObject::Create("PopupCamera"));
        // The tutorial controller, which the hand-over waits for, lives for the run as well.
        Engine::GameObject* tutorial = Engine::GameObject::Create("TutorialController");
        Engine::DontDestroyOnLoad(tutorial);
        tutorial->AddComponent<TutorialController>();
        // The front end is reached through the loading screen.
        world.AddScene("LoadingScreen", [](Engine::Scene&) {
            Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
        });
        world.LoadSceneNow("ConnectScene");
    }
    ~ClientRun() {
        // The tables outlive the run's scenes; a later run in this process loads its own data.
        if (OrvCore::LoadingManager::HasInstance()) {
            OrvCore::LoadingManager::Instance()->UnloadAll();
        }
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
    // Loaded, also as a scene added to the loading screen.
    static bool Loaded(std::string_view name) {
        return Engine::SceneManager::GetSceneByName(name) != nullptr;
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntilServed(world, done); }
    bool StepUntilReady() {
        return StepUntil([this] { return Manager() && Manager()->IsReady(); });
    }

    Engine::Testing::World world;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

// A fresh device folder and a development server for each test.
class SessionRunTest : public ::testing::Test {
protected:
    SessionRunTest() {
        std::random_device random;
        home = fs::temp_directory_path() / ("quillfen-session-" + std::to_string(random()));
        fs::create_directories(home);
    }
    ~SessionRunTest() override {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    Testing::TestDevserver server;
    fs::path home;
};

} // namespace E2e
