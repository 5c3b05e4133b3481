/*
 * Drives the loading manager of a TableWorld over small fake tables and checks sorting, load
 * order, progress counts, the gate event, unloading and yielding. The tables are singletons, so
 * their dependency lists and loaded state outlive a test: SetUp clears the former and TearDown the
 * latter. Loads run as routines; a test starts one with StartRoutine and then steps the world's
 * frames until the callback sets a flag. Tests that need a certain order put tables into
 * LoadableList themselves before starting.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TableTestWorld.h"
#include "core/data/DataManager.h"
#include "core/data/TableInstance.h"
#include "core/features/FeatureGateDataManager.h"
#include "core/features/GameFeatureManager.h"
#include "engine/objects/Time.h"

using TableTest::TableWorld;

namespace {

class Row : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override {
        SetID(OrvCore::DataTables::RowText(row, "ID"));
    }
};

// Small tables named T1..T6 whose dependencies a test sets.
template <int N> class T : public OrvCore::DataManager<T<N>, Row> {
public:
    // Replaces the whole list. The pointers are not owned; the tests pass singletons, which stay
    // alive between tests.
    void SetDependencies(std::vector<OrvCore::IDataManager*> deps) { this->dependencies = std::move(deps); }

protected:
    // The number picks the file, so T<3> reads db_T3.json. SetUp has to serve a file of that name,
    // and Names cuts its label out of the same path.
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_T" + std::to_string(N) + ".json");
    }
};

// Turns a list into text such as "T1 null T2", so that one string comparison checks order, repeats
// and null entries.
std::string Names(const std::vector<OrvCore::IDataManager*>& list) {
    std::string out;
    for (auto* t : list) {
        std::string path = t ? t->FilePath() : std::string("null");
        // For a path ending in db_T3.json the label starts one past "_T", and the 6 dropped
        // characters are the underscore and ".json", which leaves "T3". The search takes the first
        // "_T", so the folder part must not contain one.
        out += (out.empty() ? "" : " ") +
               (t ? path.substr(path.find("_T") + 1, path.size() - path.find("_T") - 6) : path);
    }
    return out;
}

// A table whose own load routine takes three frames.
class SlowTable : public OrvCore::DataManager<SlowTable, Row> {
public:
    // Replaces the normal load, so db_Slow.json is named below but not read.
    Engine::Routine Load() override { return Wait(); }

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Slow.json"); }

private:
    Engine::Routine Wait() {
        for (int i = 0; i < 3; ++i) {
            co_await Engine::NextFrame{};
        }
        // Set after the third wait has ended, so a caller that does not wait for the routine sees
        // the table as not loaded.
        isLoaded = true;
    }
};

struct FakeFeature : Orv::GameFeatures::GameFeature {
    // Filled by the test before the feature is handed to the manager, because registering moves
    // the ownership away.
    std::vector<OrvCore::IDataManager*> tables;
    std::string FeatureID() const override { return "fake"; }
    std::vector<OrvCore::IDataManager*> GetDataManagers() override { return tables; }
    void Initialize() override {}
};

// gtest builds a new fixture, and with it a new world, for each test; the table singletons are
// shared by all of them.
class Loading : public ::testing::Test {
protected:
    // DependencyOrder also calls this between its cases, so it must stay safe to run repeatedly
    // within one test.
    void SetUp() override {
        T<1>::Instance().SetDependencies({});
        T<2>::Instance().SetDependencies({});
        T<3>::Instance().SetDependencies({});
        T<4>::Instance().SetDependencies({});
        T<5>::Instance().SetDependencies({});
        // Every full load registers the game's tables too: the sample data set serves them.
        w.UseBlueprintFiles({{"db_T1.json", R"([{"ID": "a"}])"},
                             {"db_T2.json", R"([{"ID": "b"}])"},
                             {"db_T3.json", R"([{"ID": "c"}])"},
                             {"db_T4.json", "[]"},
                             {"db_T5.json", "[]"}},
                            TableTest::RepoBlueprints());
    }
    // Covers T1 to T5 only. A test that uses another table, such as SlowTable, has to unload it
    // itself.
    void TearDown() override {
        for (OrvCore::IDataManager* t :
             std::vector<OrvCore::IDataManager*>{&T<1>::Instance(), &T<2>::Instance(), &T<3>::Instance(),
                                                 &T<4>::Instance(), &T<5>::Instance()}) {
            t->Unload();
        }
    }
    TableWorld w;
};

} // namespace

// The sort goes through the list in order and places a table's dependencies before the table. In
// the third case T1 asks for T4 then T3, and T4 asks for T5, which gives T5 T4 T3 T1 and then T2,
// although T3, T4 and T5 were not in the list.
TEST_F(Loading, DependencyOrder) {
    auto* t1 = &T<1>::Instance();
    auto* t2 = &T<2>::Instance();
    auto* t3 = &T<3>::Instance();
    auto* t4 = &T<4>::Instance();
    auto* t5 = &T<5>::Instance();
    struct Case {
        const char* what;
        std::vector<OrvCore::IDataManager*> list;
        std::vector<std::pair<OrvCore::IDataManager*, std::vector<OrvCore::IDataManager*>>> deps;
        const char* sorted;
    } cases[] = {
        {"no dependencies keeps the order", {t1, t2, t3}, {}, "T1 T2 T3"},
        {"a later dependency moves ahead", {t1, t2, t3}, {{t1, {t3}}}, "T3 T1 T2"},
        {"dependencies in declared order, depth first",
         {t1, t2},
         {{t1, {t4, t3}}, {t4, {t5}}},
         "T5 T4 T3 T1 T2"},
        {"an unregistered dependency goes just before its first user", {t1, t2}, {{t2, {t5}}}, "T1 T5 T2"},
        {"repeats appear once, at the first place", {t1, t2, t1, t3, t2}, {}, "T1 T2 T3"},
        {"a placed dependency does not move", {t3, t1}, {{t1, {t3}}}, "T3 T1"},
        {"null entries stay", {t1, nullptr, t2}, {}, "T1 null T2"},
    };
    // Each T<N> is its own type and SetDependencies is not called through the interface, so the
    // pointer has to be matched to its type. A new case that gives T3 or T5 dependencies needs a
    // branch here, or its list is ignored.
    auto setDeps = [&](OrvCore::IDataManager* table, std::vector<OrvCore::IDataManager*> deps) {
        if (table == t1) {
            T<1>::Instance().SetDependencies(std::move(deps));
        } else if (table == t2) {
            T<2>::Instance().SetDependencies(std::move(deps));
        } else if (table == t4) {
            T<4>::Instance().SetDependencies(std::move(deps));
        }
    };
    for (const auto& c : cases) {
        // Clears the dependencies of the case before; otherwise the fourth case would still pull
        // in T4 and T3 through T1.
        SetUp();
        for (const auto& [table, deps] : c.deps) {
            setDeps(table, deps);
        }
        w.loading->LoadableList = c.list;
        w.loading->SortLoadableListByDependencies();
        EXPECT_EQ(Names(w.loading->LoadableList), c.sorted) << c.what;
    }
}

TEST_F(Loading, ADependencyCycleIsADataErrorNotAHang) {
    T<1>::Instance().SetDependencies({&T<2>::Instance()});
    T<2>::Instance().SetDependencies({&T<1>::Instance()});
    w.loading->LoadableList = {&T<1>::Instance(), &T<2>::Instance()};
    w.loading->SortLoadableListByDependencies();
    // Sorting enters T1, then its dependency T2, and meets T1 again while that is still being
    // placed. The loop is cut there, so T2 is placed first and T1 after it, and both stay in the
    // list.
    EXPECT_EQ(Names(w.loading->LoadableList), "T2 T1");
    ASSERT_FALSE(w.downloader->Messages().empty());
    EXPECT_EQ(w.downloader->Messages().back().title, "DATA ERROR");
}

TEST_F(Loading, SkippedAndNullEntriesCountButAreNotLoaded) {
    // The first pass loads whatever the list holds before the gate table.
    w.loading->LoadableList = {&T<1>::Instance(), nullptr, &T<2>::Instance()};
    // T2 finishes inside StartRoutine, as the next check runs without a frame step. That leaves it
    // already loaded when LoadAll reaches it.
    w.loading->StartRoutine(w.loading->LoadOneDirect(&T<2>::Instance(), nullptr, {}));
    ASSERT_TRUE(T<2>::Instance().IsLoaded());
    Engine::LogCapture log;
    bool finished = false;
    w.loading->StartRoutine(w.loading->LoadAll([&] { finished = true; }));
    ASSERT_TRUE(w.world.StepUntil([&] { return finished; }));
    EXPECT_TRUE(
        log.Contains("Null data manager passed into LoadingManager.LoadOne() at load progress index 1"));
    EXPECT_TRUE(log.Contains("Skipping already loaded manager "));
    // Progress moves past null and skipped entries too; if it did not, it would stop short of the
    // total.
    EXPECT_EQ(w.loading->currentLoadProgress, w.loading->totalLoadProgress());
    EXPECT_EQ(Names({w.loading->LoadableList.begin(), w.loading->LoadableList.begin() + 3}), "T1 null T2");
    // T2 was loaded directly; the null entry and the skipped T2 count but load nothing.
    EXPECT_EQ(w.loading->loadingCount, 1 + w.loading->totalLoadProgress() - 2);
    EXPECT_TRUE(OrvCore::LoadingManager::IsDoneLoading());
    EXPECT_FALSE(w.loading->isBusy);
}

TEST_F(Loading, GateTableFirstThenEventThenFeatureTables) {
    auto* manager = Orv::GameFeatures::GameFeatureManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto feature = std::make_unique<FakeFeature>();
    // T4 is deliberately not among the feature's tables, so it can enter the list through this
    // dependency alone.
    T<3>::Instance().SetDependencies({&T<4>::Instance()});
    feature->tables = {&T<3>::Instance()};
    manager->RegisterFeature(std::move(feature));

    std::vector<std::string> atEvent;
    // Records the state at the moment of the event, since after LoadAll the feature tables are
    // loaded and the order can no longer be seen.
    w.loading->FeatureGatesLoadedEvent.Subscribe([&] {
        atEvent.push_back(FeatureGateDataManager::Instance().IsLoaded() ? "gates" : "no gates");
        atEvent.push_back(T<3>::Instance().IsLoaded() ? "T3" : "no T3");
        atEvent.push_back(std::to_string(w.loading->totalLoadProgress()));
    });
    bool finished = false;
    w.loading->StartRoutine(w.loading->LoadAll([&] { finished = true; }));
    ASSERT_TRUE(w.world.StepUntil([&] { return finished; }));
    // A total of 1 means that the list held just the gate table when the event fired; the other
    // tables are added afterwards, when gates can already be asked.
    EXPECT_EQ(atEvent, (std::vector<std::string>{"gates", "no T3", "1"}));
    const auto& list = w.loading->LoadableList;
    EXPECT_EQ(list.front(), &FeatureGateDataManager::Instance());
    // The feature's table comes after the fixed list, its unregistered dependency just before it.
    ASSERT_GE(list.size(), 3u);
    EXPECT_EQ(Names({list.end() - 2, list.end()}), "T4 T3");
    EXPECT_TRUE(T<3>::Instance().IsLoaded());
}

TEST_F(Loading, RestartUnloadsAndTheNextLoadStartsNotDone) {
    bool finished = false;
    w.loading->StartRoutine(w.loading->LoadAll([&] { finished = true; }));
    ASSERT_TRUE(w.world.StepUntil([&] { return finished; }));
    ASSERT_TRUE(OrvCore::LoadingManager::IsDoneLoading());
    w.loading->UnloadAll();
    EXPECT_FALSE(FeatureGateDataManager::Instance().IsLoaded());
    // Waiters must not see a stale "done" while the tables load again.
    EXPECT_FALSE(OrvCore::LoadingManager::IsDoneLoading());
    // Without this reset the second StepUntil would be satisfied by the first load and return
    // before the new one ends.
    finished = false;
    w.loading->StartRoutine(w.loading->LoadAll([&] { finished = true; }));
    // Checked before any frame is stepped, while the second load is still under way.
    EXPECT_FALSE(OrvCore::LoadingManager::IsDoneLoading());
    ASSERT_TRUE(w.world.StepUntil([&] { return finished; }));
    EXPECT_TRUE(FeatureGateDataManager::Instance().IsLoaded());
}

TEST_F(Loading, ShouldYieldAfterThirtyMilliseconds) {
    // The time is static and may hold a value from an earlier load, so the test sets its own
    // starting point.
    OrvCore::LoadingManager::lastYieldTime = Engine::Time::realtimeSinceStartup();
    EXPECT_FALSE(OrvCore::LoadingManager::ShouldYield());
    w.world.AdvanceRealtime(0.031);
    // 0.031 s is just over the limit. A true answer also restarts the interval, which is why the
    // same question right after it gives false.
    EXPECT_TRUE(OrvCore::LoadingManager::ShouldYield());
    EXPECT_FALSE(OrvCore::LoadingManager::ShouldYield());
}

TEST_F(Loading, ATableWhoseOwnRoutineWaitsHoldsTheSequenceUntilItEnds) {
    SlowTable& slow = SlowTable::Instance();
    slow.Unload();
    w.loading->LoadableList = {&slow, &T<1>::Instance()};
    bool finished = false;
    w.loading->StartRoutine(w.loading->LoadAll([&] { finished = true; }));
    // StartRoutine already runs up to the first wait, so slow is the current manager at frame 0.
    // Three steps match the three waits in SlowTable, and T1 must stay untouched until they are
    // over.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(slow.IsLoaded()) << frame;
        EXPECT_EQ(w.loading->currentManager, &slow) << frame;
        EXPECT_FALSE(T<1>::Instance().IsLoaded()) << frame;
        w.world.Step();
    }
    EXPECT_TRUE(slow.IsLoaded());
    EXPECT_EQ(w.loading->currentManager, nullptr);
    ASSERT_TRUE(w.world.StepUntil([&] { return finished; }));
    EXPECT_TRUE(T<1>::Instance().IsLoaded());
    EXPECT_EQ(w.loading->currentLoadProgress, w.loading->totalLoadProgress());
    slow.Unload();
}

TEST_F(Loading, WithLoggingOffACallersBuilderStillGetsTheDoneLine) {
    Engine::Logger& logger = Engine::Debug::defaultLogger();
    const bool wasEnabled = logger.logEnabled;
    logger.logEnabled = false;
    std::string lines;
    bool done = false;
    w.loading->StartRoutine(w.loading->LoadOneDirect(&T<1>::Instance(), &lines, [&] { done = true; }));
    // The logger is shared by the whole program, so its old setting is put back before the checks.
    logger.logEnabled = wasEnabled;
    // No frame is stepped here: loading T1 directly completes within StartRoutine, callback
    // included.
    EXPECT_TRUE(done);
    EXPECT_TRUE(T<1>::Instance().IsLoaded());
    EXPECT_NE(lines.find(" Done : time = "), std::string::npos) << lines;
}
