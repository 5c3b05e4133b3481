// The table "db_AnimationVariation.json": for an animation, the alternative assets that may play,
// keyed by a variation type, optional second types and an optional override (a superstar group);
// a superstar's own alternatives replace the general ones.
#pragma once
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class AnimationVariationData : public OrvCore::LoadableDataV2 {
public:
    struct VariationData {
        std::string VariationType;
        // Empty: meant for no second type in particular.
        std::vector<std::string> VariationType2;
        // An alternative without one is never chosen.
        std::string AssetName;
        // Set: only for this override.
        std::string OverrideID;
    };

    std::string id;
    std::vector<VariationData> Variations;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    // The candidates for the types and override (empty texts ask for nothing in particular).
    std::vector<const VariationData*> GetVariations(const std::string& variationType,
                                                    const std::string& variationType2,
                                                    const std::string& overrideID) const;
    // One candidate's asset, drawn from the engine's generator; "" and a data error when there is
    // none.
    std::string GetAssetName(const std::string& variationType, const std::string& variationType2,
                             const std::string& overrideID) const;
    std::string GetRandomAssetName(const std::string& overrideID) const { return GetAssetName("", "", overrideID); }
};

inline void FromJson(const Engine::Json::Object& in, AnimationVariationData::VariationData& row) {
    OrvCore::JsonFields::Read(in, "t", row.VariationType);
    OrvCore::JsonFields::Read(in, "t2", row.VariationType2);
    OrvCore::JsonFields::Read(in, "a", row.AssetName);
    OrvCore::JsonFields::Read(in, "o", row.OverrideID);
}
inline void ToJson(Engine::Json::Object& out, const AnimationVariationData::VariationData& row) {
    OrvCore::JsonFields::Write(out, "t", row.VariationType);
    OrvCore::JsonFields::Write(out, "t2", row.VariationType2);
    OrvCore::JsonFields::Write(out, "a", row.AssetName);
    OrvCore::JsonFields::Write(out, "o", row.OverrideID);
}
inline void FromJson(const Engine::Json::Object& in, AnimationVariationData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "v", row.Variations);
}
inline void ToJson(Engine::Json::Object& out, const AnimationVariationData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "v", row.Variations);
}

class AnimationVariationDataManager
    : public OrvCore::DataManagerV2<AnimationVariationDataManager, AnimationVariationData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_AnimationVariation.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<AnimationVariationDataManager, AnimationVariationData>;
extern template class OrvCore::DataManagerV2<AnimationVariationDataManager, AnimationVariationData>;
