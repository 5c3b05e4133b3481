/*
 * Runs the popup that shows a faction member, an applicant or the player without a faction, and
 * works out which management buttons it offers. The open functions queue the push with its values;
 * PushRoutine reads them, subscribes to changes and starts AfterPVPData, which fills the slots
 * once the league record is there or has been given up on. ComputeBar makes the button decision,
 * and RefreshBar applies it again whenever a role changes. The button handlers pass the request to
 * the alliance manager, and the popup reacts to the resulting events. PopRoutine removes the
 * subscriptions and gives the screen below its tween setting back.
 */
#include "factions/FactionPlayerProfileController.h"

#include <algorithm>
#include <any>
#include <utility>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRequests.h"
#include "navigation/MainMenuStackRoot.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/ChatEntryInfo.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::KQMPMessageType;

AllianceManager& Manager() {
    return AllianceManager::Instance();
}

void Show(const Engine::Ref<Engine::GameObject>& part, bool on) {
    if (part) {
        part->SetActive(on);
    }
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A push value of the expected kind, else none (a wrong kind is the pusher's fault, logged).
template <class T> T Read(const UIScreen::InfoPtr& info, const char* key) {
    // A missing key and a wrong kind both come back as T's empty value, false for a flag and null
    // for a shared pointer, so callers need only one test.
    if (!info || !info->KeyExists(key)) {
        return T{};
    }
    try {
        return info->TryGet<T>(key);
    } catch (const std::bad_any_cast&) {
        Engine::Debug::LogWarning(std::string("member profile: ") + key + " is of another kind");
        return T{};
    }
}

template <class Slot>
Slot* MakeSlot(const Engine::Ref<Engine::GameObject>& parent,
               const Engine::Ref<Engine::GameObject>& slotTemplate) {
    if (!parent || !slotTemplate) {
        return nullptr;
    }
    Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(parent.Get(), slotTemplate.Get());
    // Setup hides the templates, so the copy has to be switched on. The result is null when a part
    // is missing or the copy carries no such component, and callers test for that.
    go->SetActive(true);
    return go->GetComponent<Slot>();
}

} // namespace

std::string FactionPlayerProfileController::Bar::Names() const {
    std::string names;
    const std::pair<bool, const char*> parts[] = {
        {kick, "kick"}, {demote, "demote"}, {promote, "promote"}, {accept, "accept"}, {reject, "reject"}};
    for (const auto& [on, name] : parts) {
        // A flag counts only while the bar itself is shown. Kick and promote on a shown bar give
        // "kick,promote"; the same flags on a hidden bar give "none".
        if (on && shown) {
            names += (names.empty() ? "" : ",") + std::string(name);
        }
    }
    return names.empty() ? "none" : names;
}

void FactionPlayerProfileController::OpenPlayerProfile(const std::string& userId,
                                                       std::shared_ptr<AllianceData> in, bool requested) {
    UIManager* screens = UIManager::HasInstance() ? UIManager::Instance() : nullptr;
    UIScreen* top = screens ? screens->TopScreen() : nullptr;
    // The record comes from the manager's cache, so a user it does not hold cannot be opened from
    // an id alone.
    const std::shared_ptr<AllianceUserData> shown = Manager().GetAllianceUserData(userId);
    if (!shown || !screens) {
        // Nothing opens, so the screen on top keeps its own tween state.
        return;
    }
    if (top) {
        // The old value is saved before it is overwritten, because PopRoutine writes it back to
        // the screen below.
        screenBelowPreviousState = top->PreventTweens;
        if (!dynamic_cast<PopupContentScreen*>(top)) {
            // It stays in place under the popup.
            top->PreventTweens = true;
        }
    }
    auto info = std::make_shared<ScreenInfo>();
    info->Add(infoKey_UserData, shown);
    info->Add(infoKey_AllianceData, std::move(in));
    info->Add(infoKey_RequestedUser, requested);
    screens->QueuePush(PREFAB_NAME, std::move(info));
}

void FactionPlayerProfileController::OpenMyPlayerProfile() {
    if (!UIManager::HasInstance()) {
        return;
    }
    // The pop restores this for the screen under it, whichever profile was opened.
    if (UIScreen* top = UIManager::Instance()->TopScreen()) {
        screenBelowPreviousState = top->PreventTweens;
    }
    auto info = std::make_shared<ScreenInfo>();
    // This flag is the sole value passed; PushRoutine takes it as the sign to fill the popup from
    // the player's own data, with no member or faction.
    info->Add(infoKey_SelfNotInAlliance, true);
    UIManager::Instance()->QueuePush(PREFAB_NAME, std::move(info));
}

// Works from the general to the particular: the right faction, a permission row for the player,
// applicant or member, then rank. Each failed step returns the bar as it stands, with nothing
// switched on. It changes no state, so it may be called as often as needed. PlayerAlliance must be
// set, as it is read straight away.
FactionPlayerProfileController::Bar FactionPlayerProfileController::ComputeBar(const AllianceUserData& shown,
                                                                               const AllianceData* in,
                                                                               bool requested) {
    Bar bar;
    const AllianceData& mine = *Manager().PlayerAlliance;
    // Only the player's own faction is managed from here.
    if (!in || !mine.hasRealAllianceName() || in->ID != mine.ID) {
        return bar;
    }
    // A null row also covers the player's own profile and a player who is not a cached member of
    // this faction.
    const FactionPermissionData* row = FactionPermissionsDataManager::GetFactionPermission(&shown, in);
    if (!row) {
        return bar;
    }
    const auto viewer = Manager().GetAllianceUserData(AllianceManager::LocalPlayerId());
    // Someone absent from the member list is treated as an applicant, for whom rank plays no part.
    const bool inFaction = viewer && Holds(mine.MemberIds, shown.Id);
    if (!inFaction) {
        // An applicant: answered by a member who may accept.
        bar.accept = bar.reject = bar.shown = requested && row->MemberAccept;
        return bar;
    }
    // A smaller rank number is the higher role; roles are read through the table, so a role it
    // does not know ranks below every known one.
    const bool outranks =
        AllianceUserData::RoleToRank(viewer->Role) < AllianceUserData::RoleToRank(shown.Role);
    // Equal rank is not enough: for two members of rank 2 the test is 2 < 2, which fails, so peers
    // get no buttons against each other. A viewer of rank 2 passes against a member of rank 3.
    if (!outranks) {
        return bar;
    }
    std::string lowest, highest;
    if (FactionPermissionsDataManager::HasInstance()) {
        lowest = FactionPermissionsDataManager::Instance().GetLowestRole();
        highest = FactionPermissionsDataManager::Instance().GetHighestRole();
    }
    bar.kick = row->MemberKick;
    // A role the table does not know already reads as the lowest: there is nothing below it.
    bar.demote = row->MemberDemote && shown.Role != lowest &&
                 FactionPermissionsDataManager::GetMemberPermissions(&shown);
    // Promotion into the highest role hands over the leadership and needs its own permission. With
    // ranks 1, 2 and 3, raising a member from 3 to 2 asks for MemberPromote, and from 2 to 1 for
    // MemberPromoteToLeader.
    bar.promote = AllianceUserData::GetPromotedRole(&shown) == highest ? row->MemberPromoteToLeader
                                                                       : row->MemberPromote;
    bar.shown = row->MemberKick || row->MemberDemote || row->MemberPromote;
    return bar;
}

void FactionPlayerProfileController::Setup() {
    PopupContentScreen::Setup();
    // The templates stay hidden in the popup; only the copies made by MakeSlot are shown.
    for (const auto& slot : {infoSlotTemplate, statSlotTemplate}) {
        Show(slot, false);
    }
}

Engine::Routine FactionPlayerProfileController::PushRoutine(InfoPtr info) {
    // The player's own profile returns before the subscriptions, as it has no member whose changes
    // could matter. The pop then finds an empty list to undo.
    if (Read<bool>(info, infoKey_SelfNotInAlliance)) {
        StartRoutine(AfterPVPData(true), "ProfilePVPData");
        co_await PopupContentScreen::PushRoutine(std::move(info));
        co_return;
    }
    Engine::Ref<FactionPlayerProfileController> self(this);
    // Lets the manager close this popup without knowing the screen. PopRoutine clears it again, so
    // the hook does not stay behind for a popup that has gone.
    Manager().closeMemberProfile = [self] {
        if (self) {
            self->CloseIfShowing();
        }
    };
    if (OrvCore::KQMultiplayer::HasInstance()) {
        auto* bus = OrvCore::KQMultiplayer::Instance();
        const auto removed = bus->onProcessRemoveAllianceMember.Subscribe(
            [self](const std::string&, const std::string& user, bool) {
                // The member is looked up when the event arrives, not when subscribing, since
                // member is set further down and may be replaced by a fresher record.
                if (self && self->member && user == self->member->Id) {
                    self->CloseIfShowing();
                }
            });
        const auto role = bus->onProcessSetMemberRankV2.Subscribe(
            [self](const std::shared_ptr<AllianceUserData>& changed, const std::string&) {
                // Any role change may move the viewer's own rank or row: the bar is worked out
                // again each time, the name line when it names the changed member.
                if (!self || !self->member) {
                    return;
                }
                self->RefreshBar();
                if (self->infoSlot && changed && changed->Id == self->member->Id) {
                    self->infoSlot->UpdatePlayerName();
                }
            });
        // Both tokens go into one remover. It checks for the bus first because the captured
        // pointer is of no use once the bus has gone.
        unsubscribe_.push_back([bus, removed, role] {
            if (!OrvCore::KQMultiplayer::HasInstance()) {
                return;
            }
            bus->onProcessRemoveAllianceMember.Unsubscribe(removed);
            bus->onProcessSetMemberRankV2.Unsubscribe(role);
        });
    }
    if (ChatChannelManager::HasInstance()) {
        if (ChatChannel* room = ChatChannelManager::Instance()->GetChannel(ChatChannelType::FACTION)) {
            const auto added = room->OnMessageAdd.Subscribe([self](ChatChannel::Entry entry, int) {
                // An applicant who takes the request back is no longer to be answered.
                if (self && self->member && entry && entry->Type == ChatEntryInfo::EType::RequestRevoked &&
                    entry->UDID == self->member->Id) {
                    self->CloseIfShowing();
                }
            });
            // The room is reached through a plain pointer, so the remover asks for its manager
            // before using it.
            unsubscribe_.push_back([room, added] {
                if (ChatChannelManager::HasInstance()) {
                    room->OnMessageAdd.Unsubscribe(added);
                }
            });
        }
    }
    member = Read<std::shared_ptr<AllianceUserData>>(info, infoKey_UserData);
    faction = Read<std::shared_ptr<AllianceData>>(info, infoKey_AllianceData);
    joinRequested = Read<bool>(info, infoKey_RequestedUser);
    if (member && member->FavoriteSSList) {
        StartRoutine(AfterPVPData(false), "ProfilePVPData");
    } else if (member) {
        // A record without favourites is read again with the player's faction first.
        memberId = member->Id;
        const bool sent = FactionRequests::Send(
            KQMPMessageType::GET_PLAYER_ALLIANCE,
            [](ServerSession& s, OrvCore::MessageCallback cb) {
                return Multiplayer::Multiplayer::GetPlayerAlliance(s, std::move(cb));
            },
            [self](int) {
                if (!self) {
                    return;
                }
                // A member gone from the cache meanwhile (left or kicked) is not shown from the
                // stale record: the popup stays unfilled.
                auto cached = Manager().GetAllianceUserData(self->memberId);
                if (!cached) {
                    Show(self->managementBar, false);
                    return;
                }
                self->member = std::move(cached);
                self->StartRoutine(self->AfterPVPData(false), "ProfilePVPData");
            });
        // When the request cannot go out no reply will come, so the popup is filled from the
        // record in hand, without favourites.
        if (!sent) {
            StartRoutine(AfterPVPData(false), "ProfilePVPData");
        }
    } else {
        // Without a member nothing is filled, and the bar is hidden so that no buttons stand on an
        // empty popup.
        Show(managementBar, false);
    }
    // The base push comes last because it takes info over; the values above must have been read by
    // then.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void FactionPlayerProfileController::PostPush() {
    PopupContentScreen::PostPush();
    // Puts the title on the frame once the push is through. If the fill is still waiting for a
    // reply, titleText may be empty; the fill then sets the title itself.
    if (popupFrame && !titleText.empty()) {
        popupFrame->ChangeTitleText(titleText, false);
    }
}

Engine::Routine FactionPlayerProfileController::PopRoutine() {
    // Each unsubscribe checks that its own owner still exists.
    for (auto& off : unsubscribe_) {
        off();
    }
    unsubscribe_.clear();
    if (Manager().closeMemberProfile) {
        Manager().closeMemberProfile = nullptr;
    }
    if (UIManager::HasInstance()) {
        if (UIScreen* under = UIManager::Instance()->UnderTopScreen()) {
            under->PreventTweens = screenBelowPreviousState;
        }
    }
    co_await PopupContentScreen::PopRoutine();
}

Engine::Routine FactionPlayerProfileController::AfterPVPData(bool own) {
    // The league shown comes from the PVP record: fetched first when the client has none yet.
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    // With a record already present, or with no way to ask for one, the wait is skipped and the
    // fill follows at once.
    if (!OrvCore::KQMultiplayer::lastTournamentPlayerData && FactionRequests::Ready() && sessions &&
        sessions->session) {
        // The flag is shared, not a local of the routine, because the reply may come after the
        // wait has ended another way.
        auto arrived = std::make_shared<bool>(false);
        Multiplayer::Multiplayer::ExecuteBlockingGetPVPData(*sessions->session, nullptr, [arrived] {
            *arrived = true;
            return true;
        });
        // A refused or lost request unblocks too; the profile then shows without a league.
        Engine::WaitUntil wait{[arrived] {
            return *arrived || !OrvCore::KQMultiplayer::HasInstance() ||
                   !OrvCore::KQMultiplayer::Instance()->IsBlocked();
        }};
        co_await std::move(wait);
    }
    if (own) {
        PopulateSelf();
    } else {
        PopulateMember();
    }
}

void FactionPlayerProfileController::PopulateMember() {
    if (!member) {
        return;
    }
    // The old slots are removed first, so a second fill replaces them instead of adding to the
    // list. The info slot is made before the stat slot.
    ScenicExtensions::DestroyAllChildren(statList ? statList->transform() : nullptr);
    infoSlot.Reset(MakeSlot<FactionPlayerProfileInfoSlotController>(statList, infoSlotTemplate));
    if (infoSlot) {
        // The handler holds a Ref and tests it before use, as the slot may call it at a time when
        // this popup is gone.
        infoSlot->onFavourite = [self = Engine::Ref<FactionPlayerProfileController>(this)](
                                    std::shared_ptr<CharacterItem> character) {
            if (self) {
                self->ShowFavourite(std::move(character));
            }
        };
        infoSlot->Populate(member, faction);
    }
    titleText = member->Name;
    SetTitle(titleText, false, titleWidth, false);
    if (rankLabel) {
        // Without a faction there is no role to name, so the label is emptied and its group
        // hidden.
        rankLabel->SetText(faction ? member->GetRoleName() : std::string());
    }
    Show(rankGroup, faction != nullptr);
    statSlot.Reset(MakeSlot<FactionPlayerProfileStatSlotController>(statList, statSlotTemplate));
    if (statSlot) {
        statSlot->Populate("!!BUTTON_STATS", *member, false);
    }
    RefreshBar();
    const Bar bar = ComputeBar(*member, faction.get(), joinRequested);
    // Counts the flags for the log line: kick and promote alone give 2.
    const int buttons = int(bar.kick) + int(bar.demote) + int(bar.promote) + int(bar.accept) + int(bar.reject);
    Engine::Journey::Log("profile shown " + member->Id + " buttons " + std::to_string(buttons));
}

void FactionPlayerProfileController::ShowFavourite(std::shared_ptr<CharacterItem> character) {
    if (!character || !UIManager::HasInstance()) {
        return;
    }
    UIManager* screens = UIManager::Instance();
    UIScreen* under = screens->PendingTopScreen();
    // Only a faction screen that has finished its setup is moved out here; otherwise the main
    // menu, if it lies below, plays its own outro.
    const bool factionScreen = under && under->HasBeenSetup &&
                               (under->m_PrefabShortName == FactionDetailsController::PREFAB_NAME ||
                                under->m_PrefabShortName == FactionHomeController::PREFAB_NAME);
    if (factionScreen) {
        // The faction screen moves out for the racer's screen and back in when this popup has
        // the focus again.
        if (under->OutroTween) {
            under->OutroTween->Play();
        }
        // Kept for OnFocus, which plays it when the player comes back from the racer's screen.
        focusTween = under->IntroTween;
    } else if (auto* menu = dynamic_cast<MainMenuStackRoot*>(screens->UnderTopScreen())) {
        menu->ActivateOutroLostTween(nullptr, true);
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", std::move(character));
    UIManager::Instance()->QueuePush("frontEnd_roster_ss", std::move(info));
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
    }
}

void FactionPlayerProfileController::OnFocus() {
    const Engine::Ref<UITweenController> tween = focusTween;
    // Cleared before it is played, so the intro runs once for each favourite opened and an
    // ordinary return of focus plays nothing.
    focusTween.Reset();
    if (tween) {
        tween->Play();
    }
    PopupContentScreen::OnFocus();
}

void FactionPlayerProfileController::OnLostFocus() {
    PopupContentScreen::OnLostFocus();
}

// Fills the popup without a member record: member stays null, so RefreshBar would return at once
// and the bar is hidden directly at the end.
void FactionPlayerProfileController::PopulateSelf() {
    ScenicExtensions::DestroyAllChildren(statList ? statList->transform() : nullptr);
    infoSlot.Reset(MakeSlot<FactionPlayerProfileInfoSlotController>(statList, infoSlotTemplate));
    if (infoSlot) {
        infoSlot->onFavourite = [self = Engine::Ref<FactionPlayerProfileController>(this)](
                                    std::shared_ptr<CharacterItem> character) {
            if (self) {
                self->ShowFavourite(std::move(character));
            }
        };
        infoSlot->PopulateSelfNotInAllaince();
    }
    // The title is the name the player goes by online; the info slot shows the saved name.
    const QFPlayerData* saved =
        PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
    // Without save data, or with an empty online name, the title falls back to the localised text
    // for an unnamed player.
    titleText = saved && !saved->MultiplayerPlayerName.empty()
                    ? saved->MultiplayerPlayerName
                    : OrvCore::OrvLocalization::Get("!!PLAYER_UNNAMED");
    SetTitle(titleText, false, titleWidth, false);
    if (rankLabel) {
        rankLabel->SetText("");
    }
    Show(rankGroup, false);
    statSlot.Reset(MakeSlot<FactionPlayerProfileStatSlotController>(statList, statSlotTemplate));
    if (statSlot) {
        statSlot->PopulateUserNoAlliance("!!BUTTON_STATS", false);
    }
    Show(managementBar, false);
    Engine::Journey::Log("faction profile self buttons none");
    Engine::Journey::Log("profile shown self buttons 0");
}

// Sets all five buttons and the bar from a fresh result, so a right that was lost since the last
// call also takes its button away.
void FactionPlayerProfileController::RefreshBar() {
    if (!member) {
        return;
    }
    const Bar bar = ComputeBar(*member, faction.get(), joinRequested);
    Show(kickButton, bar.kick);
    Show(demoteButton, bar.demote);
    Show(promoteButton, bar.promote);
    Show(acceptButton, bar.accept);
    Show(rejectButton, bar.reject);
    Show(managementBar, bar.shown);
    Engine::Journey::Log("faction profile " + member->Id + " buttons " + bar.Names());
}

void FactionPlayerProfileController::CloseIfShowing() {
    // Several causes can ask for the close, such as the back button, the manager's hook and a
    // removal event. The flag lets the first one through and drops the rest, so CloseScreen is not
    // called twice.
    if (closing_) {
        return;
    }
    closing_ = true;
    CloseScreen();
}

// The popup's own buttons are left alone here; the rank event subscribed to in PushRoutine works
// them out again when the role has changed.
void FactionPlayerProfileController::OnClickPromote() {
    if (member) {
        Manager().PromoteUser(member->Id, member->Name);
    }
}

void FactionPlayerProfileController::OnClickDemote() {
    if (member) {
        Manager().DemoteUser(member->Id);
    }
}

// Does not close the popup itself: the removal event for this member does that when it arrives.
void FactionPlayerProfileController::OnClickKick() {
    if (member) {
        Manager().KickUser(member->Id);
    }
}

// Needs only the applicant's id; whether the button may be pressed was settled earlier by
// ComputeBar.
void FactionPlayerProfileController::OnClickAccept() {
    if (member) {
        Manager().AcceptJoinRequest(member->Id);
    }
}

void FactionPlayerProfileController::OnClickReject() {
    if (member) {
        Manager().RejectJoinRequest(member->Id);
    }
}

void FactionPlayerProfileController::OnClickBack() {
    CloseIfShowing();
}
