// quillfen: the headless game client. Boots the first scene and runs engine frames, in real time
// at 60 fps or, with --fast, on a virtual clock as fast as the CPU allows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "Scenes.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/MarketingKit.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/ScreenCapture.h"
#include "engine/util/Format.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "core/RJUtilsFiles.h"
#include "core/devtools/DeveloperMode.h"
#include "classic/ClassicMode.h"
#include "collapse/levelgame/LevelMode.h"
#include "modes/basketball/match/BasketballMode.h"
#include "game/DevCommands.h"
#include "game/ScreenPictures.h"
#include "game/ServerHooks.h"
#include "modes/racing/BattleGameZU.h"
#include "server/HXSettings.h"
#include "server/ServerVersionInfo.h"
#include "tutorial/narrative/NarrativeController.h"
#include "ui/script/ScriptRunner.h"

namespace {

// Every page the heap touches for the first time costs a page fault, and a new player's start
// takes more than a thousand of them on the heap alone, each costing more than the work done on
// its page. Blocks of a few hundred kilobytes (inflated archives, parsed tables) stay in the heap,
// where the next one reuses their pages, instead of being mapped and unmapped each time; freed
// memory is kept rather than handed back and faulted in again; and the first megabyte or so of
// growth, which even a one-frame run mostly uses, is made present in one call at about half the
// cost of faulting it in page by page. Without that call (an older kernel) pages fault as before;
// under another allocator (the sanitizers') the heap's top is elsewhere and nothing is made present.
// The network thread allocates from the same heap: with an arena of its own, every buffer it
// filled was a fresh page, while the main heap kept freed pages unused beside it.
void PrepareHeap() {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    constexpr std::uintptr_t kPresent = 1 << 20;
    mallopt(M_TOP_PAD, int(kPresent));
    // A block larger than what is left at the heap's top makes it grow by the block and the pad.
    void* volatile probe = std::malloc(256 << 10);
    const auto from = reinterpret_cast<std::uintptr_t>(probe) & ~std::uintptr_t(4095);
    std::free(probe);
    mallopt(M_TOP_PAD, 128 << 10); // the default again for later growth
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
#ifdef MADV_POPULATE_WRITE
    if (from != 0 && top > from && top - from <= 2 * kPresent) {
        madvise(reinterpret_cast<void*>(from), top - from, MADV_POPULATE_WRITE);
    }
#endif
}

} // namespace

int main(int argc, char** argv) {
    QuillfenApp::CommandLine options;
    if (const auto exitCode = QuillfenApp::ParseCommandLine(argc, argv, options)) {
        return *exitCode;
    }
    PrepareHeap();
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
    // A start-up error that ends the run: in the log, and on stderr as well when the log is a file.
    const auto fatal = [&logFile](const std::string& message) {
        Engine::Debug::LogError(message);
        if (!logFile.empty()) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        return 2;
    };
    // The settings packed with the app, and the resources beside them.
    if (!OrvCore::HXSettings::Init(settings)) {
        return fatal("cannot read the settings in " + settings);
    }
    if (!server.empty()) {
        OrvCore::HXSettings::OverrideServerUrl(server);
    }
    // The packed game content is read from the working folder (or the copy downloaded into the
    // home); without it the start-up would wait on its download error for ever.
    if (const std::string packed = OrvCore::RJFileUtils::GetStreamingAssetsFile(ServerVersionInfo::CLIENT_SETTINGS_FILE);
        !Engine::Files::Exists(packed)) {
        return fatal("the game content is missing: " + packed + " cannot be read (the content folder " +
                     Engine::Application::streamingAssetsPath() + " is looked for in the folder the client runs in, " +
                     std::filesystem::current_path(ec).string() + ")");
    }
    Engine::TextAssets::SetFolder((std::filesystem::path(settings).parent_path() / "resources").string());

    Engine::Random::InitState(int(seed));
    BattleGameZU::presentKarts = !options.noPresentation;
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

    // Pictures are numbered in the order they are taken, and named after what caused them. The
    // detailed log names the texts each one shows, so a test or a tester can find a picture by
    // what is on it.
    int shot = 0;
    auto capture = [&](const std::string& what) {
        if (screenshots.empty()) {
            return;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%03d-", shot++);
        const std::string name = prefix + what + ".png";
        std::vector<std::string> texts;
        if (Engine::ScreenCapture::CaptureScreenshot((std::filesystem::path(screenshots) / name).string(),
                                                     &texts)) {
            std::string shown;
            for (const std::string& text : texts) {
                shown += (shown.empty() ? " \"" : ", \"") + text + "\"";
            }
            // Straight to the detailed log's sink: the game's logger keeps ordinary lines out.
            Engine::Debug::DefaultHandler().LogFormat(Engine::LogType::Log, nullptr,
                                                      "screen picture " + name + ":" + shown);
            // What the picture's layout shows wrong: controls over one another, cut texts, white
            // stand-ins for art (texts on one line each).
            const Engine::LayoutCheck::Report layout = Engine::LayoutCheck::CheckScreen();
            const auto oneLine = [](std::string text) {
                std::replace(text.begin(), text.end(), '\n', ' ');
                return "\"" + text + "\"";
            };
            Engine::Debug::DefaultHandler().LogFormat(
                Engine::LogType::Log, nullptr,
                "screen layout " + name + ": buttons " + std::to_string(layout.controls) + " overlaps " +
                    std::to_string(layout.overlaps.size()) + " cut " + std::to_string(layout.cut.size()) +
                    " white " + std::to_string(layout.white));
            for (const auto& [a, b] : layout.overlaps) {
                Engine::Debug::DefaultHandler().LogFormat(Engine::LogType::Log, nullptr,
                                                          "screen overlap " + name + " " + oneLine(a) + " " +
                                                              oneLine(b));
            }
            for (const std::string& text : layout.cut) {
                Engine::Debug::DefaultHandler().LogFormat(Engine::LogType::Log, nullptr,
                                                          "screen cut " + name + " " + oneLine(text));
            }
            for (const std::string& path : layout.blank) {
                Engine::Debug::DefaultHandler().LogFormat(Engine::LogType::Log, nullptr,
                                                          "screen blank " + name + " " + oneLine(path));
            }
        }
    };
    if (!screenshots.empty()) {
        std::filesystem::create_directories(screenshots, ec);
        Engine::SceneManager::sceneLoaded().Subscribe(
            [&](Engine::Scene* scene, Engine::LoadSceneMode) { capture("scene-" + scene->name()); });
    }

    // Screen pushes, popups, race phases and the finish screen are pictured after a frame once
    // what they show has settled.
    std::unique_ptr<ScreenPictures::Schedule> pictures;
    if (!screenshots.empty()) {
        pictures = std::make_unique<ScreenPictures::Schedule>(capture);
        Engine::Journey::lineLogged().Subscribe(
            [&](const std::string& line) { pictures->OnJourneyLine(line); });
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
        if (fast) {
            // A fast run's clock is virtual: a wait for a line that comes from outside counts its
            // bound in real seconds as well.
            runner->SetRealClock(realNow);
        }
    }

    OrvCore::InstallServerHooks();
    // The developer tools exist only in a run that asks for them.
    DevTools::SetDeveloperRun(options.developer);
    if (options.developer) {
        DevCommands::Install();
    }
    // The board modes a script's mode step can start (the step itself refuses outside a
    // developer run).
    GXProto::RegisterLevelMode();
    RegisterClassicMode();
    BasketballMode::Register();
    QuillfenApp::RegisterScenes();
    // --narrative-include: written from the first scene that has the narrative manager, which
    // knows every story tag and external function the stories may use.
    bool includeWritten = options.narrativeInclude.empty();
    Engine::SceneManager::sceneLoaded().Subscribe([&](Engine::Scene*, Engine::LoadSceneMode) {
        if (includeWritten || !NarrativeController::HasInstance()) {
            return;
        }
        includeWritten = true;
        const std::string text = NarrativeController::Instance()->GenerateIncludeInk();
        std::ofstream out(options.narrativeInclude, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::fprintf(stderr, "narrative include %s: cannot be written\n", options.narrativeInclude.c_str());
            Engine::Application::Quit(1);
        }
    });
    Engine::SceneManager::LoadScene(0);

    const double frame = 1.0 / 60.0;
    double last = realNow();
    double next = last;
    while (true) {
        // A run that is to end goes on for a few frames while a picture waits for its moment or a
        // fade runs, so that the last pictures show the screen as the player sees it. The journey
        // ended with the run: those frames add nothing to it.
        if (Engine::Application::quitRequested()) {
            if (!pictures || !pictures->HoldExit()) {
                break;
            }
            Engine::Journey::SetEcho(false);
        }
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
        const bool ending = Engine::Application::quitRequested();
        // While a picture waits for its screen to settle the script waits with it, as a tester
        // looking at the screen would, unless a gesture is under way.
        const bool pictureHolds = pictures && pictures->Waiting() && runner && runner->CanWait();
        const auto scriptStatus = runner && !ending && !pictureHolds ? runner->Advance()
                                                                     : UIScript::ScriptRunner::Status::Running;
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
        if (pictures) {
            pictures->AfterFrame();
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
