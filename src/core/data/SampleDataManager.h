// A worked example of a table, and the component that prints it into named labels once the
// session is ready. Loaded only when asked for.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Engine {
class GameObject;
}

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

class SamplePrint : public Engine::Behaviour {
public:
    // One object per sample row, each holding labels named "SampleID", "SampleName" and
    // "SampleDesc" somewhere in its hierarchy.
    std::vector<Engine::Ref<Engine::GameObject>> Samples;
    bool mTrigger = false;


    // Once the session is ready, a set trigger prints the table and is cleared.
    void Update() override;
    // Row i fills the first "SampleID", "SampleName" and "SampleDesc" labels under Samples[i];
    // rows beyond the objects are not shown.
    void PrintSample();
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SampleDataManager, SampleData>;
extern template class OrvCore::DataManager<SampleDataManager, SampleData>;
