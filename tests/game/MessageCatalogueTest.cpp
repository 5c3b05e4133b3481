// Every message type of the wire has its handler once the game's registrars have run, except the
// few the client deliberately leaves unhandled: a type whose registration went missing would have
// its replies dropped with only a warning.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "game/ServerHooks.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"

namespace {

using OrvCore::KQMPMessageType;

TEST(MessageCatalogue, EveryTypeButTheUnhandledOnesHasAHandler) {
    OrvCore::InstallServerHooks();
    Engine::Testing::World world;
    auto* bus = Engine::GameObject::Create("Bus")->AddComponent<OrvCore::KQMultiplayer>();
    // Types the server may send that the client has no use for (the battle log's read marks come
    // with its next fetch), and the two the bus itself owns
    // (the caller's data, taken by a one-shot handler, and the value of no block).
    const std::set<std::string_view> unhandled = {"SERVER_MESSAGE",
                                                  "GET_CLOSED_ALLIANCES_BY_NAME",
                                                  "GET_MAIL_HEADER",
                                                  "GET_MAIL_BODY",
                                                  "GET_USER_RESOURCES",
                                                  "CREATE_USER_RESOURCES",
                                                  "ADD_XP_RANK_EVENT",
                                                  "RESET_DAILY_REWARD_TIME",
                                                  "GIVE_RULES_BASED_EVENTS_PROGRESS",
                                                  "CLEAR_RULES_BASED_EVENTS_PROGRESS",
                                                  "DEBUG_UNLOCK",
                                                  "DEBUG_MISSION_PROGRESS",
                                                  "DEBUG_REVENGE_OPPONENTS",
                                                  "MARK_BATTLE_LOGS_READ",
                                                  "FUSE_WRESTLER",
                                                  "UPDATE_TICKET_TIMESTAMP",
                                                  "FF_MATCH_RESULT_BROADCAST",
                                                  "CREATE_ALL_WEAPONS",
                                                  "CREATE_WEAPON_LIST",
                                                  "CALLBACK_DATA",
                                                  "NONE"};
    int checked = 0;
    for (const auto& member : Engine::EnumTraits<KQMPMessageType>::members) {
        const std::string name(member.name);
        if (name == "CREATE_WEAPON") {
            continue; // its handling belongs to the weapon messages
        }
        const std::string type = OrvCore::MessageTypeText(member.value);
        EXPECT_EQ(bus->HasCommMessageHandler(type), !unhandled.contains(name)) << name << " " << type;
        ++checked;
    }
    EXPECT_GT(checked, 200);

    Engine::LogCapture log;
    ASSERT_TRUE(bus->UpdateMessagesHandler(std::string(R"([2090, -1, {}])"), 0.0));
    EXPECT_TRUE(log.Contains("Received message type '2090' has no message processor."));
    const OrvCore::KQMessageResponse* recorded = bus->GetMessageResponse("2090");
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->errorCode, -1) << "an unhandled type's code is still recorded";
    EXPECT_TRUE(recorded->moveNext);
}

} // namespace
