#include "social/GameNoticeManager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "content/OrvLODManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"
#include "engine/util/Text.h"
#include "engine/util/Uri.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Time.h"
#include "engine/util/Log.h"
#include "engine/util/Journey.h"
#include "navigation/HomeHooks.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "server/requests/Multiplayer.h"
#include "social/SocialFeatureHooks.h"
#include "social/mail/MailManager.h"
#include "navigation/DeepLinkHooks.h"
#include "navigation/loading/LoadingScreenController.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/economy/CurrencyManager.h"
#include "session/player/GameNoticeNode.h"
#include "session/player/QFPlayerData.h"
#include "session/tutorial/TutorialHooks.h"
#include "ui/screens/UIManager.h"

namespace {

bool SessionReady() {
    return SessionManager::HasInstance() && SessionManager::Instance()->IsReady();
}

QFPlayerData* ProfileData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

bool JumpRunning() {
    return DeepLinkHooks::JumpActive();
}

// In the front end a notice waits for the first run, a running tutorial and the character unlock
// popup to be over.
bool FrontEndHoldsNotices() {
    SocialFeatureHooks::EnsureInstalled();
    const bool unlockShowing =
        SocialFeatureHooks::characterUnlockShowing && SocialFeatureHooks::characterUnlockShowing();
    return OrvCore::SceneFlowManager::Instance()->InFrontEnd() &&
           (!TutorialHooks::IsFTUEComplete() || TutorialHooks::IsAnyTutorialActive() || unlockShowing);
}

} // namespace

void GameNoticeManager::Start() {
    StartRoutine(WaitForSessionThenRefresh(), "WaitForSessionThenRefresh");
}

Engine::Routine GameNoticeManager::WaitForSessionThenRefresh() {
    while (!SessionReady()) {
        co_await Engine::NextFrame{};
    }
    RefreshQue();
}

void GameNoticeManager::Enqueue(std::shared_ptr<OrvCore::RJServerOp> op) {
    if (op) {
        que.emplace_back(std::move(op));
    }
}

void GameNoticeManager::RefreshQue() {
    que.clear();
    active = false;
    retryIn_ = 0;
    nextDelay_ = kRetryDelayFirst;
    const unsigned generation = ++generation_;
    if (OrvCore::SceneFlowManager::Instance()->InBattleScene()) {
        return;
    }
    Engine::Ref<GameNoticeManager> self(this);
    auto done = [self, generation](bool success, const Engine::Json::Object*) {
        if (self && self->generation_ == generation) {
            self->ServerOpDone(success);
        }
    };
    const bool ftueDone = TutorialHooks::IsFTUEComplete();
    if (ftueDone && BottomMenuController::HasInstance() && BottomMenuController::IsMenuUnlocked(MenuType::PVPHub)) {
        Enqueue(GetPVPNotifications([self, generation](bool success, const Engine::Json::Object*) {
            if (self && self->generation_ == generation) {
                self->GetPVPNotificationsCallback(success);
            }
        }));
    }
    if (ftueDone && !TutorialHooks::IsAnyTutorialActive() && CurrencyManager::HasInstance()) {
        RestoreBroadcastTimestamp();
        // The calendar's reply saves the day's notice; the home then shows it.
        Enqueue(CurrencyManager::Instance()->GetDailyRewards([self, generation](bool, const Engine::Json::Object*) {
            if (self && self->generation_ == generation) {
                self->DailyRewardMessageCallback();
            }
        }));
    }
    if (ftueDone) {
        ForceRefreshCashContract();
    }
    // Only the rules-based event fetches need the home; the rest of the chain runs before it
    // exists, so the home's first fill waits for the notifications, the calendar and the mail.
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        Enqueue(home->GetRBEEvents(done));
        Enqueue(home->GetRBEEventProgress(done));
    }
    if (ftueDone && MailManager::HasInstance()) {
        for (const char* box : {MailManager::kPVP, MailManager::kFactionFeud, MailManager::kInbox}) {
            Enqueue(MailManager::Instance()->FetchMailbox(box, done));
        }
    }
}

void GameNoticeManager::RestoreBroadcastTimestamp() {
    if (isBroadcastTimestampRestored || !OrvCore::KQMultiplayer::HasInstance()) {
        return;
    }
    if (QFPlayerData* player = ProfileData()) {
        OrvCore::KQMultiplayer::Instance()->broadcastLastTimestamp = player->MultiplayerBroadcastTimeLast;
        isBroadcastTimestampRestored = true;
    }
}

std::shared_ptr<OrvCore::RJServerOp> GameNoticeManager::GetPVPNotifications(OrvCore::MessageCallback callback) {
    RestoreBroadcastTimestamp();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session || !OrvCore::KQMultiplayer::HasInstance()) {
        return nullptr;
    }
    return OrvCore::KQMultiplayer::Instance()->RetrieveNotifications(*manager->session, std::move(callback));
}

void GameNoticeManager::GetPVPNotificationsCallback(bool success) {
    QFPlayerData* player = ProfileData();
    if (success && player && OrvCore::KQMultiplayer::HasInstance()) {
        const OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
        player->MultiplayerBroadcastTimeLast = bus->broadcastLastTimestamp;
        const auto pending = bus->notifications();
        for (const auto& notice : pending) {
            Engine::Journey::Log(std::string("notice ") + QFNotification::NameOf(notice->notifyType) + " " + notice->id);
        }
        if (!pending.empty()) {
            // Notices other than the day's reward and rank-ups are stale once the server has news.
            std::vector<std::shared_ptr<GameNoticeNode>> stale;
            for (const auto& node : player->Notices) {
                if (!dynamic_cast<DailyRewardNoticeNode*>(node.get()) && node->MyType() != "RankupRewardNoticeNode") {
                    stale.push_back(node);
                }
            }
            for (const auto& node : stale) {
                player->RemoveNotice(node);
            }
        }
        PlayerInfoScript::Instance()->SaveQF();
    }
    ServerOpDone(true);
}

void GameNoticeManager::ForceRefreshCashContract() {
    if (!FeatureGateManager::IsFeatureActive(FeatureGate::gate_hc_contract) || !HomeHooks::Current()) {
        return;
    }
    Engine::Ref<GameNoticeManager> self(this);
    const unsigned generation = generation_;
    // The check reports success whatever its requests answered: its own completion has dealt with them.
    Enqueue(HomeHooks::Current()->CashContractCheck([self, generation] {
        if (self && self->generation_ == generation) {
            self->ServerOpDone(true);
        }
    }));
}

void GameNoticeManager::Update() {
    if (!PlayerInfoScript::HasInstance() || !SessionReady() || JumpRunning()) {
        return;
    }
    ProcessNoticeStatus();
}

void GameNoticeManager::ProcessNoticeStatus() {
    if (que.empty()) {
        GameNoticeReceiveDone = true;
        return;
    }
    if (retryIn_ > 0) {
        retryIn_ -= Engine::Time::unscaledDeltaTime();
        if (retryIn_ > 0) {
            return;
        }
        retryIn_ = 0;
    }
    StartServerOp();
}

void GameNoticeManager::StartServerOp() {
    if (active || que.empty() || retryIn_ > 0) {
        return;
    }
    active = true;
    // A completion may come back within Execute; the head stays in the chain until it does.
    std::shared_ptr<OrvCore::RJServerOp> op = que.front().op;
    op->Execute();
}

void GameNoticeManager::ServerOpDone(bool success) {
    active = false;
    if (!success) {
        retryIn_ = nextDelay_;
        Engine::Debug::LogWarning("notice fetch failed; tried again in " + std::to_string(retryIn_) + " s");
        nextDelay_ = std::min(nextDelay_ * 2, kRetryDelayLongest);
        return;
    }
    nextDelay_ = kRetryDelayFirst;
    if (!que.empty()) {
        que.pop_front();
    }
    StartServerOp();
}

void GameNoticeManager::DailyRewardMessageCallback() {
    // The home's notice pass runs again: a day's notice, or an activate/promote one, comes up.
    if (HomeHooks::Home* home = HomeHooks::Current()) {
        home->StartNoticeSequence();
    }
    // A failed calendar fetch is not tried again: the next home visit asks anew.
    ServerOpDone(true);
}

void GameNoticeManager::StartNewDay(int day) {
    if (lastNewDay_ && *lastNewDay_ == day) {
        return;
    }
    lastNewDay_ = day;
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveData.PVEProgressionData.ClearLimitedTimeLeagueProgress();
    }
    SocialFeatureHooks::EnsureInstalled();
    if (SocialFeatureHooks::newDayAchievements) {
        SocialFeatureHooks::newDayAchievements();
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

void GameNoticeManager::SaveNoticeNode(std::shared_ptr<GameNoticeNode> node) {
    if (node && PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->AddNotice(std::move(node));
    }
}

void GameNoticeManager::ProcessNotices() {
    // A running tutorial holds the notices back until an evolution sequence ends.
    if (TutorialHooks::IsAnyTutorialActive()) {
        isPauseActivatePromoteNotices = true;
    }
    QFPlayerData* player = ProfileData();
    if (isPauseActivatePromoteNotices || !player) {
        return;
    }
    const std::vector<std::shared_ptr<GameNoticeNode>> notices = player->Notices;
    for (const auto& node : notices) {
        if (auto* daily = dynamic_cast<DailyRewardNoticeNode*>(node.get())) {
            if (!daily->HasCalendarDay()) {
                // The notice of a day the calendar lacks stays saved for a calendar that has it.
                // Shown to nobody, it starts no new day (else every launch would count a login);
                // ending the pass on it would hold back every notice saved behind it for good.
                continue;
            }
            mShowingNotification = true;
            StartRoutine(ShowNotification(node), "ShowNotification");
            StartNewDay(daily->DayCount());
            return;
        }
        if (node->MyType() == "ActivatePromoteNoticeNode") {
            mShowingNotification = true;
            StartRoutine(ShowNotification(node), "ShowNotification");
            return;
        }
    }
}

Engine::Routine GameNoticeManager::ShowNotification(std::shared_ptr<GameNoticeNode> node) {
    while (LoadingScreenController::HasInstance() || JumpRunning()) {
        co_await Engine::NextFrame{};
    }
    node->PopulateAndStart();
    auto* daily = dynamic_cast<DailyRewardNoticeNode*>(node.get());
    while (node->IsActive()) {
        // A calendar that could not open (a loading screen or a jump came up meanwhile) opens
        // once nothing covers the home.
        if (daily && daily->WaitingToOpen() && !LoadingScreenController::HasInstance() && !JumpRunning()) {
            daily->PopulateAndStart();
        }
        co_await Engine::NextFrame{};
    }
    mShowingNotification = false;
}

std::shared_ptr<GameNoticeNode> GameNoticeManager::ShowNoticeIfSameType(std::string_view typeName) {
    QFPlayerData* player = ProfileData();
    if (!player || !SessionReady()) {
        return nullptr;
    }
    if (FrontEndHoldsNotices()) {
        return nullptr;
    }
    for (const auto& node : player->Notices) {
        if (node && node->MyType() == typeName &&
            std::find(awaitingJump_.begin(), awaitingJump_.end(), node) == awaitingJump_.end()) {
            std::shared_ptr<GameNoticeNode> shown = node;
            Present(*player, shown);
            return shown;
        }
    }
    return nullptr;
}

void GameNoticeManager::Present(QFPlayerData& player, std::shared_ptr<GameNoticeNode> node) {
    if (JumpRunning()) {
        // The rank-up screen queued during a jump came up under the jump's screens, where the
        // player could not close it: it shows once the jump is over, and stays saved until then.
        awaitingJump_.push_back(node);
        StartRoutine(ShowAfterJump(node), "ShowAfterJump");
        return;
    }
    node->PopulateAndStart();
    player.RemoveNotice(node);
}

void GameNoticeManager::ShowPlayerRankUpPopup() {
    QFPlayerData* player = ProfileData();
    if (!player || !SessionReady()) {
        return;
    }
    if (OrvCore::SceneFlowManager::Instance()->InFrontEnd() && !TutorialHooks::IsFTUEComplete()) {
        return;
    }
    if (player->Notices.empty() || mShowingNotification) {
        return;
    }
    for (const auto& node : player->Notices) {
        if (dynamic_cast<RankupRewardNoticeNode*>(node.get())) {
            mShowingNotification = true;
            StartRoutine(ShowNotificationWithNoticeIndex(node), "ShowNotificationWithNoticeIndex");
            return;
        }
    }
}

Engine::Routine GameNoticeManager::ShowNotificationWithNoticeIndex(std::shared_ptr<GameNoticeNode> node) {
    co_await Engine::WaitForSeconds(1.0f);
    while (LoadingScreenController::HasInstance() || JumpRunning()) {
        co_await Engine::NextFrame{};
    }
    while (UIManager::HasInstance() && (UIManager::Instance()->isScreenBusy() || UIManager::Instance()->QueueCount() > 0)) {
        co_await Engine::NextFrame{};
    }
    // Left saved: its GiveReward removes it, so a run closed while the popup is up shows it again.
    node->PopulateAndStart();
    while (node->IsActive()) {
        co_await Engine::NextFrame{};
    }
    mShowingNotification = false;
}

Engine::Routine GameNoticeManager::ShowAfterJump(std::shared_ptr<GameNoticeNode> node) {
    while (JumpRunning()) {
        co_await Engine::NextFrame{};
    }
    std::erase(awaitingJump_, node);
    // The jump's destination may have started a tutorial or the unlock popup: the notice then
    // stays saved and comes up at the next ask.
    if (FrontEndHoldsNotices()) {
        co_return;
    }
    node->PopulateAndStart();
    if (QFPlayerData* player = ProfileData()) {
        player->RemoveNotice(node);
    }
}

bool GameNoticeManager::CheckForBlackedListedLevel(int rank) {
    QFPlayerData* player = ProfileData();
    if (!player) {
        return true;
    }
    if (rank <= player->HighestRankUpShown) {
        return true;
    }
    player->HighestRankUpShown = rank;
    PlayerInfoScript::Instance()->SaveQF();
    return false;
}

void GameNoticeManager::JumpToSurvey(const std::string& locId) {
    std::string address = OrvCore::OrvLocalization::Get(locId);
    if (address.empty()) {
        return;
    }
    const QFPlayerData* player = ProfileData();
    std::string name = Engine::EscapeUriPath(player ? player->PlayerName : std::string());
    Engine::ReplaceAll(name, "/", "%2F");
    address += "?user_id=" + name;
    if (OrvCore::OrvLODManager::IsLowEndDevice()) {
        return;
    }
    Engine::Application::OpenURL(address);
}
