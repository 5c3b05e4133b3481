// The table "db_SegmentationVars.json": the segmentation variables the game declares, with their
// defaults. It is loaded alone, before the login.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class GameSegmentationData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::optional<std::string> name;
    std::string nameDev;
    std::optional<std::string> defaultValue;
    std::string defaultValueDev;
    std::vector<std::string> events;
    bool active = false;
    bool variant = false;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    // The variable's name: "name", else the row's id.
    const std::string& Name() const { return name ? *name : id; }
    const std::string& DefaultValue() const {
        static const std::string kEmpty;
        return defaultValue ? *defaultValue : kEmpty;
    }
    bool IsActive() const { return active; }
    const std::vector<std::string>& RefreshOnEvents() const { return events; }
};

void FromJson(const Engine::Json::Object& in, GameSegmentationData& row);
void ToJson(Engine::Json::Object& out, const GameSegmentationData& row);

class GameSegmentationDataManager
    : public OrvCore::DataManagerV2<GameSegmentationDataManager, GameSegmentationData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_SegmentationVars.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<GameSegmentationDataManager, GameSegmentationData>;
extern template class OrvCore::DataManagerV2<GameSegmentationDataManager, GameSegmentationData>;
