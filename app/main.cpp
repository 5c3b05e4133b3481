// quillfen: the headless game client. Boots the first scene and runs engine frames, in real time
// at 60 fps or, with --fast, on a virtual clock as fast as the CPU allows.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "Scenes.h"
#include "engine/platform/MarketingKit.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/ServerHooks.h"
#include "server/HXSettings.h"
#include "ui/script/ScriptRunner.h"

int main(int argc, char** argv) {
    QuillfenApp::CommandLine options;
    if (const auto exitCode = QuillfenApp::ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    const std::string& home = options.home;
    const std::string& logFile = options.logFile;
    const std::string& until = options.until;
    const long long frames = options.frames;
    const double seconds = options.seconds;
    const bool fast = options.fast;
    const unsigned seed = options.seed;
    const std::string& server = options.server;
    const std::string& screenshots = options.screenshots;
    const std::string& settings = options.settings;
    const std::string& script = options.script;

    if (!logFile.empty()) {
        Engine::Debug::SetLogFile(logFile);
    }
    std::error_code ec;
    std::filesystem::create_directories(home, ec);
    Engine::Application::SetPersistentDataPath(home);
    // The device stand-in (free storage, network kind, model, its game service and social login)
    // from the device's own folder, and what the marketing service answers for its player.
    if (const std::string device = (std::filesystem::path(home) / "device.json").string();
        Engine::Files::Exists(device)) {
        Engine::Device::LoadProfile(device);
    }
    if (const std::string variables = (std::filesystem::path(home) / "segmentation.json").string();
        Engine::Files::Exists(variables)) {
        Engine::MarketingKit::LoadVariablesFile(variables);
    }
    Engine::Journey::SetEcho(true);
    // The settings packed with the app, and the resources beside them.
    if (!OrvCore::HXSettings::Init(settings)) {
        Engine::Debug::LogError("cannot read the settings in " + settings);
        return 2;
    }
    if (!server.empty()) {
        OrvCore::HXSettings::OverrideServerUrl(server);
    }
    Engine::TextAssets::SetFolder((std::filesystem::path(settings).parent_path() / "resources").string());

    Engine::Random::InitState(int(seed));
    Engine::Runtime runtime;
    auto start = std::chrono::steady_clock::now();
    auto realNow = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    if (!fast) {
        runtime.SetRealtimeSource(realNow);
    }

    bool reached = false;
    if (!until.empty()) {
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
            if (!reached && line.find(until) != std::string::npos) {
                reached = true;
                Engine::Application::Quit(0);
            }
        });
    }
    Engine::SceneManager::sceneLoaded().Subscribe(
        [](Engine::Scene* scene, Engine::LoadSceneMode) { Engine::Journey::Log("scene " + scene->name()); });

    // Pictures are numbered in the order they are taken, and named after what caused them.
    int shot = 0;
    auto capture = [&](const std::string& what) {
        if (screenshots.empty()) {
            return;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d-", shot++);
        Engine::ScreenCapture::CaptureScreenshot((std::filesystem::path(screenshots) / (prefix + what + ".png")).string());
    };
    if (!screenshots.empty()) {
        std::filesystem::create_directories(screenshots, ec);
        Engine::SceneManager::sceneLoaded().Subscribe(
            [&](Engine::Scene* scene, Engine::LoadSceneMode) { capture("scene-" + scene->name()); });
    }

    // Screen pushes and popups are pictured once the frame that showed them has ended.
    std::vector<std::string> pendingShots;
    if (!screenshots.empty()) {
        Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
            if (line.rfind("screen push ", 0) == 0) {
                pendingShots.push_back("push-" + line.substr(12));
            } else if (line.rfind("popup ", 0) == 0) {
                pendingShots.push_back("popup");
            } else if (line.rfind("race phase ", 0) == 0) {
                // The race HUD at each phase of the race.
                pendingShots.push_back("race-" + line.substr(11));
            } else if (line.rfind("finish xp ", 0) == 0) {
                // The finish screen is an overlay of the race, not a pushed screen.
                pendingShots.push_back("finish");
            }
        });
    }

    // --script: the steps run against the screen, one share per frame; the run ends with the
    // script (exit 0), or with exit 1 and the reason when a step cannot be done.
    std::unique_ptr<UIScript::ScriptRunner> runner;
    if (!script.empty()) {
        std::string text;
        std::string error;
        if (!Engine::Files::Exists(script)) {
            std::fprintf(stderr, "script %s: cannot be read\n", script.c_str());
            return 1;
        }
        text = Engine::Files::ReadAllText(script);
        auto steps = UIScript::Parse(text, &error);
        if (!steps) {
            std::fprintf(stderr, "script %s: %s\n", script.c_str(), error.c_str());
            return 1;
        }
        runner = std::make_unique<UIScript::ScriptRunner>(std::move(*steps));
    }

    OrvCore::InstallServerHooks();
    QuillfenApp::RegisterScenes();
    Engine::SceneManager::LoadScene(0);

    const double frame = 1.0 / 60.0;
    double last = realNow();
    double next = last;
    while (!Engine::Application::quitRequested()) {
        if (frames > 0 && Engine::Time::frameCount() >= frames) {
            break;
        }
        // Unscaled time: a dialog, the pause menu or a prompt that stops game time must not keep
        // the run alive for ever.
        if (seconds > 0 && runtime.clock().unscaledTime() >= seconds) {
            std::fprintf(stderr, "%s\n",
                         Engine::Format("the run ends at its bound of {0} s (frame {1}, game time {2:F3} s)",
                                        seconds, Engine::Time::frameCount(), Engine::Time::timeAsDouble())
                             .c_str());
            break;
        }
        float dt = float(frame);
        if (fast && Engine::Http::RealTimeHeld()) {
            // While a request is in flight or a retry waits, game time may not run ahead of real
            // time, so that time-outs and retry spacing mean what they mean on a device. A
            // completion that arrives ends the wait at once.
            Engine::Http::WaitForCompletion(frame);
        }
        if (!fast) {
            next += frame;
            double now = realNow();
            if (next > now) {
                std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
            } else if (now - next > 0.25) {
                next = now; // a long stall: do not try to catch up
            }
            now = realNow();
            dt = float(now - last);
            last = now;
        }
        const auto scriptStatus = runner ? runner->Advance() : UIScript::ScriptRunner::Status::Running;
        if (scriptStatus == UIScript::ScriptRunner::Status::Failed) {
            std::fprintf(stderr, "script %s: %s\n", script.c_str(), runner->failure().c_str());
            Engine::Application::Quit(1);
            break;
        }
        {
            // The frame's settings changes reach the disk in one write when the frame ends.
            Engine::SettingsStore::WriteBatch settingsWrites;
            runtime.Step(dt);
        }
        for (const auto& what : std::exchange(pendingShots, {})) {
            capture(what);
        }
        if (scriptStatus == UIScript::ScriptRunner::Status::Done) {
            Engine::Application::Quit(0); // after the frame that took the last step's input
        }
    }
    capture("exit");
    runtime.SendApplicationQuit();
    Engine::Http::Shutdown();
    if (Engine::Application::quitRequested()) {
        return Engine::Application::exitCode();
    }
    if (runner && runner->status() == UIScript::ScriptRunner::Status::Running) {
        std::fprintf(stderr, "script %s: the run ended before the script did\n", script.c_str());
        return 1;
    }
    return until.empty() ? 0 : 1;
}
