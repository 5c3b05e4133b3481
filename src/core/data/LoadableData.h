// The row bases of the data tables: the owning table, cross-table lookups that never raise, and
// the data-error log that rows write to while they are read.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/IDataManager.h"
#include "engine/util/JsonFwd.h"

namespace OrvCore {

// Which kind of bundle a row's asset comes from.
enum class AssetBundleType { None = 0, OnDemandLoose = 1, OnDemandBundle = 2, Streaming = 3 };

// An operation a row or table kind does not offer (Populate of a typed row, the local-JSON load of
// a typed table).
class NotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class ILoadableData {
public:
    virtual ~ILoadableData() = default;
    virtual const std::string& ID() const = 0;
    // Reads the row from one element of the table file; a JSON null element arrives as nullptr.
    virtual void Populate(const Engine::Json::Object* row) = 0;
};

class LoadableDataCore : public ILoadableData {
public:
    IDataManager* Parent() const { return Parent_; }
    void SetParent(IDataManager* table) { Parent_ = table; }
    // The owning table's path; none for a row without a table.
    std::optional<std::string> GetParentFilePath() const;

    virtual void SetID(std::string id) = 0;

    // The row of another table, or null: an ID that is not keyed or a missing ID never raises
    // here, so a row's reference to another table cannot stop a load.
    template <class P, class T = typename P::RowType>
    static T* GetData(std::string_view id, bool allowNull = false) {
        (void)allowNull;
        return P::Instance().GetData(id, true);
    }

    // ---- data-error log (collected for the CSV files; never stops a load) -----------------------
    static void LogDataError(std::string_view srcId, std::string_view srcFile, std::string_view refId,
                             std::string_view refFile);
    static void LogODBError(std::string_view srcId, std::string_view srcFile, AssetBundleType bundleType,
                            std::string_view bundleName);
    // Empties both logs and puts back their header rows.
    static void InitErrorLog();
    // Writes "<folder>/data_error_log.csv" and "<folder>/data_odb_log.csv" (the app data path
    // when folder is empty), replacing them. Cells are quoted as CSV needs, so an ID or path with
    // a comma or a quote cannot shift the columns.
    static void SaveErrorLog(const std::string& folder = {});
    static const std::vector<std::vector<std::string>>& ErrorRows() { return rows; }
    static const std::vector<std::vector<std::string>>& ODBErrorRows() { return rowsODB; }

    void LogMissingRequiredField(std::string_view column) const;
    // There is no asset-bundle manifest in this client to check against; nothing is reported.
    void CheckODB(AssetBundleType bundleType, std::string_view bundleName) const {
        (void)bundleType;
        (void)bundleName;
    }

protected:
    IDataManager* Parent_ = nullptr;
    static inline std::vector<std::vector<std::string>> rows;
    static inline std::vector<std::vector<std::string>> rowsODB;
};

// A row read member by member from a JSON object (dictionary rows).
class LoadableData : public LoadableDataCore {
public:
    const std::string& ID() const override { return _ID; }
    void SetID(std::string id) override { _ID = std::move(id); }
    virtual void Validate() {}

protected:
    std::string _ID;
};

// A row filled field by field from its JSON object in one step (typed rows). Each row type
// declares its own ID field, implements ID() over it and supplies FromJson(object, row) (see
// core/JSONSerializer.h).
class LoadableDataV2 : public LoadableDataCore {
public:
    void Populate(const Engine::Json::Object*) override {
        throw NotSupportedException("Populate is not supported by typed rows");
    }
    virtual void Validate() {}
};

// The empty row of tables that keep only the settings they parse.
class DummyData : public LoadableData {
public:
    void Populate(const Engine::Json::Object*) override {}
};

} // namespace OrvCore
