// A typed view over another table whose rows were built as a derived row type (see
// DataManagerCore::SetTypeToInstantiate): lookups answer T, or null for a row that is not a T.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/DataManagerV2.h"

namespace OrvCore {

template <class P, class T, class P_BASE, class T_BASE>
class DataManagerWrapper : public IDataManagerV2<T>, public IDataManager {
public:
    static P& Instance() {
        if (!_Instance) {
            _Instance = std::make_unique<P>();
        }
        return *_Instance;
    }
    static P_BASE& BaseInstance() { return P_BASE::Instance(); }

    // ---- forwarded to the base table ----------------------------------------------------------
    const std::string& FilePath() override { return BaseInstance().FilePath(); }
    bool IsLoaded() const override { return BaseInstance().IsLoaded(); }
    void SetIsLoaded(bool value) override { BaseInstance().SetIsLoaded(value); }
    const std::vector<IDataManager*>& Dependencies() const override { return BaseInstance().Dependencies(); }
    float GetLoadProgress() const override { return BaseInstance().GetLoadProgress(); }
    bool ContainsKey(std::string_view ID) const override { return BaseInstance().ContainsKey(ID); }
    Engine::Routine Load() override { return BaseInstance().Load(); }
    Engine::Routine LoadLocalJson() override { return BaseInstance().LoadLocalJson(); }
    void Unload() override { BaseInstance().Unload(); }
    std::string TypeName() const override { return BaseInstance().TypeName(); }
    const std::string* KeptTypeName() const override { return BaseInstance().KeptTypeName(); }

    // ---- typed lookups --------------------------------------------------------------------------
    // The base table's row (its errors included) when it is a T, else null.
    T* GetData(std::string_view ID, bool allowNull = false) override {
        return dynamic_cast<T*>(BaseInstance().GetData(ID, allowNull));
    }
    T* GetData(int index) override { return dynamic_cast<T*>(BaseInstance().GetData(index)); }
    // The base rows in file order, each converted to T as the enumeration reaches it; reaching a
    // row that is not a T raises InvalidCastException, rows before it are read as usual.
    RowSequence<T> GetDatabase() override {
        return RowSequence<T>::template As<T_BASE, &ConvertRow>(std::as_const(BaseInstance()).GetDatabase());
    }
    // The first row of GetDatabase() for which the predicate holds; rows after it are not read.
    T* Find(const std::function<bool(const T&)>& predicate) override {
        for (T* row : GetDatabase()) {
            if (predicate(*row)) {
                return row;
            }
        }
        return nullptr;
    }
    // The rows of GetDatabase() for which the predicate holds, produced as they are enumerated.
    RowSequence<T> FindAll(const std::function<bool(const T&)>& predicate) override {
        return GetDatabase().Where(predicate);
    }

private:
    static T* ConvertRow(T_BASE* row) {
        T* typed = dynamic_cast<T*>(row);
        if (!typed) {
            throw InvalidCastException("a row of " + BaseInstance().TypeName() +
                                       " is not of the view's type");
        }
        return typed;
    }

    static inline std::unique_ptr<P> _Instance;
};

} // namespace OrvCore
