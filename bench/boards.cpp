// The boards and matches against their floors, measured side by side in one run (thread CPU time).
//
// collapse_move_ratio: one whole tap move on the level game's 9 x 9 board (the tap through the
// driver, the group destroyed, the columns dropped and refilled, the board at rest, the host's next
// turn with its possible-move scan, every frame stepped at 60 a second) over the floor of
// CollapseFloor.h on the same board (the flood fill of the same group and the columns compacted);
// the median of a few rounds. Target: 20 or less.
//
// match_realtime_basketball: a wholly simulated basketball match, simulated match seconds per CPU
// second. Target: 1,000 or more.
//
// classic_ai_ratio: the classic computer's choice of its move on 8 x 8 boards at rest (every move
// searched and ranked, the first taken) over the floor of ClassicFloor.h (every swap tried on a
// plain array with a three-in-a-row test); the median of a few rounds. Target: 10 or less.
//
// match_realtime_classic: the developer classic match with the computer on both sides ("auto") in
// the classic battle scene, simulated match seconds per CPU second. Target: 1,000 or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ClassicFloor.h"
#include "CollapseFloor.h"
#include "characters/CharacterItem.h"
#include "characters/CharacterTablesFixture.h"
#include "characters/tables/CharacterDataManager.h"
#include "classic/ClassicKit.h"
#include "classic/ClassicBattleGame.h"
#include "classic/ai/AILevelDataManager.h"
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
#include "core/data/TableInstance.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "modes/basketball/SportsCharacterItem.h"
#include "modes/basketball/data/SportsCharacterData.h"
#include "modes/basketball/match/BattleGameVRN.h"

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
    // there (it ended).
    bool Move(int column, int row) {
        const int turn = driver()->GetTurnCount();
        driver()->OnGridCellClick(board()->GetGridCell(column, row), 0);
        frames_ = 0;
        return world_.StepUntil([this, turn] { return ++frames_, Playing() && driver()->GetTurnCount() > turn; }, 2000);
    }
    int frames() const { return frames_; }

private:
    Engine::Testing::World world_;
    GXProto::GXGame* game_ = nullptr;
    bool ok_ = false;
    int frames_ = 0;
};

struct MoveTimes {
    double game = 0, floor = 0;
    int moves = 0, frames = 0;
};

// Plays moves on level boards (a new one when a level ends) and times each move and the floor's
// answer on the same board.
MoveTimes MeasureMoves(int moves) {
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
        const bool played = level->Move(column, row);
        const double gameSeconds = ThreadCpuSeconds() - start;
        if (!played) {
            level.reset();
            level = std::make_unique<LevelBoard>();
            continue;
        }
        t.frames += level->frames();
        t.game += gameSeconds;
        t.floor += floorSeconds;
        ++t.moves;
    }
    return t;
}

void BM_CollapseMove(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    for (auto _ : state) {
        std::vector<double> ratios, game, floor, frames;
        for (int round = 0; round < 5; ++round) {
            const MoveTimes t = MeasureMoves(20);
            if (t.moves == 0) {
                state.SkipWithError("the level board did not come to play");
                break;
            }
            ratios.push_back(t.game / t.floor);
            game.push_back(t.game / t.moves);
            floor.push_back(t.floor / t.moves);
            frames.push_back(double(t.frames) / t.moves);
        }
        state.counters["collapse_move_ratio"] = Median(ratios);
        state.counters["move_us"] = Median(game) * 1e6;
        state.counters["floor_us"] = Median(floor) * 1e6;
        state.counters["move_frames"] = Median(frames);
    }
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_CollapseMove)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// ---- the classic match -----------------------------------------------------------------------------

// The developer classic match "classic_duel" with the computer on both sides, in the classic battle
// scene as a run builds it: the map from the sample resources, the fighters' character, ability,
// AI level, gem and modifier tables from the sample blueprints.
class ClassicMatch {
public:
    ClassicMatch() {
        const std::string data = std::string(QUILLFEN_SOURCE_DIR) + "/data/";
        Engine::TextAssets::SetFolder(data + "resources");
        const auto table = [&data](const char* name) { return Engine::Files::ReadAllText(data + "blueprints/" + name); };
        CharacterDataManager::Instance().Load(table("db_Character.json"));
        AbilityDataManager::Instance().Load(table("db_Ability.json"));
        TriggerScriptDataManager::Instance().Load(table("db_AbilityTriggerScript.json"));
        StatusEffectDataManager::Instance().Load(table("db_StatusEffects.json"));
        AILevelDataManager::Instance().Load(table("db_AILevels.json"));
        GemDataManager::Instance().Load(table("db_Gem.json"));
        GemModifierDataManager::Instance().Load(table("db_GemModifier.json"));
        Engine::SceneManager::RegisterScene(ClassicBattleGame::kSceneName,
                                            [](Engine::Scene&) { ClassicBattleGame::BuildScene(); });
        token_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            ended_ = ended_ || line.rfind("board classic end", 0) == 0;
            moves_ += line.rfind("classic computer move ", 0) == 0 ? 1 : 0;
        });
    }
    ~ClassicMatch() { Engine::Journey::lineLogged().Unsubscribe(token_); }
    // The computer's moves over every match played.
    int moves() const { return moves_; }

    // Plays the match from its request to its end; the simulated seconds (frames of 1/60 s), or 0
    // when it did not end.
    double Play(std::string& refusal) {
        ended_ = false;
        if (std::optional<std::string> refused = ClassicBattleGame::RequestMatch("classic_duel auto")) {
            refusal = *refused;
            return 0;
        }
        int frames = 0;
        const bool ended = world_.StepUntil([this, &frames] { return ++frames, ended_; }, 60 * 60 * 30);
        return ended ? frames * double(Engine::Testing::World::kFrame) : 0;
    }

private:
    Engine::Testing::World world_;
    Engine::SubscriptionToken token_ = 0;
    bool ended_ = false;
    int moves_ = 0;
};

void BM_ClassicMatch(benchmark::State& state) {
    Engine::Debug::defaultLogger().logEnabled = false;
    ClassicMatch match;
    double simulated = 0, cpu = 0;
    for (auto _ : state) {
        std::string refusal;
        const double start = ThreadCpuSeconds();
        const double seconds = match.Play(refusal);
        cpu += ThreadCpuSeconds() - start;
        if (seconds <= 0) {
            state.SkipWithError(refusal.empty() ? "the match did not end" : refusal.c_str());
            break;
        }
        simulated += seconds;
    }
    state.counters["match_realtime_classic"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["simulated_s"] = state.iterations() ? simulated / double(state.iterations()) : 0;
    state.counters["moves"] = state.iterations() ? match.moves() / double(state.iterations()) : 0;
    Engine::Debug::defaultLogger().logEnabled = true;
}
BENCHMARK(BM_ClassicMatch)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
