// The table "db_FactionPermission.json": the faction roles, their order (a smaller rank number is a
// higher role) and what each role may do. The code keeps no role list of its own.
#pragma once
#include <memory>
#include <string>

#include "core/data/DataManager.h"

class AllianceData;
class AllianceUserData;

class FactionPermissionData : public OrvCore::LoadableData {
public:
    // Two file keys differ from their fields: "SendFactionMessage" and "MemberPromoteLeader".
    void Populate(const Engine::Json::Object* row) override;

    // Display text: the row's name key, localised when the row is read.
    std::string Name;
    int FactionRank = 999999;
    bool EditFactionDetails = false;
    bool EditFactionStatus = false;
    bool SendMessage = false;
    bool MemberKick = false;
    bool MemberPromote = false;
    bool MemberPromoteToLeader = false;
    bool MemberDemote = false;
    bool MemberAccept = false;
    bool ItemUnlock = false;
};

class FactionPermissionsDataManager
    : public OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData> {
public:
    // -1 when a is the lower role, +1 when it is the higher, 0 for the same rank number.
    static int CompareRank(const FactionPermissionData& a, const FactionPermissionData& b);
    // The ids of the highest and lowest roles; empty for an empty table.
    std::string GetHighestRole();
    std::string GetLowestRole();
    // The row `step` places above (positive) or below (negative) the role, held within the table's
    // ends; the lowest role for an id no row carries, none for an empty table.
    FactionPermissionData* GetTargetRole(const std::string& currentRole, int step);
    // Whether one promotion would give the member the highest role (a leadership hand-over).
    bool IsNewRoleIsHighestRank(const AllianceUserData& member);
    // The row of the member's role; none for no member or a role without a row.
    static FactionPermissionData* GetMemberPermissions(const AllianceUserData* member);
    // The local player's own row when the player is a cached member of the faction other than the
    // target; none otherwise. Rank comparisons stay with the callers.
    static FactionPermissionData* GetFactionPermission(const AllianceUserData* target, const AllianceData* faction);

protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_FactionPermission.json");
    }

private:
    // Puts the rows in role order, lowest role first; the lookups read the table in that order.
    void SortByRole();
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<FactionPermissionsDataManager, FactionPermissionData>;
extern template class OrvCore::DataManager<FactionPermissionsDataManager, FactionPermissionData>;
