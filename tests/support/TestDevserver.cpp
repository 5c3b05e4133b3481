#include "support/TestDevserver.h"

#include "engine/Application.h"
#include "engine/SettingsStore.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"

#include <chrono>
#include <thread>

#include "engine/testing/World.h"

namespace Testing {

TestDevserver::TestDevserver() : TestDevserver(DefaultOptions()) {}

TestDevserver::TestDevserver(Devserver::ServerOptions options) : server_(std::move(options)) {
    server_.Start();
}

TestDevserver::~TestDevserver() {
    server_.Stop();
}

Devserver::ServerOptions TestDevserver::DefaultOptions() {
    Devserver::ServerOptions options;
    options.dataDir = DataDir();
    return options;
}

std::string TestDevserver::DataDir() {
    return std::string(QUILLFEN_SOURCE_DIR) + "/data";
}

void PrepareClientRun(const std::string& home, const std::string& serverUrl) {
    Engine::Application::SetPersistentDataPath(home);
    Engine::SettingsStore::Reload();
    OrvCore::HXSettings::Init(TestDevserver::DataDir() + "/settings");
    OrvCore::HXSettings::OverrideServerUrl(serverUrl);
    GameSegmentationManager::Instance().ResetIsReady();
    OrvCore::KQMultiplayer::Reset();
}

bool StepUntilServed(Engine::Testing::World& world, const std::function<bool()>& done) {
    return world.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return done();
        },
        5000);
}

} // namespace Testing
