// The part of every data table that does not depend on its row type: file path, dependencies,
// flags, the load routines and their error checks, unload. The row-typed templates
// (DataManagerCore and its kinds) add only row storage, row parsing and lookups, so that the
// shared load path is compiled once instead of once per table.
#pragma once
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// A quick hash of a row ID a word at a time (IDs are short texts); the map mixes the result again
// before it picks a slot.
struct RowIdHash {
    static std::uint64_t Word(const char* p) {
        std::uint64_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    static std::uint32_t Half(const char* p) {
        std::uint32_t w;
        std::memcpy(&w, p, sizeof w);
        return w;
    }
    std::size_t operator()(std::string_view s) const noexcept {
        constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
        const char* p = s.data();
        std::size_t n = s.size();
        std::uint64_t h = n * kMul;
        for (; n >= 8; p += 8, n -= 8) {
            h = (h ^ Word(p)) * kMul;
            h ^= h >> 29;
        }
        std::uint64_t tail = 0;
        if (n >= 4) {
            tail = Half(p) | std::uint64_t(Half(p + n - 4)) << 32;
        } else if (n > 0) {
            const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(p[i])); };
            tail = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16;
        }
        h = (h ^ tail) * kMul;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }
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
    // Takes back every entry of that table; answers how many there were.
    std::size_t RemoveDependency(IDataManager& table);

protected:
    virtual std::string BuildFilePath() = 0;
    // After the rows are parsed and IsLoaded is set.
    virtual void PostLoad() {}
    // The row check of a typed table, run once its load has ended (after PostLoad). The loading
    // manager loads a table's dependencies first, so the tables a check reads are in.
    virtual void CheckLoadedRows() {}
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
    // The keys are copies of the rows' IDs in blocks the table owns and reuses from load to load,
    // so that keying a row allocates nothing once the table has loaded before, and a row whose ID
    // changes later cannot disturb the map.
    std::string_view KeepKeyText(std::string_view id);
    struct KeyBlock {
        std::unique_ptr<char[]> text;
        std::size_t size = 0;
    };
    std::vector<KeyBlock> keyBlocks_;
    std::size_t keyBlock_ = 0;     // the block being filled
    std::size_t keyBlockUsed_ = 0; // bytes of it taken
    boost::unordered_flat_map<std::string_view, LoadableDataCore*, DataTableDetail::RowIdHash> keyedRows_;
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
