/*
 * Turns segment rows into groups, one for each run of rows sharing a SegmentGroup, and links every
 * segment to rows of three other tables. ParseRows opens a group when the key changes and passes
 * the rows on to AddSegment, which resolves the links to plain pointers during parsing. Those
 * tables therefore need their rows first, which is why the manager's constructor names them as
 * dependencies.
 */
#include "events/rbe/RBESegmentDataManager.h"

#include "core/data/TableInstance.h"
#include "events/rbe/RBEGroupedRows.h"

template class OrvCore::DataManagerCore<RBESegmentDataManager, RBESegmentData>;
template class OrvCore::DataManager<RBESegmentDataManager, RBESegmentData>;

namespace {

// The row of another table named by the cell; none for an empty cell or an unknown id.
template <class Table> auto* Named(const Engine::Json::Object& row, std::string_view key) {
    const std::string id = RBEGroupedRows::CellText(row, key);
    return id.empty() ? nullptr : Table::Instance().GetData(id, true);
}

} // namespace

// Nothing is cleared here, so a second call would add its row to the segments already held.
void RBESegmentData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RBEGroupedRows::CellText(cells, "SegmentGroup"));
    AddSegment(cells);
}

void RBESegmentData::AddSegment(const Engine::Json::Object& row) {
    auto segment = std::make_unique<RBESegmentEntry>();
    segment->SegmentID = RBEGroupedRows::CellText(row, "SegmentsID");
    segment->SegmentMin = RBEGroupedRows::CellInt(row, "SegmentMin", 0);
    segment->SegmentMax = RBEGroupedRows::CellInt(row, "SegmentMax", 0);
    segment->SegmentBonusObjectiveCount = RBEGroupedRows::CellInt(row, "SegmentBonusObjectiveCount", 0);
    // An empty or unknown id leaves the link null, so readers test it before use, as
    // RBEUser::GetLastClaimed does.
    segment->MilestoneReward = Named<RBEMilestoneDataManager>(row, "Milestone");
    segment->LeaderboardReward = Named<RBELeaderboardDataManager>(row, "Leaderboard");
    segment->BonusMethod = Named<RBEPointMethodGroupDataBonusManager>(row, "PointMethodGroupBonus");
    // Each entry has its own allocation, so pointers from GetSegmentEntry survive the vector
    // growing.
    SegmentEntries.push_back(std::move(segment));
}

RBESegmentEntry* RBESegmentData::GetSegmentEntry(std::string_view segmentId) const {
    for (const auto& segment : SegmentEntries) {
        if (segment->SegmentID == segmentId) {
            return segment.get();
        }
    }
    return nullptr;
}

void RBESegmentDataManager::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    RBEGroupedRows::Parse<RBESegmentData>(
        list, "SegmentGroup", FilePath(),
        [this](const std::string& key) {
            return AddToDatabase(RBEGroupedRows::NewGroup<RBESegmentData>(this, key), nullptr);
        },
        [](RBESegmentData& group, const Engine::Json::Object& row, int) { group.AddSegment(row); });
}
