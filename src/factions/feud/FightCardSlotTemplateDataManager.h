// The table "db_FightCardSlot.json": the bucket templates of a fight-card lineup (a titled group
// of slots, their requirements and a fill bonus). It sits with the faction feud, which reads the
// same table for its lineups, below the fight card.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/DataManager.h"

class CharacterItem;

// One slot's requirement: a named superstar (or category), else every listed group.
class FightCardSlotRequirement {
public:
    std::optional<std::string> SuperStarID;
    std::vector<std::string> EraGroupIDs;

    int numRequirements() const { return SuperStarID ? 4 : static_cast<int>(EraGroupIDs.size()); }
    bool DoesWrestlerMeetRequirements(const CharacterItem& wrestler) const;
};

class FightCardSlotTemplateData : public OrvCore::LoadableData {
public:
    std::string Title;
    int Tier = 1;
    int Slots = 0;
    std::vector<std::string> BonusIDs;
    std::vector<FightCardSlotRequirement> SlotReqs;

    int SlotCount() const { return Slots; }
    void Populate(const Engine::Json::Object* row) override;

    // "superstar:<id>" and "group:<id>{<count>}" parts, entries separated by ";": each entry gives
    // its requirement count times. A group without "{" or without a count raises FormatException.
    static std::vector<FightCardSlotRequirement> ReadRequirements(std::string_view text);
};

class FightCardSlotTemplateDataManager
    : public OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FightCardSlot.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
extern template class OrvCore::DataManager<FightCardSlotTemplateDataManager, FightCardSlotTemplateData>;
