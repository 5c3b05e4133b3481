// The member bodies of a table's generic part and the construction of its one instance. Only a
// table's own source file includes this, and names its instantiation:
//
//   #include "characters/tables/PosterDataManager.h"
//   #include "core/data/TableInstance.h"
//   template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
//
// Every other user of the table sees declarations only (the table's header declares the
// instantiation extern), which keeps files that name many tables quick to compile.
#pragma once
#include <cstdlib>

#include "core/data/DataManagerCore.h"
#include "core/data/DataManagerV2.h"

namespace OrvCore {

namespace DataTables {
// Keeps a table's instance, given up by its holder at exit, where the leak check still finds it.
void KeepAtExit(const void* table);
} // namespace DataTables

template <class P, class T> DataManagerCore<P, T>::DataManagerCore() {
    SetTypeToInstantiate<T>();
}

template <class P, class T> DataManagerCore<P, T>::~DataManagerCore() = default;

template <class P, class T> P& DataManagerCore<P, T>::Instance() {
    return InstanceAs<P>();
}

template <class P, class T> template <class U> P& DataManagerCore<P, T>::InstanceAs() {
    if (!_instance) {
        DataTables::OnFirstInstance();
        _instance = std::make_unique<U>();
        // At exit the table is left to the operating system: freeing every row of every table
        // one by one cost a start more than the rest of its exit. Registered after the holder
        // was set up, this runs before the holder's own end; the table stays alive and reachable
        // for whatever ends after it.
        std::atexit([] { DataTables::KeepAtExit(_instance.release()); });
    }
    return *_instance;
}

template <class P, class T> template <class U> void DataManagerCore<P, T>::SetTypeToInstantiate() {
    static_assert(std::is_base_of_v<T, U>, "the row type must derive from the table's row type");
    TypeToInstantiate.type = &typeid(U);
    if constexpr (std::is_default_constructible_v<U>) {
        TypeToInstantiate.create = [] { return std::unique_ptr<T>(std::make_unique<U>()); };
    }
    if constexpr (std::is_base_of_v<LoadableDataV2, U>) {
        TypeToInstantiate.readTyped = [](const Engine::Json::Value& element) {
            auto row = std::make_unique<U>();
            // "array": the member the rows were read from when the list was wrapped in a
            // record, kept so that error texts stay as they were.
            JsonFields::FromValue(element, *row, "array");
            return std::unique_ptr<T>(std::move(row));
        };
    }
}

template <class P, class T> T* DataManagerCore<P, T>::GetData(std::string_view ID, bool allowNull) {
    if (LoadableDataCore* row = this->FindKeyedRow(ID)) {
        return static_cast<T*>(row);
    }
    if (allowNull) {
        return nullptr;
    }
    throw ArgumentException("GetData(" + std::string(ID) + ") Invalid Id");
}

template <class P, class T> T* DataManagerCore<P, T>::GetData(std::nullptr_t, bool allowNull) {
    (void)allowNull;
    throw ArgumentException("ID is null");
}

template <class P, class T> T* DataManagerCore<P, T>::GetData(int index) {
    if (index < 0 || index >= static_cast<int>(DatabaseArray.size())) {
        return nullptr;
    }
    return DatabaseArray[static_cast<std::size_t>(index)];
}

template <class P, class T> int DataManagerCore<P, T>::GetIndex(const T* row) const {
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        if (DatabaseArray[i] == row) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

template <class P, class T> T* DataManagerCore<P, T>::Find(const std::function<bool(const T&)>& predicate) {
    for (T* row : DatabaseArray) {
        if (predicate(*row)) {
            return row;
        }
    }
    return nullptr;
}

template <class P, class T> bool DataManagerCore<P, T>::ContainsKey(std::string_view ID) const {
    return this->IsKeyed(ID);
}

template <class P, class T> void DataManagerCore<P, T>::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    this->BeginRows();
    for (std::size_t index = 0; index < list.size(); ++index) {
        this->ParseRow(list[index], index);
    }
    this->EndRows();
}

template <class P, class T> bool DataManagerCore<P, T>::ReadsRowByRow() const {
    // P's ParseRows is this class's unless P (or a class between) declares its own: the pointer
    // to it is then a pointer to a member of that class, or (declared protected there) cannot be
    // named from here at all.
    constexpr bool ownList = [] {
        if constexpr (requires { &P::ParseRows; }) {
            return !std::is_same_v<decltype(&P::ParseRows), void (DataManagerCore::*)(const Engine::Json::Array&)>;
        } else {
            return true;
        }
    }();
    return !ownList && DatabaseArray.empty();
}

template <class P, class T>
void DataManagerCore<P, T>::ParseRow(const Engine::Json::Value& element, std::size_t) {
    const Engine::Json::Object* object = nullptr;
    if (element.is_object()) {
        object = &element.get_object();
    } else if (!element.is_null()) {
        throw InvalidCastException(std::string("A table row must be a record, not ") +
                                   Engine::Json::KindName(element.kind()) + " (" + FilePath() + ")");
    }
    AddRowFromObject(object);
}

template <class P, class T>
void DataManagerCore<P, T>::OnDataAdded(T* row, const Engine::Json::Object* object) {
    (void)row;
    (void)object;
}

template <class P, class T> T* DataManagerCore<P, T>::AddRowFromObject(const Engine::Json::Object* object) {
    if (!TypeToInstantiate.create) {
        throw NotSupportedException("rows of " + TypeName() + " cannot be built one by one");
    }
    std::unique_ptr<T> row = TypeToInstantiate.create();
    row->SetParent(this);
    try {
        row->Populate(object);
    } catch (const std::exception& error) {
        // The error stops the table's load; the log says which row it was.
        this->LogRowError(DatabaseArray.size(), row->ID(), error);
        throw;
    }
    return AddToDatabase(std::move(row), object);
}

template <class P, class T>
T* DataManagerCore<P, T>::AddToDatabase(std::unique_ptr<T> owned, const Engine::Json::Object* object) {
    T* row = owned.get();
    if (this->KeepAndKeyRow(std::move(owned))) {
        OnDataAdded(row, object);
    }
    DatabaseArray.push_back(row);
    return row;
}

template <class P, class T> void DataManagerCore<P, T>::Reserve(std::size_t more) {
    DatabaseArray.reserve(DatabaseArray.size() + more);
    this->ReserveRowStorage(more);
}

template <class P, class T> void DataManagerCore<P, T>::KeepRow(std::unique_ptr<T> row) {
    this->KeepRowOnly(std::move(row));
}

template <class P, class T> void DataManagerCore<P, T>::RetireRows() {
    this->RetireRowStorage();
    DatabaseArray.clear();
}

template <class P, class T> void DataManagerCore<P, T>::ClearRows() {
    RetireRows();
}

// ---- typed tables ------------------------------------------------------------------------------

template <class P, class T> void DataManagerV2<P, T>::Validate() {
    for (T* row : this->DatabaseArray) {
        row->Validate();
    }
}

template <class P, class T>
RowSequence<T> DataManagerV2<P, T>::FindAll(const std::function<bool(const T&)>& predicate) {
    std::vector<T*> out;
    for (T* row : this->DatabaseArray) {
        if (predicate(*row)) {
            out.push_back(row);
        }
    }
    return RowSequence<T>::Owning(std::move(out));
}

template <class P, class T> void DataManagerV2<P, T>::OnDataAdded(T*, const Engine::Json::Object*) {
    throw NotSupportedException("typed tables do not add rows one by one");
}

template <class P, class T> void DataManagerV2<P, T>::ReplaceTypedRows(const Engine::Json::Array& list) {
    BeginRows();
    readRows_.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) {
        ParseRow(list[index], index);
    }
    EndRows();
}

template <class P, class T> void DataManagerV2<P, T>::ParseRow(const Engine::Json::Value& element, std::size_t) {
    try {
        readRows_.push_back(this->TypeToInstantiate.readTyped(element));
    } catch (...) {
        readRows_.clear();
        throw;
    }
}

template <class P, class T> void DataManagerV2<P, T>::EndRows() {
    this->RetireRows();
    this->Reserve(readRows_.size());
    for (auto& row : readRows_) {
        AddToDatabaseTyped(std::move(row));
    }
    readRows_.clear();
}

template <class P, class T> void DataManagerV2<P, T>::AddToDatabaseTyped(std::unique_ptr<T> owned) {
    T* row = owned.get();
    this->KeepAndKeyRow(std::move(owned));
    this->DatabaseArray.push_back(row);
}

} // namespace OrvCore
