// The help requests on the bus: a request, its progress and its removal in the faction room, the
// player's own open requests, the answers to the player's request and acceptance, and the rules
// that refuse a request before it is sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/WebRequest.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "factions/FactionMessages.h"
#include "factions/PopupsTitled.h"
#include "server/HXSettings.h"
#include "session/Session.h"
#include "session/SessionManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/player/QFMultiplayerData.h"
#include "session/player/QFPlayerData.h"
#include "social/AllianceHelpEntries.h"
#include "social/ChatChannel.h"
#include "support/TestDevserver.h"
#include "ui/popups/PopupLayouts.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/popups/ToastController.h"

namespace {

using EconomyTest::Economy;

using FactionTest::PopupsTitled;


// Drives the bus with raw JSON messages and checks what they leave in the faction room, on the
// player's record and on the one owned character, A_1. Each message is an array of number, code
// and payload. SetUp gives the session and the chat entries the same player id, "me", so a payload
// whose UserId is "me" counts as the player's own. A_1 starts injured at second 1000, and the
// healing cases place their request times around that value.
class HealRequests : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        // The refusal test depends on this 3: it lists three open requests to take every slot.
        EconomyTest::LoadParams(R"({"Parameter": "HelpCount", "Value": 3})");
        holder->SaveData.PlayerData = std::make_unique<QFPlayerData>();
        auto* sessions = Engine::GameObject::Create("sessions")->AddComponent<SessionManager>();
        sessions->session = std::make_unique<Session>();
        sessions->session->PlayerID = "me";
        // The room's entries learn who the local player is through this hook, so it must give the
        // same id as the session's PlayerID above.
        ChatEntryInfo::localPlayerId = [] { return std::string("me"); };
        // The PVP team is re-sent after a heal: counted here, not sent.
        QFMultiplayerData::SendPVPData = [this](OrvCore::MessageCallback, bool) { ++pvpSends; return true; };
        chats = Engine::GameObject::Create("chats")->AddComponent<ChatChannelManager>();
        // The character list travels as JSON text inside the object, hence the double escaping.
        // The assertion after it stops a test before its body when A_1 did not arrive, since the
        // bodies use GetCharacter("A_1") without a null check.
        Dispatch(R"([[7004,0,{"wrestler_data":"[{\"ID\":\"A_1\",\"HPInjuredTime\":1000,\"CurrentHP\":0}]"}]])");
        ASSERT_EQ(Res().Characters.size(), 1u);
    }
    // Both hooks are static and outlive the test. The PVP one captures this fixture, so if left
    // set it would be called on a destroyed object by whatever heals next.
    void TearDown() override {
        ChatEntryInfo::localPlayerId = nullptr;
        QFMultiplayerData::SendPVPData = nullptr;
    }
    FactionChatChannel& Room() { return *chats->FactionChannel(); }
    // Type names in entry order, so one comparison checks how many entries the room holds, of
    // which kind and in what sequence.
    std::vector<std::string> RoomTypes() {
        std::vector<std::string> out;
        for (const auto& e : Room().chatEntries) {
            out.emplace_back(ChatEntryInfo::TypeName(e->Type));
        }
        return out;
    }
    // A request is identified by player, character and submission second together; the key needs
    // nothing else filled in. Tests assert that the result is not null before they first read from
    // it.
    std::shared_ptr<AllianceHelpChat> Request(const char* player, const char* character, std::int64_t second) {
        AllianceHelpChat key;
        key.UDID = player;
        key.wrestlerId = character;
        key.timeSubmission = second;
        return Room().FindHelpRequest(key);
    }

    ChatChannelManager* chats = nullptr;
    // Runs on for the whole test, so a loop over cases compares it with the value taken before
    // each message.
    int pvpSends = 0;
};

TEST_F(HealRequests, TheRoomFollowsARequestFromItsArrivalToItsRemoval) {
    Dispatch(R"([[4000, 0, {"UserId": "u2", "playerName": "Bea", "timeSubmission": 900, "timeExpire": 5000,
                  "wrestlerId": "B_1", "progressMax": 3, "progressCurrent": 0}]])");
    ASSERT_NE(Request("u2", "B_1", 900), nullptr);
    EXPECT_EQ(Request("u2", "B_1", 900)->progressMax, 3);
    // A request repeated by history keeps the better progress and is shown once.
    Dispatch(R"([[4000, 0, "{\"UserId\": \"u2\", \"timeSubmission\": 900, \"wrestlerId\": \"B_1\", \"progressMax\": 3, \"progressCurrent\": 1}"]])");
    EXPECT_EQ(Request("u2", "B_1", 900)->progressCurrent, 1);
    Dispatch(R"([[4001, 0, {"UserId": "u2", "timeSubmission": 900, "wrestlerId": "B_1", "progressCurrent": 2,
                  "progressMax": 3, "helperPlayerId": "me"}]])");
    EXPECT_EQ(Request("u2", "B_1", 900)->progressCurrent, 2);
    EXPECT_EQ(Request("u2", "B_1", 900)->lastHelperId, "me");
    // Any code other than 0, or a payload of another form, changes nothing.
    Engine::LogCapture log;
    // The first message carries progress 3, so applying it despite code 1 would show at once. A
    // wrongly accepted 4005 would not alter the progress, but it would add a second removal to the
    // list of types compared at the end.
    for (const char* bad : {R"([[4001, 1, {"UserId": "u2", "timeSubmission": 900, "wrestlerId": "B_1", "progressCurrent": 3}]])",
                            R"([[4005, -31, {"UserId": "u2", "timeSubmission": 900, "wrestlerId": "B_1"}]])",
                            R"([[4000, 0, [1, 2]]])", R"([[4005, 0]])"}) {
        Dispatch(bad);
        EXPECT_EQ(Request("u2", "B_1", 900)->progressCurrent, 2) << bad;
    }
    Dispatch(R"([[4005, 0, {"UserId": "u2", "timeSubmission": 900, "wrestlerId": "B_1"}]])");
    ASSERT_NE(Request("u2", "B_1", 900), nullptr) << "an ended request stays, expired";
    EXPECT_TRUE(Request("u2", "B_1", 900)->IsExpired());
    // One entry for the two 4000 messages, one for the accepted 4001 and one for the accepted
    // 4005. The four rejected messages left no entry behind.
    EXPECT_EQ(RoomTypes(), (std::vector<std::string>{"AllianceHelp", "AllianceHelpUpdate", "AllianceHelpRemove"}));
}

// The payload is the request followed by the healed character's data. The heal counts when the
// request's second is not earlier than the injury's: with an injury at 1000, a request at 999 is
// outdated and one at 1000 heals.
TEST_F(HealRequests, HelpOnTheOwnRequestHealsACharacterInjuredBeforeIt) {
    const struct {
        const char* name;
        const char* messages;
        // The injury time expected afterwards: 0 means healed, 1000 means left as it was.
        std::uint32_t injured;
    } cases[] = {
        {"submitted before the injury", R"([[4001, 0, {"UserId": "me", "timeSubmission": 999, "wrestlerId": "A_1"}, {"ID": "A_1", "HPInjuredTime": 0}]])", 1000},
        {"submitted at the injury", R"([[4001, 0, {"UserId": "me", "timeSubmission": 1000, "wrestlerId": "A_1"}, {"ID": "A_1", "HPInjuredTime": 0}]])", 0},
        {"another player's request", R"([[4001, 0, {"UserId": "u2", "timeSubmission": 1000, "wrestlerId": "A_1"}, {"ID": "A_1", "HPInjuredTime": 0}]])", 1000},
        {"a character not owned", R"([[4001, 0, {"UserId": "me", "timeSubmission": 1000, "wrestlerId": "C_1"}, {"ID": "C_1", "HPInjuredTime": 0}]])", 1000},
        {"no character data", R"([[4001, 0, {"UserId": "me", "timeSubmission": 1000, "wrestlerId": "A_1"}, {}]])", 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Injures the character anew for every row, because the row that heals sets the time to 0
        // and the later rows expect to find 1000.
        Res().GetCharacter("A_1")->HPInjuredTime = 1000;
        Engine::LogCapture log;
        const int sendsBefore = pvpSends;
        Dispatch(c.messages);
        EXPECT_EQ(Res().GetCharacter("A_1")->HPInjuredTime, c.injured);
        // An upper bound, not an exact count: the healing row may re-send the team once or not at
        // all, while a row that does not heal must send nothing.
        EXPECT_LE(pvpSends - sendsBefore, c.injured == 0 ? 1 : 0) << "only a heal may re-send the PVP team";
        if (std::string(c.name) == "submitted before the injury") {
            EXPECT_TRUE(log.Contains("ignoring outdated GET_ACCEPT_HEAL. injured time: 1000"));
        }
    }
}

TEST_F(HealRequests, TheOpenRequestsListIsReplacedAndAnnounced) {
    int announced = 0;
    bus->onProcessGetPipCount.Subscribe([&] { ++announced; });
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // The middle element has no wrestlerId and is skipped, so three elements give two ids, in the
    // order they came.
    Dispatch(R"([[266, 0, "[{\"wrestlerId\": \"A_1\"}, {\"other\": 1}, {\"wrestlerId\": \"B_1\"}]"]])");
    EXPECT_EQ(player.HealRequestedSS, (std::vector<std::string>{"A_1", "B_1"}));
    Dispatch(R"([[266, 0]])");
    EXPECT_TRUE(player.HealRequestedSS.empty()) << "no list: no open requests";
    // Puts an id in the list that differs from the one in the refused message, so that keeping,
    // clearing and replacing the list would each give a different result.
    player.HealRequestedSS = {"A_1"};
    Dispatch(R"([[266, -1, "[{\"wrestlerId\": \"B_1\"}]"]])");
    EXPECT_EQ(player.HealRequestedSS, std::vector<std::string>{"A_1"}) << "a refusal keeps the list";
    // The list and the empty answer were announced; the refusal was not.
    EXPECT_EQ(announced, 2);
}

TEST_F(HealRequests, PipCountsComeAsAListOrABareCountOnThePlayersRecord) {
    int announced = 0;
    bus->onProcessGetPipCount.Subscribe([&] { ++announced; });
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // Reads the record afresh at each call, in the order count, maximum, rate, which is also the
    // order of the list in the message.
    const auto pips = [&] { return std::vector<int>{player.PIPCount, player.PIPCountMax, player.PIPCountRate}; };
    Dispatch(R"([[4002, 0, [1, 8, 120]]])");
    EXPECT_EQ(pips(), (std::vector<int>{1, 8, 120}));
    // The 8 and 120 from the previous message do not survive a bare count: maximum and rate go
    // back to 5 and 240.
    Dispatch(R"([[4002, 0, 2]])");
    EXPECT_EQ(pips(), (std::vector<int>{2, 5, 240})) << "a bare count takes the default maximum and rate";
    EXPECT_EQ(announced, 2);
    // A refusal, a short list or a text change nothing and announce nothing.
    Dispatch(R"([[4002, -1, 7]])");
    // Two of the three values are not applied in part: the count stays 2 and does not become 3.
    Dispatch(R"([[4002, 0, [3, 4]]])");
    Dispatch(R"([[4002, 0, "many"]])");
    EXPECT_EQ(pips(), (std::vector<int>{2, 5, 240}));
    EXPECT_EQ(announced, 2);
    // Unlike the room's 4001, which ignores code 1, this message is refused only by a negative
    // code.
    Dispatch(R"([[4002, 1, [4, 6, 60]]])");
    EXPECT_EQ(pips(), (std::vector<int>{4, 6, 60})) << "a positive code is no refusal";
    EXPECT_EQ(announced, 3);
}

TEST_F(HealRequests, TheAnswerToTheOwnRequestEndsItEitherWay) {
    // PopupsTitled returns 0 when there is no popup controller, so without this the check after
    // the refusal would pass without testing anything and the last one would fail.
    auto* popups = PopupLayouts::BuildSimplePopup();
    ASSERT_NE(popups, nullptr);
    const std::string title = OrvCore::OrvLocalization::Get("!!ALLIANCE_HELP_REQUEST_SENT_TITLE");
    // Raised by hand in place of a request that was really sent. It is raised again before the
    // second answer, because the first one has already lowered it.
    Room().requestingHelp = true;
    Dispatch(R"([[4003, -32]])");
    EXPECT_FALSE(Room().requestingHelp) << "a refused request must not block the next one";
    EXPECT_EQ(PopupsTitled(title), 0);
    Room().requestingHelp = true;
    Dispatch(R"([[4003, 0]])");
    EXPECT_FALSE(Room().requestingHelp);
    EXPECT_EQ(PopupsTitled(title), 1);
}

// Codes 0, 5 and -33 must not produce the standard error line, -2090 has a warning of its own in
// its place, and -20 falls through to the standard line.
TEST_F(HealRequests, AnAcceptanceIsQuietUnlessItFailedForAnotherReason) {
    const struct {
        int code;
        const char* warning;
        bool standardLog;
    } cases[] = {
        {0, nullptr, false}, {5, nullptr, false}, {-33, nullptr, false},
        {-2090, "Insufficient faction token for accept heal", false}, {-20, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new capture for each code, so a line logged for one case cannot satisfy or fail the
        // next.
        Engine::LogCapture log;
        Dispatch("[[4004, " + std::to_string(c.code) + "]]");
        // For a row without a warning both sides are false and the check passes; for -2090 the
        // text must be in the log. The inner test also keeps a null pointer from reaching
        // Contains.
        EXPECT_EQ(c.warning != nullptr, c.warning && log.Contains(c.warning));
        EXPECT_EQ(log.Contains("Error Code"), c.standardLog);
    }
}

TEST_F(HealRequests, ARequestBeyondTheRulesIsNotSentAndNamesNoTransaction) {
    const auto character = Res().GetCharacter("A_1");
    QFPlayerData& player = *holder->SaveData.PlayerData;
    // The value is static, so it is emptied first; otherwise the last check could see what an
    // earlier test left there.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = std::nullopt;
    // Every slot taken.
    player.HealRequestedSS = {"X_1", "X_2", "X_3"};
    EXPECT_FALSE(bus->SendHealRequest(character, nullptr));
    // Subscribed to the room: a request in flight, then an open request for the character.
    player.HealRequestedSS.clear();
    Room().channelName = "ChatFaction_f1";
    Room().requestingHelp = true;
    EXPECT_FALSE(bus->SendHealRequest(character, nullptr));
    // With the flag down again, the open request dispatched next is the reason left for refusing.
    Room().requestingHelp = false;
    // The expiry lies far in the future (the start of 2100 in Unix seconds), so the request still
    // counts as open when the send is tried.
    Dispatch(R"([[4000, 0, {"UserId": "me", "timeSubmission": 1000, "timeExpire": 4102444800, "wrestlerId": "A_1",
                  "progressCurrent": 0, "progressMax": 3}]])");
    EXPECT_FALSE(bus->SendHealRequest(character, nullptr));
    // A refused call must not leave the flag raised, or the next request would be taken for a
    // second one in flight.
    EXPECT_FALSE(Room().requestingHelp);
    EXPECT_FALSE(OrvCore::KQMultiplayer::OnGoingTransactionSubType) << "nothing went out, so nothing is paid for";
    Room().channelName.clear();
}

// The own request completed by others' help: the player is told and the state saved only when the
// request was for the character's current injury; a character already recovered is saved untold.
TEST_F(HealRequests, TheOwnCompletedRequestTellsThePlayerOnlyForTheCurrentInjury) {
    auto* toasts = OrvCore::ToastController::Build(Engine::GameObject::Create("toasts")->transform());
    holder->AddNewPlayerInfo();
    // Saves go nowhere and fail at once, so that each case's save is sent and counted.
    struct Restore {
        // Copied when the object is built, so the object has to be declared before the address is
        // changed below.
        std::string url = OrvCore::HXSettings::SERVER_URL;
        // Runs on an early return from a failed assertion too. The web requests are shut down
        // before the address is put back.
        ~Restore() {
            Engine::Http::Shutdown();
            OrvCore::HXSettings::SERVER_URL = url;
        }
    } restore;
    OrvCore::HXSettings::SERVER_URL = "http://127.0.0.1:1/";
    int saves = 0;
    const auto token = Engine::Journey::lineLogged().Subscribe(
        [&saves](const std::string& line) { saves += line.starts_with("save client_data"); });
    // A copy of the clock function, kept to read the present time and to undo the replacement made
    // by the last case.
    const auto clock = CharacterItem::ServerClock();
    const std::uint32_t now = clock();
    const auto character = Res().GetCharacter("A_1");
    const struct {
        const char* name;
        std::int64_t expireAfterRecovery;
        std::uint32_t characterClockAhead; // past the recovery: the character is well again
        bool told;
        int saved;
    } cases[] = {
        {"the request of the current injury", 0, 0, true, 1},
        {"the injury ended by itself (another expiry)", 100, 0, false, 0},
        {"the character no longer injured", 0, 10, false, 1},
    };
    std::int64_t second = now;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterItem::ServerClock() = clock;
        character->HPInjuredTime = now;
        const std::uint32_t recovery = character->GetTimeOfRecovery();
        ASSERT_GT(recovery, now + 10) << "an injury that lasts";
        // Every case submits one second later (now + 1, + 2, + 3), which gives each a request of
        // its own in the room and keeps it after the injury at now.
        const std::string at = std::to_string(++second);
        // An expiry equal to the recovery time ties the request to the current injury. With 100
        // added, the request belongs to another injury and must neither tell nor save.
        const std::string expire = std::to_string(recovery + c.expireAfterRecovery);
        Dispatch(R"([[4000, 0, {"UserId": "me", "timeSubmission": )" + at + R"(, "timeExpire": )" + expire +
                 R"(, "wrestlerId": "A_1", "progressCurrent": 0, "progressMax": 3}]])");
        ASSERT_NE(Request("me", "A_1", second), nullptr);
        // Moved only after the request has arrived, so it was made while the character was injured
        // and completes 10 seconds after the recovery.
        if (c.characterClockAhead) {
            CharacterItem::ServerClock() = [recovery, &c] { return recovery + c.characterClockAhead; };
        }
        toasts->Stop();
        // Waits until no earlier save is running and then zeroes the count, so what is counted
        // comes from the update below.
        ASSERT_TRUE(Testing::StepUntilServed(world, [this] { return !holder->IsSaveInFlight(); }));
        saves = 0;
        // Goes straight to the room and not through the bus. Progress 3 of 3 is what completes the
        // request.
        Room().AddAllianceUpdate(*AllianceHelpUpdate::From(
            Engine::Json::Parse(
                R"({"UserId": "me", "timeSubmission": )" + at +
                R"(, "wrestlerId": "A_1", "progressCurrent": 3, "progressMax": 3, "helperPlayerId": "u2"})")
                .as_object()));
        // The toast may be on screen already or still queued, and either counts as told.
        const bool told = (toasts->current() && toasts->current()->configName == "AllianceHelpReceived") ||
                          std::any_of(toasts->queued().begin(), toasts->queued().end(), [](const auto& item) {
                              return item->configName == "AllianceHelpReceived";
                          });
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(saves, c.saved);
    }
    CharacterItem::ServerClock() = clock;
    Engine::Journey::lineLogged().Unsubscribe(token);
}

// 4000, 4001 and 4005 are the room's request, progress and removal; 4003, 4004 and 266 answer
// something the player asked for and must not be accepted as pushes.
TEST(HelpPushTypes, TheRoomsHelpNoticesMayArrivePushedButNotTheAnswers) {
    for (const char* type : {"4000", "4001", "4005", "11050", "11230"}) {
        EXPECT_TRUE(IsFactionPushType(type)) << type;
    }
    for (const char* type : {"4003", "4004", "266", "11080", "11240"}) {
        EXPECT_FALSE(IsFactionPushType(type)) << type;
    }
}

} // namespace
