#include "core/data/DataManagerBase.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "core/JSONSerializer.h"
#include "core/ReaderErrors.h"
#include "core/data/DataTables.h"
#include "core/data/LoadableData.h"
#include "core/data/SharedRowIds.h"
#include "core/data/TableDownloadProgress.h"
#include "engine/objects/Object.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace OrvCore {

DataManagerBase::~DataManagerBase() = default;

std::size_t DataManagerBase::RemoveDependency(IDataManager& table) {
    return std::erase(dependencies, &table);
}

const std::string& DataManagerBase::FilePath() {
    if (_FilePath.empty()) {
        _FilePath = BuildFilePath();
    }
    return _FilePath;
}

std::string DataManagerBase::TypeName() const {
    return *KeptTypeName();
}

const std::string* DataManagerBase::KeptTypeName() const {
    if (typeName_.empty()) {
        typeName_ = Engine::TypeFullName(typeid(*this));
    }
    return &typeName_;
}

Engine::Routine DataManagerBase::Load() {
    return WaitOneFrame();
}
Engine::Routine DataManagerBase::LoadLocalJson() {
    return WaitOneFrame();
}

void DataManagerBase::Unload() {
    ClearRows();
    loadProgress = 0;
    isLoaded = false;
    ex = nullptr;
    doneLoadingAndParsingJsonData = false;
    donePostLoad = false;
}

void DataManagerBase::ParseRows(const Engine::Json::Array&) {
    throw NotSupportedException("rows of " + TypeName() + " cannot be read from a list");
}

void DataManagerBase::ParseRow(const Engine::Json::Value&, std::size_t) {
    throw NotSupportedException("rows of " + TypeName() + " cannot be read one by one");
}

void DataManagerBase::ReplaceTypedRows(const Engine::Json::Array&) {
    throw NotSupportedException("rows of " + TypeName() + " cannot be read as typed rows");
}

namespace {
std::set<std::string>& SharedRowIdTables() {
    static std::set<std::string> tables;
    return tables;
}
} // namespace

bool AllowSharedRowIds(const std::string& fileName) {
    SharedRowIdTables().insert(fileName);
    return true;
}

bool AllowsSharedRowIds(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return SharedRowIdTables().count(slash == std::string::npos ? path : path.substr(slash + 1)) != 0;
}

namespace {
// Set while a dictionary table reads its rows one by one, each row on its own: a repeated ID is a
// fault of the data there. Tables that read the whole list themselves group rows under one ID on
// purpose, and typed tables key as they are told.
thread_local bool tReportRepeatedKeys = false;
struct ReportRepeatedKeys {
    bool previous = tReportRepeatedKeys;
    ReportRepeatedKeys() { tReportRepeatedKeys = true; }
    ~ReportRepeatedKeys() { tReportRepeatedKeys = previous; }
};
} // namespace

bool DataManagerBase::KeepAndKeyRow(std::unique_ptr<LoadableDataCore> owned) {
    LoadableDataCore* row = owned.get();
    row->SetParent(this);
    ownedRows_.push_back(std::move(owned));
    const std::string& id = row->ID();
    if (id.empty()) {
        return false;
    }
    // The first row of an ID wins: a later one is kept but not keyed, and its copy of the text
    // (the last one taken) goes back.
    const std::string_view key = KeepKeyText(id);
    const bool keyed = keyedRows_.try_emplace(key, row).second;
    if (!keyed) {
        keyBlockUsed_ -= key.size();
        if (tReportRepeatedKeys && !AllowsSharedRowIds(FilePath())) {
            Engine::Debug::LogError("DATA ERROR: " + FilePath() + " repeats the key '" + id +
                                    "': the first row with it is kept");
        }
    }
    return keyed;
}

std::string_view DataManagerBase::KeepKeyText(std::string_view id) {
    // Blocks grow from a small first one: most tables key a handful of rows, and a full block for
    // each of the hundred-odd tables cost the start-up a page of heap apiece.
    constexpr std::size_t kFirstBlockSize = 512;
    constexpr std::size_t kBlockSize = 4096;
    while (keyBlock_ < keyBlocks_.size() && keyBlocks_[keyBlock_].size - keyBlockUsed_ < id.size()) {
        ++keyBlock_;
        keyBlockUsed_ = 0;
    }
    if (keyBlock_ == keyBlocks_.size()) {
        const std::size_t next =
            keyBlocks_.empty() ? kFirstBlockSize : std::min(kBlockSize, 2 * keyBlocks_.back().size);
        const std::size_t size = std::max(next, id.size());
        keyBlocks_.push_back(KeyBlock{std::make_unique_for_overwrite<char[]>(size), size});
        keyBlockUsed_ = 0;
    }
    char* text = keyBlocks_[keyBlock_].text.get() + keyBlockUsed_;
    std::copy(id.begin(), id.end(), text);
    keyBlockUsed_ += id.size();
    return {text, id.size()};
}

LoadableDataCore* DataManagerBase::FindKeyedRow(std::string_view id) const {
    auto it = keyedRows_.find(id);
    return it != keyedRows_.end() ? it->second : nullptr;
}

void DataManagerBase::ReserveRowStorage(std::size_t more) {
    ownedRows_.reserve(ownedRows_.size() + more);
    keyedRows_.reserve(keyedRows_.size() + more);
}

void DataManagerBase::RetireRowStorage() {
    // The key blocks stay for the next load; the map keeps its room.
    keyedRows_.clear();
    keyBlock_ = 0;
    keyBlockUsed_ = 0;
    for (auto& row : ownedRows_) {
        retiredRows_.push_back(std::move(row));
    }
    ownedRows_.clear();
}

Engine::Routine DataManagerBase::WaitOneFrame() {
    return DataTables::OneFrame();
}

void DataManagerBase::LogRowError(std::size_t index, std::string_view id, const std::exception& error) {
    if (holdRowError_) {
        heldRowError_ = HeldRowError{index, std::string(id), std::current_exception()};
        return;
    }
    DataTables::LogRowError(FilePath(), index, id, error);
}

Engine::Json::RowsRead DataManagerBase::StreamRows(const std::string& text, std::string* error) {
    holdRowError_ = true;
    heldRowError_.reset();
    Engine::Json::RowsRead read = Engine::Json::RowsRead::Invalid;
    BeginRows();
    try {
        read = Engine::Json::ReadRows(
            text, [this](const Engine::Json::Value& element, std::size_t index) { ParseRow(element, index); },
            error);
    } catch (const std::exception&) {
        // A row's error comes back only once the whole text proved valid: it stands, and its log
        // line goes out now.
        holdRowError_ = false;
        if (heldRowError_) {
            HeldRowError held = std::move(*heldRowError_);
            heldRowError_.reset();
            try {
                std::rethrow_exception(held.error);
            } catch (const std::exception& logged) {
                DataTables::LogRowError(FilePath(), held.index, held.id, logged);
            }
        }
        throw;
    } catch (...) {
        holdRowError_ = false;
        heldRowError_.reset();
        throw;
    }
    holdRowError_ = false;
    heldRowError_.reset();
    if (read != Engine::Json::RowsRead::List) {
        DropReadRows();
        return read;
    }
    EndRows();
    return read;
}

// ---- dictionary tables -------------------------------------------------------------------------

void DataManagerBase::LoadJsonText(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        DataTables::ReportParseFailure(FilePath());
        return;
    }
    std::optional<Engine::Json::Value> parsed;
    if (ReadsRowByRow()) {
        const ReportRepeatedKeys reporting;
        if (StreamRows(*text, nullptr) != Engine::Json::RowsRead::List) {
            DataTables::ReportParseFailure(FilePath());
            return;
        }
    } else {
        parsed = Engine::Json::TryParseInArena(*text);
        if (!parsed || !parsed->is_array()) {
            DataTables::ReportParseFailure(FilePath());
            return;
        }
        ParseRows(parsed->get_array());
    }
    doneLoadingAndParsingJsonData = true;
    isLoaded = true;
    loadProgress = 1;
    PostLoad();
    donePostLoad = true;
    Engine::Debug::Log("!!!Loading JSON from server!!!");
}

// The live load must never end a table's routine with an uncaught error: the loading sequence
// would go on as if the table had loaded. Without the zip, a dictionary table also reports its
// text as unreadable; a typed table reads nothing.
Engine::Routine DataManagerBase::LoadFromZip(bool typed) {
    loadProgress = 0;
    bool zipOff = false;
    std::optional<std::string> text = DataTables::ReadTableText(FilePath(), &zipOff);
    if (!(typed && zipOff)) {
        try {
            if (typed) {
                LoadTypedText(text);
            } else {
                LoadJsonText(text);
            }
        } catch (const std::exception& error) {
            isLoaded = false;
            DataTables::ReportLoadException(FilePath(), error);
        }
    }
    return {};
}

Engine::Routine DataManagerBase::LoadLocalJsonRoutine() {
    const std::string path0 = FilePath();
    Engine::Debug::Log("EEEEE : Loading from streaming for " + path0);
    isLoaded = false;
    ex = nullptr;
    doneLoadingAndParsingJsonData = false;
    donePostLoad = false;
    const std::string path = DataTables::StreamingAssetsPath(path0);
    if (path.find("://") != std::string::npos) {
        auto download = DataTables::StartDownload(path);
        while (!DataTables::DownloadDone(*download)) {
            // A GET has nothing to upload: its upload share is complete from the start.
            constexpr float kUploadProgress = 1.0f;
            const float received = DataTables::DownloadProgress(*download);
            loadProgress = received > 0 ? 0.25f + 0.25f * received : 0.25f * kUploadProgress;
            co_await Engine::NextFrame{};
        }
        loadProgress = 0.5f;
        Engine::Debug::Log("MGT: " + DataTables::DownloadText(*download));
        LoadAndParseJsonDataThread(path, DataTables::DownloadText(*download));
    } else {
        loadProgress = 0.5f;
        LoadAndParseJsonDataThread(path, std::nullopt);
    }
    DataTables::SetProgressDots("");
    while (!doneLoadingAndParsingJsonData && !ex) {
        DataTables::AppendProgressDot();
        co_await Engine::NextFrame{};
    }
    CheckAndThrowExeptions(path);
    isLoaded = true;
    loadProgress = 0.75f;
    PostLoadThread();
    while (!donePostLoad && !ex) {
        co_await Engine::NextFrame{};
    }
    CheckAndThrowExeptions(path);
    loadProgress = 1;
}

void DataManagerBase::LoadAndParseJsonDataThread(const std::string& path,
                                                 const std::optional<std::string>& given) {
    std::lock_guard<std::mutex> lock(DataTables::ThreadLock());
    doneLoadingAndParsingJsonData = false;
    try {
        std::string text = given ? *given : DataTables::ReadLocalText(path);
        Engine::Json::Value value = Engine::Json::Parse(text);
        if (!value.is_array()) {
            throw InvalidCastException("The table file is not a list: " + path);
        }
        ParseRows(value.get_array());
        doneLoadingAndParsingJsonData = true;
    } catch (...) {
        ex = std::current_exception();
    }
}

void DataManagerBase::PostLoadThread() {
    donePostLoad = false;
    try {
        PostLoad();
        donePostLoad = true;
    } catch (...) {
        ex = std::current_exception();
    }
}

void DataManagerBase::CheckAndThrowExeptions(const std::string& path) {
    if (!ex) {
        return;
    }
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& error) {
        Engine::Debug::LogError(DataTables::PrintException(error, {{"Filename", path}}));
    } catch (...) {
    }
    std::rethrow_exception(ex);
}

// ---- typed tables ------------------------------------------------------------------------------

void DataManagerBase::LoadTypedText(const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        DataTables::ReportParseFailure(FilePath());
        return;
    }
    // The text is read as it stands, never spliced into a record, so that nothing but one list
    // (no second list, no extra members after it) can bring rows.
    std::string error;
    if (ReadsRowByRow()) {
        const Engine::Json::RowsRead read = StreamRows(*text, &error);
        if (read == Engine::Json::RowsRead::Invalid) {
            throw JSONSerializerError(error);
        }
        if (read == Engine::Json::RowsRead::NotAList) {
            DataTables::ReportParseFailure(FilePath());
            return;
        }
    } else {
        std::optional<Engine::Json::Value> parsed = Engine::Json::TryParseInArena(*text, &error);
        if (!parsed) {
            throw JSONSerializerError(error);
        }
        if (!parsed->is_array()) {
            DataTables::ReportParseFailure(FilePath());
            return;
        }
        ReplaceTypedRows(parsed->get_array());
    }
    loadProgress = 1;
    doneLoadingAndParsingJsonData = true;
    isLoaded = true;
    PostLoad();
    donePostLoad = true;
    // A fault the check runs into is a data error of this table, never a reason to stop the load.
    try {
        CheckLoadedRows();
    } catch (const std::exception& error) {
        Engine::Debug::LogError("DATA ERROR: " + TypeName() + " row check failed: " + error.what());
    }
}

} // namespace OrvCore
