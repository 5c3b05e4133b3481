// Typed-row tables: the whole file is read in one step into row records whose fields are matched
// by name (see core/JSONSerializer.h). T derives from LoadableDataV2.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManagerCore.h"
#include "core/data/RowSequence.h"

namespace OrvCore {

template <class T> class IDataManagerV2 {
public:
    virtual ~IDataManagerV2() = default;
    virtual T* GetData(int index) = 0;
    virtual T* GetData(std::string_view ID, bool allowNull = false) = 0;
    virtual T* Find(const std::function<bool(const T&)>& predicate) = 0;
    virtual RowSequence<T> FindAll(const std::function<bool(const T&)>& predicate) = 0;
    virtual bool ContainsKey(std::string_view ID) const = 0;
    // The rows in file order, read as the enumeration goes.
    virtual RowSequence<T> GetDatabase() = 0;
};

template <class P, class T> class DataManagerV2 : public DataManagerCore<P, T>, public IDataManagerV2<T> {
    using Core = DataManagerCore<P, T>;

public:
    Engine::Routine Load() override { return this->LoadFromZip(true); }

    // Reads the given text at once and replaces the rows. A missing or empty text, or one that is
    // not one JSON list, shows "DATA ERROR" / "Failed to Parse\n<path>" and stops the loading
    // sequence; malformed JSON or a field of the wrong kind raises, to the caller.
    void Load(const std::optional<std::string>& text) { this->LoadTypedText(text); }

    Engine::Routine LoadLocalJson() override {
        throw NotSupportedException("LoadLocalJson is not supported by typed tables");
    }

    // Calls Validate of every row in file order; a load of the table runs it once the rows are in.
    virtual void Validate();

    // ---- IDataManagerV2 ---------------------------------------------------------------------
    T* GetData(int index) override { return Core::GetData(index); }
    T* GetData(std::string_view ID, bool allowNull = false) override { return Core::GetData(ID, allowNull); }
    T* GetData(std::nullptr_t, bool allowNull = false) override { return Core::GetData(nullptr, allowNull); }
    T* Find(const std::function<bool(const T&)>& predicate) override { return Core::Find(predicate); }
    bool ContainsKey(std::string_view ID) const override { return Core::ContainsKey(ID); }
    // The rows for which the predicate holds, in file order, as a new list.
    RowSequence<T> FindAll(const std::function<bool(const T&)>& predicate) override;
    RowSequence<T> GetDatabase() override { return RowSequence<T>::Of(this->DatabaseArray); }
    const std::vector<T*>& GetDatabase() const { return this->DatabaseArray; }

protected:
    // The bodies below are in core/data/TableInstance.h, compiled in the table's own source file.
    void OnDataAdded(T*, const Engine::Json::Object*) override;
    void ReplaceTypedRows(const Engine::Json::Array& list) override;
    // The rows read are gathered and replace the table's rows only once the whole text proved
    // valid, so a fault keeps the rows there were.
    bool ReadsRowByRow() const override { return true; }
    void BeginRows() override { readRows_.clear(); }
    void ParseRow(const Engine::Json::Value& element, std::size_t index) override;
    void EndRows() override;
    void DropReadRows() override { readRows_.clear(); }
    void CheckLoadedRows() override { Validate(); }

private:
    std::vector<std::unique_ptr<T>> readRows_;

    // Typed rows are keyed without OnDataAdded.
    void AddToDatabaseTyped(std::unique_ptr<T> owned);
};

} // namespace OrvCore
