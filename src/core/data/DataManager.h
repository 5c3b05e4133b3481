// Dictionary-row tables: each element of the file is a JSON object that the row reads itself
// (Populate). T derives from LoadableData.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/data/DataManagerCore.h"
#include "engine/Log.h"

namespace OrvCore {

namespace DataTables {
// The lock shared by every table's packed-file parse step.
std::mutex& ThreadLock();
// The packed-file path of a table (the persistent "Contents" copy when there is one).
std::string StreamingAssetsPath(const std::string& path);
void SetProgressDots(const std::string& dots);
void AppendProgressDot();
// Reads a packed file or URL as text; raises on failure.
std::string ReadLocalText(const std::string& path);
// Starts a GET of url; the routine polls it.
struct PendingDownload;
std::shared_ptr<PendingDownload> StartDownload(const std::string& url);
bool DownloadDone(const PendingDownload& download);
const std::string& DownloadText(const PendingDownload& download);
} // namespace DataTables

template <class P, class T> class DataManager : public DataManagerCore<P, T> {
    using Core = DataManagerCore<P, T>;

public:
    // Reads the table from the blueprint zip, in this step.
    Engine::Routine Load() override { return LoadFromZip(); }

    // Reads the given text at once. A missing, empty or unreadable text, or a top level that is
    // not a list, shows "DATA ERROR" / "Failed to Parse\n<path>" and stops the loading sequence;
    // an error raised by a row or the after-load hook is passed to the caller. A second load
    // without Unload appends its rows after the first load's.
    void Load(const std::optional<std::string>& text) {
        std::optional<Engine::Json::Value> parsed;
        if (text && !text->empty()) {
            parsed = Engine::Json::TryParse(*text);
        }
        if (!parsed || !parsed->is_array()) {
            DataTables::ReportParseFailure(this->FilePath());
            return;
        }
        this->ParseRows(parsed->get_array());
        this->doneLoadingAndParsingJsonData = true;
        this->isLoaded = true;
        this->loadProgress = 1;
        PostLoad();
        this->donePostLoad = true;
        Engine::Debug::Log("!!!Loading JSON from server!!!");
    }

    // Builds one row from a JSON object as ParseRows does, and adds it.
    T* Debug_AddNewData(const Engine::Json::Object& object) { return this->AddRowFromObject(&object); }

    // Reads the table from the app's own data files, reporting progress; an error is printed with
    // the file name and raised again from the routine.
    Engine::Routine LoadLocalJson() override { return LoadLocalJsonRoutine(); }

protected:
    void PostLoad() override { Core::PostLoad(); }

private:
    Engine::Routine LoadFromZip() {
        this->loadProgress = 0;
        std::optional<std::string> text = DataTables::ReadTableText(this->FilePath());
        LoadGuarded(text);
        return DataTables::Finished();
    }

    // The live load must never end a table's routine with an uncaught error: the loading sequence
    // would go on as if the table had loaded.
    void LoadGuarded(const std::optional<std::string>& text) {
        try {
            Load(text);
        } catch (const std::exception& error) {
            this->isLoaded = false;
            DataTables::ReportLoadException(this->FilePath(), error);
        }
    }

    Engine::Routine LoadLocalJsonRoutine() {
        const std::string path0 = this->FilePath();
        Engine::Debug::Log("EEEEE : Loading from streaming for " + path0);
        this->isLoaded = false;
        this->ex = nullptr;
        this->doneLoadingAndParsingJsonData = false;
        this->donePostLoad = false;
        const std::string path = DataTables::StreamingAssetsPath(path0);
        if (path.find("://") != std::string::npos) {
            auto download = DataTables::StartDownload(path);
            while (!DataTables::DownloadDone(*download)) {
                this->loadProgress = 0.25f;
                co_await Engine::NextFrame{};
            }
            this->loadProgress = 0.5f;
            Engine::Debug::Log("MGT: " + DataTables::DownloadText(*download));
            LoadAndParseJsonDataThread(path, DataTables::DownloadText(*download));
        } else {
            this->loadProgress = 0.5f;
            LoadAndParseJsonDataThread(path, std::nullopt);
        }
        DataTables::SetProgressDots("");
        while (!this->doneLoadingAndParsingJsonData && !this->ex) {
            DataTables::AppendProgressDot();
            co_await Engine::NextFrame{};
        }
        CheckAndThrowExeptions(path);
        this->isLoaded = true;
        this->loadProgress = 0.75f;
        PostLoadThread(path);
        while (!this->donePostLoad && !this->ex) {
            co_await Engine::NextFrame{};
        }
        CheckAndThrowExeptions(path);
        this->loadProgress = 1;
    }

    void LoadAndParseJsonDataThread(const std::string& path, const std::optional<std::string>& given) {
        std::lock_guard<std::mutex> lock(DataTables::ThreadLock());
        this->doneLoadingAndParsingJsonData = false;
        try {
            std::string text = given ? *given : DataTables::ReadLocalText(path);
            Engine::Json::Value value = Engine::Json::Parse(text);
            if (!value.is_array()) {
                throw InvalidCastException("The table file is not a list: " + path);
            }
            this->ParseRows(value.get_array());
            this->doneLoadingAndParsingJsonData = true;
        } catch (...) {
            this->ex = std::current_exception();
        }
    }

    void PostLoadThread(const std::string&) {
        this->donePostLoad = false;
        try {
            PostLoad();
            this->donePostLoad = true;
        } catch (...) {
            this->ex = std::current_exception();
        }
    }

    void CheckAndThrowExeptions(const std::string& path) {
        if (!this->ex) {
            return;
        }
        try {
            std::rethrow_exception(this->ex);
        } catch (const std::exception& error) {
            Engine::Debug::LogError(DataTables::PrintException(error, {{"Filename", path}}));
        } catch (...) {
        }
        std::rethrow_exception(this->ex);
    }
};

} // namespace OrvCore
