/*
 * Shows one faction, the player's own or another, and offers what the player may do with it: join,
 * request, leave, edit, write to all members or open its perks. PushRoutine takes the faction from
 * the screen info and Populate fills every part from it; the bus listeners made in Setup call
 * Populate again when the data or the members change. Requests go out through FactionRequests, and
 * their replies mostly log and release the flags, while results for the player arrive in
 * OnPlayerAllianceResult. Two flags guard the buttons: sending_ while a request is out, menuActive
 * while a prompt or another screen has the player.
 */
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionPerksController.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequests.h"
#include "factions/FactionRosterController.h"
#include "factions/FactionSearchController.h"
#include "factions/FactionsFeatureHooks.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/perks/FactionPerksDataManager.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ProfanityFilterDataManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::KQMPMessageType;
using MP = Multiplayer::Multiplayer;

// Null while there is no screen manager; callers check it before they push or look up a screen.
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

// After a join: the player's record is not replaced until the next faction read arrives, so
// until then the screen would still offer Join and a second tap would send a second join. The
// read's own 201 brings the joined message, whose OK leads to the faction home.
void ReadAfterJoin(std::function<void()> logged) {
    // The reply code is ignored: the join itself has already succeeded, so it is logged even when
    // this read fails.
    FactionRequests::Send(
        KQMPMessageType::GET_PLAYER_ALLIANCE,
        [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetPlayerAlliance(s, std::move(cb)); },
        [logged = std::move(logged)](int) { logged(); });
}

} // namespace

// Membership decides first: a player with a faction can only leave that one and gets no action on
// others. Without one, the recruitment status picks the button, and a status that is none of the
// three known ones gives None.
FactionDetailsController::Action FactionDetailsController::ActionFor(const AllianceData& faction,
                                                                     const AllianceData& mine) {
    if (mine.hasRealAllianceName()) {
        return mine.ID == faction.ID ? Action::Leave : Action::None;
    }
    if (faction.RecruitmentStatus == AllianceData::FACTION_TYPE_ID_OPEN) {
        return Action::Join;
    }
    if (faction.RecruitmentStatus == AllianceData::FACTION_TYPE_ID_REQUEST) {
        return Action::Request;
    }
    return faction.RecruitmentStatus == AllianceData::FACTION_TYPE_ID_CLOSED ? Action::Closed : Action::None;
}

// Asks the server whether the faction still exists before its screen is pushed, since a listed
// faction may have been disbanded. The answer comes in two parts: the found flag through a bus
// event and the result code through the reply. The flag is shared because this function has
// returned by then.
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
        [id](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::DoesAllianceExist(s, id, std::move(cb));
        },
        [exists, token, faction](int code) {
            if (OrvCore::KQMultiplayer::HasInstance()) {
                OrvCore::KQMultiplayer::Instance()->onProcessDoesAllianceExist.Unsubscribe(token);
            }
            // The flag starts as false, so the event has to come before this reply for the screen
            // to open. A successful reply for a missing faction is logged as -1, to tell it from a
            // server code; the popup appears only in that case.
            if (code != 0 || !*exists) {
                Engine::Journey::Log("faction refused kq_syndicate/does_syndicate_exist/ " +
                                     std::to_string(code != 0 ? code : -1));
                // Gone between the listing and the tap.
                if (code == 0 && OrvCore::SimplePopupController::HasInstance()) {
                    OrvCore::SimplePopupController::Instance()->ShowMessage(
                        OrvCore::OrvLocalization::Get("!!ALLIANCE_NOT_EXIST_TITLE"),
                        OrvCore::OrvLocalization::Get("!!ALLIANCE_NOT_EXIST_DESC"));
                }
                return;
            }
            if (UIManager* screens = Screens()) {
                auto info = std::make_shared<UIScreen::ScreenInfo>();
                info->Add(kFactionKey, faction);
                screens->QueuePush(PREFAB_NAME, std::move(info));
            }
        });
    // Nothing went out, so the listener is dropped here instead of in the reply.
    if (!sent) {
        bus->onProcessDoesAllianceExist.Unsubscribe(token);
    }
}

// An unknown status gives an empty key, never null, so the caller can test the first character.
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
    // Without a permission row there is no right to write. The check also has to cover an unknown
    // local member, because self is dereferenced right after it.
    if (!FactionPermissionsDataManager::GetMemberPermissions(self.get())) {
        return false;
    }
    // Who may write to the whole faction goes by role, whatever the table's flag says.
    return self->Role == "Leader" || self->Role == "Officer" || self->Role == "CoLeader";
}

bool FactionDetailsController::SendMassMessage(const std::string& subject, const std::string& body) {
    // Masks bad words when the filter is loaded and otherwise passes the text on unchanged. A join
    // request is treated differently: there, profanity refuses the text.
    auto clean = [](const std::string& text) {
        return ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().IsLoaded()
                   ? ProfanityFilterDataManager::Instance().ReplaceProfanity(text)
                   : text;
    };
    const std::string cleanSubject = clean(subject), cleanBody = clean(body);
    // Blanks alone would reach every member as an empty mail: refused like an empty body, as the
    // join request's text is.
    if (FactionEditController::Trimmed(cleanBody).empty()) {
        return false;
    }
    // Returns whether the request went out, not whether the server accepted it; a refusal is known
    // only in the reply. An empty subject is allowed, unlike an empty body.
    return FactionRequests::Send(
        KQMPMessageType::SYNDICATE_SEND_MESSAGE,
        [cleanSubject, cleanBody](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::SyndicateSendMessage(s, cleanSubject, cleanBody, std::move(cb));
        },
        [](int code) {
            Engine::Journey::Log(code == 0
                                     ? std::string("faction message sent")
                                     : "faction refused kq_syndicate/send_mail/ " + std::to_string(code));
        });
}

void FactionDetailsController::Setup() {
    if (feudButton && !FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        feudButton->SetActive(false);
    }
    // A repeat push sets the screen up again: it listens once.
    if (!unsubscribe_.empty() || !OrvCore::KQMultiplayer::HasInstance()) {
        return;
    }
    auto* bus = OrvCore::KQMultiplayer::Instance();
    Engine::Ref<FactionDetailsController> self(this);
    // Compares IDs and not pointers, since the screen may hold another object for the player's own
    // faction than the manager does. It also covers a destroyed screen and one without data.
    auto mineShown = [self] { return self && self->Data && self->Data->ID == Manager().PlayerAlliance->ID; };
    const auto updated = bus->onProcessUpdateAllianceData.Subscribe([self, mineShown] {
        if (mineShown()) {
            self->Populate(Manager().PlayerAlliance);
        }
    });
    // A member change refills the screen whichever faction it shows. For the player's own it
    // switches to the manager's current object, which is the one later updates go to.
    auto membersChanged = [self, mineShown] {
        if (!self || !self->Data) {
            return;
        }
        self->Populate(mineShown() ? Manager().PlayerAlliance : self->Data);
    };
    const auto added = bus->onProcessAddAllianceMember.Subscribe(
        [membersChanged](const std::shared_ptr<AllianceUserData>&) { membersChanged(); });
    const auto removed = bus->onProcessRemoveAllianceMember.Subscribe(
        [membersChanged](const std::string&, const std::string&, bool) { membersChanged(); });
    // A change of owner touches two members and perhaps the player's own rights, so only those two
    // tiles and the buttons are refreshed.
    const auto transferred = bus->onProcessTransferOwnership.Subscribe(
        [self](const std::string& previous, const std::string& next) {
            if (self && self->roster) {
                self->roster->UpdateMemberTileInfo({previous, next});
            }
            if (self) {
                self->UpdateButtonsByPermission();
            }
        });
    const auto result =
        bus->onProcessPlayerAlliance.Subscribe([self](OrvCore::KQMultiplayer::AllianceProcessResult r) {
            if (self) {
                self->OnPlayerAllianceResult(int(r));
            }
        });
    const auto accepted =
        bus->onProcessAllianceJoinRequestAccepted.Subscribe([](const std::string&, const std::string&) {
            if (BottomMenuController::HasInstance()) {
                BottomMenuController::Instance()->OnClickAllianceMenu();
            }
        });
    // One closure removes all six listeners. Having it in the list is also what marks the screen
    // as listening, so a new listener must be added here and not in an entry of its own made
    // earlier.
    unsubscribe_.push_back([bus, updated, added, removed, transferred, result, accepted] {
        bus->onProcessAllianceJoinRequestAccepted.Unsubscribe(accepted);
        bus->onProcessPlayerAlliance.Unsubscribe(result);
        bus->onProcessUpdateAllianceData.Unsubscribe(updated);
        bus->onProcessAddAllianceMember.Unsubscribe(added);
        bus->onProcessRemoveAllianceMember.Unsubscribe(removed);
        bus->onProcessTransferOwnership.Unsubscribe(transferred);
    });
}

void FactionDetailsController::OnDestroy() {
    // The closures hold the bus as a raw pointer, so they run only while the bus exists. Without
    // it they are simply dropped.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        for (auto& off : unsubscribe_) {
            off();
        }
    }
    unsubscribe_.clear();
    UIScreen::OnDestroy();
}

Engine::Routine FactionDetailsController::PushRoutine(InfoPtr info) {
    Data = info && info->KeyExists(kFactionKey) ? info->TryGet<std::shared_ptr<AllianceData>>(kFactionKey)
                                                : nullptr;
    if (!Data) {
        // A caller that forgot the faction is a fault of the caller; the player still gets a screen.
        Engine::Debug::LogError(std::string("FactionDetailsController: no \"") + kFactionKey +
                                "\" in the screen info; showing the player's own faction");
        Data = Manager().PlayerAlliance;
    }
    Populate(Data);
    Engine::Journey::Log("faction details " + Data->Name + " members " + std::to_string(Data->MemberCount) +
                         " status " + Data->RecruitmentStatus);
    const AllianceData& mine = *Manager().PlayerAlliance;
    if (mine.hasRealAllianceName() && mine.ID == Data->ID) {
        // The first read comes once the last one is a cycle old.
        const double cycle = (MiscParams::HasInstance() ? MiscParams::DurationAsOnline() : 300) * 60.0;
        const double since = AllianceManager::GetPlayerFactionDataUpdateDelta().TotalSeconds();
        // The cycle is in seconds: the fallback of 300 minutes gives 18000. With the last read
        // 4000 seconds ago the first one comes after 14000; with data already due it comes at
        // once.
        StartRefreshRoutine(AllianceManager::IsPlayerFactionDataUpdateRequired() ? 0.0f
                                                                                 : float(cycle - since));
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionDetailsController::PostPush() {
    UIScreen::PostPush();
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvCore::OrvLocalization::Get("!!NAV_TITLE_FACTION_DETAIL"), true,
                                                   true, false, false);
    }
    if (UIManager* screens = Screens()) {
        if (FactionHomeController* home = screens->TryGetScreen<FactionHomeController>();
            home && home->HasBeenSetup) {
            home->ActivateOutroLostTween(nullptr, true);
        }
    }
}

void FactionDetailsController::OnFocus() {
    // Gives the menu back after OnClickEdit took it away to push the edit screen.
    menuActive = true;
    UIScreen::OnFocus();
    PreventTweens = false;
}

void FactionDetailsController::StartRefreshRoutine(float initialWait) {
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    // Started on the push only: every population of the own faction starting its own endless
    // routine would pile up reads and routines for as long as the screen lives.
    const int generation = ++refreshGeneration_;
    // The raised generation ends an older routine. If one started as 1 is still asleep when a
    // second push makes the count 2, it wakes, finds that the numbers differ and leaves its loop
    // without a read.
    StartRoutine(RefreshRoutine(initialWait, generation), "FactionRefresh");
}

Engine::Routine FactionDetailsController::RefreshRoutine(float initialWait, int generation) {
    if (initialWait > 0) {
        co_await Engine::WaitForSeconds{initialWait};
    }
    while (generation == refreshGeneration_) {
        // Looked up on every turn, because the bus may have gone during the wait. A missing bus is
        // treated like a busy one: the routine looks again on the next frame.
        auto* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
        if (!bus || bus->IsBlocked()) {
            // Never on top of another request the screen waits for.
            co_await Engine::NextFrame{};
            continue;
        }
        FactionRequests::Send(
            KQMPMessageType::GET_PLAYER_ALLIANCE,
            [](ServerSession& s, OrvCore::MessageCallback cb) {
                return MP::GetPlayerAlliance(s, std::move(cb));
            },
            [](int) {});
        // The wait follows whether or not the read went out or succeeded, so a failed read is not
        // repeated before the next cycle.
        co_await Engine::WaitForSeconds{AllianceManager::PlayerFactionUpdateCycle()};
    }
}

// Fills the whole screen and may be called any number of times, from the push and from the bus
// listeners, so parts that depend on the faction are set both on and off where they could change.
// The faction must not be null: it is dereferenced without a check.
void FactionDetailsController::Populate(std::shared_ptr<AllianceData> faction) {
    Data = std::move(faction);
    // The header tile is built once and filled again; it shows the same as a fresh one.
    if (headerTile) {
        headerTile->Populate(Data, false);
    }
    const Action action = ActionFor(*Data, *Manager().PlayerAlliance);
    Show(joinButton, action == Action::Join);
    Show(requestButton, action == Action::Request);
    if (requestButton && action == Action::Request) {
        // A request sent (or turned down, or a kick) blocks asking again for a while.
        const QFPlayerData* saved = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                                                    : nullptr;
        const int block = MiscParams::HasInstance() ? MiscParams::FactionJoinRequestBlockMin() : 0;
        // Without saved player data the button stays usable. The block is counted per faction,
        // from what SendRequest stores after a successful application.
        FactionLayouts::SetInteractable(requestButton.Get(), !saved || saved->CanMakeNewRequest(Data->ID, block));
        if (requestLabel) {
            requestLabel->SetText(OrvCore::OrvLocalization::Get(
                Manager().IsPendingApplication(Data->ID) ? "!!ALLIANCE_REQUESTED_LABEL" : "!!FACTION_JOIN_REQUEST"));
        }
    }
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
        // Only the y scale carries the progress; x and z keep the values set on the template.
        Engine::Vector3 scale = xpBar->transform()->localScale();
        scale.y = FactionPerksDataManager::GetFactionExpPercent(Data->XP, Data->XPtoNext);
        xpBar->transform()->SetLocalScale(scale);
    }
    if (recruitingText) {
        recruitingText->SetText(Data->Description);
    }
    ShowTrophy();
    // An unknown status has an empty key and leaves the label alone.
    if (statusText && *StatusKey(Data->RecruitmentStatus)) {
        statusText->SetText(OrvCore::OrvLocalization::Get(StatusKey(Data->RecruitmentStatus)));
    }
    Show(ownGroup, action == Action::Leave);
    Show(searchGroup, action == Action::Leave);
    // While the faction home is set up, the feud is offered where its tray is (or where it has none).
    // Only under the feud gate: otherwise this would show again the button the set-up hid.
    if (feudButton && FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        // A home without a tray means the button is shown; with a tray, it follows whether the
        // tray is active. When no home screen is found the button keeps its present state.
        if (const FactionHomeController* home = Screens() ? Screens()->TryGetScreen<FactionHomeController>() : nullptr) {
            Show(feudButton, !home->feudTray || home->feudTray->activeSelf());
        }
    }
    if (!Manager().PlayerAlliance->hasRealAllianceName()) {
        Show(recruitingContainer, true);
    }
    const AllianceData& mine = *Manager().PlayerAlliance;
    // Data due for a read: the member list waits for the fresh data rather than show the old.
    const bool due = mine.hasRealAllianceName() && mine.ID == Data->ID &&
                     AllianceManager::IsPlayerFactionDataUpdateRequired();
    // When the list is held back, the update event of the coming read calls Populate again. Other
    // factions never wait, as due needs the player's own ID.
    if (roster && !due) {
        roster->refreshRosterList(Data);
    }
    UpdateButtonsByPermission();
    if (overlapFrame) {
        overlapFrame->transform()->SetAsLastSibling();
    }
}

// Also called alone after a change of owner, so it works out the player's rights afresh and takes
// nothing from Populate but Data.
void FactionDetailsController::UpdateButtonsByPermission() {
    const bool own =
        Data && Manager().PlayerAlliance->hasRealAllianceName() && Manager().PlayerAlliance->ID == Data->ID;
    Show(massMessageButton, own && MaySendMassMessage());
    const auto self = Manager().GetAllianceUserData(AllianceManager::LocalPlayerId());
    // The row is read only for the player's own faction. On another's screen it is null, which
    // hides the edit button and greys the recruiting text.
    const FactionPermissionData* row =
        own ? FactionPermissionsDataManager::GetMemberPermissions(self.get()) : nullptr;
    Show(editButton, row && (row->EditFactionStatus || row->EditFactionDetails));
    if (recruitingButton) {
        FactionLayouts::SetInteractable(recruitingButton.Get(), row && row->EditFactionDetails);
    }
    Show(perksButton, own);
}

void FactionDetailsController::OnClickMassMessage() {
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!menuActive || !popups) {
        return;
    }
    using OrvCore::OrvLocalization;
    Engine::Ref<FactionDetailsController> self(this);
    // The popup is shared between screens, so its fields are cleared before this prompt sets up
    // its own.
    popups->ClearInputFields();
    popups->ShowInput(
        OrvLocalization::Get("!!FACTION_MASS_MESSAGING_TITLE"),
        [self, popups] {
            // The popup's main field holds the body and the second one the subject, the reverse of
            // the order in which SendMassMessage takes them.
            const std::string body = popups->GetInputValue(), subject = popups->GetSecondaryInputValue();
            if (!SendMassMessage(subject, body)) {
                Engine::Journey::Log("faction message refused empty");
                if (self) {
                    // The popup is still closing while this callback runs, so the prompt is opened
                    // again from a routine and not directly.
                    self->StartRoutine(self->ReopenMassMessage(), "FactionMassMessageAgain");
                }
            }
        },
        nullptr, OrvCore::PopupPriority::Normal, OrvLocalization::Get("!!CHAT_SEND"), std::nullopt,
        OrvCore::InputFieldConfig{420, std::nullopt}, OrvCore::InputFieldConfig{20, std::nullopt},
        OrvLocalization::Get("!!FACTION_MASS_MESSAGE_ENTER_BODY"),
        OrvLocalization::Get("!!FACTION_MASS_MESSAGE_ENTER_TITLE"));
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

Engine::Routine FactionDetailsController::ReopenMassMessage() {
    // The popup frame is hiding: the next one waits for it.
    while (OrvCore::SimplePopupController::HasInstance() &&
           OrvCore::SimplePopupController::Instance()->IsShowing()) {
        co_await Engine::NextFrame{};
    }
    // Goes through the normal click, so the menu flag is checked again and the fields start empty.
    OnClickMassMessage();
}

void FactionDetailsController::OnClickFeud() {
    // No screen is pushed from here; the feud manager gets the routing flag and does the rest.
    FactionFeudManager::Instance().UnifiedUpdate(FactionFeudManager::Flag::Routing_FeudHub);
}

void FactionDetailsController::OnClickSearch() {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(FactionSearchController::SEARCH_NAME);
    }
}

// Cleans the text first, then reports whether the request went out. A refusal by the server is
// only logged, and the shown text changes when new faction data arrives.
bool FactionDetailsController::SendRecruitingMessage(const std::string& factionId, const std::string& text) {
    const std::string clean = FactionEditController::CleanText(text);
    const bool sent = FactionRequests::Send(
        KQMPMessageType::UPDATE_ALLIANCE_DATA,
        [factionId, clean](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::SetAllianceDescription(s, factionId, clean, std::move(cb));
        },
        [](int code) {
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/set_syndicate_description/ " +
                                     std::to_string(code));
            }
        });
    // Counted when the request goes out, before the server has answered.
    if (sent) {
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->TrackAllianceAttributeDataV2("edit_recruiting _message");
        }
    }
    return sent;
}

void FactionDetailsController::OnClickRecruitingMessage() {
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!popups || !Data) {
        return;
    }
    using OrvCore::OrvLocalization;
    popups->ClearInputFields();
    popups->ShowInput(
        OrvLocalization::Get("!!FACTION_RECRUITING_MESSAGE"),
        [popups] { SendRecruitingMessage(Manager().PlayerAlliance->ID, popups->GetInputValue()); }, nullptr,
        OrvCore::PopupPriority::Normal, OrvLocalization::Get("!!BUTTON_CONFIRM"), std::nullopt,
        OrvCore::InputFieldConfig{140, Data->Description});
}

void FactionDetailsController::OnClickJoin() {
    if (sending_) {
        return;
    }
    // Copied, because a bus event may put another faction into Data before the reply comes.
    const std::string id = Data->ID, name = Data->Name;
    Engine::Ref<FactionDetailsController> self(this);
    // Taking the result of Send keeps the button working when nothing went out. While a request is
    // out, a second tap ends at the check above.
    sending_ = FactionRequests::Send(
        KQMPMessageType::JOIN_ALLIANCE,
        [id](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::JoinAlliance(s, id, std::move(cb));
        },
        [self, name](int code) {
            if (self) {
                self->sending_ = false;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/join_syndicate/ " + std::to_string(code));
                return;
            }
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackAllianceDataV2("Join", std::nullopt);
            }
            // The join reply does not change the screen. The read that follows brings the player's
            // new faction, and its result reaches OnPlayerAllianceResult.
            ReadAfterJoin([name] { Engine::Journey::Log("faction joined " + name); });
        });
}

void FactionDetailsController::OnClickRequest() {
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (sending_ || !popups || !Data) {
        return;
    }
    using OrvCore::OrvLocalization;
    Engine::Ref<FactionDetailsController> self(this);
    popups->ClearInputFields();
    popups->ShowInput(
        OrvLocalization::Get("!!FACTION_JOIN_REQUEST_TITLE"),
        [self, popups] {
            if (self) {
                self->OnRequestTyped(popups->GetInputValue());
            }
        },
        nullptr, OrvCore::PopupPriority::Normal, OrvLocalization::Get("!!CHAT_SEND"), std::nullopt,
        OrvCore::InputFieldConfig{140, OrvLocalization::Get("!!FACTION_REQUEST_DEFAULT_TEXT")});
}

// Decides what happens to the typed text: blanks alone bring the prompt back without a word,
// profanity brings a warning first, and anything else is sent as typed, without trimming.
void FactionDetailsController::OnRequestTyped(const std::string& text) {
    if (FactionEditController::Trimmed(text).empty()) {
        StartRoutine(ReopenRequest(false), "FactionRequestAgain");
        return;
    }
    if (FactionEditController::HasProfanity(text)) {
        Engine::Journey::Log("faction request refused profanity");
        StartRoutine(ReopenRequest(true), "FactionRequestAgain");
        return;
    }
    SendRequest(text);
}

// Brings the request prompt back in one step or two. Without a warning it opens the prompt as soon
// as the popup is free. With one it shows the message first, and the message's button starts this
// routine again with false, which waits for the message to close and then opens the prompt.
Engine::Routine FactionDetailsController::ReopenRequest(bool warn) {
    // The popup frame is hiding: the next one waits for it.
    while (OrvCore::SimplePopupController::HasInstance() && OrvCore::SimplePopupController::Instance()->IsShowing()) {
        co_await Engine::NextFrame{};
    }
    if (!warn) {
        // The prompt starts from the default text again; what was typed is not kept.
        OnClickRequest();
        co_return;
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
    if (OrvCore::SimplePopupController::HasInstance()) {
        Engine::Ref<FactionDetailsController> self(this);
        OrvCore::SimplePopupController::Instance()->ShowMessage(
            OrvCore::OrvLocalization::Get("!!FACTION_JOIN_REQUEST_INVALID_TITLE"),
            OrvCore::OrvLocalization::Get("!!FACTION_JOIN_REQUEST_INVALID_BODY"), [self] {
                if (self) {
                    self->StartRoutine(self->ReopenRequest(false), "FactionRequestAgain");
                }
            });
    }
}

void FactionDetailsController::SendRequest(const std::string& text) {
    // Copied for the reply, which needs them after the screen may have closed or changed its
    // faction.
    const std::string id = Data->ID, name = Data->Name;
    Engine::Ref<FactionDetailsController> self(this);
    sending_ = FactionRequests::Send(
        KQMPMessageType::APPLY_TO_ALLIANCE_SENT,
        [id, text](ServerSession& s, OrvCore::MessageCallback cb) { return MP::ApplyToAlliance(s, id, text, std::move(cb)); },
        [self, id, name](int code) {
            if (self) {
                self->sending_ = false;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/apply_to_syndicate/ " + std::to_string(code));
                return;
            }
            Engine::Journey::Log("faction applied " + name);
            if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
                analytics->TrackAllianceDataV2("Invite Sent", std::nullopt);
            }
            OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get("!!FACTION_JOIN_REQUEST_SENT"));
            // Stored outside the check for the screen, so the request is remembered even if the
            // player has left it. Populate reads this record through CanMakeNewRequest to grey the
            // button, so skipping it would allow a second request at once.
            if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
                PlayerInfoScript::Instance()->SaveData.PlayerData->SaveJoinRequest(id);
            }
            if (self) {
                self->CloseScreen();
            }
        });
}

void FactionDetailsController::OnClickLeave() {
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!menuActive || sending_ || !popups) {
        return;
    }
    // The menu stays off while the prompt is up, so a second tap cannot stack another one. "Stay"
    // turns it on again; "Leave" keeps it off until the reply, or until Send fails.
    menuActive = false;
    using OrvCore::OrvLocalization;
    Engine::Ref<FactionDetailsController> self(this);
    popups->ShowPrompt(
        OrvLocalization::Get("!!ALLIANCE_CONFIRM_LEAVE_TITLE"),
        OrvLocalization::Get("!!ALLIANCE_CONFIRM_LEAVE"),
        [self] {
            if (self) {
                self->Leave();
            }
        },
        [self] {
            if (self) {
                self->menuActive = true;
            }
        },
        OrvLocalization::Get("!!ALLIANCE_LEAVE"), OrvLocalization::Get("!!ALLIANCE_STAY"));
}

void FactionDetailsController::Leave() {
    // Checked again, because time has passed since the prompt opened and another request may have
    // gone out.
    if (sending_) {
        return;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceDataV2("Leave", std::nullopt);
    }
    const AllianceData& mine = *Manager().PlayerAlliance;
    // Copied, since the manager may have replaced the player's faction by the time the reply is
    // logged.
    const std::string id = mine.ID, name = mine.Name;
    // A leader leaving others behind names the successor, chosen from the stored members. It is
    // never empty: the server refuses an empty or non-member successor with LEADERCANNOTLEAVE.
    const bool leader = mine.MemberIds.size() > 1 && mine.Owner == AllianceManager::LocalPlayerId();
    // An owner who is the only member needs no successor and leaves like any other member. With
    // two or more members, the owner has to name one.
    const std::string successor = leader ? Manager().ChooseSuccessor() : "";
    if (leader && OrvCore::KQMultiplayer::HasInstance()) {
        // The hand-over's rank changes are no news to the leaving leader.
        OrvCore::KQMultiplayer::Instance()->RankToastDisabled = true;
    }
    Engine::Ref<FactionDetailsController> self(this);
    sending_ = FactionRequests::Send(
        KQMPMessageType::LEAVE_ALLIANCE,
        [id, successor](ServerSession& s, OrvCore::MessageCallback cb) {
            // The empty string is the sign for a plain leave. Only an owner with others behind
            // takes the second call, which hands over the faction and leaves in one request.
            return successor.empty() ? MP::LeaveAlliance(s, id, std::move(cb))
                                     : MP::LeaderLeaveAlliance(s, id, successor, std::move(cb));
        },
        [self, name](int code) {
            if (self) {
                self->sending_ = false;
                self->menuActive = true;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/leave_syndicate/ " + std::to_string(code));
                return;
            }
            // The manager's leave transition takes the player to the faction entry.
            Engine::Journey::Log("faction left " + name + " kicked=0");
        });
    if (!sending_) {
        // Nothing went out: the prompt took the menu, so hand it back.
        menuActive = true;
    }
}

void FactionDetailsController::OnClickEdit() {
    if (!menuActive) {
        return;
    }
    // Blocks further taps until the edit screen has closed and OnFocus turns the menu on again.
    menuActive = false;
    if (UIManager* screens = Screens()) {
        screens->QueuePush(FactionEditController::PREFAB_NAME, std::make_shared<UIScreen::ScreenInfo>());
    }
}

void FactionDetailsController::OnClickPerks() {
    if (UIManager* screens = Screens(); screens && Data) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(FactionPerksController::infoAlliance, Data);
        screens->QueuePush(FactionPerksController::PREFAB_NAME, std::move(info));
    }
}

void FactionDetailsController::OnClickTrophyInfo() {
    // The trophy itself serves as the anchor when the layout has none of its own.
    Engine::GameObject* at = tooltipAnchor ? tooltipAnchor.Get() : trophyObject.Get();
    if (trophyHelpText.empty() || !UIToolTipController::HasInstance() || !at) {
        return;
    }
    UIToolTipController::Instance()->Show(at, tooltipConfig, OrvCore::OrvLocalization::Get(trophyHelpText));
}

// Builds the sentence that names the trophy's boosts. Without a row, or with a row that lists no
// boost, only the general opening is returned, without the list or the closing mark.
std::string FactionDetailsController::TrophyHelpText(const std::string& trophyId) {
    std::string text = OrvCore::OrvLocalization::Get("!!FF_TROPHY_GIVES_BOOST");
    const FactionFeudTrophyData* row = FactionFeudTrophyDataManager::HasInstance()
                                           ? FactionFeudTrophyDataManager::Instance().GetData(trophyId, true)
                                           : nullptr;
    if (!row || row->trophyBoost.empty()) {
        return text;
    }
    std::vector<std::string> parts(1);
    // Comma and semicolon both separate ids. Starting with one part means that text without a
    // separator gives a single id. Blanks are kept, so an id with one in front is looked up with
    // it.
    for (char c : row->trophyBoost) {
        if (c == ',' || c == ';') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    const std::size_t n = parts.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The first part is tested before the last, so a single boost gets the line break and no
        // "&". For "a,b;c" the names come out as a line break, then "A, B & C", and the mark added
        // at the end.
        text += i == 0 ? "\n" : (i == n - 1 ? " & " : ", ");
        text += BoostController::GetBoostNameByID(parts[i]);
    }
    return text + "!";
}

// Rounds to whole units, as the list takes an int, and reloads the list so that it is laid out
// with the new padding. Without a roster or scroller it does nothing.
void FactionDetailsController::SetMemberListBottomPadding(float padding) {
    Engine::ListView* view = roster && roster->scroller ? roster->scroller->myScroller.Get() : nullptr;
    if (!view) {
        return;
    }
    view->bottomPadding = int(std::lround(padding));
    view->ReloadData(true);
}

void FactionDetailsController::ShowTrophy() {
    const std::string& id = Data->FactionFeudTrophy;
    // Everything is hidden first, because the screen may have shown another faction with a trophy
    // before. The parts come back only when this faction's trophy has art.
    Show(trophyObject, false);
    Show(trophySpacerClosed, false);
    Show(trophySpacerSearch, false);
    if (id.empty()) {
        return;
    }
    const FactionFeudTrophyData* row = FactionFeudTrophyDataManager::HasInstance()
                                           ? FactionFeudTrophyDataManager::Instance().GetData(id, true)
                                           : nullptr;
    const std::string art = row ? row->trophyArt : std::string();
    // The art is a loose texture fetched on demand; the trophy shows when the row names one.
    if (!trophyImages.empty() && !art.empty()) {
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            for (const auto& image : trophyImages) {
                if (image) {
                    resources->LoadOnDemandLooseTextureToImage(art, image.Get(), {}, {}, false, true, {},
                                                               0.25f);
                }
            }
        }
        Show(trophyObject, true);
        Show(trophySpacerClosed, true);
        Show(trophySpacerSearch, true);
        // Extra room below the last member while the trophy is shown.
        SetMemberListBottomPadding(50);
    }
    // Set whenever there is a trophy id, also when the row is missing or names no art; in the
    // first case the text is just the general sentence.
    trophyHelpText = TrophyHelpText(id);
    if (trophyHelpLabel) {
        trophyHelpLabel->SetText(trophyHelpText);
    }
}

// Turns a result into the texts and flags of its popup without touching the screen. shownName is
// the faction on display, used for requests; newFactionName is the player's faction, which after a
// join is the one just joined.
FactionDetailsController::ResultMessage
FactionDetailsController::MessageFor(int result, const std::string& shownName,
                                     const std::string& newFactionName) {
    using OrvCore::OrvLocalization;
    using R = OrvCore::KQMultiplayer::AllianceProcessResult;
    switch (R(result)) {
    case R::SuccessJoin:
        return {OrvLocalization::Get("!!ALLIANCE_JOIN_TITLE"),
                OrvLocalization::Get("!!ALLIANCE_JOIN_MESSAGE") + " " + newFactionName + ".", false, false};
    case R::SuccessRequestJoin: {
        std::string body = OrvLocalization::Get("!!ALLIANCE_REQUEST_MESSAGE");
        // Only the first "{0}" is filled, and a text without it is used as it is. With the name
        // "Lions", "Sent to {0}" becomes "Sent to Lions".
        const auto at = body.find("{0}");
        if (at != std::string::npos) {
            body.replace(at, 3, shownName);
        }
        return {OrvLocalization::Get("!!ALLIANCE_REQUEST_TITLE"), body, false, false};
    }
    case R::ErrorRequestJoin:
        return {OrvLocalization::Get("!!ALLIANCE_REQUEST_DENIED_TITLE"),
                OrvLocalization::Get("!!ALLIANCE_REQUEST_DENIED_MESSAGE") + " " + shownName + ".", true,
                false};
    case R::ErrorFactionIsRequestOnly:
        return {OrvLocalization::Get("!!ALLIANCE_JOIN_NOT_OPEN_TITLE"),
                OrvLocalization::Get("!!ALLIANCE_JOIN_NOT_OPEN_BODY"), true, true};
    case R::ErrorFactionIsFull:
        return {OrvLocalization::Get("!!ALLIANCE_JOIN_FULL_TITLE"),
                OrvLocalization::Get("!!ALLIANCE_JOIN_FULL_BODY"), true, true};
    case R::ErrorPermissionDenyed:
        return {OrvLocalization::Get("!!ALLIANCE_MOTD_DENY_TITLE"), "", false, false};
    case R::ErrorFactionRankFull:
        return {OrvLocalization::Get("!!ALLIANCE_RANK_FULL_TITLE"),
                OrvLocalization::Get("!!ALLIANCE_RANK_FULL_BODY"), true, false};
    default:
        // The empty title tells OnPlayerAllianceResult that there is nothing to show. A new result
        // stays silent until it gets a case above.
        return {};
    }
}

// Handles the bus results about the player's membership. The int is the enum's value and is cast
// back for the comparisons. Sound, log and achievement come before the check for the popup
// controller, so they happen even when no message can be shown.
void FactionDetailsController::OnPlayerAllianceResult(int result) {
    using R = OrvCore::KQMultiplayer::AllianceProcessResult;
    // Not the same result as SuccessJoin: this one only saves the player's progress and shows
    // nothing, while SuccessJoin counts the achievement and brings the message.
    if (R(result) == R::SuccessJoinAlliance) {
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->SaveQF();
        }
        return;
    }
    const ResultMessage message =
        MessageFor(result, Data ? Data->Name : std::string(), Manager().PlayerAlliance->Name);
    if (message.title.empty()) {
        return;
    }
    if (R(result) == R::SuccessJoin) {
        FactionsFeatureHooks::Count(FactionsFeatureHooks::Achievement::JoinedFaction);
    }
    if (R(result) == R::ErrorRequestJoin) {
        Engine::Debug::LogError(message.title + " - " + message.body);
    }
    if (message.errorSound) {
        OrvCore::OrvSoundPlayer::PlayErrorSound();
    }
    OrvCore::SimplePopupController* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!popups) {
        return;
    }
    Engine::Ref<FactionDetailsController> self(this);
    const bool joined = R(result) == R::SuccessJoin;
    // After a join the button leads to the faction menu, even if this screen has gone by then.
    // Otherwise the screen closes only for results that ask for it, such as a full faction. closes
    // is copied because message ends with this function.
    popups->ShowMessage(message.title, message.body, [self, closes = message.closes, joined] {
        if (joined && BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->OnClickAllianceMenu();
        } else if (self && closes) {
            self->CloseScreen();
        }
    });
}
