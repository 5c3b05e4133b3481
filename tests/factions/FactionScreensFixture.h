// A screens world with the sample role table, the local player "me" in the faction "Alpha" (id
// "f1") and helpers that cache members of it; the faction screens' tests share it.
#pragma once
#include "ui/screens/ScreensFixture.h"

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "session/SessionManager.h"
#include "support/TableRows.h"

namespace FactionTesting {

// The sample role table's shape: the leader may do everything, an officer all but hand over the
// lead, an enforcer only accept, a recruit nothing.
constexpr const char* kRoles = R"([
  {"RoleID": "Leader", "FactionRank": 1, "MemberKick": true, "MemberPromote": true, "MemberPromoteLeader": true,
   "MemberDemote": true, "MemberAccept": true, "EditFactionDetails": true, "EditFactionStatus": true,
   "SendFactionMessage": true},
  {"RoleID": "Officer", "FactionRank": 2, "MemberKick": true, "MemberPromote": true, "MemberDemote": true,
   "MemberAccept": true, "EditFactionDetails": true, "EditFactionStatus": true},
  {"RoleID": "Enforcer", "FactionRank": 3, "MemberAccept": true},
  {"RoleID": "Recruit", "FactionRank": 4}])";

class FactionScreensFixture : public ScreensTest::ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        TableRows::Reload(FactionPermissionsDataManager::Instance(), kRoles);
        auto* sessions =
            Engine::GameObject::Create("sessions", root->transform())->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->session->PlayerID = "me";
        auto mine = std::make_shared<AllianceData>("Alpha", "AL", 0);
        mine->ID = "f1";
        Manager().PlayerAlliance = mine;
        Manager().CleanupAllianceUserData();
    }
    void TearDown() override {
        for (const char* id : {"me", "u1", "u2", "u3", "x"}) {
            Manager().RemoveAllianceUserData(id);
        }
        Manager().PlayerAlliance = std::make_shared<AllianceData>();
        TableRows::Reload(FactionPermissionsDataManager::Instance(), "[]");
        ScreensFixture::TearDown();
    }
    static AllianceManager& Manager() { return AllianceManager::Instance(); }
    // The server client's event bus: the running one, else one made for this test.
    OrvCore::KQMultiplayer* Bus() {
        return OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance()
                                                     : Engine::GameObject::Create("Bus", root->transform())
                                                           ->AddComponent<OrvCore::KQMultiplayer>();
    }
    // A member of the player's faction, cached.
    std::shared_ptr<AllianceUserData> Member(const std::string& id, const std::string& role, int power = 0) {
        auto member = std::make_shared<AllianceUserData>("N" + id, id, role, 0, 0, 0, 0);
        member->PlayerPower = power;
        Manager().AddAllianceUserData(member);
        Manager().PlayerAlliance->MemberIds.push_back(id);
        ++Manager().PlayerAlliance->MemberCount;
        return member;
    }
};

} // namespace FactionTesting
