// Named integer modifiers, one per row ("Parameter", "Value").
#pragma once
#include "core/data/DataManager.h"

class TPModifierData : public OrvCore::LoadableData {
public:
    // "Parameter" -> ID, "Value" -> MODIFIER (default 1).
    void Populate(const Engine::Json::Object* row) override;
    int MODIFIER() const { return MODIFIER_; }

private:
    int MODIFIER_ = 1;
};

class TPModifierDataManager : public OrvCore::DataManager<TPModifierDataManager, TPModifierData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_TPModifier.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TPModifierDataManager, TPModifierData>;
extern template class OrvCore::DataManager<TPModifierDataManager, TPModifierData>;
