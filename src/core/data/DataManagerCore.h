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
#include "engine/Json.h"
#include "engine/Object.h"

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
        // The rows of the table's list; raises on a row of the wrong shape.
        std::function<std::vector<std::unique_ptr<T>>(const Engine::Json::Array& list)> readTyped;
    };

    DataManagerCore() { SetTypeToInstantiate<T>(); }
    DataManagerCore(const DataManagerCore&) = delete;
    DataManagerCore& operator=(const DataManagerCore&) = delete;
    ~DataManagerCore() override = default;

    // The table's one instance, created on first use. Defined in core/data/TableInstance.h and
    // instantiated in the table's own source file only, so that users of a table never compile
    // its construction (the row reader, the virtual functions).
    static P& Instance();
    static bool HasInstance() { return _instance != nullptr; }

    // ---- set-up ---------------------------------------------------------------------------------
    // Rows parsed from now on are built as U.
    template <class U> void SetTypeToInstantiate() {
        static_assert(std::is_base_of_v<T, U>, "the row type must derive from the table's row type");
        TypeToInstantiate.type = &typeid(U);
        if constexpr (std::is_default_constructible_v<U>) {
            TypeToInstantiate.create = [] { return std::unique_ptr<T>(std::make_unique<U>()); };
        }
        if constexpr (std::is_base_of_v<LoadableDataV2, U>) {
            TypeToInstantiate.readTyped = [](const Engine::Json::Array& list) {
                std::vector<std::unique_ptr<T>> out;
                out.reserve(list.size());
                for (const Engine::Json::Value& element : list) {
                    auto row = std::make_unique<U>();
                    // "array": the member the rows were read from when the list was wrapped in a
                    // record, kept so that error texts stay as they were.
                    JsonFields::FromValue(element, *row, "array");
                    out.push_back(std::move(row));
                }
                return out;
            };
        }
    }
    const std::type_info& TypeToInstantiateType() const { return *TypeToInstantiate.type; }

    // ---- lookups --------------------------------------------------------------------------------
    // The keyed row. An ID that is not keyed raises ArgumentException "GetData(<id>) Invalid Id"
    // unless allowNull, which answers null.
    virtual T* GetData(std::string_view ID, bool allowNull = false) {
        if (LoadableDataCore* row = this->FindKeyedRow(ID)) {
            return static_cast<T*>(row);
        }
        if (allowNull) {
            return nullptr;
        }
        throw ArgumentException("GetData(" + std::string(ID) + ") Invalid Id");
    }
    // A missing ID raises "ID is null" whatever allowNull says.
    virtual T* GetData(std::nullptr_t, bool allowNull = false) {
        (void)allowNull;
        throw ArgumentException("ID is null");
    }
    // The row at that position in file order; null outside 0..count-1.
    virtual T* GetData(int index) {
        if (index < 0 || index >= static_cast<int>(DatabaseArray.size())) {
            return nullptr;
        }
        return DatabaseArray[static_cast<std::size_t>(index)];
    }
    // Position of that very row in file order, -1 when absent.
    int GetIndex(const T* row) const {
        for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
            if (DatabaseArray[i] == row) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The first row in file order for which the predicate holds.
    virtual T* Find(const std::function<bool(const T&)>& predicate) {
        for (T* row : DatabaseArray) {
            if (predicate(*row)) {
                return row;
            }
        }
        return nullptr;
    }
    virtual bool ContainsKey(std::string_view ID) const { return this->IsKeyed(ID); }
    // The ordered rows themselves (not a copy).
    const std::vector<T*>& GetDatabase() const { return DatabaseArray; }
    // Rows in file order, empty and repeated IDs included.
    int GetDataCount() const { return static_cast<int>(DatabaseArray.size()); }

protected:
    // U is P or a class derived from P that shares P's instance slot.
    template <class U> static P& InstanceAs() {
        if (!_instance) {
            DataTables::OnFirstInstance();
            _instance = std::make_unique<U>();
        }
        return *_instance;
    }

    // Builds a row of TypeToInstantiate for each element in file order (an object, or null which
    // reaches Populate as nullptr; any other value raises InvalidCastException) and adds it.
    void ParseRows(const Engine::Json::Array& list) override {
        Reserve(list.size());
        for (const Engine::Json::Value& element : list) {
            const Engine::Json::Object* object = nullptr;
            if (element.is_object()) {
                object = &element.get_object();
            } else if (!element.is_null()) {
                throw InvalidCastException(std::string("A table row must be a record, not ") +
                                           Engine::Json::KindName(element.kind()) + " (" + FilePath() + ")");
            }
            AddRowFromObject(object);
        }
    }
    // For the first row of each non-empty ID only.
    virtual void OnDataAdded(T* row, const Engine::Json::Object* object) {
        (void)row;
        (void)object;
    }

    T* AddRowFromObject(const Engine::Json::Object* object) {
        if (!TypeToInstantiate.create) {
            throw NotSupportedException("rows of " + TypeName() + " cannot be built one by one");
        }
        std::unique_ptr<T> row = TypeToInstantiate.create();
        row->SetParent(this);
        row->Populate(object);
        return AddToDatabase(std::move(row), object);
    }

    T* AddToDatabase(std::unique_ptr<T> owned, const Engine::Json::Object* object) {
        T* row = owned.get();
        if (this->KeepAndKeyRow(std::move(owned))) {
            OnDataAdded(row, object);
        }
        DatabaseArray.push_back(row);
        return row;
    }

    // Room for that many more rows.
    void Reserve(std::size_t more) {
        DatabaseArray.reserve(DatabaseArray.size() + more);
        this->ReserveRowStorage(more);
    }

    // Takes ownership of a row added by a subclass's own parse.
    void KeepRow(std::unique_ptr<T> row) { this->KeepRowOnly(std::move(row)); }

    // Empties the lists. The row objects stay alive for the run, so a pointer kept from an earlier
    // load never dangles.
    void RetireRows() {
        this->RetireRowStorage();
        DatabaseArray.clear();
    }

    void ClearRows() override { RetireRows(); }

    // The rows in file order; they are owned and keyed by DataManagerBase.
    std::vector<T*> DatabaseArray;
    RowFactory TypeToInstantiate;
    static inline std::unique_ptr<P> _instance;
};

} // namespace OrvCore
