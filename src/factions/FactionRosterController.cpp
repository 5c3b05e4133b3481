/*
 * Builds the faction's member list and keeps it current. refreshRosterList turns cached members
 * into cells and hands them to the scroller, which calls each cell's populate callback when a tile
 * needs filling. Start subscribes to bus events: membership changes rebuild the whole list, while
 * a role change only refills the visible tile. Cells hold a raw pointer back to the controller and
 * share the member records with AllianceManager, so a refill shows whatever the cache holds by
 * then.
 */
#include "factions/FactionRosterController.h"

#include <algorithm>
#include <utility>

#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPlayerProfileController.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRosterClock.h"
#include "server/bus/KQMultiplayer.h"
#include "session/SessionManager.h"
#include "ui/popups/UIToolTipController.h"

namespace {

using Result = OrvCore::KQMultiplayer::AllianceProcessResult;

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

bool SessionReady() {
    return SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
}

} // namespace

// --- member tile ----------------------------------------------------------------------------------

void FactionMemberTileController::Populate(std::shared_ptr<FactionMemberTileData> tile) {
    // A tile without a member record keeps its earlier contents, so the code below can use
    // UserData unchecked.
    if (!tile || !tile->UserData) {
        return;
    }
    data = std::move(tile);
    const AllianceUserData& member = *data->UserData;
    SetText(nameLabel, member.Name);
    SetText(roleLabel, member.GetRoleName());
    SetText(levelLabel, OrvCore::OrvLocalization::Get("!!LV") + " " + std::to_string(member.PlayerLevel));
    // The exact power is kept for the tip in OnClickPower, since the label shows only the
    // shortened form.
    power = member.PlayerPower;
    SetText(powerLabel, OrvCore::ScenicUtils::FormatTruncateLargeNum(power));
    SetText(lastOnlineLabel, member.GetLastOnlineText());
    // Staggered by place, so that a long list does not read every clock in one frame.
    secondsToRefresh = kRefreshSeconds + float(member.PlayerRankInFaction % 10);
}

void FactionMemberTileController::Update() {
    Advance(Engine::Time::deltaTime(), SessionReady());
}

void FactionMemberTileController::Advance(float deltaSeconds, bool sessionReady) {
    secondsToRefresh -= deltaSeconds;
    // The countdown goes on below zero while the session is not ready, so the text is refreshed on
    // the first ready frame and not a full period later.
    if (secondsToRefresh > 0 || !sessionReady) {
        return;
    }
    // Later refreshes use the plain period, which preserves the stagger set in Populate: a member
    // ranked 7 refreshes after 37 seconds and then every 30.
    secondsToRefresh = kRefreshSeconds;
    if (data && data->UserData) {
        SetText(lastOnlineLabel, data->UserData->GetLastOnlineText());
    }
}

void FactionMemberTileController::OnClick() {
    if (data && data->onClick) {
        data->onClick(*data);
    }
}

void FactionMemberTileController::OnClickPower() {
    if (UIToolTipController::HasInstance() && tooltipAnchor) {
        UIToolTipController::Instance()->Show(tooltipAnchor.Get(), tooltipConfig,
                                              FactionPlayerProfileInfoSlotController::PowerTip(power));
    }
}

// --- member list ----------------------------------------------------------------------------------

std::string FactionRosterController::GetTimeAgo(Engine::DateTime time) {
    return FactionRosterClock::GetTimeAgo(time);
}

Engine::TimeSpan FactionRosterController::GetDeltaTime(Engine::DateTime time) {
    return FactionRosterClock::GetDeltaTime(time);
}

std::vector<std::shared_ptr<AllianceUserData>>
FactionRosterController::OrderedMembers(const AllianceData& shown) {
    std::vector<std::shared_ptr<AllianceUserData>> members;
    for (const std::string& id : shown.MemberIds) {
        // An id that is not cached yet is skipped, so the result can be shorter than MemberIds.
        if (auto member = AllianceManager::Instance().GetAllianceUserData(id)) {
            members.push_back(std::move(member));
        }
    }
    // The stable sort leaves members of equal power in the order of MemberIds, so they do not swap
    // places between rebuilds.
    std::stable_sort(members.begin(), members.end(),
                     [](const auto& a, const auto& b) { return a->PlayerPower > b->PlayerPower; });
    for (std::size_t i = 0; i < members.size(); ++i) {
        // This writes into the shared cached records, so the rank is seen by other holders too.
        // Powers 900, 500 and 500 get ranks 1, 2 and 3; ties do not share a rank.
        members[i]->PlayerRankInFaction = int(i) + 1;
    }
    return members;
}

void FactionRosterController::refreshRosterList(std::shared_ptr<AllianceData> shown) {
    faction = std::move(shown);
    // The old cells go before the null check, so a missing faction leaves an empty list with the
    // loading line. The scroller is not given new data in that case.
    cells.clear();
    if (!faction) {
        ShowStatus();
        return;
    }
    const std::string self = AllianceManager::LocalPlayerId();
    for (const auto& ordered : OrderedMembers(*faction)) {
        const auto member = AllianceManager::Instance().GetAllianceUserData(ordered->Id);
        if (!member) {
            Engine::Debug::LogWarning("member: " + ordered->Id);
            continue;
        }
        auto cell = std::make_shared<FactionMemberTileData>();
        cell->UserData = member;
        // A raw pointer: the cell must not be populated after this controller is gone.
        cell->rosterController = this;
        // An empty local id marks no entry as the player's own.
        cell->myEntry = !self.empty() && member->Id == self;
        cell->Invited = false;
        // The faction is captured by shared pointer, so a tap opens the profile against the
        // faction this list was built for, even if the controller has since moved to another.
        cell->onClick = [shownFaction = faction](FactionMemberTileData& tile) {
            FactionPlayerProfileController::OpenPlayerProfile(tile.UserData->Id, shownFaction, tile.Invited);
        };
        cell->DataPopulateCallback = [](ScrollerTileCellView*, ScrollerDataBase* record,
                                        Engine::GameObject* go) {
            auto* tile = go ? go->GetComponentInChildren<FactionMemberTileController>(true) : nullptr;
            auto* data = dynamic_cast<FactionMemberTileData*>(record);
            if (!tile || !data || !data->rosterController) {
                return;
            }
            // The scroller passes a plain pointer, but Populate needs shared ownership, so the
            // matching shared pointer is looked up in cells. A record left from an earlier list
            // matches nothing and leaves the tile alone.
            for (const auto& held : data->rosterController->cells) {
                if (held.get() == data) {
                    tile->Populate(held);
                }
            }
        };
        cells.push_back(std::move(cell));
    }
    if (scroller) {
        scroller->SetData(ScrollerController::Records(cells.begin(), cells.end()));
        scroller->Reset();
    }
    ShowStatus();
    Engine::Journey::Log("faction members " + faction->Name + " " + std::to_string(faction->MemberCount));
}

void FactionRosterController::UpdateMemberTileInfo(const std::vector<std::string>& userIds) {
    if (!scroller) {
        return;
    }
    // Only tiles on screen are visited. The others read the same shared member record when the
    // scroller populates them.
    for (Engine::GameObject* go : scroller->GetActiveCells()) {
        auto* tile = go ? go->GetComponentInChildren<FactionMemberTileController>(true) : nullptr;
        if (tile && tile->data && tile->data->UserData &&
            std::find(userIds.begin(), userIds.end(), tile->data->UserData->Id) != userIds.end()) {
            // Passes a copy of the shared pointer, which matters because Populate moves its
            // argument into the same field. It also restarts the tile's countdown.
            tile->Populate(tile->data);
        }
    }
}

void FactionRosterController::ShowStatus() {
    if (!statusText) {
        return;
    }
    // Members named by the faction but not read yet are still to come; a faction with none has
    // nothing to show.
    const bool waiting = !faction || faction->MemberCount > 0 || !faction->MemberIds.empty();
    statusText->SetText(OrvCore::OrvLocalization::Get(waiting ? "!!LOADING" : "!!FACTION_MEMBERS_EMPTY"));
    // The line shows only while there are no cells, so this must run after cells has been filled
    // or cleared.
    statusText->gameObject()->SetActive(cells.empty());
}

void FactionRosterController::RebuildFromPlayerFaction() {
    // A list of another faction keeps showing that faction, read again from the cache.
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    // With no faction shown yet, or with the same ID, the manager's current record is taken, which
    // picks up a record object that has been replaced. Only a differing ID keeps the list on its
    // old faction.
    refreshRosterList(faction && mine && faction->ID != mine->ID ? faction : mine);
}

void FactionRosterController::Start() {
    // A list filled before Start already has its cells and needs no status line.
    if (cells.empty()) {
        ShowStatus();
    }
    if (!OrvCore::KQMultiplayer::HasInstance()) {
        return;
    }
    auto* bus = OrvCore::KQMultiplayer::Instance();
    // The handlers hold this handle and test it before use, because an event can outlive the
    // component.
    Engine::Ref<FactionRosterController> self(this);
    auto rebuild = [self] {
        if (self) {
            self->RebuildFromPlayerFaction();
        }
    };
    // Subscribes and stores the matching undo. The undo refers to the bus's own event object, so
    // it may run only while the bus exists.
    auto keep = [this](auto& event, auto handler) {
        const auto token = event.Subscribe(std::move(handler));
        unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
    };
    keep(bus->onProcessAllianceApplicationReceived, [rebuild](const std::string&) { rebuild(); });
    keep(bus->onProcessApproveAllianceInviteSent,
         [rebuild](const std::string&, const std::string&) { rebuild(); });
    keep(bus->onProcessRejectAllianceInviteSent, [rebuild](const std::string&) { rebuild(); });
    keep(bus->onProcessAddAllianceMember, [rebuild](const std::shared_ptr<AllianceUserData>&) { rebuild(); });
    keep(bus->onProcessPlayerAlliance, [rebuild](Result result) {
        // These three results bring no new faction data to show, so the present list stays.
        if (result != Result::Error && result != Result::ErrorCreateAlreadyExists &&
            result != Result::ErrorRequestJoin) {
            rebuild();
        }
    });
    keep(bus->onProcessRemoveAllianceMember,
         [rebuild](const std::string& factionId, const std::string& user, bool) {
             // The player's own removal does not rebuild this list, nor does a member leaving some
             // other faction.
             if (factionId == AllianceManager::Instance().PlayerAlliance->ID &&
                 user != AllianceManager::LocalPlayerId()) {
                 rebuild();
             }
         });
    // The order depends on power and not on role, so refilling the one tile is enough.
    keep(bus->onProcessSetMemberRankV2,
         [self](const std::shared_ptr<AllianceUserData>& member, const std::string&) {
             if (self && member && self->scroller && self->scroller->GetContainerRoot()) {
                 self->UpdateMemberTileInfo({member->Id});
             }
         });
}

void FactionRosterController::OnDestroy() {
    // The bus may be gone first at shutdown.
    if (OrvCore::KQMultiplayer::HasInstance()) {
        for (auto& off : unsubscribe_) {
            off();
        }
    }
    // Cleared even when the bus is gone; the undo functions are then dropped without being run,
    // since the events they refer to went with it.
    unsubscribe_.clear();
}
