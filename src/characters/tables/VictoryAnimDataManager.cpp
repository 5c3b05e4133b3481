/*
 * Loads the victory animations, sorts out rows that cannot be played and picks from the rest.
 * Populate only copies the fields; PostLoad judges them and marks bad rows, and both the exclusive
 * search and the common list skip marked rows. Random picks go into SelectedVictories, which
 * ResetRandomVictory empties.
 */
#include "characters/tables/VictoryAnimDataManager.h"

#include <stdexcept>

#include "characters/CharacterItem.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/RJUtils.h"
#include "core/data/TableInstance.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

template class OrvCore::DataManagerCore<VictoryAnimDataManager, VictoryAnimData>;
template class OrvCore::DataManager<VictoryAnimDataManager, VictoryAnimData>;

// Absent fields fall back to empty texts and false instead of failing, which leaves it to PostLoad
// to find what a row lacks.
void VictoryAnimData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RJUtils::LoadString(r, "ID", ""));
    PrefabFileName = RJUtils::LoadString(r, "PrefabFileName", "");
    Exclusive = RJUtils::LoadBool(r, "Exclusive", false);
    Tag = RJUtils::LoadBool(r, "Tag", false);
    WrestlerA_GroupID = RJUtils::LoadString(r, "WrestlerA_GroupID", "");
    WrestlerB_GroupID = RJUtils::LoadString(r, "WrestlerB_GroupID", "");
}

// PostLoad looks group IDs up in the superstar group table, so that table has to be loaded before
// this one.
VictoryAnimDataManager::VictoryAnimDataManager() {
    AddDependency(SSGroupDataManager::Instance());
}

// A faulty row stays in the table and is only marked, so row positions do not shift. The checks
// form one chain: an exclusive row with neither a package nor a group is reported once, for the
// package.
void VictoryAnimDataManager::PostLoad() {
    DataManager::PostLoad();
    SSGroupDataManager& groups = SSGroupDataManager::Instance();
    for (std::size_t i = 0; i < DatabaseArray.size(); ++i) {
        VictoryAnimData* row = DatabaseArray[i];
        std::string fault;
        if (row->PrefabFileName.empty()) {
            fault = "no PrefabFileName";
        } else if (row->Exclusive && row->WrestlerA_GroupID.empty()) {
            fault = "an exclusive victory names no WrestlerA_GroupID";
        } else if (row->Tag && (row->WrestlerA_GroupID.empty() || row->WrestlerB_GroupID.empty())) {
            fault = "a tag victory needs WrestlerA_GroupID and WrestlerB_GroupID";
        } else {
            // Applies to common rows too: a group may be left blank there, but one that is named
            // must exist.
            for (const std::string* group : {&row->WrestlerA_GroupID, &row->WrestlerB_GroupID}) {
                if (!group->empty() && !groups.GetData(*group, true)) {
                    fault = "superstar group " + *group + " does not exist";
                    break;
                }
            }
        }
        if (!fault.empty()) {
            row->MarkUnusable();
            OrvCore::DataTables::LogRowError(FilePath(), i, row->ID(), std::runtime_error(fault));
        }
    }
}

VictoryAnimData*
VictoryAnimDataManager::FindExlusiveVictory(const std::vector<const CharacterItem*>& player_group,
                                            bool mustMatch, int targetIndex) {
    (void)mustMatch;
    if (targetIndex < 0 || targetIndex >= int(player_group.size()) ||
        !player_group[std::size_t(targetIndex)]) {
        return nullptr;
    }
    // Only the entry at targetIndex counts; the other members of the list are not compared.
    const std::string& groupId = player_group[std::size_t(targetIndex)]->SSGroupID;
    Engine::Debug::Log("Looking for these wreslters in victory list " + groupId);
    for (VictoryAnimData* row : DatabaseArray) {
        if (row->Usable() && row->Exclusive && row->WrestlerA_GroupID == groupId) {
            return row;
        }
    }
    return nullptr;
}

std::vector<VictoryAnimData*> VictoryAnimDataManager::GetVictoryLists() const {
    std::vector<VictoryAnimData*> out;
    for (VictoryAnimData* row : DatabaseArray) {
        if (row->Usable() && !row->Exclusive && !row->Tag) {
            out.push_back(row);
        }
    }
    return out;
}

void VictoryAnimDataManager::ResetRandomVictory() {
    // Assigning also restores the length to two, whatever the list held before.
    SelectedVictories.assign(2, nullptr);
}

void VictoryAnimDataManager::SetRandomVictory(int i) {
    const std::vector<VictoryAnimData*> common = GetVictoryLists();
    if (common.empty() || i < 0 || i >= int(SelectedVictories.size())) {
        return;
    }
    // The index is valid because the range leaves out its upper bound: four common victories give
    // 0 to 3. Each slot is drawn on its own, so both sides can get the same row.
    SelectedVictories[std::size_t(i)] = common[std::size_t(Engine::Random::Range(0, int(common.size())))];
}
