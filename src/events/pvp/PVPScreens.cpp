// The PVP screens opened from the hub: the boards, the battle log, the league rewards, the fame
// milestones and the tournament rules.
#include "events/pvp/PVPScreens.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPLeaderboardDataManager.h"
#include "events/pvp/PVPLeaderboardRewardDataManager.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "menus/navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardEntry.h"
#include "social/mail/MailManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::OrvLocalization;

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

void BottomTitle(const char* key) {
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->SetTitle(OrvLocalization::Get(key), true, true, false, false);
    }
}

} // namespace

// ---- battle log ----------------------------------------------------------------------------------------

Engine::Routine PVPBattleLogController::PushRoutine(InfoPtr info) {
    Populate();
    co_await UIScreen::PushRoutine(std::move(info));
}

void PVPBattleLogController::PostPush() {
    UIScreen::PostPush();
    BottomTitle("!!NAV_TITLE_BATTLE_LOG");
}

void PVPBattleLogController::OnFocus() {
    UIScreen::OnFocus();
    BottomTitle("!!NAV_TITLE_BATTLE_LOG");
}

void PVPBattleLogController::Populate() {
    if (list) {
        list->DefenceOnly = CurrentTab == BattleLogCurTab::Def;
        list->Populate();
    }
}

void PVPBattleLogController::OnClickOffTab() {
    if (CurrentTab != BattleLogCurTab::Off) {
        CurrentTab = BattleLogCurTab::Off;
        Populate();
    }
}

void PVPBattleLogController::OnClickDefTab() {
    if (CurrentTab != BattleLogCurTab::Def) {
        CurrentTab = BattleLogCurTab::Def;
        Populate();
    }
}

// ---- league rewards ------------------------------------------------------------------------------------

void PVPLeaderboardRewardController::Setup() {
    SetTitle(OrvLocalization::Get("!!PVP_LEAGUE_REWARDS_TITLE"), false, titleWidth, true);
}

Engine::Routine PVPLeaderboardRewardController::PushRoutine(InfoPtr info) {
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    SetText(val_Elo, std::to_string(record ? record->rankpoint : 0));
    if (val_Timer) {
        mSeasonTimerOn = true;
        StopRoutine("UpdateSeasonEndTimer");
        StartRoutine(UpdateSeasonEndTimer(), "UpdateSeasonEndTimer");
    }
    UIUtils::DestroyChildren(ListRoot);
    tiles.clear();
    // Without the player's PVP record there is no league to place them in: no list.
    if (record && tournament && tournament->LeaderboardReward && ListRoot && TileTemplate) {
        // The best league first.
        const auto& entries = tournament->LeaderboardReward->Entries;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            auto* tile = ScenicExtensions::InstantiateAsChild(ListRoot.Get(), TileTemplate.Get());
            tile->gameObject()->SetActive(true);
            tile->Populate(it->LeaderboardLeague, false);
            tile->PopulateRewards(it->RewardEntries);
            tile->LeaderboardButtonSetVisible(false);
            tile->PrizesButtonSetEnabled(false);
            tiles.emplace_back(tile);
        }
        StartCenteringCell(record->leagueID);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PVPLeaderboardRewardController::OnDisable() {
    // The countdown ends at its next tick.
    mSeasonTimerOn = false;
    PopupContentScreen::OnDisable();
}

Engine::Routine PVPLeaderboardRewardController::UpdateSeasonEndTimer() {
    while (mSeasonTimerOn) {
        if (const auto& tournament = PVPHubController::Instance().ActiveTournament; tournament && val_Timer) {
            val_Timer->SetText(
                PVPLeaderboardController::SeasonText(PVPHubController::SecondsUntilTournamentEnd(tournament.get())));
        }
        co_await Engine::WaitForSeconds{1.0f};
    }
}

bool PVPLeaderboardRewardController::StartCenteringCell(const std::string& leagueId) {
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    if (!tournament || !tournament->LeaderboardReward || tiles.empty()) {
        return false;
    }
    const auto at = tournament->LeaderboardReward->PositionOfLeague(leagueId);
    if (!at) {
        return false;
    }
    centeredIndex = int(tournament->LeaderboardReward->Entries.size()) - 1 - *at;
    return true;
}

// ---- fame milestones -----------------------------------------------------------------------------------

std::string PVPFameAwardCell::RewardLabel(const RewardEntry& reward) {
    const std::string name = OrvLocalization::Get(reward.GetItemName());
    const std::string amount = "x" + std::to_string(reward.Amount);
    return name.empty() ? amount : name + " " + amount;
}

void PVPFameAwardCell::Populate(int index, const PVPMilestoneEntry& entry, Form shownForm) {
    milestoneIndex = index;
    form = shownForm;
    SetText(FameText, std::to_string(entry.FamePointRequired));
    SetText(RewardText, entry.RewardEntries.empty() || !entry.RewardEntries.front()
                            ? std::string()
                            : RewardLabel(*entry.RewardEntries.front()));
    switch (form) {
    case Form::Claimed:
        SetText(StateText, OrvLocalization::Get("!!CLAIMED"));
        break;
    case Form::Claimable:
        SetText(StateText, OrvLocalization::Get("!!PVP_CURRENT_AWARD"));
        break;
    case Form::Locked:
        SetText(StateText, OrvLocalization::Get("!!PVP_AWARD") + " " + std::to_string(index + 1));
        break;
    }
    UIUtils::SetShown(ClaimButton, form == Form::Claimable);
}

void PVPFameAwardCell::OnClickClaim() {
    if (form == Form::Claimable) {
        ClaimMilestone(milestoneIndex);
    }
}

void PVPFameAwardCell::ClaimMilestone(int index, std::function<void(bool)> then) {
    const auto claim = Claim ? Claim : &PVPHubController::ClaimFameMilestone;
    claim(index, [index, then = std::move(then)](bool ok, int code) {
        if (ok) {
            Engine::Journey::Log("pvp milestone " + std::to_string(index) + " claim ok");
        } else {
            // A refused claim stays unclaimed, and the player sees why.
            Engine::Journey::Log("pvp milestone " + std::to_string(index) + " claim failed " +
                                 std::to_string(code));
            if (OrvCore::SimplePopupController::HasInstance()) {
                OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
                    OrvLocalization::Get("!!SERVER_ERROR"), OrvCore::KQMultiplayer::TranslateErrorCode(code),
                    code, nullptr, OrvLocalization::Get("!!BUTTON_OK"));
            }
        }
        if (then) {
            then(ok);
            return;
        }
        if (UIManager::HasInstance()) {
            if (auto* screen = UIManager::Instance()->TryGetScreen<PVPMilestoneRewardController>()) {
                screen->Populate();
            }
            if (auto* hub = UIManager::Instance()->TryGetScreen<PVPHubPanel>()) {
                hub->DrawMilestoneTrack();
            }
        }
    });
}

int PVPMilestoneRewardController::FocusIndex(const std::vector<int>& fameRequired, int fame,
                                             const std::vector<int>& unclaimed) {
    // The lowest reward waiting to be claimed, else the next milestone to reach, else none.
    int lowest = -1;
    for (const int i : unclaimed) {
        if (i >= 0 && i < int(fameRequired.size()) && (lowest < 0 || i < lowest)) {
            lowest = i;
        }
    }
    if (lowest >= 0) {
        return lowest;
    }
    for (int i = 0; i < int(fameRequired.size()); ++i) {
        if (fameRequired[std::size_t(i)] > fame) {
            return i;
        }
    }
    return -1;
}

void PVPMilestoneRewardController::Setup() {
    SetTitle(OrvLocalization::Get("!!PVP_FAME_REWARDS_TITLE"), false, titleWidth, true);
}

Engine::Routine PVPMilestoneRewardController::PushRoutine(InfoPtr info) {
    // The reward mails decide what can be claimed: the "PVP" mailbox first.
    if (MailManager::HasInstance()) {
        MailManager* mail = MailManager::Instance();
        auto fetched = std::make_shared<bool>(false);
        if (mail->FetchMailboxNow(mail->GetMailBox(MailManager::kPVP),
                                  [fetched](bool, const Engine::Json::Object*) { *fetched = true; })) {
            while (!*fetched) {
                co_await Engine::NextFrame{};
            }
        }
    }
    Populate();
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void PVPMilestoneRewardController::Populate() {
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    UIUtils::DestroyChildren(ListRoot);
    cells.clear();
    focusedIndex = -1;
    // Without the player's PVP record nothing is reached or claimable: the list stays empty.
    if (!record) {
        return;
    }
    const PVPMilestoneRewardData* milestones = tournament ? tournament->MilestoneReward : nullptr;
    const int fame = record->fame;
    SetText(val_Fame, std::to_string(fame));
    if (!milestones || !ListRoot || !CellTemplate) {
        return;
    }
    std::vector<int> required;
    for (const auto& entry : milestones->MilestoneEntries) {
        required.push_back(entry.FamePointRequired);
    }
    const std::vector<int> unclaimed = PVPHubController::GetUnclaimedFameRewards();
    focusedIndex = FocusIndex(required, fame, unclaimed);
    // The highest milestone first.
    for (int i = int(required.size()) - 1; i >= 0; --i) {
        auto* cell = ScenicExtensions::InstantiateAsChild(ListRoot.Get(), CellTemplate.Get());
        cell->gameObject()->SetActive(true);
        const bool open = std::find(unclaimed.begin(), unclaimed.end(), i) != unclaimed.end();
        const PVPFameAwardCell::Form shown = open ? PVPFameAwardCell::Form::Claimable
                                             : fame >= required[std::size_t(i)]
                                                 ? PVPFameAwardCell::Form::Claimed
                                                 : PVPFameAwardCell::Form::Locked;
        cell->Populate(i, milestones->MilestoneEntries[std::size_t(i)], shown);
        cells.emplace_back(cell);
    }
}

bool PVPMilestoneRewardController::StartCenteringCell(int famePoints) {
    const auto& tournament = PVPHubController::Instance().ActiveTournament;
    const PVPMilestoneRewardData* milestones = tournament ? tournament->MilestoneReward : nullptr;
    if (!milestones || cells.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < milestones->MilestoneEntries.size(); ++i) {
        if (milestones->MilestoneEntries[i].FamePointRequired == famePoints) {
            focusedIndex = int(i);
            return true;
        }
    }
    return false;
}

// ---- rules ---------------------------------------------------------------------------------------------

void PVPTournamentRulesScript::Setup() {
    SetTitle(OrvLocalization::Get("!!PVP_TOURNAMENT_RULES"), false, titleWidth, true);
}
