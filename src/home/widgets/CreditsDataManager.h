// The table "db_Credits.json": the credits lines in file order, each with its size and colours.
#pragma once
#include <string>

#include "core/data/DataManager.h"
#include "engine/util/Math.h"

class CreditsData : public OrvCore::LoadableData {
public:
    std::string Credit;
    // The line's size, which is also its height in the list.
    int FontSize = 30;
    Engine::Color TextColor{1, 1, 1, 1};
    Engine::Color OutlineColor{0, 0, 0, 1};

    void Populate(const Engine::Json::Object* row) override;
};

class CreditsDataManager : public OrvCore::DataManager<CreditsDataManager, CreditsData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Credits.json"); }
    // A table without lines leaves the credits popup with only its title: told as a data error.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<CreditsDataManager, CreditsData>;
extern template class OrvCore::DataManager<CreditsDataManager, CreditsData>;
