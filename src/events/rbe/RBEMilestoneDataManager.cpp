/*
 * Reads milestone ladders from table rows and finds the rungs that lie around a given score. The
 * manager's ParseRows has RBEGroupedRows::Parse open ladders by key and pass rows to AddRung, and
 * a ladder then owns its rungs in row order. The score lookups are linear scans that stop at the
 * first match, so they are right only while the rungs rise in points. The pointers they return
 * belong to the ladder.
 */
#include "events/rbe/RBEMilestoneDataManager.h"

#include "core/ReaderErrors.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "events/rbe/RBEGroupedRows.h"

template class OrvCore::DataManagerCore<RBEMilestoneDataManager, RBEMilestoneData>;
template class OrvCore::DataManager<RBEMilestoneDataManager, RBEMilestoneData>;

void RBEMilestoneData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RBEGroupedRows::CellText(cells, "RBEMilestoneID"));
    // Counts on from the rungs already held, so a second call on the same ladder would add rung 2,
    // not replace rung 1.
    AddRung(cells, static_cast<int>(MilestoneEntries.size()) + 1);
}

void RBEMilestoneData::AddRung(const Engine::Json::Object& row, int index) {
    auto rung = std::make_unique<RBEMilestoneEntry>();
    rung->MilestoneID = RBEGroupedRows::CellText(row, "RBEMilestoneID");
    rung->MilestoneIndex = index;
    rung->MilestonePoint = RBEGroupedRows::CellInt(row, "MilestonePoints", 0);
    // The server names rungs by this number: a rung without one could never be claimed.
    const Engine::Json::Value* number = row.if_contains("ID");
    // The cell must hold JSON text: "12" is read, while a bare number 12 raises just as a missing
    // cell does.
    if (!number || !number->is_string() ||
        !Engine::TryParseInt(std::string_view(number->get_string()), rung->MilestoneNumID)) {
        throw OrvCore::FormatException("milestone " + rung->MilestoneID + " rung " + std::to_string(index) +
                                       ": \"ID\" must be a text of a whole number");
    }
    rung->RewardEntries = RBEBoardEntry::ParseRewardCell(RBEGroupedRows::CellText(row, "MilestoneRewards"));
    rung->BoardType = RBEBoardType::Milestone;
    MilestoneEntries.push_back(std::move(rung));
}

RBEMilestoneEntry* RBEMilestoneData::GetNextMilestoneEntry(int points) const {
    for (const auto& rung : MilestoneEntries) {
        if (rung->MilestonePoint > points) {
            return rung.get();
        }
    }
    return nullptr;
}

// The comparison is strict: with rungs at 100, 200 and 300, a score of 200 gives the 100 rung here
// but the 200 rung from GetCurrentMilestoneEntry. A score at or below the lowest rung gives null.
RBEMilestoneEntry* RBEMilestoneData::GetPreviousMilestoneEntry(int points) const {
    for (auto rung = MilestoneEntries.rbegin(); rung != MilestoneEntries.rend(); ++rung) {
        if ((*rung)->MilestonePoint < points) {
            return rung->get();
        }
    }
    return nullptr;
}

RBEMilestoneEntry* RBEMilestoneData::GetCurrentMilestoneEntry(int points) const {
    for (auto rung = MilestoneEntries.rbegin(); rung != MilestoneEntries.rend(); ++rung) {
        if ((*rung)->MilestonePoint <= points) {
            return rung->get();
        }
    }
    return nullptr;
}

RBEMilestoneEntry* RBEMilestoneData::GetNextNextMilestoneEntry(int points) const {
    // With rungs at 100, 200 and 300, a score of 50 finds 100 and then 200. A score of 200 finds
    // 300 and nothing after it, so the result is null.
    const RBEMilestoneEntry* next = GetNextMilestoneEntry(points);
    return next ? GetNextMilestoneEntry(next->MilestonePoint) : nullptr;
}

void RBEMilestoneDataManager::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    RBEGroupedRows::Parse<RBEMilestoneData>(
        list, "RBEMilestoneID", FilePath(),
        [this](const std::string& key) {
            return AddToDatabase(RBEGroupedRows::NewGroup<RBEMilestoneData>(this, key), nullptr);
        },
        [](RBEMilestoneData& ladder, const Engine::Json::Object& row, int index) { ladder.AddRung(row, index); });
}

RBEMilestoneEntry* RBEMilestoneDataManager::GetMilestoneEntryOfNumberID(int number) const {
    for (const RBEMilestoneData* ladder : DatabaseArray) {
        for (const auto& rung : ladder->MilestoneEntries) {
            if (rung->MilestoneNumID == number) {
                return rung.get();
            }
        }
    }
    return nullptr;
}
