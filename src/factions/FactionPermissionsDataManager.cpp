/*
 * Loads the faction roles and answers which role is highest, lowest or some steps away, and which
 * permission row applies to a member. Rows are read once into the table, and the role lookups sort
 * it before using positions, so index 0 is the lowest role and the last index the highest. The
 * static lookups start from a member's role and end at that role's row.
 */
#include "factions/FactionPermissionsDataManager.h"

#include <algorithm>

#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/data/TableInstance.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"

template class OrvCore::DataManagerCore<FactionPermissionsDataManager, FactionPermissionData>;
template class OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData>;

void FactionPermissionData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The id is set before the name because ID() is the fallback when the row has no name key.
    SetID(RJUtils::LoadString(r, "RoleID").value_or(""));
    Name = OrvCore::OrvLocalization::Get(RJUtils::LoadString(r, "RoleName", ID()));
    // A row without a rank gets a very large number and so sorts as a low role; a missing
    // permission reads as not granted.
    FactionRank = RJUtils::LoadInt(r, "FactionRank", 999999);
    EditFactionDetails = RJUtils::LoadBool(r, "EditFactionDetails", false);
    EditFactionStatus = RJUtils::LoadBool(r, "EditFactionStatus", false);
    SendMessage = RJUtils::LoadBool(r, "SendFactionMessage", false);
    MemberKick = RJUtils::LoadBool(r, "MemberKick", false);
    MemberPromote = RJUtils::LoadBool(r, "MemberPromote", false);
    MemberPromoteToLeader = RJUtils::LoadBool(r, "MemberPromoteLeader", false);
    MemberDemote = RJUtils::LoadBool(r, "MemberDemote", false);
    MemberAccept = RJUtils::LoadBool(r, "MemberAccept", false);
    ItemUnlock = RJUtils::LoadBool(r, "ItemUnlock", false);
}

int FactionPermissionsDataManager::CompareRank(const FactionPermissionData& a, const FactionPermissionData& b) {
    if (a.FactionRank > b.FactionRank) {
        return -1;
    }
    return a.FactionRank < b.FactionRank ? 1 : 0;
}

void FactionPermissionsDataManager::SortByRole() {
    // The array holds pointers, so sorting changes only their order and a row pointer handed out
    // earlier still points at the same role. Rows of equal rank come in no fixed order.
    std::sort(DatabaseArray.begin(), DatabaseArray.end(), [](const FactionPermissionData* a, const FactionPermissionData* b) {
        return CompareRank(*a, *b) < 0;
    });
}

std::string FactionPermissionsDataManager::GetHighestRole() {
    if (DatabaseArray.empty()) {
        return {};
    }
    SortByRole();
    return DatabaseArray.back()->ID();
}

std::string FactionPermissionsDataManager::GetLowestRole() {
    if (DatabaseArray.empty()) {
        return {};
    }
    SortByRole();
    return DatabaseArray.front()->ID();
}

FactionPermissionData* FactionPermissionsDataManager::GetTargetRole(const std::string& currentRole, int step) {
    if (DatabaseArray.empty()) {
        return nullptr;
    }
    SortByRole();
    FactionPermissionData* current = GetData(currentRole, true);
    if (!current) {
        return DatabaseArray.front();
    }
    const auto at = std::find(DatabaseArray.begin(), DatabaseArray.end(), current) - DatabaseArray.begin();
    const long long last = static_cast<long long>(DatabaseArray.size()) - 1;
    // Steps past an end stop there. With four roles and the current one at index 2, step 1 gives
    // 3, step 5 gives 7 and is held at 3, and step -3 gives -1 and is held at 0. The wider type
    // keeps a huge step from overflowing.
    const long long index = std::max(0LL, std::min(last, static_cast<long long>(at) + step));
    return DatabaseArray[static_cast<std::size_t>(index)];
}

bool FactionPermissionsDataManager::IsNewRoleIsHighestRank(const AllianceUserData& member) {
    return AllianceUserData::GetPromotedRole(&member) == GetHighestRole();
}

FactionPermissionData* FactionPermissionsDataManager::GetMemberPermissions(const AllianceUserData* member) {
    if (!member || !HasInstance()) {
        return nullptr;
    }
    return Instance().GetData(member->Role, true);
}

FactionPermissionData* FactionPermissionsDataManager::GetFactionPermission(const AllianceUserData* target,
                                                                           const AllianceData* faction) {
    if (!target || !faction) {
        return nullptr;
    }
    const auto viewer = AllianceManager::Instance().GetAllianceUserData(AllianceManager::LocalPlayerId());
    // Looking at one's own record gives no row, so callers offer no management of oneself.
    if (!viewer || viewer->Id == target->Id ||
        std::find(faction->MemberIds.begin(), faction->MemberIds.end(), viewer->Id) == faction->MemberIds.end()) {
        return nullptr;
    }
    return GetMemberPermissions(viewer.get());
}
