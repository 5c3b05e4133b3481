// The notices of the home screen: the chain of background fetches that runs one after another each
// time the home gains focus (the home waits for it to drain before it fills itself), and the
// display, one at a time, of the notices other features saved in the player's profile.
//
// Once the first-run tutorial is done the chain holds, in order, the server-notification fetch
// (with the PVP hub open), the calendar fetch (no tutorial running), the contract check and the
// rules-based event fetches (with a home), then the three mailboxes. A failed fetch stays at the
// head and is tried again after a growing pause, not at once: an error reply must not turn into a
// request per frame.
#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"
#include "engine/util/Json.h"

#include "server/ServerCallbacks.h"
#include "server/requests/RJServerOp.h"

#include "session/player/GameNoticeNode.h"

class QFPlayerData;

class GameNoticeManager : public OrvCore::Singleton<GameNoticeManager> {
public:
    // The pause before a failed fetch is tried again: it doubles with each failure in a row, up
    // to the longest.
    static constexpr float kRetryDelayFirst = 1.0f;
    static constexpr float kRetryDelayLongest = 30.0f;

    // Each entry is built from its operation alone: no fetch of the chain blocks the UI.
    std::deque<OrvCore::ServerOpQueItem> que;
    // The head operation is executing.
    bool active = false;
    // Set the first time the chain is found empty; never cleared.
    bool GameNoticeReceiveDone = false;
    // While set, ProcessNotices shows nothing.
    bool isPauseActivatePromoteNotices = false;
    // A notice routine is running.
    bool mShowingNotification = false;
    // The broadcast timestamp has been copied from the profile this run.
    bool isBroadcastTimestampRestored = false;

    // A new notice of kind T with that id and data, inactive and shown without delay; the
    // notice creators build theirs with it.
    template <class T> static std::shared_ptr<T> CreateNoticeNode(std::string id, const Engine::Json::Object& dict) {
        auto node = std::make_shared<T>();
        node->ID = std::move(id);
        node->Deserialize(dict);
        node->mActive = false;
        return node;
    }
    // Appends the notice to the player's saved notices, which saves them; without a player
    // nothing is kept.
    static void SaveNoticeNode(std::shared_ptr<GameNoticeNode> node);

    // Rebuilds the fetch chain, dropping what the previous one had not finished.
    void RefreshQue();
    // With gate_hc_contract on and a home: appends the home's contract check to the chain.
    void ForceRefreshCashContract();
    bool IsGameNoticeReceiveDone() const { return GameNoticeReceiveDone; }
    // Shows the first saved daily-reward or activate/promote notice.
    void ProcessNotices();
    // Shows and removes the first saved notice of exactly that kind; null when there is none or
    // the home may not show one now.
    std::shared_ptr<GameNoticeNode> ShowNoticeIfSameType(std::string_view typeName);
    // Shows the first saved rank-up notice a second later, once nothing covers the screens and
    // the stack is idle; the notice stays saved until its reward is taken.
    void ShowPlayerRankUpPopup();

    // Whether the rank was presented before: true when it is not above the highest rank-up shown;
    // otherwise the rank becomes the highest shown, the saved state is written back, and false.
    // Without a player every rank counts as presented (nothing could record it).
    static bool CheckForBlackedListedLevel(int rank);

    // Opens the survey address of the localisation key with the player's name as its "user_id"
    // (escaped as a query value); nothing for an empty text or on a low-end device.
    static void JumpToSurvey(const std::string& locId);
    // The notices live in the player's profile: these have nothing of their own to read or write.
    static void LoadFromPlayerDict(const Engine::Json::Object&) {}
    static void DeserializeGameNotice(const Engine::Json::Object&) {}
    static std::string SerializeGameNotice() { return ""; }

    // Seconds until a failed head fetch is tried again; 0 when none waits.
    float RetryDelay() const { return retryIn_; }

    void Start() override;
    void Update() override;

    // The completion of the head operation.
    void ServerOpDone(bool success);
    // The calendar fetch's completion: the home shows the notice it saved.
    void DailyRewardMessageCallback();
    // A daily notice's day starts: the limited-time leagues' progress and the daily achievements
    // are cleared and the login counted, once per day however many times its notice comes up.
    void StartNewDay(int day);

    // The server-notification fetch (restoring the broadcast timestamp first, once per run).
    std::shared_ptr<OrvCore::RJServerOp> GetPVPNotifications(OrvCore::MessageCallback callback);
    // Keeps the broadcast time in the profile; pending notifications drop the stale saved notices.
    void GetPVPNotificationsCallback(bool success);

private:
    void RestoreBroadcastTimestamp();
    Engine::Routine WaitForSessionThenRefresh();
    Engine::Routine ShowNotification(std::shared_ptr<GameNoticeNode> node);
    Engine::Routine ShowAfterJump(std::shared_ptr<GameNoticeNode> node);
    // Notices waiting for a jump to end: still saved, but not shown a second time meanwhile.
    std::vector<std::shared_ptr<GameNoticeNode>> awaitingJump_;
    Engine::Routine ShowNotificationWithNoticeIndex(std::shared_ptr<GameNoticeNode> node);
    // Shows the notice (after a running jump) and then takes it out of the player's saved notices.
    void Present(QFPlayerData& player, std::shared_ptr<GameNoticeNode> node);
    void ProcessNoticeStatus();
    void StartServerOp();
    void Enqueue(std::shared_ptr<OrvCore::RJServerOp> op);

    float retryIn_ = 0;
    float nextDelay_ = kRetryDelayFirst;
    // Each chain has its own generation, so a completion from a chain RefreshQue dropped is ignored.
    unsigned generation_ = 0;
    std::optional<int> lastNewDay_;
};
