#include <memory>
#include <string>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionRequests.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::KQMPMessageType;
using MP = Multiplayer::Multiplayer;

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

AllianceManager& Manager() {
    return AllianceManager::Instance();
}

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

// After a join or a leave: the player's faction read again, then the menu the player now belongs
// on (the faction home or the search screen).
void ReloadThenReopen(std::function<void()> logged) {
    FactionRequests::Send(
        KQMPMessageType::GET_PLAYER_ALLIANCE,
        [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerAlliance(s, std::move(cb)); },
        [logged = std::move(logged)](int) {
            logged();
            if (UIManager* screens = Screens()) {
                screens->QueuePopToClearStack();
            }
        });
}

} // namespace

FactionDetailsController::Action FactionDetailsController::ActionFor(const AllianceData& faction,
                                                                   const AllianceData& mine, bool applied) {
    if (mine.hasRealAllianceName()) {
        return mine.ID == faction.ID ? Action::Leave : Action::None;
    }
    if (faction.RecruitmentStatus == AllianceData::FACTION_TYPE_ID_OPEN) {
        return Action::Join;
    }
    if (faction.RecruitmentStatus == AllianceData::FACTION_TYPE_ID_REQUEST) {
        return applied ? Action::None : Action::Request;
    }
    return Action::Closed;
}

void FactionDetailsController::OpenChecked(std::shared_ptr<AllianceData> faction) {
    if (!faction || !FactionRequests::Ready()) {
        return;
    }
    auto exists = std::make_shared<bool>(false);
    auto* bus = OrvCore::KQMultiplayer::Instance();
    const auto token = bus->onProcessDoesAllianceExist.Subscribe([exists](bool found) { *exists = found; });
    const std::string id = faction->ID;
    const bool sent = FactionRequests::Send(
        KQMPMessageType::DOES_ALLIANCE_EXIST,
        [id](ServerSession& s, OrvCore::MessageCallback cb) { return MP::DoesAllianceExist(s, id, std::move(cb)); },
        [exists, token, faction](int code) {
            if (OrvCore::KQMultiplayer::HasInstance()) {
                OrvCore::KQMultiplayer::Instance()->onProcessDoesAllianceExist.Unsubscribe(token);
            }
            if (code != 0 || !*exists) {
                Engine::Journey::Log("faction refused kq_syndicate/does_syndicate_exist/ " +
                                     std::to_string(code != 0 ? code : -1));
                return;
            }
            if (UIManager* screens = Screens()) {
                auto info = std::make_shared<UIScreen::ScreenInfo>();
                info->Add(kFactionKey, faction);
                screens->QueuePush(PREFAB_NAME, std::move(info));
            }
        });
    if (!sent) {
        bus->onProcessDoesAllianceExist.Unsubscribe(token);
    }
}

Engine::Routine FactionDetailsController::PushRoutine(InfoPtr info) {
    Data = info && info->KeyExists(kFactionKey) ? info->TryGet<std::shared_ptr<AllianceData>>(kFactionKey) : nullptr;
    if (!Data) {
        Data = Manager().PlayerAlliance;
    }
    Refresh();
    Engine::Journey::Log("faction details " + Data->Name + " members " + std::to_string(Data->MemberCount) +
                         " status " + Data->RecruitmentStatus);
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionDetailsController::Refresh() {
    if (nameText) {
        nameText->SetText(Data->Name + "  [" + Data->Tag + "]");
    }
    if (infoText) {
        infoText->SetText("Level " + std::to_string(Data->Level) + "   Members " + std::to_string(Data->MemberCount) +
                          "/" + std::to_string(Data->MaxMemberCount) + "   " + Data->RecruitmentStatus);
    }
    const Action action = ActionFor(*Data, *Manager().PlayerAlliance, Manager().IsPendingApplication(Data->ID));
    Show(joinButton, action == Action::Join);
    Show(requestButton, action == Action::Request);
    Show(closedNote, action == Action::Closed);
    Show(leaveButton, action == Action::Leave);
}

void FactionDetailsController::OnClickJoin() {
    if (sending_) {
        return;
    }
    const std::string id = Data->ID, name = Data->Name;
    Engine::Ref<FactionDetailsController> self(this);
    sending_ = FactionRequests::Send(
        KQMPMessageType::JOIN_ALLIANCE,
        [id](ServerSession& s, OrvCore::MessageCallback cb) { return MP::JoinAlliance(s, id, std::move(cb)); },
        [self, name](int code) {
            if (self) {
                self->sending_ = false;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/join_syndicate/ " + std::to_string(code));
                return;
            }
            ReloadThenReopen([name] { Engine::Journey::Log("faction joined " + name); });
        });
}

void FactionDetailsController::OnClickRequest() {
    if (sending_) {
        return;
    }
    const std::string id = Data->ID, name = Data->Name;
    Engine::Ref<FactionDetailsController> self(this);
    sending_ = FactionRequests::Send(
        KQMPMessageType::APPLY_TO_ALLIANCE_SENT,
        [id](ServerSession& s, OrvCore::MessageCallback cb) { return MP::ApplyToAlliance(s, id, "", std::move(cb)); },
        [self, name](int code) {
            if (!self) {
                return;
            }
            self->sending_ = false;
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/apply_to_syndicate/ " + std::to_string(code));
                return;
            }
            Engine::Journey::Log("faction applied " + name);
            self->Refresh();
        });
}

void FactionDetailsController::OnClickLeave() {
    if (sending_) {
        return;
    }
    const AllianceData& mine = *Manager().PlayerAlliance;
    const std::string id = mine.ID, name = mine.Name;
    // A leader leaving others behind names the successor, chosen from the stored members.
    const std::string successor =
        mine.MemberIds.size() > 1 && mine.Owner == AllianceManager::LocalPlayerId() ? Manager().ChooseSuccessor() : "";
    Engine::Ref<FactionDetailsController> self(this);
    sending_ = FactionRequests::Send(
        KQMPMessageType::LEAVE_ALLIANCE,
        [id, successor](ServerSession& s, OrvCore::MessageCallback cb) {
            return successor.empty() ? MP::LeaveAlliance(s, id, std::move(cb))
                                     : MP::LeaderLeaveAlliance(s, id, successor, std::move(cb));
        },
        [self, name](int code) {
            if (self) {
                self->sending_ = false;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/leave_syndicate/ " + std::to_string(code));
                return;
            }
            ReloadThenReopen([name] { Engine::Journey::Log("faction left " + name + " kicked=0"); });
        });
}
