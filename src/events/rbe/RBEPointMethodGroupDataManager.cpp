/*
 * Builds groups of point methods for two tables, the event groups and the bonus groups, through
 * one shared parser. Each manager supplies the step that stores a new group, and rows then go to
 * AddMember, which looks up the point method they name. Groups hold plain pointers into the point
 * method table, so its records must be loaded first and outlive the groups; both managers declare
 * that dependency when constructed.
 */
#include "events/rbe/RBEPointMethodGroupDataManager.h"

#include "core/data/TableInstance.h"
#include "events/rbe/RBEGroupedRows.h"
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"

template class OrvCore::DataManagerCore<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
template class OrvCore::DataManager<RBEPointMethodGroupDataManager, RBEPointMethodGroupData>;
template class OrvCore::DataManagerCore<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
template class OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;

void RBEPointMethodGroupData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& cells = OrvCore::DataTables::RowOrEmpty(row);
    SetID(RBEGroupedRows::CellText(cells, "PointMethodGroup"));
    AddMember(cells);
}

void RBEPointMethodGroupData::AddMember(const Engine::Json::Object& row) {
    const std::string id = RBEGroupedRows::CellText(row, "PointType");
    // A row without a point type adds no member, so a group can end up empty.
    if (id.empty()) {
        return;
    }
    // An id that the point method table lacks is dropped silently, so a group may hold fewer
    // methods than it has rows.
    if (RBEPointMethodData* method = RBEPointMethodDataManager::Instance().GetData(id, true)) {
        MethodEntries.push_back(method);
    }
}

namespace {

// Despite its name, addRow takes a newly made group, not a row, and stores it in the table.
template <class Table> void ParseGroups(Table& table, const Engine::Json::Array& list, const std::string& path,
                                        auto&& addRow) {
    RBEGroupedRows::Parse<RBEPointMethodGroupData>(
        list, "PointMethodGroup", path,
        [&](const std::string& key) {
            return addRow(RBEGroupedRows::NewGroup<RBEPointMethodGroupData>(&table, key));
        },
        [](RBEPointMethodGroupData& group, const Engine::Json::Object& row, int) { group.AddMember(row); });
}

} // namespace

void RBEPointMethodGroupDataManager::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    ParseGroups(*this, list, FilePath(), [this](auto group) { return AddToDatabase(std::move(group), nullptr); });
}

void RBEPointMethodGroupDataBonusManager::ParseRows(const Engine::Json::Array& list) {
    Reserve(list.size());
    ParseGroups(*this, list, FilePath(), [this](auto group) { return AddToDatabase(std::move(group), nullptr); });
}
