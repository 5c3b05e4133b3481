// The faction's room and the feud team's room, and the manager's faction subscriptions.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "social/PubNubManager.h"
#include "social/SocialFeatureHooks.h"
#include "ui/popups/ToastController.h"

namespace {

using EType = ChatEntryInfo::EType;

void SetBadge(StackCountType type, int count) {
    StackCountManager::Instance().Set(type, count);
}

void IncrementBadge(StackCountType type) {
    StackCountManager::Instance().Increment(type, 1);
}

// A setting of zero or below falls back to 9, so no caller asks for an empty page: 0 gives 9, 25
// stays 25.
int PageSize(int configured) {
    return configured > 0 ? configured : 9;
}

// Null covers both a manager that does not exist and one without a session, so callers test one
// pointer. The pointer is borrowed: the manager's session keeps ownership.
ServerSession* CurrentSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

// Without a session the message is dropped without an error, and nothing is added to the room
// locally.
void PostThroughServer(Multiplayer::ChatChannel kind, const std::string& message) {
    if (ServerSession* session = CurrentSession()) {
        // The line shows when the server passes it back on the room's channel.
        Multiplayer::Multiplayer::PostChat(*session, kind, message, "", nullptr)->Execute();
    }
}

void LogProgress(const AllianceHelpChat& request) {
    Engine::Journey::Log("faction help " + request.UDID + " " + request.wrestlerId + " " +
                         std::to_string(request.progressCurrent) + "/" + std::to_string(request.progressMax));
}

// The room's newest page of history, once per subscription.
void LoadFirstPage(ChatChannel& room) {
    room.LoadIntialMessages([&room](int direction, std::int64_t timeToken, int count) {
        room.LoadMoreChatMessages(direction, timeToken, count, nullptr);
    });
}

// An unset hook counts as "not on top", so the chat badge then goes up rather than staying silent.
bool FactionHomeOnTop() {
    SocialFeatureHooks::EnsureInstalled();
    return SocialFeatureHooks::factionHomeOnTop && SocialFeatureHooks::factionHomeOnTop();
}

} // namespace

// ---- FactionChatChannel --------------------------------------------------------------------------

int FactionChatChannel::initialMessageCount() const {
    return PageSize(MiscParams::PubnubFactionChannelInitialPull());
}

int FactionChatChannel::loadMoreMessageCount() const {
    return PageSize(MiscParams::PubnubFactionChannelSubsequentPull());
}

// AllianceChatLastReceivedAt is a high-water mark: an entry at or before it was counted already,
// so replayed history does not raise the badge twice. With the mark at 100, an entry of time 100
// is skipped, while one of 101 is counted and moves the mark to 101.
void FactionChatChannel::UpdateStackCount(std::int64_t time, bool isUser, EType etype, bool isBlocked) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    if (!player || player->AllianceChatLastReceivedAt >= time) {
        return;
    }
    if (!isUser && !isBlocked) {
        // These four types add one to the chat badge. The other types go to the help badge, which
        // is recounted from the room's entries because an answer or a withdrawal can lower it.
        if (etype == EType::Chat || etype == EType::System || etype == EType::Request || etype == EType::Management) {
            // The faction home shows the room itself.
            if (!FactionHomeOnTop()) {
                IncrementBadge(StackCountType::Stack_AllianceChat);
            }
        } else {
            SetBadge(StackCountType::Stack_AllianceHelp, GetActiveHelpEntryCount());
        }
    }
    // The mark also moves for the player's own and blocked entries, and for those seen on the
    // faction home, so none of them is badged later.
    player->AllianceChatLastReceivedAt = time;
}

void FactionChatChannel::Subscribe(const std::string& allianceId) {
    if (GlobalChatChannel::ChatV2()) {
        ChatChannel::Subscribe(Multiplayer::ChatChannel::Faction);
        return;
    }
    // Before the realtime client runs the room would only be named, never joined; the manager
    // joins it once the client is up.
    PubNubManager* client = PubNubManager::HasInstance() ? PubNubManager::Instance() : nullptr;
    // An empty id passes this guard even without a client, because it means leaving the room and
    // must still reach the base class.
    if (!allianceId.empty() && (!client || !client->Initialized())) {
        return;
    }
    // The name is compared before and after the base call, so the first page is loaded only when
    // the room really changed and not on a repeated call with the same id.
    const std::string before = channelName;
    ChatChannel::Subscribe(allianceId.empty() ? std::string() : "Chat" + allianceId);
    if (!channelName.empty() && channelName != before) {
        Engine::Journey::Log("chat subscribed " + channelName);
        LoadFirstPage(*this);
    }
}

// Both badges describe entries of the room being left, so they go to zero together with it.
void FactionChatChannel::Unsubscribe() {
    ChatChannel::Unsubscribe();
    SetBadge(StackCountType::Stack_AllianceChat, 0);
    SetBadge(StackCountType::Stack_AllianceHelp, 0);
}

void FactionChatChannel::Publish(const std::string& message) {
    if (!GlobalChatChannel::ChatV2()) {
        ChatChannel::Publish(message);
        return;
    }
    PostThroughServer(Multiplayer::ChatChannel::Faction, message);
}

// A record that yields no entry is handed back as null, hence the test before Type is read. Each
// notice calls the refresh hook anew; nothing here merges several calls into one.
ChatChannel::Entry FactionChatChannel::ProcessDeserializedMessage(const Engine::Json::Object& record) {
    Entry entry = ChatEntryInfo::FromRecord(record);
    // A notice may change the faction (members, roles, level): read it again soon.
    if (entry && entry->Type != EType::Chat) {
        SocialFeatureHooks::EnsureInstalled();
        if (SocialFeatureHooks::refreshFaction) {
            SocialFeatureHooks::refreshFaction();
        }
    }
    return entry;
}

void FactionChatChannel::ConnectHandler(const std::string& message) {
    ChatChannel::ConnectHandler(message);
    LoadFirstPage(*this);
}



// Recognises the entry that marks the player's own joining. An accepted request is enough by its
// type; a management entry must match the localized joining text exactly once its tokens are
// filled in. With a text such as "<member_name> joined <faction_name>", the user Ann and the
// faction Reds, only "Ann joined Reds" matches.
bool FactionChatChannel::IsOwnJoinNotice(const ChatEntryInfo& entry) {
    if (!entry.isUser) {
        return false;
    }
    if (entry.Type == EType::RequestAccepted) {
        return true;
    }
    if (entry.Type != EType::Management) {
        return false;
    }
    std::string joined = OrvCore::OrvLocalization::Get("!!FACTION_SYS_MES_JOINED");
    auto replace = [&joined](const std::string& token, const std::string& value) {
        // The search resumes behind the inserted value. A name that itself contains the token
        // would otherwise be found again and again, and the loop would not end.
        for (auto at = joined.find(token); at != std::string::npos; at = joined.find(token, at + value.size())) {
            joined.replace(at, token.size(), value);
        }
    };
    replace("<member_name>", entry.UserName);
    replace("<faction_name>", entry.TargetAlliance);
    return entry.Message == joined;
}

bool FactionChatChannel::AddChatEntry(Entry entry) {
    if (!entry) {
        return false;
    }
    // Any entry of the player's own arriving here ends the wait for a help request, not just a
    // help entry.
    if (entry->isUser) {
        requestingHelp = false;
    }
    // The flag is kept in a local across Clear and the base call and written back last, so the
    // result stands whatever those two do to the member. Once it is true, the joining check is
    // skipped.
    bool startReached = isStartReached;
    if (!startReached && IsOwnJoinNotice(*entry)) {
        // A new member's room starts with their joining: nothing older is shown.
        if (entry->timeToken == 0 || loadMoreDirection >= 1) {
            // Clearing comes before the base call, so the joining notice itself stays in the room.
            Clear();
        }
        startReached = true;
    }
    // The entry is moved away here; read anything needed from it before this line.
    const bool added = ChatChannel::AddChatEntry(std::move(entry));
    isStartReached = startReached;
    return added;
}

// Walks from the back, so when several entries match, the one nearest the end of the list is
// returned. Null means the room holds no such request.
std::shared_ptr<AllianceHelpChat> FactionChatChannel::FindHelpRequest(const AllianceHelpEntry& key) const {
    for (auto it = chatEntries.rbegin(); it != chatEntries.rend(); ++it) {
        if ((*it)->Type == EType::AllianceHelp) {
            auto help = std::dynamic_pointer_cast<AllianceHelpChat>(*it);
            if (help && help->SameRequest(key)) {
                return help;
            }
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<AllianceHelpUpdate>>
FactionChatChannel::FindAllAllianceHelpUpdate(const AllianceHelpEntry& key) const {
    std::vector<std::shared_ptr<AllianceHelpUpdate>> found;
    for (auto it = chatEntries.rbegin(); it != chatEntries.rend(); ++it) {
        if ((*it)->Type == EType::AllianceHelpUpdate) {
            auto update = std::dynamic_pointer_cast<AllianceHelpUpdate>(*it);
            if (update && update->SameRequest(key)) {
                found.push_back(std::move(update));
            }
        }
    }
    return found;
}

// A withdrawal may be in the list before the request it belongs to, so AddAllianceHelp asks this
// when a request arrives.
bool FactionChatChannel::ContainsAllianceHelpRemove(const AllianceHelpEntry& key) const {
    return std::any_of(chatEntries.begin(), chatEntries.end(), [&key](const Entry& e) {
        const auto* removal = e->Type == EType::AllianceHelpRemove ? dynamic_cast<const AllianceHelpRemove*>(e.get())
                                                                   : nullptr;
        return removal && removal->SameRequest(key);
    });
}

// The time is a parameter, so one check uses a single moment throughout; the overload below
// supplies the help clock's current time. A withdrawn, expired or otherwise inactive request does
// not count as pending.
bool FactionChatChannel::HasPendingHelpRequest(const std::string& wrestlerId, std::int64_t now) const {
    const std::string self = ChatEntryInfo::LocalPlayerId();
    for (const Entry& e : chatEntries) {
        const auto* help = e->Type == EType::AllianceHelp ? dynamic_cast<const AllianceHelpChat*>(e.get()) : nullptr;
        if (help && help->UDID == self && help->wrestlerId == wrestlerId && help->IsActive(now)) {
            return true;
        }
    }
    return false;
}

bool FactionChatChannel::HasPendingHelpRequest(const std::string& wrestlerId) const {
    return HasPendingHelpRequest(wrestlerId, HelpClockNow());
}

// Adds a request, or merges it into the one already shown. Entries can arrive in any order, so
// updates and withdrawals already in the list are folded in first. The result is false after a
// merge, since no entry was added; otherwise it is AddChatEntry's result.
bool FactionChatChannel::AddAllianceHelp(const AllianceHelpChat& help) {
    if (help.isUser) {
        requestingHelp = false;
    }
    const std::string self = ChatEntryInfo::LocalPlayerId();
    auto fold = [this, &self](AllianceHelpChat& request) {
        if (ContainsAllianceHelpRemove(request)) {
            request.timeExpire = AllianceHelpChat::kWithdrawn;
        }
        for (const auto& update : FindAllAllianceHelpUpdate(request)) {
            // Without a known local id an empty helper id would compare equal and mark the request
            // as answered by this player.
            if (!self.empty() && update->helperPlayerId == self) {
                request.SelfClicked = true;
            }
            // Taking the maximum makes the order of the updates irrelevant: a request at 1/5 with
            // updates of 3/5 and 2/5 ends at 3/5.
            request.progressCurrent = std::max(request.progressCurrent, update->progressCurrent);
            request.progressMax = std::max(request.progressMax, update->progressMax);
        }
    };
    // The same request again (history after a live message): it keeps the better progress.
    if (auto shown = FindHelpRequest(help)) {
        const int before = shown->progressCurrent;
        shown->progressCurrent = std::max(shown->progressCurrent, help.progressCurrent);
        shown->progressMax = std::max(shown->progressMax, help.progressMax);
        fold(*shown);
        if (shown->progressCurrent != before) {
            LogProgress(*shown);
        }
        // Listeners are told even when the progress stayed the same, because the fold may have
        // changed the expiry or SelfClicked.
        OnAllianceHelpUpdate.Invoke(shown);
        return false;
    }
    auto request = std::make_shared<AllianceHelpChat>(help);
    // Folding precedes AddChatEntry, so the request enters the room with its final progress and
    // expiry.
    fold(*request);
    LogProgress(*request);
    return AddChatEntry(request);
}

// The request stays in the list and is only marked as withdrawn through its expiry; an unknown key
// changes nothing.
void FactionChatChannel::RemoveAllianceHelp(const AllianceHelpEntry& key) {
    if (auto request = FindHelpRequest(key)) {
        request->timeExpire = AllianceHelpChat::kWithdrawn;
        OnAllianceHelpUpdate.Invoke(request);
    }
}

void FactionChatChannel::UpdateAllianceHelp(const AllianceHelpEntry& key, const std::string& helperPlayerId,
                                            int progressCurrent, int progressMax) {
    auto request = FindHelpRequest(key);
    // An update for a request not yet in the room has nothing to change. AddAllianceUpdate still
    // stores it as an entry, and AddAllianceHelp folds it in when the request arrives.
    if (!request) {
        return;
    }
    const std::string self = ChatEntryInfo::LocalPlayerId();
    if (!self.empty() && helperPlayerId == self) {
        request->SelfClicked = true;
    }
    request->lastHelperId = helperPlayerId;
    // The server counts the answers: its latest word stands, even when it is lower.
    const int before = request->progressCurrent, beforeMax = request->progressMax;
    request->progressCurrent = progressCurrent;
    request->progressMax = progressMax;
    if (request->progressCurrent != before || request->progressMax != beforeMax) {
        LogProgress(*request);
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // The toast and the save concern the player's own request only, once it is complete and has
    // not run out.
    if (holder && !request->IsExpired() && request->isUser && request->IsComplete()) {
        const auto character = holder->SaveData.ResourceData.GetCharacter(request->wrestlerId);
        // Only a request of the character's current injury: its expiry is that injury's end.
        if (character && request->timeExpire == std::int64_t(character->GetTimeOfRecovery())) {
            // The toast needs a character who is still injured; the save below happens either way.
            if (character->CalculateIsInjured()) {
                OrvCore::ToastController::ShowAllianceHelpReceived();
            }
            holder->SaveQF();
        }
    }
    // The recount must follow the changes above, since an answered request may no longer be one
    // the player can click.
    SetBadge(StackCountType::Stack_AllianceHelp, GetActiveHelpEntryCount());
    OnAllianceHelpUpdate.Invoke(request);
}

// Brings the shown request up to date first, then keeps the update as an entry for a request that
// arrives later. The result tells whether the entry was added, not whether a request was found.
bool FactionChatChannel::AddAllianceUpdate(const AllianceHelpUpdate& update) {
    UpdateAllianceHelp(update, update.helperPlayerId, update.progressCurrent, update.progressMax);
    return AddChatEntry(std::make_shared<AllianceHelpUpdate>(update));
}

// The removal is stored even when no request matches, so that a request arriving afterwards is
// marked as withdrawn at once.
bool FactionChatChannel::AddAllianceHelpRemove(const AllianceHelpRemove& removal) {
    RemoveAllianceHelp(removal);
    return AddChatEntry(std::make_shared<AllianceHelpRemove>(removal));
}

// Counts what waits for this player: clickable help requests, plus open join requests if the
// member may accept them. Two clickable requests, join requests from A and B and an acceptance of
// A give 2 + 1 = 3. With no answer from the hook about the member's rights the count is 0.
int FactionChatChannel::GetActiveHelpEntryCount() const {
    SocialFeatureHooks::EnsureInstalled();
    const auto accepts =
        SocialFeatureHooks::localMemberMayAccept ? SocialFeatureHooks::localMemberMayAccept() : std::nullopt;
    if (!accepts) {
        return 0;
    }
    const bool mayAccept = *accepts;
    const std::int64_t now = HelpClockNow();
    int sum = 0;
    std::vector<std::pair<std::string, int>> waiting;
    auto find = [&waiting](const std::string& id) {
        return std::find_if(waiting.begin(), waiting.end(), [&id](const auto& w) { return w.first == id; });
    };
    for (const Entry& e : chatEntries) {
        switch (e->Type) {
        case EType::AllianceHelp:
            if (const auto* help = dynamic_cast<const AllianceHelpChat*>(e.get()); help && help->CanClick(now)) {
                ++sum;
            }
            break;
        case EType::Request:
            // A second join request from the same player adds nothing while the first is open.
            if (mayAccept && find(e->UDID) == waiting.end()) {
                waiting.emplace_back(e->UDID, 1);
            }
            break;
        case EType::RequestAccepted:
        case EType::RequestRejected:
        case EType::RequestRevoked:
            // An answer closes only a request earlier in the list, so this relies on the entries'
            // order; a request after the answer counts again. The end check must come before the
            // decrement, which would otherwise touch a missing element.
            if (auto it = mayAccept ? find(e->UDID) : waiting.end(); it != waiting.end() && --it->second < 1) {
                waiting.erase(it);
            }
            break;
        default:
            break;
        }
    }
    return sum + int(waiting.size());
}

bool FactionChatChannel::IsCompletedJoinRequest(const ChatEntryInfo& entry, const std::string& requesterID) {
    return (entry.Type == EType::RequestAccepted || entry.Type == EType::RequestRejected ||
            entry.Type == EType::RequestRevoked) &&
           entry.UDID == requesterID;
}

// The request is located by address, not by content, so pass the very object held in the room; a
// copy gives false. Only entries behind it are searched: in Request, Revoked, Request from one
// player, the first is completed and the last is still open.
bool FactionChatChannel::ContainsRequestAcceptedOrRejectedOrRevoked(const ChatEntryInfo& request) const {
    auto it = std::find_if(chatEntries.begin(), chatEntries.end(), [&request](const Entry& e) { return e.get() == &request; });
    if (it == chatEntries.end()) {
        return false;
    }
    return std::any_of(std::next(it), chatEntries.end(),
                       [&request](const Entry& e) { return IsCompletedJoinRequest(*e, request.UDID); });
}

// ---- FactionFeudChatChannel ----------------------------------------------------------------------

int FactionFeudChatChannel::initialMessageCount() const {
    return PageSize(MiscParams::PubnubFactionFeudChannelInitialPull());
}

int FactionFeudChatChannel::loadMoreMessageCount() const {
    return PageSize(MiscParams::PubnubFactionFeudChannelSubsequentPull());
}

// Works by the same high-water mark as the faction room, but the entry's type plays no part: each
// newer entry from someone else that is not blocked adds one.
void FactionFeudChatChannel::UpdateStackCount(std::int64_t time, bool isUser, EType, bool isBlocked) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    if (!player || time <= player->FactionFeudChatLastReceivedAt) {
        return;
    }
    if (!isUser && !isBlocked) {
        IncrementBadge(StackCountType::stack_FactionFeudChat);
    }
    player->FactionFeudChatLastReceivedAt = time;
}

void FactionFeudChatChannel::Subscribe(const std::string& allianceId) {
    if (GlobalChatChannel::ChatV2()) {
        ChatChannel::Subscribe(Multiplayer::ChatChannel::FFeud);
        return;
    }
    // The suffix keeps this room apart from the faction's, which is named by "Chat" and the same
    // id. An empty id passes an empty name on.
    ChatChannel::Subscribe(allianceId.empty() ? std::string() : "Chat" + allianceId + FACTION_FEUD_CHANNEL_SUFFIX);
}

void FactionFeudChatChannel::Unsubscribe() {
    ChatChannel::Unsubscribe();
    // With a loaded player the reset goes through the player data; the badge is set directly only
    // when there is none.
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        player->ResetFactionFeudChatStackCounter();
    } else {
        SetBadge(StackCountType::stack_FactionFeudChat, 0);
    }
}

void FactionFeudChatChannel::Publish(const std::string& message) {
    if (!GlobalChatChannel::ChatV2()) {
        ChatChannel::Publish(message);
        return;
    }
    PostThroughServer(Multiplayer::ChatChannel::FFeud, message);
}

// Removes just the previous team's entries, so lines of other teams stay. The channel's own
// previousTeamId takes precedence over the shared hook.
void FactionFeudChatChannel::Clear() {
    std::string team;
    if (previousTeamId) {
        team = previousTeamId();
    } else {
        SocialFeatureHooks::EnsureInstalled();
        team = SocialFeatureHooks::previousFeudTeam ? SocialFeatureHooks::previousFeudTeam() : std::string();
    }
    // With no previous team nothing is removed; otherwise entries whose TeamID is empty would
    // match. The clear event is still sent.
    if (!team.empty()) {
        chatEntries.remove_if([&team](const Entry& e) { return e->TeamID == team; });
    }
    OnMessagesClear.Invoke();
}

// ---- ChatChannelManager --------------------------------------------------------------------------

void ChatChannelManager::SubscribeToFactionChannels(const std::string& allianceId) {
    if (allianceId.empty()) {
        UnsubscribeToFactionChannels();
        return;
    }
    FactionChatChannel* room = FactionChannel();
    // With ChatV2 the room is joined by kind, so any name means it is subscribed. Otherwise the
    // name must equal the one FactionChatChannel::Subscribe builds: in "Chat42", id 42 does
    // nothing and id 43 switches. Keep both places in step. If Subscribe returns early because the
    // client is not up, the name stays as it was and a later call tries again.
    if (GlobalChatChannel::ChatV2() ? room->channelName.empty() : room->channelName != "Chat" + allianceId) {
        room->Subscribe(allianceId);
    }
}

void ChatChannelManager::UnsubscribeToFactionChannels() {
    // Leaving the faction also leaves the feud room, although the subscribing method above joins
    // only the faction's.
    FactionChannel()->Unsubscribe();
    FeudChannel()->Unsubscribe();
}
