#include "support/TestDevserver.h"

#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "game/ServerHooks.h"
#include "engine/platform/WebRequest.h"
#include "core/RJUtilsCulture.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/Session.h"

#include <chrono>
#include <optional>
#include <thread>

#include "engine/testing/World.h"
#include "tutorial/TutorialController.h"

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
    // The run's folder is taken once per process; each client run of a test has its own.
    OrvCore::RJCultureUtils::persistentDataPath.clear();
    Engine::SettingsStore::Reload();
    OrvCore::HXSettings::Reload(TestDevserver::DataDir() + "/settings");
    OrvCore::HXSettings::OverrideServerUrl(serverUrl);
    GameSegmentationManager::Instance().ResetIsReady();
    // The game installs the server client's hooks before its first scene.
    OrvCore::InstallServerHooks();
    OrvCore::KQMultiplayer::Reset();
    // A fresh process has no tutorial step running.
    TutorialController::ResetForTests();
}

bool StepUntilServed(Engine::Testing::World& world, const std::function<bool()>& done) {
    return world.StepUntil(
        [&] {
            // Real time passes for the network until a reply is ready.
            Engine::Http::WaitForCompletion(0.001);
            return done();
        },
        // Each frame waits at most a millisecond for a reply: the bound must outlast a loaded
        // machine's slow server, under the sanitizers too.
        60000);
}

std::vector<std::string> LinesOfKind(const std::vector<std::string>& journey, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& line : journey) {
        if (line.starts_with(prefix)) {
            out.push_back(line.substr(prefix.size()));
        }
    }
    return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

bool LogIn(Engine::Testing::World& world, Session& session, const std::string& device) {
    std::optional<bool> logged;
    session.Auth().AuthUser(
        session,
        [&](const Engine::Json::Object* dict, int) {
            logged = dict != nullptr;
            // The server files what this player does under the id the login names.
            if (auto player = dict ? Player::LoadFromDataDict(*dict) : nullptr) {
                session.PlayerID = player->playerId;
            }
        },
        device, "", "", "");
    return StepUntilServed(world, [&] { return logged.has_value(); }) && *logged;
}

} // namespace Testing
