/*
 * Keeps a chat room's lines in order and picks and joins the global room. Live messages, history
 * pages and the server's history reply go through MessageHandler, which unpacks a record, and
 * AddChatEntry, which drops duplicates, finds the place and tells listeners. An empty channelName
 * means no room: paging and publishing refuse, and Unsubscribe empties it along with the lines.
 * loadMoreDirection has to be set before a page arrives, because it decides where lines with a
 * time token go. The manager's Update starts the first join and repeats it while the room has no
 * name.
 */
#include "social/ChatChannel.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/RJUtilsClock.h"
#include "core/StackCountManager.h"
#include "core/data/LanguageCode.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "engine/util/Random.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "server/HXServer.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannelDataManager.h"
#include "navigation/BottomMenuController.h"
#include "social/PubNubManager.h"
#include "social/SocialFeatureHooks.h"

namespace {

// Null while no realtime client exists; callers test for that and skip the realtime step.
PubNubManager* Client() {
    return PubNubManager::HasInstance() ? PubNubManager::Instance() : nullptr;
}

} // namespace

// ---- ChatChannel ---------------------------------------------------------------------------------

ChatChannel::~ChatChannel() {
    // The client's callbacks point at this channel, so they are dropped with it. No clear event is
    // raised here, unlike in Unsubscribe.
    if (!channelName.empty()) {
        if (PubNubManager* client = Client()) {
            client->Unsubscribe(channelName);
        }
    }
}

// Only older pages, with a negative direction, are ever wanted, and only until the start of the
// history was reached.
bool ChatChannel::ShouldLoadMoreChatMessages(int direction) const {
    return direction < 0 && !isStartReached;
}

bool ChatChannel::LoadMoreChatMessages(int direction, std::int64_t timeToken, int count, LoadDone callback) {
    if (direction == 0 || channelName.empty()) {
        return false;
    }
    // Set before the request goes out, because AddChatEntry reads the direction when the page's
    // lines arrive.
    loadMoreDirection = direction;
    loadMoreChatMessagesCallback = std::move(callback);
    PubNubManager* client = Client();
    if (!client) {
        return false;
    }
    const bool asked =
        client->LoadMoreChatMessages(channelName, direction, timeToken, count,
                                     [this](bool s, int d, int n) { LoadMoreMessageDoneCallback(s, d, n); });
    if (asked) {
        isLoadingMore = true;
    }
    return asked;
}

void ChatChannel::GetStartEndTimes(std::optional<std::int64_t>& startTimeToken,
                                   std::optional<std::int64_t>& endTimeToken) const {
    // The bounds come from the first and last line held. A line without a time token counts as 0,
    // so a bound can be 0 in a room that isn't empty.
    if (chatEntries.empty()) {
        startTimeToken.reset();
        endTimeToken.reset();
        return;
    }
    startTimeToken = chatEntries.front()->timeToken;
    endTimeToken = chatEntries.back()->timeToken;
}

void ChatChannel::Subscribe(const std::string& newChannelName) {
    // Naming the current room again keeps its lines and subscription. Another name drops both
    // first, and an empty name simply leaves the room.
    if (newChannelName == channelName) {
        return;
    }
    Unsubscribe();
    channelName = newChannelName;
    PubNubManager* client = Client();
    if (!client || channelName.empty()) {
        return;
    }
    // A room named before the realtime client is set up is joined once it is, not lost.
    client->SubscribeOnceSetUp(
        channelName, [this](const std::string& m, double t) { return MessageHandler(m, t); },
        [this](const std::string& m) { ConnectHandler(m); }, 0,
        [this](const std::string&) { UnsubscribeHandler(); });
    client->SetLoadInitialMessagesDoneCallback(
        channelName, [this](bool s, int d, int n) { LoadInitialMessagesDoneCallback(s, d, n); });
}

void ChatChannel::Subscribe(Multiplayer::ChatChannel kind) {
    // Does nothing while a room is held or a request is pending, so repeated calls send one
    // request. The room's name isn't known yet; it comes with the reply in OnGetChatCallback.
    if (!channelName.empty() || isGettingChat) {
        return;
    }
    if (getChat) {
        isGettingChat = true;
        getChat(kind);
        return;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        return;
    }
    // Set only once a session is there to ask. Set earlier, it would block later calls although no
    // reply is due.
    isGettingChat = true;
    auto op = Multiplayer::Multiplayer::GetChat(*manager->session, kind, GlobalChatChannel::LanguageCodeNameNow(),
                                                nullptr);
    op->Execute();
}

void ChatChannel::OnGetChatCallback(bool isSuccess, const Engine::Json::Object* data) {
    // Cleared before the checks, so a refused or malformed reply leaves the channel free to ask
    // again.
    isGettingChat = false;
    if (!isSuccess || !data) {
        return;
    }
    const auto* key = data->if_contains("key");
    if (!key || !key->is_string() || key->as_string().empty()) {
        Engine::Debug::LogWarning("chat: a history reply without a channel");
        return;
    }
    const std::string newName(key->as_string());
    if (!channelName.empty() && channelName != newName) {
        // A later reply naming another channel: the old subscription and its lines go first.
        Unsubscribe();
    }
    channelName = newName;
    // The reply brings its own history, so LoadIntialMessages must not ask for a first page on top
    // of it.
    isInitialMessagesLoaded = true;
    if (PubNubManager* client = Client()) {
        // The server may name the room before the realtime client is set up (a faction joined
        // early): the client joins it once it is.
        client->SubscribeOnceSetUp(
            channelName, [this](const std::string& m, double t) { return MessageHandler(m, t); },
            [this](const std::string& m) { ConnectHandler(m); }, 0,
            [this](const std::string&) { UnsubscribeHandler(); });
    }
    if (const auto* history = data->if_contains("history"); history && history->is_array()) {
        const auto& list = history->as_array();
        // Walked from the last item to the first. Lines of the same submission time are placed
        // after one another, so a list c, b, a from one second ends up as a, b, c.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            // An item may be JSON text or a value; a value is written back to text so that both
            // take the same path.
            MessageHandler(it->is_string() ? std::string(it->as_string()) : Engine::Json::Write(*it), 0);
        }
    }
    // There is nothing older to page for after this. It has to follow the loop, since AddChatEntry
    // discards lines with a time token in a backward load once the start is reached.
    isStartReached = true;
}

void ChatChannel::Unsubscribe() {
    // Makes repeated calls harmless, so no second clear event is raised. The name is emptied only
    // after the client has used it to unsubscribe.
    if (channelName.empty()) {
        return;
    }
    if (PubNubManager* client = Client()) {
        client->Unsubscribe(channelName);
    }
    Clear();
    channelName.clear();
    isInitialMessagesLoaded = false;
    isStartReached = false;
    isLoadingMore = false;
}

void ChatChannel::LoadIntialMessages(const FirstPageRequest& scroller) {
    if (isInitialMessagesLoaded || !scroller) {
        return;
    }
    // Marked before the call, so the first page is asked for once per subscription even if the
    // scroller leads back here. A call without a scroller doesn't use up that one chance.
    isInitialMessagesLoaded = true;
    scroller(-1, -1, initialMessageCount());
}

void ChatChannel::Publish(const std::string& message) {
    if (channelName.empty()) {
        Engine::Debug::LogWarning("chat: publish without a channel dropped");
        return;
    }
    if (PubNubManager* client = Client()) {
        client->Publish(channelName, message);
    }
}

void ChatChannel::Clear() {
    chatEntries.clear();
    // Raised after the list is emptied, so a listener that reads the channel finds no lines.
    OnMessagesClear.Invoke();
}

ChatChannel::Entry ChatChannel::ProcessDeserializedMessage(const Engine::Json::Object& record) {
    auto entry = std::make_shared<ChatEntryInfo>();
    entry->Deserialize(record);
    return entry;
}

// True only when the line was stored and announced. Text that can't be read, a duplicate and a
// line placed without an announcement all give false.
bool ChatChannel::MessageHandler(const std::string& message, double) {
    auto value = Engine::Json::TryParse(message);
    if (!value) {
        Engine::Debug::LogWarning("unrecognized message " + message);
        return false;
    }
    if (value->is_object() && value->as_object().contains("timetoken")) {
        // A history item {"message": m, "timetoken": t}: the record is m, carrying t.
        auto& item = value->as_object();
        const std::int64_t token = ChatEntryInfo::ReadLong(item.if_contains("timetoken"));
        Engine::Json::Value inner = item.contains("message") ? item["message"] : Engine::Json::Value();
        // The inner message may itself be JSON text. {"message": "{\"a\":1}", "timetoken": 5} is
        // parsed a second time and becomes {"a":1,"timetoken":5}.
        if (inner.is_string()) {
            auto parsed = Engine::Json::TryParse(inner.as_string());
            if (!parsed) {
                Engine::Debug::LogWarning("unrecognized message " + message);
                return false;
            }
            inner = std::move(*parsed);
        }
        if (inner.is_object()) {
            // Deserialize sees only the inner record, so the token from the wrapper is written
            // into it; without it the line would be placed like a live one.
            inner.as_object()["timetoken"] = token;
        }
        *value = std::move(inner);
    }
    if (!value->is_object()) {
        // Lists and bare values are not chat records; a chat channel never feeds the message bus.
        Engine::Debug::LogWarning("unrecognized message " + message);
        return false;
    }
    Entry entry = ProcessDeserializedMessage(value->as_object());
    return entry ? AddChatEntry(std::move(entry)) : false;
}

bool ChatChannel::AddChatEntry(Entry entry) {
    // The same line can come both live and in a history page; the first copy stays and the later
    // one changes nothing, the unread count included.
    for (const auto& e : chatEntries) {
        if (e->Equals(*entry)) {
            return false;
        }
    }
    // The sign tells listeners which end the line belongs to: 1 for the newer, negative for the
    // older. 0 means that nothing is announced.
    int position = 0;
    if (entry->timeToken != 0) {
        if (loadMoreDirection > 0) {
            // Searches back for the last line whose token is not newer and inserts behind it,
            // passing over lines without a token. With tokens 10, 20, 0, a line of 15 gives 10,
            // 15, 20, 0. If there is no such line, the new one isn't stored.
            for (auto it = chatEntries.end(); it != chatEntries.begin();) {
                --it;
                if ((*it)->timeToken != 0 && (*it)->timeToken <= entry->timeToken) {
                    chatEntries.insert(std::next(it), entry);
                    break;
                }
            }
        } else if (loadMoreDirection == 0 || isStartReached) {
            Engine::Debug::Log("add chat entry discarded message");
        } else {
            // Goes past the older tokens and stops at the first that is equal or newer, or at a
            // line without one. With 20, 30, 0, a line of 25 gives 20, 25, 30, 0, and a line of 10
            // goes to the front.
            auto it = chatEntries.begin();
            while (it != chatEntries.end() && !((*it)->timeToken == 0 || (*it)->timeToken >= entry->timeToken)) {
                ++it;
            }
            chatEntries.insert(it, entry);
            position = loadMoreDirection;
        }
    } else {
        // A line without a token is placed by submission time, from the end. With times 100 and
        // 105, a late 103 goes between them, while another 105 goes last, so equal times keep
        // their order of arrival.
        auto it = chatEntries.end();
        while (it != chatEntries.begin() && std::prev(it)->get()->TimeOfSubmission > entry->TimeOfSubmission) {
            --it;
        }
        chatEntries.insert(it, entry);
        position = 1;
    }
    // Runs before the position is tested, so lines that aren't announced also reach the unread
    // count.
    UpdateStackCount(OrvCore::RJClockUtils::EpochTime(entry->TimeOfSubmission), entry->isUser, entry->Type,
                     ChatEntryInfo::IsUserBlocked(entry->UDID));
    if (position == 0) {
        return false;
    }
    // Listeners hear of the new line before ApplyCap reports the ones dropped to make room for it.
    OnMessageAdd.Invoke(entry, position);
    ApplyCap();
    return true;
}

void ChatChannel::ApplyCap() {
    // Drops lines from the old end until the limit holds, with one event for each, so a listener
    // can remove its rows one by one. A room exactly at the limit loses nothing.
    while (chatEntries.size() > std::size_t(PubNubManager::MAX_LOADED_MESSAGES)) {
        chatEntries.pop_front();
        OnMessageRemove.Invoke(-1);
    }
}

void ChatChannel::ConnectHandler(const std::string& message) {
    Engine::Debug::Log("CONNECT CALLBACK LOG: " + message);
}

void ChatChannel::LoadInitialMessagesDoneCallback(bool success, int direction, int) {
    if (success && direction < 0) {
        isStartReached = true;
    }
}

void ChatChannel::LoadMoreMessageDoneCallback(bool success, int direction, int messageCount) {
    isLoadingMore = false;
    if (success && !chatEntries.empty()) {
        // A successful backward page without messages means that nothing older exists, which ends
        // further paging through ShouldLoadMoreChatMessages.
        if (direction < 0 && messageCount < 1) {
            isStartReached = true;
        }
        ApplyCap();
    }
    if (loadMoreChatMessagesCallback) {
        // Called through a copy, because the callback may ask for the next page and so replace the
        // stored one while it is still running.
        LoadDone done = loadMoreChatMessagesCallback;
        done(success, direction, messageCount);
    }
}

// ---- GlobalChatChannel ---------------------------------------------------------------------------

bool GlobalChatChannel::ChatV2() {
    return FeatureGateManager::IsFeatureActive("chatV2");
}

std::string GlobalChatChannel::LanguageCodeNameNow() {
    // The languageCode hook, when set, takes the place of the game's current language.
    return languageCode ? languageCode() : LanguageCodeName(OrvCore::OrvLocalization::ReturnLang());
}

void GlobalChatChannel::Subscribe(const std::string& newChannelName) {
    // With chatV2 the server names the room, so the name passed in isn't used.
    if (ChatV2()) {
        ChatChannel::Subscribe(Multiplayer::ChatChannel::Global);
        return;
    }
    ChatChannel::Subscribe(newChannelName);
}

void GlobalChatChannel::Publish(const std::string& message) {
    if (!ChatV2()) {
        ChatChannel::Publish(message);
        return;
    }
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        return;
    }
    // The line shows when the server passes it back on the room's channel.
    auto op = Multiplayer::Multiplayer::PostChat(*manager->session, Multiplayer::ChatChannel::Global, message,
                                                 LanguageCodeNameNow(), nullptr);
    op->Execute();
}

std::string GlobalChatChannel::PickChannelName(int channelIndex) {
    const std::string code = LanguageCodeNameNow();
    const ChatChannelData* row = nullptr;
    const ChatChannelData* fallback = nullptr;
    for (const auto* r : ChatChannelDataManager::Instance().GetDatabase()) {
        // The first row for the player's language wins, whatever its letter case. Failing that,
        // the first row without a language is taken, and with neither the bare prefix is the room.
        if (!row && !r->LanguageCode.empty() && Engine::EqualsIgnoreCase(r->LanguageCode, code)) {
            row = r;
        }
        if (!fallback && r->LanguageCode.empty()) {
            fallback = r;
        }
    }
    if (!row) {
        row = fallback;
    }
    if (!row) {
        return CHANNEL_PREFIX;
    }
    int index = channelIndex;
    // An index from 1 to SubChannelCount is kept; anything else, such as the manager's -1, draws a
    // random one.
    if (index < 1 || index > row->SubChannelCount) {
        const double r = random01 ? random01() : double(Engine::Random::value());
        // Taking off 0.001 keeps a draw of exactly 1 in range. With 4 rooms, 0.5 gives
        // floor(1.9995) + 1 = 2, and 1 gives floor(3.999) + 1 = 4 instead of 5.
        index = int(std::floor((row->SubChannelCount - 0.001) * r)) + 1;
    }
    return std::string(CHANNEL_PREFIX) + "_" + row->ID() + std::to_string(index);
}

int GlobalChatChannel::initialMessageCount() const {
    const int n = MiscParams::PubnubGlobalChannelInitialPull();
    // A missing or non-positive setting falls back to 9, so a page never asks for zero lines.
    return n > 0 ? n : 9;
}

int GlobalChatChannel::loadMoreMessageCount() const {
    const int n = MiscParams::PubnubGlobalChannelSubsequentPull();
    return n > 0 ? n : 9;
}

void GlobalChatChannel::UpdateStackCount(std::int64_t time, bool isUser, ChatEntryInfo::EType, bool isBlocked) {
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    // Only a line later than the last one counted goes on, so history loaded again after a
    // reconnect doesn't raise the badge twice. A second line with the same time isn't counted
    // either.
    if (!player || !player->IsFeatureUnlocked(MenuType::Chat) || time <= player->ChatLastReceivedAt) {
        return;
    }
    // The player's own lines and those of blocked players don't raise the badge, yet they still
    // move the last received time forward.
    if (!isUser && !isBlocked) {
        StackCountManager::Instance().Increment(StackCountType::stack_GlobalChat, 1);
    }
    player->ChatLastReceivedAt = time;
}

void GlobalChatChannel::ConnectHandler(const std::string& message) {
    ChatChannel::ConnectHandler(message);
    Engine::Journey::Log("chat subscribed " + channelName);
    // The newest line merges in after what the room holds; a page asked for before the room
    // connected keeps its own direction, or its lines would find nothing to follow and be lost.
    if (!isLoadingMore) {
        loadMoreDirection = 1;
    }
    if (PubNubManager* client = Client()) {
        client->History(channelName, 1);
    }
}

// ---- ChatChannelManager --------------------------------------------------------------------------

void ChatChannelManager::SubscribeToGlobalChat(int channelIndex) {
    // With the gate off the room is joined at once; with it on, the server is asked first and the
    // join waits for its answer.
    if (!FeatureGateManager::IsFeatureActive("gate_chat_access_manager")) {
        GlobalChannel()->Subscribe(channelIndex);
        return;
    }
    const std::string name = GlobalChatChannel::PickChannelName(channelIndex);
    const auto cut = name.find('_');
    // The server gets the part after the first underscore: "room_en2" is sent as "en2". A name
    // without an underscore is sent whole.
    const std::string chatId = cut == std::string::npos ? name : name.substr(cut + 1);
    // Keeps Update from starting another attempt while the answer is pending; done clears it on
    // success and on refusal.
    subscribing_ = true;
    // The answer may arrive after the manager is destroyed, so the callback checks this reference
    // before using it.
    Engine::Ref<ChatChannelManager> self(this);
    auto done = [self, name](bool ok) {
        if (!self) {
            return;
        }
        ChatChannelManager* manager = self.Get();
        manager->subscribing_ = false;
        // The server's answer decides: joining a room it refused would skip its access check.
        if (!ok) {
            Engine::Debug::LogWarning("chat: the global room was refused; retrying");
            return;
        }
        manager->GlobalChannel()->Subscribe(name);
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->SetChatEntryShown(true);
        }
    };
    if (updateChat) {
        updateChat(chatId, done);
        return;
    }
    HXServer* server = HXServer::ForCurrentSession();
    if (!server) {
        // Goes through done so that subscribing_ is cleared; otherwise Update would wait for an
        // answer that never comes.
        done(false);
        return;
    }
    server->UpdateChat(chatId, [done](const Engine::Json::Object* reply, int) {
        const Engine::Json::Value* ok = reply ? reply->if_contains("success") : nullptr;
        // Refused means no reply, a network error or an explicit "success": false. A reply without
        // that field counts as accepted.
        done(reply && !HXServer::IsNetworkError(reply) && !(ok && ok->is_bool() && !ok->as_bool()));
    });
}

void ChatChannelManager::Update() {
    // The faction's room follows the player's faction once the realtime client is up.
    SocialFeatureHooks::EnsureInstalled();
    const auto faction = SocialFeatureHooks::playerFactionId ? SocialFeatureHooks::playerFactionId() : std::nullopt;
    PubNubManager* realtime = Client();
    // Stands ahead of the early returns below, so the faction's room is joined whatever state the
    // global one is in.
    if (faction && !IsSubscribedToFaction() && realtime && realtime->Initialized() && !GlobalChatChannel::ChatV2()) {
        SubscribeToFactionChannels(*faction);
    }
    ChatChannel* global = GetChannel(ChatChannelType::GLOBAL);
    if (started_) {
        // A refused room or history leaves the channel without a name: ask again, a while later.
        if (!global->channelName.empty() || subscribing_ || global->isGettingChat) {
            retryAt_ = 0;
            return;
        }
        const double now = Engine::Time::realtimeSinceStartupAsDouble();
        // 0 means that no retry is set. The first pass that finds the room missing only sets the
        // time, and a pass at least kRetrySeconds later asks again; a join or a pending request
        // resets it.
        if (retryAt_ == 0) {
            retryAt_ = now + kRetrySeconds;
        } else if (now >= retryAt_) {
            retryAt_ = 0;
            SubscribeToGlobalChat(-1);
        }
        return;
    }
    if (!global->channelName.empty()) {
        return;
    }
    PubNubManager* client = Client();
    QFPlayerData* player = ChatEntryInfo::LoadedPlayer();
    if (!client || !client->Initialized() || !player) {
        return;
    }
    const std::string playerId = ChatEntryInfo::LocalPlayerId();
    // The global room waits until the player's own channel, "user_" and the id, is subscribed.
    if (playerId.empty() || !client->IsSubscribed("user_" + playerId)) {
        return;
    }
    // Set before the request, so if it is refused the next passes take the timed retry above
    // instead of asking again on every update.
    started_ = true;
    SubscribeToGlobalChat(-1);
}

void ChatChannelManager::RegisterMessageHandlers(OrvCore::KQMultiplayer& bus) {
    using T = OrvCore::KQMPMessageType;
    const std::pair<T, ChatChannelType> histories[] = {{T::CHAT_HISTORY_GLOBAL, ChatChannelType::GLOBAL},
                                                       {T::CHAT_HISTORY_FACTION, ChatChannelType::FACTION},
                                                       {T::CHAT_HISTORY_FFEUD, ChatChannelType::FACTION_FEUD}};
    for (const auto& [type, room] : histories) {
        bus.AddCommMessageHandlerAction(type, [&bus, room](const std::string& name, OrvCore::MessageCursor payload) {
            const bool ok = !bus.IsRefused(name);
            const Engine::Json::Value* item = ok ? payload.Current() : nullptr;
            // The bus can deliver a reply when the manager no longer exists; the reply is then
            // dropped.
            if (!ChatChannelManager::HasInstance()) {
                return;
            }
            // Refused and malformed replies are passed on too, as a failure without data, because
            // the channel has to clear isGettingChat before it can ask again.
            ChatChannelManager::Instance()->GetChannel(room)->OnGetChatCallback(
                ok && item && item->is_object(), item && item->is_object() ? &item->as_object() : nullptr);
        });
    }
    for (const T type : {T::CHAT_MESSAGE_GLOBAL, T::CHAT_MESSAGE_FACTION, T::CHAT_MESSAGE_FFEUD}) {
        // A refused post is logged by the refusal check; nothing else follows.
        bus.AddCommMessageHandlerAction(type, [&bus](const std::string& name, OrvCore::MessageCursor) {
            bus.IsRefused(name);
        });
    }
}

void ChatChannelManager::OnDestroy() {
    for (auto& c : channels_) {
        // Leaves the rooms while the channels and their listeners can still be told, before the
        // base class ends the singleton.
        c->Unsubscribe();
    }
    Singleton::OnDestroy();
}
