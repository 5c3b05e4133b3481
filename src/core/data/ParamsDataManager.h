// Parameter tables: typed rows {"id": name, "v": value text} that a subclass reads into its own
// named fields in PostLoad; afterwards the table keeps no rows.
//
//   class PrototypeParamsDataManager : public OrvCore::ParamsDataManager<PrototypeParamsDataManager> {
//   protected:
//       std::string BuildFilePath() override { return
//       OrvCore::DataTables::BlueprintPath("db_PrototypeParams.json"); } void PostLoad() override {
//           speed = LoadFloat("speed", 1.5f);
//           ParamsDataManager::PostLoad(); // empties the rows
//       }
//   };
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/data/DataManagerV2.h"

namespace OrvCore {

class ParamsData : public LoadableDataV2 {
public:
    std::string id;
    std::optional<std::string> v;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::optional<std::string>& Value() const { return v; }
};

// "id" and "v" as texts; a number or boolean "v" is kept as its text, null as none. A list or
// record raises JSONSerializerError.
void FromJson(const Engine::Json::Object& in, ParamsData& row);
void ToJson(Engine::Json::Object& out, const ParamsData& row);

namespace ParamsText {
// Optional blanks and sign around decimal digits, in the 32-bit range.
std::optional<int> ParseInt(std::string_view text);
// Invariant single-precision number ("." decimal point, exponent allowed).
std::optional<float> ParseFloat(std::string_view text);
// "true" or "false" in any letter case, blanks allowed.
std::optional<bool> ParseBool(std::string_view text);
} // namespace ParamsText

template <class P> class ParamsDataManager : public DataManagerV2<P, ParamsData> {
    using Base = DataManagerV2<P, ParamsData>;

public:
    // The row's v; the default when the row is absent or its v is null (an empty v stays empty).
    std::string LoadString(std::string_view name, std::string_view defaultValue) {
        const ParamsData* row = this->GetData(name, true);
        if (!row || !row->v) {
            return std::string(defaultValue);
        }
        return *row->v;
    }
    int LoadInt(std::string_view name, int defaultValue) {
        const ParamsData* row = this->GetData(name, true);
        if (!row || !row->v) {
            return defaultValue;
        }
        return ParamsText::ParseInt(*row->v).value_or(defaultValue);
    }
    float LoadFloat(std::string_view name, float defaultValue) {
        const ParamsData* row = this->GetData(name, true);
        if (!row || !row->v) {
            return defaultValue;
        }
        return ParamsText::ParseFloat(*row->v).value_or(defaultValue);
    }
    bool LoadBool(std::string_view name, bool defaultValue) {
        const ParamsData* row = this->GetData(name, true);
        if (!row || !row->v) {
            return defaultValue;
        }
        return ParamsText::ParseBool(*row->v).value_or(defaultValue);
    }

protected:
    // Subclasses read their fields first, then call this, which empties the rows.
    void PostLoad() override {
        Base::PostLoad();
        this->RetireRows();
    }
};

} // namespace OrvCore
