// The boards and matches against their floors, measured side by side in one run (thread CPU time).
//
// collapse_move_ratio: one whole tap move on the level game's 9 x 9 board, shown as a player sees
// it: from the tap through the driver (the call a finger's tap makes) until the next turn is open
// and the board is at rest (the group destroyed, the columns dropped and refilled, cascades, the
// possible-move search after the drop and the turn's shuffle check, the falls shown to their end),
// every frame stepped at 60 a second (move_frames of them), over the floor of CollapseFloor.h on
// the same board (the flood fill of the same group and the columns compacted); the median of a
// few rounds. Target: 20 or less. settle_us / settle_frames: the part of the same move until the
// driver has opened the next turn (its rules done: drop, refill, search, shuffle check), while the
// falls are still being shown.
//
// collapse_quiet_move_ratio: the same moves played quietly (the driver's ForceSilent, as the game
// plays a skipped bonus stage: fills, drops and clears without their presentation), tap to rest.
//
// match_realtime_basketball: a wholly simulated basketball match, simulated match seconds per CPU
// second. Target: 1,000 or more.
//
// classic_ai_ratio: the classic computer's choice of its move on 8 x 8 boards at rest (every move
// searched and ranked, the first taken) over the floor of ClassicFloor.h (every swap tried on a
// plain array with a three-in-a-row test); the median of a few rounds. Target: 10 or less.
//
// match_realtime_classic: a classic match the computer plays on both sides ("auto") on the duel
// map, in the client started in this process against the in-process development server:
// simulated match seconds (its frames at 60 a second) per CPU second. Target: 1,000 or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClassicFloor.h"
#include "CollapseFloor.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ClassicKit.h"
#include "classic/ClassicBattleGame.h"
#include "campaign/tables/AILevelDataManager.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/effects/StatusEffectDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/GemModifierDataManager.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/TextAssets.h"
#include "classic/board/driver/GemMatch.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/LevelMode.h"
#include "content/AssetLoaderScene.h"
#include "core/StartupSceneController.h"
#include "core/data/TableInstance.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextAssets.h"
#include "engine/platform/WebRequest.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "navigation/loading/SlideShowController.h"
#include "navigation/loading/LoadingScreenController.h"
#include "teams/court/SportsCharacterItem.h"
#include "teams/court/SportsCharacterData.h"
#include "modes/basketball/match/BattleGameVRN.h"
#include "session/SessionManager.h"
#include "startup/ConnectScreenController.h"
#include "support/TestDevserver.h"

#include <unistd.h>
#include "core/analytics/QFAnalyticsManager.h"
#include "tutorial/TutorialController.h"

namespace {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---- the collapse level board ---------------------------------------------------------------------

// The level game's scene with its default 9 x 9 board, at rest in Play.
class LevelBoard {
public:
    LevelBoard() {
        GXProto::GXGame::BuildBoardScene(0, false);
        game_ = Engine::GameObject::Create("GXGame")->AddComponent<GXProto::GXGame>();
        game_->levelToLoad = 0;
        ok_ = world_.StepUntil([this] { return Playing(); }, 2000);
    }

    bool ok() const { return ok_; }
    GXProto::PZGame* driver() const { return GXProto::PZGame::HasInstance() ? GXProto::PZGame::Instance() : nullptr; }
    GXProto::PZGameBoard* board() const { return GXProto::PZGameBoard::Instance(); }
    // At rest in the level game's turn, as a finger's tap waits for it.
    bool Playing() const { return GXProto::CollapseBoardBusy().empty(); }

    // The first cell (row by row from the bottom, so that columns fall) whose group the tap
    // would take; false for none.
    bool FindTap(const CollapseFloor::Board& plain, int& column, int& row) const {
        for (row = plain.height - 1; row >= 0; --row) {
            for (column = 0; column < plain.width; ++column) {
                int count = 0;
                CollapseFloor::TappedGroup(plain, column, row, &count);
                if (count >= 2) {
                    return true;
                }
            }
        }
        return false;
    }

    // Taps the cell and steps until the next turn is in Play; false when the level did not get
    // there (it ended). Quiet: the move played as the game plays a skipped bonus stage (fills,
    // drops and clears without their presentation).
    [[gnu::noinline]] bool Move(int column, int row, bool quiet = false) {
        driver()->ForceSilent = quiet;
        const int turn = driver()->GetTurnCount();
        settle_ = -1;
        settleFrames_ = 0;
        const double start = ThreadCpuSeconds();
        driver()->OnGridCellClick(board()->GetGridCell(column, row), 0);
        frames_ = 0;
        return world_.StepUntil([this, turn, start] {
            ++frames_;
            if (settle_ < 0 && driver()->GetPuzzleState() == GXProto::PZGame::PuzzleState::Play &&
                driver()->GetTurnCount() > turn) {
                settle_ = ThreadCpuSeconds() - start;
                settleFrames_ = frames_;
            }
            return Playing() && driver()->GetTurnCount() > turn;
        }, 2000);
    }
    int frames() const { return frames_; }
    // CPU and frames from the tap until the driver had opened the next turn.
    double settle() const { return settle_; }
    int settleFrames() const { return settleFrames_; }

private:
    Engine::Testing::World world_;
    GXProto::GXGame* game_ = nullptr;
    bool ok_ = false;
    int frames_ = 0;
    double settle_ = -1;
    int settleFrames_ = 0;
};

struct MoveTimes {
    double game = 0, floor = 0, settle = 0;
    int moves = 0, frames = 0, settleFrames = 0;
};

// Plays moves on level boards (a new one when a level ends) and times each move and the floor's
// answer on the same board.
MoveTimes MeasureMoves(int moves, bool quiet) {
    constexpr int kFloorRepeats = 2000;
    MoveTimes t;
    auto level = std::make_unique<LevelBoard>();
    while (t.moves < moves) {
        if (!level->ok()) {
            return t;
        }
        const CollapseFloor::Board plain = CollapseFloor::FromPicture(level->board()->Picture());
        int column = 0, row = 0;
        if (!level->FindTap(plain, column, row)) {
            level.reset();
            level = std::make_unique<LevelBoard>();
            continue;
        }
        const double floorStart = ThreadCpuSeconds();
        for (int i = 0; i < kFloorRepeats; ++i) {
            CollapseFloor::Board copy = plain;
            benchmark::DoNotOptimize(copy);
            const CollapseFloor::Mask group = CollapseFloor::TappedGroup(copy, column, row);
            CollapseFloor::Collapse(copy, group);
            benchmark::DoNotOptimize(copy);
        }
        const double floorSeconds = (ThreadCpuSeconds() - floorStart) / kFloorRepeats;
        const double start = ThreadCpuSeconds();
        const bool played = level->Move(column, row, quiet);
        const double gameSeconds = ThreadCpuSeconds() - start;
        if (!played) {
            level.reset();
            level = std::make_unique<LevelBoard>();
            continue;
        }
        t.frames += level->frames();
        t.settle += level->settle();
        t.settleFrames += level->settleFrames();
        t.game += gameSeconds;
        t.floor += floorSeconds;
        ++t.moves;
    }
    return t;
}

void CollapseMoves(benchmark::State& state, bool quiet, const char* ratioName) {
    Engine::Debug::defaultLogger().logEnabled = false;
    for (auto _ : state) {
        std::vector<double> ratios, game, floor, frames, settle, settleFrames;
        for (int round = 0; round < 5; ++round) {
            const MoveTimes t = MeasureMoves(20, quiet);
            if (t.moves == 0) {
                state.SkipWithError("the level board did not come to play");
                break;
            }
            ratios.push_back(t.game / t.floor);
            game.push_back(t.game / t.moves);
            floor.push_back(t.floor / t.moves);
            frames.push_back(double(t.frames) / t.moves);
            settle.push_back(t.settle / t.moves);
            settleFrames.push_back(double(t.settleFrames) / t.moves);
        }
        state.counters[ratioName] = Median(ratios);
        state.counters["move_us"] = Median(game) * 1e6;
        state.counters["floor_us"] = Median(floor) * 1e6;
        state.counters["move_frames"] = Median(frames);
        state.counters["settle_us"] = Median(settle) * 1e6;
        state.counters["settle_frames"] = Median(settleFrames);
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}

void BM_CollapseMove(benchmark::State& state) { CollapseMoves(state, false, "collapse_move_ratio"); }
BENCHMARK(BM_CollapseMove)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same moves played quietly, as the game plays a skipped bonus stage: the rules without the
// presentation's falls and tweens.
void BM_CollapseQuietMove(benchmark::State& state) { CollapseMoves(state, true, "collapse_quiet_move_ratio"); }
BENCHMARK(BM_CollapseQuietMove)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the basketball match -------------------------------------------------------------------------

// The character tables a match's players are made from, and the match object with its teams.
class BasketballMatch : public CharacterTest::CharacterTables {
public:
    BasketballMatch() {
        CharacterTables::SetUp();
        CharacterDataManager::Instance().SetTypeToInstantiate<SportsCharacterData>();
        CharacterItem::SetTypeToInstantiate<SportsCharacterItem>();
        LoadCharacters(R"([{"ID": "Baller", "e8": "G", "ovr_mn": 60, "ovr_mx": 80}])");
        // Every period simulated: the one key moment lies past the last period.
        set.UseSinglePossessionGamePlay = true;
        set.KeyMomentsToPlay = {{9999, 24, true}};
        set.GameClockTotalSeconds = 720;
        set.OvertimeClockTotalSeconds = 300;
        set.PointsPerSecond = {.040f, .035f};
        BattleGameVRN::UseParamSet(&set);
        BattleGameVRN::ReportEndForTests = [this](bool, int, int, int) { ended = true; };
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) { OnLine(line); });
    }
    ~BasketballMatch() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        BattleGameVRN::UseParamSet(nullptr);
        BattleGameVRN::ReportEndForTests = nullptr;
        CharacterItem::ResetTypeToInstantiate();
        CharacterDataManager::Instance().SetTypeToInstantiate<CharacterData>();
        CharacterTables::TearDown();
    }
    void TestBody() override {}

    // Plays one match from its first period to its end; the simulated seconds.
    double Play() {
        ended = false;
        simulated = 0;
        BattleGameVRN* game = Engine::GameObject::Create("Match")->AddComponent<BattleGameVRN>();
        const auto team = [] {
            std::vector<std::shared_ptr<CharacterItem>> list;
            for (int i = 0; i < 5; ++i) {
                auto character = CharacterItem::Create();
                character->Populate(std::string("Baller"), 1);
                list.push_back(character);
            }
            return list;
        };
        game->Teams[0] = std::make_unique<BattleGameVRN::TeamInfo>("Me", nullptr, OrvCore::PlayerType::User(), team(),
                                                                   nullptr, nullptr);
        game->Teams[1] = std::make_unique<BattleGameVRN::TeamInfo>("Them", nullptr, OrvCore::PlayerType::Opponent(),
                                                                   team(), nullptr, nullptr);
        game->SetGameState(BattleGameVRN::GameState::RunSimulation, true);
        for (int frame = 0; frame < 20 && !ended; ++frame) {
            world.Step();
        }
        Engine::GameObject::Destroy(game->gameObject());
        world.Step();
        return ended ? simulated : 0;
    }

private:
    // "basketball sim <period> <seconds>s ...": a stretch of the match simulated at once.
    void OnLine(const std::string& line) {
        static const std::string prefix = "basketball sim ";
        if (line.rfind(prefix, 0) != 0) {
            return;
        }
        const std::size_t space = line.find(' ', prefix.size());
        if (space != std::string::npos) {
            simulated += std::stod(line.substr(space + 1));
        }
    }

    PrototypeParamsDataManager::ParamSet set;
    Engine::SubscriptionToken token = 0;
    bool ended = false;
    double simulated = 0;
};

void BM_BasketballMatch(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    BasketballMatch match;
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        const double seconds = match.Play();
        cpu += ThreadCpuSeconds() - start;
        if (seconds <= 0) {
            state.SkipWithError("the match did not end");
            break;
        }
        simulated += seconds;
    }
    state.counters["match_realtime_basketball"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["simulated_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_BasketballMatch)->Unit(benchmark::kMicrosecond);

// ---- the classic board ----------------------------------------------------------------------------

// The classic board's tables and an 8 x 8 board at rest, with its driver.
class ClassicBoards : public ClassicTest::ClassicBoard {
public:
    ClassicBoards() { ClassicBoard::SetUp(); }
    ~ClassicBoards() override { ClassicBoard::TearDown(); }
    void TestBody() override {}

    ::PZGameBoard* Board(const ClassicFloor::Board& plain) {
        if (board_) {
            Engine::Object::Destroy(board_->gameObject());
            if (::PZGame::HasInstance()) {
                Engine::Object::Destroy(::PZGame::Instance()->gameObject());
            }
            world.Step();
        }
        board_ = BoardFromPicture(ClassicFloor::ToPicture(plain), true);
        return board_;
    }

private:
    ::PZGameBoard* board_ = nullptr;
};

// The computer's choice of its move: every move of the board searched (at once, not spread over
// frames) and the first of the ranked list taken, as the computer player does.
const GemMatch* ComputerChoice(::PZGameBoard& board) {
    board.StartRoutine(board.AreThereAnyPotentialMatchesCoroutine(true, true, false, nullptr, 0, false, false, 3,
                                                                  nullptr, nullptr));
    const auto& moves = board.GetPossibleMatchList();
    return !moves.empty() && !moves.front().empty() ? moves.front().front().get() : nullptr;
}

void BM_ClassicComputer(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    constexpr int kBoards = 8, kSearches = 20, kFloors = 200;
    for (auto _ : state) {
        ClassicBoards boards;
        std::vector<double> ratios, game, floor;
        for (int round = 0; round < 5; ++round) {
            double gameSeconds = 0, floorSeconds = 0;
            for (int i = 0; i < kBoards; ++i) {
                ClassicFloor::Board plain = ClassicFloor::RestingBoard(std::uint32_t(round * kBoards + i + 1));
                ::PZGameBoard* board = boards.Board(plain);
                double start = ThreadCpuSeconds();
                for (int n = 0; n < kSearches; ++n) {
                    benchmark::DoNotOptimize(ComputerChoice(*board));
                }
                gameSeconds += (ThreadCpuSeconds() - start) / kSearches;
                std::vector<ClassicFloor::Swap> moves;
                moves.reserve(64);
                start = ThreadCpuSeconds();
                for (int n = 0; n < kFloors; ++n) {
                    benchmark::DoNotOptimize(plain);
                    ClassicFloor::Moves(plain, moves);
                    benchmark::DoNotOptimize(moves.data());
                }
                floorSeconds += (ThreadCpuSeconds() - start) / kFloors;
            }
            ratios.push_back(gameSeconds / floorSeconds);
            game.push_back(gameSeconds / kBoards);
            floor.push_back(floorSeconds / kBoards);
        }
        state.counters["classic_ai_ratio"] = Median(ratios);
        state.counters["choice_us"] = Median(game) * 1e6;
        state.counters["floor_us"] = Median(floor) * 1e6;
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_ClassicComputer)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the classic match ----------------------------------------------------------------------------

// The client in this process against the in-process development server, a new player started to
// "session READY" and on to the game's first scene (the start-up's and the loading screen's scenes
// as the game builds them; the front end and the race empty), with the classic battle scene the
// game builds for a "classic" mode step.
class ClassicMatchClient {
public:
    ClassicMatchClient() : server_(ServerOptions()) {
        home_ = std::filesystem::temp_directory_path() / ("quillfen-bench-classic-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        // A developer run's seed: the match plays as the "auto" journey run with --seed 7 plays it.
        Engine::Random::InitState(7);
        Testing::PrepareClientRun(home_.string(), server_.Url());
        Engine::TextAssets::SetFolder(Testing::TestDevserver::DataDir() + "/resources");
        world_ = std::make_unique<Engine::Testing::World>();
        Engine::Application::SetPersistentDataPath(home_.string());
        Engine::SettingsStore::Reload();
        for (const char* name : {"FrontEndScene", "BattleScene", "AppReloadScene"}) {
            world_->AddScene(name, [](Engine::Scene&) {});
        }
        // The loading screen as the game has it, which takes the start-up on to the first scene.
        world_->AddScene("LoadingScreen", [](Engine::Scene&) {
            auto* camera = Engine::GameObject::Create("LoadingCamera")->AddComponent<Engine::Camera>();
            auto* screen = Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>();
            screen->LoadingCamera.Reset(camera);
        });
        if (!Engine::Resources::HasTemplate(LoadingScreenController::kLogoPanelPath)) {
            Engine::Resources::RegisterTemplate(LoadingScreenController::kLogoPanelPath,
                                                &LoadingScreenController::BuildLogoPanel);
        }
        if (!Engine::Resources::HasTemplate(SlideShowController::kTemplatePath)) {
            Engine::Resources::RegisterTemplate(SlideShowController::kTemplatePath, &SlideShowController::BuildPanel);
        }
        world_->AddScene("AssetLoaderScene", [](Engine::Scene&) {
            // The run's analytics, which the start-up download waits for, as the app makes them.
            if (!Engine::FindObjectOfType<QFAnalyticsManager>()) {
                Engine::GameObject* analytics = Engine::GameObject::Create("AnalyticsManager");
                Engine::DontDestroyOnLoad(analytics);
                analytics->AddComponent<QFAnalyticsManager>();
            }
            AssetLoaderScene::Build("StartUpScene");
        });
        world_->AddScene("StartUpScene", [](Engine::Scene&) {
            Engine::GameObject::Create("StartupSceneController")->AddComponent<OrvCore::StartupSceneController>();
        });
        world_->AddScene("ConnectScene", &ConnectScreenController::BuildScene);
        world_->AddScene(ClassicBattleGame::kSceneName, [](Engine::Scene&) { ClassicBattleGame::BuildScene(); });
        // The popup camera and the tutorial controller live for the run; the connect screen
        // waits for both before it hands over.
        Engine::DontDestroyOnLoad(Engine::GameObject::Create("PopupCamera"));
        Engine::GameObject* tutorial = Engine::GameObject::Create("TutorialController");
        Engine::DontDestroyOnLoad(tutorial);
        tutorial->AddComponent<TutorialController>();
        world_->LoadSceneNow("AssetLoaderScene");
        // Each frame waits for the transfers under way (as the start-up bench does), so that a
        // loaded machine's slow replies do not run out the client's timeouts on the virtual clock.
        for (int frame = 0; frame < 20000 && !ready_; ++frame) {
            if (Engine::Http::PendingCount() > 0) {
                Engine::Http::WaitForCompletion(0.01);
            }
            world_->Step();
            ready_ = SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
        }
        // After READY the start-up hands over to the game's first scene (a new player's first
        // race, here an empty scene); the match is asked for once it has, and a few frames on.
        const auto handedOver = [] {
            const Engine::Scene* active = Engine::SceneManager::GetActiveScene();
            return active && (active->name() == "BattleScene" || active->name() == "FrontEndScene");
        };
        for (int frame = 0, after = 0; ready_ && frame < 20000 && after < kSettleFrames; ++frame) {
            if (Engine::Http::PendingCount() > 0) {
                Engine::Http::WaitForCompletion(0.01);
            }
            world_->Step();
            after += handedOver() ? 1 : 0;
        }
        ready_ = ready_ && handedOver();
        token_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.rfind("board classic end ", 0) == 0) {
                ended_ = true;
            }
            if (line.rfind("classic ", 0) == 0 || line.rfind("board classic ", 0) == 0 || line.rfind("power ", 0) == 0) {
                lines_.push_back(line);
            }
        });
    }
    ~ClassicMatchClient() {
        Engine::Journey::lineLogged().Unsubscribe(token_);
        world_.reset();
        Engine::Http::Shutdown();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    bool ready() const { return ready_; }

    // Plays the map with the computer on both sides from the mode step to the match's end; the
    // frames it took (0 when it did not end), the thread's CPU time for them in cpu.
    // Not inlined, so that a profiler can count this call alone.
    [[gnu::noinline]] int Play(const std::string& map, double& cpu) {
        ended_ = false;
        lines_.clear();
        const double start = ThreadCpuSeconds();
        if (ClassicBattleGame::RequestMatch(map + " auto")) {
            return 0;
        }
        int frames = 0;
        while (!ended_ && frames < kMaxFrames) {
            world_->Step();
            ++frames;
        }
        cpu = ThreadCpuSeconds() - start;
        return ended_ ? frames : 0;
    }
    // The match's own journey lines of the last play.
    const std::vector<std::string>& lines() const { return lines_; }

private:
    static constexpr int kMaxFrames = 60 * 60 * 30;
    static constexpr int kSettleFrames = 60;

    static Devserver::ServerOptions ServerOptions() {
        Devserver::ServerOptions options = Testing::TestDevserver::DefaultOptions();
        options.logRequests = false;
        return options;
    }

    Testing::TestDevserver server_;
    std::filesystem::path home_;
    std::unique_ptr<Engine::Testing::World> world_;
    Engine::SubscriptionToken token_ = 0;
    bool ready_ = false;
    bool ended_ = false;
    std::vector<std::string> lines_;
};

// A classic match the computer plays on both sides ("auto") on the duel map, from the mode step to
// "board classic end": the match's frames at 60 a second over the thread's CPU time for them.
void BM_ClassicMatch(benchmark::State& state) {
    Engine::Debug::SetLogFile("/dev/null");
    Engine::Debug::defaultLogger().logEnabled = false;
    ClassicMatchClient client;
    if (!client.ready()) {
        state.SkipWithError("the client did not come through READY to its first scene");
        return;
    }
    double simulated = 0, cpu = 0;
    std::vector<std::string> lines;
    for (auto _ : state) {
        double seconds = 0;
        const int frames = client.Play("classic_duel", seconds);
        if (frames == 0) {
            state.SkipWithError("the match did not end");
            break;
        }
        // Under one seed every match is the same one.
        if (lines.empty()) {
            lines = client.lines();
        } else if (client.lines() != lines) {
            state.SkipWithError("a match played otherwise than the first");
            break;
        }
        simulated += frames * double(Engine::Testing::World::kFrame);
        cpu += seconds;
    }
    state.counters["match_realtime_classic"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["simulated_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    state.counters["journey_lines"] = double(lines.size());
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_ClassicMatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
