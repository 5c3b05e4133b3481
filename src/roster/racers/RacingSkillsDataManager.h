// The table "db_RacingSkills.json": the racing skills. A row names its group and rank, its name and
// description keys, the script class that carries it out and the script's values. Each row with a
// known script holds one script object, made once the table has loaded and shared by every kart
// that has the skill.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class RacingSkillScriptBase;

class RacingSkillsData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::string g;
    int r = 0;
    std::string n;
    std::string d;
    std::string s;
    std::vector<float> v;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
    const std::string& GroupID() const { return g; }
    int RankInGroup() const { return r; }
    const std::string& DisplayName() const { return n; }

    // The row's script; null for a row without one or naming no known script.
    RacingSkillScriptBase* ScriptRef() const { return script_.get(); }
    // The same script, shared, so a kart can keep it past a reload of the table.
    std::shared_ptr<RacingSkillScriptBase> SharedScript() const { return script_; }

    // v[index], or 0 past the end.
    float GetScriptValue(int index) const;
    // The localised name, a blank and the rank.
    std::string FormatFullName() const;
    // The localised description with {i} and {ip} filled from the values.
    std::string FormatDescription() const;
    // Makes the row's script from "s" (a name the registry lacks is logged and leaves none).
    void PostLoad();

private:
    std::shared_ptr<RacingSkillScriptBase> script_;
};

void FromJson(const Engine::Json::Object& in, RacingSkillsData& row);
void ToJson(Engine::Json::Object& out, const RacingSkillsData& row);

class RacingSkillsDataManager : public OrvCore::DataManagerV2<RacingSkillsDataManager, RacingSkillsData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_RacingSkills.json");
    }
    // Every row makes its script, in file order.
    void PostLoad() override;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<RacingSkillsDataManager, RacingSkillsData>;
extern template class OrvCore::DataManagerV2<RacingSkillsDataManager, RacingSkillsData>;
