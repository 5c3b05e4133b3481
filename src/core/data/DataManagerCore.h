// The generic table base: one lazily created instance per table class, rows kept in file order
// and keyed by ID (the first row of each non-empty ID wins), dependencies, lookups.
//
// A concrete table derives from DataManager<P, T> (rows read from JSON objects) or
// DataManagerV2<P, T> (typed rows), names its file in BuildFilePath and declares its dependencies
// in its constructor:
//
//   class PosterDataManager : public OrvCore::DataManager<PosterDataManager, PosterData> {
//   public:
//       PosterDataManager() { AddDependency(CharacterDataManager::Instance()); }
//   protected:
//       std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Poster.json"); }
//   };
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/ReaderErrors.h"
#include "core/data/DataManagerBase.h"
#include "core/data/DataTables.h"
#include "core/data/LoadableData.h"
#include "engine/util/JsonFwd.h"
#include "engine/objects/Object.h"

namespace OrvCore {

template <class P, class T> class DataManagerCore : public DataManagerBase {
public:
    using RowType = T;
    using TableType = P;

    // What SetTypeToInstantiate chose: how a row is made for a JSON object (dictionary rows) and
    // how a whole typed file is read (typed rows).
    struct RowFactory {
        const std::type_info* type = &typeid(T);
        std::function<std::unique_ptr<T>()> create;
        // One row of the table's list; raises on a row of the wrong shape.
        std::function<std::unique_ptr<T>(const Engine::Json::Value& element)> readTyped;
    };

    // The member bodies are in core/data/TableInstance.h and are compiled in the table's own
    // source file only: users of a table see declarations, so they never instantiate the row
    // reader, the lookups or the virtual functions of every table they name.
    DataManagerCore();
    DataManagerCore(const DataManagerCore&) = delete;
    DataManagerCore& operator=(const DataManagerCore&) = delete;
    ~DataManagerCore() override;

    // The table's one instance, created on first use.
    static P& Instance();
    static bool HasInstance() { return _instance != nullptr; }

    // ---- set-up ---------------------------------------------------------------------------------
    // Rows parsed from now on are built as U.
    template <class U> void SetTypeToInstantiate();
    const std::type_info& TypeToInstantiateType() const { return *TypeToInstantiate.type; }

    // ---- lookups --------------------------------------------------------------------------------
    // The keyed row. An ID that is not keyed raises ArgumentException "GetData(<id>) Invalid Id"
    // unless allowNull, which answers null.
    virtual T* GetData(std::string_view ID, bool allowNull = false);
    // A missing ID raises "ID is null" whatever allowNull says.
    virtual T* GetData(std::nullptr_t, bool allowNull = false);
    // The row at that position in file order; null outside 0..count-1.
    virtual T* GetData(int index);
    // Position of that very row in file order, -1 when absent.
    int GetIndex(const T* row) const;
    // The first row in file order for which the predicate holds.
    virtual T* Find(const std::function<bool(const T&)>& predicate);
    virtual bool ContainsKey(std::string_view ID) const;
    // The ordered rows themselves (not a copy).
    const std::vector<T*>& GetDatabase() const { return DatabaseArray; }
    // Rows in file order, empty and repeated IDs included.
    int GetDataCount() const { return static_cast<int>(DatabaseArray.size()); }

protected:
    // U is P or a class derived from P that shares P's instance slot.
    template <class U> static P& InstanceAs();

    // Builds a row of TypeToInstantiate for each element in file order (an object, or null which
    // reaches Populate as nullptr; any other value raises InvalidCastException) and adds it.
    void ParseRows(const Engine::Json::Array& list) override;
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
    // Row by row while the table holds no rows (the rows of a text with a fault are then dropped
    // by emptying the table), unless the table reads the whole list in a ParseRows of its own.
    bool ReadsRowByRow() const override;
    void DropReadRows() override { ClearRows(); }
    // For the first row of each non-empty ID only.
    virtual void OnDataAdded(T* row, const Engine::Json::Object* object);

    T* AddRowFromObject(const Engine::Json::Object* object);
    T* AddToDatabase(std::unique_ptr<T> owned, const Engine::Json::Object* object);

    // Room for that many more rows.
    void Reserve(std::size_t more);

    // Takes ownership of a row added by a subclass's own parse.
    void KeepRow(std::unique_ptr<T> row);

    // Empties the lists. The row objects stay alive for the run, so a pointer kept from an earlier
    // load never dangles.
    void RetireRows();

    void ClearRows() override;

    // The rows in file order; they are owned and keyed by DataManagerBase.
    std::vector<T*> DatabaseArray;
    RowFactory TypeToInstantiate;
    static inline std::unique_ptr<P> _instance;
};

} // namespace OrvCore
