#include "core/data/LoadingManager.h"

#include <algorithm>
#include <chrono>
#include <functional>

#include "core/RJUtils.h"
#include "core/TargetFrameRate.h"
#include "core/data/DataTables.h"
#include "core/data/TableHost.h"
#include "core/features/FeatureGateDataManager.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Time.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

namespace OrvCore {

namespace {
void EraseDataManager(std::string& name) {
    static constexpr std::string_view kWord = "DataManager";
    for (std::size_t at = name.find(kWord); at != std::string::npos; at = name.find(kWord, at)) {
        name.erase(at, kWord.size());
    }
}

std::string SecondsText(double seconds) {
    return Engine::Json::DoubleText(seconds);
}

// The registered tables share frames: the next table loads in the same frame until a frame's
// slice of real time (1/60 s, as sliced routines get) has gone since the frame's first table. A
// frame of game time per table made the start-up a hundred frames longer than its work. Loads run
// on the main thread, one at a time.
struct FrameShare {
    const Engine::Runtime* runtime = nullptr;
    long long frame = -1;
    double start = 0;
};
FrameShare gShare;

void NoteFrame() {
    const Engine::Runtime* runtime = Engine::Runtime::Current();
    const long long frame = Engine::Time::frameCount();
    if (runtime != gShare.runtime || frame != gShare.frame) {
        gShare.runtime = runtime;
        gShare.frame = frame;
        gShare.start = Engine::Time::realtimeSinceStartupAsDouble();
    }
}

bool FrameShareSpent() {
    return Engine::Time::realtimeSinceStartupAsDouble() - gShare.start >= 1.0 / kTargetFrameRate;
}
} // namespace

bool LoadingManager::ShouldYield() {
    float now = Engine::Time::realtimeSinceStartup();
    if (now - lastYieldTime > 0.03f) {
        lastYieldTime = now;
        return true;
    }
    return false;
}

void LoadingManager::SetStepProgression(const std::string& text, bool append) {
    GetTableHost().SetStepProgression(text, append);
}

Engine::Routine LoadingManager::LoadAll(OnFinishedDelegate callback) {
    Engine::RoutineHandle handle = StartRoutine(LoadAllCo(std::move(callback)));
    mLoadAllCo = handle;
    co_await handle;
}

Engine::Routine LoadingManager::LoadOneDirect(IDataManager* table, std::string* logBuilder,
                                              OnFinishedDelegate callback) {
    co_await LoadOne(table, logBuilder);
    if (callback) {
        callback();
    }
}

void LoadingManager::Add(IDataManager* table) {
    LoadableList.push_back(table);
}

Engine::Routine LoadingManager::LoadAllCo(OnFinishedDelegate callback) {
    interrupted_ = false;
    doneLoading = false;
    currentLoadProgress = 0;
    isBusy = true;
    SetStepProgression("Waiting for next DataManager", false);
    loadLog_.clear();
    const double start = Engine::Time::realtimeSinceStartupAsDouble();

    Add(&FeatureGateDataManager::Instance());
    std::size_t i = 0;
    for (; i < LoadableList.size(); ++i) {
        if (Engine::Routine rest = LoadOne(LoadableList[i], &loadLog_)) {
            co_await std::move(rest);
        }
        if (interrupted_) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
    const auto featuresStart = std::chrono::steady_clock::now();
    if (!FeatureGatesLoadedEvent.Empty()) {
        FeatureGatesLoadedEvent.Invoke();
    }
    const auto registryStart = std::chrono::steady_clock::now();
    InitDataManagers();
    lastPhases.featureSetup = std::chrono::duration<double>(registryStart - featuresStart).count();
    lastPhases.tableRegistry =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - registryStart).count();
    if (interrupted_) {
        co_return;
    }
    for (; i < LoadableList.size(); ++i) {
        NoteFrame();
        if (Engine::Routine rest = LoadOne(LoadableList[i], &loadLog_)) {
            co_await std::move(rest);
        }
        if (interrupted_) {
            co_return;
        }
        if (FrameShareSpent()) {
            co_await Engine::NextFrame{};
        }
    }
    if (DataTables::Logging()) {
        Engine::Debug::Log("EEEEEE : LoadAllDone\n" + loadLog_ + "\n" +
                           SecondsText(Engine::Time::realtimeSinceStartupAsDouble() - start));
    }
    if (callback) {
        callback();
    }
    GetTableHost().ReleaseBlueprints();
    doneLoading = true;
    isBusy = false;
}

Engine::Routine LoadingManager::LoadOne(IDataManager* table, std::string* log) {
    if (!table) {
        Engine::Debug::LogWarning(Engine::Format(
            "Null data manager passed into LoadingManager.LoadOne() at load progress index {0}",
            currentLoadProgress));
        ++currentLoadProgress;
        return {};
    }
    if (table->IsLoaded()) {
        if (DataTables::Logging()) { // the text is made only for a log that shows it
            Engine::Debug::LogWarning(Engine::Format("Skipping already loaded manager {0}", table->TypeName()));
        }
        ++currentLoadProgress;
        return {};
    }
    currentManager = table;
    TableLoad load{table, 0, DataTables::FailureCount()};
    if (WantsDoneLine(log)) {
        load.start = Engine::Time::realtimeSinceStartupAsDouble();
    }
    if (DataTables::Logging()) {
        RJUtils::DebugLog("LoadingManager -- Loading " + table->TypeName());
    }
    if (const std::string* name = table->KeptTypeName()) {
        CurrentLoadingJson.assign(*name); // into the text's own room: no allocation per table
    } else {
        CurrentLoadingJson = table->TypeName();
    }
    EraseDataManager(CurrentLoadingJson);
    Engine::Routine pending = table->Load();
    if (pending) {
        return FinishLoad(load, std::move(pending), log);
    }
    EndLoad(load, log);
    return {};
}

Engine::Routine LoadingManager::FinishLoad(TableLoad load, Engine::Routine pending, std::string* log) {
    co_await std::move(pending);
    EndLoad(load, log);
}

// The line goes to the log and to the summary of the full load, which is logged too; a caller's
// own builder gets it whatever the log does.
bool LoadingManager::WantsDoneLine(const std::string* log) const {
    return DataTables::Logging() || (log && log != &loadLog_);
}

void LoadingManager::EndLoad(const TableLoad& load, std::string* log) {
    currentManager = nullptr;
    if (!load.table->IsLoaded()) {
        // A table routine that ended without loading and without saying why (an error raised
        // inside a table's own routine) must stop the sequence like any unreadable table.
        if (!interrupted_ && DataTables::FailureCount() == load.failuresBefore) {
            DataTables::ReportParseFailure(load.table->FilePath());
        }
        return;
    }
    if (WantsDoneLine(log)) {
        const std::string line = load.table->TypeName() + " Done : time = " +
                                 SecondsText(Engine::Time::realtimeSinceStartupAsDouble() - load.start);
        Engine::Debug::Log(line);
        if (log) {
            *log += line;
            *log += '\n';
        }
    }
    SetStepProgression(" -- Done", true);
    ++loadingCount;
    ++currentLoadProgress;
}

void LoadingManager::InterruptLoadingData() {
    // The load stays where it stopped, busy, until the restart the stopping message offers.
    interrupted_ = true;
    if (mLoadAllCo) {
        StopRoutine(mLoadAllCo);
    }
    mLoadAllCo = {};
}

void LoadingManager::UnloadAll() {
    for (IDataManager* table : LoadableList) {
        if (table) {
            table->Unload();
        }
    }
    doneLoading = false;
}

namespace {
// Depth-first placement of the tables, dependencies first. The sort runs at every full load, so
// the marks live in one flat table of pointers sized up front instead of a node per table.
class DependencyOrder {
public:
    // The marks and the output reuse the storage of the last sort: a buffer taken fresh at every
    // load lands on pages the process has never touched, and the faults cost more than the sort.
    explicit DependencyOrder(std::size_t tables) : output(Output()), slots_(Slots()) {
        std::size_t size = 16;
        while (size < tables * 2) {
            size *= 2;
        }
        slots_.assign(size, Slot{});
        output.clear();
        output.reserve(tables);
    }

    void Visit(IDataManager* table) {
        Mark& mark = MarkOf(table);
        if (mark != Mark::None) {
            return; // placed, or already being visited through another path
        }
        mark = Mark::Visiting;
        if (table) {
            for (IDataManager* dependency : table->Dependencies()) {
                if (MarkOf(dependency) == Mark::Visiting) {
                    Engine::Debug::LogError("DATA ERROR: dependency cycle between " + table->TypeName() + " and " +
                                            (dependency ? dependency->TypeName() : std::string("null")));
                    cycle = true;
                    continue;
                }
                Visit(dependency);
            }
        }
        MarkOf(table) = Mark::Placed;
        output.push_back(table);
    }

    std::vector<IDataManager*>& output;
    bool cycle = false;

private:
    enum class Mark : unsigned char { None, Visiting, Placed };
    struct Slot {
        IDataManager* table = nullptr;
        Mark mark = Mark::None;
    };

    // Loads run on the main thread, one sort at a time.
    static std::vector<IDataManager*>& Output() {
        static thread_local std::vector<IDataManager*> output;
        return output;
    }
    static std::vector<Slot>& Slots() {
        static thread_local std::vector<Slot> slots;
        return slots;
    }

    // The mark of a table, None the first time; a null entry has a mark of its own.
    Mark& MarkOf(IDataManager* table) {
        if (!table) {
            return nullMark_;
        }
        if (used_ * 2 >= slots_.size()) {
            Grow();
        }
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = std::hash<IDataManager*>{}(table) * 0x9E3779B97F4A7C15ull >> 7 & mask;
        while (slots_[i].table && slots_[i].table != table) {
            i = (i + 1) & mask;
        }
        if (!slots_[i].table) {
            slots_[i].table = table;
            ++used_;
        }
        return slots_[i].mark;
    }

    // Dependencies outside the list can outgrow the first size.
    void Grow() {
        std::vector<Slot> old = slots_;
        slots_.assign(old.size() * 2, Slot{});
        used_ = 0;
        for (const Slot& slot : old) {
            if (slot.table) {
                MarkOf(slot.table) = slot.mark;
            }
        }
    }

    std::vector<Slot>& slots_;
    std::size_t used_ = 0;
    Mark nullMark_ = Mark::None;
};
} // namespace

void LoadingManager::SortLoadableListByDependencies() {
    DependencyOrder order(LoadableList.size());
    for (IDataManager* table : LoadableList) {
        order.Visit(table);
    }
    LoadableList.assign(order.output.begin(), order.output.end());
    if (order.cycle) {
        DataTables::ShowDataError("Dependency cycle in the data tables");
    }
}

} // namespace OrvCore
