// The message bus: every server reply and push arrives as a list of typed messages
// [type, errorCode, payload...]. The bus records each message's error code by type, hands the
// message to the handler registered for the type, and then tells the request's caller whether the
// whole reply succeeded. Replies reach the main thread through its queues and are processed once
// per frame. It also holds the one UI block that waits for a message type.
#pragma once
#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/DateTime.h"
#include "engine/util/JsonFwd.h"
#include "server/HXSettings.h"
#include "server/ServerCallbacks.h"
#include "server/bus/BusEvent.h"
#include "server/bus/CommMessageHandler.h"
#include "server/bus/MessageCursor.h"
#include "server/bus/WireVocabulary.h"

class AllianceData;
class AllianceUserData;
class CharacterItem;
class GrabBagOpenData;
class GrabBagPurchasableData;
class QFAnalyticsTransaction;
class PVPTournamentEntry;
class QFNotification;
class RewardEntry;
class ServerSession;
// The records of the match and PVP forwards below; the features that read them define them.
class QFBattleReward;
class QFTournamentPlayerData;
class QFOpponentData;
class QFOpponentCharacterData;
struct QFOpponentItemInfo;

namespace OrvCore {

class PlayerChannelHost;
class RJServerOp;

// The last message of a type: its error code (negative for a failure) and whether it had a payload.
struct KQMessageResponse {
    // Recorded for an error code that is no 32-bit integer: it counts as a failure.
    static constexpr int UNREADABLE_CODE = INT_MIN;
    int errorCode = 0;
    bool moveNext = false;
};

// A reply waiting to be dispatched.
struct MultiplayerCallback;

class KQMultiplayer : public Singleton<KQMultiplayer> {
public:
    // A one-shot handler; true lets a block on its type end without asking the unblock check.
    using OnMessageReceived = std::function<bool(const std::string& messageType, MessageCursor payload)>;
    using OnShouldUnblockUIV2 = std::function<bool(const std::string& messageType)>;

    // ---- queues (any thread) --------------------------------------------------------------------
    static void AddMultiplayerCallback(MessageCallback callback, std::optional<Engine::Json::Array> data,
                                       bool success, std::string path = {});
    static void AddResponseCallback(ResponseCallback callback);

    // ---- dispatch -------------------------------------------------------------------------------
    // The first handler registered for a type stays; a later one is refused with an error.
    void AddCommMessageHandlerAction(const std::string& messageType, CommMessageHandlerAction action);
    void AddCommMessageHandlerAction(KQMPMessageType messageType, CommMessageHandlerAction action) {
        AddCommMessageHandlerAction(MessageTypeText(messageType), std::move(action));
    }
    bool HasCommMessageHandler(const std::string& messageType) const;
    // Maps the types a table of handler methods declares, in the table's order: a method of
    // another shape, or a marker whose kind (number or text) differs from the method's type
    // parameter, is refused with an error and left unmapped; a type already mapped keeps its
    // first method.
    void AddCommMessageHandlerMethods(const std::vector<CommMessageHandlerMethod>& methods);
    // Dispatches one message; the cursor stands at its error code.
    void UpdateMessagesHandler(const std::string& messageType, MessageCursor cursor);
    void UpdateMessagesHandler(int messageType, MessageCursor cursor) {
        UpdateMessagesHandler(std::to_string(messageType), std::move(cursor));
    }
    // A pushed message as JSON text: one message or a list of messages. False, doing nothing, when
    // message processing is off or the text holds no message.
    bool UpdateMessagesHandler(const std::string& message, double time);
    // The same for a parsed push.
    bool UpdateMessagesHandler(const Engine::Json::Value* obj, double time);
    // When false, pushed messages are ignored and the block's retry check is skipped.
    bool allowMessageProcessing = true;
    // The error code of a message element: a 32-bit integer, or a numeric text of one; absent or
    // null is 0. None for anything else (a fraction, a value out of range, other text).
    static std::optional<int> ReadErrorCode(const Engine::Json::Value* v);
    // The last record of a type, or none.
    const KQMessageResponse* GetMessageResponse(const std::string& messageType) const;
    const KQMessageResponse* GetMessageResponse(KQMPMessageType messageType) const {
        return GetMessageResponse(MessageTypeText(messageType));
    }
    void SetMessageResponse(const std::string& messageType, int errorCode, bool moveNext);
    // Installs a one-shot handler for a type; an empty handler removes it.
    void SetMessageHandler(const std::string& messageType, OnMessageReceived handler);
    // The rule of the handlers: true, after logging it, when the last message of the type carried
    // a negative code; the handler then changes nothing.
    bool IsRefused(const std::string& messageType) const;
    // Logs a failed message ("Error Code" + code + " : " + type).
    static void LogErrorToConsole(const KQMessageResponse& response, const std::string& messageType);
    static void LogErrorToConsole(const KQMessageResponse& response, int messageType) {
        LogErrorToConsole(response, std::to_string(messageType));
    }

    // ---- error texts and the player channel ---------------------------------------------------
    // The table's text for a code, else the code's name, else its digits.
    static std::string TranslateErrorCode(int errorCode);
    // The channel's connect report: rebuilds the error text table (any thread).
    void UserChannelReady(const std::string& result);
    bool IsUserChannelReady() const { return mUserChannelReady.load(); }
    // Set once the player channel has been subscribed; never cleared.
    bool subscribedPlayerChannel = false;
    // The text table as it stands (empty until the channel has connected).
    std::shared_ptr<const std::map<int, std::string>> ErrorCodes() const { return std::atomic_load(&errorCodes_); }

    // ---- UI block -------------------------------------------------------------------------------
    void BlockTillMessage(const std::string& blockMessage, OnShouldUnblockUIV2 callback,
                          std::shared_ptr<RJServerOp> serverOp);
    void BlockTillMessage(KQMPMessageType blockMessage, OnShouldUnblockUIV2 callback,
                          std::shared_ptr<RJServerOp> serverOp) {
        BlockTillMessage(MessageTypeText(blockMessage), std::move(callback), std::move(serverOp));
    }
    // The same for a numbered type; the check is asked with that number.
    using OnShouldUnblockUI = std::function<bool(int messageType)>;
    void BlockTillMessage(int blockMessage, OnShouldUnblockUI callback, std::shared_ptr<RJServerOp> serverOp);
    // Ends the block at once and closes the disconnect popup.
    void ForceEndBlockTillMessage();
    // Older numbered views of the block: its type (2000 when not blocked; a text type raises a
    // std::invalid_argument) and its check (a text type given to a numbered check raises one too).
    int blockedTillMessage() const;
    void set_blockedTillMessage(int messageType);
    OnShouldUnblockUI blockedCallback() const;
    void set_blockedCallback(OnShouldUnblockUI callback);
    // Blocked on any type but NONE.
    bool IsBlocked() const;
    const std::string& BlockedTillMessage() const { return blockedTillMessageV2; }
    void EndBlock(bool ignoreBlockedCallback, float delaySecs);
    void ClearBlock();

    // Drops the replies not yet dispatched and gives up being the instance in use.
    void DestroyDerived();
    // Clears the stored session token and its time.
    static void Reset();
    static inline std::string sessionToken;
    static inline long long sessionTokenTime = 0;
    // Kept for the analytics services; the login reply sets country_code.
    static inline std::string external_ip = "0.0.0.0";
    static inline std::string country_code = "-";
    // What a request that grants items pays for; the inventory update tags and clears it.
    static inline std::optional<std::string> OnGoingTransactionSubType;

    // ---- currencies and posters (session/economy/EconomyMessages.cpp) --------------------------
    // Held while a balance or the whole currency map is written, and while a poster count is.
    std::mutex currencyLock;
    std::mutex posterLock;
    // The analytics transaction of the last partial inventory update.
    std::shared_ptr<QFAnalyticsTransaction> OnGoingTransaction;
    // The tournament the last GET_TOURNAMENTS reported as current; none after an error or an
    // empty list.
    std::shared_ptr<PVPTournamentEntry> lastActiveTournamentEntry;
    // The events of the last progress gain, in message order; the mission progress report reads
    // and clears them.
    std::vector<std::string> eventsWithProgress;
    // After every inventory update: false for the full one, true for the partial one.
    BusEvent<bool> onProcessInventoryUpdate;
    BusEvent<> onGetAllCharacters;
    // The promoted character: its row id differs from the one it replaced.
    BusEvent<const std::shared_ptr<CharacterItem>&> onEvoWrestler;
    // Called with the outcome of the progress fetch that follows a paid replay-limit refresh;
    // the requester stores it before sending the refresh.
    MessageCallback pveProgressCallbackAfterReplayRefresh;

    // ---- matches and PVP -----------------------------------------------------------------------
    // Raised by every GET_PVP, after the record was replaced, whether it succeeded or not.
    BusEvent<> onProcessGetPVP;
    // The rewards of a simulated match, raised when there are any.
    BusEvent<const std::vector<std::shared_ptr<RewardEntry>>&> onProcessSimBattleUpdate;

    // ---- grab bags (loot/grabbags/GrabBagMessages.cpp) ----------------------------------------
    // The items of an opened bag, the storage-limit ids of the reply and its analytics
    // transaction (none when it carried none); a reply refused for full storage raises it with no
    // items.
    BusEvent<const std::vector<std::shared_ptr<GrabBagOpenData>>&, const std::vector<std::string>&,
             const std::shared_ptr<QFAnalyticsTransaction>&>
        onProcessGrabBagOpen;
    // A mission's reward bag opened: its items and the transaction. No message of this server
    // raises it; the mission-reward popup listens for it.
    BusEvent<const std::vector<std::shared_ptr<GrabBagOpenData>>&,
             const std::shared_ptr<QFAnalyticsTransaction>&>
        onProcessMissionRewardGrabBagOpen;
    // The bags on offer, in the reply's order.
    BusEvent<const std::vector<std::shared_ptr<GrabBagPurchasableData>>&> onProcessGrabBagPurchasable;
    // The match and PVP records are read and kept by their features (teams/MatchMessages,
    // events/pvp/PVPRecords); these names forward to them and are defined there, and nothing in
    // the server client uses them.
    // The result of the last PVP match.
    static std::shared_ptr<QFBattleReward>& lastPVPBattleReward;
    // The player's PVP record of the last GET_PVP; none after a refusal.
    static std::shared_ptr<QFTournamentPlayerData>& lastTournamentPlayerData;
    // A match-result record; raises ReaderErrors for a missing or unreadable required key.
    static std::shared_ptr<QFBattleReward> ParseMatchResults(const Engine::Json::Object& dict);
    // An opponent; none for an empty record or an empty loadout text.
    static std::shared_ptr<QFOpponentData> ParseOpponentData(const Engine::Json::Object& opponentDataRaw);
    // A loadout list of character records.
    static std::vector<QFOpponentCharacterData> ParsePVPLoadout(const Engine::Json::Array& loadout);
    // [id0, level0, id1, level1, ...] as (id, level) pairs.
    static std::vector<QFOpponentItemInfo> ReadOpponentItemsList(const Engine::Json::Array& itemsData);

    // ---- server notifications (server/bus/KQNotifications.cpp) ---------------------------------
    // Newest user-notification time seen this run (the first fetch of a run asks from 0).
    std::uint64_t notifyLastTimestamp = 0;
    // Newest broadcast time seen; the notice chain restores it from the profile once per run.
    std::uint64_t broadcastLastTimestamp = 0;
    // The pending notifications that are no rewards, holding at most one league change.
    std::vector<std::shared_ptr<QFNotification>> notifications() const { return _notifications; }
    // GET_NOTIFICATIONS: the kept records join the pending list, the auto-acknowledged ones are
    // acknowledged in the next frame's batch.
    void ProcessGetNotifications(const std::string& messageType, MessageCursor payload);
    // The fetch of the notifications newer than the two time stamps, built and not executed. The
    // bus holds no session of its own: the caller passes the player's.
    std::shared_ptr<RJServerOp> RetrieveNotifications(ServerSession& session, MessageCallback callback) const;
    // Removes the pending notification and, for a manually acknowledged one, acknowledges it.
    void ExecuteAcknowledgeNotification(const std::string& notificationId);
    void ExecuteAcknowledgeNotification(int index);
    std::vector<std::string> pendingAckNotifyIds;
    bool processPendingAckNotifications = false;
    // Sends one acknowledgement of the ids (the composition root sets it; unset, nothing is sent).
    static inline std::function<void(const std::vector<std::string>& ids)> acknowledgeNotifications;

    // ---- factions (factions/FactionMessages.cpp) ----------------------------------------------
    // The outcome of the player's faction load, create, join or application.
    enum class AllianceProcessResult {
        SuccessJoin = 0,
        SuccessCreate = 1,
        SuccessJoinAlliance = 2,
        SuccessRequestJoin = 3,
        SuccessPlayerFactionInfo = 4,
        Error = 5,
        ErrorCreateAlreadyExists = 6,
        ErrorRequestJoin = 7,
        ErrorFactionIsRequestOnly = 8,
        ErrorFactionIsFull = 9,
        ErrorPermissionDenyed = 10,
        ErrorFactionRankFull = 11,
    };
    // -24, -25, -20 and -56 have their own results; any other code is Error.
    static AllianceProcessResult GetfactionErrorCode(int code);
    // Subscribes the faction's chat and its push channel (named by the faction id). A positive
    // threshold drops pushed messages with an older time token; it stays a 64-bit integer, as
    // time tokens have 17 digits.
    void JoinAlliance(const std::string& allianceId, const std::string& allianceName, std::int64_t messageThreshold);
    // The player leaves the faction locally: unsubscribes, resets the faction manager and tells
    // the listeners.
    void LeaveAlliance(bool isKicked);
    // The member's role and its rank from the permission table; the rank argument is not used.
    void OverwriteUserRole(const std::string& targetUserId, const std::string& newRole, int newRank);
    BusEvent<AllianceProcessResult> onProcessPlayerAlliance;
    BusEvent<> onProcessUpdateAllianceData;
    BusEvent<const std::shared_ptr<AllianceUserData>&, int> onProcessSetMemberRank;
    BusEvent<const std::shared_ptr<AllianceUserData>&, const std::string&> onProcessSetMemberRankV2;
    BusEvent<const std::string&> onProcessAllianceApplicationReceived;
    BusEvent<const std::string&, const std::string&> onProcessApproveAllianceInviteSent;
    BusEvent<const std::string&> onProcessRejectAllianceInviteSent;
    BusEvent<const std::string&, const std::string&> onProcessAllianceJoinRequestAccepted;
    BusEvent<const std::shared_ptr<AllianceUserData>&> onProcessAddAllianceMember;
    BusEvent<const std::string&, const std::string&, bool> onProcessRemoveAllianceMember;
    BusEvent<const std::string&, const std::string&> onProcessTransferOwnership;
    // A null list for none.
    using AllianceList = std::shared_ptr<const std::vector<std::shared_ptr<AllianceData>>>;
    BusEvent<const AllianceList&> onProcessOtherAlliances;
    BusEvent<const AllianceList&> onProcessOpenAlliances;
    BusEvent<bool> onProcessDoesAllianceExist;
    // Server time in Unix milliseconds when the player's faction was loaded; 0 forces a refresh.
    long long PlayerFactionLastUpdatedTime = 0;
    // Set just before the leader leaves, so the leader's own demotion shows no toast.
    bool RankToastDisabled = false;

    // ---- help requests and the feud (factions/HealRequestMessages.cpp, feud/FeudMessages.cpp) ----
    // Raised by GET_PIP_COUNT and GET_HEAL_REQUEST_DATA.
    BusEvent<> onProcessGetPipCount;
    // Declared for the faction room; the room takes the help updates directly, so they are not
    // raised. (player, character, helper, submitted, progress, most) and (player, character,
    // submitted).
    using OnProcessAcceptHeal =
        BusEvent<const std::string&, const std::string&, const std::string&, Engine::DateTime, int, int>;
    using OnProcessRemoveHealRequest = BusEvent<const std::string&, const std::string&, Engine::DateTime>;
    OnProcessAcceptHeal onProcessAcceptHeal;
    OnProcessRemoveHealRequest onProcessRemoveHealRequest;
    // Asks the faction for help healing the character; false when nothing went out (the slot
    // limit, shown as a toast; an open request for it; a request in flight).
    bool SendHealRequest(const std::shared_ptr<CharacterItem>& wrestler, MessageCallback callback);
    // Waits for the UI to be free, then announces the match of the player's faction's team and
    // fetches the feud state.
    void QueueFeudMatchFound(const std::string& teamId);
    // Once the UI is free, fetches the feud state when the team is the player's faction's.
    void QueueJoinedMatchmaker(const std::string& teamId);
    // Once a faction or feud screen is open and the UI is free, fetches the feud state.
    void QueueUnifiedUpdateAndRefresh();
    // The same with the feud manager's callback flag (its numeric value).
    void QueueUnifiedUpdate(int flag);
    // Starts one refresh as above when any of the changed characters is in the faction feud.
    void QueueUnifiedUpdateAndRefreshOnWrestlerChange(const std::vector<std::shared_ptr<CharacterItem>>& changedWrestlers);
    // Stops the refresh waiting to run.
    void StopUnifiedRefresh();

    // ---- server certificate check ---------------------------------------------------------------
    // Installs ValidateServerCertificate as the process's certificate check (once).
    static void InitSslPinning();
    // A connection to the game server's host (SERVER_DOMAIN_NAME or a subdomain of it) must pass
    // the ordinary validation and match a pin; any other host only the ordinary validation. The
    // host decides, not the certificate's subject: a valid certificate for the game's host that
    // lacks the wildcard name would otherwise skip the pin.
    static bool ValidateServerCertificate(const Engine::Http::CertificateCheckInput& input);
    static bool IsValidPinnedCertificate(const PinnedCertificate& pin, const Engine::Http::CertificateCheckInput& input);
    // The chain's certificate named like the pinned authority, when it carries caPublicKey.
    static const Engine::Http::Certificate* FindValidCertCA(const std::vector<Engine::Http::Certificate>& chain,
                                                            const std::string& caPublicKey);

    // ---- what the bus reaches above itself --------------------------------------------------------
    // Adds a registrar of message handlers. The composition root adds them, in order, before the
    // bus wakes; each bus runs them all as it wakes, after its own account handlers.
    using HandlerRegistrar = std::function<void(KQMultiplayer&)>;
    static void AddHandlerRegistrar(HandlerRegistrar registrar);
    // Shows (true) or hides (false) the wait spinner once, with its input lock; false, doing
    // nothing, when there is no spinner. Unset, a block shows none.
    static inline std::function<bool(bool show)> waitSpinner;
    // The session and the publish/subscribe kit of the player's channel; unset, the bus never
    // subscribes.
    static inline PlayerChannelHost* playerChannelHost = nullptr;

    // Registers the account handlers and the added registrars' handlers, and installs the
    // certificate check.
    void Awake() override;
    void OnDestroy() override;
    // Replies, then queued completions, then the block check.
    void Update() override;
    // The same work outside the frame loop (tests that drive the bus by hand).
    void ProcessQueues();

private:
    struct PendingEnding {
        std::string message;
        std::shared_ptr<RJServerOp> op;
        bool noWaitBlockCallback = false;
        float dueTime = 0.0f;
        // The frame the should-unblock check was last asked in: it is asked once per frame.
        long long askedFrame = -1;
    };

    void ProcessReply(MultiplayerCallback& reply);
    void SetupPlayerChannel();
    void DispatchMessage(const Engine::Json::Array& message);
    void DispatchMessage(std::shared_ptr<const Engine::Json::Array> message);
    void RunEndings();
    void CheckBlockedOp();
    void ShowBlockSpinner(bool show);

    void ScheduleNotifyAcks();
    void ProcessPendingNotifyAcks();
    std::vector<std::shared_ptr<QFNotification>> _notifications;
    long long ackFrame_ = -1;

    std::atomic<bool> mUserChannelReady{false};
    std::shared_ptr<const std::map<int, std::string>> errorCodes_ = std::make_shared<const std::map<int, std::string>>();

    std::unordered_map<std::string, CommMessageHandlerAction> mCommMessageHandlers;
    std::unordered_map<std::string, OnMessageReceived> messageHandlers;
    std::unordered_map<std::string, KQMessageResponse> messageResponses;

    std::string blockedTillMessageV2 = MessageTypeText(KQMPMessageType::NONE);
    OnShouldUnblockUIV2 blockedCallbackV2;
    std::shared_ptr<RJServerOp> blockedOp;
    std::optional<PendingEnding> ending;
    std::optional<float> retryAt;
    // The block shows the wait indicator (not while its failure popup is up).
    bool blockSpinner = false;
};

} // namespace OrvCore
