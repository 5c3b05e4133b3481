// A world with the game's scene list, each scene made by a builder the test may replace, and the
// process-wide start-up state put back before every test.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "campaign/tables/LeagueDataManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "content/OrvOBBDownloader.h"
#include "core/OrvLogger.h"
#include "core/OrvSceneManager.h"
#include "core/PersistentObject.h"
#include "core/SceneFlowManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "navigation/loading/LoadingScreenController.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "store/ads/QFAdsManager.h"
#include "ui/input/InputLock.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace StartupTesting {

using Scene = OrvCore::SceneFlowManager::Scene;

struct OneShot : Engine::Behaviour {
    std::function<void()> fn;
    void Update() override {
        if (fn) {
            std::exchange(fn, nullptr)();
        }
        Destroy(gameObject());
    }
};

class StartupWorld : public ::testing::Test {
protected:
    StartupWorld() {
        OrvLogger::ResetForTests();
        OrvCore::PersistentObject::ResetForTests();
        Engine::Platform::ResetForTests();
        OrvOBBDownloader::fetchOverride = {};
        LoadingScreenController::waitShowCount = 0;
        InputLock::ForceUnlock();
        QFAdsManager::requested.clear();
        GameSegmentationManager::Instance().AdvertPlacements.clear();
        journeyToken_ = Engine::Journey::lineLogged().Subscribe(
            [this](const std::string& line) { journey.push_back(line); });
    }
    ~StartupWorld() override {
        Engine::Journey::lineLogged().Unsubscribe(journeyToken_);
        // The start-up scene installs the logger, which keeps the log handler it replaced.
        OrvLogger::ResetForTests();
        OrvOBBDownloader::fetchOverride = {};
        Engine::Platform::ResetForTests();
        InputLock::ForceUnlock();
    }

    // The game's scenes in build order; a scene without a builder is empty.
    void RegisterScenes(std::map<std::string, Engine::SceneBuilder> builders = {}) {
        for (const char* name : {"AppReloadScene", "AssetLoaderScene", "StartUpScene", "LoadingScreen",
                                 "ConnectScene", "FrontEndScene", "BattleScene"}) {
            world.AddScene(name, builders.count(name) ? builders[name] : Engine::SceneBuilder{});
        }
    }

    // Runs fn inside the next frame, as game code calls the scene flow.
    void DuringNextFrame(std::function<void()> fn) {
        auto* go = Engine::GameObject::Create("DuringNextFrame");
        Engine::DontDestroyOnLoad(go);
        go->AddComponent<OneShot>()->fn = std::move(fn);
        world.Step();
    }

    OrvCore::SceneFlowManager& Flow() { return *OrvCore::SceneFlowManager::Instance(); }
    OrvSceneManager& Loader() { return *OrvSceneManager::Instance(); }

    bool IsOpen(const std::string& name) const {
        Engine::Scene* scene = Engine::SceneManager::GetSceneByName(name);
        return scene && scene->isLoaded();
    }
    // The scene lines of the journey log, in order.
    std::vector<std::string> ScenesLoaded() const {
        std::vector<std::string> out;
        for (const std::string& line : journey) {
            if (line.rfind("scene ", 0) == 0) {
                out.push_back(line.substr(6));
            }
        }
        return out;
    }

    Engine::Testing::World world;
    std::vector<std::string> journey;

private:
    Engine::SubscriptionToken journeyToken_ = 0;
    // The app logs a journey line per loaded scene; the tests read the same lines.
    Engine::SubscriptionToken sceneToken_ = Engine::SceneManager::sceneLoaded().Subscribe(
        [](Engine::Scene* scene, Engine::LoadSceneMode) { Engine::Journey::Log("scene " + scene->name()); });
};

// A quest table of one quest in a league table of that one league, for as long as the object
// lives; the quest, or nullptr when it could not be read.
class OneQuestOfALeague {
public:
    OneQuestOfALeague(const std::string& questId, const std::string& leagueId) {
        LeagueDataManager::Instance().Unload();
        LeagueDataManager::Instance().Load("[{\"ID\": \"" + leagueId + "\"}]");
        QuestDataManager::Instance().Unload();
        QuestDataManager::Instance().Load("[{\"QuestID\": \"" + questId + "\", \"a0\": \"" + leagueId + "\"}]");
        quest = QuestDataManager::Instance().GetData(questId, true);
    }
    ~OneQuestOfALeague() {
        QuestDataManager::Instance().Unload();
        LeagueDataManager::Instance().Unload();
    }
    QuestData* quest = nullptr;
};

} // namespace StartupTesting
