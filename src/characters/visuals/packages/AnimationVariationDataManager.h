// The table "db_AnimationVariation.json". So far its rows read only their ID; the rest belongs to the
// character visuals.
#pragma once
#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class AnimationVariationData : public OrvCore::LoadableDataV2 {
public:
    std::string id;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

inline void FromJson(const Engine::Json::Object& in, AnimationVariationData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
}
inline void ToJson(Engine::Json::Object& out, const AnimationVariationData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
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
