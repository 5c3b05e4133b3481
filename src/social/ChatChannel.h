// A chat channel holds the entries of one conversation, oldest first, and keeps them current: it
// subscribes a service channel through the realtime client, turns received records into entries
// (dropping duplicates), pages back through history and raises add, remove and clear events for
// the screens that show it. The manager owns the game's three channels and subscribes the global
// one once the client and the player are ready.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/objects/Event.h"
#include "engine/util/JsonFwd.h"
#include "server/requests/Multiplayer.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatEntryInfo.h"

namespace OrvCore {
class KQMultiplayer;
}

enum class ChatChannelType { GLOBAL = 0, FACTION = 1, FACTION_FEUD = 2 };

// What a chat list scroller pages through.
class ChatChannelLoadMoreMessages {
public:
    using LoadDone = std::function<void(bool success, int direction, int messageCount)>;
    virtual ~ChatChannelLoadMoreMessages() = default;
    virtual int initialMessageCount() const { return 9; }
    virtual int loadMoreMessageCount() const { return 9; }
    virtual bool ShouldLoadMoreChatMessages(int direction) const = 0;
    virtual bool LoadMoreChatMessages(int direction, std::int64_t timeToken, int count, LoadDone callback) = 0;
    // The oldest and newest entries' time tokens (either may be 0); none without entries.
    virtual void GetStartEndTimes(std::optional<std::int64_t>& startTimeToken,
                                  std::optional<std::int64_t>& endTimeToken) const = 0;
};

class ChatChannel : public ChatChannelLoadMoreMessages {
public:
    using Entry = std::shared_ptr<ChatEntryInfo>;
    // Asks a list for its first page: (direction, time token, count).
    using FirstPageRequest = std::function<void(int direction, std::int64_t timeToken, int count)>;

    ChatChannel() = default;
    ChatChannel(const ChatChannel&) = delete;
    ChatChannel& operator=(const ChatChannel&) = delete;
    ~ChatChannel() override;

    std::string channelName;
    std::list<Entry> chatEntries;
    Engine::Event<> OnMessagesClear;
    // (entry, where): 1 placed by submission time, -1 placed at the top by an older page.
    Engine::Event<Entry, int> OnMessageAdd;
    // -1: removed from the top.
    Engine::Event<int> OnMessageRemove;
    bool isInitialMessagesLoaded = false;
    bool isStartReached = false;
    bool isGettingChat = false;
    int loadMoreDirection = 0;
    // A page this room asked for is not answered yet: its answer is placed by the page's direction.
    bool isLoadingMore = false;
    LoadDone loadMoreChatMessagesCallback;

    bool ShouldLoadMoreChatMessages(int direction) const override;
    bool LoadMoreChatMessages(int direction, std::int64_t timeToken, int count, LoadDone callback) override;
    void GetStartEndTimes(std::optional<std::int64_t>& startTimeToken,
                          std::optional<std::int64_t>& endTimeToken) const override;

    virtual void UpdateStackCount(std::int64_t, bool, ChatEntryInfo::EType, bool) {}
    virtual void Subscribe(const std::string& newChannelName);
    // Through the game server: it names the service channel and sends the recent history.
    void Subscribe(Multiplayer::ChatChannel kind);
    // Sends the history request of a room; the server call unless a test sets it.
    static inline std::function<void(Multiplayer::ChatChannel kind)> getChat;
    // The server's history reply: {"key": service channel, "history": [record texts]}.
    void OnGetChatCallback(bool isSuccess, const Engine::Json::Object* data);
    virtual void Unsubscribe();
    void LoadIntialMessages(const FirstPageRequest& scroller);
    // The record text of an entry, published on the channel.
    virtual void Publish(const std::string& message);
    virtual void Clear();
    virtual Entry ProcessDeserializedMessage(const Engine::Json::Object& record);
    // Whether the entry was added with a position.
    virtual bool AddChatEntry(Entry entry);
    // A live message or a history item from the realtime client: whether an entry was added.
    // Only chat records (JSON objects) are read; nothing on a chat channel reaches the message
    // bus, which only the server's own channels may feed.
    bool MessageHandler(const std::string& message, double time);
    virtual void ConnectHandler(const std::string& message);
    void UnsubscribeHandler() {}
    void LoadInitialMessagesDoneCallback(bool success, int direction, int messageCount);
    void LoadMoreMessageDoneCallback(bool success, int direction, int messageCount);

protected:
    void ApplyCap();
};

class GlobalChatChannel : public ChatChannel {
public:
    static constexpr const char* CHANNEL_PREFIX = "ChatGlobal";
    // The chat-through-server gate: the room, its history and posts go through the game server.
    static bool ChatV2();
    static std::string LanguageCodeNameNow();

    using ChatChannel::Subscribe;
    void Subscribe(const std::string& newChannelName) override;
    // The language's sub-channel: -1 or an index out of range is a random one.
    void Subscribe(int channelIndex) { Subscribe(PickChannelName(channelIndex)); }
    void Publish(const std::string& message) override;
    // The language's row of "db_ChatChannels.json" (the fallback row when none) and a
    // sub-channel: the given one, or a random one when out of range.
    static std::string PickChannelName(int channelIndex);
    // Overridable for tests: the current language's code name and a random draw in [0, 1).
    static inline std::function<std::string()> languageCode;
    static inline std::function<double()> random01;

    int initialMessageCount() const override;
    int loadMoreMessageCount() const override;
    void UpdateStackCount(std::int64_t time, bool isUser, ChatEntryInfo::EType etype, bool isBlocked) override;
    void ConnectHandler(const std::string& message) override;
};

// The faction's room: member lines, notices, join requests and help requests. It folds the
// progress and the removal of a help request into the request, in whatever order they arrive,
// keeps the faction's two badges and answers whether a character already has an open request.
class FactionChatChannel : public ChatChannel {
public:
    int initialMessageCount() const override;
    int loadMoreMessageCount() const override;
    void UpdateStackCount(std::int64_t time, bool isUser, ChatEntryInfo::EType etype, bool isBlocked) override;
    using ChatChannel::Subscribe;
    // The faction's id; through the game server when chat goes through it.
    void Subscribe(const std::string& allianceId) override;
    // Leaves the room, empties it and zeroes both faction badges.
    void Unsubscribe() override;
    void Publish(const std::string& message) override;
    Entry ProcessDeserializedMessage(const Engine::Json::Object& record) override;
    bool AddChatEntry(Entry entry) override;
    // Once the room is joined its first page of history loads, so that what came meanwhile
    // counts into the badge.
    void ConnectHandler(const std::string& message) override;

    // Set while the player's own help request is on its way; the reply or the request's own
    // entry arriving in the room clears it.
    bool requestingHelp = false;
    // A help request changed: its progress, its helper or its end.
    Engine::Event<std::shared_ptr<AllianceHelpChat>> OnAllianceHelpUpdate;

    // Whether the room holds an open request of the player for the character.
    bool HasPendingHelpRequest(const std::string& wrestlerId, std::int64_t now) const;
    bool HasPendingHelpRequest(const std::string& wrestlerId) const;
    // A help request, taking the progress and removal that came before it.
    bool AddAllianceHelp(const AllianceHelpChat& help);
    // Progress on a request: the request takes it, and the update stays as an entry of its own.
    bool AddAllianceUpdate(const AllianceHelpUpdate& update);
    // A request is over: it expires, and the removal stays as an entry of its own.
    bool AddAllianceHelpRemove(const AllianceHelpRemove& removal);
    void RemoveAllianceHelp(const AllianceHelpEntry& key);
    // Progress never falls: a late update with less progress leaves the request as it is.
    void UpdateAllianceHelp(const AllianceHelpEntry& key, const std::string& helperPlayerId, int progressCurrent,
                            int progressMax);
    // The request for a player's character and submission second, newest first; or null.
    std::shared_ptr<AllianceHelpChat> FindHelpRequest(const AllianceHelpEntry& key) const;
    std::vector<std::shared_ptr<AllianceHelpUpdate>> FindAllAllianceHelpUpdate(const AllianceHelpEntry& key) const;
    bool ContainsAllianceHelpRemove(const AllianceHelpEntry& key) const;
    // The requests the player can still help with plus the users whose join request waits for
    // an answer the player may give.
    int GetActiveHelpEntryCount() const;
    // Whether an accepted, rejected or revoked entry of the same user stands after the request.
    bool ContainsRequestAcceptedOrRejectedOrRevoked(const ChatEntryInfo& request) const;
    static bool IsCompletedJoinRequest(const ChatEntryInfo& entry, const std::string& requesterID);
    // The player's own joining notice: the room's history starts there.
    static bool IsOwnJoinNotice(const ChatEntryInfo& entry);
};

// The feud team's room, one for all teams of the faction: entries carry their team's id.
class FactionFeudChatChannel : public ChatChannel {
public:
    static constexpr const char* FACTION_FEUD_CHANNEL_SUFFIX = "_$FactionFeud";
    // The previous own team's id, whose lines a clear drops (the feud manager's unless set).
    static inline std::function<std::string()> previousTeamId;

    int initialMessageCount() const override;
    int loadMoreMessageCount() const override;
    void UpdateStackCount(std::int64_t time, bool isUser, ChatEntryInfo::EType etype, bool isBlocked) override;
    using ChatChannel::Subscribe;
    void Subscribe(const std::string& allianceId) override;
    void Unsubscribe() override;
    void Publish(const std::string& message) override;
    // Drops the previous team's lines only; the others stay in order.
    void Clear() override;
};

class ChatChannelManager : public OrvCore::Singleton<ChatChannelManager> {
public:
    static constexpr double kRetrySeconds = 10.0;
    // Tells the game server the room joined (account/update_chat/) and answers whether it agreed;
    // the server call unless a test sets it.
    static inline std::function<void(const std::string& chatId, std::function<void(bool ok)> done)> updateChat;

    ChatChannel* GetChannel(ChatChannelType type) { return channels_[std::size_t(type)].get(); }
    GlobalChatChannel* GlobalChannel() {
        return static_cast<GlobalChatChannel*>(GetChannel(ChatChannelType::GLOBAL));
    }
    // -1 or an index out of range: a random sub-channel. With the access gate on, the server is
    // told the room first and the channel is subscribed only when it agrees.
    void SubscribeToGlobalChat(int channelIndex);

    void Update() override;
    void OnDestroy() override;
    // The chat replies of the game server: the history of each room and the post answers.
    static void RegisterMessageHandlers(OrvCore::KQMultiplayer& bus);
    // The faction room, and whether it is subscribed (named by the server).
    FactionChatChannel* FactionChannel() { return static_cast<FactionChatChannel*>(GetChannel(ChatChannelType::FACTION)); }
    bool IsSubscribedToFaction() { return !FactionChannel()->channelName.empty(); }
    bool AddAllianceHelp(const AllianceHelpChat& help) { return FactionChannel()->AddAllianceHelp(help); }
    FactionFeudChatChannel* FeudChannel() {
        return static_cast<FactionFeudChatChannel*>(GetChannel(ChatChannelType::FACTION_FEUD));
    }
    bool IsSubscribedToFactionFeud() { return !FeudChannel()->channelName.empty(); }
    // The player's faction is known: its room follows it; no faction leaves the room.
    void SubscribeToFactionChannels(const std::string& allianceId);
    void UnsubscribeToFactionChannels();

private:
    std::array<std::unique_ptr<ChatChannel>, 3> channels_{std::make_unique<GlobalChatChannel>(),
                                                          std::make_unique<FactionChatChannel>(),
                                                          std::make_unique<FactionFeudChatChannel>()};
    bool subscribing_ = false;
    bool started_ = false;
    // When the next try of a refused global room is due; 0 none planned.
    double retryAt_ = 0;
};
