// The part of every data table that does not depend on its row type: file path, dependencies,
// flags, the load routines and their error checks, unload. The row-typed templates
// (DataManagerCore and its kinds) add only row storage, row parsing and lookups, so that the
// shared load path is compiled once instead of once per table.
#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/IDataManager.h"
#include "core/data/LoadableData.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {

namespace DataTableDetail {
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
} // namespace DataTableDetail

class DataManagerBase : public IDataManager {
public:
    DataManagerBase() = default;
    DataManagerBase(const DataManagerBase&) = delete;
    DataManagerBase& operator=(const DataManagerBase&) = delete;
    ~DataManagerBase() override;

    // ---- IDataManager -------------------------------------------------------------------------
    const std::string& FilePath() override;
    bool IsLoaded() const override { return isLoaded; }
    void SetIsLoaded(bool value) override { isLoaded = value; }
    const std::vector<IDataManager*>& Dependencies() const override { return dependencies; }
    float GetLoadProgress() const override { return loadProgress; }
    // Made once: the loader asks for it for every table it loads. Final, so that the kept name
    // is always the same text.
    std::string TypeName() const final;
    const std::string* KeptTypeName() const final;

    // The base routines read nothing: they wait one frame and end.
    Engine::Routine Load() override;
    Engine::Routine LoadLocalJson() override;
    void Unload() override;

    // Appends a table that must load before this one (repeats are not checked).
    void AddDependency(IDataManager& table) { dependencies.push_back(&table); }

protected:
    virtual std::string BuildFilePath() = 0;
    // After the rows are parsed and IsLoaded is set.
    virtual void PostLoad() {}
    // Builds the rows of a dictionary table from the file's list. A table that overrides it gets
    // the whole list (see DataManagerCore::ReadsRowByRow).
    virtual void ParseRows(const Engine::Json::Array& list);
    // Whether the text's rows are read one by one as it is parsed (BeginRows, ParseRow for each
    // element, EndRows), each element living only until its ParseRow returns, rather than from the
    // whole list (ParseRows or ReplaceTypedRows).
    virtual bool ReadsRowByRow() const { return false; }
    virtual void BeginRows() {}
    // One element of the file's list, at that position in it.
    virtual void ParseRow(const Engine::Json::Value& element, std::size_t index);
    // After the last element of a text without faults.
    virtual void EndRows() {}
    // After a fault in the text: the rows read from it so far are dropped.
    virtual void DropReadRows() {}
    // Reads the rows of a typed table from its list and replaces the rows.
    virtual void ReplaceTypedRows(const Engine::Json::Array& list);
    // Empties the row lists (the row objects stay alive for the run).
    virtual void ClearRows() {}

    // ---- the dictionary-table load --------------------------------------------------------------
    // See DataManager::Load(text).
    void LoadJsonText(const std::optional<std::string>& text);
    // Reads the table from the app's own data files, reporting progress; an error is printed with
    // the file name and raised again from the routine.
    Engine::Routine LoadLocalJsonRoutine();

    // ---- the typed-table load -------------------------------------------------------------------
    // See DataManagerV2::Load(text).
    void LoadTypedText(const std::optional<std::string>& text);

    // Reads the table from the blueprint zip in this step, as a typed or a dictionary table;
    // errors are reported, never raised. The routine handed back is empty: nothing is left to run.
    Engine::Routine LoadFromZip(bool typed);

    static Engine::Routine WaitOneFrame();

    // Logs the error raised by the row at that position, on which the load stops; to be called
    // from the handler of that error. While a text is read row by row the line waits until the
    // whole text proved valid: a fault in the text is what is reported then.
    void LogRowError(std::size_t index, std::string_view id, const std::exception& error);

    // ---- row storage ----------------------------------------------------------------------------
    // Every table's rows are kept and keyed here, in code compiled once: a full load builds the
    // rows of a hundred tables one after the other, and one copy of this code stays warm for all
    // of them. Each row is of the table's own row type, which DataManagerCore casts back to.

    // Takes the row: its parent becomes this table, it is kept for the run, and it is keyed under
    // its ID unless the ID is empty or keyed already. True when it was keyed.
    bool KeepAndKeyRow(std::unique_ptr<LoadableDataCore> row);
    // Takes the row without keying it.
    void KeepRowOnly(std::unique_ptr<LoadableDataCore> row) { ownedRows_.push_back(std::move(row)); }
    LoadableDataCore* FindKeyedRow(std::string_view id) const;
    bool IsKeyed(std::string_view id) const { return FindKeyedRow(id) != nullptr; }
    // Room for that many more rows.
    void ReserveRowStorage(std::size_t more);
    // Unkeys every row; the row objects stay alive for the run, so a pointer kept from an earlier
    // load never dangles.
    void RetireRowStorage();

    bool isLoaded = false;
    float loadProgress = 0;
    bool allowedToUseLocalJSON = true;
    std::vector<IDataManager*> dependencies;
    std::string _FilePath;
    bool doneLoadingAndParsingJsonData = false;
    bool donePostLoad = false;
    std::exception_ptr ex;

private:
    mutable std::string typeName_;
    // Most tables hold a few rows: those are keyed in a short list searched in order, whose key
    // texts are reused from load to load, instead of a map node per row. A table that outgrows it
    // is keyed in the map.
    static constexpr std::size_t kShortKeyCount = 16;
    void MoveKeysToMap();
    std::vector<std::pair<std::string, LoadableDataCore*>> shortKeys_;
    std::size_t shortKeysUsed_ = 0;
    bool keysInMap_ = false;
    std::unordered_map<std::string, LoadableDataCore*, DataTableDetail::StringHash, std::equal_to<>> keyedRows_;
    std::vector<std::unique_ptr<LoadableDataCore>> ownedRows_;
    std::vector<std::unique_ptr<LoadableDataCore>> retiredRows_;

    // Reads the text's rows one by one (see ReadsRowByRow); on a fault in the text the rows read
    // are dropped. A row's error is raised once the whole text proved valid.
    Engine::Json::RowsRead StreamRows(const std::string& text, std::string* error);
    struct HeldRowError {
        std::size_t index = 0;
        std::string id;
        std::exception_ptr error;
    };
    bool holdRowError_ = false;
    std::optional<HeldRowError> heldRowError_;

    void LoadAndParseJsonDataThread(const std::string& path, const std::optional<std::string>& given);
    void PostLoadThread();
    void CheckAndThrowExeptions(const std::string& path);
};

} // namespace OrvCore
