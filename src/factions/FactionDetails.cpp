#include <memory>
#include <string>
#include <utility>

#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionCreateController.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequests.h"
#include "factions/FactionRosterController.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "social/ProfanityFilterDataManager.h"
#include "ui/popups/SimplePopupController.h"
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

const char* FactionDetailsController::StatusKey(const std::string& status) {
    if (status == AllianceData::FACTION_TYPE_ID_OPEN) {
        return "!!FACTION_RECRUITMENT_OPEN";
    }
    if (status == AllianceData::FACTION_TYPE_ID_CLOSED) {
        return "!!FACTION_RECRUITMENT_CLOSED";
    }
    if (status == AllianceData::FACTION_TYPE_ID_REQUEST) {
        return "!!FACTION_RECRUITMENT_REQUEST_ONLY";
    }
    return "";
}

bool FactionDetailsController::MaySendMassMessage() {
    const auto self = Manager().GetAllianceUserData(AllianceManager::LocalPlayerId());
    const FactionPermissionData* row = FactionPermissionsDataManager::GetMemberPermissions(self.get());
    return row && row->SendMessage;
}

bool FactionDetailsController::SendMassMessage(const std::string& subject, const std::string& body) {
    auto clean = [](const std::string& text) {
        return ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().IsLoaded()
                   ? ProfanityFilterDataManager::Instance().ReplaceProfanity(text)
                   : text;
    };
    const std::string cleanSubject = clean(subject), cleanBody = clean(body);
    if (FactionCreateController::Trimmed(cleanBody).empty()) {
        return false;
    }
    return FactionRequests::Send(
        KQMPMessageType::SYNDICATE_SEND_MESSAGE,
        [cleanSubject, cleanBody](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::SyndicateSendMessage(s, cleanSubject, cleanBody, std::move(cb));
        },
        [](int code) {
            Engine::Journey::Log(code == 0 ? std::string("faction message sent")
                                           : "faction refused kq_syndicate/send_mail/ " + std::to_string(code));
        });
}

void FactionDetailsController::Setup() {
    // A repeat push sets the screen up again: it listens once.
    if (!unsubscribe_.empty() || !OrvCore::KQMultiplayer::HasInstance()) {
        return;
    }
    auto* bus = OrvCore::KQMultiplayer::Instance();
    Engine::Ref<FactionDetailsController> self(this);
    auto mineShown = [self] { return self && self->Data && self->Data->ID == Manager().PlayerAlliance->ID; };
    const auto updated = bus->onProcessUpdateAllianceData.Subscribe([self, mineShown] {
        if (mineShown()) {
            self->Data = Manager().PlayerAlliance;
            self->Refresh();
        }
    });
    auto membersChanged = [self, mineShown] {
        if (!self || !self->Data) {
            return;
        }
        if (mineShown()) {
            self->Data = Manager().PlayerAlliance;
        }
        self->Refresh();
    };
    const auto added = bus->onProcessAddAllianceMember.Subscribe(
        [membersChanged](const std::shared_ptr<AllianceUserData>&) { membersChanged(); });
    const auto removed = bus->onProcessRemoveAllianceMember.Subscribe(
        [membersChanged](const std::string&, const std::string&, bool) { membersChanged(); });
    const auto transferred = bus->onProcessTransferOwnership.Subscribe(
        [self](const std::string& previous, const std::string& next) {
            if (self && self->roster) {
                self->roster->UpdateMemberTileInfo({previous, next});
            }
            if (self) {
                self->UpdateButtonsByPermission();
            }
        });
    unsubscribe_.push_back([bus, updated, added, removed, transferred] {
        bus->onProcessUpdateAllianceData.Unsubscribe(updated);
        bus->onProcessAddAllianceMember.Unsubscribe(added);
        bus->onProcessRemoveAllianceMember.Unsubscribe(removed);
        bus->onProcessTransferOwnership.Unsubscribe(transferred);
    });
}

void FactionDetailsController::OnDestroy() {
    if (OrvCore::KQMultiplayer::HasInstance()) {
        for (auto& off : unsubscribe_) {
            off();
        }
    }
    unsubscribe_.clear();
    UIScreen::OnDestroy();
}

Engine::Routine FactionDetailsController::PushRoutine(InfoPtr info) {
    Data = info && info->KeyExists(kFactionKey) ? info->TryGet<std::shared_ptr<AllianceData>>(kFactionKey) : nullptr;
    if (!Data) {
        Data = Manager().PlayerAlliance;
    }
    Refresh();
    Engine::Journey::Log("faction details " + Data->Name + " members " + std::to_string(Data->MemberCount) +
                         " status " + Data->RecruitmentStatus);
    const AllianceData& mine = *Manager().PlayerAlliance;
    if (mine.hasRealAllianceName() && mine.ID == Data->ID) {
        // The first read comes once the last one is a cycle old.
        const double cycle = (MiscParams::HasInstance() ? MiscParams::DurationAsOnline() : 300) * 60.0;
        const double since = AllianceManager::GetPlayerFactionDataUpdateDelta().TotalSeconds();
        StartRefreshRoutine(AllianceManager::IsPlayerFactionDataUpdateRequired() ? 0.0f : float(cycle - since));
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionDetailsController::OnFocus() {
    menuActive = true;
    UIScreen::OnFocus();
}

void FactionDetailsController::StartRefreshRoutine(float initialWait) {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // One routine at a time: a later population replaces the running one.
    const int generation = ++refreshGeneration_;
    StartRoutine(RefreshRoutine(initialWait, generation), "FactionRefresh");
}

Engine::Routine FactionDetailsController::RefreshRoutine(float initialWait, int generation) {
    if (initialWait > 0) {
        co_await Engine::WaitForSeconds{initialWait};
    }
    while (generation == refreshGeneration_) {
        auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
        if (!bus || bus->IsBlocked()) {
            // Never on top of another request the screen waits for.
            co_await Engine::NextFrame{};
            continue;
        }
        FactionRequests::Send(
            KQMPMessageType::GET_PLAYER_ALLIANCE,
            [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerAlliance(s, std::move(cb)); },
            [](int) {});
        co_await Engine::WaitForSeconds{AllianceManager::PlayerFactionUpdateCycle()};
    }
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
    if (currentLevelText) {
        currentLevelText->SetText(std::to_string(Data->Level));
    }
    if (nextLevelText) {
        nextLevelText->SetText(std::to_string(Data->Level + 1));
    }
    if (xpText) {
        xpText->SetText(FactionPerksDataManager::GetFactionExpStrings(Data->XP, Data->XPtoNext));
    }
    if (xpBar) {
        Engine::Vector3 scale = xpBar->transform()->localScale();
        scale.y = FactionPerksDataManager::GetFactionExpPercent(Data->XP, Data->XPtoNext);
        xpBar->transform()->SetLocalScale(scale);
    }
    if (recruitingText) {
        recruitingText->SetText(Data->Description);
    }
    if (statusText && *StatusKey(Data->RecruitmentStatus)) {
        statusText->SetText(OrvCore::OrvLocalization::Get(StatusKey(Data->RecruitmentStatus)));
    }
    Show(ownGroup, action == Action::Leave);
    if (roster) {
        roster->refreshRosterList(Data);
    }
    UpdateButtonsByPermission();
}

void FactionDetailsController::UpdateButtonsByPermission() {
    const bool own = Data && Manager().PlayerAlliance->hasRealAllianceName() && Manager().PlayerAlliance->ID == Data->ID;
    Show(massMessageButton, own && MaySendMassMessage());
}

void FactionDetailsController::OnClickMassMessage() {
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!menuActive || !popups) {
        return;
    }
    using OrvCore::OrvLocalization;
    popups->ClearInputFields();
    popups->ShowInput(
        OrvLocalization::Get("!!FACTION_MASS_MESSAGING_TITLE"),
        [popups] {
            const std::string body = popups->GetInputValue(), subject = popups->GetSecondaryInputValue();
            if (!SendMassMessage(subject, body)) {
                Engine::Journey::Log("faction message refused empty");
            }
        },
        nullptr, OrvCore::PopupPriority::Normal, OrvLocalization::Get("!!CHAT_SEND"), std::nullopt,
        OrvCore::InputFieldConfig{420, std::nullopt}, OrvCore::InputFieldConfig{20, std::nullopt},
        OrvLocalization::Get("!!FACTION_MASS_MESSAGE_ENTER_BODY"), OrvLocalization::Get("!!FACTION_MASS_MESSAGE_ENTER_TITLE"));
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
