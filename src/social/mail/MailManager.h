// The client's copy of the player's mail: three mailboxes ("Inbox", "PVP", "FACTIONFEUD") of
// fetched mails, newest first, with their unread counts driving the mail badges. Mails arrive
// announced (NEW_MAIL, a placeholder until fetched) or fetched (GET_MAIL); a refetch keeps the
// read and claimed marks the player made here. A claim is the server's: the mail counts claimed
// only once a CLAIM_MAIL_REWARDS came back without an error code, so a refused claim can be tried
// again; the balances move through the server's inventory update, never here.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/util/Json.h"
#include "server/ServerCallbacks.h"
#include "server/bus/MessageCursor.h"
#include "social/SocialFeatureHooks.h"

class Mailbox;
class QFNotification;

namespace OrvCore {
class KQMultiplayer;
class RJServerOp;
} // namespace OrvCore

class MailData {
public:
    std::string Id;
    bool IsRead = false;
    bool IsFlagged = false;
    bool IsClaimed = false;
    std::string SrcId;
    std::string Sender;
    std::optional<std::string> Portrait;
    std::string Subject;
    std::string Body;
    long long Date = 0;
    std::optional<Engine::Json::Object> CustomData;
    int CoordX = 0, CoordY = 0, CoordK = 0;
    bool HasBookmark = false;
    // The mailbox holding the mail; the manager owns both for the run.
    Mailbox* mailbox = nullptr;

    // A mail announced by a push is a placeholder until a fetch fills in its sender.
    bool IsFetched() const { return !Sender.empty(); }
    bool HasCustomData() const { return CustomData.has_value(); }
    bool HasReward() const { return CustomData && CustomData->contains("rewards"); }
    std::string CustomDataUI() const;
    bool CanReply() const { return false; }
    void SetBookmark(int x, int y, int k);
    std::shared_ptr<MailData> GetNext() const;
    std::shared_ptr<MailData> GetPrev() const;
    // A text member of the custom data; "" without it.
    std::string CustomText(const char* key) const;
};

class Mailbox {
public:
    explicit Mailbox(std::string category) : category_(std::move(category)) {}

    std::vector<std::shared_ptr<MailData>> List;
    int Unread = 0;
    int NewMailCount = 0;
    bool FetchComplete = false;

    const std::string& Category() const { return category_; }
    bool NeedsFetch() const { return NewMailCount > 0 || (List.empty() && !FetchComplete); }
    bool HasNewMail() const { return NewMailCount > 0; }

    // Places the mail by date, newest first: at the front when at least as new as the first,
    // else at the end when at least as old as the last, else before the first at least as old.
    void AddMail(const std::shared_ptr<MailData>& data);
    void RemoveMail(const MailData& data);
    void ReadMail(MailData& data);
    // The neighbours, wrapping around; null for a mail not in the list.
    std::shared_ptr<MailData> GetNext(const MailData& data) const;
    std::shared_ptr<MailData> GetPrev(const MailData& data) const;
    void OverrideList(std::vector<std::shared_ptr<MailData>> list) { List = std::move(list); }
    void ClearFetched();
    // The mail before the first placeholder; the last when all are fetched; null when the list is
    // empty or starts with a placeholder.
    std::shared_ptr<MailData> LastFetched() const;
    int CountUnreadMails() const;

private:
    std::string category_;
};

class MailManager : public OrvCore::Singleton<MailManager> {
public:
    static constexpr const char* kInbox = "Inbox";
    static constexpr const char* kPVP = "PVP";
    static constexpr const char* kFactionFeud = "FACTIONFEUD";
    static constexpr const char* kAdminSender = "!!MAIL_SENDER_ADMIN";
    // A mailbox never completed is asked for this many mails.
    static constexpr int kFullFetchCount = 1000;

    MailManager();

    Engine::Event<Mailbox*> OnReceiveMail, OnNotifyNewMail, OnFetchComplete;
    Engine::Event<MailData*> OnDeleteMail, OnReadMail;

    // The payload of the last successful CLAIM_MAIL_REWARDS; claimers clear it before claiming.
    std::optional<Engine::Json::Object> RewardsDict;
    // The claim payloads of one claim series, for the rewards-claimed popup.
    std::vector<Engine::Json::Object> allRewardsDict;
    std::shared_ptr<MailData> CurrentMailContext;
    std::shared_ptr<QFNotification> CurrentRewardContext;

    Mailbox* GetMailBox(const std::string& category);
    std::string GetCategory(const Mailbox* box) const;
    std::string GetCategory(const MailData& data) const;
    int GetMailCount(const std::string& category);
    void SetUnreadCount(const std::string& category, int count);
    std::shared_ptr<MailData> GetMail(const std::string& id) const;

    void NewMail(const std::string& id, const std::string& category, bool doToast, const std::string& toastPreview,
                 long long date, std::optional<Engine::Json::Object> customData);
    // The placeholder form: nothing for a known id or an unknown category.
    void AddMail(const std::string& id, const std::string& category, long long date,
                 std::optional<Engine::Json::Object> customData);
    // Merges one fetched mail record (the GET_MAIL form); false, taking nothing, when a field has
    // another type than the server's (a missing or null field keeps its default).
    bool AddMail(const std::string& category, const Engine::Json::Object& mail);
    void DeleteMail(const std::shared_ptr<MailData>& data);
    void ReadMail(const std::shared_ptr<MailData>& data);
    // The fetch a mailbox needs (null when none), built and not executed; building it resets the
    // mailbox's new-mail count.
    std::shared_ptr<OrvCore::RJServerOp> FetchMailbox(const std::string& category, OrvCore::MessageCallback callback);
    std::shared_ptr<OrvCore::RJServerOp> FetchMailbox(Mailbox* box, OrvCore::MessageCallback callback);
    // Builds the fetch and, when there is one, blocks the UI until GET_MAIL and executes it: true.
    bool FetchMailboxNow(Mailbox* box, OrvCore::MessageCallback callback);
    // The count a fetch of the box asks for, applying the reset of its counters: none when the
    // box needs no fetch.
    static std::optional<int> TakeFetchCount(Mailbox& box);
    void FetchComplete(const std::string& category);
    void OnBlockUser(const std::string&) {}

    int GetUnreadMailCount();
    int GetUnreadRewardCount();
    int GetUnclaimedFameRewards();
    int GetTotalMailCount();
    int GetTotalRewardCount();
    int GetAllUnreadMessageCount() { return GetUnreadMailCount() + GetUnreadRewardCount(); }
    void AddRewards();

    // The claim of one mail: clears RewardsDict, sends the claim with the UI blocked until its
    // reply, and calls back with whether the server granted it (the mail is then claimed). A
    // refusal keeps the mail claimable and logs it.
    void ClaimMail(const std::shared_ptr<MailData>& data, std::function<void(bool claimed)> done);
    // Marks the mail read here and tells the server, without waiting.
    void ReadMailAndTell(const std::shared_ptr<MailData>& data);
    // The delete of one mail or of a list: the model drops them only when the server did.
    void DeleteMailsOnServer(const std::vector<std::shared_ptr<MailData>>& mails, std::function<void(bool)> done);

    // The message handlers (registered by the composition root).
    static void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);
    void ProcessNewMail(OrvCore::MessageCursor payload);
    void ProcessGetMail(OrvCore::MessageCursor payload);
    void ProcessUnreadMailCount(OrvCore::MessageCursor payload);
    void ProcessClaimMailRewards(OrvCore::MessageCursor payload);

    // The current PVP tournament's id, "" without one.
    static std::string CurrentTournamentId();
    // The current tournament's id while it has time to run, "" otherwise: its reward mails are
    // the PVP hub's until it ends.
    static std::string RunningTournamentId();
    // The PVP tournament the server announced; none without one.
    static std::optional<SocialFeatureHooks::Tournament> AnnouncedTournament();
    // The rewards of a CLAIM_MAIL_REWARDS payload as "<item>:<amount>" texts, pairs read in order;
    // a lone last entry or a pair that is no item and whole amount is skipped.
    static std::vector<std::string> RewardPairs(const Engine::Json::Object& rewardsDict);

private:
    void UpdateBadges();
    void Fill(MailData& data, const Engine::Json::Object& mail);
    void LogBox(const Mailbox& box);

    std::map<std::string, std::shared_ptr<Mailbox>> _Mailboxes;
    std::map<std::string, std::shared_ptr<MailData>> _Mail;
};
