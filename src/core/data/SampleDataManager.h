// A worked example of a table (the component that prints it is home/viewers/SamplePrint.h, shown
// by the developer menu's "Sample table"). Loaded only when asked for.
#pragma once
#include <string>

#include "core/data/DataManager.h"

class SampleData : public OrvCore::LoadableData {
public:
    // "ID", "Name", "Description" (each default empty).
    void Populate(const Engine::Json::Object* row) override;
    const std::string& Name() const { return Name_; }
    const std::string& Description() const { return Description_; }

private:
    std::string Name_;
    std::string Description_;
};

class SampleDataManager : public OrvCore::DataManager<SampleDataManager, SampleData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Samples.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SampleDataManager, SampleData>;
extern template class OrvCore::DataManager<SampleDataManager, SampleData>;
