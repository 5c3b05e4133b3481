// The chat rooms' server requests (addresses and forms by room) and the history answers reaching
// the room they belong to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/HXSettings.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/Session.h"
#include "social/ChatChannel.h"

namespace {

using M = Multiplayer::Multiplayer;
using Room = Multiplayer::ChatChannel;

// Checks the chat requests at both ends: first the addresses and JSON forms that the Multiplayer
// builders produce for each room, then the handling of history answers that come back through the
// bus. The request tests are tables of cases whose addresses are compared without the server
// prefix, which PathOf cuts off. The last test feeds raw message text to the bus and reads the
// result from two channels of one manager, so a mix-up between rooms would show.
std::string PathOf(const std::string& url) {
    // Cuts by length alone, without comparing the prefix; a url shorter than SERVER_URL makes
    // substr throw std::out_of_range.
    return url.substr(OrvCore::HXSettings::SERVER_URL.size());
}

TEST(ChatRequests, EachRoomHasItsAddressesAndAnyOtherValueIsTheGlobalRoom) {
    const struct {
        Room room;
        const char* history;
        const char* post;
    } cases[] = {
        {Room::Global, "sb_chat/history/global/", "sb_chat/message/global/"},
        {Room::Faction, "sb_chat/history/faction/", "sb_chat/message/faction/"},
        {Room::FFeud, "sb_chat/history/ffeud/", "sb_chat/message/ffeud/"},
        {Room(7), "sb_chat/history/global/", "sb_chat/message/global/"},
    };
    for (const auto& c : cases) {
        const std::string get = M::GetChatGetUrl(c.room), post = M::GetChatPostUrl(c.room);
        // With a start position of 0, rfind can match only at index 0, so this tests that the
        // address begins with the server's.
        EXPECT_EQ(get.rfind(OrvCore::HXSettings::SERVER_URL, 0), 0u) << get;
        EXPECT_EQ(PathOf(get), c.history);
        EXPECT_EQ(PathOf(post), c.post);
    }
}

// Only the global room names the language; a post carries the entry first; a report names the
// line, its sender and room, and the reporter.
TEST(ChatRequests, FormsNameTheLanguageForTheGlobalRoomOnly) {
    Session session;
    const struct {
        std::shared_ptr<OrvCore::RJServerOp> op;
        const char* path;
        // Compared as whole text, so key order and spacing count: "message" has to come before
        // "locale".
        const char* form;
    } cases[] = {
        {M::GetChat(session, Room::Global, "EN_US", nullptr), "sb_chat/history/global/",
         R"({"locale":"EN_US"})"},
        {M::GetChat(session, Room::Faction, "EN_US", nullptr), "sb_chat/history/faction/", "{}"},
        {M::GetChat(session, Room::FFeud, "EN_US", nullptr), "sb_chat/history/ffeud/", "{}"},
        {M::PostChat(session, Room::Global, R"({"m":"hi"})", "EN_US", nullptr), "sb_chat/message/global/",
         R"({"message":"{\"m\":\"hi\"}","locale":"EN_US"})"},
        {M::PostChat(session, Room::Faction, "x", "EN_US", nullptr), "sb_chat/message/faction/",
         R"({"message":"x"})"},
        {M::ReportChat(session, "ChatGlobal_en1", "u9", "Rook", 1700000000123LL, "rude", "Me"),
         "kq_multiplayer/report_chat/",
         R"({"chatter_uuid":"u9","chatter_username":"Rook","chatroom":"ChatGlobal_en1","timestamp":1700000000123,"chat_content":"rude","reporter_username":"Me"})"},
    };
    for (const auto& c : cases) {
        // The cast gives null for an op of another kind, and the assert then ends the test before
        // the pointer is used.
        const auto* post = dynamic_cast<OrvCore::RJServerOpPostJson*>(c.op.get());
        ASSERT_TRUE(post) << c.path;
        EXPECT_EQ(PathOf(post->url()), c.path);
        // A copy of its own, so the erasing below leaves the op's payload as it was.
        Engine::Json::Object form = post->payload();
        ASSERT_TRUE(form.contains("signature")) << c.path;
        // These two keys are taken out so that the rest can match a fixed string; only the
        // signature's presence is asserted.
        form.erase("unique_nonce");
        form.erase("signature");
        EXPECT_EQ(Engine::Json::Write(form), c.form) << c.path;
    }
}

// A history answer goes to its own room; a refused one only ends that room's wait.
TEST(ChatRequests, AHistoryAnswerReachesItsRoomAndARefusalOnlyEndsTheWait) {
    Engine::Testing::World world;
    OrvCore::InstallServerHooks();
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    auto* manager = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    ChatChannel* faction = manager->GetChannel(ChatChannelType::FACTION);
    ChatChannel* feud = manager->GetChannel(ChatChannelType::FACTION_FEUD);
    // Both waits are set by hand, with no request made, so each answer's effect on either room can
    // be seen.
    faction->isGettingChat = true;
    feud->isGettingChat = true;
    Engine::LogCapture log;
    // Each inner array is one message: a code, a status, then any data. Here 14003 with status -1
    // is the faction room's refusal, and the handler still returns true for it.
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([[14003, -1]])", 0.0));
    EXPECT_FALSE(faction->isGettingChat);
    EXPECT_TRUE(faction->channelName.empty());
    EXPECT_TRUE(feud->isGettingChat) << "another room's wait goes on";
    EXPECT_TRUE(log.Contains("Error Code-1 : 14003")) << "the refusal is logged";
    // Status 0 carries data: "key" becomes the feud channel's name, and an empty history still
    // ends the wait.
    ASSERT_TRUE(bus->UpdateMessagesHandler(R"([[14005, 0, {"key": "feud_room", "history": []}]])", 0.0));
    EXPECT_FALSE(feud->isGettingChat);
    EXPECT_EQ(feud->channelName, "feud_room");
    EXPECT_TRUE(faction->channelName.empty());
}

} // namespace
