// A faction member's record. So far only the class operations that turn a role into its rank number
// and back, and read both from a server record; the member fields belong to the faction screens.
#pragma once
#include <string>

#include "engine/util/JsonFwd.h"

class AllianceUserData {
public:
    // The role's rank number from the permission table; the largest 32-bit integer without a row.
    static int RoleToRank(const std::string& role);
    // The first role, in table order, of that rank number; "Recruit" when none has it.
    static std::string RankToRole(int rank);
    // From "role" (its rank follows), else "rank" (a number, whose role follows unless "role" says,
    // or a role name); rank 2 and "Recruit" without either.
    static void LoadRankAndRole(const Engine::Json::Object& record, int& rank, std::string& role);
};
