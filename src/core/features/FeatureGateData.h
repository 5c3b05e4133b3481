// A row of the feature-gate table "db_FeatureGates.json": the gate's name, its value in the
// table and whether that value is final (the segmentation cannot change it).
#pragma once
#include <string>

#include "core/data/LoadableData.h"
#include "engine/util/JsonFwd.h"

class FeatureGateData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    bool a = false;
    bool f = false;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    bool IsActive() const { return a; }
    bool IsFinal() const { return f; }
};

void FromJson(const Engine::Json::Object& in, FeatureGateData& row);
void ToJson(Engine::Json::Object& out, const FeatureGateData& row);
